#!/usr/bin/env bash
# The temporary folder holds nothing the tests made once they are done.
#   cartella_temporanea.sh nota NOTE       before the first test: the names
#                                          of the kinds below already there
#   cartella_temporanea.sh confronta NOTE  after the last: any other is named
# The kinds are what the tests' programs make there: LibreOffice's pipes
# (OSL_PIPE_<uid>_...) and temporary folders (lu*.tmp), Qt's runtime folder of
# the user, session folders and the tests' private folders (vantix*, and the
# hidden ones a session folder is made in). Only the temporary folder's own
# entries are looked at, by name: what another program of the machine makes
# there meanwhile under another name is not the tests'.
set -euo pipefail
azione="$1"
nota="$2"
cartella="${TMPDIR:-/tmp}"
elenco() {
  find "$cartella" -mindepth 1 -maxdepth 1 \( -name "OSL_PIPE_$(id -u)_*" -o -name 'lu*.tmp' \
    -o -name "runtime-$(id -un)" -o -name 'vantix*' -o -name '.vantix*' \) -printf '%f\n' | LC_ALL=C sort
}
case "$azione" in
  nota)
    elenco > "$nota.tmp"
    mv "$nota.tmp" "$nota"
    ;;
  confronta)
    trap 'rm -f "$nota"' EXIT
    if lasciati=$(LC_ALL=C comm -13 "$nota" <(elenco)) && [[ -n "$lasciati" ]]; then
      echo "FAIL: the tests left in $cartella:"
      echo "$lasciati"
      exit 1
    fi
    ;;
  *)
    echo "usage: $0 nota|confronta NOTE" >&2
    exit 2
    ;;
esac
