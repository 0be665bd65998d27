#!/usr/bin/env bash
# ./run.sh and the brand of the build: run in a copy of the script with a
# cmake that records its arguments and builds a program that says where it
# was started from. Without VANTIX_BRAND the build's own brand in
# build/release; with it, that brand word passed to the build option
# VANTIX_BRAND, in a folder of its own.
set -euo pipefail
sorgente="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/src/scripts" "$tmp/bin"
cp "$sorgente/run.sh" "$tmp/src/"
printf '#!/bin/sh\n' > "$tmp/src/scripts/install-deps.sh"
cat > "$tmp/bin/cmake" <<'STUB'
#!/usr/bin/env bash
printf '%s|' "$@" >> "$REGISTRO"
printf '\n' >> "$REGISTRO"
if [[ "$1" == --build ]]; then
  cartella="$2"
  [[ "$2" == --preset ]] && cartella="build/$3"
  mkdir -p "$cartella/program"
  printf '#!/bin/sh\necho "started $0 $*"\n' > "$cartella/program/vantix"
  chmod +x "$cartella/program/vantix"
fi
STUB
chmod +x "$tmp/src/scripts/install-deps.sh" "$tmp/bin/cmake"
export PATH="$tmp/bin:$PATH" REGISTRO="$tmp/cmake.log"
errori=0
verifica() {  # what, expected, actual
  if [[ "$3" != *"$2"* ]]; then
    echo "FAIL: $1: expected to contain [$2], got [$3]"
    errori=1
  fi
}

: > "$REGISTRO"
uscita=$(env -u VANTIX_BRAND "$tmp/src/run.sh" --folder x)
registro=$(cat "$REGISTRO")
verifica "build's brand: configuration" "--preset|release|-U|VANTIX_BRAND|" "$registro"
verifica "build's brand: build" "--build|build/release|" "$registro"
verifica "build's brand: program" "/build/release/program/vantix --folder x" "$uscita"
# It says what it does before each step that takes a while.
verifica "build's brand: what it does" "run.sh: configuring the build in build/release" "$uscita"
verifica "build's brand: what it does" "run.sh: building the program" "$uscita"

: > "$REGISTRO"
uscita=$(VANTIX_BRAND="Zirel Estero" "$tmp/src/run.sh")
registro=$(cat "$REGISTRO")
verifica "another brand: configuration" "--preset|release|-B|build/release-Zirel_Estero|-DVANTIX_BRAND=Zirel Estero|" "$registro"
verifica "another brand: build" "--build|build/release-Zirel_Estero|" "$registro"
verifica "another brand: program" "/build/release-Zirel_Estero/program/vantix" "$uscita"
exit $errori
