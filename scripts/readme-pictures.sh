#!/usr/bin/env bash
# Usage: scripts/readme-pictures.sh [--xvfb]
# Regenerates the pictures of the main window shown in the README (docs/*.png): home and every
# page, in English and in Chinese, on the simulated mouse. Everything the program keeps
# goes to a temporary folder. Without --xvfb the headless backend draws; with it the window is a
# real SDL window on a virtual display (Xvfb must be installed). BUILD_DIR picks the build
# folder (default: build); the program is built there when it is missing.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
program=$build/bin/pellora
docs=$root/docs

if [[ ! -x "$program" || ! -x "$build/bin/pellora-cli" ]]; then
    cmake --build "$build" --target pellora pellora-cli
fi

scratch=$(mktemp -d)
cleanup() {
    [[ -n "${xvfb:-}" ]] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$scratch"
}
trap cleanup EXIT

backend=headless
if [[ "${1:-}" == "--xvfb" ]]; then
    display=99
    while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do
        display=$((display + 1))
    done
    Xvfb ":$display" -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 50); do
        [[ -e /tmp/.X11-unix/X$display ]] && break
        sleep 0.1
    done
    export DISPLAY=":$display"
    backend=sdl
fi

mkdir -p "$docs"
# picture NAME LANGUAGE VIEW
picture() {
    local name=$1 language=$2 view=$3
    local home=$scratch/$language
    mkdir -p "$home/config/pellora"
    printf 'LCID=%s\n' "$language" >"$home/config/pellora/settings.ini"
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data \
        XDG_STATE_HOME=$home/state XDG_RUNTIME_DIR=$home \
        TESSEL_BACKEND=$backend \
        "$program" --simulate --config-dir "$home/config/pellora" \
        --screenshot "$docs/$name.png" --page "$view"
    echo "$docs/$name.png"
}

# macro_picture NAME LANGUAGE: the macro page with a macro to show, made with pellora-cli first
# (the program's own folders for that language, so the window finds it).
macro_picture() {
    local name=$1 language=$2
    local home=$scratch/$language
    local cli=(env HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data"
        XDG_STATE_HOME="$home/state" XDG_RUNTIME_DIR="$home"
        "$build/bin/pellora-cli" --simulate --config-dir "$home/config/pellora")
    local id
    id=$("${cli[@]}" macro new "Custom 1")
    "${cli[@]}" macro record-steps "$id" down:LSHIFT delay:30 press:A delay:45 up:LSHIFT \
        mdown:1 delay:10 mup:1 delay:500
    picture "$name" "$language" macro
}

picture main-window-home 1033 home
picture main-window-device 1033 keys
picture main-window-dpi 1033 dpi
picture main-window-lighting 1033 lighting
picture main-window-mouse 1033 mouse
picture main-window-system 1033 system
picture main-window-home-zh 2052 home
picture main-window-device-zh 2052 keys
picture main-window-dpi-zh 2052 dpi
picture main-window-lighting-zh 2052 lighting
picture main-window-mouse-zh 2052 mouse
picture main-window-system-zh 2052 system
macro_picture main-window-macro 1033
macro_picture main-window-macro-zh 2052
