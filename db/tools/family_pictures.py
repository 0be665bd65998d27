#!/usr/bin/env python3
"""Draws the family pictures of the sample families (resources/program/Immagini).

Each picture is a 400 x 400 drawing of the unit's kind with the family code
under it, made with ImageMagick's `convert` and the DejaVu Sans Bold font:

  air     an air-cooled unit: a box with fans on top and coil louvres
  screw   a long air-cooled unit with four fans
  water   a water-cooled unit: a closed cabinet with two pairs of pipes
  multi   a multi-purpose air unit: fans on top and a third pair of pipes
  room    a close-control cabinet with its front grille
  remote  a condensing unit without fans, with its refrigerant connections

Run from the repository root: python3 db/tools/family_pictures.py
(--family ID draws one family only).
"""
import argparse
import subprocess
import sys

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
OUT = "resources/program/Immagini"

# QXA.png, the first picture, was drawn before this script.
FAMILIES = [
    ("QXAH", "air"), ("QXAI", "air"), ("QXAF", "air"), ("QXB", "air"),
    ("QXT", "air"), ("QXDCL", "remote"), ("QXV", "screw"), ("QWA", "water"),
    ("QWAH", "water"), ("QWP", "water"), ("QYA", "multi"), ("KQV", "air"),
    ("CCA", "room"), ("CCW", "room"), ("CCR", "room"), ("QXS", "air"),
    ("KADC", "room"), ("KWDC", "room"), ("KCDC", "room"), ("KADR", "room"), ("PADR", "room"), ("PCDR", "room"),
]

BODY = "#d5dae3"
TOP = "#e4e8ef"
SIDE = "#c9ced8"
LINE = "#3a3f4a"
TEXT = "#1f3f8a"


def box(x0, y0, x1, y1, depth=40):
    """A box in cabinet projection: front, top and side faces."""
    return [
        "-fill", BODY, "-stroke", LINE, "-strokewidth", "2",
        "-draw", f"rectangle {x0},{y0} {x1},{y1}",
        "-fill", TOP, "-draw", f"polygon {x0},{y0} {x0 + depth + 10},{y0 - depth} {x1 + depth + 10},{y0 - depth} {x1},{y0}",
        "-fill", SIDE, "-draw", f"polygon {x1},{y0} {x1 + depth + 10},{y0 - depth} {x1 + depth + 10},{y1 - depth} {x1},{y1}",
    ]


def louvres(x0, y0, x1, y1, step=9):
    cmd = ["-stroke", "#9aa1ad", "-strokewidth", "1"]
    for y in range(y0 + 12, y1 - 6, step):
        cmd += ["-draw", f"line {x0 + 12},{y} {x1 - 12},{y}"]
    return cmd


def fans(xs, y, rx=46):
    cmd = ["-fill", "#3e434d", "-stroke", LINE, "-strokewidth", "2"]
    for x in xs:
        cmd += ["-draw", f"ellipse {x},{y} {rx},13 0,360"]
    return cmd


def pipes(x, ys, colour):
    cmd = ["-fill", colour, "-stroke", LINE, "-strokewidth", "2"]
    for y in ys:
        cmd += ["-draw", f"rectangle {x},{y} {x + 34},{y + 12}"]
    return cmd


def drawing(kind):
    if kind == "air":
        return box(40, 150, 310, 330) + louvres(40, 150, 310, 330) + fans([130, 245], 131) + [
            "-fill", "#e9ecf1", "-stroke", LINE, "-draw", "rectangle 230,240 290,310"]
    if kind == "screw":
        return box(20, 170, 330, 320, 30) + louvres(20, 170, 330, 320) + fans([85, 155, 225, 295], 155, 30)
    if kind == "multi":
        return (box(40, 150, 300, 330) + louvres(40, 150, 300, 330) + fans([125, 235], 131)
                + pipes(300 - 34 - 8, [250, 270], "#c0392b") + pipes(300 - 34 - 8, [295, 312], "#2e6fb7"))
    if kind == "water":
        return (box(70, 140, 290, 330) + ["-fill", "#e9ecf1", "-stroke", LINE,
                                          "-draw", "rectangle 95,170 190,300", "-draw", "rectangle 205,170 265,230"]
                + pipes(290, [200, 225], "#2e6fb7") + pipes(290, [270, 295], "#c0392b"))
    if kind == "room":
        return box(120, 70, 260, 340, 30) + louvres(130, 90, 250, 220, 7) + [
            "-fill", "#e9ecf1", "-stroke", LINE, "-draw", "rectangle 140,240 240,320"]
    if kind == "remote":
        return box(50, 180, 300, 330) + [
            "-fill", "#e9ecf1", "-stroke", LINE, "-draw", "rectangle 75,205 180,305"] + pipes(300, [230, 260], "#8e6c2a")
    raise ValueError(kind)


def draw(family, kind):
    cmd = ["convert", "-size", "400x400", "xc:white"] + drawing(kind) + [
        "-stroke", "none", "-fill", TEXT, "-font", FONT, "-pointsize", "34",
        "-gravity", "north", "-annotate", "+0+345", family,
        "-depth", "8", "-strip", f"{OUT}/{family}.png"]
    subprocess.run(cmd, check=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--family")
    a = ap.parse_args()
    for family, kind in FAMILIES:
        if a.family and a.family != family:
            continue
        draw(family, kind)
    return 0


if __name__ == "__main__":
    sys.exit(main())
