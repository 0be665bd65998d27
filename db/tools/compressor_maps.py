#!/usr/bin/env python3
"""Sample compressors of the engineering database: rows of Compressori,
Dati_Compr, Curve_compr and Compr_Coeff_scala.

Usage (from the repository root):

    python3 db/tools/compressor_maps.py            # rewrites the four CSV files
    python3 db/tools/compressor_maps.py --check    # fails if they are not up to date
    python3 db/tools/compressor_maps.py --law      # prints the laws and a few ratings

Standard library only. The output is deterministic: the same sources give
byte-identical files.

How the numbers are made
------------------------

1. A reference scroll compressor of 1 m3/h swept volume is modelled, for
   each law of LAWS (a refrigerant and a duty), from the refrigerant tables
   of the database (data/vantix_data/prop_b.csv and prop_s.csv):
     - suction gas at the evaporating dew temperature Te plus 10 K superheat;
     - mass flow m = rho_suction * V * eta_v, with the volumetric efficiency
       eta_v = 0.98 - 0.012 (r - 1) of the pressure ratio r = pc / pe;
     - capacity Q = m (h_vap(Te) - h_liq(Tc)): saturated vapour at Te minus
       saturated liquid at Tc, i.e. the rating subcooling is 0 K, and the
       enthalpy difference is the one the program's compressor model uses to
       recover the mass flow from the capacity;
     - absorbed power P = m (h_is - h_suction) / eta, with the isentropic
       discharge enthalpy h_is at pc and the overall efficiency
       eta = eta_max (1 - k ln(r / 3.2)^2); eta_max is chosen so that the
       ratio Q / P is exactly the law's rated EER at Te 5 degC / Tc 50 degC.
       The chiller compressors (k 0.18, EER 3.3) are at their best near the
       pressure ratios of a chiller; the heat-pump compressors (k 0.30,
       EER 2.9 on R410A, 2.8 on R407C) lose efficiency faster away from the
       ratio of 3.2, as heat-pump scrolls do at the ratios of 4 to 7 of an
       air-source heat pump in winter (so that a heat pump heating water to
       45 degC reaches a COP of about 3.5 at 7 degC air and 2.65 at -7 degC).
2. Q and P are fitted by least squares, on a 2.5 K grid of Te -30 .. 17.5 degC
   and Tc 20 .. 62.5 degC (pressure ratio at most 12; the last row of the
   tables is at 65 degC dew), with the ten-coefficient
   law
     X = c1 + c2 Te + c3 Tc + c4 Te^2 + c5 Te Tc + c6 Tc^2
         + c7 Te^3 + c8 Te^2 Tc + c9 Te Tc^2 + c10 Tc^3        (W per m3/h).
3. Each compressor scales the reference law of its refrigerant and duty by
   its swept volume
   V = rated capacity at Te 5 / Tc 50 divided by the reference capacity at
   that point. Its current is I = P / (sqrt(3) 400 V CosPhi).
4. The law is written in the form the program reads (Curve_compr): for each
   condensing map point k_p (Punto p) the law is a cubic in Te, whose
   coefficients from Te^3 down are Campo 1..4 of PtFr, PtAs and CrAs;
   PolInt is the inverse of the Vandermonde matrix M(p, i) = k_p^(4-i) of
   the four condensing points, so that W = PolInt x V gives the cubic in Tc
   through the four values V(p). Inside the map the program's two-stage
   interpolation therefore reproduces the law exactly.
5. Dati_Compr holds the four map points and the rating row (Punto 999:
   TC = rated condensing temperature, TE = rating subcooling in K).
6. The variable-speed compressor scales capacity and power with the supply
   frequency by the quartics of Compr_Coeff_scala (value 1 at 50 Hz).
"""

import argparse
import csv
import io
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "data", "vantix_data"))

SUPERHEAT = 10.0      # K, suction superheat of the rating
SUBCOOLING = 0.0      # K, liquid subcooling of the rating (Dati_Compr, Punto 999)
TC_RATING = 50.0      # degC, rated condensing temperature (Dati_Compr, Punto 999)

# The laws: refrigerant and duty -> (rated Q / P at Te 5 / Tc 50, k of the
# efficiency shape).
LAWS = {
    ("R410A", "chiller"): (3.3, 0.18),
    ("R410A", "heatpump"): (2.9, 0.30),
    ("R407C", "heatpump"): (2.8, 0.30),
}
VOLTAGE = 400.0       # V, three-phase supply of the current law

# Map points (Dati_Compr, Punto 1..4): evaporating and condensing temperatures.
POINTS_CHILLER = ((25.0, -10.0), (40.0, 0.0), (52.5, 7.5), (65.0, 15.0))
POINTS_HEATPUMP = ((25.0, -25.0), (40.0, -10.0), (52.5, 2.5), (65.0, 15.0))

# Solver ranges and operating envelope (Compressori).
#           TC_Min TC_Max TE_Min TE_Max  Tev_1  Tev_2 Tev_3 Tc_1  Tc_2  Tc_3
ENV_CHILLER = (25.0, 60.0, -10.0, 12.5, -12.5, 0.0, 15.0, 20.0, 55.0, 62.0)
ENV_HEATPUMP = (25.0, 60.0, -25.0, 12.5, -25.0, -5.0, 15.0, 20.0, 45.0, 62.0)

# The sample compressors: id, rated cooling capacity at Te 5 / Tc 50 (W),
# power factor, factor of the electrical input, map points, envelope, and the
# frequency range of the variable-speed ones (None for fixed speed).
# The sample compressors: id, rated cooling capacity at Te 5 / Tc 50 (W),
# power factor, factor of the electrical input, map points, envelope, the
# frequency range of the variable-speed ones (None for fixed speed), the law
# (refrigerant and duty, see LAWS) and the part of the CSV files that holds
# them ("" for <Table>.csv, "hp" for <Table>.hp.csv).
CHILLER = ("R410A", "chiller")
HEATPUMP = ("R410A", "heatpump")
HEATPUMP_R407C = ("R407C", "heatpump")
COMPRESSORS = [
    ("SCR-17", 17500.0, 0.84, 1.0, POINTS_CHILLER, ENV_CHILLER, None, CHILLER, ""),
    ("SCR-20", 20500.0, 0.84, 1.0, POINTS_CHILLER, ENV_CHILLER, None, CHILLER, ""),
    ("SCR-22", 22000.0, 0.85, 1.0, POINTS_CHILLER, ENV_CHILLER, None, CHILLER, ""),
    ("SCR-28", 28000.0, 0.85, 1.0, POINTS_CHILLER, ENV_CHILLER, None, CHILLER, ""),
    ("SCR-35", 35000.0, 0.86, 1.0, POINTS_CHILLER, ENV_CHILLER, None, CHILLER, ""),
    ("SCR-40", 40000.0, 0.86, 1.0, POINTS_CHILLER, ENV_CHILLER, None, CHILLER, ""),
    ("SCR-55", 55000.0, 0.87, 1.0, POINTS_CHILLER, ENV_CHILLER, None, CHILLER, ""),
    ("SCH-17", 17500.0, 0.84, 1.0, POINTS_HEATPUMP, ENV_HEATPUMP, None, HEATPUMP, ""),
    ("SCH-20", 20500.0, 0.84, 1.0, POINTS_HEATPUMP, ENV_HEATPUMP, None, HEATPUMP, ""),
    ("SCH-22", 22000.0, 0.85, 1.0, POINTS_HEATPUMP, ENV_HEATPUMP, None, HEATPUMP, ""),
    ("SCH-28", 28000.0, 0.85, 1.0, POINTS_HEATPUMP, ENV_HEATPUMP, None, HEATPUMP, ""),
    ("SCH-35", 35000.0, 0.86, 1.0, POINTS_HEATPUMP, ENV_HEATPUMP, None, HEATPUMP, ""),
    ("SCH-40", 40000.0, 0.86, 1.0, POINTS_HEATPUMP, ENV_HEATPUMP, None, HEATPUMP, ""),
    ("SCH-55", 55000.0, 0.87, 1.0, POINTS_HEATPUMP, ENV_HEATPUMP, None, HEATPUMP, ""),
    # Variable speed: the map is the 50 Hz law; the inverter's losses are in
    # the electrical input factor.
    ("SCV-30", 30000.0, 0.95, 1.03, POINTS_CHILLER, ENV_CHILLER, (30.0, 90.0), CHILLER, ""),
    # R407C heat-pump scrolls.
    ("SKH-17", 17500.0, 0.84, 1.0, POINTS_HEATPUMP, ENV_HEATPUMP, None, HEATPUMP_R407C, "hp"),
    ("SKH-20", 20500.0, 0.84, 1.0, POINTS_HEATPUMP, ENV_HEATPUMP, None, HEATPUMP_R407C, "hp"),
    ("SKH-22", 22000.0, 0.85, 1.0, POINTS_HEATPUMP, ENV_HEATPUMP, None, HEATPUMP_R407C, "hp"),
]

# Frequency scaling of the variable-speed compressor (Compr_Coeff_scala),
# coefficients of f^4 .. f^0 with f in Hz; both are 1 at 50 Hz. Capacity
# grows a little less than the speed (the volumetric efficiency falls at high
# speed); power grows faster than the speed (friction and motor losses).
SCALA = {
    "Capacity": (0.0, 0.0, -2.0e-5, 0.022, -0.05),
    "Input": (0.0, 0.0, 1.2e-4, 0.010, 0.2),
}

# ----------------------------------------------------------------- refrigerant


def read_rows(name, refrigerant):
    with open(os.path.join(DATA, name), newline="", encoding="utf-8") as f:
        return [r for r in csv.DictReader(f) if r["refrig"] == refrigerant]


class Tables:
    def __init__(self, refrigerant):
        self.sat = sorted(
            ((float(r["Temp_V"]), float(r["Temp_L"]), float(r["Pressure"]), float(r["Enthalpy_L"]),
              float(r["Enthalpy_V"])) for r in read_rows("prop_b.csv", refrigerant)))
        iso = {}
        for r in read_rows("prop_s.csv", refrigerant):
            iso.setdefault(float(r["Pressure"]), []).append(
                (float(r["Temp"]), float(r["Density"]), float(r["Enthalpy"]), float(r["Entropy"])))
        self.isobars = sorted((p, sorted(rows)) for p, rows in iso.items())

    @staticmethod
    def _interp(rows, key, x, cols):
        for a, b in zip(rows, rows[1:]):
            if a[key] <= x <= b[key]:
                f = (x - a[key]) / (b[key] - a[key])
                return [a[c] + f * (b[c] - a[c]) for c in cols]
        raise ValueError("value %g outside the table" % x)

    def dew(self, t):  # pressure and vapour enthalpy at dew temperature t
        return self._interp(self.sat, 0, t, (2, 4))

    def h_liquid(self, t):  # saturated liquid enthalpy at bubble temperature t
        return self._interp(sorted(self.sat, key=lambda r: r[1]), 1, t, (3,))[0]

    def _bracket(self, p):
        ps = self.isobars
        for (p1, r1), (p2, r2) in zip(ps, ps[1:]):
            if p1 <= p <= p2:
                return (p1, r1), (p2, r2)
        raise ValueError("pressure %g outside the superheated table" % p)

    def superheated(self, p, t):  # density, enthalpy, entropy at (p, t)
        (p1, r1), (p2, r2) = self._bracket(p)
        a = self._interp(r1, 0, t, (1, 2, 3))
        b = self._interp(r2, 0, t, (1, 2, 3))
        f = (math.log(p) - math.log(p1)) / (math.log(p2) - math.log(p1))
        return [x + f * (y - x) for x, y in zip(a, b)]

    def h_isentropic(self, p, s):
        (p1, r1), (p2, r2) = self._bracket(p)
        h1 = self._interp(r1, 3, s, (2,))[0]
        h2 = self._interp(r2, 3, s, (2,))[0]
        f = (math.log(p) - math.log(p1)) / (math.log(p2) - math.log(p1))
        return h1 + f * (h2 - h1)


# --------------------------------------------------------- reference compressor


def cycle(tab, te, tc):
    """Mass flow per m3/h (kg/s), capacity and isentropic work (W per m3/h)."""
    pe, hv = tab.dew(te)
    pc, _ = tab.dew(tc)
    r = pc / pe
    rho, hs, ss = tab.superheated(pe, te + SUPERHEAT)
    m = rho / 3600.0 * (0.98 - 0.012 * (r - 1.0))
    q = m * (hv - tab.h_liquid(tc - SUBCOOLING)) * 1000.0
    w = m * (tab.h_isentropic(pc, ss) - hs) * 1000.0
    return r, q, w


def eta_shape(r, k):
    return 1.0 - k * math.log(r / 3.2) ** 2


def terms(te, tc):
    return (1.0, te, tc, te * te, te * tc, tc * tc, te ** 3, te * te * tc, te * tc * tc, tc ** 3)


def law(c, te, tc):
    return sum(a * b for a, b in zip(c, terms(te, tc)))


def solve(a, b):
    """Gaussian elimination with partial pivoting."""
    n = len(b)
    m = [row[:] + [v] for row, v in zip(a, b)]
    for i in range(n):
        k = max(range(i, n), key=lambda j: abs(m[j][i]))
        m[i], m[k] = m[k], m[i]
        for j in range(i + 1, n):
            f = m[j][i] / m[i][i]
            for c in range(i, n + 1):
                m[j][c] -= f * m[i][c]
    x = [0.0] * n
    for i in reversed(range(n)):
        x[i] = (m[i][n] - sum(m[i][c] * x[c] for c in range(i + 1, n))) / m[i][i]
    return x


def fit(samples):
    """Least squares of the ten-coefficient law; the normal equations are
    solved on scaled temperatures (t / 50) for conditioning."""
    ata = [[0.0] * 10 for _ in range(10)]
    atb = [0.0] * 10
    for te, tc, y in samples:
        t = terms(te / 50.0, tc / 50.0)
        for i in range(10):
            atb[i] += t[i] * y
            for j in range(10):
                ata[i][j] += t[i] * t[j]
    c = solve(ata, atb)
    powers = [(0, 0), (1, 0), (0, 1), (2, 0), (1, 1), (0, 2), (3, 0), (2, 1), (1, 2), (0, 3)]
    return [ci / 50.0 ** (a + b) for ci, (a, b) in zip(c, powers)]


def reference_law(tab, key):
    eer, k = LAWS[key]
    r5, q5, w5 = cycle(tab, 5.0, TC_RATING)
    eta_max = eer * w5 / q5 / eta_shape(r5, k)
    qs, ps = [], []
    for i in range(20):
        te = -30.0 + 2.5 * i
        for j in range(18):
            tc = 20.0 + 2.5 * j
            if tc - te < 5.0:
                continue
            try:
                r, q, w = cycle(tab, te, tc)
            except ValueError:  # a liquid beyond the last row of the tables (blends)
                continue
            if r > 12.0:
                continue
            qs.append((te, tc, q))
            ps.append((te, tc, w / (eta_max * eta_shape(r, k))))
    cq, cp = fit(qs), fit(ps)
    # Largest relative deviation of the law from the model where a chiller or
    # heat pump works (lift of 20 K or more); the low-lift corner of the grid,
    # where the power tends to zero, fits worse.
    err = max(max(abs(law(c, a, b) / y - 1) for a, b, y in s if b - a >= 20.0) for c, s in ((cq, qs), (cp, ps)))
    return cq, cp, eta_max, err


# ------------------------------------------------------------------ the maps


def vandermonde_inverse(k):
    m = [[kp ** (3 - i) for i in range(4)] for kp in k]
    cols = [solve(m, [1.0 if r == c else 0.0 for r in range(4)]) for c in range(4)]
    return [[cols[j][i] for j in range(4)] for i in range(4)]  # (i, j) = (Campo, Punto)


def cubic_in_te(c, tc):
    """Coefficients of Te^3, Te^2, Te, 1 of the law at a fixed Tc."""
    return (c[6], c[3] + c[7] * tc, c[1] + c[4] * tc + c[8] * tc * tc, c[0] + c[2] * tc + c[5] * tc * tc + c[9] * tc ** 3)


def num(x):
    if x == 0:
        return "0"
    s = repr(float(x))
    return s[:-2] if s.endswith(".0") else s


HEADERS = {
    "Compressori": ["ID_Compr", "TC_Min", "TC_Max", "TE_Min", "TE_Max", "CosPhi", "Frequenza", "Freq_Min",
                    "Freq_Max", "Coeff_Input", "Tev_1", "Tev_2", "Tev_3", "Tc_1", "Tc_2", "Tc_3"],
    "Dati_Compr": ["ID_Compr", "Punto", "TC", "TE"],
    "Curve_compr": ["ID_Compr", "Punto", "Campo", "PtFr", "PtAs", "CrAs", "PolInt"],
    "Compr_Coeff_scala": ["ID_Compr", "Gruppo", "Posizione", "Coefficiente"],
}


def laws():
    """The fitted laws, by key: (Q coefficients, P coefficients, eta_max, fit error)."""
    tables = {}
    out = {}
    for key in LAWS:
        refrigerant = key[0]
        if refrigerant not in tables:
            tables[refrigerant] = Tables(refrigerant)
        out[key] = reference_law(tables[refrigerant], key)
    return out


class CsvFiles:
    """CSV texts built in memory, one a file, each opened with its table's header
    when its first writer is asked for."""

    def __init__(self):
        self.files, self.writers = {}, {}

    def writer(self, table, part=""):
        name = table + ("." + part if part else "") + ".csv"
        if name not in self.files:
            self.files[name] = io.StringIO(newline="")
            self.writers[name] = csv.writer(self.files[name], lineterminator="\n")
            self.writers[name].writerow(HEADERS[table])
        return self.writers[name]

    def texts(self):
        return {name: f.getvalue() for name, f in self.files.items()}


def write_compressor(files, part, cid, v, cq, cp, cosphi, cinput, env, freq, points):
    """The rows of one compressor of swept volume v on the law (cq, cp): its
    Compressori row, its map points and the cubics in Te at each point's Tc."""
    tcmin, tcmax, temin, temax = env[:4]
    files.writer("Compressori", part).writerow(
        [cid, num(tcmin), num(tcmax), num(temin), num(temax), num(cosphi), "-1" if freq else "0",
         num(freq[0]) if freq else "", num(freq[1]) if freq else "", num(cinput)] + [num(x) for x in env[4:]])
    for p, (tc, te) in enumerate(points, 1):
        files.writer("Dati_Compr", part).writerow([cid, p, num(tc), num(te)])
    files.writer("Dati_Compr", part).writerow([cid, 999, num(TC_RATING), num(SUBCOOLING)])
    k = [tc for tc, _ in points]
    pol = vandermonde_inverse(k)
    amps = v / (math.sqrt(3.0) * VOLTAGE * cosphi)
    for p in range(4):
        fq = cubic_in_te(cq, k[p])
        fp = cubic_in_te(cp, k[p])
        for i in range(4):
            files.writer("Curve_compr", part).writerow(
                [cid, p + 1, i + 1, num(v * fq[i]), num(v * fp[i]), num(amps * fp[i]), num(pol[i][p])])


def print_law_line(cid, v, cq, cp, points, volume_format="%.2f"):
    """One line of --law: swept volume and Q, P, EER of a compressor at the points."""
    row = [("%s V=" + volume_format + " m3/h") % (cid, v)]
    for te, tc in points:
        row.append("%g/%g: Q %.0f P %.0f EER %.2f" % (te, tc, v * law(cq, te, tc), v * law(cp, te, tc),
                                                      law(cq, te, tc) / law(cp, te, tc)))
    print("  ".join(row))


def update(out, check):
    """Writes the texts `out` (by file name) into db/data that differ from the
    files there; with `check`, writes nothing and fails (1) when any differs."""
    stale = []
    for name, text in out.items():
        path = os.path.join(DATA, name)
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old != text:
            stale.append(name)
            if not check:
                with open(path, "w", encoding="utf-8", newline="") as f:
                    f.write(text)
    if check and stale:
        print("out of date: " + ", ".join(stale), file=sys.stderr)
        return 1
    return 0


def build():
    fitted = laws()
    files = CsvFiles()
    for part in sorted({c[8] for c in COMPRESSORS}):
        for table in ("Compressori", "Dati_Compr", "Curve_compr"):
            files.writer(table, part)
    files.writer("Compr_Coeff_scala")
    for cid, rated, cosphi, cinput, points, env, freq, key, part in COMPRESSORS:
        cq, cp, _, _ = fitted[key]
        v = rated / law(cq, 5.0, TC_RATING)
        write_compressor(files, part, cid, v, cq, cp, cosphi, cinput, env, freq, points)
        if freq:
            for group, coeffs in SCALA.items():
                for pos, c in enumerate(coeffs):
                    files.writer("Compr_Coeff_scala", part).writerow([cid, group, pos, num(c)])
    return files.texts()


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--check", action="store_true", help="fail when the committed files differ")
    ap.add_argument("--law", action="store_true", help="print the reference law and the ratings")
    args = ap.parse_args()
    if args.law:
        fitted = laws()
        for key, (cq, cp, eta_max, err) in fitted.items():
            print("%s %s: eta_max %.4f, largest relative deviation of the fit at a lift of 20 K or more %.4f"
                  % (key[0], key[1], eta_max, err))
            for name, c in (("Q", cq), ("P", cp)):
                print("  " + name + " (W per m3/h): " + ", ".join("c%d=%.6g" % (i + 1, x) for i, x in enumerate(c)))
            print("  reference at Te 5 / Tc 50: Q %.1f W, P %.1f W per m3/h"
                  % (law(cq, 5.0, TC_RATING), law(cp, 5.0, TC_RATING)))
        for cid, rated, *rest in COMPRESSORS:
            cq, cp, _, _ = fitted[rest[5]]
            v = rated / law(cq, 5.0, TC_RATING)
            print_law_line(cid, v, cq, cp, ((5, 50), (7.5, 45), (0, 35), (-15, 50)))
        return 0
    return update(build(), args.check)


if __name__ == "__main__":
    sys.exit(main())
