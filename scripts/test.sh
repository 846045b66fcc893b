#!/usr/bin/env bash
# Installs the dependencies, builds everything with the sanitizers, and runs every test; then builds the
# test executables that run threads with ThreadSanitizer, with clang, in a build folder of their own, and
# runs them.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh

build=${ORVAK_TEST_BUILD_DIR:-build/test}
jobs=${ORVAK_JOBS:-$(nproc)}

# The benchmarks are compiled with it, never run: their calls must keep up with the interfaces.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVAK_SANITIZE=ON -DORVAK_TESTS=ON -DORVAK_BENCH=ON \
    -DORVAK_LINKER=lld >/dev/null
cmake --build "$build" -j "$jobs"
# Beside other work, no test starts while the machine is past its cores (scripts/ctest-within-load.sh).
bash scripts/ctest-within-load.sh "$build" "$jobs" --output-on-failure --timeout 300 "$@"

# ThreadSanitizer: only the executables whose tests run threads, and what they link. Built with clang,
# so that the code is seen to build with both compilers (the first build is GCC's), at no cost of a
# build of its own.
tsan_build=${ORVAK_TSAN_BUILD_DIR:-build/tsan}
tsan_targets=(test_platform test_foundation test_math test_datamodel test_dsp test_plugin test_gui test_host test_pluginlibrary test_skinmodel test_rtasplugin test_skinui test_plugin_gui test_bundle_data)
# A folder configured with another compiler is configured anew (CMake keeps a folder's compiler).
if [ -f "$tsan_build/CMakeCache.txt" ] && ! grep -Eq '^CMAKE_CXX_COMPILER:[A-Z]+=(.*/)?clang\+\+$' "$tsan_build/CMakeCache.txt"; then
    rm -rf "$tsan_build/CMakeCache.txt" "$tsan_build/CMakeFiles"
fi
cmake -S . -B "$tsan_build" -G Ninja -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug \
    -DORVAK_TSAN=ON -DORVAK_TESTS=ON -DORVAK_LINKER=lld >/dev/null
cmake --build "$tsan_build" -j "$jobs" --target "${tsan_targets[@]}"
# Chosen by executable, not by label: a label may also name executables that only the first build makes.
# (The sanitizers' options are the tests' own, from the build.)
bash scripts/ctest-within-load.sh "$tsan_build" "$jobs" --output-on-failure --timeout 600 \
    -R "^($(IFS="|"; echo "${tsan_targets[*]}"))\\." "$@"
