#!/usr/bin/env bash
# Installs what is missing, builds the program and its sample databases, and
# starts it from its program folder (build/release/program).
#
# The brand the program presents is fixed when it is built: VANTIX_BRAND
# names another brand word of the brand table (e.g. VANTIX_BRAND=Palvin
# ./run.sh), built in a folder of its own, build/release-<word>.
set -euo pipefail
cd "$(dirname "$0")"
echo "run.sh: checking the Debian packages the program needs"
scripts/install-deps.sh
marchio="${VANTIX_BRAND:-}"
if [[ -z "$marchio" ]]; then
  cartella=build/release
  echo "run.sh: configuring the build in $cartella (about a minute the first time)"
  # The build's own brand, whatever an earlier configuration of the folder chose.
  cmake --preset release -U VANTIX_BRAND -DVANTIX_BUILD_TESTS=OFF -DVANTIX_BUILD_BENCH=OFF >/dev/null
else
  cartella="build/release-${marchio// /_}"
  echo "run.sh: configuring the build of the brand $marchio in $cartella (about a minute the first time)"
  cmake --preset release -B "$cartella" -DVANTIX_BRAND="$marchio" \
    -DVANTIX_BUILD_TESTS=OFF -DVANTIX_BUILD_BENCH=OFF >/dev/null
fi
echo "run.sh: building the program, its databases and its workbooks in $cartella"
cmake --build "$cartella"
echo "run.sh: starting $cartella/program/vantix"
exec "$cartella/program/vantix" "$@"
