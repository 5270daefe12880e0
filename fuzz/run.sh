#!/usr/bin/env bash
# Builds the fuzz targets (clang++ with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# and runs each one for a bounded time from its seeds in fuzz/corpus, two at a time.
#   fuzz/run.sh [seconds per target]      default 25, or TPE_FUZZ_SECONDS
# A failing input is kept in <build>/fuzz/artifacts/<target>/; turn it into a regression case in
# tests/ and reproduce it with: <build>/fuzz/<target> <artifact file>
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-${TPE_FUZZ_SECONDS:-25}}
build=${TPE_FUZZ_BUILD_DIR:-build-fuzz}

cmake -S . -B "$build" -G Ninja -DTPE_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTPE_FUZZ_SECONDS="$seconds"
cmake --build "$build" -j2
ctest --test-dir "$build" -L fuzz --output-on-failure -j2
