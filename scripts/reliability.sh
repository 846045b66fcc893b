#!/usr/bin/env bash
# Builds the reliability benchmark in a Release build of its own (build/bench) and prints, for each
# reader of untrusted documents, the time and peak memory it takes on the shapes that once cost it
# the square of its size: one element with 100,000 attributes (about 1 MB), 100,000 items read by
# name, a bank of 100,000 presets; and model texts of 50,000 PARAMs, a collection of 16,384 items and
# 128 x 128 nested collections, each read as the bundle reads its model.model ("model-") and as the
# MODEL section of a skin ("skin-"). Each case runs in a process of its own, so that the peak memory
# printed is its own. On a shared machine compare the processor time ("cpu"): waiting for a core only
# adds wall time. The goal for the 128 x 128 model (model-nested): under 0.5 s of processor time and
# 64 MB.
#
#   bash scripts/reliability.sh [CASE [COUNT]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/bench"
jobs=${ORVAK_JOBS:-$(nproc)}

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVAK_SANITIZE=OFF -DORVAK_TESTS=OFF \
  -DORVAK_BENCH=ON -DORVAK_FUZZ=OFF >/dev/null
cmake --build "$build" -j "$jobs" --target bench_reliability >&2

if [ $# -gt 0 ]; then
  exec "$build/bench_reliability" "$@"
fi
for name in xml-attributes xml-children presets model-params model-items model-nested skin-params skin-items \
  skin-nested; do
  "$build/bench_reliability" "$name"
done
