#!/usr/bin/env bash
# The Windows DLL under Wine: cross-builds build-rel-mingw (the Windows
# build form, which scripts/build-forms.sh may have built), checks kelvo.sf's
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
[ -f build/CMakeCache.txt ] || configure build
cmake --build build -j "$jobs" --target kelvo-sim kelvo-png-pixel >/dev/null
configure build-rel-mingw "${releaseMingw[@]}"
cmake --build build-rel-mingw -j "$jobs" --target kelvo kelvo-sim >/dev/null

echo "== import table of kelvo.sf"
headers=$(i686-w64-mingw32-objdump -p build-rel-mingw/kelvo.sf)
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
cp build-rel-mingw/kelvo-sim.exe build-rel-mingw/SAMPFUNCS.asi build-rel-mingw/kelvo.sf "$work/bin/"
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
# kelvo-sim natively and kelvo-sim.exe under Wine with the same words, each
# in a folder of its own below $work/$1: both must exit alike, leave the
# same files, standard output among them as `out` when $2 is `kept`
# (`dropped`: not), and say the same on standard error, whose lines end in
# CR LF on Windows.
sameRuns() {
  local place=$work/$1 wineOut=/dev/null nativeOut=/dev/null wineStatus=0 nativeStatus=0
  [ "$2" = dropped ] || { wineOut=$place/wine/out; nativeOut=$place/native/out; }
  shift 2
  count=$((count + 1))
  mkdir -p "$place/wine" "$place/native"
  [ ${#asUser[@]} -eq 0 ] || chown 65534:65534 "$place/wine"
  (cd "$place/wine" && runWine wine "$work/bin/kelvo-sim.exe" "$@" >"$wineOut" 2>"$place/errors.wine") ||
    wineStatus=$?
  (cd "$place/native" && "$root/build/kelvo-sim" "$@" >"$nativeOut" 2>"$place/errors.native") || nativeStatus=$?
  if [ "$wineStatus" = "$nativeStatus" ] && diff -rq "$place/native" "$place/wine" >/dev/null &&
    tr -d '\r' <"$place/errors.wine" | cmp -s - "$place/errors.native"; then
    echo "  ok    kelvo-sim $* (exit status $nativeStatus)"
  else
    failed=$((failed + 1))
    echo "  FAIL  kelvo-sim $*: exit status $nativeStatus natively, $wineStatus under Wine"
    diff -ru "$place/native" "$place/wine" | head -20 | sed 's/^/    /' || true
    tr -d '\r' <"$place/errors.wine" | diff -u "$place/errors.native" - | head -10 | sed 's/^/    /' || true
  fi
  rm -rf "$place"
}
# The checker watches the plugin in the simulated host: the same findings,
# JSON, share codes and fitted settings files come out of the Windows build.
echo "== the checker, share codes and fit, native and under Wine"
printf '[Other]\r\nmoneyX=550\r\nmoneyY=52\r\ntimeX=2000\r\n' >"$work/moved.ini"
[ ${#asUser[@]} -eq 0 ] || chown 65534:65534 "$work/moved.ini"
code=$(build/kelvo-sim code --settings "$work/moved.ini" --state widest)
for args in "check --json" "check --json --settings $work/moved.ini --screen 800x600 --screen 3840x2160" \
  "check --settings $work/moved.ini" "code --state widest" "code --decode $code -o settings.ini" \
  "fit -o fitted.ini" "fit --settings $work/moved.ini --screen 1366x768 -o fitted.ini"; do
  sameRuns checker kept $args
done

# A background is scaled in floating point (stb_image_resize): shrunk,
# grown and cut, its pictures must be the same bytes; a picture refused
# before it is decoded says so in the same words. Standard output names
# the picture's whole path, which differs.
echo "== backgrounds, native and under Wine"
build/kelvo-sim preview --screen 1366x768 -o "$work/shot.png" >/dev/null
# A PNG header declaring 23170 x 23170 pixels.
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x5a\x82\0\0\x5a\x82\x08\x06\0\0\0\0\0\0\0' >"$work/bomb.png"
for args in "--background ../../shot.png --screen 640x448" "--background ../../shot.png --screen 3840x2160" \
  "--background ../../shot.png --screen 1000x1400" "--background ../../bomb.png"; do
  sameRuns backgrounds dropped preview $args -o out.png
done

# Unix links in the game folder (and in the folder kelvo-sim starts in, for
# snapshots), which Wine shows to kelvo-sim.exe as links: each case runs
# natively and under Wine, each side gives its exit status, and nothing
# beside the game folder changes. Where both sides run through, their
# traces must be the same.
echo "== links in the game folder, native and under Wine"
linkCase() {
  local name=$1 nativeWant=$2 wineWant=$3 setup=$4 steps=$5 side place status want problem=""
  for side in native wine; do
    place="$work/links/$side/$name"
    mkdir -p "$place/game/SAMPFUNCS" "$place/outside"
    echo keep >"$place/outside/sentinel"
    echo keep >"$place/sentinel"
    (cd "$place" && eval "$setup")
    printf '%s\n' "$steps" >"$place/case.scn"
    [ ${#asUser[@]} -eq 0 ] || chown -R -h 65534:65534 "$place"
    status=0
    if [ "$side" = native ]; then
      (cd "$place" && "$root/build/kelvo-sim" --dir game case.scn >trace 2>errors) || status=$?
      want=$nativeWant
    else
      (cd "$place" && runWine wine "$work/bin/kelvo-sim.exe" --dir game case.scn >trace 2>errors) || status=$?
      want=$wineWant
    fi
    [ "$status" = "$want" ] || problem="${problem:+$problem; }exit status $status $side, not $want ($(head -c 200 "$place/errors"))"
    local beside
    beside=$(cd "$place" && find outside sentinel -printf '%p %y %m\n' | sort | md5sum)
    [ "$beside" = "$(printf 'outside d 755\noutside/sentinel f 644\nsentinel f 644\n' | sort | md5sum)" ] ||
      problem="${problem:+$problem; }$side changed what lies beside the game folder"
    grep -qx keep "$place/outside/sentinel" && grep -qx keep "$place/sentinel" ||
      problem="${problem:+$problem; }$side changed a sentinel"
  done
  if [ "$nativeWant" = 0 ] && [ "$wineWant" = 0 ] && ! cmp -s "$work/links/native/$name/trace" "$work/links/wine/$name/trace"; then
    problem="${problem:+$problem; }traces differ"
  fi
  count=$((count + 1))
  if [ -z "$problem" ]; then
    echo "  ok    $name"
  else
    failed=$((failed + 1))
    echo "  FAIL  $name: $problem"
  fi
}
umask 022
linkCase write-through-folder-link 1 1 'ln -s ../outside game/out' 'write out\x.txt "escaped"'
linkCase remove-through-folder-link 1 1 'ln -s ../outside game/out' 'remove out\sentinel'
linkCase dump-through-folder-link 1 1 'ln -s ../outside game/out' 'dump out\sentinel'
linkCase readonly-through-folder-link 1 1 'ln -s ../outside game/out' 'readonly out\sentinel'
linkCase write-file-link 1 1 'ln -s ../outside/sentinel game/file' 'write file "escaped"'
linkCase write-dangling-link 1 1 'ln -s ../outside/made game/nowhere' 'write nowhere "escaped"'
linkCase readonly-file-link 1 1 'ln -s ../outside/sentinel game/file' 'readonly file'
# Natively the link goes; Wine opens its target, so there it is refused.
linkCase remove-link-itself 0 1 'ln -s ../outside game/out' 'remove out'
linkCase remove-file-link-itself 0 1 'ln -s ../outside/sentinel game/file' 'remove file'
linkCase snapshot-through-folder-link 1 1 'ln -s outside shots' "$(printf 'frame\nsnapshot shots\\x.png')"
linkCase snapshot-dangling-link 1 1 'ln -s outside/made.png made.png' "$(printf 'frame\nsnapshot made.png')"
linkCase icons-file-link 1 1 'mkdir -p game/SAMPFUNCS/weapons_icons && ln -s ../../../outside/sentinel game/SAMPFUNCS/weapons_icons/fist.png' 'icons'
linkCase icons-dangling-link 1 1 'mkdir -p game/SAMPFUNCS/weapons_icons && ln -s ../../../outside/star.png game/SAMPFUNCS/weapons_icons/star.png' 'icons'
linkCase settings-file-link-in-another-case 0 0 'ln -s ../../outside/sentinel game/SAMPFUNCS/KELVO.INI' \
  "$(printf 'profile write Bools time 0\nprofile read Bools time')"
linkCase settings-folder-link-in-another-case 0 0 'rmdir game/SAMPFUNCS && ln -s ../outside game/sampfuncs' \
  "$(printf 'profile write Bools time 0\nprofile read Bools time')"
linkCase settings-link-saved-by-the-plugin 0 0 'ln -s ../../outside/sentinel game/SAMPFUNCS/kelvo.ini' \
  "$(printf 'load\nmainloop\nchat /hudtime\nunload')"
linkCase remove-read-only-file 0 0 '' "$(printf 'write x "1"\nreadonly x\nremove x\ndump x')"
linkCase device-name-superscript-one 1 1 '' 'write "COM\xB9" "x"'
linkCase device-name-conout 1 1 '' 'write SAMPFUNCS\CONOUT$.ini "x"'

# A folder of the path swapped for a link out, again and again, while
# kelvo-sim.exe writes, reads and changes files through it: bounded in runs
# and time. Not remove: Wine deletes a file by its path when the handle
# closes, so a swap at that moment leads its deletion out (docs/scenarios.md).
echo "== a folder swapped for a link while kelvo-sim.exe runs"
race="$work/links/race"
mkdir -p "$race/game/d" "$race/outside"
echo keep >"$race/outside/b"
ln -s ../outside "$race/game/l"
printf 'write d\\b "x"\nreadonly d\\b\nwritable d\\b\ndump d\\b\nwrite d\\c "y"\n' >"$race/case.scn"
[ ${#asUser[@]} -eq 0 ] || chown -R -h 65534:65534 "$race"
python3 - "$race/game/d" "$race/game/l" "$race/stop" <<'PYTHON' &
import ctypes, os, sys, time
libc = ctypes.CDLL(None, use_errno=True)
a, b, stop = (p.encode() for p in sys.argv[1:])
until = time.monotonic() + 60
while not os.path.exists(stop) and time.monotonic() < until:
    libc.renameat2(-100, a, -100, b, 2)
PYTHON
swapper=$!
started=$SECONDS
runs=0
while [ "$runs" -lt 12 ] && [ $((SECONDS - started)) -lt 30 ]; do
  (cd "$race" && runWine wine "$work/bin/kelvo-sim.exe" --dir game case.scn >/dev/null 2>&1) || true
  runs=$((runs + 1))
done
touch "$race/stop"
wait "$swapper"
count=$((count + 1))
if grep -qx keep "$race/outside/b" && [ "$(ls "$race/outside")" = b ] && [ "$(stat -c %a "$race/outside/b")" = 644 ]; then
  echo "  ok    $runs runs, the file outside untouched"
else
  failed=$((failed + 1))
  echo "  FAIL  after $runs runs the folder outside changed: $(ls "$race/outside")"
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
# The headers whole first: an awk that stopped reading early would end
# objdump with SIGPIPE.
exeHeaders=$(i686-w64-mingw32-objdump -p build-rel-mingw/kelvo-sim.exe)
exeFlags=$(awk '/^Characteristics/ { print $2; exit }' <<<"$exeHeaders")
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

# The Windows runner has no zip library: asked for a pack, it says where
# packs are made and writes none.
packed=0
(cd "$limits" && runWine wine "$work/bin/kelvo-sim.exe" pack --settings "$root/kelvo.ini" -o pack.zip >/dev/null \
  2>errors) || packed=$?
check "pack exits with" "$packed" 1
check "and says where packs are made" "$(tr -d '\r' <"$limits/errors" | grep -c 'packs are made and read by the native kelvo-sim')" 1
check "and writes none" "$([ -e "$limits/pack.zip" ] && echo a pack || echo none)" none

echo "wine-leg: $((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
