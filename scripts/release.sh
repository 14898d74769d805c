#!/usr/bin/env bash
# Builds the Windows release, dist/kelvo-hud-windows.zip: the plugin, its
# settings and placeholder icons, the simulated framework and the install
# text. Then unpacks it afresh and has the packaged kelvo-sim.exe draw a
# preview under Wine.
source "$(dirname "$0")/lib.sh"

bash scripts/setup.sh --all

echo "== build (native tools and MinGW)"
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DKELVO_WERROR=ON >/dev/null
cmake --build build -j "$jobs" --target kelvo-make-icons >/dev/null
cmake -S . -B build-mingw -DKELVO_WERROR=ON -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake -DKELVO_TESTS=OFF >/dev/null
cmake --build build-mingw -j "$jobs" >/dev/null

work=$(mktemp -d)
trap 'WINEPREFIX="$work/prefix" wineserver -k >/dev/null 2>&1 || true; rm -rf "$work"' EXIT

echo "== package"
stage="$work/stage"
mkdir -p "$stage/SAMPFUNCS/weapons_icons" "$stage/simulator"
# Symbols and debug sections stay in the build; the package gets the code.
i686-w64-mingw32-strip --strip-all -o "$stage/kelvo.sf" build-mingw/kelvo.sf
i686-w64-mingw32-strip --strip-all -o "$stage/simulator/SAMPFUNCS.asi" build-mingw/SAMPFUNCS.asi
i686-w64-mingw32-strip --strip-all -o "$stage/simulator/kelvo-sim.exe" build-mingw/kelvo-sim.exe
cp kelvo.ini "$stage/SAMPFUNCS/kelvo.ini"
build/kelvo-make-icons "$stage/SAMPFUNCS/weapons_icons"
# Windows line ends for the Windows reader.
sed 's/$/\r/' packaging/INSTALL.txt >"$stage/INSTALL.txt"
mkdir -p dist
rm -f dist/kelvo-hud-windows.zip
(cd "$stage" && zip -q -X -r "$root/dist/kelvo-hud-windows.zip" INSTALL.txt kelvo.sf SAMPFUNCS simulator)
python3 -m zipfile -l dist/kelvo-hud-windows.zip

echo "== preview from the unpacked package, under Wine"
unpacked="$work/unpacked"
mkdir -p "$unpacked"
python3 -m zipfile -e dist/kelvo-hud-windows.zip "$unpacked"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEPRELOADRESERVE=400000-5a0000
(cd "$unpacked" && wine simulator/kelvo-sim.exe preview --settings 'SAMPFUNCS\kelvo.ini' \
  --icons 'SAMPFUNCS\weapons_icons' -o preview.png) | tee "$work/preview.log"
grep -q "^preview written to " "$work/preview.log" || { echo "release: no preview was written"; exit 1; }
# The settings are the built-in layout: the plugin has nothing to report.
if grep -q "^stChatInfo::AddChatMessage.*Kelvo: " "$work/preview.log"; then
  echo "release: the plugin did not take the packaged settings"
  exit 1
fi

# Pixels of the default layout at 1920 x 1080: the sky above the HUD, the
# shadow panel over the sky, and the inside of the health bar.
python3 - "$unpacked/preview.png" <<'EOF'
import struct, sys, zlib

def decode(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour = header[:4]
    assert depth == 8 and colour in (2, 6), "8-bit RGB or RGBA expected"
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1: line[i] = (line[i] + left) & 255
            elif kind == 2: line[i] = (line[i] + up) & 255
            elif kind == 3: line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(line)
        previous = line
    return width, height, lambda x, y: tuple(rows[y][x * channels:x * channels + 3])

width, height, pixel = decode(sys.argv[1])
checks = {
    "size": ((width, height), (1920, 1080)),
    "sky at (10, 10)": (pixel(10, 10), (62, 111, 180)),
    "shadow panel at (1510, 20)": (pixel(1510, 20), (26, 47, 75)),
    "health bar at (1700, 60)": (pixel(1700, 60), (255, 0, 0)),
}
bad = [f"{name}: {got}, expected {want}" for name, (got, want) in checks.items() if got != want]
for line in bad:
    print("release: preview " + line)
sys.exit(1 if bad else 0)
EOF
echo "release: $root/dist/kelvo-hud-windows.zip ($(stat -c %s dist/kelvo-hud-windows.zip) bytes)"
