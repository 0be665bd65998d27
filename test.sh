#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
echo "test.sh: checking the Debian packages the program and its tests need"
scripts/install-deps.sh
echo "test.sh: configuring the build in build/test (about a minute the first time)"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "test.sh: building the program, its tools and its tests in build/test"
cmake --build build/test -j "$(nproc)"
echo "test.sh: running the tests"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build/test --output-on-failure -j "$(nproc)" "$@"
