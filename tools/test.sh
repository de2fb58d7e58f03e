#!/usr/bin/env bash
# Sets up, builds and runs every test tier: unit and widget (offscreen), x11
# (each test on an Xvfb of its own), wayland (in a headless compositor of its own), gnome
# (in a headless GNOME Shell with the real desktop portal), kde (in a
# headless KWin with the real desktop portal and its KDE backend), the unit tier's
# plain tests cross-built for arm64 and run under qemu, the fuzz harnesses
# for a while each, then the whole suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the package: staged install through the
# validators, the .deb through lintian, installed and run (and removed again).
# Fails on any failure. Prints each stage's elapsed seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

# Each stage's elapsed seconds, printed as it ends and again as a table at
# the end of the run, whether it passes or fails.
run_start=$SECONDS
stage_name= stage_start=$SECONDS
stage_times=()
stage() {  # the stage that begins, or nothing at the end
  if [ -n "$stage_name" ]; then
    stage_times+=("$(printf '%6d s  %s' $((SECONDS - stage_start)) "$stage_name")")
    echo "== $stage_name: $((SECONDS - stage_start)) s"
  fi
  stage_name=$1 stage_start=$SECONDS
  [ -z "$stage_name" ] || echo "== $stage_name"
}
report_times() {
  local status=$?
  stage ""
  echo "== stage times"
  printf '%s\n' "${stage_times[@]}"
  printf '%6d s  the whole run (%s)\n' $((SECONDS - run_start)) "$([ "$status" -eq 0 ] && echo passed || echo failed)"
}
trap report_times EXIT

stage "setup"
bash tools/setup.sh test

jobs=$(nproc)
# The x11 tests mostly wait on other processes (X servers, window managers,
# input and screenshot tools): four at a time per core, eight at least,
# sixteen at most.
x11_jobs=$((jobs * 4))
[ "$x11_jobs" -lt 8 ] && x11_jobs=8
[ "$x11_jobs" -gt 16 ] && x11_jobs=16
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
chmod 700 "$XDG_RUNTIME_DIR"

run_suite() {  # name, build folder, the session tiers' labels, extra cmake options...
  local name=$1 dir=$2 sessions=$3; shift 3
  stage "$name: build"
  # Tests and benchmarks on, whatever an earlier tools/run.sh left in the cache.
  cmake -S . -B "$dir" -DVELMORA_TESTS=ON -DVELMORA_BENCH=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
  # The unit and widget tiers, and the x11 tier's tests (each on an X server
  # of its own, with no window manager unless it starts one: with_xvfb.sh),
  # run side by side.
  stage "$name: unit, widget"
  (cd "$dir" && ctest --output-on-failure -j"$jobs" -L 'unit|widget')
  stage "$name: x11"
  (cd "$dir" && env -u QT_QPA_PLATFORM ctest --output-on-failure -j"$x11_jobs" -L x11)
  # Each wayland test starts a session of its own (tests/wayland/session.sh),
  # and the gnome test a GNOME Shell session with the real desktop portal
  # (tests/gnome/session.sh), side by side. Qt's Wayland plugin and
  # libwayland-client leave their clipboard objects unfreed at exit, so leaks
  # are not looked for there; the widget tier runs the same portal code with
  # leak checks.
  stage "$name: ${sessions//|/, }"
  (cd "$dir" && ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      ctest --output-on-failure -j"$jobs" -L "$sessions")
}

# The gnome tier runs the code the wayland tier runs under the sanitizers, so
# it runs in this suite alone: a whole shell's start is the longest wait of
# the run.
run_suite suite build 'wayland|gnome' -DCMAKE_BUILD_TYPE=RelWithDebInfo
# The kde tier starts a KWin session of its own for each of its runs (OpenGL
# at scale 1 and 2, and software compositing), with the real desktop portal
# and the program installed from this build (tests/kde/session.sh); it too
# runs the code the sanitizers already ran, so in this suite alone.
stage "suite: kde"
(cd build && ctest --output-on-failure --no-tests=error -L kde)

stage "arm64: the plain C++ libraries and their unit tests, cross-built, under qemu"
# No Qt and no X11 there (VELMORA_PROGRAM=OFF); GoogleTest is built from the
# sources libgtest-dev ships, by the cross compiler; the toolchain file runs
# each test through qemu-aarch64.
cmake -S . -B build-arm64 --toolchain cmake/aarch64-linux-gnu.cmake -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVELMORA_PROGRAM=OFF -DVELMORA_TESTS=ON -DVELMORA_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build build-arm64 -j"$jobs"
(cd build-arm64 && ctest --output-on-failure -j"$jobs" -L unit)

stage "fuzz: every reader of outside bytes, 45 seconds a harness, in parallel"
# clang with libFuzzer and the sanitizers; any finding fails (tests/fuzz/README.md).
bash tools/fuzz.sh 45

# The whole suite again with AddressSanitizer and UndefinedBehaviorSanitizer.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1" \
       LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0" \
       UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
run_suite "sanitizers" build-asan wayland -DCMAKE_BUILD_TYPE=Debug -DVELMORA_SANITIZE=ON -DVELMORA_BENCH=OFF

stage "package: staged install, validators, .deb, lintian, installed program"
bash tests/package/check_package.sh build
stage ""
echo "== all tiers passed"
