#!/usr/bin/env bash
# The editor's cost in whole host processes, two hosts side by side (a build before a change and one
# after it, say), rounds interleaved so that a load that changes while it runs weighs on both alike:
#   open     opening the editor and drawing its first picture: processor time and peak resident size
#            of an `--editor-png` run over a file without frames, less the same run without the editor
#   offscreen  the editor drawn off screen at its refresh rate: the processor time of an `--editor-png`
#            run over SECONDS of audio beyond the same run without the editor, in % of one core over
#            the audio's length
#   window   the editor in a real window (Xvfb) while SECONDS of audio play: the host's processor time
#            beyond the run without the editor (which runs at full speed), and the X server's, in % of one core over the audio's length
# Medians of ROUNDS rounds; every run pinned to the core ORVAK_BENCH_CPU (default 0), the X server to
# ORVAK_BENCH_XCPU (default 1).
#
#   bash Bench/Editor/editor-process.sh HOST-A [HOST-B] [ROUNDS] [SECONDS]
#
# Make Release builds of the hosts first (cmake -DCMAKE_BUILD_TYPE=Release -DORVAK_TESTS=OFF).
set -euo pipefail
hosts=("$1")
shift
if [ $# -gt 0 ] && [ -x "$1" ]; then hosts+=("$1"); shift; fi
rounds=${1:-3}
seconds=${2:-20}
cpu=${ORVAK_BENCH_CPU:-0}
xcpu=${ORVAK_BENCH_XCPU:-1}
for host in "${hosts[@]}"; do
    [ -x "$host" ] || { echo "editor-process: no host at $host" >&2; exit 1; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/editor-bench.XXXXXX")
xpid=
cleanup() {
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$tmp/config HOME=$tmp/home
mkdir -p "$HOME"

# A stereo tone whose image wanders from left to right and back, and one without frames.
python3 - "$tmp" "$seconds" <<'EOF'
import math, struct, sys, wave
folder, seconds = sys.argv[1], int(sys.argv[2])
def write(name, frames):
    with wave.open(folder + "/" + name, "wb") as out:
        out.setnchannels(2); out.setsampwidth(2); out.setframerate(48000)
        data = bytearray()
        for i in range(frames):
            t = i / 48000.0
            s = math.sin(2 * math.pi * 440 * t) * 0.5
            pan = 0.5 + 0.5 * math.sin(2 * math.pi * 0.25 * t)
            data += struct.pack("<hh", int(32767 * s * (1 - pan)), int(32767 * s * pan))
        out.writeframes(bytes(data))
write("audio.wav", seconds * 48000)
write("empty.wav", 0)
EOF

# One run: "user+system seconds" and "peak resident KB", via /usr/bin/time if present.
run() {
    local out=$tmp/time
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -f '%U %S %M' -o "$out" taskset -c "$cpu" "$@" >/dev/null 2>&1 ||
            { echo "editor-process: '$*' failed" >&2; exit 1; }
        awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$out"
    else
        local TIMEFORMAT='%3U %3S'
        local t
        t=$( { time taskset -c "$cpu" "$@" >/dev/null 2>&1; } 2>&1 ) || { echo "editor-process: '$*' failed" >&2; exit 1; }
        set -- $t
        awk -v u="$1" -v s="$2" 'BEGIN { printf "%.3f 0\n", u + s }'
    fi
}

# The X server's processor time so far, in seconds.
xtime() {
    awk -v hz="$(getconf CLK_TCK)" '{ printf "%.3f\n", ($14 + $15) / hz }' "/proc/$xpid/stat"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

have_x=0
if command -v Xvfb >/dev/null; then
    display=$((200 + $$ % 700))
    taskset -c "$xcpu" Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xpid=$!
    for _ in $(seq 100); do
        [ -S "/tmp/.X11-unix/X$display" ] && { have_x=1; break; }
        sleep 0.1
    done
fi

for ((round = 0; round < rounds; ++round)); do
    for ((k = 0; k < ${#hosts[@]}; ++k)); do
        # Alternate which host goes first.
        h=$(( (k + round) % ${#hosts[@]} ))
        host=${hosts[$h]}
        set -- $(run env -u DISPLAY "$host" "$tmp/empty.wav"); echo "$1 $2" >>"$tmp/open-base-$h"
        set -- $(run env -u DISPLAY "$host" --editor-png "$tmp/p.png" "$tmp/empty.wav"); echo "$1 $2" >>"$tmp/open-$h"
        set -- $(run env -u DISPLAY "$host" "$tmp/audio.wav"); echo "$1" >>"$tmp/plain-$h"
        set -- $(run env -u DISPLAY "$host" --editor-png "$tmp/p.png" "$tmp/audio.wav"); echo "$1" >>"$tmp/png-$h"
        if ((have_x)); then
            x0=$(xtime)
            set -- $(run env DISPLAY=":$display" GDK_BACKEND=x11 "$host" --window "$tmp/audio.wav"); echo "$1" >>"$tmp/window-$h"
            x1=$(xtime)
            awk -v a="$x0" -v b="$x1" 'BEGIN { printf "%.3f\n", b - a }' >>"$tmp/xwindow-$h"
        fi
    done
done

for ((h = 0; h < ${#hosts[@]}; ++h)); do
    echo "host ${hosts[$h]}"
    ob=$(cut -d' ' -f1 "$tmp/open-base-$h" | median); o=$(cut -d' ' -f1 "$tmp/open-$h" | median)
    mb=$(cut -d' ' -f2 "$tmp/open-base-$h" | median); m=$(cut -d' ' -f2 "$tmp/open-$h" | median)
    awk -v o="$o" -v ob="$ob" -v m="$m" -v mb="$mb" 'BEGIN { printf "  open       %.3f s CPU, +%.1f MB resident (run %.3f s, %.1f MB; without editor %.3f s, %.1f MB)\n", o - ob, (m - mb) / 1024, o, m / 1024, ob, mb / 1024 }'
    p=$(median <"$tmp/png-$h"); pb=$(median <"$tmp/plain-$h")
    awk -v p="$p" -v pb="$pb" -v s="$seconds" 'BEGIN { printf "  offscreen  %.2f %% of a core beyond no editor (%.3f s vs %.3f s over %d s of audio)\n", 100 * (p - pb) / s, p, pb, s }'
    if ((have_x)); then
        w=$(median <"$tmp/window-$h"); nw=$pb; xw=$(median <"$tmp/xwindow-$h")
        awk -v w="$w" -v nw="$nw" -v xw="$xw" -v s="$seconds" 'BEGIN { printf "  window     %.2f %% of a core beyond no editor (%.3f s vs %.3f s), X server %.2f %%\n", 100 * (w - nw) / s, w, nw, 100 * xw / s }'
    fi
done
