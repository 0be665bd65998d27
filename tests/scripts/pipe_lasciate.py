#!/usr/bin/env python3
"""A run of the suite removes the dead pipes that its own runs cut short left
in /tmp, and only those (cartella_temporanea.py sgombra, which the check
before the first test runs).

  pipe_lasciate.py AIUTO      AIUTO: the path of cartella_temporanea.py

A run cut short left the watcher's list of its folders: a session folder and
a folder of the tests' LibreOffice. Planted in /tmp: dead pipes of both
kinds named after them (a session's engine pipe, the pipes of the profiles,
the tests' own pipe) and a plain file named so; live ones of both kinds, and
one whose process listens in a network namespace of its own (not listed
here) with its queue of connections full, on which a sweep must not wait; dead
ones named after a folder the run did not list; one made after the run
ended (another suite's of the machine); a link; where the test runs as root,
another user's. Only the dead ones of the run go; the folders whose pipes
still live are kept for a later run, whose removal takes those pipes once
nothing listens on them.

It works in a folder of its own in the suite's temporary folder (TMPDIR),
where the suite's watcher lists the folders it makes: whatever it plants in
/tmp is named after one of them, so that a run of this test that is cut
short is cleaned up as the suite's.
"""
import importlib.util
import os
import random
import shutil
import socket
import subprocess
import sys
import tempfile
import time


def modulo(percorso):
    spec = importlib.util.spec_from_file_location("cartella_temporanea", percorso)
    m = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(m)
    return m


def main():
    aiuto = sys.argv[1]
    ct = modulo(aiuto)
    uid = os.getuid()
    prefisso = "/tmp/OSL_PIPE_%d_" % uid
    base = tempfile.mkdtemp(prefix="vantix-prova-pipe-")
    numero = lambda: str(random.randrange(1000000))
    sessione = os.path.join(base, "vantix-%d-%s" % (os.getpid(), numero()))
    lo = os.path.join(base, "vantix-lo-%d-%s" % (os.getpid(), numero()))
    altra = os.path.join(base, "vantix-%d-%s" % (os.getpid(), numero()))
    for c in (sessione, lo, altra):
        os.mkdir(c)
    n = os.path.basename
    ora = time.time()
    fine = ora - 60  # the end of the run cut short
    registro = os.path.join(base, "nota.registro")
    precedenti = os.path.join(base, "nota.precedenti")
    with open(registro, "w", encoding="utf-8") as f:
        f.write("pronto\n%s\n%s\n%s\n" % (sessione, lo, ct.TERMINATO))
    os.utime(registro, (fine, fine))

    piantate = []
    vive = []

    def presa(nome, quando=ora - 120, viva=False):
        p = prefisso + nome
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        s.bind(p)
        piantate.append(p)
        if viva:
            s.listen(1)
            vive.append(s)
        else:
            s.close()
        os.utime(p, (quando, quando))
        return p

    altrove = []

    def presa_altrove(nome):
        """A live pipe whose process listens in a network namespace of its
        own, so that this one's /proc/net/unix does not list it, and whose
        queue of connections is full (one it never takes): a connect that
        waits for it would wait for ever. None where no process may have a
        namespace of its own."""
        p = prefisso + nome
        # The connection that fills the queue is made there too: the socket
        # the system makes for a connection waiting in the queue is of the
        # connecting process's namespace, and its /proc/net/unix lists it
        # under the pipe's path.
        ascolta = ("import socket, sys\n"
                   "s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)\n"
                   "s.bind(sys.argv[1])\n"
                   "s.listen(0)\n"
                   "c = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)\n"
                   "c.setblocking(False)\n"
                   "c.connect(sys.argv[1])\n"
                   "print('pronto', flush=True)\n"
                   "sys.stdin.read()\n")
        try:
            processo = subprocess.Popen(["unshare", "--user", "--map-root-user", "--net", sys.executable, "-c",
                                         ascolta, p], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.DEVNULL, text=True)
        except OSError:
            return None
        if processo.stdout.readline().strip() != "pronto":
            processo.wait()
            return None
        piantate.append(p)
        altrove.append(processo)
        os.utime(p, (ora - 120, ora - 120))
        return p

    def fine_altrove():
        for processo in altrove:
            processo.stdin.close()
            processo.wait()
        altrove.clear()

    def file(nome):
        p = prefisso + nome
        with open(p, "w") as f:
            f.write("x")
        piantate.append(p)
        os.utime(p, (ora - 120, ora - 120))
        return p

    def collegamento(nome, a):
        p = prefisso + nome
        os.symlink(a, p)
        piantate.append(p)
        os.utime(p, (ora - 120, ora - 120), follow_symlinks=False)
        return p

    profilo = lambda cartella, nome: ct.pipe_del_profilo(os.path.join(cartella, nome))
    errori = []
    try:
        vanno = {
            presa(n(sessione) + "-5"): "a session's engine pipe, dead",
            presa(profilo(sessione, "libreoffice")): "the pipe of a session's profile, dead",
            presa(profilo(lo, "uno")): "the pipe of the tests' profile, dead",
            presa("vantix-%d-%s" % (os.getpid(), n(lo))): "the tests' own pipe, dead",
            file("vantix-avanzi-file-" + n(sessione)): "a plain file named after the run",
        }
        viva_sessione = presa(n(sessione) + "-6", viva=True)
        viva_lo = presa(profilo(lo, "conversioni"), viva=True)
        viva_altrove = presa_altrove(n(sessione) + "-12")
        if viva_altrove is None:
            print("no process may listen in a network namespace of its own here: "
                  "no live pipe that /proc/net/unix does not list")
        restano = {
            viva_sessione: "a session's engine pipe, live",
            viva_lo: "the pipe of the tests' profile, live",
            presa(n(altra) + "-5"): "a dead pipe named after a folder the run did not list",
            presa(profilo(altra, "libreoffice")): "the dead pipe of a profile the run did not list",
            presa(n(sessione) + "-7", quando=ora): "a dead pipe made after the run ended",
        }
        bersaglio = presa(n(altra) + "-9")
        restano[bersaglio] = "what a link points to"
        if viva_altrove:
            restano[viva_altrove] = "a pipe live in another network namespace, its queue full"
        restano[collegamento(n(sessione) + "-8", bersaglio)] = "a link named after the run"
        altrui = []
        if uid == 0:
            # Another user's: named after the run with this user's prefix,
            # and with its own.
            altrui = [presa(n(sessione) + "-10"), presa(n(sessione) + "-11")]
            os.chown(altrui[0], 65534, 65534)
            propria = "/tmp/OSL_PIPE_65534_%s-5" % n(sessione)
            os.rename(altrui[1], propria)
            piantate[piantate.index(altrui[1])] = propria
            altrui[1] = propria
            os.chown(propria, 65534, 65534)
            for p in altrui:
                os.utime(p, (ora - 120, ora - 120))
                restano[p] = "another user's dead pipe"

        def sgombra():
            # A minute is far beyond what a sweep takes: past it, the sweep
            # waits on a pipe.
            try:
                r = subprocess.run([sys.executable, aiuto, "sgombra", registro, precedenti], capture_output=True,
                                   text=True, timeout=60)
            except subprocess.TimeoutExpired:
                errori.append("sgombra still waited after a minute")
                return
            if r.returncode != 0:
                errori.append("sgombra failed: " + r.stderr)

        c_e = lambda p: os.path.lexists(p)
        sgombra()
        for p, perche in vanno.items():
            if c_e(p):
                errori.append("should have gone: %s (%s)" % (p, perche))
        for p, perche in restano.items():
            if not c_e(p):
                errori.append("should have stayed: %s (%s)" % (p, perche))
        if os.path.exists(registro):
            errori.append("the list of the run cut short was not taken")
        tenute = {r.partition(" ")[2] for r in ct.righe(precedenti)}
        if not {sessione, lo} <= tenute:
            errori.append("the folders of the live pipes were not kept for a later run: %s" % sorted(tenute))

        # The live ones, once nothing listens on them, go at a later run.
        for s in vive:
            s.close()
        vive.clear()
        fine_altrove()
        sgombra()
        for p in (viva_sessione, viva_lo) + ((viva_altrove,) if viva_altrove else ()):
            if c_e(p):
                errori.append("should have gone once dead: " + p)
        for p, perche in restano.items():
            if p not in (viva_sessione, viva_lo, viva_altrove) and not c_e(p):
                errori.append("should have stayed at the later run: %s (%s)" % (p, perche))
    finally:
        fine_altrove()
        for s in vive:
            s.close()
        for p in piantate:
            try:
                os.unlink(p)
            except FileNotFoundError:
                pass
        shutil.rmtree(base)
    for e in errori:
        print("FAIL: " + e)
    sys.exit(1 if errori else 0)


if __name__ == "__main__":
    main()
