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

Close-control compressors ("SCC-..."): scrolls of 13, 20.5 and 35 kW at
Te 5 / Tc 50, the sizes of the direct-expansion coils EVD-25 and EVD-42
(SCC-13 is the smaller scroll of the two-type unit CCA 40, which with
SCC-20 stays below the single SCC-35 of CCA 42).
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
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import compressor_maps as cm  # noqa: E402

# Close-control solver range and envelope.
#              TC_Min TC_Max TE_Min TE_Max  Tev_1  Tev_2 Tev_3 Tc_1  Tc_2  Tc_3
ENV_CLOSE_CONTROL = (25.0, 60.0, -20.0, 12.5, -20.0, -5.0, 15.0, 20.0, 50.0, 62.0)

# id, rated capacity at Te 5 / Tc 50 (W), power factor, envelope
COMPRESSORS = [
    ("SCC-13", 13000.0, 0.84, ENV_CLOSE_CONTROL),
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
    files = cm.CsvFiles()
    for table in ("Compressori", "Dati_Compr", "Curve_compr"):
        files.writer(table, "cc")
    for cid, rated, cosphi, env in COMPRESSORS:
        cm.write_compressor(files, "cc", cid, rated / q_ref, cq, cp, cosphi, 1, env, None, POINTS)
    return files.texts()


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
            cm.print_law_line(cid, v, cq, cp, ((5, 50), (9, 50), (9, 44), (3, 50)))
        return 0
    return cm.update(build(tab), args.check)


if __name__ == "__main__":
    sys.exit(main())
