#!/usr/bin/env bash
# Draws Glimmet's pictures: the three note icons (normal, important, low) and the three banners
# shown across the top of the reader window. Run it once after changing a picture and commit the
# PNG files; the build only embeds them. Needs ImageMagick 6 (convert).
set -euo pipefail
cd "$(dirname "$0")"

# Note colours: the window colours of the three kinds, a darker edge and a darker folded corner.
yellow="#FFFF42" yellow_edge="#A89E1C" yellow_fold="#DCD536"
red="#F62525" red_edge="#8A0E0E" red_fold="#C41A1A"
grey="#CECECE" grey_edge="#6E6E6E" grey_fold="#A9A9A9"

# A square note with a folded lower right corner, a soft shadow and a pin at the top.
# icon FILE PAPER EDGE FOLD PIN [drawing of the kind's mark...]
icon() {
    local file=$1 paper=$2 edge=$3 fold=$4 pin=$5
    shift 5
    convert -size 64x64 xc:none \
        -fill "rgba(0,0,0,0.28)" -stroke none \
        -draw "polygon 9,11 61,11 61,49 49,61 9,61" \
        -channel A -blur 0x1.6 +channel \
        -fill "$paper" -stroke "$edge" -strokewidth 1.5 \
        -draw "polygon 6,8 58,8 58,46 46,58 6,58" \
        -fill "$fold" -draw "polygon 46,58 46,46 58,46" \
        "$@" \
        -fill "rgba(0,0,0,0.35)" -stroke none -draw "circle 33,12 33,17" \
        -fill "$pin" -stroke "rgba(0,0,0,0.6)" -strokewidth 1 -draw "circle 32,10 32,15.5" \
        -fill "rgba(255,255,255,0.75)" -stroke none -draw "circle 30.5,8.5 30.5,10.2" \
        -depth 8 "$file"
}

icon note-normal.png "$yellow" "$yellow_edge" "$yellow_fold" "#D42A2A" \
    -stroke "#8F8A3A" -strokewidth 2 \
    -draw "line 13,24 51,24" -draw "line 13,32 51,32" -draw "line 13,40 41,40"
icon note-important.png "$red" "$red_edge" "$red_fold" "#FFD21F" \
    -fill white -stroke "$red_edge" -strokewidth 1 \
    -draw "roundrectangle 28,18 36,40 3,3" -draw "circle 32,48 32,52.5"
icon note-low.png "$grey" "$grey_edge" "$grey_fold" "#2F63C8" \
    -fill "#4A5866" -stroke "#2E3A44" -strokewidth 1 \
    -draw "polygon 28,18 36,18 36,34 44,34 32,50 20,34 28,34"

# A banner: 27 pixels high and wide enough that the tiled picture does not repeat in a normal
# window. A vertical shading into the window colour, a row of holes along the top like a torn-off
# pad, a pin and the kind's mark at the left, and a thin line under it.
# banner FILE TOP-SHADE WINDOW-COLOUR LINE PIN [drawing of the kind's mark...]
banner() {
    local file=$1 shade=$2 colour=$3 line=$4 pin=$5
    shift 5
    local holes=()
    for ((x = 4; x < 640; x += 8)); do
        holes+=(-draw "circle $x,3 $x,4.3")
    done
    convert -size 640x27 "gradient:$shade-$colour" \
        -fill "rgba(0,0,0,0.22)" -stroke none "${holes[@]}" \
        -stroke "rgba(255,255,255,0.45)" -strokewidth 1 -draw "line 0,7 639,7" \
        -stroke "$line" -draw "line 0,26 639,26" \
        -fill "rgba(0,0,0,0.3)" -stroke none -draw "circle 15,15 15,21" \
        -fill "$pin" -stroke "rgba(0,0,0,0.6)" -strokewidth 1 -draw "circle 14,14 14,20" \
        -fill "rgba(255,255,255,0.75)" -stroke none -draw "circle 12.5,12.5 12.5,14.3" \
        "$@" \
        -depth 8 "$file"
}

banner banner-normal.png "#E2D92A" "$yellow" "$yellow_edge" "#D42A2A" \
    -stroke "#8F8A3A" -strokewidth 2 -draw "line 30,12 52,12" -draw "line 30,18 46,18"
banner banner-important.png "#B81616" "$red" "$red_edge" "#FFD21F" \
    -fill white -stroke "$red_edge" -strokewidth 1 \
    -draw "roundrectangle 32,8 36,17 1.5,1.5" -draw "circle 34,21.5 34,23.5" \
    -draw "roundrectangle 42,8 46,17 1.5,1.5" -draw "circle 44,21.5 44,23.5"
banner banner-low.png "#A8A8A8" "$grey" "$grey_edge" "#2F63C8" \
    -fill "#4A5866" -stroke "#2E3A44" -strokewidth 1 \
    -draw "polygon 32,8 38,8 38,15 42,15 35,23 28,15 32,15"

echo "Wrote the icons and banners in $(pwd)"
