#!/usr/bin/env bash
# Builds everything with AddressSanitizer, LeakSanitizer and UBSan in build-asan/ and runs all tests
# there. Any report ends the program that made it with an error, so the test fails.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="${CXX:-g++}" \
    -DBAHNWENDER_SANITIZE=ON -DBAHNWENDER_BUILD_BENCHMARKS=OFF -DBAHNWENDER_BUILD_WEB=OFF
cmake --build build-asan -j"$(nproc)"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:detect_stack_use_after_return=1:check_initialization_order=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The browser tests (label web) run the WebAssembly page, which the sanitizers do not see into;
# scripts/test.sh has run them already.
ctest --test-dir build-asan --output-on-failure -j"$(nproc)" -LE web
