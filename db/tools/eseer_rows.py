#!/usr/bin/env python3
"""Writes data/vantix_data/ESEER.csv, the stored part-load table of the
seasonal efficiency, from the program's own seasonal-efficiency rating run
through the engine probe.

Usage (from the repository root, after a build):

    python3 db/tools/eseer_rows.py --probe build/program/vantix-probe \
        [--folder build/program] [--check]

For every sample model whose Macchine row stores an ESEER (not 0) it rates
the model as the sample-family tests do (a fresh probe, the family's machine
type, refrigerant and version flags, the machine record and the refrigerant
tables read, then Calcolo_ESEER.CalcolaESEER) and writes four rows, 100, 75,
50 and 25 % load:

  TAria         35, 30, 25, 20 degC, the air of the rating's points
  TAcquaOUT     7 degC
  TAcquaIN      12 degC at full load; at part load the inlet at which the
                full-load water flow carries the part-load capacity (the
                rating floats it so): 7 + capacity / (4.186 x flow)
  PFrigo        the load times the full-load capacity, kW
  EER           the rating's EER of the point (capacity over fan and
                compressor power; at part load interpolated between the
                compressor's capacity steps or degraded for on/off cycling)
  PAssVen       the fan power of the machine record, kW, when the unit runs
                on its capacity steps (the rating counts the fans at full
                speed); when even the smallest step gives more than the load
                and the unit cycles on and off, the mean power of the cycle,
                fan power x (0.9 x load ratio + 0.1), as the rating's
                degradation coefficient takes it
  PAssComp      PFrigo / EER - PAssVen, kW: the compressor power that gives
                the point its EER
  PortataAcqua  the full-load evaporator water flow, l/h
  PortataAria   the condenser air flow of the machine record, m3/h
  Frequenza     the frequency the compressor ran at: the supply frequency of
                Alimentazione for a fixed-speed compressor, the working
                frequency of the rating for a variable-speed one

The weighted EER of the four rows is the rating's ESEER; the script stops
with an error when a model's stored ESEER is not that rating to two
decimals, and --check compares the file with what it would write.

The probe works on a private copy of the three databases of the program
folder (the probe's own folder, or --folder DIR), so the built folder is
never written (the error log, the print database's journal mode).

Standard library only.
"""

import argparse
import csv
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "data", "vantix_data"))
OUT = os.path.join(DATA, "ESEER.csv")

COLUMNS = ["Macchina", "Perc_Carico", "TAria", "TAcquaIN", "TAcquaOUT", "PFrigo", "PAssComp", "PAssVen",
           "PortataAcqua", "PortataAria", "Frequenza", "EER"]
# Load %, air degC and the member of RisultatiESEER of each point.
POINTS = [(100, 35, "EER_100"), (75, 30, "EER_75"), (50, 25, "EER_50"), (25, 20, "EER_25")]
WEIGHTS = {100: 0.03, 75: 0.33, 50: 0.41, 25: 0.23}


def rows(table):
    out = []
    for name in sorted(os.listdir(DATA)):
        if name == table + ".csv" or (name.startswith(table + ".") and name.endswith(".csv")):
            with open(os.path.join(DATA, name), newline="", encoding="utf-8") as f:
                out += list(csv.DictReader(f))
    return out


def models():
    """Models with a stored ESEER, in file order, with their family row."""
    families = {}
    for r in rows("Famiglie"):
        families.setdefault(r["ID_Famiglia"], r)
    out, seen = [], set()
    for m in rows("Macchine"):
        if m["Macchina"] in seen or float(m["ESEER"] or 0) == 0:
            continue
        seen.add(m["Macchina"])
        out.append((m, families[m["ID_Famiglia"]]))
    return out


def quote(text):
    return '"' + text.replace('"', '""') + '"'


class Probe:
    def __init__(self, exe, folder):
        self.cmd = [exe, "--folder", folder]

    def run(self, lines):
        out = subprocess.run(self.cmd, input="\n".join(lines) + "\n", capture_output=True, text=True,
                             check=True).stdout
        return [x for x in out.split("\n") if x and x != "ok"]


def rate(probe, machine, family):
    name = machine["Macchina"]
    gets = ["RisultatiESEER." + p[2] for p in POINTS] + [
        "RisultatiESEER.Pot_frig_pieno", "RisultatiESEER.Portata_acqua_pieno", "DatiMacchina.Potenza_ventilatori",
        "DatiCompressoreComuni.Frequenza", "SelezioneCorrente.FrequenzaLavoro"]
    script = [
        "set SelezioneCorrente.TipoMacchina " + family["Tipo"],
        "set SelezioneCorrente.IdFamiglia " + quote(family["ID_Famiglia"]),
        "set SelezioneCorrente.Refrigerante " + machine["Fluido"],
        "set SelezioneCorrente.FlagPDC " + family["PDC"],
        "set SelezioneCorrente.FlagFRC " + family["FRC"],
        "set SelezioneCorrente.ModoFunzionamento Raffreddamento",
        "set SelezioneCorrente.ModelloCorrente " + quote(name),
        "call Mod_main.LeggiFamiglia",
        "call Mod_main.LeggiMacchina " + quote(name),
        "call Mod_main.CaricaTabelleRefrigerante " + quote(machine["Fluido"]),
        "call Calcolo_ESEER.CalcolaESEER " + quote(name),
    ] + ["get " + g for g in gets] + ["log"]
    out = probe.run(script)
    eseer = float(out[0])
    values = dict(zip(gets, map(float, out[1:1 + len(gets)])))
    logged = int(out[1 + len(gets)])
    if logged:
        raise SystemExit(f"{name}: the rating reported a failure: {out[2 + len(gets):]}")
    # Each part-load point again, as the rating runs it (the record read
    # first), for the capacity of the step it ended on.
    script += ["get RisultatiESEER.Pot_frig_pieno", "get RisultatiESEER.Portata_acqua_pieno"]
    full = probe.run(script)[-2:]
    for load, air, member in POINTS[1:]:
        script += ["call Mod_main.LeggiMacchina " + quote(name),
                   f"call Calcolo_ESEER.EER_CaricoParziale {quote(name)} 12 7 {air} 50 0 {load} {full[0]} {full[1]}",
                   "get RisultatiUnita.Pot_frig"]
    tail = probe.run(script)[-6:]
    for k, (load, air, member) in enumerate(POINTS[1:]):
        eer, step = float(tail[2 * k]), float(tail[2 * k + 1])
        if abs(eer - values["RisultatiESEER." + member]) > 1e-6 * eer:
            raise SystemExit(f"{name}: the {load} % point gives {eer} alone, {values['RisultatiESEER.' + member]} "
                             "in the rating")
        values["step %d" % load] = step
    return eseer, values


def table(probe):
    out = []
    for machine, family in models():
        name = machine["Macchina"]
        eseer, v = rate(probe, machine, family)
        stored = float(machine["ESEER"])
        if abs(round(eseer, 2) - stored) > 1e-9:
            raise SystemExit(f"{name}: stored ESEER {stored} but the rating gives {eseer:.4f}")
        full = v["RisultatiESEER.Pot_frig_pieno"] / 1000
        flow = v["RisultatiESEER.Portata_acqua_pieno"]
        fans = v["DatiMacchina.Potenza_ventilatori"] / 1000
        if v["DatiCompressoreComuni.Frequenza"] != 0:
            hz = v["SelezioneCorrente.FrequenzaLavoro"]
        else:
            m = re.search(r"(\d+)\s*Hz", machine["Alimentazione"])
            hz = float(m.group(1)) if m else 50.0
        weighted = 0
        for load, air, member in POINTS:
            eer = round(v["RisultatiESEER." + member], 4)
            capacity = load / 100 * full
            inlet = 7 + capacity / (4.186 * flow) if load < 100 else 12
            fan = fans
            step = v.get("step %d" % load, 0) / 1000
            if load < 100 and capacity <= step:
                fan = fans * (0.9 * capacity / step + 0.1)  # cycling on the smallest step
            weighted += WEIGHTS[load] * eer
            out.append({
                "Macchina": name, "Perc_Carico": load, "TAria": air, "TAcquaIN": "%.2f" % inlet,
                "TAcquaOUT": 7, "PFrigo": "%.3f" % capacity, "PAssComp": "%.3f" % (capacity / eer - fan),
                "PAssVen": "%.3f" % fan, "PortataAcqua": "%.1f" % (flow * 3600),
                "PortataAria": machine["Portata_aria_cn"], "Frequenza": "%.1f" % hz, "EER": "%.4f" % eer,
            })
        if abs(weighted - stored) > 0.0051:
            raise SystemExit(f"{name}: the rows weigh {weighted:.4f}, the stored ESEER is {stored}")
    return out


def text(table_rows):
    buf = io.StringIO()
    w = csv.DictWriter(buf, fieldnames=COLUMNS, lineterminator="\n")
    w.writeheader()
    w.writerows(table_rows)
    return buf.getvalue()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--probe", required=True, help="the built vantix-probe")
    ap.add_argument("--folder", help="a program folder with the built databases")
    ap.add_argument("--check", action="store_true", help="compare instead of writing")
    a = ap.parse_args()
    copy = tempfile.mkdtemp(prefix="vantix-eseer-rows-")
    try:
        for f in ("vantix_data.db", "vantix_stampa.db", "vantix_stampaXL.db"):
            shutil.copyfile(os.path.join(a.folder or os.path.dirname(os.path.abspath(a.probe)), f),
                            os.path.join(copy, f))
        new = text(table(Probe(a.probe, copy)))
    finally:
        shutil.rmtree(copy, ignore_errors=True)
    if a.check:
        with open(OUT, encoding="utf-8") as f:
            if f.read() != new:
                print(f"{OUT} is not what {os.path.basename(__file__)} writes", file=sys.stderr)
                return 1
        return 0
    with open(OUT + ".tmp", "w", encoding="utf-8", newline="") as f:
        f.write(new)
    os.replace(OUT + ".tmp", OUT)
    print(f"{OUT}: {len(new.splitlines()) - 1} rows")
    return 0


if __name__ == "__main__":
    sys.exit(main())
