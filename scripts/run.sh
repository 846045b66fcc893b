#!/usr/bin/env bash
# Installs the dependencies, builds the stand-in host in a Release build and runs it with the given
# arguments (see `bash scripts/run.sh --help`). The build's messages go to stderr, so that the
# host's output alone reaches stdout.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

bash "$root/scripts/install-deps.sh" >&2

build="$root/build/release"
jobs=${ORVAK_JOBS:-$(nproc)}

# Configured once: afterwards the build itself configures again when a CMake file changed, and an
# up-to-date build costs a fraction of a second, so the host starts at once.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DORVAK_SANITIZE=OFF -DORVAK_TESTS=OFF \
    -DORVAK_BENCH=OFF -DORVAK_FUZZ=OFF >/dev/null
fi
cmake --build "$build" -j "$jobs" --target velmora-host >&2

# Run from the caller's folder, so that a relative audio file path means what the caller meant.
exec "$build/velmora-host" "$@"
