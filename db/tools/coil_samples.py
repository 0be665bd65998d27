#!/usr/bin/env python3
"""Figures of the sample coils of Batterie.coils.csv and of the heat-pump
outdoor coils, computed by the program's own coil models through the engine
probe: a sizing aid for the sample rows, not a part of the program.

Usage (from the repository root, after a build):

    python3 db/tools/coil_samples.py --probe build/program/vantix-probe \
        [--folder build/program]

It prints, for the sample coils:

- free-cooling coils: capacity and water drop at -5 and 5 degC air, water
  back at 15 degC, chilled water out at 10 degC, 30 % glycol, with the
  condenser air and nominal water of the chiller they belong to;
- chilled-water close-control coils: capacity, kW per 1000 m3/h and sensible
  heat ratio at 24 degC / 50 % room air and 7/12 degC water;
- direct-expansion close-control coils: the evaporating temperature at which
  the coil takes what one compressor gives at 50 degC condensing and
  24 degC / 50 % room air, with the capacity and sensible heat ratio there;
- heat-pump outdoor coils (the condenser coils of the heat-pump models):
  the evaporating temperature at which they balance the compressors at
  7 degC / 87 % outdoor air and 48 degC condensing (40/45 degC water).

The compressor side comes from the map of tools/sample_balance.py; the
refrigerant-line drops and the solvers' tolerances are left out, so the
evaporating temperatures are those of the balance, within a few tenths of
a kelvin of the program's solvers.

Standard library only.
"""

import argparse
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import sample_balance as sb  # noqa: E402

GEOMETRY_EVAPORATOR = {"25x25": 1, "25(10)22": 2, "25x21": 3, "30x26": 5, "25(8)22": 7, "30(10)26": 8,
                       "30(10_L)26": 9, "30(10_R)26": 10, "30(12)26": 11}
GEOMETRY_FREE_COOLING = {"25x25": 1, "25(10)22": 2, "30x26": 5, "25(8)22": 7, "30(10)26": 8, "30(12)26": 9,
                         "42x36": 10}

# Close-control units the sample coils are meant for: coil, compressor, air m3/h.
DIRECT_EXPANSION = [("EVD-25", "SCR-20", 5500), ("EVD-42", "SCR-35", 9000)]
CHILLED_WATER = [("CW-25", 5000), ("CW-40", 8000)]
# Free-cooling coils: coil, chiller model whose air, water and coil count they take.
FREE_COOLING = [("FC-20", "QXA 20"), ("FC-50", "QXA 50"), ("FC-55", "QXA 110")]


class Probe:
    def __init__(self, exe, folder):
        self.cmd = [exe] + (["--folder", folder] if folder else [])

    def run(self, lines):
        out = subprocess.run(self.cmd, input="\n".join(lines) + "\n", capture_output=True, text=True,
                             check=True).stdout
        return [x for x in out.split("\n") if x and x != "ok"]


def evaporator_coil(coil):
    g = coil["Geometria"]
    code = GEOMETRY_EVAPORATOR[g]
    tipo = {"L": 1, "R": 2}.get(coil["Aletta_Tubo"][-1:], 1)
    if code in (2, 5):
        tipo = 1
    d, s = sb.f(coil, "Diam_Tubo") / 1000, sb.f(coil, "Spess_tubo") / 1000
    r = "BatteriaEvaporatore."
    return [f"set {r}Diam_Tubo {d}", f"set {r}DiamInterno {d - 2 * s}",
            f"set {r}Lunghezza {sb.f(coil, 'Lunghezza') / 1000}", f"set {r}Altezza {sb.f(coil, 'Altezza') / 1000}",
            f"set {r}Ranghi {coil['Ranghi']}", f"set {r}Tubi_Rango {coil['Tubi_Rango']}",
            f"set {r}Circuiti {coil['Circuiti']}", f"set {r}PassoTubi {float(g[:2]) / 1000}",
            f"set {r}PassoRanghi {float(g[-2:]) / 1000}", f"set {r}Passo_Aletta {sb.f(coil, 'Passo_Aletta') / 1000}",
            f"set {r}TipoAletta {tipo}", f"set {r}CodiceGeometria {code}"]


def water_coil(coil):
    g = coil["Geometria"]
    code = GEOMETRY_FREE_COOLING[g]
    tipo = {"L": 1, "R": 2}.get(coil["Aletta_Tubo"][-1:], 1)
    if code == 5:
        tipo = 3
    d, s = sb.f(coil, "Diam_Tubo") / 1000, sb.f(coil, "Spess_tubo") / 1000
    r = "BatteriaFreecooling."
    return [f"set {r}Diam_Tubo {d}", f"set {r}DiamEsterno {d + 2 * s}",
            f"set {r}Lunghezza {sb.f(coil, 'Lunghezza') / 1000}", f"set {r}Ranghi {coil['Ranghi']}",
            f"set {r}Tubi_Rango {coil['Tubi_Rango']}", f"set {r}Circuiti {coil['Circuiti']}",
            f"set {r}PassoTubi {float(g[:2]) / 1000}", f"set {r}PassoRanghi {float(g[-2:]) / 1000}",
            f"set {r}Passo_Aletta {sb.f(coil, 'Passo_Aletta') / 1000}", f"set {r}TipoAletta {tipo}",
            f"set {r}CodiceGeometria {code}"], tipo


def bisect(fn, lo, hi, steps=24):
    """Evaporating temperature where the coil's capacity meets the compressor's."""
    for _ in range(steps):
        mid = (lo + hi) / 2
        q, d = fn(mid)[:2]
        if q < d:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--probe", required=True, help="the engine probe executable")
    ap.add_argument("--folder", help="program folder holding the built databases")
    args = ap.parse_args()
    probe = Probe(args.probe, args.folder)
    coils = sb.by("Batterie", "ID_Batt")
    machines = sb.by("Macchine", "Macchina")
    hl = sb.HL["R410A"]
    sat = sb.Saturation("R410A")
    load = ['call Mod_main.CaricaTabelleRefrigerante "R410A"', 'set DatiMacchina.Fluido "R410A"']

    print("free-cooling coils: -5 / 5 degC air, water 15 degC, 30 % glycol")
    for cid, model in FREE_COOLING:
        mac = machines[model]
        cmds, tipo = water_coil(coils[cid])
        nb = sb.f(mac, "Num_Condensatori")
        water = sb.f(mac, "Qwater_nom") / 3600
        res = []
        for tsa in (-5, 5):
            out = probe.run(cmds + [
                f"set CondizioniBatteriaAcqua.Num_batterie {nb}",
                f"set CondizioniBatteriaAcqua.Portata_aria_batt {mac['Portata_aria_cn']}",
                f"set CondizioniBatteriaAcqua.Portata_acqua_batt {water / nb}",
                f"set CondizioniBatteriaAcqua.Tsa_batt {tsa}", "set CondizioniBatteriaAcqua.Tw_in_batt 15",
                "set CondizioniCalcolo.Tw_out_ev 10", "set CondizioniCalcolo.Glic_ev 30", "set DatiMacchina.Coeff_FC 1",
                "set ProprietaAcquaGlicole.Tw_media 12.5", "call Mod_main.CalcolaBatteriaFreecooling",
                "get RisultatiUnita.Pot_batt_acqua", "get RisultatiIdraulici.DP_acqua_FC"])
            res.append((float(out[0]) / 1000, float(out[1]) * (1e6 if tipo == 1 else 100)))
        print(f"  {cid:7s} ({model:7s}, {nb:.0f} coil(s)): {res[0][0]:6.1f} kW {res[0][1]:5.1f} kPa"
              f" | {res[1][0]:6.1f} kW at 5 degC")

    print("chilled-water close-control coils: 24 degC / 50 %, water 7/12 degC")
    for cid, air in CHILLED_WATER:
        cmds, _ = water_coil(coils[cid])
        out = probe.run(cmds + [
            f"set CondizioniBatteriaAcqua.Portata_aria_batt {air}", "set CondizioniBatteriaAcqua.Tsa_batt 24",
            "set CondizioniBatteriaAcqua.Ur_batt 50", "set CondizioniBatteriaAcqua.Tw_in_batt 7",
            "set CondizioniBatteriaAcqua.Tw_out_batt 12", "set CondizioniCalcolo.Glic_ev 0",
            "call Mod_main.CalcolaBatteriaAcqua", "get RisultatiUnita.Pot_batt_acqua", "get RisultatiUnita.SHR"])
        q, shr = float(out[0]), float(out[1])
        print(f"  {cid:7s} {air:5d} m3/h: {q / 1000:6.1f} kW, {q / air:4.2f} kW per 1000 m3/h, SHR {shr:4.2f}")

    print("direct-expansion close-control coils: 24 degC / 50 %, condensing 50 degC")
    for cid, comp, air in DIRECT_EXPANSION:
        c = sb.Compressor(comp)
        cmds = evaporator_coil(coils[cid])
        tliq = sat.bubble_at_dew(50) - 4

        def dx(te, c=c, cmds=cmds, air=air, tliq=tliq):
            q, _, m = c.run(50, te, 4, hl)
            out = probe.run(load + cmds + [
                f"set DatiMacchina.Portata_aria_ev {air}", "set CondizioniCalcolo.Tsa_ev 24",
                "set CondizioniCalcolo.Ur_ev 50", f"set StatoRefrigerante.T_liquido {tliq}",
                f"set RisultatiUnita.Portata_ref {m}", f"set RisultatiUnita.Pot_frig {q}", "set StatoCiclo.Quota_evap 1",
                f"set LineaAspirazione.Te_asp {te}",
                "call Mod_main.CalcolaBatteriaEvaporante LineaAspirazione.Te_asp LineaMandata.Tc_mand",
                "get StatoCiclo.Pot_batt_ev", "get RisultatiUnita.SHR"])
            return q, float(out[0]), float(out[1]), m
        te = bisect(dx, -5, 15)
        q, d, shr, m = dx(te)
        print(f"  {cid:7s} {comp} {air:5d} m3/h: Te {te:5.2f} degC, {q / 1000:6.1f} kW, {m:.3f} kg/s, SHR {shr:4.2f}")

    print("heat-pump outdoor coils: 7 degC / 87 %, condensing 48 degC")
    for mac in sb.rows("Macchine"):
        # R410A air-source heat pumps only: water-source ones have no
        # outdoor coil, and the balance here uses the R410A tables.
        if mac["PDC"] != "-1" or mac["Id_Condensatore"] not in coils or mac["Fluido"] != "R410A":
            continue
        cmds = evaporator_coil(coils[mac["Id_Condensatore"]])
        n, ncc = sb.f(mac, "N_compressori"), sb.f(mac, "Num_Condensatori")
        nev, circuits = sb.f(mac, "Num_Evaporatori"), sb.f(mac, "Circuiti")
        comps = [sb.Compressor(mac["Id_Compr1"])]
        if mac["Id_Compr2"] != "a":
            comps.append(sb.Compressor(mac["Id_Compr2"]))
        air = sb.f(mac, "Portata_aria_cn") / ncc
        tliq = sat.bubble_at_dew(48) - sb.f(mac, "Sottoraf")

        def hp(te, comps=comps, cmds=cmds, air=air, tliq=tliq, n=n, ncc=ncc, nev=nev, circuits=circuits):
            q = m = 0.0
            for c in comps:
                qi, _, mi = c.run(48, te, 4, hl)
                q, m = q + qi, m + mi
            # How the heat-pump solvers share compressors and coils.
            if len(comps) == 1 and n > nev:
                q, m = q * n, m * n
            compressors = 2 if circuits == 4 else n
            if ncc == 1:
                quota, flow, scale = 1, m, 1
            else:
                quota = ncc / compressors
                flow = m / compressors
                scale = ncc if (len(comps) == 2 or n > nev) else quota
            out = probe.run(load + cmds + [
                f"set DatiMacchina.Portata_aria_ev {air}", "set CondizioniCalcolo.Tsa_ev 7", "set CondizioniCalcolo.Ur_ev 87",
                f"set StatoRefrigerante.T_liquido {tliq}", f"set RisultatiUnita.Portata_ref {flow}",
                f"set StatoCiclo.Quota_evap {quota}", f"set StatoCiclo.Te_sing {te}", f"set LineaAspirazione.Te_asp {te}",
                "call Mod_main.CalcolaBatteriaEvaporantePDC", "get StatoCiclo.Pot_batt_ev"])
            return q, float(out[0]) * scale
        te = bisect(hp, -20, 7)
        q, _ = hp(te)
        print(f"  {mac['Macchina']:10s} {mac['Id_Condensatore']:7s}: Te {te:5.2f} degC, {q / 1000:6.1f} kW taken from the air")


if __name__ == "__main__":
    main()
