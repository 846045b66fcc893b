#!/bin/sh
# check-moved-bundle.sh HOST BUNDLE_DIR PLATFORM_LIBRARY HOST_MODULE: the host with its module, its
# bundle folder and the platform library copied together to another folder run the main command there
# as in the build folder: the same rows and the same saved state, and every one loaded from the copy.
set -u
host=$1
bundle=$2
platform=$3
module=$4
tmp=$(mktemp -d "${TMPDIR:-/tmp}/moved-bundle.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT
tmp=$(cd "$tmp" && pwd -P)
fail() {
    echo "check-moved-bundle: $*" >&2
    exit 1
}
export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config"
mkdir -p "$XDG_CONFIG_HOME"

"$host" --state-out "$tmp/built.state" >"$tmp/built.out" 2>"$tmp/built.err" ||
    fail "the run in the build folder failed: $(cat "$tmp/built.err")"
[ -s "$tmp/built.out" ] || fail "the run in the build folder printed nothing"

moved="$tmp/elsewhere/Velmora"
mkdir -p "$moved"
cp "$host" "$platform" "$module" "$moved/" || fail "cannot copy the host"
cp -R "$bundle" "$moved/bundle" || fail "cannot copy the bundle"

(cd "$tmp" && LD_DEBUG=files LD_DEBUG_OUTPUT="$tmp/loads" "$moved/$(basename "$host")" \
    --state-out "$tmp/moved.state" >"$tmp/moved.out" 2>"$tmp/moved.err") ||
    fail "the moved host failed: $(cat "$tmp/moved.err")"
cmp -s "$tmp/built.out" "$tmp/moved.out" || fail "the moved host printed other rows: $(diff "$tmp/built.out" "$tmp/moved.out")"
cmp -s "$tmp/built.state" "$tmp/moved.state" || fail "the moved host saved another state"

# What the loader opened: the copy's platform library and bundle, nothing of the build folder's.
loads=$(cat "$tmp"/loads.* 2>/dev/null | grep "calling init:")
[ -n "$loads" ] || fail "the loader reported nothing"
for name in "$(basename "$platform")" "$(basename "$module")" "bundle/$(basename "$bundle"/*.so)"; do
    echo "$loads" | grep -q "calling init: $moved/$name\$" || fail "$name was not loaded from the copy: $loads"
done
# The program copied without its module says so, in one sentence, and fails.
mkdir -p "$tmp/alone" && cp "$host" "$tmp/alone/" || fail "cannot copy the host alone"
"$tmp/alone/$(basename "$host")" "$tmp/none.wav" >"$tmp/alone.out" 2>"$tmp/alone.err"
status=$?
[ "$status" -eq 1 ] || fail "the host without its module ended with $status"
grep -q "cannot load the host's module '$tmp/alone/$(basename "$module")' (.*); it belongs beside the program" \
    "$tmp/alone.err" || fail "the host without its module said: $(cat "$tmp/alone.err")"

built=$(dirname "$host")
echo "$loads" | grep -q "calling init: $built/" && fail "the moved host loaded from the build folder: $loads"
exit 0
