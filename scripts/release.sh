#!/usr/bin/env bash
# Builds the Windows release into dist/, from Release builds in
# build-rel-win (MinGW-w64) and build-rel-tools (the native helpers):
#
#   kelvo-hud-VERSION-windows.zip        for players, laid out like the game
#                                         folder: extracted into it, it adds
#                                         SAMPFUNCS\kelvo.sf and the icons
#   kelvo-hud-tools-VERSION-windows.zip  the simulator, the previewer and the
#                                         studio, in a folder of their own
#
# Two runs on one commit give the same bytes: every entry has the commit's
# time (or SOURCE_DATE_EPOCH), as have the modules' own time stamps, and the
# entries are in a fixed order with fixed modes. Then the tools zip is
# unpacked afresh and its kelvo-sim.exe draws a preview under Wine, as
# INSTALL.txt tells and with no variable of Wine's to keep memory free, and
# the picture's pixels are checked.
source "$(dirname "$0")/lib.sh"

bash scripts/setup.sh --all

fail() {
  echo "release: $*" >&2
  exit 1
}

echo "== build (MinGW-w64 Release, native tools, the studio)"
noStamp=-Wl,--no-insert-timestamp
configure build-rel-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DCMAKE_BUILD_TYPE=Release \
  -DKELVO_TESTS=OFF -DCMAKE_EXE_LINKER_FLAGS="$noStamp" -DCMAKE_SHARED_LINKER_FLAGS="$noStamp" \
  -DCMAKE_MODULE_LINKER_FLAGS="$noStamp"
cmake --build build-rel-win -j "$jobs" >/dev/null
configure build-rel-tools -DCMAKE_BUILD_TYPE=Release -DKELVO_TESTS=OFF
cmake --build build-rel-tools -j "$jobs" --target kelvo-make-icons kelvo-png-pixel >/dev/null
studioPage=$(bash scripts/studio.sh | tail -n 1)
[ -f "$studioPage" ] || fail "scripts/studio.sh made no page (it names '$studioPage')"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build-rel-win/CMakeCache.txt)
[ -n "$version" ] || fail "no project version in build-rel-win/CMakeCache.txt"
# strip writes the time stamp of a PE image anew, from this when it is set.
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}

for module in kelvo.sf kelvo-sim.exe; do
  shown=$(i686-w64-mingw32-strings -el "build-rel-win/$module" | sed -n '/^FileVersion$/{n;p;q}')
  [ "$shown" = "$version" ] || fail "$module's version resource says '$shown', not $version"
done

work=$(mktemp -d)
trap 'WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

# A text file for Windows readers: the version filled in, CRLF line ends.
windowsText() {
  sed "s/@VERSION@/$version/g; s/\$/\r/" "$1" >"$2"
}

# Zips a staged folder's contents reproducibly.
reproducibleZip() {
  local folder=$1 zipFile=$2
  find "$folder" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
  find "$folder" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
  rm -f "$zipFile"
  (cd "$folder" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | TZ=UTC zip -q -X -@ "$zipFile")
}

echo "== package"
player="$work/player"
tools="$work/tools/kelvo-hud-tools-$version"
mkdir -p "$player/SAMPFUNCS" "$tools"
# Symbols and debug sections stay in the build; the packages get the code.
i686-w64-mingw32-strip --strip-all -o "$player/SAMPFUNCS/kelvo.sf" build-rel-win/kelvo.sf
i686-w64-mingw32-strip --strip-all -o "$tools/SAMPFUNCS.asi" build-rel-win/SAMPFUNCS.asi
i686-w64-mingw32-strip --strip-all -o "$tools/kelvo-sim.exe" build-rel-win/kelvo-sim.exe
cp "$player/SAMPFUNCS/kelvo.sf" "$tools/kelvo.sf"
build-rel-tools/kelvo-make-icons "$player/SAMPFUNCS/weapons_icons" >/dev/null
cp -r "$player/SAMPFUNCS/weapons_icons" "$tools/weapons_icons"
# The player's own kelvo.ini is never shipped, so an update cannot replace
# a saved layout; the plugin's built-in layout is the same as this example.
windowsText kelvo.ini "$player/SAMPFUNCS/kelvo.example.ini"
windowsText kelvo.ini "$tools/kelvo.ini"
windowsText packaging/README-players.txt "$player/kelvo-hud-README.txt"
windowsText LICENSE "$player/kelvo-hud-LICENSE.txt"
windowsText LICENSE "$tools/LICENSE.txt"
# The simulator and the studio draw text in DejaVu Sans Mono, built in: its
# licence goes with them.
windowsText /usr/share/doc/fonts-dejavu-core/copyright "$tools/DejaVu-font-LICENSE.txt"
windowsText packaging/INSTALL.txt "$tools/INSTALL.txt"
cp "$studioPage" "$tools/kelvo-studio.html"

mkdir -p dist
playerZip="$root/dist/kelvo-hud-$version-windows.zip"
toolsZip="$root/dist/kelvo-hud-tools-$version-windows.zip"
reproducibleZip "$player" "$playerZip"
reproducibleZip "$work/tools" "$toolsZip"
# The listing shows the icon folders as one line each.
for zipFile in "$playerZip" "$toolsZip"; do
  echo "${zipFile#"$root/"}:"
  listing=$(python3 -m zipfile -l "$zipFile")
  grep -v 'weapons_icons/.' <<<"$listing" | sed 's/^/  /'
  echo "    (weapons_icons/ holds $(grep -c 'weapons_icons/.*\.png ' <<<"$listing") PNG files)"
done

echo "== preview from the unpacked tools zip, under Wine"
unpacked="$work/unpacked"
mkdir -p "$unpacked"
python3 -m zipfile -e "$toolsZip" "$unpacked"
unset WINEPRELOADRESERVE
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1 || true
(cd "$unpacked/kelvo-hud-tools-$version" &&
  wine kelvo-sim.exe preview --settings kelvo.ini --icons weapons_icons -o preview.png) | tee "$work/preview.log"
grep -q "^preview written to " "$work/preview.log" || fail "no preview was written"
# The settings are the built-in layout: the plugin has nothing to report.
if grep -q "^stChatInfo::AddChatMessage.*Kelvo: " "$work/preview.log"; then
  fail "the plugin did not take the packaged settings"
fi

# The default layout at 1920 x 1080: the sky above the HUD, the shadow panel
# over the sky, and the inside of the health bar.
picture="$unpacked/kelvo-hud-tools-$version/preview.png"
size=$(build-rel-tools/kelvo-png-pixel "$picture")
[ "$size" = 1920x1080 ] || fail "the preview is $size, not 1920x1080"
expected=$'0xff3e6fb4\n0xff1a2f4b\n0xffff0000'
pixels=$(build-rel-tools/kelvo-png-pixel "$picture" 10 10 1510 20 1700 60 | tr 'A-F' 'a-f')
[ "$pixels" = "$expected" ] || fail "preview pixels (sky, shadow panel, health bar): $(tr "\n" " " <<<"$pixels")"

for zipFile in "$playerZip" "$toolsZip"; do
  echo "release: ${zipFile#"$root/"} ($(stat -c %s "$zipFile") bytes)"
  echo "  sha256 $(sha256sum "$zipFile" | cut -d' ' -f1)"
done
