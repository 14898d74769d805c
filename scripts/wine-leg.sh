#!/usr/bin/env bash
# The Windows DLL under Wine: cross-builds build-mingw, checks kelvo.sf's
# import table, then runs every scenario natively and under Wine and
# compares the traces and the settings files byte for byte.
# Without Wine it says so and skips; with CI=true a skip fails.
source "$(dirname "$0")/lib.sh"

skip() {
  echo "wine-leg: SKIPPED: $1"
  if [ "${CI:-}" = "true" ]; then
    echo "wine-leg: a skip fails under CI"
    exit 1
  fi
  exit 0
}

command -v i686-w64-mingw32-g++-posix >/dev/null || skip "no MinGW-w64 cross compiler (bash scripts/setup.sh --all installs it)"
command -v wine >/dev/null || skip "no wine (bash scripts/setup.sh --all installs it)"

echo "== build (native and MinGW)"
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DKELVO_WERROR=ON >/dev/null
cmake --build build -j "$jobs" --target kelvo-sim kelvo-png-pixel >/dev/null
cmake -S . -B build-mingw -DKELVO_WERROR=ON -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DKELVO_TESTS=OFF >/dev/null
cmake --build build-mingw -j "$jobs" >/dev/null

echo "== import table of kelvo.sf"
headers=$(i686-w64-mingw32-objdump -p build-mingw/kelvo.sf)
if ! grep -q "file format pei-i386" <<<"$headers" || ! grep -qE "^Magic[[:space:]]+010b" <<<"$headers"; then
  echo "wine-leg: kelvo.sf is not a PE32 i386 image"
  exit 1
fi
characteristics=$(awk '/^Characteristics/ { print $2; exit }' <<<"$headers")
if (( (16#${characteristics#0x} & 0x2000) == 0 )); then
  echo "wine-leg: kelvo.sf is not a DLL (characteristics $characteristics)"
  exit 1
fi
imports=$(awk '/DLL Name:/ { print $3 }' <<<"$headers")
echo "$imports" | sed 's/^/  /'
allowed='^(KERNEL32|USER32|GDI32|ADVAPI32|msvcrt|ntdll|SAMPFUNCS)\.(dll|DLL|asi)$'
bad=$(grep -viE "$allowed" <<<"$imports" || true)
if [ -n "$bad" ]; then
  echo "wine-leg: kelvo.sf imports DLLs that are not the system's nor SAMPFUNCS.asi:"
  echo "$bad" | sed 's/^/  /'
  exit 1
fi
grep -qx "SAMPFUNCS.asi" <<<"$imports" || { echo "wine-leg: kelvo.sf does not import SAMPFUNCS.asi"; exit 1; }

# One throwaway prefix for the whole run. kelvo-sim.exe holds the game's
# image range itself, so Wine needs no word about it.
work=$(mktemp -d)
export WINEPREFIX="$work/home/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$work/bin" "$work/home" "$work/native" "$work/wine"
cp build-mingw/kelvo-sim.exe build-mingw/SAMPFUNCS.asi build-mingw/kelvo.sf "$work/bin/"
cp -r scenarios "$work/scenarios"
# Wine run by root writes read-only files, which Windows refuses even to
# administrators; so the Windows side runs as an ordinary user, from copies
# it can reach.
asUser=()
if [ "$(id -u)" -eq 0 ]; then
  asUser=(setpriv --reuid=65534 --regid=65534 --clear-groups)
  chown -R 65534:65534 "$work/bin" "$work/home" "$work/wine" "$work/scenarios"
  chmod 755 "$work"
fi
runWine() { HOME="$work/home" "${asUser[@]}" "$@"; }
trap 'runWine wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT
runWine wineboot -i >/dev/null 2>&1 || true

echo "== scenarios, native and under Wine"
failed=0
count=0
for scenario in "$work"/scenarios/*.scn; do
  name=$(basename "$scenario" .scn)
  native="$work/native/$name"
  windows="$work/wine/$name"
  mkdir -p "$native" "$windows"
  [ ${#asUser[@]} -eq 0 ] || chown 65534:65534 "$windows"
  nativeStatus=0
  wineStatus=0
  (cd "$native" && "$root/build/kelvo-sim" --dir game "$scenario" >trace 2>errors) || nativeStatus=$?
  (cd "$windows" && runWine wine "$work/bin/kelvo-sim.exe" --dir game "$scenario" >trace 2>errors) || wineStatus=$?
  count=$((count + 1))
  problem=""
  [ "$nativeStatus" = "$wineStatus" ] || problem="exit status $nativeStatus natively, $wineStatus under Wine"
  if ! cmp -s "$native/trace" "$windows/trace"; then
    problem="${problem:+$problem; }traces differ"
  fi
  ini=game/SAMPFUNCS/kelvo.ini
  if [ -e "$native/$ini" ] || [ -e "$windows/$ini" ]; then
    cmp -s "$native/$ini" "$windows/$ini" || problem="${problem:+$problem; }$ini differs"
  fi
  if [ -z "$problem" ]; then
    echo "  ok    $name ($(wc -l <"$native/trace") lines)"
    continue
  fi
  failed=$((failed + 1))
  echo "  FAIL  $name: $problem"
  diff -u --label native --label wine "$native/trace" "$windows/trace" | head -40 | sed 's/^/    /' || true
  if [ -e "$native/$ini" ] || [ -e "$windows/$ini" ]; then
    diff -u --label "native $ini" --label "wine $ini" "$native/$ini" "$windows/$ini" 2>&1 | head -20 | sed 's/^/    /' || true
  fi
  for side in native wine; do
    [ -s "$work/$side/$name/errors" ] && sed "s/^/    $side stderr: /" "$work/$side/$name/errors" | head -5
  done
done

# Text included: both sides draw it with the same embedded font.
echo "== the demo's snapshots, native and under Wine"
shots=0
for picture in "$work"/native/demo/out/demo/*.png; do
  [ -e "$picture" ] || continue
  name=$(basename "$picture")
  shots=$((shots + 1))
  count=$((count + 1))
  if cmp -s "$picture" "$work/wine/demo/out/demo/$name"; then
    echo "  ok    $name"
  else
    failed=$((failed + 1))
    echo "  FAIL  $name: the pictures differ"
  fi
done
if [ "$shots" -eq 0 ]; then
  count=$((count + 1))
  failed=$((failed + 1))
  echo "  FAIL  the demo wrote no snapshot"
fi
# The largest documented screen fits the 32-bit runner, made
# large-address-aware; running out of memory is a message and exit status
# 1, with the temporary game folder removed, never an abort.
echo "== limits under Wine"
limits="$work/wine/limits"
mkdir -p "$limits"
[ ${#asUser[@]} -eq 0 ] || chown 65534:65534 "$limits"
check() {
  count=$((count + 1))
  if [ "$2" = "$3" ]; then
    echo "  ok    $1"
  else
    failed=$((failed + 1))
    echo "  FAIL  $1: $2, not $3"
  fi
}
exeFlags=$(i686-w64-mingw32-objdump -p build-mingw/kelvo-sim.exe | awk '/^Characteristics/ { print $2; exit }')
check "kelvo-sim.exe is large-address-aware" "$(( (16#${exeFlags#0x} & 0x20) != 0 ))" 1
largest=0
(cd "$limits" && runWine wine "$work/bin/kelvo-sim.exe" preview --screen 8192x8192 -o largest.png >/dev/null 2>errors) || largest=$?
check "preview at 8192x8192 exits with" "$largest" 0
check "its picture is" "$(build/kelvo-png-pixel "$limits/largest.png" 2>&1)" 8192x8192
beyond=0
(cd "$limits" && runWine wine "$work/bin/kelvo-sim.exe" preview --screen 8193x8192 -o beyond.png >/dev/null 2>&1) || beyond=$?
check "preview at 8193x8192 exits with" "$beyond" 2
{ printf 'icons\nload\nmainloop\n'; for _ in $(seq 2000); do echo "chat /hudreload"; done; } >"$limits/reload.scn"
temp="$WINEPREFIX/drive_c/users"
before=$(find "$temp" -maxdepth 4 -name 'kelvo-game-*' | wc -l)
reload=0
(cd "$limits" && runWine wine "$work/bin/kelvo-sim.exe" reload.scn >/dev/null 2>errors) || reload=$?
check "2000 /hudreload exit with" "$reload" 1
check "and say" "$(tr -d '\r' <"$limits/errors" | sed -E 's/:[0-9]+:/:LINE:/')" "kelvo-sim: reload.scn:LINE: out of memory"
check "and leave no temporary game folder" "$(find "$temp" -maxdepth 4 -name 'kelvo-game-*' | wc -l)" "$before"

echo "wine-leg: $((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
