#!/usr/bin/env python3
"""The check after the last test names the processes the tests left running
and ends them (cartella_temporanea.py processi), and only those.

  processi_lasciati.py AIUTO      AIUTO: the path of cartella_temporanea.py

Started here, each with its temporary folder (TMPDIR): in a folder of the
suite's temporary folder, reached directly and through a link, and one
stopped (as a test stops an instance); one that ends within the check's
wait; one whose temporary folder is another (another suite's of the
machine). The first three are named and ended, the others are not named,
and the other suite's runs on.
"""
import os
import signal
import subprocess
import sys
import tempfile


def main():
    aiuto = sys.argv[1]
    base = tempfile.mkdtemp(prefix="vantix-prova-processi-")
    cartella = os.path.join(base, "suite")
    altra = os.path.join(base, "altra")
    for c in (os.path.join(cartella, "sessione"), altra):
        os.makedirs(c)
    collegamento = os.path.join(base, "collegamento")
    os.symlink(cartella, collegamento)

    avviati = []

    def avvia(tmp, secondi=600):
        p = subprocess.Popen(["sleep", str(secondi)], env=dict(os.environ, TMPDIR=tmp))
        avviati.append(p)
        return p

    errori = []
    try:
        lasciati = {
            avvia(os.path.join(cartella, "sessione")): "one in a folder of the suite's",
            avvia(os.path.join(collegamento, "sessione")): "one through a link",
        }
        fermo = avvia(cartella)
        os.kill(fermo.pid, signal.SIGSTOP)
        lasciati[fermo] = "a stopped one"
        breve = avvia(cartella, 2)
        altrui = avvia(altra)
        r = subprocess.run([sys.executable, aiuto, "processi", cartella], capture_output=True, text=True,
                           timeout=300)
        if r.returncode != 0:
            errori.append("processi failed: " + r.stderr)
        nominati = {int(riga.split(" ", 1)[0]) for riga in r.stdout.splitlines() if riga.strip()}
        for p, perche in lasciati.items():
            if p.pid not in nominati:
                errori.append("not named: %s (%d)" % (perche, p.pid))
            try:
                p.wait(timeout=60)
            except subprocess.TimeoutExpired:
                errori.append("not ended: %s (%d)" % (perche, p.pid))
        for p, perche in ((breve, "one that ended within the wait"), (altrui, "another suite's")):
            if p.pid in nominati:
                errori.append("named: %s (%d)" % (perche, p.pid))
        if altrui.poll() is not None:
            errori.append("another suite's process was ended")
    finally:
        for p in avviati:
            if p.poll() is None:
                p.kill()
            p.wait()
        os.unlink(collegamento)
        for c in (os.path.join(cartella, "sessione"), cartella, altra, base):
            os.rmdir(c)
    for e in errori:
        print("FAIL: " + e)
    sys.exit(1 if errori else 0)


if __name__ == "__main__":
    main()
