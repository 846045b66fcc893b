#!/usr/bin/env bash
# What a model file costs a run of the host as a user runs it (Release, through the bundle, no
# editor): each host runs the 6-second generated tone twice per round, once with its bundle as built
# and once with a copy whose model.model is the 244-byte model of 128 rows of 128 cells (whose cells of
# a row all name one parameter), and the difference is what the model adds: processor time (user and
# system, all threads) and peak memory. Two hosts (a build before a change and one after) run in the
# same rounds, interleaved, each pair and each host's turn in alternating order, so that a load that
# changes meanwhile weighs on both alike; the medians are printed, with the ratios of the two hosts.
#
#   bash Bench/Host/model-cost.sh BEFORE_HOST AFTER_HOST [ROUNDS]
#
# A host's bundle is the one built beside it. ROUNDS defaults to 9. ORVAK_BENCH_CPUS pins the runs to
# those cores (e.g. "3" for one quiet core); ORVAK_BENCH_BUSY=N starts N processes that keep a core
# busy each for the whole benchmark (N = `nproc` makes the machine busy), and stops them at the end.
# The goal for the model: under 0.5 s of processor time and 64 MB added to a run.
set -euo pipefail
before=${1:?usage: model-cost.sh BEFORE_HOST AFTER_HOST [ROUNDS]}
after=${2:?usage: model-cost.sh BEFORE_HOST AFTER_HOST [ROUNDS]}
rounds=${3:-9}
cpus=${ORVAK_BENCH_CPUS:-}
busy=${ORVAK_BENCH_BUSY:-0}
[ -x /usr/bin/time ] || { echo "model-cost: needs /usr/bin/time" >&2; exit 1; }
for host in "$before" "$after"; do
    [ -x "$host" ] || { echo "model-cost: no host at $host" >&2; exit 1; }
    [ -d "$(dirname "$host")/bundle" ] || { echo "model-cost: no bundle beside $host" >&2; exit 1; }
done

tmp=$(mktemp -d "${TMPDIR:-/tmp}/model-cost.XXXXXX")
busyPids=()
cleanup() {
    for pid in "${busyPids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$tmp"
}
trap cleanup EXIT
export XDG_CONFIG_HOME=$tmp/config

# Each host's bundle as built, and a copy of it with the 128 x 128 model as its model.model.
model='<?xml version="1.0" encoding="utf-8"?>
<MODEL><COLLECTION id="rows" count="128" max_count="100000"><COLLECTION id="$item_id$.cells" count="128" max_count="100000"><PARAM id="$item_id$.gain" max="10"/></COLLECTION></COLLECTION></MODEL>'
for side in before after; do
    host=${!side}
    cp -r "$(dirname "$host")/bundle" "$tmp/$side-factory"
    cp -r "$(dirname "$host")/bundle" "$tmp/$side-model"
    printf '%s\n' "$model" >"$tmp/$side-model/LumetraPro data/Model/model.model"
done

for ((i = 0; i < busy; ++i)); do
    (while :; do :; done) &
    busyPids+=($!)
done

# One run: its processor time in milliseconds and its peak memory in kilobytes.
run() {
    local host=$1 bundle=$2
    local pin=()
    [ -n "$cpus" ] && pin=(taskset -c "$cpus")
    "${pin[@]}" /usr/bin/time -f '%U %S %M' -o "$tmp/time" "$host" --bundle "$bundle" >/dev/null 2>"$tmp/err" ||
        { echo "model-cost: $host --bundle $bundle failed:" >&2; cat "$tmp/err" >&2; exit 1; }
    awk '{ printf "%d %d\n", ($1 + $2) * 1000, $3 }' "$tmp/time"
}

# A pair of runs of one host, in the given order: the model's added time (ms) and memory (KB), and
# the whole run's time with the model.
pair() {
    local side=$1 modelFirst=$2 host plain with
    host=${!side}
    if ((modelFirst)); then
        with=$(run "$host" "$tmp/$side-model"); plain=$(run "$host" "$tmp/$side-factory")
    else
        plain=$(run "$host" "$tmp/$side-factory"); with=$(run "$host" "$tmp/$side-model")
    fi
    set -- $plain $with
    echo "$(($3 - $1)) $(($4 - $2)) $3 $1"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

: >"$tmp/before"; : >"$tmp/after"
pair before 0 >/dev/null; pair after 0 >/dev/null
for ((r = 0; r < rounds; ++r)); do
    if ((r % 2 == 0)); then
        pair before $((r / 2 % 2)) >>"$tmp/before"; pair after $((r / 2 % 2)) >>"$tmp/after"
    else
        pair after $((r / 2 % 2)) >>"$tmp/after"; pair before $((r / 2 % 2)) >>"$tmp/before"
    fi
done

column() { awk -v c="$2" '{ print $c }' "$tmp/$1" | median; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
echo "before: $before"
echo "after:  $after"
echo "rounds: $rounds; pinned to: ${cpus:-any core}; busy processes beside: $busy; load average now: $(load)"
printf '%-8s %14s %14s %16s %16s\n' "" "model cpu ms" "model MB" "run cpu ms" "factory cpu ms"
for side in before after; do
    printf '%-8s %14s %14.1f %16s %16s\n' "$side" "$(column "$side" 1)" "$(awk -v k="$(column "$side" 2)" 'BEGIN { print k / 1024 }')" \
        "$(column "$side" 3)" "$(column "$side" 4)"
done
awk -v bt="$(column before 1)" -v at="$(column after 1)" -v bm="$(column before 2)" -v am="$(column after 2)" \
    -v br="$(column before 3)" -v ar="$(column after 3)" 'BEGIN {
    printf "after / before: model cpu %s, model memory %s, whole run with the model %.3f\n",
        (bt > 0 ? sprintf("%.3f", at / bt) : "-"), (bm > 0 ? sprintf("%.3f", am / bm) : "-"), ar / br
    printf "goal (after): model cpu %d ms < 500 ms%s; model memory %.1f MB < 64 MB%s\n", at, (at < 500 ? "" : " MISSED"),
        am / 1024, (am < 65536 ? "" : " MISSED") }'
