#!/usr/bin/env bash
# The program as users get it. A staged `cmake --install` goes through the
# desktop entry and AppStream validators; the Debian package through lintian
# (an error fails); then the package is installed on this machine and the
# installed program is run on a private X server (copy_after_exit.sh). The
# package is removed again on every way out.
# Usage: check_package.sh BUILD_FOLDER   (as root, or with sudo)
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: $0 BUILD_FOLDER" >&2; exit 2; }
build=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
app_id=org.velmora.Velmora
package=velmora

fail() { echo "FAIL: $*" >&2; exit 1; }

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || fail "installing the package needs root or sudo"
  SUDO=(sudo)
fi

work=$(mktemp -d)
chmod 755 "$work"  # apt reads the package as its own unprivileged user
we_installed=0
cleanup() {
  local rc=$?
  if [ "$we_installed" -eq 1 ]; then
    echo "-- removing the package"
    "${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q "$package" >/dev/null || rc=1
    if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      echo "FAIL: $package is still installed" >&2
      rc=1
    fi
  fi
  rm -rf "$work"
  exit "$rc"
}
trap cleanup EXIT
trap 'exit 130' INT
# The installed program keeps its history and palettes in folders of this
# check's own, never the user's.
export XDG_STATE_HOME=$work/state XDG_DATA_HOME=$work/data
trap 'exit 143' TERM HUP

echo "-- staged install"
stage=$work/stage
DESTDIR=$stage cmake --install "$build" --prefix /usr >/dev/null
expected=(
  usr/bin/velmora
  usr/libexec/velmora/velmora-clipkeeper
  usr/libexec/velmora/velmora-toolkit.so
  "usr/share/applications/$app_id.desktop"
  "usr/share/metainfo/$app_id.metainfo.xml"
  "usr/share/icons/hicolor/scalable/apps/$app_id.svg"
  usr/share/man/man1/velmora.1.gz
  usr/share/doc/velmora/copyright
  usr/share/doc/velmora/changelog.gz
)
for size in 16 32 48 64 128 256; do expected+=("usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"); done
for f in "${expected[@]}"; do [ -f "$stage/$f" ] || fail "not installed: /$f"; done
[ "$(ls "$stage/usr/bin")" = velmora ] || fail "only the program belongs on PATH: $(ls "$stage/usr/bin" | tr '\n' ' ')"

echo "-- desktop-file-validate"
out=$(desktop-file-validate "$stage/usr/share/applications/$app_id.desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate: $out"
# KWin grants its screenshots to the program whose installed entry names the
# running binary by its absolute path: the install's own, not the build's.
entry=$stage/usr/share/applications/$app_id.desktop
[ "$(grep -c '^Exec=/usr/bin/velmora\( \|$\)' "$entry")" = 2 ] || fail "Exec= is not /usr/bin/velmora: $(grep '^Exec=' "$entry")"
grep -qx 'X-KDE-DBUS-Restricted-Interfaces=org.kde.KWin.ScreenShot2' "$entry" || fail "no grant of KWin's screenshots asked"

echo "-- appstreamcli validate --no-net --pedantic"
# The one note allowed: AppStream would like an all-lowercase id, and the id
# is the desktop entry's name, which keeps its capital.
allowed="P: $app_id:3: cid-contains-uppercase-letter $app_id"
check_appstream() {  # appstreamcli arguments...
  local out
  out=$(appstreamcli "$@" 2>&1) || { echo "$out"; fail "appstreamcli $1"; }
  echo "$out"
  if echo "$out" | grep -E '^ *[EWIP]: ' | sed 's/^ *//' | grep -vxF "$allowed" >/dev/null; then
    fail "appstreamcli $1 has notes"
  fi
}
check_appstream validate --no-net --pedantic "$stage/usr/share/metainfo/$app_id.metainfo.xml"
# The same in the installed tree: the launchable desktop entry is there.
check_appstream validate-tree --no-net --pedantic "$stage"

echo "-- Debian package"
cpack --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail cpack; }
debs=("$work"/deb/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single package: ${debs[*]}"
deb=${debs[0]}
chmod 644 "$deb"
dpkg-deb -f "$deb" Package Version Section Depends Recommends
version=$(dpkg-deb -f "$deb" Version)

echo "-- the changelog's newest entry names the package's version"
# The version is written once (project() in CMakeLists.txt); the changelog's
# entry, which carries the release's notes, is the one copy kept by hand.
newest=$(gzip -dc "$stage/usr/share/doc/velmora/changelog.gz" | sed -n 1p)
case $newest in
  "$package ($version) "*) echo "$newest" ;;
  *) fail "the changelog's newest entry is not for $version: $newest" ;;
esac

echo "-- lintian"
lintian --fail-on error "$deb" || fail "lintian reports errors"

echo "-- installing the package"
exec 9>>/tmp/velmora-package-check.lock
if ! flock -n 9; then
  echo "waiting for another package check on this machine"
  flock -w 900 9 || fail "another package check holds the lock"
fi
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
  fail "$package is already installed here; remove it first (this check installs and removes its own)"
fi
we_installed=1
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "$deb" >"$work/apt.log" 2>&1 ||
  { cat "$work/apt.log"; fail "apt-get install"; }

[ "$(/usr/bin/velmora --version)" = "velmora $version" ] || fail "velmora --version: $(/usr/bin/velmora --version)"
for f in /usr/bin/velmora /usr/libexec/velmora/velmora-toolkit.so /usr/libexec/velmora/velmora-clipkeeper; do
  if grep -qF "$build" "$f"; then fail "$f names the build folder $build"; fi
done

echo "-- the installed program on a private X server"
bash "$here/../x11/with_xvfb.sh" env -u QT_QPA_PLATFORM bash "$here/copy_after_exit.sh"
echo "-- the same with xfce4-clipman, which takes the hand-over"
status=0
bash "$here/../x11/with_xvfb.sh" env -u QT_QPA_PLATFORM \
  bash "$here/../x11/with_clipboard_manager.sh" xfce4-clipman bash "$here/copy_after_exit.sh" || status=$?
case $status in
  0) ;;
  77) echo "xfce4-clipman is not installed: skipped" ;;
  *) fail "the copy after exit with xfce4-clipman" ;;
esac
echo "-- package checks passed"
