#!/bin/sh
# check-moved-bundle.sh HOST BUNDLE_DIR PLATFORM_LIBRARY HOST_MODULE READELF: the host with its module,
# its bundle folder and the platform library with its modules copied together to another folder run
# the main command there as in the build folder: the same rows, the same saved state and the same
# editor picture, every one loaded from the copy, and nothing looked for in the build folder.
set -u
host=$1
bundle=$2
platform=$3
module=$4
readelf=$5
tmp=$(mktemp -d "${TMPDIR:-/tmp}/moved-bundle.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT
tmp=$(cd "$tmp" && pwd -P)
fail() {
    echo "check-moved-bundle: $*" >&2
    exit 1
}
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config"
mkdir -p "$XDG_CONFIG_HOME"

# Half a second of a steady stereo signal (16-bit PCM at 48 kHz, every sample 0x2020): the 3D view below is
# drawn in software at every refresh, which six seconds of the default signal make costly.
audio="$tmp/short.wav"
{
    printf 'RIFF\044\167\001\000WAVEfmt \020\000\000\000\001\000\002\000\200\273\000\000\000\356\002\000\004\000\020\000'
    printf 'data\000\167\001\000'
    head -c 96000 /dev/zero | tr '\0' '\040'
} >"$audio" || fail "cannot write the audio"

# The factory skin's 3D view starts OpenGL only when its page is shown: both runs show that page.
page="--skin-param page=2"
"$host" $page --state-out "$tmp/built.state" --editor-png "$tmp/built.png" "$audio" >"$tmp/built.out" 2>"$tmp/built.err" ||
    fail "the run in the build folder failed: $(cat "$tmp/built.err")"
[ -s "$tmp/built.out" ] || fail "the run in the build folder printed nothing"

built=$(dirname "$host")
moved="$tmp/elsewhere/Velmora"
mkdir -p "$moved"
# The platform's modules (windows, OpenGL, pictures) lie beside it, and the host's fonts beside the host.
modules=$(ls "$(dirname "$platform")"/liborvak_platform_*.so) || fail "no module beside the platform library"
cp "$host" "$platform" $modules "$module" "$built/fonts.conf" "$moved/" || fail "cannot copy the host"
cp -R "$bundle" "$moved/bundle" || fail "cannot copy the bundle"

# Every library of the copy finds the others from where it lies: its run path names folders relative
# to itself ($ORIGIN) only, never the build folder.
for file in "$moved"/* "$moved"/bundle/*.so; do
    [ -f "$file" ] && [ "$(head -c 4 "$file")" = "$(printf '\177ELF')" ] || continue
    paths=$("$readelf" -d --wide "$file" | sed -n 's/.*(R[UN]*PATH).*\[\(.*\)\]$/\1/p' | tr ':' '\n')
    for path in $paths; do
        case $path in
        '$ORIGIN' | '$ORIGIN/'*) ;;
        *) fail "$(basename "$file") looks for libraries in $path" ;;
        esac
    done
done

(cd "$tmp" && LD_DEBUG=libs,files LD_DEBUG_OUTPUT="$tmp/loads" "$moved/$(basename "$host")" $page \
    --state-out "$tmp/moved.state" --editor-png "$tmp/moved.png" "$audio" >"$tmp/moved.out" 2>"$tmp/moved.err") ||
    fail "the moved host failed: $(cat "$tmp/moved.err")"
cmp -s "$tmp/built.out" "$tmp/moved.out" || fail "the moved host printed other rows: $(diff "$tmp/built.out" "$tmp/moved.out")"
cmp -s "$tmp/built.state" "$tmp/moved.state" || fail "the moved host saved another state"
cmp -s "$tmp/built.png" "$tmp/moved.png" || fail "the moved host drew another editor picture"

# What the loader opened: the copy's platform library, its OpenGL module (the editor's 3D views) and
# bundle, nothing of the build folder's; and where it looked: nowhere in the build folder.
debug=$(cat "$tmp"/loads.* 2>/dev/null)
loads=$(echo "$debug" | grep "calling init:")
[ -n "$loads" ] || fail "the loader reported nothing"
for name in "$(basename "$platform")" liborvak_platform_opengl.so "$(basename "$module")" \
    "bundle/$(basename "$bundle"/*.so)"; do
    echo "$loads" | grep -q "calling init: $moved/$name\$" || fail "$name was not loaded from the copy: $loads"
done
searched=$(echo "$debug" | grep "search path=.*$built" | head -3)
[ -z "$searched" ] || fail "the moved host looked for libraries in the build folder: $searched"
# The program copied without its module says so, in one sentence, and fails.
mkdir -p "$tmp/alone" && cp "$host" "$tmp/alone/" || fail "cannot copy the host alone"
"$tmp/alone/$(basename "$host")" "$tmp/none.wav" >"$tmp/alone.out" 2>"$tmp/alone.err"
status=$?
[ "$status" -eq 1 ] || fail "the host without its module ended with $status"
grep -q "cannot load the host's module '$tmp/alone/$(basename "$module")' (.*); it belongs beside the program" \
    "$tmp/alone.err" || fail "the host without its module said: $(cat "$tmp/alone.err")"

echo "$loads" | grep -q "calling init: $built/" && fail "the moved host loaded from the build folder: $loads"
exit 0
