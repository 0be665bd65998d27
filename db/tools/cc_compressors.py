#!/usr/bin/env python3
"""Sample compressors of the close-control units and the compressor packs of
the tandem and trio chillers: their rows of Compressori, Dati_Compr and
Curve_compr, written to the files data/vantix_data/<Table>.cc.csv.

Usage (from the repository root):

    python3 db/tools/cc_compressors.py            # rewrites the three files
    python3 db/tools/cc_compressors.py --check    # fails if they are not up to date
    python3 db/tools/cc_compressors.py --law      # prints a few ratings

Standard library only; deterministic output. Every compressor here follows
the reference scroll law of compressor_maps.py (same refrigerant tables,
fit, map points, rating row and current law), scaled by its swept volume.

Close-control compressors ("SCC-..."): scrolls of 15, 20.5 and 35 kW at
Te 5 / Tc 50, the sizes of the direct-expansion coils EVD-25 and EVD-42.
Their solver range reaches down to an evaporating temperature of -20 degC:
the close-control solvers search the evaporating temperature between TE_Min
and TE_Max + 9 and stop when a midpoint passes TE_Max - 0.2, so for a room
unit evaporating at 8-10 degC the second midpoint must stay below that
limit, which needs TE_Min <= TE_Max - 27.8. The condensing range is that of
the chiller scrolls (25-60 degC), inside the refrigerant tables.

Compressor packs: two or three scrolls of a tandem or trio on one suction
and one discharge manifold, sold and rated as one compressor. A pack's map
is the sum of its components' maps, so it is the same law with the summed
swept volume, and its current the sum of theirs:

    TSC-35   tandem 2 x SCR-17     35 kW
    TSC-41   tandem 2 x SCR-20     41 kW
    TSC-50   tandem SCR-28 + SCR-22 50 kW
    TRC-61   trio   3 x SCR-20     61.5 kW

Their part-load steps (a pack with one or two scrolls stopped) are listed
in ESEER_Compressori.cc.csv.
"""

import argparse
import csv
import io
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compressor_maps as cm  # noqa: E402

# Close-control solver range and envelope.
#              TC_Min TC_Max TE_Min TE_Max  Tev_1  Tev_2 Tev_3 Tc_1  Tc_2  Tc_3
ENV_CLOSE_CONTROL = (25.0, 60.0, -20.0, 12.5, -20.0, -5.0, 15.0, 20.0, 50.0, 62.0)

# id, rated capacity at Te 5 / Tc 50 (W), power factor, envelope
COMPRESSORS = [
    ("SCC-15", 15000.0, 0.84, ENV_CLOSE_CONTROL),
    ("SCC-20", 20500.0, 0.84, ENV_CLOSE_CONTROL),
    ("SCC-35", 35000.0, 0.86, ENV_CLOSE_CONTROL),
    ("TSC-35", 2 * 17500.0, 0.84, cm.ENV_CHILLER),
    ("TSC-41", 2 * 20500.0, 0.84, cm.ENV_CHILLER),
    ("TSC-50", 28000.0 + 22000.0, 0.85, cm.ENV_CHILLER),
    ("TRC-61", 3 * 20500.0, 0.84, cm.ENV_CHILLER),
]
POINTS = cm.POINTS_CHILLER


def build(tab):
    cq, cp, _, _ = cm.reference_law(tab, cm.CHILLER)
    q_ref = cm.law(cq, 5.0, cm.TC_RATING)
    files = {name: io.StringIO(newline="") for name in ("Compressori", "Dati_Compr", "Curve_compr")}
    w = {name: csv.writer(f, lineterminator="\n") for name, f in files.items()}
    w["Compressori"].writerow(["ID_Compr", "TC_Min", "TC_Max", "TE_Min", "TE_Max", "CosPhi", "Frequenza", "Freq_Min",
                               "Freq_Max", "Coeff_Input", "Tev_1", "Tev_2", "Tev_3", "Tc_1", "Tc_2", "Tc_3"])
    w["Dati_Compr"].writerow(["ID_Compr", "Punto", "TC", "TE"])
    w["Curve_compr"].writerow(["ID_Compr", "Punto", "Campo", "PtFr", "PtAs", "CrAs", "PolInt"])
    num = cm.num
    for cid, rated, cosphi, env in COMPRESSORS:
        v = rated / q_ref
        w["Compressori"].writerow([cid] + [num(x) for x in env[:4]] + [num(cosphi), "0", "", "", "1"] +
                                  [num(x) for x in env[4:]])
        for p, (tc, te) in enumerate(POINTS, 1):
            w["Dati_Compr"].writerow([cid, p, num(tc), num(te)])
        w["Dati_Compr"].writerow([cid, 999, num(cm.TC_RATING), num(cm.SUBCOOLING)])
        k = [tc for tc, _ in POINTS]
        pol = cm.vandermonde_inverse(k)
        amps = v / (math.sqrt(3.0) * cm.VOLTAGE * cosphi)
        for p in range(4):
            fq = cm.cubic_in_te(cq, k[p])
            fp = cm.cubic_in_te(cp, k[p])
            for i in range(4):
                w["Curve_compr"].writerow([cid, p + 1, i + 1, num(v * fq[i]), num(v * fp[i]), num(amps * fp[i]),
                                           num(pol[i][p])])
    return {name + ".cc.csv": f.getvalue() for name, f in files.items()}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="fail when the committed files differ")
    ap.add_argument("--law", action="store_true", help="print a few ratings")
    args = ap.parse_args()
    tab = cm.Tables("R410A")
    if args.law:
        cq, cp, _, _ = cm.reference_law(tab, cm.CHILLER)
        q_ref = cm.law(cq, 5.0, cm.TC_RATING)
        for cid, rated, *_ in COMPRESSORS:
            v = rated / q_ref
            row = ["%s V=%.2f m3/h" % (cid, v)]
            for te, tc in ((5, 50), (9, 50), (9, 44), (3, 50)):
                row.append("%g/%g: Q %.0f P %.0f EER %.2f" % (te, tc, v * cm.law(cq, te, tc), v * cm.law(cp, te, tc),
                                                              cm.law(cq, te, tc) / cm.law(cp, te, tc)))
            print("  ".join(row))
        return 0
    out = build(tab)
    stale = []
    for name, text in out.items():
        path = os.path.join(cm.DATA, name)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            stale.append(name)
            if not args.check:
                with open(path, "w", encoding="utf-8", newline="") as f:
                    f.write(text)
    if args.check and stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
