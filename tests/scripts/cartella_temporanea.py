#!/usr/bin/env python3
"""What the suite makes, for tests/scripts/cartella_temporanea.sh.

  cartella_temporanea.py osserva CARTELLA REGISTRO PROVA
      While the suite runs: lists in REGISTRO, one path a line, every
      session folder ("vantix-<pid>-<n>") and every private LibreOffice
      folder of the tests ("vantix-lo-<pid>-<n>") made in the suite's
      temporary folder CARTELLA or in a folder of it up to three levels
      down (the tests make session folders in folders of their own there),
      by the path with every link resolved. It reads each folder up to that
      depth as soon as it is made (what it already holds), and all of them
      again when events were lost; a folder deeper it never opens (a test
      that counts the openings of its folders makes them deeper:
      tests/test_avanzi.cpp). It writes "pronto" once it
      watches, and "completo" and ends once a file named ".fine" is made in
      CARTELLA (every earlier event read by then); it ends without it when
      the process PROVA (the test runner) has ended.
  cartella_temporanea.py pipe REGISTRO NOTA
      Prints the pipes of this user in /tmp, not named in NOTA, that the
      suite's sessions and profiles name: a name that holds a listed
      folder's name ("OSL_PIPE_<uid>_vantix-<pid>-<n>-<k>", the tests' own
      "..._vantix-<pid>-vantix-lo-<pid>-<n>"), or LibreOffice's pipe of a
      profile in a listed folder ("..._SingleOfficeIPC_" and the MD5 digest
      of the profile's URL as UTF-16, each byte in hex without a leading
      zero: the session's "libreoffice", the tests' "uno" and
      "conversioni").
  cartella_temporanea.py sgombra REGISTRO PRECEDENTI
      Before the first test, what earlier runs cut short (Ctrl-C) left in
      /tmp; after the last, what this run left (once the check has named
      it). The folders REGISTRO lists (a run cut short leaves it) are added
      to PRECEDENTI, one line each, "<the run's end> <folder>", and REGISTRO
      goes. Then each file of this user in /tmp named as such a folder's
      pipe (as "pipe" above knows them), made before its run ended, goes
      where nothing listens on it (a socket whose process has ended, or a
      plain file): never a link, never another user's file, never a pipe a
      process listens on, never one made since (by another suite of the
      machine). PRECEDENTI keeps the folders whose pipes are still there (a
      live pipe, to be tried again at the next run).
  cartella_temporanea.py processi CARTELLA
      After the last test: prints, one a line, the processes of this user
      still running whose temporary folder (TMPDIR) is CARTELLA or a folder
      in it, which every test and whatever it starts has (LibreOffice
      included, whose temporary folder is its session's or its profile's),
      once each has had half a minute to end; then ends them.
Other programs of the machine, whoever runs them, make their own names:
what they make in /tmp meanwhile is never the suite's, nor are their
processes, whose temporary folder is another.
"""
import ctypes
import ctypes.util
import errno
import hashlib
import os
import re
import select
import socket
import stat
import struct
import sys
import time
import urllib.parse

# A session folder or a private LibreOffice folder of the tests, by its name.
CARTELLA = re.compile(r"vantix-(?:lo-)?[0-9]+-[0-9]+")
# Such a name inside a pipe's name.
NEL_NOME = re.compile(r"(?<![0-9A-Za-z])vantix-(?:lo-)?[0-9]+-[0-9]+(?![0-9])")
# The folders a session folder is made in: a session folder (and the hidden
# one it is made as) holds none.
PROFONDITA = 3
FINE = ".fine"
# The watcher's last line: the run it watched has ended.
TERMINATO = "terminato"

IN_CREATE, IN_MOVED_TO = 0x100, 0x80
IN_Q_OVERFLOW, IN_IGNORED, IN_ISDIR = 0x4000, 0x8000, 0x40000000
IN_ONLYDIR, IN_DONT_FOLLOW, IN_CLOEXEC = 0x1000000, 0x2000000, 0o2000000
EVENTO = struct.Struct("iIII")


class Osservatore:
    def __init__(self, cartella, registro):
        self.libc = ctypes.CDLL(ctypes.util.find_library("c"), use_errno=True)
        self.fd = self.libc.inotify_init1(IN_CLOEXEC)
        if self.fd < 0:
            raise OSError(ctypes.get_errno(), "inotify_init1")
        self.radice = os.path.realpath(cartella)
        self.cartelle = {}  # watch -> folder
        self.registro = registro
        self.visti = set()

    def segna(self, percorso):
        if percorso not in self.visti:
            self.visti.add(percorso)
            self.registro.write(percorso + "\n")
            self.registro.flush()

    def profondita(self, cartella):
        relativa = os.path.relpath(cartella, self.radice)
        return 0 if relativa == "." else relativa.count("/") + 1

    def guarda(self, cartella):
        """Watches `cartella`, then looks at what it already holds."""
        if self.profondita(cartella) > PROFONDITA:
            return
        w = self.libc.inotify_add_watch(self.fd, os.fsencode(cartella),
                                        IN_CREATE | IN_MOVED_TO | IN_ONLYDIR | IN_DONT_FOLLOW)
        if w < 0:
            # Gone meanwhile; or no watch left (said once, in the log).
            if ctypes.get_errno() == 28:
                print("cartella_temporanea.py: no inotify watch left for " + cartella, file=sys.stderr)
            return
        self.cartelle[w] = cartella
        try:
            voci = list(os.scandir(cartella))
        except OSError:
            return
        for v in voci:
            self.nuova(cartella, v.name, v.is_dir(follow_symlinks=False))

    def nuova(self, cartella, nome, e_cartella):
        percorso = os.path.join(cartella, nome)
        if CARTELLA.fullmatch(nome):
            self.segna(percorso)
        elif e_cartella and not nome.startswith(".vantix-"):
            self.guarda(percorso)

    def osserva(self, prova):
        try:
            self.guarda(self.radice)
            self.registro.write("pronto\n")
            self.registro.flush()
            self.segui(prova)
        finally:
            # The run's end: what it made in /tmp was made before it.
            self.registro.write(TERMINATO + "\n")
            self.registro.flush()

    def segui(self, prova):
        while True:
            pronti, _, _ = select.select([self.fd], [], [], 1.0)
            if not pronti:
                if not vivo(prova):
                    return
                continue
            dati = os.read(self.fd, 1 << 16)
            i = 0
            while i < len(dati):
                w, maschera, _, lunghezza = EVENTO.unpack_from(dati, i)
                nome = dati[i + EVENTO.size:i + EVENTO.size + lunghezza].split(b"\0", 1)[0]
                nome = os.fsdecode(nome)
                i += EVENTO.size + lunghezza
                if maschera & IN_Q_OVERFLOW:
                    # Events were lost: what the folders hold now.
                    print("cartella_temporanea.py: events lost, folders looked at again", file=sys.stderr)
                    self.guarda(self.radice)
                    continue
                if maschera & IN_IGNORED:
                    self.cartelle.pop(w, None)
                    continue
                cartella = self.cartelle.get(w)
                if cartella is None:
                    continue
                if cartella == self.radice and nome == FINE:
                    self.registro.write("completo\n")
                    self.registro.flush()
                    return
                self.nuova(cartella, nome, bool(maschera & IN_ISDIR))


def vivo(pid):
    try:
        os.kill(pid, 0)
        return True
    except ProcessLookupError:
        return False
    except PermissionError:
        return True


def url(percorso):
    """The file URL of a path, as LibreOffice writes it."""
    return "file://" + urllib.parse.quote(percorso, safe="/-_.!~*'():@&=+$,")


def pipe_del_profilo(profilo):
    somma = hashlib.md5(url(profilo).encode("utf-16-le")).digest()
    return "SingleOfficeIPC_" + "".join(format(b, "x") for b in somma)


def righe(file):
    try:
        with open(file, encoding="utf-8") as f:
            return f.read().splitlines()
    except FileNotFoundError:
        return []


def cartelle_del_registro(registro):
    return [r for r in righe(registro) if r.startswith("/")]


class Nomi:
    """The names of pipes in /tmp that the folders `cartelle` give."""

    def __init__(self, cartelle):
        self.nomi = {os.path.basename(c) for c in cartelle}
        self.proprie = set()
        for c in cartelle:
            profili = ["uno", "conversioni"] if os.path.basename(c).startswith("vantix-lo-") else ["libreoffice"]
            for p in profili:
                self.proprie.add(pipe_del_profilo(os.path.join(c, p)))

    def nomina(self, resto):
        """Whether a pipe named "OSL_PIPE_<uid>_" + `resto` is named after the folders."""
        return resto in self.proprie or any(n in self.nomi for n in NEL_NOME.findall(resto))


def pipe_dell_utente():
    """This user's files in /tmp named as pipes: (name, the rest of the name after the prefix, lstat)."""
    uid = os.getuid()
    prefisso = "OSL_PIPE_%d_" % uid
    for voce in os.scandir("/tmp"):
        if not voce.name.startswith(prefisso):
            continue
        try:
            st = voce.stat(follow_symlinks=False)
        except OSError:
            continue
        if st.st_uid == uid:
            yield voce.name, voce.name[len(prefisso):], st


def pipe(registro, nota):
    nomi = Nomi(cartelle_del_registro(registro))
    prima = set(righe(nota))
    trovate = [n for n, resto, _ in pipe_dell_utente() if n not in prima and nomi.nomina(resto)]
    for t in sorted(trovate):
        print(t)


def in_ascolto():
    """The paths of the sockets a process listens on, as /proc/net/unix lists them."""
    percorsi = set()
    for riga in righe("/proc/net/unix")[1:]:
        campi = riga.split(None, 7)
        if len(campi) == 8:
            percorsi.add(campi[7])
    return percorsi


def morta(percorso, st, ascolto):
    """Whether nothing listens on the file at `percorso` (lstat `st`)."""
    if stat.S_ISREG(st.st_mode):
        return True
    if not stat.S_ISSOCK(st.st_mode) or percorso in ascolto:
        return False
    # Not listed: maybe a process of another network namespace listens. The
    # connection is not waited for: a listener whose queue is full lets a
    # blocking connect wait until it takes one, however long, where a
    # connect that does not wait answers "would block" (EAGAIN): alive.
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.setblocking(False)
    try:
        s.connect(percorso)
    except OSError as e:
        return e.errno == errno.ECONNREFUSED
    finally:
        s.close()
    return False


def sgombra(registro, precedenti):
    # Each earlier run: its end, and its folders.
    corse = {}
    for r in righe(precedenti):
        fine, _, cartella = r.partition(" ")
        try:
            corse.setdefault(float(fine), []).append(cartella)
        except ValueError:
            continue
    if os.path.exists(registro):
        elenco = righe(registro)
        fine = os.stat(registro).st_mtime if TERMINATO in elenco else time.time()
        corse.setdefault(fine, []).extend(cartelle_del_registro(registro))
    ascolto = in_ascolto()
    restano = {}
    for fine, cartelle in corse.items():
        nomi = Nomi(cartelle)
        for nome, resto, st in pipe_dell_utente():
            if not nomi.nomina(resto):
                continue
            percorso = os.path.join("/tmp", nome)
            if st.st_mtime <= fine and morta(percorso, st, ascolto):
                try:
                    os.unlink(percorso)
                    continue
                except OSError:
                    pass
            # Still there: its run's folders are kept for the next run.
            restano[fine] = cartelle
    testo = "".join("%r %s\n" % (fine, c) for fine, cartelle in sorted(restano.items()) for c in cartelle)
    with open(precedenti + ".tmp", "w", encoding="utf-8") as f:
        f.write(testo)
    os.replace(precedenti + ".tmp", precedenti)
    if os.path.exists(registro):
        os.unlink(registro)


def ambiente(pid):
    """The environment of the process `pid` (empty where it cannot be read: another user's, a zombie's)."""
    try:
        with open("/proc/%d/environ" % pid, "rb") as f:
            voci = f.read().split(b"\0")
    except OSError:
        return {}
    return dict(v.split(b"=", 1) for v in voci if b"=" in v)


def in_corso(pid):
    """Whether the process `pid` runs: not ended, not a zombie, not dying of a SIGKILL it has been sent."""
    try:
        with open("/proc/%d/stat" % pid, "rb") as f:
            stato = f.read().rsplit(b")", 1)[1].split()[0]
        with open("/proc/%d/status" % pid, "rb") as f:
            righe = dict(r.split(b":", 1) for r in f.read().splitlines() if b":" in r)
    except (OSError, IndexError):
        return False
    if stato in (b"Z", b"X", b"x"):
        return False
    uccidere = 1 << (9 - 1)
    return not any(int(righe.get(k, b"0").strip() or b"0", 16) & uccidere for k in (b"SigPnd", b"ShdPnd"))


def della_suite(cartella):
    """The processes of this user whose temporary folder lies in `cartella`: pid -> command line."""
    radice = os.path.realpath(cartella)
    uid = os.getuid()
    trovati = {}
    for voce in os.listdir("/proc"):
        if not voce.isdigit() or int(voce) == os.getpid():
            continue
        pid = int(voce)
        try:
            if os.stat("/proc/%d" % pid).st_uid != uid:
                continue
        except OSError:
            continue
        tmp = ambiente(pid).get(b"TMPDIR")
        if not tmp:
            continue
        percorso = os.path.realpath(os.fsdecode(tmp))
        if (percorso == radice or percorso.startswith(radice + os.sep)) and in_corso(pid):
            try:
                with open("/proc/%d/cmdline" % pid, "rb") as f:
                    riga = f.read().replace(b"\0", b" ").decode("utf-8", "replace").strip()
            except OSError:
                continue
            trovati[pid] = riga
    return trovati


def processi(cartella):
    fine = time.monotonic() + 30
    trovati = della_suite(cartella)
    while trovati and time.monotonic() < fine:
        time.sleep(0.2)
        trovati = della_suite(cartella)
    for pid, riga in sorted(trovati.items()):
        print("%d %s" % (pid, riga))
    for pid in trovati:
        try:
            os.kill(pid, 9)
        except OSError:
            pass


def main():
    if len(sys.argv) == 5 and sys.argv[1] == "osserva":
        with open(sys.argv[3], "a", encoding="utf-8") as registro:
            Osservatore(sys.argv[2], registro).osserva(int(sys.argv[4]))
    elif len(sys.argv) == 4 and sys.argv[1] == "pipe":
        pipe(sys.argv[2], sys.argv[3])
    elif len(sys.argv) == 3 and sys.argv[1] == "processi":
        processi(sys.argv[2])
    elif len(sys.argv) == 4 and sys.argv[1] == "sgombra":
        sgombra(sys.argv[2], sys.argv[3])
    else:
        print(__doc__, file=sys.stderr)
        sys.exit(2)


if __name__ == "__main__":
    main()
