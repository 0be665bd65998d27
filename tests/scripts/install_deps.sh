#!/usr/bin/env bash
# scripts/install-deps.sh on a machine that has none of the packages, with
# dpkg-query, apt-get and id that record instead of installing: every
# package the program needs to run is installed, the desktop's document
# opener among them (the documents the program writes open with it), and
# the document tools without their recommended packages.
set -euo pipefail
sorgente="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/bin"
printf '#!/bin/sh\nexit 1\n' > "$tmp/bin/dpkg-query"
printf '#!/bin/sh\necho 0\n' > "$tmp/bin/id"
cat > "$tmp/bin/apt-get" <<'STUB'
#!/usr/bin/env bash
printf '%s|' "$@" >> "$REGISTRO"
printf '\n' >> "$REGISTRO"
STUB
chmod +x "$tmp/bin/"*
export PATH="$tmp/bin:$PATH" REGISTRO="$tmp/apt-get.log"
: > "$REGISTRO"
bash "$sorgente/scripts/install-deps.sh" > /dev/null
errori=0
verifica() {  # what, pattern the line of the installation must match
  if ! grep -Eq "$2" "$REGISTRO"; then
    echo "FAIL: $1: no line of apt-get matches [$2]:"
    cat "$REGISTRO"
    errori=1
  fi
}
verifica "the document opener, with the program's packages" '^install\|-y\|-qq\|([^|]*\|)*xdg-utils\|'
verifica "the program's packages with their recommended ones" '^install\|-y\|-qq\|cmake\|'
verifica "the document tools without" '^install\|-y\|-qq\|--no-install-recommends\|libreoffice-calc-nogui\|'
if grep -E -- '--no-install-recommends.*xdg-utils' "$REGISTRO" > /dev/null; then
  echo "FAIL: xdg-utils without the packages it recommends (the MIME tools xdg-open falls back on)"
  errori=1
fi
exit $errori
