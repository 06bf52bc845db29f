#!/usr/bin/env bash
# The Debian package as a user gets it: made by CPack from the build, unpacked into a temporary
# root, it holds the programs, the library, the app folder and the desktop files in their
# places, declares the shared libraries it needs, reloads the udev rules from its scripts, and
# the programs start from that root alone.
#   package_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/pellora-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# CPack keeps its staging folder in -B, so the build folder gains nothing from the run.
cpack --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack"; }
deb="$(ls "$work"/pkg/pellora_*.deb)"

depends="$(dpkg-deb --field "$deb" Depends)"
for lib in libsdl2 libcairo2 libpango libhidapi-hidraw0 libsqlite3 libudev1 libc6; do
    case "$depends" in
        *"$lib"*) ;;
        *) fail "Depends lacks $lib: $depends" ;;
    esac
done
dpkg-deb --ctrl-tarfile "$deb" | tar -x -C "$work" ./postinst ./postrm
grep -q "udevadm control --reload-rules" "$work/postinst" || fail "postinst does not reload udev"
grep -q "udevadm control --reload-rules" "$work/postrm" || fail "postrm does not reload udev"

root="$work/root"
dpkg-deb -x "$deb" "$root"
usr="$root/usr"
id=org.pellora.Pellora
expected=(
    bin/pellora bin/pellora-cli lib/libtessel.so
    share/pellora/config.xml share/pellora/device/vx7.xml share/pellora/language/1033.lan
    share/pellora/skins/theme1/Ostrevan.ico share/pellora/udev/70-pellora.rules
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml
    share/icons/hicolor/scalable/apps/$id.svg
    lib/udev/rules.d/70-pellora.rules
    share/man/man1/pellora.1 share/man/man1/pellora-cli.1
    share/doc/pellora/README.md share/doc/pellora/docs/main-window-home.png
)
for size in 16 24 32 48 64 128 256; do
    expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png")
done
for file in "${expected[@]}"; do
    [ -f "$usr/$file" ] || fail "the package lacks /usr/$file"
done
if find "$root" -name '*test*' -o -name 'tessel-gallery' | grep -q .; then
    fail "the package holds test programs: $(find "$root" -name '*test*' -o -name 'tessel-gallery')"
fi

for program in pellora pellora-cli; do
    if readelf -d "$usr/bin/$program" | grep -E 'R(UN)?PATH' | grep -qF "$build"; then
        fail "$program still searches the build folder for libraries"
    fi
done

# A user with nothing but the unpacked root: fresh home, no app folder given.
home="$work/home"
mkdir -p "$home"
# The sanitizers' settings pass through (a sanitized build is tested the same way).
sanitizer_env=()
for v in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS TSAN_OPTIONS; do
    if [ -n "${!v:-}" ]; then
        sanitizer_env+=("$v=${!v}")
    fi
done
run() {
    env -i "${sanitizer_env[@]}" PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" \
        XDG_CONFIG_HOME="$home/config" XDG_STATE_HOME="$home/state" \
        XDG_RUNTIME_DIR="$home/run" TESSEL_BACKEND=headless LD_DEBUG=files \
        LD_DEBUG_OUTPUT="$work/ld" "$@"
}
mkdir -p -m 700 "$home/run"
paths="$(run "$usr/bin/pellora-cli" paths)"
[ "$(echo "$paths" | head -1)" = "$usr/share/pellora" ] ||
    [ "$(echo "$paths" | head -1)" = "$usr/share/pellora/" ] || fail "app folder: $paths"
run "$usr/bin/pellora-cli" --simulate --sim-state "$work/mouse.state" rate 500 ||
    fail "pellora-cli rate"
run "$usr/bin/pellora-cli" --simulate --sim-state "$work/mouse.state" show >"$work/show.txt" ||
    fail "pellora-cli show"
grep -q 500 "$work/show.txt" || fail "the change is not shown: $(cat "$work/show.txt")"
run "$usr/bin/pellora" --simulate --sim-state "$work/mouse.state" --screenshot "$work/shot.png" ||
    fail "pellora --screenshot"
[ "$(head -c 4 "$work/shot.png" | tail -c 3)" = "PNG" ] || fail "the screenshot is no PNG"

# The dynamic loader's own account of every library it opened.
if grep -h "file=" "$work"/ld.* | grep -F "$build" >&2; then
    fail "the installed programs loaded a library from the build folder"
fi
# The programs find the library through their run path, $ORIGIN/../lib.
grep -qhF "$usr/bin/../lib/libtessel.so" "$work"/ld.* || fail "libtessel.so was not loaded from the root"
echo "package $(basename "$deb") installs and its programs start from the unpacked root"
