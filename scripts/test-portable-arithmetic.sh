#!/usr/bin/env bash
# The tracer's software arithmetic on this machine: the core, the headless tracer and their tests
# (CTest label "tracer") built twice and run with assertions on,
#   build-portable/  with BAHNWENDER_PORTABLE_ARITHMETIC=ON, which forces the software path;
#   build-ld128/     with -mlong-double-128, which makes long double a quad as on aarch64 or in
#                    WebAssembly, so that the software path has to be chosen by itself.
# Both must give the same points as the x87: the tests' expectations are the same.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

targets=(sim_tests imaging_tests measure_tests sweep_tests trace_command_tests trace_input_tests bahnwender-trace)
# RelWithDebInfo without NDEBUG, so that the software path checks its value ranges.
common=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g"
        -DBAHNWENDER_BUILD_BENCHMARKS=OFF)

cmake -S . -B build-portable "${common[@]}" -DBAHNWENDER_PORTABLE_ARITHMETIC=ON
cmake -S . -B build-ld128 "${common[@]}" -DCMAKE_CXX_FLAGS=-mlong-double-128
for dir in build-portable build-ld128; do
    cmake --build "$dir" -j"$(nproc)" --target "${targets[@]}"
done

status=0
ctest --test-dir build-portable -L tracer --output-on-failure -j"$(nproc)" || status=1
ctest --test-dir build-ld128 -L tracer --output-on-failure -j"$(nproc)" || status=1
exit $status
