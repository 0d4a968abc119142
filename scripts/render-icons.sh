#!/usr/bin/env bash
# Renders the program's icon from its SVG into the hicolor PNG sizes kept
# beside it in dist/icons. The PNGs are committed, so the build needs no SVG
# renderer; run this again (rsvg-convert, from librsvg2-bin) after changing
# the SVG.
set -euo pipefail
here=$(dirname "$(readlink -f "$0")")
icons="$here/../dist/icons/hicolor"
id=io.github.quillmoor.Quillmoor
for size in 16 24 32 48 64 128 256; do
  mkdir -p "$icons/${size}x${size}/apps"
  rsvg-convert -w "$size" -h "$size" "$icons/scalable/apps/$id.svg" -o "$icons/${size}x${size}/apps/$id.png"
done
