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
# Offscreen and window over two signals, whose editors draw differently: a tone whose image wanders
# from left to right and back, and noise whose channels partly agree. A host that has
# --display-stats reports the display passes of those runs, printed beside them. With two hosts,
# the second's figures are also given as ratios to the first's. Medians of ROUNDS rounds; every run
# pinned to the core ORVAK_BENCH_CPU (default 0), the X server to ORVAK_BENCH_XCPU (default 1).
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

# The signals: a stereo tone whose image wanders from left to right and back, and noise of which
# half is the same in both channels (on a fixed seed); and a file without frames.
signals=(tone noise)
python3 - "$tmp" "$seconds" <<'EOF'
import math, random, struct, sys, wave
folder, seconds = sys.argv[1], int(sys.argv[2])
def write(name, frames, frame):
    with wave.open(folder + "/" + name, "wb") as out:
        out.setnchannels(2); out.setsampwidth(2); out.setframerate(48000)
        data = bytearray()
        for i in range(frames):
            left, right = frame(i)
            data += struct.pack("<hh", int(32767 * left), int(32767 * right))
        out.writeframes(bytes(data))
def tone(i):
    t = i / 48000.0
    s = math.sin(2 * math.pi * 440 * t) * 0.5
    pan = 0.5 + 0.5 * math.sin(2 * math.pi * 0.25 * t)
    return s * (1 - pan), s * pan
draw = random.Random(115)
def noise(i):
    shared = draw.uniform(-0.25, 0.25)
    return shared + draw.uniform(-0.25, 0.25), shared + draw.uniform(-0.25, 0.25)
write("tone.wav", seconds * 48000, tone)
write("noise.wav", seconds * 48000, noise)
write("empty.wav", 0, tone)
EOF

# One run: "user+system seconds" and "peak resident KB", via /usr/bin/time if present; its stderr
# is kept in $tmp/stderr.
run() {
    local out=$tmp/time
    if [ -x /usr/bin/time ]; then
        /usr/bin/time -f '%U %S %M' -o "$out" taskset -c "$cpu" "$@" >/dev/null 2>"$tmp/stderr" ||
            { echo "editor-process: '$*' failed" >&2; exit 1; }
        awk '{ printf "%.3f %d\n", $1 + $2, $3 }' "$out"
    else
        local TIMEFORMAT='%3U %3S'
        local t
        t=$( { time taskset -c "$cpu" "$@" >/dev/null 2>"$tmp/stderr"; } 2>&1 ) ||
            { echo "editor-process: '$*' failed" >&2; exit 1; }
        set -- $t
        awk -v u="$1" -v s="$2" 'BEGIN { printf "%.3f 0\n", u + s }'
    fi
}

# The X server's processor time so far, in seconds.
xtime() {
    awk -v hz="$(getconf CLK_TCK)" '{ printf "%.3f\n", ($14 + $15) / hz }' "/proc/$xpid/stat"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# The display passes per second that the last run reported (nothing when its host does not).
passrate() {
    sed -n 's/^display: .*(\([0-9.]*\) passes\/s)$/\1/p' "$tmp/stderr" | tail -n 1
}

# ", display R passes/s": the median of what the runs in the file reported, if they did.
passes() {
    if grep -q . "$1" 2>/dev/null; then printf ', display %s passes/s' "$(grep . "$1" | median)"; fi
}

# Hosts that can report their display passes are asked to. The whole help is read first: a reader
# that stopped at the first match would leave the host writing into a closed pipe, and under
# pipefail the host's death by SIGPIPE would count as no match.
stats=()
for ((h = 0; h < ${#hosts[@]}; ++h)); do
    stats[h]=
    help=$("${hosts[$h]}" --help 2>/dev/null) || true
    if [[ $help == *--display-stats* ]]; then stats[h]=--display-stats; fi
done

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
        stat=${stats[$h]}
        set -- $(run env -u DISPLAY "$host" "$tmp/empty.wav"); echo "$1 $2" >>"$tmp/open-base-$h"
        set -- $(run env -u DISPLAY "$host" --editor-png "$tmp/p.png" "$tmp/empty.wav"); echo "$1 $2" >>"$tmp/open-$h"
        for signal in "${signals[@]}"; do
            audio=$tmp/$signal.wav
            set -- $(run env -u DISPLAY "$host" "$audio"); echo "$1" >>"$tmp/plain-$signal-$h"
            set -- $(run env -u DISPLAY "$host" $stat --editor-png "$tmp/p.png" "$audio"); echo "$1" >>"$tmp/png-$signal-$h"
            passrate >>"$tmp/png-passes-$signal-$h"
            if ((have_x)); then
                x0=$(xtime)
                set -- $(run env DISPLAY=":$display" GDK_BACKEND=x11 "$host" $stat --window "$audio")
                echo "$1" >>"$tmp/window-$signal-$h"
                x1=$(xtime)
                awk -v a="$x0" -v b="$x1" 'BEGIN { printf "%.3f\n", b - a }' >>"$tmp/xwindow-$signal-$h"
                passrate >>"$tmp/window-passes-$signal-$h"
            fi
        done
    done
done

# Each host's figures, printed and kept as "name value" lines for the ratios.
for ((h = 0; h < ${#hosts[@]}; ++h)); do
    echo "host ${hosts[$h]}"
    figures=$tmp/figures-$h
    ob=$(cut -d' ' -f1 "$tmp/open-base-$h" | median); o=$(cut -d' ' -f1 "$tmp/open-$h" | median)
    mb=$(cut -d' ' -f2 "$tmp/open-base-$h" | median); m=$(cut -d' ' -f2 "$tmp/open-$h" | median)
    awk -v o="$o" -v ob="$ob" -v m="$m" -v mb="$mb" 'BEGIN { printf "  open       %.3f s CPU, +%.1f MB resident (run %.3f s, %.1f MB; without editor %.3f s, %.1f MB)\n", o - ob, (m - mb) / 1024, o, m / 1024, ob, mb / 1024 }'
    awk -v o="$o" -v ob="$ob" 'BEGIN { printf "open %.6f\n", o - ob }' >"$figures"
    for signal in "${signals[@]}"; do
        p=$(median <"$tmp/png-$signal-$h"); pb=$(median <"$tmp/plain-$signal-$h")
        awk -v p="$p" -v pb="$pb" -v s="$seconds" -v sig="$signal" -v d="$(passes "$tmp/png-passes-$signal-$h")" \
            'BEGIN { printf "  offscreen  %-5s  %.2f %% of a core beyond no editor (%.3f s vs %.3f s over %d s of audio)%s\n", sig, 100 * (p - pb) / s, p, pb, s, d }'
        awk -v p="$p" -v pb="$pb" -v s="$seconds" -v sig="$signal" 'BEGIN { printf "offscreen-%s %.6f\n", sig, 100 * (p - pb) / s }' >>"$figures"
        if ((have_x)); then
            w=$(median <"$tmp/window-$signal-$h"); xw=$(median <"$tmp/xwindow-$signal-$h")
            awk -v w="$w" -v nw="$pb" -v xw="$xw" -v s="$seconds" -v sig="$signal" -v d="$(passes "$tmp/window-passes-$signal-$h")" \
                'BEGIN { printf "  window     %-5s  %.2f %% of a core beyond no editor (%.3f s vs %.3f s), X server %.2f %%%s\n", sig, 100 * (w - nw) / s, w, nw, 100 * xw / s, d }'
            awk -v w="$w" -v nw="$pb" -v xw="$xw" -v s="$seconds" -v sig="$signal" \
                'BEGIN { printf "window-%s %.6f\nxserver-%s %.6f\n", sig, 100 * (w - nw) / s, sig, 100 * xw / s }' >>"$figures"
        fi
    done
done

if ((${#hosts[@]} == 2)); then
    echo "ratios, second host / first (medians)"
    join <(sort "$tmp/figures-0") <(sort "$tmp/figures-1") |
        awk '{ printf "  %-16s %s\n", $1, ($2 != 0 ? sprintf("%.2f", $3 / $2) : "-") }'
fi
