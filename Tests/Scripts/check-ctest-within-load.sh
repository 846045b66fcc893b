#!/usr/bin/env bash
# check-ctest-within-load.sh RUNNER: the test runner (scripts/ctest-within-load.sh) judges the load on the
# cores the run may use, not the machine's. Over a project of probe tests that note how many of them run
# at once:
# - on one core with busy loops past its count on it, the probes run one at a time, and all of them;
# - on one core with busy loops on the others only, two run at once: other cores' work takes nothing
#   from ours (skipped where that core already carries other work, as nothing then leaves it room).
set -uo pipefail
runner=$1

work=$(mktemp -d "${TMPDIR:-/tmp}/within-load.XXXXXX") || exit 1
loops=()
cleanup() {
    [ "${#loops[@]}" -eq 0 ] || kill "${loops[@]}" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

allowed=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
cpus=()
for range in ${allowed//,/ }; do
    for ((c = ${range%-*}; c <= ${range#*-}; c++)); do cpus+=("$c"); done
done
ours=${cpus[0]}
others=$(IFS=,; echo "${cpus[*]:1}")

# A probe marks itself running, notes how many are, and waits until two have met (either of them may
# see the other first) or a while has passed.
cat >"$work/probe.sh" <<'PROBE'
dir=$1 name=$2 wait=$3
mkdir "$dir/running/$name"
for ((i = 0; i < wait * 10; i++)); do
    n=$(ls "$dir/running" | wc -l)
    echo "$n" >>"$dir/seen"
    [ "$n" -lt 2 ] || : >"$dir/met"
    [ ! -e "$dir/met" ] || break
    sleep 0.1
done
rmdir "$dir/running/$name"
PROBE

# make_project DIR PROBES WAIT: a test folder of PROBES probe tests, each waiting up to WAIT seconds.
make_project() {
    local dir=$1 count=$2 wait=$3
    mkdir -p "$dir/running"
    for ((i = 1; i <= count; i++)); do
        echo "add_test(probe.$i \"$BASH\" \"$work/probe.sh\" \"$dir\" \"$i\" \"$wait\")"
    done >"$dir/CTestTestfile.cmake"
}

# start_loops CPUS COUNT: busy loops held to those cores.
start_loops() {
    local i
    for ((i = 0; i < $2; i++)); do
        taskset -c "$1" sh -c 'while :; do :; done' &
        loops+=($!)
    done
}
stop_loops() {
    kill "${loops[@]}" 2>/dev/null
    wait "${loops[@]}" 2>/dev/null
    loops=()
}

most_at_once() { sort -n "$1/seen" | tail -n 1; }

failures=0

# Two jobs on one core: room for three runnable threads, and three loops fill it.
make_project "$work/busy" 2 1
start_loops "$ours" 3
taskset -c "$ours" bash "$runner" "$work/busy" 2 >"$work/busy.log" 2>&1
status=$?
stop_loops
if [ "$status" -ne 0 ] || ! grep -q '100% tests passed, 0 tests failed out of 2' "$work/busy.log"; then
    echo "on a core past its count: the probes did not all pass:"; cat "$work/busy.log"; failures=1
elif [ "$(most_at_once "$work/busy")" -ne 1 ]; then
    echo "on a core past its count: $(most_at_once "$work/busy") probes ran at once, not one"; failures=1
fi

if [ -z "$others" ]; then
    echo "one core only: the run beside other cores' work is not checked"
else
    # Work on every other core, past the whole machine's count.
    start_loops "$others" $((2 * ${#cpus[@]} + 2))
    quiet=$(taskset -c "$ours" bash -c '
        allowed='"$ours"'
        eval "$(sed -n "/^runnable_on_our_cores()/,/^}/p;/^load_on_our_cores()/,/^}/p" "$1")"
        load_on_our_cores' _ "$runner")
    if [ "$quiet" -gt 0 ]; then
        stop_loops
        echo "core $ours carries other work ($quiet runnable): the run beside other cores' work is not checked"
        [ "$failures" -eq 0 ] && exit 77
        exit 1
    fi
    make_project "$work/elsewhere" 2 60
    taskset -c "$ours" bash "$runner" "$work/elsewhere" 2 >"$work/elsewhere.log" 2>&1
    status=$?
    stop_loops
    if [ "$status" -ne 0 ]; then
        echo "beside other cores' work: the probes did not all pass:"; cat "$work/elsewhere.log"; failures=1
    elif [ "$(most_at_once "$work/elsewhere")" -ne 2 ]; then
        echo "beside other cores' work: at most $(most_at_once "$work/elsewhere") probes ran at once, not two"
        failures=1
    fi
fi
exit "$failures"
