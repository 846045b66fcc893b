#!/usr/bin/env bash
# busy-tests.sh [-b BUILD_DIR] [-n ROUNDS] [-j JOBS] [-l LOOPS] [CTEST_ARGS...]: runs the ctest entries
# of a built test folder that CTEST_ARGS select (-R, -L, -E, ...) ROUNDS times, JOBS at once, while
# LOOPS busy loops keep the cores that this command may use busier than they can serve, and then
# lists every entry that failed: in how many rounds, and which tests failed in it. A verdict that
# changes here depends on timing between threads or on the machine's speed.
#
#   -b BUILD_DIR  the build folder (default build/test, the sanitizer build; build/tsan works too)
#   -n ROUNDS     how many times each entry runs (default 10); an entry never runs beside itself
#   -j JOBS       entries at once (default: the cores this command may use)
#   -l LOOPS      busy loops on those cores (default: four for each)
#
# The cores are those the command may use: `taskset -c 2-7 bash scripts/busy-tests.sh` keeps the
# tests and the loops on cores 2 to 7. Each entry gets the timeout that scripts/test.sh gives it.
# The output of every round is kept in BUILD_DIR/busy-tests/, with a list of every entry's result.
# Exit status: 0 when every run passed, 1 when one failed, 2 when nothing could be run.
set -uo pipefail

build=build/test
rounds=10
jobs=
loops=
usage() { sed -n '2,/^set /{/^#/s/^# \{0,1\}//p}' "$0"; }
# Its own options first; the rest, from the first argument that is none of them, is ctest's.
while [ $# -gt 0 ]; do
    case $1 in
        -b | -n | -j | -l)
            [ $# -ge 2 ] || { usage >&2; exit 2; }
            case $1 in
                -b) build=$2 ;;
                -n) rounds=$2 ;;
                -j) jobs=$2 ;;
                -l) loops=$2 ;;
            esac
            shift 2
            ;;
        -h | --help) usage; exit 0 ;;
        *) break ;;
    esac
done

# nproc counts the cores this process may run on, not the machine's.
cores=$(sed -n 's/^Cpus_allowed_list:[[:space:]]*//p' /proc/self/status)
count=$(nproc)
jobs=${jobs:-$count}
loops=${loops:-$((4 * count))}
for number in "$rounds" "$jobs" "$loops"; do
    [[ $number =~ ^[0-9]+$ ]] || { echo "busy-tests: '$number' is no number" >&2; exit 2; }
done
[ "$rounds" -ge 1 ] && [ "$jobs" -ge 1 ] || { echo "busy-tests: ROUNDS and JOBS are at least 1" >&2; exit 2; }

if [ ! -f "$build/CTestTestfile.cmake" ]; then
    echo "busy-tests: no tests in '$build': build them first (bash scripts/test.sh does)" >&2
    exit 2
fi
# As scripts/test.sh runs them: the ThreadSanitizer build's tests are given longer.
timeout=300
grep -q '^ORVAK_TSAN:BOOL=ON$' "$build/CMakeCache.txt" 2>/dev/null && timeout=600

# "  Test #12: name", or "  Test #7: name (Disabled)".
mapfile -t entries < <(ctest --test-dir "$build" -N "$@" | sed -n 's/^ *Test *#[0-9]*: \([^ ]*\).*$/\1/p')
if [ "${#entries[@]}" -eq 0 ]; then
    echo "busy-tests: no entry of '$build' is selected by: $*" >&2
    exit 2
fi

logs=$build/busy-tests
rm -rf "$logs" && mkdir -p "$logs" || exit 2

pids=()
stop_loops() {
    [ "${#pids[@]}" -gt 0 ] && kill "${pids[@]}" 2>/dev/null
    wait "${pids[@]}" 2>/dev/null
    pids=()
}
trap stop_loops EXIT
trap 'exit 130' INT TERM
for ((i = 0; i < loops; i++)); do
    taskset -c "$cores" sh -c 'while :; do :; done' &
    pids+=($!)
done

echo "busy-tests: ${#entries[@]} entries of $build, rounds: $rounds, $jobs at once," \
    "beside $loops busy loops on cores $cores"

# For each entry: the rounds it failed in, and the tests that failed there ("name (count)").
declare -A failed_rounds failed_tests
runs=0 failures=0
for ((round = 1; round <= rounds; round++)); do
    log=$logs/round-$round.log
    ctest --test-dir "$build" -j "$jobs" --timeout "$timeout" --output-on-failure "$@" >"$log" 2>&1
    # "  3/16 Test  #5: name ....   Passed   1.02 sec", each failure's output after its line.
    entry=
    line_failures=()
    while IFS= read -r line; do
        if [[ $line =~ ^\ *[0-9]+/[0-9]+\ Test\ +#[0-9]+:\ ([^ ]+)\ \.*\ *(.*[^ ])\ +[0-9.]+\ sec$ ]]; then
            entry=
            result=${BASH_REMATCH[2]}
            printf '%s\t%s\t%s\n' "$round" "${BASH_REMATCH[1]}" "$result" >>"$logs/results.tsv"
            runs=$((runs + 1))
            case $result in
                Passed | *Skipped* | *Disabled*) ;;
                *)
                    entry=${BASH_REMATCH[1]}
                    failures=$((failures + 1))
                    failed_rounds[$entry]=$((${failed_rounds[$entry]:-0} + 1))
                    line_failures+=("$entry: ${result#\*\*\*}")
                    # A timeout, a crash or a sanitizer's finding may name no test.
                    [ "$result" = '***Failed' ] || failed_tests[$entry]+="(${result#\*\*\*})"$'\n'
                    ;;
            esac
        elif [ -n "$entry" ] && [[ $line =~ ^\[\ \ FAILED\ \ \]\ ([^ ,]+)\ \([0-9]+\ ms\) ]]; then
            failed_tests[$entry]+="${BASH_REMATCH[1]}"$'\n'
        fi
    done <"$log"
    echo "busy-tests: round $round of $rounds: ${#line_failures[@]} failed, load $(cut -d' ' -f1-3 /proc/loadavg)"
    for failure in "${line_failures[@]}"; do
        echo "    $failure"
    done
done
stop_loops

echo
echo "busy-tests: $runs runs of ${#entries[@]} entries, rounds: $rounds, $jobs at once, beside $loops busy loops" \
    "on cores $cores; logs in $logs"
for entry in "${entries[@]}"; do
    [ -n "${failed_rounds[$entry]:-}" ] || continue
    echo "  $entry failed in ${failed_rounds[$entry]} of $rounds rounds:"
    printf '%s' "${failed_tests[$entry]:-}" | sort | uniq -c | sed 's/^ *\([0-9]*\) \(.*\)$/      \2 (\1)/'
done
missing=$((rounds * ${#entries[@]} - runs))
[ "$missing" -eq 0 ] || echo "busy-tests: $missing runs did not happen (see the rounds' logs)"
echo "busy-tests: $((runs - failures)) passed, $failures failed"
[ "$failures" -eq 0 ] && [ "$missing" -eq 0 ]
