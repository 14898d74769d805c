#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need, with their
# recommended packages (Wine wants them). Skips
# apt-get when everything is there already.
source "$(dirname "$0")/lib.sh"

packages=(g++ cmake make libgtest-dev libgmock-dev libbenchmark-dev libstb-dev zlib1g-dev libminizip-dev
  fonts-dejavu-core fonttools zip)
# The WebAssembly build and the browser tests in both browsers (--web, and
# --all); zopfli deflates the page's WebAssembly. A node that came with its
# own npm keeps it: Debian's npm would replace that node. ccache (--all)
# serves the compilers of every build.
web=(emscripten zopfli chromium firefox-esr nodejs)
command -v npm >/dev/null || web+=(npm)
if [ "${1:-}" = "--all" ]; then
  packages+=(g++-mingw-w64-i686 binutils-mingw-w64-i686 clang libclang-rt-14-dev clang-tidy cppcheck
    wine wine32:i386 python3 llvm-14 ccache "${web[@]}")
elif [ "${1:-}" = "--web" ]; then
  packages+=("${web[@]}")
elif [ "${1:-}" = "--bench" ]; then
  # The page served as a web site serves it, for bench/web/lighthouse.mjs.
  packages+=("${web[@]}" nginx-light)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
if printf '%s\n' "${missing[@]}" | grep -q ':i386$'; then
  $sudo dpkg --add-architecture i386
fi
echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
