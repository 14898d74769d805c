#!/usr/bin/env bash
# docs/gallery.md and its pictures, made again from layouts/: each layout
# drawn by kelvo-sim preview at 1920x1080 and 800x600, and what its
# comment lines say it is for and where the checker finds it clean.
source "$(dirname "$0")/lib.sh"

screens=(1920x1080 800x600)
if [ ! -x build/kelvo-sim ]; then
  configure build "${releaseGcc[@]}"
fi
cmake --build build -j "$jobs" --target kelvo-sim >/dev/null

# What a file's comment says under a key: `; KEY: VALUE`.
said() {
  sed -n "s/^; $2: //p" "$1" | head -n 1
}

rm -rf docs/gallery
mkdir -p docs/gallery
{
  echo "# The gallery of layouts"
  echo
  echo "Settings files in [layouts/](../layouts), each made for some kinds of"
  echo "screens: copy one to \`SAMPFUNCS\\kelvo.ini\`, or take it in Kelvo Studio's"
  echo "*Gallery*, which draws each at any listed screen. Each file starts with"
  echo "comment lines saying what it is for and where \`kelvo-sim check\` finds it"
  echo "clean (\`; clean at: 640x448 ...\`), and a test holds it to that: clean at"
  echo "exactly those of the 13 listed screens. The pictures are \`kelvo-sim"
  echo "preview\` in the typical game state (\`bash scripts/gallery-pictures.sh\`"
  echo "makes this page and them again)."
  for file in layouts/*.ini; do
    name=$(basename "$file" .ini)
    echo
    echo "## $(said "$file" name)"
    echo
    echo "[$name.ini](../$file): $(said "$file" for)."
    echo
    echo "Clean at: $(said "$file" 'clean at')."
    echo
    for screen in "${screens[@]}"; do
      build/kelvo-sim preview --settings "$file" --screen "$screen" -o "docs/gallery/$name-$screen.png" >/dev/null
      clean="not clean: the checker finds faults there"
      if build/kelvo-sim check --settings "$file" --screen "$screen" >/dev/null; then clean="clean"; fi
      echo
      echo "At $screen ($clean):"
      echo
      echo "![$(said "$file" name) at $screen](gallery/$name-$screen.png)"
    done
  done
} > docs/gallery.md
echo "$root/docs/gallery.md"
