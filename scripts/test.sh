#!/usr/bin/env bash
# Installs what is missing, builds everything with AddressSanitizer and UndefinedBehavior-
# Sanitizer and warnings as errors, runs every test, then runs the threaded tests and the page
# tests that drive batches again under ThreadSanitizer, runs every fuzz target briefly, checks the
# formatting and that no include points up the layers, then builds, installs, uses and removes
# the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-test-deps.sh
jobs=$(nproc)

cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLUMICORD_ASAN=ON -DLUMICORD_WERROR=ON
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan --output-on-failure -j "$jobs"

cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMICORD_TSAN=ON \
    -DLUMICORD_WERROR=ON -DLUMICORD_BUILD_UI=ON -DLUMICORD_BUILD_BENCH=OFF
cmake --build build/tsan -j "$jobs"
# TSan needs a fixed address layout on kernels with high mmap randomisation. The page tests
# that drive batches (tsan-ui) run too; Qt itself is not instrumented, see the suppressions.
TSAN_OPTIONS="suppressions=$PWD/tests/tsan-qt.supp" setarch "$(uname -m)" -R \
    ctest --test-dir build/tsan -L 'threaded|tsan-ui' --output-on-failure -j "$jobs"

scripts/fuzz-smoke.sh
scripts/check-format.sh
scripts/check-layers.sh
scripts/package-test.sh
echo "All tests passed."
