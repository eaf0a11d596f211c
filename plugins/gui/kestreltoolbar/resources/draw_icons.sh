#!/bin/sh
# Draws the firmware tool bar's 64 x 64 icons into icons/ with ImageMagick:
# simple white pictures on a transparent ground, to sit on the blue bar.
# Run it again after changing a drawing, and commit the PNG files.
set -e
cd "$(dirname "$0")/icons"
W='-size 64x64 xc:none -stroke white -fill none -strokewidth 5'
# shellcheck disable=SC2086
convert $W -draw 'rectangle 16,16 48,48' \
    -draw 'line 24,6 24,16' -draw 'line 40,6 40,16' -draw 'line 24,48 24,58' -draw 'line 40,48 40,58' \
    -draw 'line 6,24 16,24' -draw 'line 6,40 16,40' -draw 'line 48,24 58,24' -draw 'line 48,40 58,40' Chip.png
convert $W -draw 'roundrectangle 8,22 40,42 4,4' -draw 'line 40,27 56,27' -draw 'line 40,37 56,37' Connect.png
convert $W -draw 'rectangle 10,12 54,52' -draw 'line 10,24 54,24' -draw 'line 20,34 44,34' -draw 'line 20,43 36,43' SDK.png
convert $W -draw 'circle 32,32 32,6' -fill white -stroke none -draw 'rectangle 29,28 35,48' -draw 'circle 32,19 32,15' Info.png
convert $W -draw 'line 12,52 40,24' -strokewidth 9 -draw 'line 38,26 50,14' Build.png
convert $W -fill white -stroke none -draw 'polygon 38,4 14,36 30,36 24,60 50,26 34,26' Flash.png
convert $W -draw 'ellipse 32,36 12,16 0,360' -draw 'line 32,20 32,52' -draw 'line 8,28 20,32' \
    -draw 'line 56,28 44,32' -draw 'line 8,48 20,44' -draw 'line 56,48 44,44' -draw 'line 24,12 28,20' -draw 'line 40,12 36,20' Debug.png
convert $W -strokewidth 8 -draw 'circle 32,32 32,20' -strokewidth 6 \
    -draw 'line 32,4 32,14' -draw 'line 32,50 32,60' -draw 'line 4,32 14,32' -draw 'line 50,32 60,32' \
    -draw 'line 12,12 19,19' -draw 'line 45,45 52,52' -draw 'line 12,52 19,45' -draw 'line 45,19 52,12' Settings.png
convert $W -draw 'arc 10,10 54,54 30,320' -fill white -stroke none -draw 'polygon 46,4 58,20 40,22' Refresh.png
# The device-type entries' picture, a plug: the GUI core has none of its own.
convert -size 64x64 xc:none -stroke '#315B7B' -fill '#6297C0' -strokewidth 4 \
    -draw 'roundrectangle 14,22 50,50 6,6' -draw 'line 24,8 24,22' -draw 'line 40,8 40,22' -draw 'line 32,50 32,60' Plugin.png
