#!/bin/sh
# check-window-option.sh HOST WITH_XVFB CLOSE_X_WINDOW [PART]: the host's outputs are the same with --window
# (under a private X server), with --window when DISPLAY names no server (it says it runs without a
# display), and with neither option; every run exits 0. No message names the platform's own parts.
# With --window on a display the audio plays at its own pace (the run lasts the audio's length at
# least), without one at full speed; closing the host's window early ends the analysis there: the rows
# so far are those of the plain run, a last row stands where it stopped, and the status is 0. With
# --editor-png the editor opens on the private display (a skin named by settings of the run's own),
# its picture is written, and the rows stay those of the plain run.
# PART (window, closed, no-display or editor; all of them when left out) runs one of these checks after
# the plain run, so that each stays short when the machine is busy. The window closed early and the run
# without a display analyse ten minutes of silence, of which a paced run would take them all: what
# they check does not hang on how fast the machine is.
set -u
host=$1
xvfb=$2
closer=$3
part=${4:-all}
case $part in
all | window | closed | no-display | editor) ;;
*)
    echo "check-window-option: no part '$part' (window, closed, no-display or editor)" >&2
    exit 2
    ;;
esac
runs() {
    [ "$part" = all ] || [ "$part" = "$1" ]
}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/host-window.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "check-window-option: $*" >&2
    exit 1
}

# Every run in settings of its own, which name a small skin: the editor opens with it.
settings="$tmp/config/Preferences/Velmora Audio/LumetraPro"
mkdir -p "$settings" || exit 1
cat >"$tmp/skin.xml" <<'EOF'
<SKIN width="320" height="200" background_color="#15181D" text_color="#C9D1D9" layout_type="column" margin="10">
  <PARAM_TEXT param_id="dsp.output0" width="80"/>
  <CURVE_GRAPH curve_id="history.position" color="#F2A541" graph_style="curve" width="300" height="60"/>
</SKIN>
EOF
printf '<GlobalSettings><version>3</version><skinFile>%s</skinFile></GlobalSettings>\n' "$tmp/skin.xml" \
    >"$settings/global.pref"
export HOME="$tmp" XDG_CONFIG_HOME="$tmp/config"

# silent_wav FILE SECONDS: a WAV of silence, mono, 8 kHz in 16 bits.
silent_wav() {
    bytes=$(($2 * 16000))
    {
        printf 'RIFF'
        le32 $((bytes + 36))
        printf 'WAVEfmt '
        le32 16
        printf '\001\000\001\000'
        le32 8000
        le32 16000
        printf '\002\000\020\000data'
        le32 "$bytes"
        head -c "$bytes" /dev/zero
    } >"$1"
}
# le32 N: N as four bytes, the lowest first.
le32() {
    for shift in 0 8 16 24; do
        printf "\\$(printf %03o $((($1 >> shift) & 255)))"
    done
}
audio=
case $part in
closed | no-display)
    audio="$tmp/silence.wav"
    silent_wav "$audio" 600 || exit 1
    ;;
esac

# Milliseconds on the monotonic clock, for how long a run lasts.
now_ms() {
    awk '{ printf "%d\n", $1 * 1000 }' /proc/uptime
}

start=$(now_ms)
"$host" $audio >"$tmp/plain.out" 2>"$tmp/plain.err" || fail "the plain run failed: $(cat "$tmp/plain.err")"
plain_took=$(($(now_ms) - start))
[ -s "$tmp/plain.out" ] || fail "the plain run printed nothing"
# The audio's length in milliseconds: the time of the plain run's last row.
audio_ms=$(tail -n 1 "$tmp/plain.out" | awk '{ printf "%d\n", $1 * 1000 }')
[ "$audio_ms" -gt 1000 ] || fail "the plain run's last row is no time past a second: $(tail -n 1 "$tmp/plain.out")"

# Run time is all the screen's: the editor's window on the private display, the audio at its own pace.
if runs window; then
    start=$(now_ms)
    "$xvfb" "$host" --window >"$tmp/window.out" 2>"$tmp/window.err" || fail "--window failed: $(cat "$tmp/window.err")"
    took=$(($(now_ms) - start))
    cmp -s "$tmp/plain.out" "$tmp/window.out" || fail "--window printed other outputs"
    grep -q "without a display" "$tmp/window.err" && fail "--window fell back with a display there: $(cat "$tmp/window.err")"
    [ "$took" -ge "$audio_ms" ] || fail "--window took $took ms for $audio_ms ms of audio: not played at its own pace"
fi

# Closed by the user a second after it shows, as a window manager's close button closes it: the window
# is titled with the product's name, which opens the heading.
if runs closed; then
    title=$(head -n 1 "$tmp/plain.out" | sed 's/, analysing .*//')
    "$xvfb" sh -c '"$1" "$2" 1000 & closing=$!; "$3" --window $6 >"$4" 2>"$5"; status=$?; wait "$closing" || exit 9; exit $status' \
        sh "$closer" "$title" "$host" "$tmp/closed.out" "$tmp/closed.err" "$audio" ||
        fail "--window closed early failed ($?): $(cat "$tmp/closed.err")"
    grep -q "the window was closed at .* of the audio; the analysis ends there" "$tmp/closed.err" ||
        fail "no word of the closed window: $(cat "$tmp/closed.err")"
    kept=$(($(wc -l <"$tmp/closed.out") - 1))
    head -n "$kept" "$tmp/plain.out" >"$tmp/plain.head"
    head -n "$kept" "$tmp/closed.out" | cmp -s - "$tmp/plain.head" || fail "the rows before the window closed differ"
    stopped_ms=$(tail -n 1 "$tmp/closed.out" | awk '{ printf "%d\n", $1 * 1000 }')
    [ "$stopped_ms" -lt "$audio_ms" ] || fail "the analysis went on to the end after the window closed"
fi

# A display number no server has: Xvfb never gets that far here.
if runs no-display; then
    start=$(now_ms)
    DISPLAY=:65000 "$host" --window $audio >"$tmp/nowhere.out" 2>"$tmp/nowhere.err" ||
        fail "--window without a server failed: $(cat "$tmp/nowhere.err")"
    took=$(($(now_ms) - start))
    # Unpaced, it lasts about as long as the plain run: seconds for the ten minutes of audio.
    [ "$took" -lt "$audio_ms" ] ||
        fail "--window without a display took $took ms for $audio_ms ms of audio (the plain run $plain_took ms): paced"
    cmp -s "$tmp/plain.out" "$tmp/nowhere.out" || fail "--window without a server printed other outputs"
    grep -q "no window can be opened (cannot open display :65000): running without a display" "$tmp/nowhere.err" ||
        fail "no word of the fallback: $(cat "$tmp/nowhere.err")"
    grep -Eq "AppKit|Headless|Gtk" "$tmp/nowhere.err" && fail "a message names the platform's parts: $(cat "$tmp/nowhere.err")"

    "$host" --no-window $audio >"$tmp/headless.out" 2>"$tmp/headless.err" || fail "--no-window failed: $(cat "$tmp/headless.err")"
    cmp -s "$tmp/plain.out" "$tmp/headless.out" || fail "--no-window printed other outputs"
fi

if runs editor; then
    "$xvfb" "$host" --window --editor-png "$tmp/w.png" >"$tmp/editor.out" \
        2>"$tmp/editor.err" || fail "--window --editor-png failed: $(cat "$tmp/editor.err")"
    cmp -s "$tmp/plain.out" "$tmp/editor.out" || fail "--editor-png printed other outputs"
    [ "$(head -c 4 "$tmp/w.png" | tail -c 3)" = PNG ] || fail "--editor-png wrote no picture: $(cat "$tmp/editor.err")"
fi
exit 0
