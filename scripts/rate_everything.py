#!/usr/bin/env python3
"""Rates every sample model in every mode of its family at four points and
prints every figure, so that two builds can be compared byte for byte:

    scripts/rate_everything.py > before.txt      (on one build)
    scripts/rate_everything.py > after.txt       (on the other)
    cmp before.txt after.txt

What it rates: every visible family of the sample engineering database (each
row of Famiglie: a family in one version), every mode its Famiglia_Modo row
enables, every model the program lists for it (frminput.Elenco_Macchine),
through the probe's "rate", at four points:

  point 0  the family's default conditions (the _def columns of its LimitiTipo
           row; in "ACS" hot water 45/50 degC, as the main window sets it);
  point 1  every box 1/3 of the way from its default to its maximum;
  point 2  every box 1/3 of the way from its default to its minimum;
  point 3  every box 2/3 of the way from its default to its maximum;

each value rounded to 0.1. The windows refuse a pair of water temperatures
that runs the wrong way (Condizioni::CoppieCaselle: the user's chilled water
and the source's heat-pump water must cool down, the source's condenser water
and the user's hot water warm up, the free-cooling air lie below its water),
so a pair whose two boxes, each moved on its own, would run the wrong way
(any pair, also one the mode does not read) moves as one: both boxes by the same amount, that fraction of the shorter of
their two ways to the limit, keeping the pair's default range. Before it is
rated, each point is typed into the detail window's boxes and put to the
window's check (Mod_main.ControlloTemperatureAcqua): a point it refuses ends
the run with an error. A variable-speed family works at its maximum
frequency at point 0 (as the main window sets it), then at 2/3, 1/3 and 0 of
the way from its minimum to its maximum, each model held to its own range by
Mod_main.ControlloFrequenza. The boxes go into the calculation state as the
detail window reads them for the machine type and mode (CONDIZIONI below);
the rating's own steps (the chilled water of a close-control coil entering at
the lower temperature, the free-cooling coils) are the probe's.

Each block (family version, mode, point) starts from a reset probe, so a
block's figures do not depend on the blocks before it; within a block the
models are rated in the program's order, as "Calcola" rates them. For each
model it prints the probe's answer, every member of RisultatiUnita,
StatoCiclo and RisultatiIdraulici (numbers in their shortest round-trip
text) and the error-log rows the rating wrote (without their date). Each
model of an air-cooled family ("AW") is then given its seasonal efficiency
(Calcolo_ESEER.CalcolaESEER, at its own four load points), printed with
RisultatiESEER and the same groups.

The probe works on a private copy of the three databases of the program
folder (the probe's own folder, or --folder DIR), so the error log of the
built folder is never written and runs in parallel do not meet. It exits
with an error when the probe answers a command with anything unexpected.

Options: --probe PATH (default build/test/program/vantix-probe), --folder DIR,
--db DIR (the text sources of the sample databases, default db/ beside this
script's folder), --output FILE (instead of standard output; the test
RateEverything leaves build/test/rate_everything.txt).
"""
import argparse
import csv
import glob
import os
import shutil
import subprocess
import sys
import tempfile
from fractions import Fraction

RADICE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

GRUPPI = ("RisultatiUnita", "StatoCiclo", "RisultatiIdraulici")
GRUPPI_ESEER = ("RisultatiESEER", "RisultatiUnita", "StatoCiclo", "RisultatiIdraulici")
MODI = ("Raffreddamento", "Riscaldamento", "Freecool", "Raffreddamento_Riscaldamento", "Raffreddamento_ACS",
        "ACS")
CASELLE = ("Text_RH_S_Ev", "txtUTTsaC", "txtUTUrC", "txtUtTw1C", "txtUtTw2C", "txtUtTw1H", "txtUtTw2H",
           "txtUtGlic", "txtDSTsaC", "txtDSTsaH", "txtDSUrC", "txtDsTw1C", "txtDsTw2C", "txtDsTw1H", "txtDsTw2H",
           "txtdsGlic", "txtDSTcond", "txtTaiFc", "txtTwifc")
# The other points: the fraction of the way from the default to the maximum
# (positive) or to the minimum (negative), and the working frequency's
# fraction of the way from the family's minimum to its maximum.
PUNTI = ((Fraction(1, 3), Fraction(2, 3)), (Fraction(-1, 3), Fraction(1, 3)), (Fraction(2, 3), Fraction(0)))

# The pairs of water temperatures the windows check (Condizioni::CoppieCaselle): the first box, the second,
# and the side of the first the second must lie on (-1 below, 1 above).
COPPIE = (("txtUtTw1C", "txtUtTw2C", -1), ("txtDsTw1C", "txtDsTw2C", 1), ("txtUtTw1H", "txtUtTw2H", 1),
          ("txtDsTw1H", "txtDsTw2H", -1), ("txtTwifc", "txtTaiFc", -1))

C = "CondizioniCalcolo."
B = "CondizioniBatteriaAcqua."
# The conditions of each machine type and mode: (types, modes, [(member, box or fixed value)]); the first row
# that holds the type and the mode (no modes: any) applies.
CONDIZIONI = (
    (("AW", "PA"), ("Raffreddamento",),
     [(C + "Tw_in_ev", "txtUtTw1C"), (C + "Tw_out_ev", "txtUtTw2C"), (C + "Tsa_cn", "txtDSTsaC"),
      (C + "Ur_cn", 40), (C + "Glic_ev", "txtUtGlic")]),
    (("AW",), ("Riscaldamento",),
     [(C + "Tsa_ev", "txtDSTsaH"), (C + "Tw_in_cn", "txtUtTw1H"), (C + "Tw_out_cn", "txtUtTw2H"),
      (C + "Ur_ev", "Text_RH_S_Ev"), (C + "Glic_cn", "txtUtGlic")]),
    (("AW",), ("Freecool",),
     [(C + "Tw_in_ev", "txtUtTw1C"), (C + "Tw_out_ev", "txtUtTw2C"), (C + "Tsa_cn", "txtDSTsaC"),
      (C + "Ur_cn", 40), (C + "Ur_ev", 50), (C + "Glic_ev", "txtUtGlic")]),
    (("WW", "PW"), ("Raffreddamento",),
     [(C + "Tw_in_ev", "txtUtTw1C"), (C + "Tw_out_ev", "txtUtTw2C"), (C + "Tw_in_cn", "txtDsTw1C"),
      (C + "Tw_out_cn", "txtDsTw2C"), (C + "Glic_cn", "txtdsGlic"), (C + "Glic_ev", "txtUtGlic")]),
    (("WW", "PW"), ("Riscaldamento",),
     [(C + "Tw_in_cn", "txtUtTw1H"), (C + "Tw_out_cn", "txtUtTw2H"), (C + "Tw_in_ev", "txtDsTw1H"),
      (C + "Tw_out_ev", "txtDsTw2H"), (C + "Glic_cn", "txtUtGlic"), (C + "Glic_ev", "txtdsGlic")]),
    (("PA", "PW"), ("Raffreddamento_Riscaldamento", "Raffreddamento_ACS"),
     [(C + "Tw_in_ev", "txtUtTw1C"), (C + "Tw_out_ev", "txtUtTw2C"), (C + "Tw_in_cn", "txtDsTw1C"),
      (C + "Tw_out_cn", "txtDsTw2C"), (C + "Glic_ev", "txtUtGlic"), (C + "Glic_cn", "txtdsGlic")]),
    (("PA",), ("Riscaldamento",),
     [(C + "Tsa_ev", "txtDSTsaH"), (C + "Tw_in_cn", "txtUtTw1H"), (C + "Tw_out_cn", "txtUtTw2H"),
      (C + "Glic_cn", "txtUtGlic"), (C + "Ur_ev", "Text_RH_S_Ev")]),
    (("PA",), ("ACS",),
     [(C + "Tw_in_cn", "txtUtTw1H"), (C + "Tw_out_cn", "txtUtTw2H"), (C + "Glic_cn", "txtUtGlic"),
      (C + "Ur_ev", "Text_RH_S_Ev"), (C + "Tsa_ev", "txtDSTsaH")]),
    (("PW",), ("ACS",),
     [(C + "Tw_in_cn", "txtUtTw1H"), (C + "Tw_out_cn", "txtUtTw2H"), (C + "Tw_in_ev", "txtDsTw1H"),
      (C + "Tw_out_ev", "txtDsTw2H"), (C + "Glic_ev", "txtdsGlic"), (C + "Glic_cn", "txtUtGlic")]),
    (("AA",), (),
     [(C + "Tsa_ev", "txtUTTsaC"), (C + "Tsa_cn", "txtDSTsaC"), (C + "Ur_ev", "txtUTUrC"),
      (C + "Ur_cn", "txtDSUrC"), (C + "Tc_fissa", "txtDSTcond")]),
    (("WA",), (),
     [(C + "Tsa_ev", "txtUTTsaC"), (C + "Ur_ev", "txtUTUrC"), (C + "Tw_in_cn", "txtDsTw1C"),
      (C + "Tw_out_cn", "txtDsTw2C"), (C + "Glic_cn", "txtdsGlic")]),
    (("WR",), (),
     [(B + "Tsa_batt", "txtUTTsaC"), (B + "Ur_batt", "txtUTUrC"), (C + "Glic_ev", "txtUtGlic"),
      (B + "Tw_in_batt", "txtUtTw1C"), (B + "Tw_out_batt", "txtUtTw2C")]),
)
# A free-cooling version's coil conditions, in every mode.
CONDIZIONI_FRC = [(B + "Tw_in_batt", "txtTwifc"), (B + "Tsa_batt", "txtTaiFc")]


def righe(sorgenti, tabella):
    """The rows of a table in the order the database builder loads them: its own file, then its parts."""
    cartella = os.path.join(sorgenti, "data", "vantix_data")
    file = sorted(glob.glob(os.path.join(cartella, tabella + ".*.csv")))
    propria = os.path.join(cartella, tabella + ".csv")
    if os.path.exists(propria):
        file.insert(0, propria)
    out = []
    for f in file:
        with open(f, newline="", encoding="utf-8") as h:
            # Column names as SQL takes them, without regard to case.
            out.extend({k.lower(): v for k, v in r.items()} for r in csv.DictReader(h))
    return out


def vero(testo):
    return testo not in ("", None) and float(testo) != 0


def testo(valore):
    """A value rounded to 0.1 (halves away from zero), as text."""
    decimi = int(abs(valore) * 10 + Fraction(1, 2))
    segno = "-" if valore < 0 and decimi else ""
    a, b = divmod(decimi, 10)
    return f"{segno}{a}" if b == 0 else f"{segno}{a}.{b}"


class Sonda:
    """One probe process; commands go in a line each, answers come back in order."""

    RIGA, OK, ELENCO = range(3)  # what a command answers: a line, "ok", a count line and that many lines

    def __init__(self, eseguibile, cartella):
        self.p = subprocess.Popen([eseguibile, "--folder", cartella], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  encoding="utf-8", errors="surrogateescape")

    def riga(self):
        r = self.p.stdout.readline()
        if not r:
            sys.exit("rate_everything: the probe ended")
        return r.rstrip("\n")

    def lotto(self, comandi):
        """Sends (command, kind) pairs at once (a block's few kilobytes fit in the pipe) and returns their
        answers; an answer that is not what its kind expects ends the run."""
        self.p.stdin.write("".join(c + "\n" for c, _ in comandi))
        self.p.stdin.flush()
        out = []
        for comando, tipo in comandi:
            r = self.riga()
            if (tipo == Sonda.OK and r != "ok") or (tipo == Sonda.ELENCO and not r.isdigit()):
                sys.exit(f"rate_everything: {comando}: {r}")
            out.append([self.riga() for _ in range(int(r))] if tipo == Sonda.ELENCO else r)
        return out

    def chiedi(self, comando):
        return self.lotto([(comando, Sonda.RIGA)])[0]

    def chiudi(self):
        self.p.stdin.close()
        self.p.wait()


def quotato(t):
    return '"' + t.replace('"', '""') + '"'


def sorgenti(db):
    """What the run needs of the sample data: the visible family versions, and by family its limit row, its
    modes and its frequency range."""
    limiti = {}
    for r in righe(db, "Limiti"):
        limiti.setdefault(r["id_famiglia"], r["idtipolimite"])
    tipi_limite = {}
    for r in righe(db, "LimitiTipo"):
        tipi_limite.setdefault(r["idtipolimite"], r)
    modi = {}
    for r in righe(db, "Famiglia_Modo"):
        modi.setdefault(r["id_famiglia"], [MODI[i] for i in range(len(MODI)) if vero(r[f"optmodo({i})"])])
    compressori = {}
    for r in righe(db, "Compressori"):
        compressori.setdefault(r["id_compr"], r)
    # The supply-frequency range of a family's variable-speed compressors (as Condizioni::RangeFamiglia).
    frequenze = {}
    for r in righe(db, "Macchine"):
        c = compressori.get(r["id_compr1"])
        if c and vero(c["frequenza"]):
            mn, mx = frequenze.get(r["id_famiglia"], (None, None))
            if c["freq_min"]:
                mn = Fraction(c["freq_min"]) if mn is None else min(mn, Fraction(c["freq_min"]))
            if c["freq_max"]:
                mx = Fraction(c["freq_max"]) if mx is None else max(mx, Fraction(c["freq_max"]))
            frequenze[r["id_famiglia"]] = (mn, mx)
    versioni = []
    for r in righe(db, "Famiglie"):
        if not vero(r["visualizza"]):
            continue
        flag = [int(r[k]) for k in ("pdc", "frc", "duetubi", "quattrotubi")]
        # All four version flags: the motor-evaporating version, selected with the flags at 0.
        moto = -1 if flag == [-1, -1, -1, -1] else 0
        if moto:
            flag = [0, 0, 0, 0]
        famiglia = r["id_famiglia"]
        limite = tipi_limite.get(limiti.get(famiglia, "TEC")) or tipi_limite["TEC"]
        versioni.append((famiglia, r["tipo"], r["fluido"], flag, moto, limite, modi.get(famiglia, []),
                         frequenze.get(famiglia)))
    return sorted(versioni, key=lambda v: v[:5])


def punti(limite, modo, frequenza):
    """The four points of a mode: (the boxes' values, the working frequency or None)."""
    default = {k: Fraction(limite[k.lower() + "_def"]) for k in CASELLE if limite[k.lower() + "_def"]}
    if modo == "ACS":
        default["txtUtTw1H"], default["txtUtTw2H"] = Fraction(45), Fraction(50)
    out = [(default, frequenza[1] if frequenza else None)]
    for t, tf in PUNTI:
        verso = 1 if t > 0 else -1

        def via(k):
            """The way from a box's default to its limit on this point's side."""
            lim = limite[k.lower() + ("_max" if t > 0 else "_min")]
            return Fraction(lim) - default[k] if lim else Fraction(0)

        p = {k: d + abs(t) * via(k) for k, d in default.items()}
        for a, b, lato in COPPIE:
            if a in p and b in p and lato * (Fraction(testo(p[b])) - Fraction(testo(p[a]))) <= 0:
                # Each box on its own would turn the pair round: both move by the shorter way.
                comune = verso * min(max(Fraction(0), verso * via(k)) for k in (a, b))
                p[a], p[b] = default[a] + abs(t) * comune, default[b] + abs(t) * comune
        out.append((p, frequenza[0] + tf * (frequenza[1] - frequenza[0]) if frequenza else None))
    return out


def valuta(probe, versioni, cartella):
    """Every block through one probe working in `cartella`; the lines of the output."""
    s = Sonda(probe, cartella)
    out = []

    def seleziona(famiglia, tipo, fluido, flag, moto):
        comandi = [("reset", Sonda.OK)]
        for membro, valore in (("TipoMacchina", tipo), ("IdFamiglia", famiglia), ("Refrigerante", fluido),
                               ("FlagPDC", flag[0]), ("FlagFRC", flag[1]), ("FlagDueTubi", flag[2]),
                               ("FlagQuattroTubi", flag[3]), ("FlagMotoevaporante", moto)):
            comandi.append((f"set SelezioneCorrente.{membro} {valore}", Sonda.OK))
        s.lotto(comandi)

    for famiglia, tipo, fluido, flag, moto, limite, modi, frequenza in versioni:
        seleziona(famiglia, tipo, fluido, flag, moto)
        s.lotto([("call frminput.Elenco_Macchine", Sonda.OK)])
        n = int(s.chiedi("get ElencoModelli.NumModelli"))
        modelli = s.lotto([(f"get ElencoModelli.Modelli({i})", Sonda.RIGA) for i in range(1, n + 1)])
        out.append(f"# family {famiglia} type {tipo} refrigerant {fluido} PDC {flag[0]} FRC {flag[1]} "
                   f"DueTubi {flag[2]} QuattroTubi {flag[3]} Motoevaporante {moto} limits {limite['idtipolimite']}")
        for modo in modi:
            caso = next((c for c in CONDIZIONI if tipo in c[0] and (not c[1] or modo in c[1])), None)
            if caso is None:
                out.append(f"## {famiglia} mode {modo}: no conditions for type {tipo}")
                continue
            membri = list(caso[2]) + (CONDIZIONI_FRC if flag[1] else [])
            for k, (caselle, freq) in enumerate(punti(limite, modo, frequenza)):
                valori = [(m, testo(caselle[v]) if isinstance(v, str) else str(v)) for m, v in membri]
                testata = " ".join(f"{m.split('.')[1]}={v}" for m, v in valori)
                if freq is not None:
                    testata += f" frequency={testo(freq)}"
                out.append(f"## {famiglia} mode {modo} point {k}: {testata}")
                # The point as the detail window's boxes hold it, put to the window's check.
                seleziona(famiglia, tipo, fluido, flag, moto)
                s.lotto([(f"set frmDettaglio1.{c} {testo(v)}", Sonda.OK) for c, v in caselle.items()] +
                        [(f"call Mod_main.ControlloTemperatureAcqua \"frmDettaglio1\" {quotato(famiglia)}",
                          Sonda.OK)])
                if s.chiedi("messages") != "0":
                    sys.exit(f"rate_everything: {famiglia} mode {modo} point {k}: the windows refuse its water "
                             f"temperatures ({testata})")
                seleziona(famiglia, tipo, fluido, flag, moto)
                s.lotto([("clearlog", Sonda.OK)] + [(f"set {m} {v}", Sonda.OK) for m, v in valori])
                # Each model held to its own frequency range, as the selection run holds it.
                frequenze = s.lotto([(f"call Mod_main.ControlloFrequenza {quotato(m)} {testo(freq)}", Sonda.RIGA)
                                     for m in modelli]) if freq is not None else []
                comandi = []
                for i, modello in enumerate(modelli):
                    if frequenze:
                        comandi.append((f"set SelezioneCorrente.FrequenzaLavoro {frequenze[i]}", Sonda.OK))
                    comandi.append((f"rate {quotato(modello)} {quotato(modo)}", Sonda.RIGA))
                    comandi += [(f"dump {g}", Sonda.ELENCO) for g in GRUPPI]
                    comandi += [("log", Sonda.ELENCO), ("clearlog", Sonda.OK)]
                risposte = iter(r for r, (_, tipo) in zip(s.lotto(comandi), comandi) if tipo != Sonda.OK)
                for modello in modelli:
                    esito = next(risposte)
                    if esito not in ("ok", "failed"):
                        sys.exit(f"rate_everything: rate {modello} {modo}: {esito}")
                    out.append(f"rate {modello} {modo}: {esito}")
                    for g in GRUPPI:
                        out.extend(next(risposte))
                    log = next(risposte)
                    out.append(f"log {len(log)}")
                    out.extend(r.rsplit("\t", 1)[0] for r in log)  # without the date
        if tipo == "AW" and modelli:
            # The seasonal efficiency of each model (its own four load points).
            out.append(f"## {famiglia} seasonal efficiency")
            seleziona(famiglia, tipo, fluido, flag, moto)
            s.lotto([("clearlog", Sonda.OK), ("call Mod_main.LeggiFamiglia", Sonda.RIGA),
                     (f"call Mod_main.CaricaTabelleRefrigerante {quotato(fluido)}", Sonda.RIGA)])
            comandi = []
            for modello in modelli:
                comandi.append((f"call Calcolo_ESEER.CalcolaESEER {quotato(modello)}", Sonda.RIGA))
                comandi += [(f"dump {g}", Sonda.ELENCO) for g in GRUPPI_ESEER]
                comandi += [("log", Sonda.ELENCO), ("clearlog", Sonda.OK)]
            risposte = iter(r for r, (_, tipo_) in zip(s.lotto(comandi), comandi) if tipo_ != Sonda.OK)
            for modello in modelli:
                out.append(f"eseer {modello}: {next(risposte)}")
                for g in GRUPPI_ESEER:
                    out.extend(next(risposte))
                log = next(risposte)
                out.append(f"log {len(log)}")
                out.extend(r.rsplit("\t", 1)[0] for r in log)
    s.chiudi()
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--probe", default=os.path.join(RADICE, "build", "test", "program", "vantix-probe"))
    ap.add_argument("--folder")
    ap.add_argument("--db", default=os.path.join(RADICE, "db"))
    ap.add_argument("--output")
    a = ap.parse_args()
    versioni = sorgenti(a.db)
    copia = tempfile.mkdtemp(prefix="vantix-rate-everything-")
    try:
        for f in ("vantix_data.db", "vantix_stampa.db", "vantix_stampaXL.db"):
            shutil.copyfile(os.path.join(a.folder or os.path.dirname(os.path.abspath(a.probe)), f),
                            os.path.join(copia, f))
        out = valuta(a.probe, versioni, copia)
    finally:
        shutil.rmtree(copia, ignore_errors=True)
    testo_uscita = ("\n".join(out) + "\n").encode("utf-8", "surrogateescape")
    if a.output:
        with open(a.output + ".tmp", "wb") as f:
            f.write(testo_uscita)
        os.replace(a.output + ".tmp", a.output)
    else:
        sys.stdout.buffer.write(testo_uscita)


if __name__ == "__main__":
    main()
