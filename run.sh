#!/usr/bin/env bash
# Installs what is missing, builds the program and its sample databases, and
# starts it from its program folder (build/release/program).
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
cmake --preset release -DVANTIX_BUILD_TESTS=OFF -DVANTIX_BUILD_BENCH=OFF >/dev/null
cmake --build --preset release
exec build/release/program/vantix "$@"
