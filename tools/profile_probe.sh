#!/usr/bin/env bash
# Compares the profile stand-in with the system's profile functions under
# Wine, byte by byte: builds tools/profile_probe.cpp for Windows (MinGW-w64)
# and for Linux (with winapi/'s stand-in), runs both, each in a folder of
# its own, and prints every line where they differ. Exits 1 on a difference.
#
#   bash tools/profile_probe.sh [WORK_FOLDER]    (default: a new temporary folder)
#
# Wine runs in a throwaway prefix inside the work folder, as the current
# user; the probe makes no read-only files, so root is fine here.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
work=${1:-$(mktemp -d)}
mkdir -p "$work/wine" "$work/native"

i686-w64-mingw32-g++-posix -std=c++20 -O1 -Wall -Wextra -Werror -static \
  -o "$work/probe.exe" tools/profile_probe.cpp
g++ -std=c++20 -O1 -Wall -Wextra -Werror -I"$root" -o "$work/probe" tools/profile_probe.cpp \
  winapi/profile.cpp winapi/profile_path.cpp winapi/profile_model.cpp winapi/profile_codepage.cpp

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1 || true
# Windows' standard output ends lines in CR LF.
wine "$work/probe.exe" "$work/wine" | tr -d '\r' >"$work/wine.txt"
"$work/probe" "$work/native" >"$work/native.txt"
wineserver -k >/dev/null 2>&1 || true

if diff "$work/native.txt" "$work/wine.txt" >"$work/differences.txt"; then
  echo "profile probe: $(wc -l <"$work/wine.txt") calls, the stand-in gives what Wine gives (in $work)"
else
  cat "$work/differences.txt"
  echo "profile probe: the stand-in differs from Wine (< stand-in, > Wine; files in $work)"
  exit 1
fi
