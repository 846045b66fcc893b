#!/bin/sh
# check-window-option.sh HOST WITH_XVFB: the host's outputs are the same with --window (under a private X
# server), with --window when DISPLAY names no server (it says it runs without a display), and with
# neither option; every run exits 0. No message names the platform's own parts. With --editor-png the
# editor opens on the private display (a skin named by settings of the run's own), its picture is
# written, and the rows stay those of the plain run.
set -u
host=$1
xvfb=$2
tmp=$(mktemp -d "${TMPDIR:-/tmp}/host-window.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "check-window-option: $*" >&2
    exit 1
}

"$host" >"$tmp/plain.out" 2>"$tmp/plain.err" || fail "the plain run failed: $(cat "$tmp/plain.err")"
[ -s "$tmp/plain.out" ] || fail "the plain run printed nothing"

"$xvfb" "$host" --window >"$tmp/window.out" 2>"$tmp/window.err" || fail "--window failed: $(cat "$tmp/window.err")"
cmp -s "$tmp/plain.out" "$tmp/window.out" || fail "--window printed other outputs"
grep -q "without a display" "$tmp/window.err" && fail "--window fell back with a display there: $(cat "$tmp/window.err")"

# A display number no server has: Xvfb never gets that far here.
DISPLAY=:65000 "$host" --window >"$tmp/nowhere.out" 2>"$tmp/nowhere.err" ||
    fail "--window without a server failed: $(cat "$tmp/nowhere.err")"
cmp -s "$tmp/plain.out" "$tmp/nowhere.out" || fail "--window without a server printed other outputs"
grep -q "no window can be opened (cannot open display :65000): running without a display" "$tmp/nowhere.err" ||
    fail "no word of the fallback: $(cat "$tmp/nowhere.err")"
grep -Eq "AppKit|Headless|Gtk" "$tmp/nowhere.err" && fail "a message names the platform's parts: $(cat "$tmp/nowhere.err")"

"$host" --no-window >"$tmp/headless.out" 2>"$tmp/headless.err" || fail "--no-window failed: $(cat "$tmp/headless.err")"
cmp -s "$tmp/plain.out" "$tmp/headless.out" || fail "--no-window printed other outputs"

settings="$tmp/config/Preferences/Velmora Audio/LumetraPro"
mkdir -p "$settings" || exit 1
printf '<SKIN></SKIN>\n' >"$tmp/skin.xml"
printf '<GlobalSettings><version>3</version><skinFile>%s</skinFile></GlobalSettings>\n' "$tmp/skin.xml" \
    >"$settings/global.pref"
HOME=$tmp XDG_CONFIG_HOME=$tmp/config "$xvfb" "$host" --window --editor-png "$tmp/w.png" >"$tmp/editor.out" \
    2>"$tmp/editor.err" || fail "--window --editor-png failed: $(cat "$tmp/editor.err")"
cmp -s "$tmp/plain.out" "$tmp/editor.out" || fail "--editor-png printed other outputs"
[ "$(head -c 4 "$tmp/w.png" | tail -c 3)" = PNG ] || fail "--editor-png wrote no picture: $(cat "$tmp/editor.err")"
exit 0
