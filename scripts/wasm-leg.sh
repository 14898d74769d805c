#!/usr/bin/env bash
# The WebAssembly leg: kelvo-sim built for node (build-web, by
# scripts/studio.sh) runs every shipped scenario and must print exactly its
# known trace. Where the native kelvo-sim is built (build/), both run each
# scenario in a game folder of their own and everything they leave there,
# settings files and snapshots too, must be the same bytes.
# Without emscripten or node it says so and skips; with CI=true a skip fails.
source "$(dirname "$0")/lib.sh"

command -v emcc >/dev/null || skipLeg wasm-leg "no emscripten (bash scripts/setup.sh --web installs it)"
command -v node >/dev/null || skipLeg wasm-leg "no node (bash scripts/setup.sh --web installs it)"

echo "== build (WebAssembly)"
bash scripts/studio.sh >/dev/null
native=""
[ -x build/kelvo-sim ] && native="$root/build/kelvo-sim"
[ -n "$native" ] || echo "  (no build/kelvo-sim: traces are compared with the known ones only)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

echo "== scenarios, under node and natively"
failed=0
count=0
for scenario in "$root"/scenarios/*.scn; do
  name=$(basename "$scenario" .scn)
  mkdir -p "$work/wasm/$name" "$work/native/$name"
  wasmStatus=0
  # In a time zone far from UTC: the clock a scenario sets is read in UTC
  # all the same, as natively.
  (cd "$work/wasm/$name" && TZ=Pacific/Chatham node "$root/build-web/kelvo-sim.js" --dir game "$scenario" \
    >trace 2>errors) || wasmStatus=$?
  count=$((count + 1))
  problem=""
  [ "$wasmStatus" = 0 ] || problem="exit status $wasmStatus"
  cmp -s "$work/wasm/$name/trace" "scenarios/expected/$name.trace" || problem="${problem:+$problem; }trace differs from the known one"
  if [ -n "$native" ]; then
    (cd "$work/native/$name" && "$native" --dir game "$scenario" >trace 2>errors) || true
    # diff's status 1 is a difference found, which the message tells.
    differences=$(diff -rq "$work/native/$name" "$work/wasm/$name" || true)
    [ -z "$differences" ] || problem="${problem:+$problem; }$(head -3 <<<"$differences" | tr '\n' ' ')"
  fi
  if [ -z "$problem" ]; then
    echo "  ok    $name ($(wc -l <"$work/wasm/$name/trace") lines)"
    continue
  fi
  failed=$((failed + 1))
  echo "  FAIL  $name: $problem"
  diff -u --label known --label wasm "scenarios/expected/$name.trace" "$work/wasm/$name/trace" | head -40 | sed 's/^/    /' || true
  [ -s "$work/wasm/$name/errors" ] && sed 's/^/    stderr: /' "$work/wasm/$name/errors" | head -5
done
# kelvo-sim under node and natively with the same words, each in a folder
# of its own below $work/$1: both must exit alike and leave the same files,
# standard output among them as `out` when $2 is `kept` (`dropped`: not).
sameRuns() {
  local place=$work/$1 wasmOut=/dev/null nativeOut=/dev/null wasmStatus=0 nativeStatus=0
  [ "$2" = dropped ] || { wasmOut=$place/wasm/out; nativeOut=$place/native/out; }
  shift 2
  count=$((count + 1))
  mkdir -p "$place/wasm" "$place/native"
  (cd "$place/wasm" && node "$root/build-web/kelvo-sim.js" "$@" >"$wasmOut" 2>errors) || wasmStatus=$?
  (cd "$place/native" && "$native" "$@" >"$nativeOut" 2>errors) || nativeStatus=$?
  if [ "$wasmStatus" = "$nativeStatus" ] && diff -rq "$place/native" "$place/wasm" >/dev/null; then
    echo "  ok    kelvo-sim $* (exit status $nativeStatus)"
  else
    failed=$((failed + 1))
    echo "  FAIL  kelvo-sim $*: exit status $nativeStatus natively, $wasmStatus under node"
    diff -ru "$place/native" "$place/wasm" | head -20 | sed 's/^/    /' || true
  fi
  rm -rf "$place"
}
# The checker, the share codes and the fit print the same bytes under node,
# and the fit writes the same settings files: the built-in layout and a
# moved one fitted to the listed screens, and a shared one to one screen.
echo "== the checker, share codes and fit, under node and natively"
if [ -n "$native" ]; then
  printf '[Other]\r\nmoneyX=550\r\nmoneyY=52\r\ntimeX=2000\r\n' >"$work/moved.ini"
  code=$("$native" code --settings "$work/moved.ini" --state widest)
  for args in "check --json" "check --json --settings $work/moved.ini --screen 800x600 --screen 3840x2160" \
    "check --settings $work/moved.ini" "code --state widest" "code --settings $work/moved.ini" \
    "code --decode $code -o settings.ini" "fit -o fitted.ini" "fit --settings $work/moved.ini -o fitted.ini" \
    "code --decode $code --fit 1366x768 -o fitted.ini"; do
    sameRuns checker kept $args
  done
else
  echo "  (no build/kelvo-sim: skipped)"
fi
# A background is scaled in floating point (stb_image_resize): shrunk,
# grown and cut, its pictures must be the same bytes; a picture refused
# before it is decoded says so in the same words. Standard output names
# the picture's whole path, which differs.
echo "== backgrounds, under node and natively"
if [ -n "$native" ]; then
  "$native" preview --screen 1366x768 -o "$work/shot.png" >/dev/null
  # A PNG header declaring 23170 x 23170 pixels.
  printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\x5a\x82\0\0\x5a\x82\x08\x06\0\0\0\0\0\0\0' >"$work/bomb.png"
  for args in "--background ../../shot.png --screen 640x448" "--background ../../shot.png --screen 3840x2160" \
    "--background ../../shot.png --screen 1000x1400" "--background ../../bomb.png"; do
    sameRuns backgrounds dropped preview $args -o out.png
  done
else
  echo "  (no build/kelvo-sim: skipped)"
fi
# Pictures at each limit (sim/limits.h) and one pixel past it are taken
# alike, or refused alike in the same words: an icon of the largest side
# and one a pixel wider or higher, for --icons and written by a scenario
# (whose trace has the host's notes of the icons it refused), and a
# background of the most pixels and of one more.
echo "== pictures at their limits and one pixel past, under node and natively"
if [ -n "$native" ]; then
  side=$(sed -n 's/^constexpr int largestIconSide = \(.*\);$/\1/p' sim/limits.h)
  screen=$(sed -n 's/^constexpr int largestScreenSide = \(.*\);$/\1/p' sim/limits.h)
  [ -n "$side" ] && [ -n "$screen" ] ||
    { echo "wasm-leg: sim/limits.h names no largestIconSide or largestScreenSide" >&2; exit 1; }
  pictures=(node tests/browser/picture_files.js)
  : >"$work/icons.scn"
  for shape in "$side $side fist.png" "$((side + 1)) 1 m4icon.png" "1 $((side + 1)) star.png"; do
    read -r width height name <<<"$shape"
    folder=icons-${width}x$height
    mkdir -p "$work/$folder"
    "${pictures[@]}" grey "$width" "$height" "$work/$folder/$name"
    sameRuns icons dropped preview --icons "../../$folder" -o out.png
    # The icon's bytes as a quoted string of the scenario, each byte escaped.
    printf 'write SAMPFUNCS\\weapons_icons\\%s "%s"\n' "$name" \
      "$(od -An -v -tx1 "$work/$folder/$name" | tr -d ' \n' | sed 's/../\\x&/g')" >>"$work/icons.scn"
  done
  printf 'set time 77265\nload\nmainloop\nframe\n' >>"$work/icons.scn"
  sameRuns icons kept ../../icons.scn
  for pixels in $((screen * screen)) $((screen * screen + 1)); do
    "${pictures[@]}" grey-pixels "$pixels" "$work/background-$pixels.png"
    sameRuns backgrounds dropped preview --background "../../background-$pixels.png" -o out.png
  done
else
  echo "  (no build/kelvo-sim: skipped)"
fi
# A scenario of exactly the largest size (sim/limits.h) runs alike, and one
# byte more is refused alike, with the same message, before it is read.
echo "== the largest scenario and one byte more, under node and natively"
largest=$(($(sed -n 's/^constexpr size_t largestScenarioBytes = \(.*\);$/\1/p' sim/limits.h)))
[ "$largest" -gt 0 ] || { echo "wasm-leg: sim/limits.h names no largestScenarioBytes" >&2; exit 1; }
steps='set time 77265\nload\nmainloop\nframe\n'
mkdir -p "$work/limit"
for size in "$largest" $((largest + 1)); do
  count=$((count + 1))
  scenario="$size.scn"
  # The steps, then a comment that pads them to the size.
  { printf "$steps#"; head -c $((size - $(printf "$steps" | wc -c) - 2)) /dev/zero | tr '\0' x; echo; } >"$work/limit/$scenario"
  expected=0
  [ "$size" -le "$largest" ] || expected=2
  wasmStatus=0
  (cd "$work/limit" && node "$root/build-web/kelvo-sim.js" "$scenario" >"$size.wasm.out" 2>"$size.wasm.err") || wasmStatus=$?
  problem=""
  [ "$wasmStatus" = "$expected" ] || problem="exit status $wasmStatus under node"
  refusal="kelvo-sim: cannot read the scenario $scenario: it is larger than $largest bytes"
  if [ "$expected" = 2 ] && [ "$(head -1 "$work/limit/$size.wasm.err")" != "$refusal" ]; then
    problem="${problem:+$problem; }node said: $(head -1 "$work/limit/$size.wasm.err")"
  fi
  if [ -n "$native" ]; then
    nativeStatus=0
    (cd "$work/limit" && "$native" "$scenario" >"$size.native.out" 2>"$size.native.err") || nativeStatus=$?
    [ "$nativeStatus" = "$wasmStatus" ] || problem="${problem:+$problem; }exit status $nativeStatus natively, $wasmStatus under node"
    for stream in out err; do
      cmp -s "$work/limit/$size.native.$stream" "$work/limit/$size.wasm.$stream" ||
        problem="${problem:+$problem; }std$stream differs"
    done
  fi
  if [ -z "$problem" ]; then
    echo "  ok    kelvo-sim on a scenario of $size bytes (exit status $expected)"
  else
    failed=$((failed + 1))
    echo "  FAIL  kelvo-sim on a scenario of $size bytes: $problem"
  fi
done
# The runner for node has no zip library: asked for a pack, it says where
# packs are made and writes none.
echo "== packs under node"
count=$((count + 1))
packStatus=0
(cd "$work/limit" && node "$root/build-web/kelvo-sim.js" pack --settings "$root/kelvo.ini" -o pack.zip >/dev/null \
  2>pack.err) || packStatus=$?
if [ "$packStatus" = 1 ] && grep -q 'packs are made and read by the native kelvo-sim' "$work/limit/pack.err" &&
  [ ! -e "$work/limit/pack.zip" ]; then
  echo "  ok    kelvo-sim pack under node says where packs are made, and writes none"
else
  failed=$((failed + 1))
  echo "  FAIL  kelvo-sim pack under node: exit status $packStatus, $(head -1 "$work/limit/pack.err")"
fi
echo "wasm-leg: $((count - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
