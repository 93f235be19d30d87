#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (in
# build-test/) and runs every test; then builds the Release that ./run.sh
# ships (in build/) with every test that opens no window, and runs those
# there too, so that what is shipped is what is tested (the optimiser of a
# Release build may compute differently). Windows go to a virtual display
# of their own.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZE=ON
cmake --build build-test
# The very configure line of ./run.sh: the two scripts share build/ without
# reconfiguring it back and forth; ./run.sh builds only the program's targets.
# The window tests run in the sanitizer build only.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVORN_BUILD_TESTS=ON -DVORN_BUILD_GUI_TESTS=OFF
cmake --build build
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:strict_string_checks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
# Both runs report, whichever fails first.
status=0
ctest --test-dir build-test --output-on-failure -j "$(nproc)" || status=1
ctest --test-dir build --output-on-failure -j "$(nproc)" || status=1
exit "$status"
