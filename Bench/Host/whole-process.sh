#!/usr/bin/env bash
# The host as a user runs it, whole processes timed: the analysis through the bundle against the same
# analysis in the host's own process (--direct) at blocks of 512, 64 and 1 frames, `--help`, and the
# bundle's opening with one instance (a run of a file without frames through the bundle, less the same
# run in this process). Runs are paired and interleaved, each pair in alternating order, so that a
# load that changes while the benchmark runs weighs on both sides alike; the medians are printed with
# the goals beside them and the machine's load before and after. The goals are in wall time; the
# processor time (user and system, all threads) beside them is what to compare on a busy machine, with
# the context switches of one further run of each side (voluntary and not, all threads; given where
# /usr/bin/time is): each meeting of the host and its audio thread costs a switch or two, and a
# sleeping core's wake-up.
#
#   bash Bench/Host/whole-process.sh [HOST] [ROUNDS]
#
# HOST defaults to build/release/velmora-host (make a Release build first); ROUNDS to 7. The runs are
# pinned to the cores in ORVAK_BENCH_CPUS (default "0,1"). Extra host options (another bundle, say)
# go in ORVAK_BENCH_HOST_OPTIONS.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
host=${1:-$root/build/release/velmora-host}
rounds=${2:-7}
cpus=${ORVAK_BENCH_CPUS:-0,1}
read -r -a extra <<<"${ORVAK_BENCH_HOST_OPTIONS:-}"
[ -x "$host" ] || { echo "whole-process: no host at $host" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/host-bench.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export XDG_CONFIG_HOME=$tmp/config

# A 16-bit PCM stereo WAV of white noise (random bytes are random samples), `seconds` long.
noise() {
    local file=$1 seconds=$2
    local bytes=$((seconds * 48000 * 4))
    le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $((($1 >> 8) & 255)) $((($1 >> 16) & 255)) $((($1 >> 24) & 255)); }
    {
        printf 'RIFF'; printf "$(le32 $((36 + bytes)))"; printf 'WAVEfmt '
        printf "$(le32 16)"; printf '\x01\x00\x02\x00'; printf "$(le32 48000)"; printf "$(le32 192000)"
        printf '\x04\x00\x10\x00'; printf 'data'; printf "$(le32 "$bytes")"
        head -c "$bytes" /dev/urandom
    } >"$file"
}
noise "$tmp/long.wav" 60
noise "$tmp/short.wav" 5
noise "$tmp/empty.wav" 0

# One run, its output thrown away: its wall time, then its processor time (user and system, of every
# thread), in microseconds. On a loaded machine the processor time is the steadier of the two.
run_ms() {
    local times TIMEFORMAT='%3R %3U %3S'
    times=$( { time taskset -c "$cpus" "$host" "${extra[@]}" "$@" >/dev/null 2>&1; } 2>&1 ) ||
        { echo "whole-process: '$*' failed" >&2; exit 1; }
    set -- $times
    awk -v r="$1" -v u="$2" -v s="$3" 'BEGIN { printf "%d %d\n", r * 1e6, (u + s) * 1e6 }'
}

# The context switches of one run, untimed ("-" without /usr/bin/time).
switches() {
    [ -x /usr/bin/time ] || { echo "-"; return; }
    /usr/bin/time -f '%w %c' -o "$tmp/switches" taskset -c "$cpus" "$host" "${extra[@]}" "$@" >/dev/null 2>&1 ||
        { echo "whole-process: '$*' failed" >&2; exit 1; }
    awk '{ print $1 + $2 }' "$tmp/switches"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# pair NAME -- A... -- B...: the medians of A and B (microseconds) and of the ratio A/B of each pair,
# in wall time, then the same in processor time, then the medians of A's and B's context switches.
pair() {
    local name=$1; shift
    local a=() b=()
    shift
    while [ "$1" != "--" ]; do a+=("$1"); shift; done
    shift
    b=("$@")
    run_ms "${a[@]}" >/dev/null; run_ms "${b[@]}" >/dev/null
    : >"$tmp/a"; : >"$tmp/b"; : >"$tmp/r"; : >"$tmp/ca"; : >"$tmp/cb"; : >"$tmp/cr"
    for ((i = 0; i < rounds; ++i)); do
        local ta tb
        if ((i % 2 == 0)); then ta=$(run_ms "${a[@]}"); tb=$(run_ms "${b[@]}"); else tb=$(run_ms "${b[@]}"); ta=$(run_ms "${a[@]}"); fi
        set -- $ta $tb
        echo "$1" >>"$tmp/a"; echo "$3" >>"$tmp/b"; echo "$2" >>"$tmp/ca"; echo "$4" >>"$tmp/cb"
        awk -v a="$1" -v b="$3" 'BEGIN { printf "%.4f\n", a / b }' >>"$tmp/r"
        awk -v a="$2" -v b="$4" 'BEGIN { printf "%.4f\n", (b > 0 ? a / b : 0) }' >>"$tmp/cr"
    done
    echo "$name $(median <"$tmp/a") $(median <"$tmp/b") $(median <"$tmp/r") $(median <"$tmp/ca") $(median <"$tmp/cb")" \
        "$(median <"$tmp/cr") $(switches "${a[@]}") $(switches "${b[@]}")"
}

load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "host: $host"
echo "cores: $cpus of $(nproc); rounds: $rounds; load average before: $(load)"
# The bundle's opening first: the analysis ratios are also given without it, since on a loaded machine
# it can outweigh a minute of audio.
set -- $(pair open -- "$tmp/empty.wav" -- --direct "$tmp/empty.wav")
open_us=$(($2 - $3))
open_cpu_us=$(($5 - $6))
report() {
    local label=$1 goal=$2 line
    line=$3
    set -- $line
    awk -v l="$label" -v a="$2" -v b="$3" -v r="$4" -v g="$goal" -v o="$open_us" -v ca="$5" -v cb="$6" -v cr="$7" \
        -v sa="$8" -v sb="$9" \
        'BEGIN { printf "%-24s %10.1f %10.1f %7.2f %6s%-8s %7.2f   %8.1f %8.1f %7.2f   %8s %7s\n", l, a / 1000, b / 1000, r,
                 "<= " g, (r <= g ? "" : " MISSED"), (a - o) / b, ca / 1000, cb / 1000, cr, sa, sb }'
}
printf '%-24s %10s %10s %7s %14s %7s   %8s %8s %7s   %8s %7s\n' "measure" "bundle ms" "direct ms" "ratio" "goal" \
    "no open" "cpu ms" "direct" "ratio" "switches" "direct"
report "60 s, blocks of 512" 1.15 "$(pair r512 -- --block 512 "$tmp/long.wav" -- --direct --block 512 "$tmp/long.wav")"
report "60 s, blocks of 64" 1.5 "$(pair r64 -- --block 64 "$tmp/long.wav" -- --direct --block 64 "$tmp/long.wav")"
report "5 s, blocks of 1" 3 "$(pair r1 -- --block 1 "$tmp/short.wav" -- --direct --block 1 "$tmp/short.wav")"

# Start-up: --help alone, and the bundle's opening as the difference of two runs without audio.
: >"$tmp/h"; : >"$tmp/ch"
for ((i = 0; i < rounds; ++i)); do set -- $(run_ms --help); echo "$1" >>"$tmp/h"; echo "$2" >>"$tmp/ch"; done
help_ms=$(median <"$tmp/h" | awk '{ printf "%.1f", $1 / 1000 }')
help_cpu_ms=$(median <"$tmp/ch" | awk '{ printf "%.1f", $1 / 1000 }')
open_ms=$(awk -v o="$open_us" 'BEGIN { printf "%.1f", o / 1000 }')
open_cpu_ms=$(awk -v o="$open_cpu_us" 'BEGIN { printf "%.1f", o / 1000 }')
awk -v h="$help_ms" -v o="$open_ms" -v ch="$help_cpu_ms" -v co="$open_cpu_ms" 'BEGIN {
    printf "%-34s %8.1f ms (goal <= 15)%-8s  processor time %6.1f ms\n", "--help", h, (h <= 15 ? "" : "  MISSED"), ch
    printf "%-34s %8.1f ms (goal <= 8)%-9s  processor time %6.1f ms\n", "bundle open + one instance", o,
        (o <= 8 ? "" : "  MISSED"), co }'
echo "load average after: $(load)"
