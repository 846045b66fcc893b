#!/usr/bin/env bash
# Installs the dependencies, builds everything with the sanitizers, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${ORVAK_TEST_BUILD_DIR:-build/test}
jobs=${ORVAK_JOBS:-$(nproc)}

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVAK_SANITIZE=ON -DORVAK_TESTS=ON >/dev/null
cmake --build "$build" -j "$jobs"
ctest --test-dir "$build" -j "$jobs" --output-on-failure --timeout 300 "$@"
