#!/usr/bin/env bash
# Usage: scripts/e2e.sh [ARTEFACT_DIR]
# The real program as a user meets it: `pellora --simulate --sim-state FILE` on a virtual display
# (Xvfb), driven only through input events (xdotool: pointer moves and clicks, no private hooks).
# After each step the simulated mouse's memory (`pellora-cli sim dump` on the same state file) and
# the settings store (sqlite3) are read and compared with what the step should leave, and a
# picture of the window is kept. Then the program is ended and started again, and nothing may
# have been lost. Everything it keeps lives in a temporary folder.
#
# ARTEFACT_DIR (default BUILD_DIR/e2e) receives NN-step.png per step, the memory and store after
# each step, the program's trace and run.log. Exit status 0 when every step passed.
# BUILD_DIR picks the build folder (default: build).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
bin=$build/bin
artefacts=${1:-$build/e2e}
screen_tool="python3 $root/scripts/lib/xwd_to_png.py"

for tool in Xvfb xdotool sqlite3 python3; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "e2e: $tool is missing (scripts/lib/common.sh lists the packages)" >&2
        exit 2
    fi
done
if [[ ! -x "$bin/pellora" || ! -x "$bin/pellora-cli" ]]; then
    cmake --build "$build" --target pellora pellora-cli
fi

rm -rf "$artefacts"
mkdir -p "$artefacts"
artefacts=$(cd "$artefacts" && pwd)
log=$artefacts/run.log
scratch=$(mktemp -d "${TMPDIR:-/tmp}/pellora-e2e.XXXXXX")
program_pid=""
xvfb=""
cleanup() {
    if [[ -n "$program_pid" ]]; then kill "$program_pid" 2>/dev/null || true; fi
    if [[ -n "$xvfb" ]]; then kill "$xvfb" 2>/dev/null || true; fi
    rm -rf "$scratch"
}
trap cleanup EXIT

# ---- a virtual display whose frame buffer is a file, for the pictures ----
display=99
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1400x900x24 -nolisten tcp -fbdir "$scratch" >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=":$display"
framebuffer=$scratch/Xvfb_screen0

# ---- a user with nothing yet: every folder in the scratch folder, no session bus ----
home=$scratch/home
mkdir -p "$home/config" "$home/data" "$home/state"
mkdir -p -m 700 "$home/run"
export HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data
export XDG_STATE_HOME=$home/state XDG_RUNTIME_DIR=$home/run
unset DBUS_SESSION_BUS_ADDRESS PELLORA_APP_DIR PELLORA_DATA_DIR PELLORA_CONFIG_DIR PELLORA_TRACE
state=$scratch/mouse.state
settings=$XDG_CONFIG_HOME/Pellora/settings.ini
store="$XDG_DATA_HOME/Pellora Files/db/vx7_data.db"

step=0
step_name=start
say() { echo "$*" | tee -a "$log"; }
fail() {
    say "e2e: FAIL in step $step ($step_name): $*"
    [[ -e "$framebuffer" && -n "${window:-}" ]] && picture "failed" 2>/dev/null || true
    exit 1
}
begin() {
    step=$((step + 1))
    step_name=$1
    say "== step $step: $step_name"
}

# wait_until SECONDS WHAT COMMAND...: polls COMMAND until it succeeds, failing after SECONDS.
wait_until() {
    local deadline=$(($(date +%s) + $1)) what=$2
    shift 2
    until "$@"; do
        (($(date +%s) < deadline)) || fail "timed out waiting until $what"
        sleep 0.1
    done
}

# ---- the window ----
window=""
window_shown() {
    window=$(xdotool search --onlyvisible --pid "$program_pid" --name '^Pellora$' 2>/dev/null |
        head -1)
    [[ -n "$window" ]]
}
window_geometry() {
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$window")"
    win_x=$X win_y=$Y win_w=$WIDTH win_h=$HEIGHT
}
# picture NAME: the window as it is on the screen now.
picture() {
    local file
    file=$(printf '%s/%02d-%s.png' "$artefacts" "$step" "$1")
    $screen_tool "$framebuffer" "$file" "$win_x" "$win_y" "$win_w" "$win_h"
}
# region X Y W H (window coordinates): a digest of those pixels.
region() {
    $screen_tool "$framebuffer" --hash $((win_x + $1)) $((win_y + $2)) "$3" "$4"
}
region_differs() {
    [[ "$(region "$1" "$2" "$3" "$4")" != "$5" ]]
}
# click X Y (window coordinates). The pointer rests first so hover tracking sees it, as a hand
# would.
click() {
    xdotool mousemove --window "$window" --sync "$1" "$2"
    xdotool click 1
}

start_program() {
    local trace=$artefacts/trace-$1.log
    TESSEL_BACKEND=sdl "$bin/pellora" --simulate --sim-state "$state" --trace 2>"$trace" &
    program_pid=$!
    wait_until 60 "the window is shown" window_shown
    window_geometry
    # No window manager gives the window the focus, and SDL takes clicks only into a focused
    # window.
    xdotool windowfocus --sync "$window"
    wait_until 60 "the program has found the mouse" grep -q "EnumerateDevice Complete" "$trace"
}

# end_program: the program must end by itself (after the click that ends it), with status 0.
end_program() {
    local status=0
    wait_until 30 "the program has ended" program_ended
    wait "$program_pid" || status=$?
    program_pid=""
    ((status == 0)) || fail "the program ended with status $status"
}
program_ended() {
    ! kill -0 "$program_pid" 2>/dev/null
}

# ---- what the step leaves: the mouse's memory and the store ----
mouse_memory() {
    "$bin/pellora-cli" --simulate --sim-state "$state" sim dump
}
# The program may be writing while the store is read: wait for its lock instead of reading
# nothing.
store_rows() {
    [[ -f "$store" ]] || return 0
    local dump
    dump=$(sqlite3 -readonly -cmd '.timeout 10000' "$store" .dump) || return 1
    grep '^INSERT' <<<"$dump" || true
}
# record: keeps both as artefacts of the step and as the reference for the next comparison.
record() {
    mouse_memory >"$artefacts/$(printf %02d "$step")-mouse.json" || fail "sim dump failed"
    store_rows >"$artefacts/$(printf %02d "$step")-store.sql" || fail "the store could not be read"
    cp "$artefacts/$(printf %02d "$step")-mouse.json" "$scratch/mouse.expected"
    cp "$artefacts/$(printf %02d "$step")-store.sql" "$scratch/store.expected"
}
# unchanged: the mouse and the store hold what the last record() saw.
unchanged() {
    mouse_memory >"$scratch/mouse.now" || fail "sim dump failed"
    store_rows >"$scratch/store.now" || fail "the store could not be read"
    diff -u "$scratch/mouse.expected" "$scratch/mouse.now" >>"$log" ||
        fail "the mouse's memory changed"
    diff -u "$scratch/store.expected" "$scratch/store.now" >>"$log" || fail "the store changed"
}

# Layout of the 1300 x 788 window (app/shell/frame_layout.cpp): the tab strip on the left, the
# device list's card in the middle, the close button at the top right.
tab_strip=(25 75 70 560)
tab_y=(120 190 260 330 400 470)  # home, keys, DPI, macro, lighting, mouse settings: 70 px apart
tab_names=(home keys dpi macro lighting mouse)

# ---- the run ----
begin "first start: the home view lists the simulated mouse"
start_program first
wait_until 30 "the model is remembered" grep -q '^DeviceType=1' "$settings"
wait_until 30 "the store holds a profile" test -s "$store"
# After connecting, the program reads the mouse's settings into the store once.
wait_until 30 "the mouse's settings are read" grep -q "mouse's settings are in the store" \
    "$artefacts/trace-first.log"
picture home
record

begin "a click on the mouse opens its device view"
strip_before=$(region "${tab_strip[@]}")
click $((win_w / 2)) 450
wait_until 30 "the tab strip is shown" region_differs "${tab_strip[@]}" "$strip_before"
picture device
unchanged

for tab in 2 3 4 5 1; do
    begin "the ${tab_names[$tab]} tab"
    strip_before=$(region "${tab_strip[@]}")
    click 60 "${tab_y[$tab]}"
    wait_until 30 "the tab strip shows the ${tab_names[$tab]} tab" \
        region_differs "${tab_strip[@]}" "$strip_before"
    picture "${tab_names[$tab]}"
    unchanged
done

begin "the close button ends the program"
click $((win_w - 35)) 25
end_program
unchanged

begin "a change made with pellora-cli while the window is closed"
"$bin/pellora-cli" --simulate --sim-state "$state" dpi levels 500,1000,2000,6400 >>"$log" ||
    fail "pellora-cli dpi levels"
"$bin/pellora-cli" --simulate --sim-state "$state" rate 500 >>"$log" || fail "pellora-cli rate"
mouse_memory | grep -q '"hz": 500' || fail "the mouse did not take the report rate"
record

begin "restart: nothing was lost"
start_program second
wait_until 30 "the model is remembered" grep -q '^DeviceType=1' "$settings"
wait_until 30 "the mouse's settings are read" grep -q "mouse's settings are in the store" \
    "$artefacts/trace-second.log"
picture restarted
unchanged

begin "the close button ends the program again"
click $((win_w - 35)) 25
end_program
unchanged

say "e2e: all $step steps passed; pictures and records in $artefacts"
