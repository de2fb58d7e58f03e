#!/usr/bin/env bash
# Sets up, builds and runs every test tier: unit and widget (offscreen), x11
# (under a private Xvfb), wayland (in a headless compositor of its own), gnome
# (in a headless GNOME Shell with the real desktop portal), kde (in a
# headless KWin with the real desktop portal and its KDE backend), the unit tier's
# plain tests cross-built for arm64 and run under qemu, then
# the whole suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the package: staged install through the
# validators, the .deb through lintian, installed and run (and removed again).
# Fails on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/setup.sh test

jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

run_suite() {  # build folder, extra cmake options...
  local dir=$1; shift
  # Tests and benchmarks on, whatever an earlier tools/run.sh left in the cache.
  cmake -S . -B "$dir" -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  (cd "$dir" && ctest --output-on-failure -L 'unit|widget')
  # The x11 tier gets an X server of its own, with no window manager.
  (cd "$dir" && xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
      env -u QT_QPA_PLATFORM ctest --output-on-failure -L x11)
  # The wayland tier starts a session of its own (tests/wayland/session.sh).
  # Qt's Wayland plugin and libwayland-client leave their clipboard objects
  # unfreed at exit, so leaks are not looked for there; the widget tier runs
  # the same portal code with leak checks.
  (cd "$dir" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ctest --output-on-failure -L wayland)
}

echo "== suite"
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The gnome tier starts a GNOME Shell session of its own with the real desktop
# portal (tests/gnome/session.sh). It runs the code the wayland tier runs
# under the sanitizers, so it runs in this suite alone: a whole shell's start
# each time is the longest wait of the run.
(cd build && ctest --output-on-failure -L gnome)
# The kde tier starts a KWin session of its own for each of its runs (OpenGL
# at scale 1 and 2, and software compositing), with the real desktop portal
# and the program installed from this build (tests/kde/session.sh); it too
# runs the code the sanitizers already ran, so in this suite alone.
(cd build && ctest --output-on-failure --no-tests=error -L kde)

echo "== arm64: the plain C++ libraries and their unit tests, cross-built, under qemu"
# No Qt and no X11 there (VELMORA_PROGRAM=OFF); GoogleTest is built from the
# sources libgtest-dev ships, by the cross compiler; the toolchain file runs
# each test through qemu-aarch64.
cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVELMORA_PROGRAM=OFF -DVELMORA_TESTS=ON -DVELMORA_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build build-arm64 -j"$jobs"
(cd build-arm64 && ctest --output-on-failure -L unit)

echo "== fuzz: every reader of outside bytes, 45 seconds a harness, in parallel"
# clang with libFuzzer and the sanitizers; any finding fails (tests/fuzz/README.md).
bash tools/fuzz.sh 45

echo "== suite with AddressSanitizer and UndefinedBehaviorSanitizer"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
       LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0" \
       UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite build-asan -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF

echo "== package: staged install, validators, .deb, lintian, installed program"
bash tests/package/check_package.sh build
echo "== all tiers passed"
