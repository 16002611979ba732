#!/usr/bin/env bash
# The tracer's software arithmetic on this machine: the core, the headless tracer and their tests
# (CTest label "tracer") built in build-ld128/ with -mlong-double-128, which makes long double a quad
# as in WebAssembly or on aarch64, so that the software path is chosen by itself as it is there.
# It must give the same points as the x87: the tests' expectations are the same.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

targets=(sim_tests imaging_tests measure_tests sweep_tests trace_command_tests trace_input_tests bahnwender-trace)
# RelWithDebInfo without NDEBUG, so that the software path checks its value ranges.
cmake -S . -B build-ld128 -DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g" \
    -DBAHNWENDER_BUILD_BENCHMARKS=OFF -DCMAKE_CXX_FLAGS=-mlong-double-128
cmake --build build-ld128 -j"$(nproc)" --target "${targets[@]}"
ctest --test-dir build-ld128 -L tracer --output-on-failure -j"$(nproc)"
