#!/usr/bin/env python3
"""Sample screw compressors of the screw-chiller family "QXV": their rows of
Compressori, Dati_Compr and Curve_compr, written to the files
data/vantix_data/<Table>.solvers.csv.

Usage (from the repository root):

    python3 db/tools/screw_compressors.py            # rewrites the three files
    python3 db/tools/screw_compressors.py --check    # fails if they are not up to date
    python3 db/tools/screw_compressors.py --law      # prints the law and a few ratings

Standard library only; deterministic output. It uses the machinery of
compressor_maps.py (refrigerant tables, least-squares fit of the
ten-coefficient law, the form of Curve_compr and PolInt) with the
efficiencies of a semi-hermetic twin-screw compressor instead of a scroll:

  - volumetric efficiency eta_v = 0.94 - 0.006 (r - 1): a screw has no
    clearance volume, its volumetric losses are internal leakage, which grows
    slowly with the pressure ratio r = pc / pe;
  - overall efficiency eta = eta_max (1 - 0.22 ln(r / 3.6)^2): the built-in
    volume ratio of the rotors fits a pressure ratio of about 3.6 (the
    chiller's own), and the efficiency falls off on both sides of it by
    under- and over-compression;
  - eta_max is chosen so that Q / P is exactly EER_RATING at Te 5 / Tc 50,
    the figure of the catalogues of R410A-class screw compressors of 90 to
    220 kW (about 3.1, a little below a scroll at the same point).

The other choices (10 K suction superheat, 0 K rating subcooling, rated
condensing temperature 50 degC, map points, current law at 400 V) are those
of compressor_maps.py. The capacities are the catalogue sizes of the
family's compressors at Te 5 / Tc 50.
"""

import argparse
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compressor_maps as cm  # noqa: E402

EER_RATING = 3.1

# id, rated capacity at Te 5 / Tc 50 (W), power factor, electrical input factor
COMPRESSORS = [
    ("SVW-090", 90000.0, 0.88, 1.0),
    ("SVW-175", 175000.0, 0.89, 1.0),
    ("SVW-210", 210000.0, 0.89, 1.0),
]
POINTS = cm.POINTS_CHILLER
ENVELOPE = cm.ENV_CHILLER


def cycle(tab, te, tc):
    pe, hv = tab.dew(te)
    pc, _ = tab.dew(tc)
    r = pc / pe
    rho, hs, ss = tab.superheated(pe, te + cm.SUPERHEAT)
    m = rho / 3600.0 * (0.94 - 0.006 * (r - 1.0))
    q = m * (hv - tab.h_liquid(tc - cm.SUBCOOLING)) * 1000.0
    w = m * (tab.h_isentropic(pc, ss) - hs) * 1000.0
    return r, q, w


def eta_shape(r):
    return 1.0 - 0.22 * math.log(r / 3.6) ** 2


def screw_law(tab):
    r5, q5, w5 = cycle(tab, 5.0, cm.TC_RATING)
    eta_max = EER_RATING * w5 / q5 / eta_shape(r5)
    qs, ps = [], []
    for i in range(20):
        te = -30.0 + 2.5 * i
        for j in range(18):
            tc = 20.0 + 2.5 * j
            if tc - te < 5.0:
                continue
            r, q, w = cycle(tab, te, tc)
            if r > 12.0:
                continue
            qs.append((te, tc, q))
            ps.append((te, tc, w / (eta_max * eta_shape(r))))
    return cm.fit(qs), cm.fit(ps), eta_max


def build(tab):
    cq, cp, _ = screw_law(tab)
    q_ref = cm.law(cq, 5.0, cm.TC_RATING)
    files = cm.CsvFiles()
    for table in ("Compressori", "Dati_Compr", "Curve_compr"):
        files.writer(table, "solvers")
    for cid, rated, cosphi, cinput in COMPRESSORS:
        cm.write_compressor(files, "solvers", cid, rated / q_ref, cq, cp, cosphi, cinput, ENVELOPE, None, POINTS)
    return files.texts()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="fail when the committed files differ")
    ap.add_argument("--law", action="store_true", help="print the law and the ratings")
    args = ap.parse_args()
    tab = cm.Tables("R410A")
    if args.law:
        cq, cp, eta_max = screw_law(tab)
        print("eta_max %.4f" % eta_max)
        q_ref = cm.law(cq, 5.0, cm.TC_RATING)
        for cid, rated, *_ in COMPRESSORS:
            v = rated / q_ref
            cm.print_law_line(cid, v, cq, cp, ((5, 50), (7.5, 45), (5, 40), (0, 35)), "%.1f")
        return 0
    return cm.update(build(tab), args.check)


if __name__ == "__main__":
    sys.exit(main())
