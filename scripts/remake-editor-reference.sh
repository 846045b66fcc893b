#!/bin/sh
# remake-editor-reference.sh [BUILD_DIR]: remakes the picture of the main command's editor kept in
# Tests/Host/ (editor-reference.png) and the mask of its stable regions (editor-mask.png), after an
# intended change of the editor, its skin or the analyser. BUILD_DIR is a configured build folder
# with the tests (default: build/test); the host, its bundle and the mask tool are built there first.
#
# The picture is the main command's, as test_host_gtk's HostEditorReference runs it: no display, the
# factory default skin, the tests' own fonts. The mask leaves out every pixel (and two around it)
# that changes when the text is drawn without antialiasing or when OpenGL cannot be had: the text
# and the 3D view. The rest (the background, frames, knobs and buttons, meters, histogram lines and
# bars, the colour map) is compared pixel for pixel.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/test}
cmake --build "$build" --target velmora-host orvak_bundle_data make-editor-mask >/dev/null

tmp=$(mktemp -d "${TMPDIR:-/tmp}/editor-reference.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
cat >"$tmp/plain-text.conf" <<EOF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <include ignore_missing="no">$root/Tests/Support/fonts.conf</include>
  <match target="font"><edit name="antialias" mode="assign"><bool>false</bool></edit></match>
</fontconfig>
EOF

# run NAME [NAME=VALUE...]: the main command's picture run into $tmp/NAME.png, in a home of its own.
run() {
    name=$1
    shift
    mkdir -p "$tmp/$name"
    if ! env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/$name" XDG_CONFIG_HOME="$tmp/$name/.config" \
        FONTCONFIG_FILE="$root/Tests/Support/fonts.conf" ASAN_OPTIONS=detect_leaks=0 "$@" \
        "$build/velmora-host" --csv --state-out "$tmp/$name/velmora.state" --editor-png "$tmp/$name.png" \
        >"$tmp/$name/out.txt" 2>"$tmp/$name/err.txt" </dev/null; then
        echo "remake-editor-reference: the $name run failed:" >&2
        cat "$tmp/$name/err.txt" >&2
        exit 1
    fi
}

run plain
run again
if ! cmp -s "$tmp/plain.png" "$tmp/again.png"; then
    echo "remake-editor-reference: two runs drew different pictures; nothing is kept" >&2
    exit 1
fi
run text FONTCONFIG_FILE="$tmp/plain-text.conf"
run nogl __EGL_VENDOR_LIBRARY_FILENAMES=/dev/null
"$build/make-editor-mask" "$root/Tests/Host/editor-mask.png" 2 "$tmp/plain.png" "$tmp/text.png" "$tmp/nogl.png"
cp "$tmp/plain.png" "$root/Tests/Host/editor-reference.png"
echo "remake-editor-reference: wrote Tests/Host/editor-reference.png and Tests/Host/editor-mask.png"
