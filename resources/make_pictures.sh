#!/usr/bin/env bash
# Draws the three pictures of the main window with ImageMagick. The outputs are committed; run
# this only to change them. Dates and other chunks that change on every run are left out, so an
# unchanged drawing gives unchanged files.
set -euo pipefail
cd "$(dirname "$0")"
quiet=(-strip -define png:exclude-chunks=date,time)

# brace.jpg, 66 x 173: a tall left curly brace, a thin dark line on white. Its spine stands at
# x = 40 and its tip at x = 22, half-way down (y = 86), beside the middle equation.
convert -size 66x173 xc:white -fill none -stroke '#1e1e1e' -strokewidth 2 \
  -draw "path 'M 58,5 C 46,5 40,11 40,25 L 40,70 C 40,80 34,86 22,86 C 34,86 40,92 40,102 L 40,148 C 40,162 46,168 58,168'" \
  -strip -sampling-factor 1x1 -quality 92 brace.jpg

# logo.png, 44 x 40, 24-bit colour: the maker's logo, three vectors from one origin on a pale
# disc, one per unknown.
convert -size 44x40 xc:white -fill '#e8eef8' -stroke '#9fb3d6' -strokewidth 1 -draw 'circle 22,20 22,2' \
  -fill none -strokewidth 2 \
  -stroke '#c0392b' -draw 'line 10,32 36,28' -fill '#c0392b' -draw 'polygon 38,28 32,24 33,31' -fill none \
  -stroke '#1e8449' -draw 'line 10,32 14,7' -fill '#1e8449' -draw 'polygon 14,5 10,11 17,11' -fill none \
  -stroke '#1f4e9c' -draw 'line 10,32 30,12' -fill '#1f4e9c' -draw 'polygon 32,10 25,12 30,17' \
  "${quiet[@]}" -type TrueColor PNG24:logo.png

# icon.png, 48 x 48 with alpha: a light-yellow ruled sheet, a small table with a heading row and
# a heading column.
convert -size 48x48 xc:none +antialias -fill '#fff6b8' -stroke '#8c7a2c' -strokewidth 1 -draw 'rectangle 5.5,3.5 42.5,44.5' \
  -fill '#f2e08a' -stroke none -draw 'rectangle 6,4 42,11' -draw 'rectangle 6,12 14,44' \
  -stroke '#8c7a2c' -draw 'line 6,11.5 42,11.5' -draw 'line 14.5,4 14.5,44' \
  -stroke '#c8b560' -draw 'line 15,19.5 42,19.5' -draw 'line 15,27.5 42,27.5' -draw 'line 15,35.5 42,35.5' \
  -draw 'line 23.5,12 23.5,44' -draw 'line 32.5,12 32.5,44' \
  "${quiet[@]}" PNG32:icon.png
