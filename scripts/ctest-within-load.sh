#!/usr/bin/env bash
# ctest-within-load.sh BUILD_DIR JOBS [CTEST_ARGS...]: runs the build's tests (those CTEST_ARGS select),
# JOBS at a time, but starts none while the cores the run may use are past their count, and always one
# when none runs.
#
# The cores are those of the run's affinity (nproc: 2 under `taskset -c 0,1` on a larger machine), not
# the machine's. Two ways to judge the load on them:
# - The run may use every core: the machine's load average is the load on its cores. ctest's
#   --test-load holds back every start while it leaves no room, and keeps waiting (it looks again every
#   few seconds) for as long as the load stays there, with none of our tests running: on a machine kept
#   busy by other work the run would stand still. So the tests run in rounds: while the load leaves room,
#   a round under --test-load, ended once it has had no test running for a while; while it does not, one
#   test at a time.
# - The run may use some cores only: the load average counts the whole machine, work on the other cores
#   too, which takes nothing from ours (and spread over all of them it would understate work piled on
#   ours). What weighs on our cores is the threads that are runnable on them, counted between rounds
#   (none of ours runs then); ctest cannot be told that measure, so each round is a few tests, run as
#   many at a time as the count leaves room for, and one at a time when it leaves none.
set -uo pipefail

build=$1
jobs=$2
shift 2

cores=$(nproc)
online=$(getconf _NPROCESSORS_ONLN 2>/dev/null || echo "$cores")
# The load counts our own running tests too, and -j already bounds them: the threshold leaves room for
# them, so that the tests hold back only for other work past the cores. A test starts while the load,
# rounded up, stays below it (ctest's rule, kept for the rounds of one test).
threshold=$((cores + jobs))
# A round that has had no test running for this long waits for the load.
idle_limit=10
# Tests per job in a round of the run on some cores: its rounds are measured apart, and a round waits
# for its longest test before the next starts. While the cores keep room for every job the rounds grow,
# each twice the one before up to a few minutes of tests, so that few rounds wait for their longest test
# and the load is still looked at now and then; load on the cores starts them small again.
first_round_tests_per_job=8
most_round_tests_per_job=32
round_tests_per_job=$first_round_tests_per_job

work=$(mktemp -d "${TMPDIR:-/tmp}/ctest-within-load.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
log=$work/log
pipe=$work/pipe

load_leaves_room() {
    local load
    read -r load _ </proc/loadavg || return 0
    # ceil(load) + 1 <= threshold, in whole hundredths.
    local hundredths=$((10#${load%.*} * 100 + 10#${load#*.}))
    [ $(((hundredths + 99) / 100 + 1)) -le "$threshold" ]
}

# The threads runnable on the cores the run may use, other than the counter's own, at this instant.
runnable_on_our_cores() {
    local sampler=$BASHPID
    cat /proc/[0-9]*/task/[0-9]*/stat 2>/dev/null | awk -v allowed="$allowed" -v sampler="$sampler" '
        BEGIN {
            n = split(allowed, ranges, ",")
            for (i = 1; i <= n; i++) {
                m = split(ranges[i], ends, "-")
                for (c = ends[1]; c <= (m > 1 ? ends[2] : ends[1]); c++) ours[c] = 1
            }
        }
        {
            # After the name, which may hold blanks and parentheses: state, parent, ..., the 37th the
            # processor whose queue the thread is on.
            end = 0
            while ((at = index(substr($0, end + 1), ")")) > 0) end += at
            split(substr($0, end + 2), f, " ")
            if (f[1] == "R" && f[2] != sampler && (f[37] in ours)) count++
        }
        END { print count + 0 }'
}

# The load on our cores, rounded up: two counts a moment apart, so that one instant does not decide.
load_on_our_cores() {
    local first
    first=$(runnable_on_our_cores)
    sleep 0.5
    echo $(((first + $(runnable_on_our_cores) + 1) / 2))
}

runs_a_test() {
    local pid=$1
    if compgen -G "/proc/$pid/task/*/children" >/dev/null; then
        [ -n "$(cat /proc/"$pid"/task/*/children 2>/dev/null)" ]
    else
        pgrep -P "$pid" >/dev/null
    fi
}

# One ctest over the pending tests, with CTEST_ARGS after the options given; its output is shown as it
# comes, but for its summary (this script's comes at the end). A round under --test-load ("gated") is
# ended once it has had no test running for a while, and then sets `stopped`.
run_round() {
    local gated=$1
    shift
    local list
    list=$(IFS=,; echo "${pending[*]}")
    stopped=0
    # The output goes through a FIFO, so that ctest's only children are its tests.
    rm -f "$pipe" && mkfifo "$pipe" || return 1
    tee "$log" <"$pipe" | grep -Ev "$summary" &
    local shown=$!
    ctest --test-dir "$build" "$@" -I "0,0,0,$list" >"$pipe" 2>&1 &
    local pid=$! idle=0
    while [ "$gated" = gated ] && kill -0 "$pid" 2>/dev/null; do
        sleep 1
        if runs_a_test "$pid"; then
            idle=0
        elif [ $((++idle)) -ge "$idle_limit" ]; then
            kill -TERM "$pid" 2>/dev/null
            stopped=1
        fi
    done
    wait "$pid"
    local status=$?
    wait "$shown"
    return "$status"
}
summary=$'^(Test project |Internal ctest changing into directory|Total Test time |[0-9]+% tests passed|The following tests FAILED|Errors while running CTest|Output from these tests are in|Use "--rerun-failed|Label Time Summary:|[^ ]+ += +[0-9.]+ sec\*proc|\t *[0-9]+ - |$)'

# ctest -I counts the tests that the other options select, 1 for the first; ctest's output numbers
# them among all the build's tests.
mapfile -t numbers < <(ctest --test-dir "$build" -N "$@" | sed -n 's/^ *Test *#\([0-9]*\): .*/\1/p')
declare -A place
pending=()
for i in "${!numbers[@]}"; do
    place[${numbers[$i]}]=$((i + 1))
    pending+=($((i + 1)))
done
if [ "${#pending[@]}" -eq 0 ]; then
    # What ctest says of an empty selection, and its status.
    exec ctest --test-dir "$build" "$@"
fi

total=${#pending[@]}
failed=()
errors=0
stopped=0
allowed=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
while [ "${#pending[@]}" -gt 0 ]; do
    if [ "$cores" -lt "$online" ] && [ -n "$allowed" ]; then
        # As many at a time as ctest's rule would start beside the load counted, at least one.
        at_once=$((threshold - $(load_on_our_cores)))
        [ "$at_once" -le "$jobs" ] || at_once=$jobs
        size=$((at_once * round_tests_per_job))
        if [ "$at_once" -ge "$jobs" ]; then
            [ "$round_tests_per_job" -ge "$most_round_tests_per_job" ] || round_tests_per_job=$((2 * round_tests_per_job))
        else
            round_tests_per_job=$first_round_tests_per_job
        fi
        [ "$at_once" -ge 1 ] || { at_once=1; size=1; }
        all=("${pending[@]}")
        pending=("${all[@]:0:size}")
        run_round plain -j "$at_once" "$@"
        status=$?
        pending=("${all[@]}")
    # After a round that waited, one test first: each turn ends at least one.
    elif [ "$stopped" -eq 0 ] && load_leaves_room; then
        run_round gated --test-load "$threshold" -j "$jobs" "$@"
        status=$?
    else
        all=("${pending[@]}")
        pending=("${all[0]}")
        run_round plain "$@"
        status=$?
        pending=("${all[@]}")
    fi
    # Each test that ended: "  3/16 Test  #5: name ....   Passed   1.02 sec".
    ended=()
    while read -r number name result; do
        ended+=("${place[$number]:-0}")
        case $result in
            Passed* | *Skipped* | *Disabled*) ;;
            *) failed+=("$number - $name (${result#\*\*\*})") ;;
        esac
    done < <(sed -n 's/^ *[0-9]*\/[0-9]* Test *#\([0-9]*\): \([^ ]*\) \.* *\(.*[^ ]\) \{1,\}[0-9.]\{1,\} sec$/\1 \2 \3/p' "$log")
    if [ "${#ended[@]}" -eq 0 ] && [ "$stopped" -eq 0 ]; then
        # A ctest that ended by itself without running a test: it said why above.
        errors=1
        break
    fi
    [ "$status" -eq 0 ] || [ "$stopped" -eq 1 ] || [ "${#failed[@]}" -gt 0 ] || errors=1
    remaining=()
    for at in "${pending[@]}"; do
        [[ " ${ended[*]} " == *" $at "* ]] || remaining+=("$at")
    done
    pending=("${remaining[@]}")
done

passed=$((total - ${#failed[@]} - ${#pending[@]}))
echo
echo "$((passed * 100 / total))% tests passed, $((total - passed)) tests failed out of $total"
if [ "${#failed[@]}" -gt 0 ] || [ "${#pending[@]}" -gt 0 ]; then
    echo
    echo "The following tests FAILED:"
    for test in "${failed[@]}"; do
        echo "	$test"
    done
    for at in "${pending[@]}"; do
        echo "	${numbers[$((at - 1))]} - (Not Run)"
    done
fi
[ "${#failed[@]}" -eq 0 ] && [ "${#pending[@]}" -eq 0 ] && [ "$errors" -eq 0 ]
