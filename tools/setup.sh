#!/usr/bin/env bash
# Installs the Debian packages a purpose needs and that are missing. Safe to
# run again: it installs nothing when all are there.
#   setup.sh run    what building and running the program needs (tools/run.sh)
#   setup.sh test   that, and everything the test tiers and the package check
#                   need on top (tools/test.sh, and so CI)
# The run set never brings a compositor, window manager, clipboard manager,
# validator or test tool onto a user's desktop: those change how a desktop
# behaves (a second clipboard manager, a portal backend for the session).
set -euo pipefail

purpose=${1:-test}

RUN_PACKAGES=(
  # build (Boost: its header-only multiprecision, for the hexagon panel's arithmetic)
  cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools libgl-dev libx11-dev libxcb1-dev libxcb-xfixes0-dev
  libboost-dev
  # the monitors of a display (RandR) and LittleCMS 2's header: the library
  # itself is loaded when a display has a colour profile (liblcms2-2, below)
  libxcb-randr0-dev liblcms2-dev
  # run, as the program's package depends: the X platform plugin and the
  # fonts the layouts resolve to
  qt6-qpa-plugins fonts-wine fonts-liberation2 fonts-dejavu-core
  # run: LittleCMS 2, which converts a profiled display's values into sRGB
  liblcms2-2
  # run, as the package recommends: the Wayland platform plugin, wl-copy
  # (keeps a copy on a Wayland desktop after the program exits), the desktop
  # portal and grim (an image of the screen to pick from on Wayland)
  qt6-wayland wl-clipboard xdg-desktop-portal grim
)

TEST_PACKAGES=(
  # the test and benchmark frameworks (libgtest-dev also ships GoogleTest's
  # sources, which the arm64 build compiles)
  libgtest-dev libbenchmark-dev
  # the plain C++ libraries and their unit tests built for arm64 and run
  # under qemu: the cross compiler, arm64's C and C++ libraries, the emulator
  g++-aarch64-linux-gnu libc6-arm64-cross libstdc++6-arm64-cross qemu-user
  # colord's test colour profiles (CC0), for the display-profile tests
  colord-data
  # the fuzz harnesses: clang and its runtimes, libFuzzer and the sanitizers
  # among them (tests/fuzz)
  clang libclang-rt-dev
  # the locale sources the locale tests make German, French and Turkish
  # locales from (tests/make_locales.sh; localedef is the C library's)
  locales
  # tests on a real X server: the server, input, clipboard and screen read-back
  xvfb xauth xdotool xclip imagemagick x11-utils
  # what a screen reader reads, over the real accessibility bus: at-spi2-core's
  # bus and registry, and AT-SPI's Python binding to read it as Orca does
  at-spi2-core gir1.2-atspi-2.0 python3-gi
  # the same tests again under each window manager people run (xfwm4 and
  # mutter read their settings over a session bus: dbus-daemon, below)
  openbox xfwm4 fluxbox i3-wm mutter
  # the copy after exit with the desktop clipboard managers people run
  xfce4-clipman parcellite copyq diodon
  # tests in a headless Wayland compositor: the compositor and its X server,
  # input through a VNC server, screenshots, a private session bus, and the
  # tools that run the session as a user of its own (xhost lets the tests, run
  # as another user, into its X server)
  sway xwayland x11-xserver-utils wayvnc dbus-daemon passwd util-linux
  # the real desktop portal of wlroots desktops in that session: its wlroots
  # and GTK backends, PipeWire (the wlroots one needs it running), gdbus
  xdg-desktop-portal-wlr xdg-desktop-portal-gtk pipewire libglib2.0-bin
  # tests in a headless GNOME Shell with the real desktop portal and its
  # GNOME backend (the shell gives input and screenshots over its bus)
  gnome-shell mutter xdg-desktop-portal-gnome
  # tests in a headless KDE Plasma session (KWin with XWayland) with the real
  # desktop portal and its KDE backend (it needs plasma-workspace's QML
  # modules and qtwayland5, both brought by these), and the tier's input
  # client built on KWin's fake-input protocol. KDE's packages also upgrade a
  # few base packages to Debian's current point release.
  plasma-workspace-wayland xdg-desktop-portal-kde plasma-wayland-protocols libwayland-dev
  # the package check: validators, the .deb's dependency scan (dpkg-shlibdeps
  # reads binaries with file), lintian, and finding our processes (procps)
  desktop-file-utils appstream dpkg-dev file lintian procps
)

case $purpose in
  run) PACKAGES=("${RUN_PACKAGES[@]}") ;;
  test) PACKAGES=("${RUN_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *) echo "usage: $0 [run|test]" >&2; exit 2 ;;
esac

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
