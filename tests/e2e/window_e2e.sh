#!/usr/bin/env bash
# Starts the program on an X server and works it as a person would, with the mouse and the
# keyboard; after every step the simulation area on the screen must show exactly what
# bahnwender-trace --png renders for the same slider positions with the readout under the rays,
# and the info page exactly what render-infopage renders.
#
# Usage (on a virtual X server, 24-bit colour):
#   xvfb-run -a -s "-screen 0 1280x1024x24" window_e2e.sh BAHNWENDER BAHNWENDER_TRACE FIELDMAP_PNG RENDER_INFOPAGE
# With E2E_SCREENSHOT=FILE it also saves the window at positions 2013, 0, 100, and with
# E2E_INFO_SCREENSHOT=FILE the window showing the info page.
set -euo pipefail

program=$1
tracer=$2
bare_picture=$3
render_infopage=$4

for tool in xdotool import compare convert; do
    command -v "$tool" > /dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -n "${DISPLAY:-}" ] || { echo "SKIP: no X display (run under xvfb-run)"; exit 77; }

# The layout, in pixels of the form's client area.
area_left=8 area_top=8 area_width=720 area_height=570
readout_mask="20,112 340,131"      # Label4 at (28, 120) in area pixels, wide enough for any text
readout_box="321x20+20+112"        # the same box as a crop
start_button="729 620"             # Panel2 (8, 584) + Button1 (680, 24) + half of 83 × 25
end_button="825 620"               # Panel2 + Button3 (776, 24)
field_thumb="776 78"               # Panel1 (736, 8) + ScrollBar1 (16, 64): just right of the left arrow
field_trough_right="964 78"        # Panel1 + ScrollBar1, just left of the right arrow
divergence_right_arrow="979 222"   # Panel1 + ScrollBar3 (16, 208) + its right arrow
spread_trough_right="964 150"      # Panel1 + ScrollBar2 (16, 136), just left of the right arrow
info_button="921 620"              # Panel2 + Button2 (872, 24)
back_button="537 652"              # Panel3 (8, 8) + Button4 (488, 632) + half of 83 × 25
page_left=8 page_top=8 page_width=993 page_height=669          # Panel3
page_picture="8 8 976 613"         # Image2 on Panel3
# Strips of Panel3 that no control covers, as "left top width height" on the panel, inside its
# one-pixel bevel: they lie over the area, the slider panel and the button bar.
page_bare_strips=("1 1 991 7" "1 1 7 667" "985 1 7 667" "1 622 991 10")

work=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2> /dev/null || true
    if [ "${failed:-0}" = 1 ]; then echo "pictures kept in $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT
fail() { failed=1; echo "FAIL: $*"; exit 1; }

unset QT_QPA_PLATFORM QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_ENABLE_HIGHDPI_SCALING
# Under AddressSanitizer: libxkbcommon-x11 hands strndup a keymap name that is not terminated within
# the bound, which the sanitizer's strndup check reports while connecting to the X server. Our code
# does not use strndup, so that one check is switched off for the program.
if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS="$ASAN_OPTIONS:intercept_strndup=0"; fi
"$program" &
pid=$!

window=$(timeout 20 xdotool search --sync --onlyvisible --name 'Bahnwender' | head -n 1) \
    || fail "the window did not appear"
timeout 5 xdotool windowfocus --sync "$window" 2> /dev/null || xdotool windowfocus "$window"
# Where the window's client area really is: maximized by a window manager, or at its restored
# bounds when there is none.
eval "$(xdotool getwindowgeometry --shell "$window")"
echo "window at $X,$Y, $WIDTH × $HEIGHT"
[ "$WIDTH" -ge 1009 ] && [ "$HEIGHT" -ge 677 ] || fail "window too small for the layout: $WIDTH × $HEIGHT"

click() { xdotool mousemove --sync $((X + $1)) $((Y + $2)) click "${@:3}" 1; }
keys() { xdotool key --delay 5 "$@"; }

area_shot() {
    import -window root "$work/root.png"
    convert "$work/root.png" -crop "${area_width}x${area_height}+$((X + area_left))+$((Y + area_top))" +repage "$1"
}

mask_readout() { convert "$1" -fill magenta -draw "rectangle $readout_mask" "$2"; }

# Waits until the area shows the given picture (the program paints after each event); with
# "outside-readout" it compares only the pixels outside the readout's box.
expect_area() {
    local expected=$1 label=$2 where=${3:-} difference=""
    cp "$expected" "$work/expected.png"
    [ "$where" = outside-readout ] && mask_readout "$expected" "$work/expected.png"
    for _ in $(seq 50); do
        area_shot "$work/shown.png"
        [ "$where" = outside-readout ] && mask_readout "$work/shown.png" "$work/shown.png"
        difference=$(compare -metric AE "$work/shown.png" "$work/expected.png" null: 2>&1 || true)
        [ "$difference" = 0 ] && { echo "ok: $label"; return; }
        sleep 0.2
    done
    cp "$work/shown.png" "$work/$label-shown.png"
    cp "$work/expected.png" "$work/$label-expected.png"
    fail "$label: $difference pixels differ from bahnwender-trace"
}

# The area with no ray drawn, as the window shows it: the bare picture with the readout as the
# screen showed its present text with no ray crossing it (note_readout).
without_rays=""

# Notes how the readout looks now, in a file named by its text; the rays of the positions given
# must leave its box free.
note_readout() {
    without_rays=$work/without-rays-$4.png
    "$tracer" --png "$work/trace.png" "$1" "$2" "$3" > /dev/null
    convert "$work/trace.png" -crop "$readout_box" +repage "$work/trace-box.png"
    convert "$bare_picture" -crop "$readout_box" +repage "$work/bare-box.png"
    [ "$(compare -metric AE "$work/trace-box.png" "$work/bare-box.png" null: 2>&1 || true)" = 0 ] \
        || fail "the rays at $1, $2, $3 cross the readout: its look cannot be noted there"
    area_shot "$work/shown.png"
    convert "$bare_picture" \( "$work/shown.png" -crop "$readout_box" \) -geometry "+${readout_box#*+}" \
        -composite "$without_rays"
}

# The area must show the picture with the readout, and over both every pixel in which
# bahnwender-trace's picture differs from the bare one: the rays lie over the readout too.
expect_trace() {
    "$tracer" --png "$work/trace.png" "$1" "$2" "$3" > /dev/null
    compare "$work/trace.png" "$bare_picture" -compose src -highlight-color white -lowlight-color black \
        "$work/rays-mask.png" 2> /dev/null || true
    convert "$without_rays" "$work/trace.png" "$work/rays-mask.png" -composite "$work/traced-with-readout.png"
    expect_area "$work/traced-with-readout.png" "$4"
}

# Waits until the area shows the rays of these positions outside the readout, whose text has
# just changed to one not seen before, then notes the readout's new look.
expect_trace_new_readout() {
    "$tracer" --png "$work/trace.png" "$1" "$2" "$3" > /dev/null
    expect_area "$work/trace.png" "$4" outside-readout
    note_readout "$1" "$2" "$3" "spread-$2"
}

# What shows on Panel3's place differs from the info page, or "" when it is the info page:
# Image2 as render-infopage draws it, and the panel colour on the strips around it.
info_page_difference() {
    local page=$1 left top width height difference
    read -r left top width height <<< "$page_picture"
    convert "$page" -crop "${width}x${height}+${left}+${top}" +repage "$work/picture.png"
    difference=$(compare -metric AE "$work/picture.png" "$work/infopage.png" null: 2>&1 || true)
    [ "$difference" = 0 ] || { echo "the page's picture: $difference pixels differ"; return; }
    for strip in "${page_bare_strips[@]}"; do
        read -r left top width height <<< "$strip"
        [ "$(convert "$page" -crop "${width}x${height}+${left}+${top}" +repage -format '%k %[hex:p{0,0}]' info:)" \
            = "1 3C3C3C" ] || { echo "the panel is not \$3C3C3C at $strip"; return; }
    done
}

# Waits until Panel3's place on the screen shows the info page.
expect_info_page() {
    local label=$1 difference=""
    for _ in $(seq 50); do
        import -window root "$work/root.png"
        convert "$work/root.png" -crop "${page_width}x${page_height}+$((X + page_left))+$((Y + page_top))" +repage \
            "$work/page.png"
        difference=$(info_page_difference "$work/page.png")
        [ -z "$difference" ] && { echo "ok: $label"; return; }
        sleep 0.2
    done
    cp "$work/page.png" "$work/$label-shown.png"
    fail "$label: $difference"
}

# Right after start nothing has been computed: the bare field map and the readout.
expect_area "$bare_picture" "start" outside-readout
note_readout 0 0 0 spread-0

# "Start" with all sliders at 0: five coinciding straight rays.
click $start_button
expect_trace 0 0 0 "start-button"

# Drag the field slider's thumb to the right: the rays bend on every position passed.
xdotool mousemove --sync $((X + ${field_thumb% *})) $((Y + ${field_thumb#* })) mousedown 1
for dx in $(seq 4 4 120); do
    xdotool mousemove --sync $((X + ${field_thumb% *} + dx)) $((Y + ${field_thumb#* }))
done
xdotool mouseup 1
sleep 0.5
area_shot "$work/dragged.png"
mask_readout "$work/dragged.png" "$work/dragged.png"
"$tracer" --png "$work/straight.png" 0 0 0 > /dev/null
mask_readout "$work/straight.png" "$work/straight-masked.png"
[ "$(compare -metric AE "$work/dragged.png" "$work/straight-masked.png" null: 2>&1 || true)" != 0 ] \
    || fail "dragging the field slider did not redraw the rays"

# The slider has the keyboard focus now: Home, then 201 pages and 3 steps to field 2013.
keys Home
expect_trace 0 0 0 "home-key"
keys --repeat 201 Next
keys Right Right Right
expect_trace 2013 0 0 "page-and-arrow-keys"

# A hundred clicks on the divergence slider's right arrow, one step each.
click $divergence_right_arrow --repeat 100 --delay 40
expect_trace 2013 0 100 "arrow-clicks"
if [ -n "${E2E_SCREENSHOT:-}" ]; then
    import -window "$window" "$E2E_SCREENSHOT"
    echo "saved $E2E_SCREENSHOT"
fi

# Fifty clicks in the speed-spread slider's trough, three positions each.
click $spread_trough_right --repeat 50 --delay 40
expect_trace_new_readout 2013 150 100 "trough-clicks"

# "Info" lays the info page over the area and both panels; "Zurück" brings the same rays back.
"$render_infopage" "$work/infopage.png" || fail "render-infopage failed"
click $info_button
expect_info_page "info-page"
if [ -n "${E2E_INFO_SCREENSHOT:-}" ]; then
    import -window "$window" "$E2E_INFO_SCREENSHOT"
    echo "saved $E2E_INFO_SCREENSHOT"
fi
click $back_button
expect_trace 2013 150 100 "back-from-info-page"

# The readout, over a white part of the picture, now has dark text in it.
area_shot "$work/readout.png"
convert "$work/root.png" -crop "300x16+$((X + 28))+$((Y + 120))" +repage -threshold 50% -negate \
    -format "%[fx:mean*w*h]" info: > "$work/dark-pixels"
[ "$(cut -d. -f1 < "$work/dark-pixels")" -gt 20 ] || fail "the readout shows no text"

# In the strongest field the rays turn back and the fifth crosses the readout: it lies over it.
click $field_trough_right
expect_trace 2023 150 100 "field-trough-click"
keys End
expect_trace 9000 150 100 "field-end-key"
keys Tab Home
without_rays=$work/without-rays-spread-0.png
expect_trace 9000 0 100 "rays-over-readout"

# Enter presses the focused button: Info, then Zurück; on the page Tab stays on Zurück.
keys Tab Tab Tab Tab Return
expect_info_page "info-page-by-enter"
keys Tab Tab Tab Tab KP_Enter
expect_trace 9000 0 100 "back-by-keypad-enter"

# "Ende" ends the program.
click $end_button
for _ in $(seq 50); do
    kill -0 "$pid" 2> /dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2> /dev/null && fail "the program did not end after \"Ende\""
wait "$pid" || fail "the program ended with status $?"
pid=""
echo "PASS"
