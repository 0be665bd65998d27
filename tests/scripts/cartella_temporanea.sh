#!/usr/bin/env bash
# The tests leave nothing of theirs in the temporary folders once they are done.
#   cartella_temporanea.sh nota NOTA CARTELLA PYTHON       before the first test
#   cartella_temporanea.sh confronta NOTA CARTELLA PYTHON  after the last
# Every test runs with CARTELLA, a folder of the build, as its temporary
# folder (TMPDIR) and no runtime folder (tests/CMakeLists.txt): the
# sessions, the private folders and whatever their programs make there.
# "nota" removes the dead pipes that earlier runs cut short (Ctrl-C) left in
# /tmp, makes CARTELLA anew, notes this user's pipes in /tmp and starts the
# watcher that lists the session folders and the tests' LibreOffice folders
# made in it (cartella_temporanea.py). "confronta" names what CARTELLA still
# holds, and the pipes in /tmp that appeared since, whose names are the ones
# the suite's sessions and profiles give them (LibreOffice puts its pipes
# into /tmp whatever the temporary folder), and the processes still running
# whose temporary folder is in CARTELLA (ending them); then it removes
# CARTELLA, and the dead pipes of the run. A run cut short leaves the watcher's list of
# its folders: the next "nota" removes what it names that nothing listens
# on, and keeps the folders whose pipes still live for the run after (the
# list of earlier runs, NOTA.precedenti). What other programs of the machine
# make in /tmp meanwhile, this user's or another's, is not the tests'.
set -euo pipefail
azione="$1"
nota="$2"
cartella="$3"
python="$4"
aiuto="$(dirname "$0")/cartella_temporanea.py"
registro="$nota.registro"
precedenti="$nota.precedenti"
osservatore="$nota.osservatore"
log="$nota.log"

pipe_in_tmp() {
  find /tmp -mindepth 1 -maxdepth 1 -name "OSL_PIPE_$(id -u)_*" -printf '%f\n' | LC_ALL=C sort
}

# Ends the watcher this script started, if it still runs.
ferma_osservatore() {
  if [[ -f "$osservatore" ]]; then
    local pid
    pid=$(<"$osservatore")
    if [[ "$pid" =~ ^[0-9]+$ ]] && tr '\0' ' ' 2>/dev/null <"/proc/$pid/cmdline" | grep -qF "$aiuto osserva $cartella "; then
      kill "$pid" 2>/dev/null || true
    fi
    rm -f "$osservatore"
  fi
}

case "$azione" in
  nota)
    ferma_osservatore
    "$python" "$aiuto" sgombra "$registro" "$precedenti"
    rm -rf "$cartella"
    mkdir -p -m 700 "$cartella"
    pipe_in_tmp > "$nota.tmp"
    mv "$nota.tmp" "$nota"
    : > "$registro"
    # The watcher outlives this script; it ends with the test runner, this
    # script's parent, at the latest.
    "$python" "$aiuto" osserva "$cartella" "$registro" "$PPID" </dev/null >"$log" 2>&1 &
    echo $! > "$osservatore"
    for ((i = 0; i < 600; i++)); do
      grep -qx pronto "$registro" && exit 0
      kill -0 "$(<"$osservatore")" 2>/dev/null || break
      sleep 0.1
    done
    echo "FAIL: the watcher of $cartella did not start:"
    cat "$log"
    ferma_osservatore
    exit 1
    ;;
  confronta)
    trap 'ferma_osservatore; rm -rf "$cartella"; rm -f "$nota" "$registro" "$log"' EXIT
    esito=0
    # Every event before this one read: the list is whole.
    touch "$cartella/.fine"
    for ((i = 0; i < 600; i++)); do
      grep -qx completo "$registro" 2>/dev/null && break
      sleep 0.1
    done
    rm -f "$cartella/.fine"
    if ! grep -qx completo "$registro" 2>/dev/null; then
      echo "FAIL: the watcher of $cartella stopped before the end of the tests:"
      cat "$log" 2>/dev/null || true
      esito=1
    fi
    # Its processes first: one still running may still make files there.
    processi=$("$python" "$aiuto" processi "$cartella")
    if [[ -n "$processi" ]]; then
      echo "FAIL: the tests left running:"
      echo "$processi"
      esito=1
    fi
    lasciati=$(find "$cartella" -mindepth 1 -maxdepth 1 -printf '%f\n' | LC_ALL=C sort)
    if [[ -n "$lasciati" ]]; then
      echo "FAIL: the tests left in $cartella:"
      echo "$lasciati"
      esito=1
    fi
    pipe=$("$python" "$aiuto" pipe "$registro" "$nota")
    if [[ -n "$pipe" ]]; then
      echo "FAIL: the tests left in /tmp:"
      echo "$pipe"
      esito=1
    fi
    # Said; the dead ones go now, the live ones at a later run.
    "$python" "$aiuto" sgombra "$registro" "$precedenti" || esito=1
    exit $esito
    ;;
  *)
    echo "usage: $0 nota|confronta NOTA CARTELLA PYTHON" >&2
    exit 2
    ;;
esac
