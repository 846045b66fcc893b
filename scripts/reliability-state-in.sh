#!/usr/bin/env bash
# Prints what refusing a hostile --state-in costs the stand-in host on both roads: the exit status,
# the wall time, the processor time (user + system), the processor time beyond the host's start-up
# (the run with a missing file, on the same road) and the peak memory of each run. The cases: a folder, /dev/zero, a FIFO without a
# writer, a 300 MB file, and a 50 MB state (inside the 'velm' chunk through the bundle, the XML
# document itself with --direct). A run is stopped after LIMIT seconds (default 30).
#
#   bash scripts/reliability-state-in.sh [HOST [BUNDLE]]
#
# HOST defaults to the Release build's build/release/velmora-host, BUNDLE to the bundle beside it.
# Figures belong to a Release build: a sanitizer build is slower and larger. GNU time (/usr/bin/time)
# gives the peak memory; without it only the time is printed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host=${1:-$root/build/release/velmora-host}
bundle=${2:-$(dirname "$host")/bundle}
limit=${LIMIT:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config
mkdir -p "$XDG_CONFIG_HOME"

# The host's state file: big-endian words, the chunk records' own words little-endian.
word_at() { od -A n -t u1 -j "$2" -N 4 "$1" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }'; }
put_word() { printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($1 >> 24 & 255)) $(($1 >> 16 & 255)) $(($1 >> 8 & 255)) $(($1 & 255)))"; }
put_le_word() { printf "$(printf '\\%03o\\%03o\\%03o\\%03o' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)))"; }

# A bundle state file like `saved` whose 'velm' chunk holds `document` instead.
with_document() {
  local saved=$1 document=$2 count at id size length
  count=$(word_at "$saved" 8)
  at=12
  printf VLRHST01
  put_word "$count"
  for ((i = 0; i < count; ++i)); do
    id=$(word_at "$saved" $at)
    size=$(word_at "$saved" $((at + 4)))
    at=$((at + 8))
    put_word "$id"
    if [ "$id" -eq 1986358381 ]; then # 'velm'
      length=$(($(stat -c %s "$document") + 57))
      put_word $length
      put_le_word $length
      tail -c +$((at + 5)) "$saved" | head -c 52
      cat "$document"
      printf '\0'
    else
      put_word "$size"
      tail -c +$((at + 1)) "$saved" | head -c "$size"
    fi
    at=$((at + size))
  done
}

"$host" --direct --csv --state-out "$work/direct.preset" >/dev/null
"$host" --bundle "$bundle" --csv --state-out "$work/bundle.state" >/dev/null
mkdir "$work/folder"
mkfifo "$work/fifo"
truncate -s 300M "$work/huge"
# A sound state but for its 50 MB program name.
{
  sed -n '1,/<progName>/p' "$work/direct.preset" | sed 's|<progName>.*||'
  printf '    <progName>'
  head -c 52428800 /dev/zero | tr '\0' p
  printf '</progName>\n'
  sed -n '/<progName>/,$p' "$work/direct.preset" | sed '1d'
} >"$work/large.preset"
with_document "$work/bundle.state" "$work/large.preset" >"$work/large.state"

# The processor time of the run with a missing file, per road: the host's start-up alone.
declare -A startup
measure() {
  local name=$1 road=$2 file=$3 status=0 seconds memory="?" cpu="?" beyond="?" user system runner killer
  local args=(--csv --state-in "$file")
  if [ "$road" = direct ]; then args=(--direct "${args[@]}"); else args=(--bundle "$bundle" "${args[@]}"); fi
  if [ -x /usr/bin/time ]; then
    # GNU time waits for the host itself, so its figures hold even for a host stopped at the limit.
    /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$host" "${args[@]}" >/dev/null 2>"$work/err" &
    runner=$!
    (sleep "$limit" && pkill -KILL -P "$runner") 2>/dev/null &
    killer=$!
    wait "$runner" || status=$?
    pkill -P "$killer" 2>/dev/null || true
    wait "$killer" 2>/dev/null || true
    # When the host did not exit 0, the first line says how it ended.
    read -r seconds user system memory < <(tail -n 1 "$work/time")
    memory="$((memory / 1024)) MB"
    cpu=$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.2f", u + s }')
    if [ "$name" = "missing file" ]; then startup[$road]=$cpu; fi
    beyond=$(awk -v c="$cpu" -v b="${startup[$road]:-0}" 'BEGIN { printf "%+.2f", c - b }')
  else
    local start
    start=$(date +%s%N)
    timeout -s KILL "$limit" "$host" "${args[@]}" >/dev/null 2>"$work/err" || status=$?
    seconds=$(awk -v n=$(($(date +%s%N) - start)) 'BEGIN { printf "%.2f", n / 1e9 }')
  fi
  if [ "$status" -eq 137 ] || grep -q 'signal 9' "$work/time" 2>/dev/null; then status="stopped at ${limit} s"; fi
  printf '%-16s %-7s %-18s %8s s %7s s %7s s %9s   %s\n' "$name" "$road" "$status" "$seconds" "$cpu" "$beyond" \
    "$memory" \
    "$(head -n 1 "$work/err" | cut -c 1-120)"
}

printf '%-16s %-7s %-18s %10s %9s %9s %9s   %s\n' case road status time cpu "beyond" memory message
for road in bundle direct; do
  # The host's start-up alone (the bundle loaded, an instance made), against which the others count.
  measure "missing file" $road "$work/missing"
  measure folder $road "$work/folder"
  measure /dev/zero $road /dev/zero
  measure FIFO $road "$work/fifo"
  measure "300 MB file" $road "$work/huge"
done
measure "50 MB chunk" bundle "$work/large.state"
measure "50 MB document" direct "$work/large.preset"
