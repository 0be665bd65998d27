#!/usr/bin/env python3
"""Rough cooling balance of the sample air-cooled chillers, read from the CSV
files of data/vantix_data: a sizing aid for the sample plates, coils and air
flows, not a part of the program.

Usage (from the repository root):

    python3 db/tools/sample_balance.py [--air 35] [--water 12 7] [--rh 40]

For every model of Macchine whose evaporator is a brazed plate with Note
"nuovo" it finds the condensing and evaporating temperatures at which the
compressors, the plate evaporator and the finned-coil condensers balance,
with the program's own laws: the compressor map of Curve_compr and
Dati_Compr, the newer plate-evaporator correlation with the coefficients of
Piastre and Coeff_piastre, and the air-cooled condenser model with the coil
of Batterie, including the way the chiller solvers share compressors,
circuits and coils among the condensers. It leaves out the refrigerant-line
pressure drops, the catalogue correction coefficients and the envelope
checks, so it lands within a few tenths of a kelvin of the program's
solvers, which remain the reference.

Standard library only.
"""

import argparse
import csv
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.normpath(os.path.join(HERE, "..", "data", "vantix_data"))
PI = 3.1416


def rows(table):
    out = []
    for name in sorted(os.listdir(DATA)):
        if name == table + ".csv" or (name.startswith(table + ".") and name.endswith(".csv")):
            with open(os.path.join(DATA, name), newline="", encoding="utf-8") as f:
                out += list(csv.DictReader(f))
    return out


def by(table, key):
    return {r[key]: r for r in rows(table)}


def f(r, k):
    return float(r[k])


# ---------------------------------------------------------------- properties

class Saturation:
    def __init__(self, refrigerant):
        self.t = sorted((f(r, "Temp_V"), f(r, "Temp_L")) for r in rows("prop_b") if r["refrig"] == refrigerant)

    def bubble_at_dew(self, tv):
        for (a, al), (b, bl) in zip(self.t, self.t[1:]):
            if a <= tv <= b:
                return al + (tv - a) / (b - a) * (bl - al)
        raise ValueError(tv)


def water(t):
    rho = 1000 + 0.02830342 * t - 0.006117949 * t ** 2 + 1.65812e-5 * t ** 3
    cp = 4214.118 - 2.762771 * t + 0.07147325 * t ** 2 - 0.0007429355 * t ** 3 + 3.072702e-6 * t ** 4
    k = 0.5621679 + 0.002108494 * t - 1.261481e-5 * t ** 2 + 4.049383e-8 * t ** 3 - 9.876543e-11 * t ** 4
    mu = (0.001780343 - 5.78929e-5 * t + 1.22692e-6 * t ** 2 - 1.618669e-8 * t ** 3 + 1.161963e-10 * t ** 4
          - 3.414242e-13 * t ** 5)
    return rho, cp, k, mu


def air(t, rh):
    ps = math.exp(6.4147 + 17.438 * t / (t + 239.78))
    rho = 0.003485644 / (t + 273.15) * (101325 - 0.0037802 * rh * ps)
    cp = 1006.23 + 0.02585385 * t + 0.0004523077 * t ** 2 - 2.153846e-6 * t ** 3
    return rho, cp


# ---------------------------------------------------------------- compressor

class Compressor:
    def __init__(self, cid):
        pts = {int(r["Punto"]): (f(r, "TC"), f(r, "TE")) for r in rows("Dati_Compr") if r["ID_Compr"] == cid}
        self.tc = [pts[p][0] for p in range(1, 5)]
        self.te = [pts[p][1] for p in range(1, 5)]
        self.sc_rated = pts[999][1]
        m = {}
        for r in rows("Curve_compr"):
            if r["ID_Compr"] == cid:
                m[(int(r["Campo"]), int(r["Punto"]))] = (f(r, "PtFr"), f(r, "PtAs"), f(r, "PolInt"))
        self.m = m

    def _map(self, which, tc, te):
        def cubic(j, t):
            return sum(self.m[(i, j)][which] * t ** (4 - i) for i in range(1, 5))
        e = self.te
        v = []
        for j in range(1, 5):
            if te <= e[0]:
                a, b = cubic(j, e[0]), cubic(j, e[1])
                v.append(a + (te - e[0]) / (e[1] - e[0]) * (b - a))
            elif te >= e[3]:
                a, b = cubic(j, e[2]), cubic(j, e[3])
                v.append(b + (te - e[3]) / (e[3] - e[2]) * (b - a))
            else:
                v.append(cubic(j, te))
        w = [sum(self.m[(i, j + 1)][2] * v[j] for j in range(4)) for i in range(1, 5)]
        return sum(w[i] * tc ** (3 - i) for i in range(4))

    def run(self, tc, te, subcooling, hl):
        """Capacity, power (W) and mass flow (kg/s) with the unit's subcooling."""
        q = self._map(0, tc, te)
        p = self._map(1, tc, te)
        hv, hl_rated, hl_unit = hl(te, tc, self.sc_rated, subcooling)
        m = q / (hv - hl_rated) / 1000.0
        return q / (hv - hl_rated) * (hv - hl_unit), p, m


# ------------------------------------------------------------ plate and coil

def plate_evaporator(pot, te, tw_in, tw_out, n, plate, coeff):
    rho, cp, k, mu = water((tw_in + tw_out) / 2)
    mw = (pot / 1000) / (cp / 1000) / (tw_in - tw_out)
    e = 0.2495 * te + 427.07 - 275.24
    mref = pot / e / 1000
    pw = mw / (n / 2)
    cref = mref / (n / 2 - 1)
    re = pw / f(plate, "Area_can") * f(plate, "Larghezza") / mu
    pr = mu * cp / k
    nu = f(coeff, "Coeff_C") * re ** f(coeff, "Coeff_m") * pr ** f(coeff, "Coeff_n")
    aw = nu * k / f(plate, "Larghezza")
    ar = cref * f(coeff, "Coeff_A") + f(coeff, "Coeff_B")
    u = 1 / (1 / ar + 1 / aw + 1 / 40000)
    d1, d2 = tw_in - te, tw_out - te
    if d2 <= 0:
        return -1.0, (re, aw, ar, u)
    lmtd = (d1 - d2) / math.log(d1 / d2)
    return f(plate, "Area_Pias") * u * (n - 2) * lmtd, (re, aw, ar, u)


GEOMETRY_CONDENSER = {"25x25": 1, "25(10)22": 2, "25x21": 3, "30x26": 5, "25(8)22": 7, "30(10)26": 8,
                      "30(10_L)26": 9, "30(10_R)26": 10, "30(12)26": 11}


def coil_condenser(coil, t_in, rh, m, n_comp, pot_term, quota, ncc, n_ev, circuits, air_flow, tc, sat):
    di = f(coil, "Diam_Tubo") / 1000
    de = di + 2 * f(coil, "Spess_tubo") / 1000
    length = f(coil, "Lunghezza") / 1000
    rr = f(coil, "Ranghi")
    n = f(coil, "Tubi_Rango")
    c = f(coil, "Circuiti")
    g = coil["Geometria"]
    pt = float(g[:2]) / 1000
    pl = float(g[-2:]) / 1000
    p = f(coil, "Passo_Aletta") / 1000
    t = f(coil, "Spess_Aletta") / 1000
    tipo = {"L": 1, "R": 2}.get(coil["Aletta_Tubo"][-1:], 1)
    code = GEOMETRY_CONDENSER[g]
    if code == 5:
        tipo = 3
    ai = PI * di * length * rr * n
    acell = 2 * (pl * pt - PI * de ** 2 / 4) + PI * de * (p - t)
    ae = acell * n * rr * length / p
    af = n * length * pl
    rho, cpa = air(t_in, rh)
    v = air_flow / 3600 / ncc
    dt = pot_term / (rho * cpa * v) / quota
    t_out = t_in + dt / n_comp if n_comp > n_ev else t_in + dt
    vel = v / af
    if code == 2:
        ha = 49.4275 * vel ** 0.35 if rr == 1 else 44.194 * vel ** 0.53
    elif code == 1:
        ha = 40.705 * vel ** 0.33 if rr == 1 else 38.379 * vel ** 0.23
    elif code == 11:
        ha = 45 * vel ** 0.35
    else:
        ha = 52.335 * vel ** 0.35
    m1 = m / quota
    if circuits > 1:
        m1 /= circuits
    mc = m1 / c
    gflux = mc / (PI * di ** 2 / 4)
    if tipo == 1:
        hr = 1.163 * 10 ** (2.0439 + 0.68136 * math.log10(0.214 * gflux))
    elif tipo == 2:
        hr = 0.7 * 1.163 * 10 ** (2.652 + 0.47487 * math.log10(3600 * mc))
    else:
        hr = 0.7 * 1.163 * 10 ** (2.9724 + 0.3988 * math.log10(3600 * mc))
    rw = math.log(de / di) / (6.28 * 381.5 * length * n * rr / c)
    ua = 1 / (rw + 1 / (hr * ai) + 1 / (ha * ae))
    if code == 9:
        ua *= 1.07
    elif code == 10:
        ua *= 1.11
    tm = (sat.bubble_at_dew(tc) + tc) / 2
    if t_out > tm:
        t_out = tm - 1
    if t_in > tm:
        tm = t_in + 1
    lmtd = (t_out - t_in) / math.log((tm - t_in) / (tm - t_out))
    q = ua * lmtd
    fr = -0.0012 * rr ** 4 + 0.0191 * rr ** 3 - 0.1113 * rr ** 2 + 0.2884 * rr + 0.685
    q /= fr
    return q - q / 100 * 5, (vel, ha, hr, ua, t_out)


# ------------------------------------------------------------------- balance

def bisect(fn, lo, hi, steps=60):
    """Root of fn between lo and hi, where fn changes sign once."""
    flo = fn(lo)
    for _ in range(steps):
        mid = (lo + hi) / 2
        fm = fn(mid)
        if (fm > 0) == (flo > 0):
            lo, flo = mid, fm
        else:
            hi = mid
    return (lo + hi) / 2


def solve_group(mac, comps, evap_id, cond_id, n_plates, air_flow, args, sat, hl, pair=False):
    """One refrigerant group: compressors on one evaporator and its condensers."""
    plate = PIASTRE[evap_id]
    coeff = COEFF[(evap_id, mac["Fluido"])]
    coil = BATTERIE[cond_id]
    n = f(mac, "N_compressori")
    n_ev = f(mac, "Num_Evaporatori")
    ncc = f(mac, "Num_Condensatori")
    circuits = f(mac, "Circuiti")
    sc = f(mac, "Sottoraf")
    two_types = len(comps) == 2

    def compressors(tc, te):
        q = p = m = 0.0
        for c in comps:
            qi, pi, mi = c.run(tc, te, sc, hl)
            q, p, m = q + qi, p + pi, m + mi
        if not two_types and n > n_ev:
            q, p, m = q * n, p * n, m * n
        return q, p, m

    def at_tc(tc):
        def inner(te):
            q, _, _ = compressors(tc, te)
            pe, _ = plate_evaporator(q, te, args.water[0], args.water[1], n_plates, plate, coeff)
            return pe - q
        te = bisect(inner, -15.0, args.water[1] - 0.05)
        q, p, m = compressors(tc, te)
        term = q + 0.95 * p
        quota = 1.0 if ncc == 1 else ncc / n
        pc, info = coil_condenser(coil, args.air, args.rh, m, n, term, quota, ncc, n_ev, circuits, air_flow, tc, sat)
        pc *= ncc if (two_types or n > n_ev) else quota
        if ncc == 1:
            pc, info = coil_condenser(coil, args.air, args.rh, m, 1, term, quota, ncc, n_ev, circuits, air_flow, tc,
                                      sat)
        return te, q, p, term, pc, info

    def outer(t):
        r = at_tc(t)
        return r[4] - r[3]

    tc = bisect(outer, args.air + 1.0, 62.0, 40)
    te, q, p, term, pc, info = at_tc(tc)
    if not two_types and n == n_ev:
        q, p = q * n, p * n
    _, winfo = plate_evaporator(q, te, args.water[0], args.water[1], n_plates, plate, coeff)
    return tc, te, q, p, info, winfo


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--air", type=float, default=35.0, help="air entering the condensers, degC")
    ap.add_argument("--rh", type=float, default=40.0, help="relative humidity of that air, %%")
    ap.add_argument("--water", type=float, nargs=2, default=(12.0, 7.0), help="chilled water in and out, degC")
    args = ap.parse_args()
    print("%-10s %6s %6s %8s %8s %5s | %6s %6s %6s %6s %5s | %6s %6s %6s" % (
        "model", "Tc", "Te", "Q kW", "P kW", "EER", "v m/s", "ha", "hr", "UA", "Tout", "Re_w", "a_w", "a_ref"))
    for mac in rows("Macchine"):
        if mac["Note"] != "nuovo" or mac["Id_Evaporatore1"] not in PIASTRE:
            continue
        sat = Saturation(mac["Fluido"])
        hl = HL[mac["Fluido"]]
        c1 = Compressor(mac["Id_Compr1"])
        c2 = None if mac["Id_Compr2"] == "a" else Compressor(mac["Id_Compr2"])
        groups = []
        if f(mac, "Circuiti") == 4:
            groups.append(solve_group(mac, [c1, c2], mac["Id_Evaporatore1"], mac["Id_Condensatore"],
                                      f(mac, "Num_Piastre1"), f(mac, "Portata_aria_cn"), args, sat, hl))
            c3, c4 = Compressor(mac["Id_Compr3"]), Compressor(mac["Id_Compr4"])
            groups.append(solve_group(mac, [c3, c4], mac["Id_Evaporatore2"], mac["Id_Condensatore_02"],
                                      f(mac, "Num_Piastre2"), f(mac, "Portata_aria_cn_02"), args, sat, hl))
        else:
            groups.append(solve_group(mac, [c1] if c2 is None else [c1, c2], mac["Id_Evaporatore1"],
                                      mac["Id_Condensatore"], f(mac, "Num_Piastre1"), f(mac, "Portata_aria_cn"),
                                      args, sat, hl))
        for tc, te, q, p, info, winfo in groups:
            print("%-10s %6.2f %6.2f %8.2f %8.2f %5.2f | %6.2f %6.1f %6.0f %6.0f %5.1f | %6.0f %6.0f %6.0f" % (
                mac["Macchina"], tc, te, q / 1000, p / 1000, q / p, info[0], info[1], info[2], info[3], info[4],
                winfo[0], winfo[1], winfo[2]))
        if len(groups) > 1:
            q = sum(g[2] for g in groups)
            p = sum(g[3] for g in groups)
            print("%-10s %6s %6s %8.2f %8.2f %5.2f" % ("  total", "", "", q / 1000, p / 1000, q / p))


def liquid_enthalpies():
    """Saturated vapour enthalpy at Te and liquid enthalpies at Tc - rated
    subcooling and Tc - unit subcooling, by refrigerant (linear in the table)."""
    out = {}
    for refrigerant in {r["refrig"] for r in rows("prop_b")}:
        tab = sorted((f(r, "Temp_V"), f(r, "Temp_L"), f(r, "Enthalpy_V"), f(r, "Enthalpy_L"))
                     for r in rows("prop_b") if r["refrig"] == refrigerant)

        def lookup(x, key, col, tab=tab):
            for a, b in zip(tab, tab[1:]):
                if a[key] <= x <= b[key]:
                    return a[col] + (x - a[key]) / (b[key] - a[key]) * (b[col] - a[col])
            raise ValueError(x)

        def hl(te, tc, sc_rated, sc_unit, lookup=lookup):
            return lookup(te, 0, 2), lookup(tc - sc_rated, 1, 3), lookup(tc - sc_unit, 1, 3)
        out[refrigerant] = hl
    return out


PIASTRE = by("Piastre", "ID_Pias")
COEFF = {(r["ID_Pias"], r["Fluido"]): r for r in rows("Coeff_piastre")}
BATTERIE = by("Batterie", "ID_Batt")
HL = liquid_enthalpies()

if __name__ == "__main__":
    main()
