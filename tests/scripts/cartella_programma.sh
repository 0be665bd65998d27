#!/usr/bin/env bash
# The build's program folder is as built after the tests: each test works on
# a private copy of it, never runs the program or the probe on it.
#   cartella_programma.sh nota FOLDER NOTE       before the first test: what
#                                                FOLDER holds, into NOTE
#   cartella_programma.sh confronta FOLDER NOTE  after the last: compared with
#                                                NOTE, which goes
# Of each entry: its path, kind, size and time of last change (to the
# nanosecond), and a file's bytes (their SHA-256). The comparison names every
# entry changed, gone or made.
set -euo pipefail
azione="$1"
cartella="$2"
nota="$3"
stato() {
  cd "$cartella"
  find . -printf '%p\t%y\t%s\t%T@\n' | LC_ALL=C sort
  find . -type f -print0 | LC_ALL=C sort -z | xargs -0 -r sha256sum
}
case "$azione" in
  nota)
    stato > "$nota.tmp"
    mv "$nota.tmp" "$nota"
    ;;
  confronta)
    trap 'rm -f "$nota"' EXIT
    if ! differenze=$(diff "$nota" <(stato)); then
      echo "FAIL: the program folder $cartella is no longer as built (< before the tests, > after):"
      echo "$differenze"
      exit 1
    fi
    ;;
  *)
    echo "usage: $0 nota|confronta FOLDER NOTE" >&2
    exit 2
    ;;
esac
