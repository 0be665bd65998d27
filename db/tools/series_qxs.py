#!/usr/bin/env python3
"""Writes the sample family "QXS": twenty air-cooled R410A scroll chillers
of one series, 17 to 220 kW, built on the compressors, brazed plates and
condenser coils of family QXA (the series a "Calcola" rates in full).

Usage (from the repository root):

    python3 db/tools/series_qxs.py            # writes the files
    python3 db/tools/series_qxs.py --check    # fails when they differ

Files written in db/data/vantix_data/: Macchine.qxs.csv, Famiglie.qxs.csv,
Famiglia_Modo.qxs.csv, Limiti.qxs.csv. The sizing rules are those of the QXA
rows (db/README.md): 388 m3/h of condenser air per kW of cooling, 2.0 plates
of PXD-30 or 0.95 plates of PXD-60 per kW (the evaporator of QXA 35, which
keeps the seasonal efficiency of the series at 3.6 or more), the smallest QXA
coil whose rated air flow takes the coil's share, lines by compressor size,
electrical data by the QXA rules. Standard library only.
"""

import argparse
import csv
import io
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "data", "vantix_data"))

# Nominal capacity of a compressor at Te 5 / Tc 50, kW (tools/compressor_maps.py).
KW = {"SCR-17": 17.5, "SCR-20": 20.5, "SCR-22": 22.0, "SCR-28": 28.0, "SCR-35": 35.0, "SCR-40": 40.0,
      "SCR-55": 55.0}

# The series: name, arrangement, compressors.
#   "1"  one compressor on one circuit        "T"  tandem of one type on one circuit
#   "2T" two types on one circuit             "C2" two circuits, one compressor each
#   "C4" two pairs of circuits, each pair with its two compressor types and evaporator
SERIE = [
    ("QXS 17", "1", ["SCR-17"]),
    ("QXS 20", "1", ["SCR-20"]),
    ("QXS 22", "1", ["SCR-22"]),
    ("QXS 28", "1", ["SCR-28"]),
    ("QXS 35", "1", ["SCR-35"]),
    ("QXS 40", "1", ["SCR-40"]),
    ("QXS 45", "T", ["SCR-22"]),
    ("QXS 50", "2T", ["SCR-22", "SCR-28"]),
    ("QXS 55", "T", ["SCR-28"]),
    ("QXS 70", "C2", ["SCR-35"]),
    ("QXS 75", "C4", ["SCR-17", "SCR-20"]),
    ("QXS 80", "C2", ["SCR-40"]),
    ("QXS 85", "C4", ["SCR-20", "SCR-22"]),
    ("QXS 100", "C4", ["SCR-22", "SCR-28"]),
    ("QXS 110", "C2", ["SCR-55"]),
    ("QXS 125", "C4", ["SCR-28", "SCR-35"]),
    ("QXS 150", "C4", ["SCR-35", "SCR-40"]),
    ("QXS 165", "C4", ["SCR-28", "SCR-55"]),
    ("QXS 190", "C4", ["SCR-40", "SCR-55"]),
    ("QXS 220", "C4", ["SCR-55", "SCR-55"]),
]

# The stored seasonal efficiency: the program's own rating of each model at
# 12/7 degC water and 35/30/25/20 degC air, to two decimals (0 where it
# cannot rate: two compressor types in a circuit). The sample-family tests
# check it against the rating; refresh it here when the sizing changes.
ESEER = {
    "QXS 17": "3.68", "QXS 20": "3.71", "QXS 22": "3.61", "QXS 28": "3.69", "QXS 35": "3.62",
    "QXS 40": "3.62", "QXS 45": "3.62", "QXS 50": "0", "QXS 55": "3.61", "QXS 70": "3.62", "QXS 75": "0",
    "QXS 80": "3.64", "QXS 85": "0", "QXS 100": "0", "QXS 110": "3.62", "QXS 125": "0", "QXS 150": "0",
    "QXS 165": "0", "QXS 190": "0", "QXS 220": "0",
}

# The QXA coils and the air flow each is rated for, m3/h.
BATTERIE = [("CND-20", 7800), ("CND-35", 13500), ("CND-38", 14500), ("CND-40", 15500), ("CND-50", 19500),
            ("CND-55", 21500)]
ARIA_PER_KW = 388.0
TUBI = [13.8, 16.9, 19.9, 26.0, 32.1, 38.2]  # copper inner diameters, mm


def batteria(aria):
    for nome, nominale in BATTERIE:
        if aria <= 1.12 * nominale:
            return nome
    raise ValueError(aria)


def tubo(kw, velocita_per_kw):
    """The nearest copper size for a line of one compressor (suction ~12 m/s, discharge ~7 m/s)."""
    d = math.sqrt(kw) * velocita_per_kw
    return min(TUBI, key=lambda t: abs(t - d))


def arrotonda(x, passo):
    return int(round(x / passo) * passo)


def pompe(portata_lh):
    """The pump kit whose range takes the flow: 06 up to 4.5 m3/h, 12 up to 9,
    25 up to 19, 40 up to 35 (the low-head pump keeps 60 kPa or more for the
    installation over the unit's drop, 40 kPa at the top of the largest kit)."""
    if portata_lh > 35000:
        return ["n"] * 4  # beyond the largest pump kit (PB-40 keeps 40 kPa up to about 36 m3/h)
    taglia = "06" if portata_lh <= 4500 else "12" if portata_lh <= 9000 else "25" if portata_lh <= 19000 else "40"
    return ["PB-" + taglia, "PA-" + taglia, "PB-" + taglia + "D", "PA-" + taglia + "D"]


def corrente(kw_compressore):
    # Compressor current at Te 5 / Tc 50: power at an EER of 3.3, 400 V, cos phi 0.84.
    return kw_compressore / 3.3 * 1000 / (math.sqrt(3) * 400 * 0.84)


def riga(ordine, nome, tipo, compr, intestazione):
    r = {k: "" for k in intestazione}
    if tipo in ("1", "2T"):
        kw = sum(KW[c] for c in compr)
    elif tipo == "T":
        kw = 2 * KW[compr[0]]
    elif tipo == "C2":
        kw = 2 * KW[compr[0]]
    else:
        kw = 2 * (KW[compr[0]] + KW[compr[1]])
    circuiti = {"1": 1, "T": 1, "2T": 1, "C2": 2, "C4": 4}[tipo]
    n_compr = {"1": 1, "T": 2, "2T": 2, "C2": 2, "C4": 4}[tipo]
    n_cond = {"1": 1, "T": 1, "2T": 1, "C2": 2, "C4": 2}[tipo]
    # Air: the unit's flow (C4: per pair of circuits); the coil takes its share.
    aria_unita = arrotonda(ARIA_PER_KW * kw, 100)
    aria = aria_unita // 2 if tipo == "C4" else aria_unita
    coil = batteria(aria / n_cond)
    kw_piastra = kw / 2 if tipo == "C4" else kw
    piastra = "PXD-30" if kw_piastra < 38 else "PXD-60"
    piastre = round(kw_piastra * (2.0 if piastra == "PXD-30" else 0.95))
    kw_uno = max(KW[c] for c in compr) if tipo != "T" else KW[compr[0]]
    acqua = kw * 860 / 5
    vent_w = 560 if aria_unita <= 8000 else 0.085 * aria_unita
    vent_a = vent_w / (math.sqrt(3) * 400 * 0.75)
    correnti = [corrente(KW[c]) for c in compr]
    if tipo == "T":
        correnti = correnti * 2
    elif tipo == "C2":
        correnti = correnti * 2
    elif tipo == "C4":
        correnti = correnti * 2
    fla_c = [1.45 * i for i in correnti]
    fla = sum(fla_c) + vent_a
    lra = 7 * max(fla_c) + sum(fla_c) - max(fla_c) + vent_a
    lras = 0.55 * 7 * max(fla_c) + sum(fla_c) - max(fla_c) + vent_a
    r.update({
        "Macchina": nome, "ID_Famiglia": "QXS", "Fluido": "R410A", "PDC": 0, "Ordinale": 10 * ordine,
        "Circuiti": circuiti, "Id_Evaporatore1": piastra, "Id_Evaporatore2": piastra if tipo == "C4" else "n",
        "Id_Scambiatore2": "n", "Id_Condensatore": coil,
        "Id_Compr1": compr[0], "Id_Compr2": compr[1] if tipo in ("2T", "C4") else "a",
        "Num_Evaporatori": 2 if tipo == "C4" else 1, "Num_Piastre1": piastre,
        "Num_Piastre2": piastre if tipo == "C4" else 0, "Num_Piastre_Scamb2": 0, "Num_Condensatori": n_cond,
        "Coeff_Pot_frig": 1, "Coeff_Pot_ass": 1, "Coeff_Pot_frigH": 1, "Coeff_Pot_assH": 1,
        "Qwatercn_nom": arrotonda(kw * 1.3 * 860 / 5, 10), "DPwatercn_nom": 32, "Num_piastre_Condens": piastre,
        "N_compressori": n_compr, "Diam_mand": tubo(kw_uno, 3.6), "Diam_asp": tubo(kw_uno, 4.6),
        "Lunghezza_asp": 3 if tipo == "C4" else 2.5, "Lunghezza_mand": 2.2 if tipo == "C4" else 1.8,
        "Sottoraf": 4, "Surrisc": 5, "Portata_aria_cn": aria, "Portata_aria_ev": aria,
        "Potenza_sonora": round(66 + 9.5 * math.log10(kw)), "Taglia_serbatoio": 0,
        "Potenza_ventilatori": round(vent_w), "Corrente_ventilatori": "%.1f" % vent_a,
        "Altezza": 1380 if kw < 45 else 1650 if kw < 70 else 1950 if kw < 130 else 2150,
        "Lunghezza": arrotonda(900 + 23 * kw, 50), "Profondità": 560 if kw < 45 else 1100 if kw < 130 else 1150,
        "FLA": "%.1f" % fla, "LRA": round(lra), "LRAs": round(lras), "Qwater_nom": round(acqua), "DPwater_nom": 35,
        "Kvs_AESP": 0, "Compressori_Circuiti_Reali": "%d / %d" % (n_compr, circuiti), "Note": "nuovo",
        "Alimentazione": "400 V 3~ 50 Hz", "NumVent": max(1, round(aria_unita / 11000)), "Dimensionale": "n",
        "Peso": arrotonda(60 + 9.2 * kw, 5), "ESEER": ESEER[nome],
        "Pompa_Bp_OR_Recupero": "n", "Pompa_Bp_ACS_AND": "n", "Pompa_Bp_OR_Sorgente": "n",
        "Pompa_Hp_OR_Sorgente": "n", "FRC": 0,
    })
    for k, v in zip(("Pompa_Bp_OR", "Pompa_Hp_OR", "Pompa_Bp_AND", "Pompa_Hp_AND"), pompe(acqua)):
        r[k] = v
    if tipo == "C4":
        r.update({"Id_Condensatore_02": coil, "Id_Compr3": compr[0], "Id_Compr4": compr[1],
                  "Portata_aria_cn_02": aria})
    return r


def testo(intestazione, righe):
    out = io.StringIO()
    w = csv.DictWriter(out, fieldnames=intestazione, lineterminator="\n")
    w.writeheader()
    for r in righe:
        w.writerow(r)
    return out.getvalue()


def file_famiglia():
    with open(os.path.join(DATA, "Famiglie.csv"), newline="", encoding="utf-8") as f:
        rd = csv.DictReader(f)
        intest = rd.fieldnames
        qxa = next(r for r in rd if r["ID_Famiglia"] == "QXA" and r["PDC"] == "0")
    fam = dict(qxa, ID_Famiglia="QXS", Descrizione="QXS - Refrigeratori aria/acqua scroll R410A 17-225 kW",
               Immagine="QXS.png", ID_Descriz="513")
    return {
        "Famiglie.qxs.csv": testo(intest, [fam]),
        "Famiglia_Modo.qxs.csv": "ID_Famiglia,optModo(0),optModo(1),optModo(2),optModo(3),optModo(4),optModo(5)\n"
                                 "QXS,-1,0,0,0,0,0\n",
        "Limiti.qxs.csv": "ID_Famiglia,IDTipoLimite\nQXS,AW\n",
    }


def files():
    with open(os.path.join(DATA, "Macchine.csv"), newline="", encoding="utf-8") as f:
        intest = csv.DictReader(f).fieldnames
    righe = [riga(i + 1, n, t, c, intest) for i, (n, t, c) in enumerate(SERIE)]
    out = {"Macchine.qxs.csv": testo(intest, righe)}
    out.update(file_famiglia())
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args()
    diversi = []
    for nome, contenuto in files().items():
        path = os.path.join(DATA, nome)
        if args.check:
            with open(path, encoding="utf-8") as f:
                if f.read() != contenuto:
                    diversi.append(nome)
        else:
            with open(path, "w", encoding="utf-8", newline="") as f:
                f.write(contenuto)
    if diversi:
        sys.exit("differ from what the tool writes: " + ", ".join(diversi))


if __name__ == "__main__":
    main()
