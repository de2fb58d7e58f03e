#!/bin/sh
# Makes the locales the locale tests run under (German, French and Turkish,
# in UTF-8) in a folder of the build's own, read through LOCPATH: nothing of
# the system's locales changes, and no root is needed. Needs localedef (the
# C library's) and the locale sources (Debian's locales package).
set -eu
dir=$1
mkdir -p "$dir"
for name in de_DE fr_FR tr_TR; do
  [ -f "$dir/$name.UTF-8/LC_NUMERIC" ] && continue
  # localedef says status 1 for warnings about the sources; what counts is
  # that the locale was written.
  localedef -i "$name" -f UTF-8 "$dir/$name.UTF-8" || true
  if [ ! -f "$dir/$name.UTF-8/LC_NUMERIC" ]; then
    echo "make_locales.sh: $name.UTF-8 could not be made (is Debian's locales package installed?)" >&2
    exit 1
  fi
done
