#!/usr/bin/env bash
# Builds the fuzz target with clang's libFuzzer, AddressSanitizer and UBSan in build-fuzz/ and runs it
# for a bounded time: scripts/fuzz.sh [SECONDS] (default 60). The seeds in fuzz/corpus stay as they
# are; what the fuzzer finds goes to build-fuzz/corpus, and a crashing input to build-fuzz/artifacts.
# The decoders complain loudly about broken pictures, so the target's own output is closed; the
# fuzzer's and the sanitizers' reports still show.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
scripts/install-deps.sh
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DBAHNWENDER_BUILD_FUZZERS=ON -DBAHNWENDER_SANITIZE=ON \
    -DBAHNWENDER_BUILD_TESTS=OFF -DBAHNWENDER_BUILD_BENCHMARKS=OFF
cmake --build build-fuzz -j"$(nproc)" --target fuzz-trace-picture

mkdir -p build-fuzz/corpus build-fuzz/artifacts
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
build-fuzz/fuzz/fuzz-trace-picture -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -dict=fuzz/picture.dict -artifact_prefix=build-fuzz/artifacts/ -print_final_stats=1 \
    -close_fd_mask=3 \
    build-fuzz/corpus fuzz/corpus
