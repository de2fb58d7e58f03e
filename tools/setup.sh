#!/usr/bin/env bash
# Installs whatever Debian packages the build, the program and the tests need
# and are missing. Safe to run again: it installs nothing when all are there.
set -euo pipefail

PACKAGES=(
  # build
  cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev libxcb1-dev libxcb-xfixes0-dev
  libgtest-dev libbenchmark-dev
  # run: the X and Wayland platform plugins, the fonts the layouts resolve to,
  # and wl-copy, which keeps a copy on a Wayland desktop after the program exits
  qt6-qpa-plugins qt6-wayland fonts-wine fonts-liberation2 fonts-dejavu-core wl-clipboard
  # tests on a real X server: the server, input, clipboard and screen read-back
  xvfb xauth xdotool xclip imagemagick x11-utils
  # the same tests again under a window manager that frames its windows
  openbox
  # tests in a headless Wayland compositor: the compositor and its X server,
  # input through a VNC server, screenshots, a private session bus, and the
  # tools that run the session as a user of its own (xhost lets the tests, run
  # as another user, into its X server)
  sway xwayland x11-xserver-utils wayvnc grim dbus-daemon passwd util-linux
  # the package check: validators, the .deb's dependency scan (dpkg-shlibdeps
  # reads binaries with file), lintian, and finding our processes (procps)
  desktop-file-utils appstream dpkg-dev file lintian procps
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=()
[ "$(id -u)" -ne 0 ] && SUDO=(sudo)
echo "Installing: ${missing[*]}"
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
