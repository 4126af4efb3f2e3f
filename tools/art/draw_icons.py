#!/usr/bin/env python3
"""Writes the game's icon drawings: dishes, stage upgrades, renovation and event pictures, shop
packages, the floor's state sprites and the HUD's buttons.

Each drawing is an SVG under assets/art/ named after the sprite it draws. Colours are written
as @name and come out as {{name}}, a palette colour of assets/art/palette.json; the colours these
drawings add to the palette are in ICON_COLOURS and are appended to the palette when missing.

Run: python3 tools/art/draw_icons.py   (then look at the contact sheet the art test writes)
"""

import json
import math
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ART = os.path.join(ROOT, "assets", "art")

# Colours the icons add to the palette (prefix "ico").
ICON_COLOURS = {
    "icoLemon": "#F7DC4A", "icoLemonDark": "#C9A91C", "icoSalmon": "#F79A78",
    "icoSalmonDark": "#D6694A", "icoPasta": "#F4D47C", "icoSauce": "#D8432E",
    "icoChoco": "#6E4129", "icoChocoDark": "#4A2918", "icoCrust": "#DDA05A",
    "icoCrustDark": "#A9692C", "icoCheese": "#FFD24F", "icoYolk": "#FFB020",
    "icoMeat": "#9E5A3A", "icoMeatDark": "#6C3620", "icoCola": "#5C3120",
    "icoBerry": "#6E56C9", "icoBerryRed": "#D93350", "icoSakura": "#F8C3D3",
    "icoSakuraDark": "#E48AA6", "icoMatcha": "#8DBA56", "icoMatchaDark": "#5C8A33",
    "icoYam": "#9A5CA6", "icoPumpkin": "#F28A26", "icoCorn": "#FAD23C",
    "icoCarrot": "#F27B2C", "icoPesto": "#62A23C", "icoSky": "#92D5F5",
    "icoSkyDark": "#4FA6D8", "icoNight": "#2F3B6B", "icoNightDark": "#1E2649",
    "icoSnow": "#EEF4FB", "icoSand": "#F3D59C", "icoSandDark": "#D9B26A",
    "icoSea": "#3DA5D9", "icoSeaDark": "#23729E", "icoCherry": "#EE6A94",
    "icoMaple": "#D9542B", "icoMapleDark": "#A33A17", "icoPine": "#3F7B4B",
    "icoPineDark": "#2A5634", "icoStone": "#AAA49B", "icoStoneDark": "#7D776F",
    "icoRoof": "#C9553D", "icoRoofDark": "#96392A", "icoLantern": "#FF8E3C",
    "icoMoon": "#FFE7A3", "icoHam": "#F1A09B", "icoHamDark": "#C9706C",
    "icoSausage": "#C9563A", "icoMustard": "#E9B820", "icoBroth": "#EBC57E",
    "icoNoodle": "#F8E4A3", "icoTea": "#A8C668", "icoFoam": "#FFF8EA",
    "icoSpinach": "#3F8E3A", "icoMushroom": "#C9A27E", "icoMushroomDark": "#8E6A4A",
    "icoOyster": "#CFCAC0", "icoCrab": "#E8573A", "icoIce": "#D8F1FF",
    "icoGlass": "#E3F4FB", "icoShadow": "#2B2230", "icoGrass": "#86C45A",
    "icoGrassDark": "#5C9A3A", "icoBlueberry": "#4A4FA8", "icoHoney": "#F2A81D",
}

O = 'stroke="@outline" stroke-width="2.5" stroke-linejoin="round" stroke-linecap="round"'
O2 = 'stroke="@outline" stroke-width="2" stroke-linejoin="round" stroke-linecap="round"'
O15 = 'stroke="@outline" stroke-width="1.5" stroke-linejoin="round" stroke-linecap="round"'


def svg(body, w=64, h=64):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 %d %d">\n' % (w, h)
            + "\n".join("  " + line.strip() for line in body.strip().splitlines() if line.strip())
            + "\n</svg>\n")


# ---- shared parts -------------------------------------------------------------------------

def plate(cy=46, rx=27, ry=9, fill="white"):
    return (f'<ellipse cx="32" cy="{cy + 2}" rx="{rx}" ry="{ry}" fill="@silver"/>'
            f'<ellipse cx="32" cy="{cy}" rx="{rx}" ry="{ry}" fill="@{fill}" {O}/>'
            f'<ellipse cx="32" cy="{cy - 1}" rx="{rx - 7}" ry="{ry - 3}" fill="none" '
            f'stroke="@silver" stroke-width="1.5"/>')


def bowl(contents, colour="bowl", top=30, rx=26):
    """A bowl seen from the side, filled with contents (a colour), rim at y=top."""
    return (f'<path d="M{32 - rx} {top} a{rx} {rx - 2} 0 0 0 {2 * rx} 0 z" fill="@{colour}" {O}/>'
            f'<ellipse cx="32" cy="{top}" rx="{rx}" ry="8" fill="@{contents}" {O}/>'
            f'<rect x="24" y="{top + rx - 6}" width="16" height="4" rx="2" fill="@{colour}" {O2}/>')


def steam(x, y, n=3, gap=8):
    out = []
    for i in range(n):
        sx = x + (i - (n - 1) / 2) * gap
        out.append(f'<path d="M{sx} {y} q-3 -4 0 -8 q3 -4 0 -8" fill="none" stroke="@silverDark" '
                   f'stroke-width="2" stroke-linecap="round" opacity="0.8"/>')
    return "".join(out)


def glass(liquid, top=16, bottom=58, wtop=34, wbot=24, foam=None):
    x0, x1 = 32 - wtop / 2, 32 + wtop / 2
    b0, b1 = 32 - wbot / 2, 32 + wbot / 2
    out = (f'<path d="M{x0} {top} L{b0} {bottom} H{b1} L{x1} {top} z" fill="@icoGlass" {O}/>'
           f'<path d="M{x0 + 2.5} {top + 6} L{b0 + 1.5} {bottom - 2} H{b1 - 1.5} L{x1 - 2.5} '
           f'{top + 6} z" fill="@{liquid}"/>')
    if foam:
        out += (f'<path d="M{x0 + 2.5} {top + 6} h{wtop - 5} v5 q-{(wtop - 5) / 4} 3 '
                f'-{(wtop - 5) / 2} 0 q-{(wtop - 5) / 4} 3 -{(wtop - 5) / 2} 0 z" fill="@{foam}"/>')
    out += (f'<path d="M{x0 + 5} {top + 9} L{b0 + 4} {bottom - 6}" stroke="@white" '
            f'stroke-width="2.5" stroke-linecap="round" opacity="0.6"/>'
            f'<path d="M{x0} {top} L{b0} {bottom} H{b1} L{x1} {top} z" fill="none" {O}/>')
    return out


def mug(liquid, colour="cream", x=10, y=20, w=36, h=36, handle=True):
    out = ""
    if handle:
        out += (f'<path d="M{x + w - 2} {y + 8} h6 a7 7 0 0 1 0 14 h-6" fill="none" '
                f'stroke="@outline" stroke-width="7"/>'
                f'<path d="M{x + w - 2} {y + 8} h6 a7 7 0 0 1 0 14 h-6" fill="none" '
                f'stroke="@{colour}" stroke-width="3"/>')
    out += (f'<path d="M{x} {y} h{w} v{h - 8} a8 8 0 0 1 -8 8 h-{w - 16} a8 8 0 0 1 -8 -8 z" '
            f'fill="@{colour}" {O}/>'
            f'<ellipse cx="{x + w / 2}" cy="{y}" rx="{w / 2}" ry="5" fill="@{liquid}" {O}/>')
    return out


def straw(x1, y1, x2, y2, colour="straw"):
    return (f'<path d="M{x1} {y1} L{x2} {y2}" stroke="@outline" stroke-width="6" '
            f'stroke-linecap="round"/><path d="M{x1} {y1} L{x2} {y2}" stroke="@{colour}" '
            f'stroke-width="3" stroke-linecap="round"/>')


def fish(cx, cy, s, body, belly=None, flip=False, spots=None):
    """A small whole fish, facing left (or right when flip), length about 40*s."""
    t = f'translate({cx} {cy}) scale({-s if flip else s} {s})'
    out = (f'<g transform="{t}"><path d="M-20 0 C-12 -12 8 -12 12 -2 L22 -10 L20 0 L22 10 L12 2 '
           f'C8 12 -12 12 -20 0 z" fill="@{body}" stroke="@outline" stroke-width="{2.5 / s}" '
           f'stroke-linejoin="round"/>')
    if belly:
        out += f'<path d="M-16 3 C-8 9 4 9 10 3 C2 6 -8 6 -16 3 z" fill="@{belly}"/>'
    if spots:
        for sx, sy in ((-4, -4), (2, -5), (6, -2), (-1, -1)):
            out += f'<circle cx="{sx}" cy="{sy}" r="1.3" fill="@{spots}"/>'
    out += f'<circle cx="-13" cy="-2" r="{2 / s}" fill="@outline"/></g>'
    return out


def shrimp(cx, cy, s=1.0, rot=0):
    return (f'<g transform="translate({cx} {cy}) rotate({rot}) scale({s})">'
            f'<path d="M-8 6 C-10 -4 -2 -10 6 -8 C10 -7 10 -2 6 -2 C0 -3 -3 1 -2 6 z" '
            f'fill="@shrimp" stroke="@outline" stroke-width="{2 / s}" stroke-linejoin="round"/>'
            f'<path d="M-2 6 l-4 4 l-3 -4 z" fill="@icoSalmonDark" stroke="@outline" '
            f'stroke-width="{1.5 / s}" stroke-linejoin="round"/>'
            f'<path d="M-4 -4 l3 2 M1 -7 l1 3" stroke="@white" stroke-width="1.2" '
            f'stroke-linecap="round"/></g>')


def leaf(cx, cy, s=1.0, rot=0, colour="lettuce"):
    return (f'<g transform="translate({cx} {cy}) rotate({rot}) scale({s})">'
            f'<path d="M0 -8 C6 -4 6 4 0 8 C-6 4 -6 -4 0 -8 z" fill="@{colour}" '
            f'stroke="@outline" stroke-width="{1.5 / s}"/><path d="M0 -6 V6" stroke="@greenDark" '
            f'stroke-width="1"/></g>')


def berry(cx, cy, r=3.2, colour="icoBerryRed"):
    return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="@{colour}" {O15}/>'
            f'<circle cx="{cx - r / 3}" cy="{cy - r / 3}" r="{r / 3}" fill="@white" opacity="0.7"/>')


def sparkle(cx, cy, r=4, colour="white"):
    return (f'<path d="M{cx} {cy - r} L{cx + r / 3} {cy - r / 3} L{cx + r} {cy} L{cx + r / 3} '
            f'{cy + r / 3} L{cx} {cy + r} L{cx - r / 3} {cy + r / 3} L{cx - r} {cy} L{cx - r / 3} '
            f'{cy - r / 3} z" fill="@{colour}"/>')


def star(cx, cy, r, colour="gold", stroke=True, points=5, inner=0.45):
    pts = []
    for i in range(points * 2):
        a = math.pi * i / points - math.pi / 2
        rr = r if i % 2 == 0 else r * inner
        pts.append("%.1f,%.1f" % (cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return f'<polygon points="{" ".join(pts)}" fill="@{colour}" {O2 if stroke else ""}/>'


# ---- dishes (Menu_Icon_<n>) ---------------------------------------------------------------

DISHES = {}


def dish(n):
    def wrap(f):
        DISHES[n] = f
        return f
    return wrap


@dish(7)  # Fish Tacos
def _():
    return f'''
<path d="M8 50 A24 24 0 0 1 56 50 z" fill="@icoCrust" {O}/>
<path d="M12 46 q4 -8 10 -4 q4 -9 10 -4 q5 -8 10 -3 q6 -6 10 2" fill="none" stroke="@lettuce" stroke-width="5" stroke-linecap="round"/>
<rect x="18" y="36" width="12" height="7" rx="3" fill="@fish" {O2}/>
<rect x="32" y="35" width="12" height="7" rx="3" fill="@fish" {O2}/>
<path d="M16 40 q6 -4 12 0 q6 -4 12 0 q5 -4 9 0" fill="none" stroke="@icoSauce" stroke-width="2" stroke-linecap="round"/>
<path d="M8 50 A24 24 0 0 1 56 50" fill="none" {O}/>
<path d="M8 50 H56" {O}/>
<path d="M14 48 A18 18 0 0 1 20 38" fill="none" stroke="@icoCrustDark" stroke-width="2" stroke-linecap="round"/>'''


@dish(8)  # Lemonade
def _():
    return (straw(36, 22, 46, 4, "icoLemonDark") + glass("icoLemon", top=16, bottom=58) + f'''
<circle cx="24" cy="34" r="3" fill="@white" opacity="0.7"/><circle cx="36" cy="44" r="2.5" fill="@white" opacity="0.7"/>
<rect x="22" y="24" width="8" height="8" rx="1.5" fill="@icoIce" opacity="0.9" {O15}/>
<circle cx="48" cy="16" r="9" fill="@icoLemon" {O}/><circle cx="48" cy="16" r="6" fill="@cream"/>
<path d="M48 10 V22 M42 16 H54 M44 12 L52 20 M52 12 L44 20" stroke="@icoLemon" stroke-width="1.5"/>''')


@dish(9)  # Salmon Steak
def _():
    return plate() + f'''
<path d="M12 40 C12 26 30 22 42 26 C52 29 54 38 48 44 C40 50 16 50 12 40 z" fill="@icoSalmon" {O}/>
<path d="M20 32 q6 6 4 14 M28 28 q7 8 5 17 M37 28 q6 8 3 17" fill="none" stroke="@cream" stroke-width="2.5" stroke-linecap="round"/>
<path d="M44 44 l12 -10 a8 8 0 0 1 -4 14 z" fill="@icoLemon" {O2}/>
{leaf(16, 46, 0.8, 70)}'''


@dish(10)  # Seafood Pasta
def _():
    return plate() + f'''
<ellipse cx="32" cy="40" rx="20" ry="9" fill="@icoPasta" {O}/>
<path d="M16 40 q8 -8 16 0 q8 8 16 0 M20 36 q6 8 12 0 q6 -8 12 0 M22 44 q5 -5 10 0 q5 5 10 0" fill="none" stroke="@icoCrustDark" stroke-width="1.6" stroke-linecap="round"/>
<circle cx="24" cy="40" r="3" fill="@icoSauce" {O15}/><circle cx="41" cy="43" r="2.5" fill="@icoSauce" {O15}/>
{shrimp(38, 33, 0.9, -20)}{shrimp(22, 31, 0.8, 30)}
{leaf(32, 44, 0.6, 90, "green")}'''


@dish(11)  # Crab Croquette
def _():
    return plate() + f'''
<ellipse cx="22" cy="40" rx="11" ry="8" fill="@icoCrust" {O}/>
<ellipse cx="41" cy="38" rx="11" ry="8" fill="@icoCrust" {O}/>
<path d="M16 38 l2 -1 M22 36 l2 1 M26 41 l1 2 M36 35 l2 1 M43 39 l2 -1 M46 35 l1 2" stroke="@icoCrustDark" stroke-width="1.6" stroke-linecap="round"/>
<path d="M46 22 a6 6 0 1 1 8 6 l-4 -3 l-1 5 a6 6 0 0 1 -3 -8 z" fill="@icoCrab" {O2}/>
<path d="M46 28 l-5 5" stroke="@icoCrab" stroke-width="4" stroke-linecap="round"/>
{leaf(14, 30, 0.9, -40)}'''


@dish(12)  # Sea Salt Ice Cream
def _():
    return f'''
<path d="M20 32 L32 60 L44 32 z" fill="@icoCrust" {O}/>
<path d="M24 38 l12 12 M28 34 l12 12 M40 38 l-12 12 M36 34 l-8 8" stroke="@icoCrustDark" stroke-width="1.6"/>
<path d="M18 32 a14 14 0 0 1 28 0 q-3 4 -7 1 q-3 4 -7 0 q-3 4 -7 0 q-4 3 -7 -1 z" fill="@icoSky" {O}/>
<path d="M22 14 a11 11 0 0 1 20 4 q-4 3 -10 0 q-6 3 -10 -4 z" fill="@icoIce" {O}/>
<circle cx="26" cy="24" r="1.3" fill="@white"/><circle cx="34" cy="22" r="1.3" fill="@white"/><circle cx="38" cy="27" r="1.3" fill="@white"/><circle cx="30" cy="16" r="1.2" fill="@white"/>
{sparkle(50, 14, 5)}'''


@dish(13)  # Fish & Chips
def _():
    fries = "".join(f'<rect x="{x}" y="{y}" width="5" height="24" rx="1" fill="@icoCheese" {O15} transform="rotate({r} {x} {y + 24})"/>'
                    for x, y, r in ((34, 16, -10), (40, 14, 4), (46, 18, 14), (38, 20, 0)))
    return fries + f'''
<path d="M28 34 h30 l-4 24 h-22 z" fill="@red" {O}/>
<path d="M30 40 h26" stroke="@white" stroke-width="3"/>
<path d="M4 40 C8 28 22 24 30 30 L36 26 L34 36 L38 44 L30 40 C22 48 8 50 4 40 z" fill="@icoCrust" {O}/>
<path d="M12 34 l2 3 M18 32 l2 3 M14 42 l2 2 M22 40 l2 2" stroke="@icoCrustDark" stroke-width="1.6" stroke-linecap="round"/>
<path d="M8 56 l10 -8 a6 6 0 0 1 -2 10 z" fill="@icoLemon" {O2}/>'''


@dish(14)  # Squid Skewer
def _():
    rings = "".join(f'<ellipse cx="{cx}" cy="{cy}" rx="11" ry="8" fill="@cream" {O} transform="rotate(-40 {cx} {cy})"/>'
                    f'<ellipse cx="{cx}" cy="{cy}" rx="5" ry="3" fill="@icoCrust" {O15} transform="rotate(-40 {cx} {cy})"/>'
                    for cx, cy in ((20, 44), (31, 33)))
    return f'''
<path d="M8 58 L56 8" stroke="@outline" stroke-width="5" stroke-linecap="round"/><path d="M8 58 L56 8" stroke="@woodLight" stroke-width="2.5" stroke-linecap="round"/>
{rings}
<path d="M38 28 C40 16 52 8 56 10 C56 16 50 28 40 30 z" fill="@cream" {O}/>
<path d="M40 22 l6 -6 M42 26 l8 -6" stroke="@icoCrustDark" stroke-width="2" stroke-linecap="round"/>
<path d="M14 50 l-6 2 M16 52 l-4 6 M18 48 l-8 -2" stroke="@icoCrustDark" stroke-width="2.5" stroke-linecap="round"/>
<path d="M20 36 l4 4 M30 26 l4 4" stroke="@icoCrustDark" stroke-width="2" stroke-linecap="round"/>'''


@dish(15)  # Shrimp Fried Rice
def _():
    grains = "".join(f'<ellipse cx="{x}" cy="{y}" rx="1.8" ry="1" fill="@icoNoodle"/>' for x, y in
                     ((16, 30), (22, 27), (28, 32), (36, 28), (44, 31), (48, 28), (20, 33), (40, 34)))
    return bowl("icoYolk", "white") + grains + f'''
<circle cx="25" cy="30" r="1.8" fill="@green"/><circle cx="39" cy="26" r="1.8" fill="@green"/><circle cx="45" cy="33" r="1.8" fill="@green"/><circle cx="18" cy="28" r="1.6" fill="@icoCarrot"/>
{shrimp(26, 22, 0.9, -10)}{shrimp(40, 21, 0.9, 20)}
<path d="M20 40 h24" stroke="@bowl" stroke-width="3"/>'''


@dish(16)  # Lobster Roll
def _():
    return f'''
<path d="M6 40 C6 30 58 30 58 40 C58 54 6 54 6 40 z" fill="@bunDark" {O}/>
<path d="M10 36 C14 28 50 28 54 36" fill="@lettuce" {O2}/>
<path d="M10 36 q2 -16 12 -10 q4 -14 12 -6 q6 -12 12 -4 q8 -6 8 10" fill="@icoCrab" {O}/>
<path d="M16 30 q3 -3 6 0 M28 24 q3 -3 6 0 M40 26 q3 -3 6 0" fill="none" stroke="@white" stroke-width="2" stroke-linecap="round"/>
<path d="M54 22 a5 5 0 1 1 6 -4 l-4 0 z" fill="@icoCrab" {O2}/>
<path d="M8 42 C16 50 48 50 56 42" fill="none" stroke="@bun" stroke-width="4" stroke-linecap="round"/>
<circle cx="24" cy="25" r="1.5" fill="@green"/><circle cx="40" cy="24" r="1.5" fill="@green"/>'''


@dish(17)  # Grilled Oysters
def _():
    shells = ""
    for cx, cy, r in ((20, 40, -10), (44, 40, 10), (32, 30, 0)):
        shells += (f'<g transform="translate({cx} {cy}) rotate({r})"><path d="M-14 0 C-14 -10 14 -10 14 0 '
                   f'C14 8 -14 8 -14 0 z" fill="@icoOyster" {O}/><ellipse cx="0" cy="-1" rx="9" ry="5" '
                   f'fill="@cream" {O15}/><path d="M-5 -2 q5 -3 10 0" stroke="@icoCrust" stroke-width="2" '
                   f'fill="none"/><circle cx="2" cy="-3" r="1.2" fill="@green"/></g>')
    return plate(50, 28, 8) + shells + f'''
<path d="M50 54 l8 -6 a5 5 0 0 1 -2 8 z" fill="@icoLemon" {O2}/>
{steam(32, 18, 2, 10)}'''


@dish(18)  # Paella
def _():
    return f'''
<path d="M2 34 h6 M56 34 h6" stroke="@outline" stroke-width="5" stroke-linecap="round"/>
<ellipse cx="32" cy="38" rx="26" ry="14" fill="@steelDark" {O}/>
<ellipse cx="32" cy="36" rx="22" ry="11" fill="@icoYolk" {O2}/>
<path d="M16 36 l2 1 M24 32 l2 1 M40 31 l2 1 M46 38 l2 -1 M30 42 l2 1" stroke="@icoCrustDark" stroke-width="1.6" stroke-linecap="round"/>
{shrimp(24, 36, 0.75, -30)}{shrimp(42, 34, 0.75, 30)}
<ellipse cx="33" cy="29" rx="5" ry="3" fill="@icoNight" {O15}/><ellipse cx="32" cy="43" rx="5" ry="3" fill="@icoNight" {O15}/>
<path d="M14 30 l8 -2 a5 5 0 0 1 -6 6 z" fill="@icoLemon" {O15}/>
<circle cx="38" cy="40" r="1.6" fill="@green"/><circle cx="20" cy="41" r="1.6" fill="@green"/><circle cx="28" cy="33" r="1.5" fill="@red"/>'''


@dish(19)  # Sushi Platter
def _():
    return f'''
<path d="M4 44 h56 v6 h-56 z" fill="@woodDark" {O2}/>
<rect x="4" y="34" width="56" height="12" rx="2" fill="@wood" {O}/>
<rect x="8" y="24" width="18" height="12" rx="5" fill="@rice" {O2}/>
<path d="M6 26 C10 16 26 16 28 24 C22 28 12 28 6 26 z" fill="@icoSalmon" {O2}/>
<path d="M12 21 l3 4 M18 19 l3 5 M23 20 l2 4" stroke="@cream" stroke-width="1.5"/>
<circle cx="38" cy="28" r="7" fill="@nori" {O2}/><circle cx="38" cy="28" r="4.5" fill="@rice"/><circle cx="38" cy="28" r="2" fill="@icoSalmon"/>
<circle cx="52" cy="28" r="7" fill="@nori" {O2}/><circle cx="52" cy="28" r="4.5" fill="@rice"/><circle cx="52" cy="28" r="2" fill="@lettuce"/>
<path d="M30 14 q4 -4 0 -8" stroke="@green" stroke-width="3" fill="none" stroke-linecap="round"/>'''


@dish(20)  # Hot Dog
def _():
    return f'''
<path d="M6 36 C6 56 58 56 58 36 z" fill="@bun" {O}/>
<rect x="4" y="26" width="56" height="14" rx="7" fill="@icoSausage" {O}/>
<path d="M10 30 h10" stroke="@white" stroke-width="2" stroke-linecap="round" opacity="0.5"/>
<path d="M12 33 l5 -5 l5 5 l5 -5 l5 5 l5 -5 l5 5 l5 -5 l5 5" fill="none" stroke="@icoMustard" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>
<path d="M10 40 C18 50 46 50 54 40" fill="none" stroke="@bunDark" stroke-width="2" stroke-linecap="round"/>'''


@dish(21)  # Corn Dog
def _():
    return f'''
<path d="M32 40 V62" stroke="@outline" stroke-width="6" stroke-linecap="round"/><path d="M32 40 V61" stroke="@woodLight" stroke-width="3" stroke-linecap="round"/>
<rect x="20" y="4" width="24" height="42" rx="12" fill="@icoCrust" {O}/>
<path d="M25 12 l3 2 M34 16 l3 -1 M26 26 l3 1 M36 32 l2 2 M28 38 l3 0" stroke="@icoCrustDark" stroke-width="1.8" stroke-linecap="round"/>
<path d="M30 8 q-6 6 0 10 q6 5 0 10 q-6 5 0 10" fill="none" stroke="@icoMustard" stroke-width="3" stroke-linecap="round"/>
<path d="M25 10 v12" stroke="@white" stroke-width="2.5" stroke-linecap="round" opacity="0.5"/>'''


@dish(22)  # Pancakes
def _():
    cakes = "".join(f'<ellipse cx="32" cy="{y}" rx="22" ry="7" fill="@icoCrust" {O}/>'
                    f'<path d="M12 {y - 1} q20 6 40 0" fill="none" stroke="@icoCrustDark" stroke-width="1.5"/>'
                    for y in (48, 40, 32))
    return plate(52, 28, 8) + cakes + f'''
<path d="M14 30 C14 24 50 24 50 30 C50 34 44 32 44 38 C42 34 38 34 36 38 C34 33 22 34 20 36 C18 32 14 34 14 30 z" fill="@icoHoney" {O2}/>
<rect x="27" y="22" width="10" height="7" rx="2" fill="@icoCheese" {O2}/>'''


@dish(23)  # Mushroom Soup
def _():
    return bowl("soup", "cream") + f'''
<path d="M22 30 q10 -4 20 0" fill="none" stroke="@icoMushroom" stroke-width="2"/>
<path d="M24 28 a6 5 0 0 1 12 0 z" fill="@icoMushroom" {O15}/><rect x="28" y="27" width="4" height="4" rx="1" fill="@cream" {O15}/>
<path d="M34 31 a5 4 0 0 1 10 0 z" fill="@icoMushroomDark" {O15}/>
<circle cx="18" cy="30" r="1.5" fill="@green"/><circle cx="46" cy="28" r="1.5" fill="@green"/>
{steam(32, 16)}'''


@dish(24)  # Ramen
def _():
    return f'''
<path d="M40 4 L18 28 M48 6 L24 30" stroke="@outline" stroke-width="5" stroke-linecap="round"/>
<path d="M40 4 L18 28 M48 6 L24 30" stroke="@woodLight" stroke-width="2.5" stroke-linecap="round"/>
''' + bowl("icoBroth", "red") + f'''
<path d="M14 30 q4 -4 8 0 q4 -4 8 0 q4 -4 8 0 q4 -4 8 0" fill="none" stroke="@icoNoodle" stroke-width="3" stroke-linecap="round"/>
<rect x="38" y="22" width="9" height="12" rx="1" fill="@nori" {O15}/>
<ellipse cx="24" cy="28" rx="6" ry="4.5" fill="@white" {O15}/><circle cx="24" cy="28" r="2.5" fill="@icoYolk"/>
<circle cx="33" cy="32" r="3.5" fill="@white" {O15}/><circle cx="33" cy="32" r="1.5" fill="@icoSakuraDark"/>
<path d="M16 52 h32" stroke="@white" stroke-width="2" stroke-dasharray="4 4"/>'''


@dish(25)  # Dumplings
def _():
    d = ""
    for cx, cy in ((20, 42), (44, 42), (32, 30)):
        d += (f'<path d="M{cx - 13} {cy + 4} C{cx - 13} {cy - 12} {cx + 13} {cy - 12} {cx + 13} {cy + 4} z" '
              f'fill="@cream" {O}/><path d="M{cx - 7} {cy - 4} l2 4 M{cx - 2} {cy - 7} l1 5 M{cx + 3} {cy - 7} '
              f'l0 5 M{cx + 8} {cy - 4} l-2 4" stroke="@icoMushroom" stroke-width="1.6" stroke-linecap="round"/>')
    return (f'<ellipse cx="32" cy="50" rx="28" ry="9" fill="@wood" {O}/>'
            f'<path d="M6 48 h52" stroke="@woodDark" stroke-width="2"/>' + d + steam(32, 16, 2, 12))


@dish(26)  # Udon
def _():
    return bowl("icoBroth", "icoNight") + f'''
<path d="M14 28 q6 4 12 0 q6 -4 12 0 q6 4 10 0 M16 32 q6 -4 12 0 q6 4 12 0 q5 -4 8 0" fill="none" stroke="@white" stroke-width="3.5" stroke-linecap="round"/>
<circle cx="22" cy="26" r="4" fill="@white" {O15}/><path d="M20 26 a2 2 0 1 1 2 2" fill="none" stroke="@icoSakuraDark" stroke-width="1.4"/>
<circle cx="38" cy="25" r="1.6" fill="@green"/><circle cx="42" cy="27" r="1.6" fill="@green"/><circle cx="34" cy="27" r="1.6" fill="@green"/>
<path d="M20 48 q12 4 24 0" fill="none" stroke="@icoSky" stroke-width="2"/>
{steam(32, 16)}'''


@dish(27)  # Green Tea
def _():
    return f'''
<path d="M12 28 h40 l-4 22 a8 8 0 0 1 -8 6 h-16 a8 8 0 0 1 -8 -6 z" fill="@icoSand" {O}/>
<path d="M14 40 h36" stroke="@icoMatchaDark" stroke-width="3"/>
<ellipse cx="32" cy="28" rx="20" ry="6" fill="@icoTea" {O}/>
<path d="M22 44 v6 M32 44 v8 M42 44 v6" stroke="@icoSandDark" stroke-width="1.6" stroke-linecap="round"/>
{leaf(50, 16, 1, 40, "icoMatcha")}{steam(28, 20, 2, 8)}'''


@dish(28)  # Cheeseburger
def _():
    return f'''
<path d="M10 28 a22 18 0 0 1 44 0 z" fill="@bun" {O}/>
<circle cx="24" cy="19" r="1.5" fill="@cream"/><circle cx="32" cy="15" r="1.5" fill="@cream"/><circle cx="40" cy="19" r="1.5" fill="@cream"/>
<path d="M8 30 q6 -5 12 0 q6 -5 12 0 q6 -5 12 0 q6 -5 12 0 v3 h-48 z" fill="@lettuce" {O2}/>
<path d="M8 33 h48 l-6 8 l-4 -5 l-6 7 l-4 -6 h-28 z" fill="@icoCheese" {O2}/>
<rect x="9" y="36" width="46" height="8" rx="4" fill="@icoMeatDark" {O2}/>
<path d="M10 46 h44 a4 4 0 0 1 -4 7 h-36 a4 4 0 0 1 -4 -7 z" fill="@bunDark" {O}/>'''


@dish(29)  # French Fries
def _():
    fries = "".join(f'<rect x="{x}" y="{y}" width="6" height="30" rx="1.5" fill="@icoCheese" {O15} transform="rotate({r} {x + 3} {y + 30})"/>'
                    for x, y, r in ((17, 8, -12), (24, 4, -4), (31, 6, 3), (38, 5, 10), (44, 10, 16), (28, 12, 0)))
    return fries + f'''
<path d="M14 28 h36 l-5 30 h-26 z" fill="@red" {O}/>
<path d="M14 28 q18 8 36 0" fill="@redDark" {O2}/>
<circle cx="32" cy="44" r="6" fill="@white" {O15}/><path d="M29 44 l2 2 l4 -4" stroke="@red" stroke-width="1.8" fill="none" stroke-linecap="round"/>'''


@dish(30)  # Fried Chicken
def _():
    legs = ""
    for cx, cy, r in ((24, 34, -30), (40, 36, 25)):
        legs += (f'<g transform="translate({cx} {cy}) rotate({r})"><rect x="-3" y="8" width="6" height="14" rx="2" '
                 f'fill="@cream" {O2}/><circle cx="-3" cy="22" r="3.5" fill="@cream" {O2}/><circle cx="3" cy="22" '
                 f'r="3.5" fill="@cream" {O2}/><path d="M-12 -2 C-12 -16 12 -16 12 -2 C12 8 4 12 0 12 C-4 12 -12 8 '
                 f'-12 -2 z" fill="@icoCrust" {O}/><path d="M-6 -6 l2 2 M2 -8 l2 2 M-2 2 l2 2 M5 0 l2 1" '
                 f'stroke="@icoCrustDark" stroke-width="1.8" stroke-linecap="round"/></g>')
    return plate(52, 26, 8) + legs


@dish(31)  # Cola Float
def _():
    return straw(38, 18, 48, 2) + glass("icoCola", top=20, bottom=60) + f'''
<circle cx="26" cy="40" r="1.5" fill="@white" opacity="0.6"/><circle cx="36" cy="48" r="1.5" fill="@white" opacity="0.6"/><circle cx="30" cy="52" r="1.2" fill="@white" opacity="0.6"/>
<path d="M16 22 a16 12 0 0 1 32 0 q-4 4 -8 0 q-4 4 -8 0 q-4 4 -8 0 q-4 4 -8 0 z" fill="@milk" {O}/>
<circle cx="30" cy="9" r="4" fill="@icoBerryRed" {O2}/><path d="M30 5 q2 -4 6 -4" stroke="@greenDark" stroke-width="1.6" fill="none"/>'''


@dish(32)  # Apple Pie
def _():
    return f'''
<path d="M6 44 L32 14 L58 44 z" fill="@icoCrust" {O}/>
<path d="M8 44 h50 v8 a3 3 0 0 1 -3 3 h-44 a3 3 0 0 1 -3 -3 z" fill="@icoHoney" {O}/>
<path d="M10 48 h46" stroke="@icoLemon" stroke-width="2" stroke-dasharray="5 3"/>
<path d="M20 30 L40 44 M26 22 L50 42 M18 44 L38 20 M28 44 L44 28" stroke="@icoCrustDark" stroke-width="2.5" stroke-linecap="round"/>
<path d="M6 44 L32 14 L58 44 z" fill="none" {O}/>
<circle cx="48" cy="14" r="6" fill="@red" {O2}/><path d="M48 8 v-4" stroke="@woodDark" stroke-width="2"/>{leaf(52, 6, 0.5, 60, "green")}'''


@dish(33)  # Omelette Rice
def _():
    return plate() + f'''
<path d="M10 40 C10 24 54 24 54 40 C54 48 10 48 10 40 z" fill="@icoCheese" {O}/>
<path d="M14 36 C20 30 44 30 50 36" fill="none" stroke="@icoYolk" stroke-width="2"/>
<path d="M18 38 q4 -6 8 0 q4 6 8 0 q4 -6 8 0 q4 6 6 0" fill="none" stroke="@icoSauce" stroke-width="3.5" stroke-linecap="round"/>
{leaf(48, 44, 0.7, 60, "green")}'''


@dish(34)  # Beef Stew
def _():
    return f'''
<path d="M4 26 h6 M54 26 h6" stroke="@outline" stroke-width="5" stroke-linecap="round"/>
<path d="M8 26 h48 v18 a10 10 0 0 1 -10 10 h-28 a10 10 0 0 1 -10 -10 z" fill="@icoRoof" {O}/>
<ellipse cx="32" cy="26" rx="24" ry="7" fill="@icoMeat" {O}/>
<rect x="18" y="22" width="7" height="6" rx="1.5" fill="@icoMeatDark" {O15}/><rect x="33" y="24" width="7" height="6" rx="1.5" fill="@icoMeatDark" {O15}/>
<circle cx="28" cy="26" r="3" fill="@icoCarrot" {O15}/><circle cx="44" cy="25" r="3" fill="@icoSand" {O15}/>
<circle cx="22" cy="29" r="1.4" fill="@green"/><circle cx="38" cy="22" r="1.4" fill="@green"/>
<path d="M14 40 h36" stroke="@icoRoofDark" stroke-width="2"/>
{steam(32, 14)}'''


@dish(35)  # Fruit Tart
def _():
    return f'''
<path d="M6 34 h52 l-4 16 h-44 z" fill="@icoCrust" {O}/>
<path d="M10 40 v8 M18 40 v8 M26 40 v8 M34 40 v8 M42 40 v8 M50 40 v8" stroke="@icoCrustDark" stroke-width="1.8"/>
<ellipse cx="32" cy="34" rx="26" ry="8" fill="@cream" {O}/>
<circle cx="20" cy="32" r="5" fill="@icoMatcha" {O15}/><circle cx="20" cy="32" r="2" fill="@icoCheese"/>
{berry(32, 30)}{berry(40, 34)}{berry(28, 36, 3, "icoBlueberry")}{berry(46, 30, 3, "icoBlueberry")}
<path d="M36 26 l4 -6 l4 6 z" fill="@icoCheese" {O15}/>'''


@dish(36)  # Roast Chicken
def _():
    return plate(50, 28, 8) + f'''
<path d="M10 40 C8 22 46 16 52 32 C56 44 40 50 26 48 C18 48 12 46 10 40 z" fill="@icoCrust" {O}/>
<path d="M16 32 C22 24 40 22 46 30" fill="none" stroke="@icoHoney" stroke-width="3" stroke-linecap="round"/>
<path d="M48 34 l8 -4 a3 3 0 1 1 2 4 l-8 4" fill="@cream" {O2}/>
<path d="M12 40 l-6 -2 a3 3 0 1 0 -1 4 l7 2" fill="@cream" {O2}/>
<path d="M22 40 q8 4 16 0" fill="none" stroke="@icoCrustDark" stroke-width="2" stroke-linecap="round"/>
{leaf(42, 48, 0.8, 100, "green")}{leaf(18, 50, 0.7, 70, "green")}'''


@dish(37)  # Steak
def _():
    return plate() + f'''
<path d="M10 36 C8 26 24 22 36 24 C50 26 56 34 50 42 C44 48 16 48 10 36 z" fill="@icoMeat" {O}/>
<path d="M14 34 C16 28 26 26 34 27" fill="none" stroke="@cream" stroke-width="3" stroke-linecap="round"/>
<path d="M20 40 L30 30 M28 42 L40 30 M36 43 L46 33" stroke="@icoMeatDark" stroke-width="3" stroke-linecap="round"/>
<circle cx="50" cy="46" r="4" fill="@icoCarrot" {O15}/><circle cx="14" cy="46" r="4" fill="@green" {O15}/>'''


@dish(38)  # Lasagna
def _():
    return f'''
<path d="M10 22 L40 14 L56 24 L56 50 L26 58 L10 48 z" fill="@icoPasta" {O}/>
<path d="M10 30 L26 40 L56 32 M10 38 L26 48 L56 40" fill="none" stroke="@icoSauce" stroke-width="4"/>
<path d="M10 34 L26 44 L56 36" fill="none" stroke="@cream" stroke-width="2"/>
<path d="M10 22 L40 14 L56 24 L26 32 z" fill="@icoCheese" {O}/>
<path d="M26 32 V58" {O2}/>
<circle cx="30" cy="22" r="2" fill="@icoSauce"/><circle cx="40" cy="23" r="1.5" fill="@green"/><circle cx="22" cy="24" r="1.5" fill="@green"/>
<path d="M10 22 L40 14 L56 24 L56 50 L26 58 L10 48 z" fill="none" {O}/>'''


@dish(39)  # Soufflé
def _():
    return f'''
<path d="M14 30 C10 14 24 6 32 8 C40 6 54 14 50 30 z" fill="@icoCrust" {O}/>
<path d="M18 22 C22 16 30 14 34 16" fill="none" stroke="@icoCheese" stroke-width="3" stroke-linecap="round"/>
<rect x="12" y="28" width="40" height="26" rx="4" fill="@white" {O}/>
<path d="M18 30 v22 M24 30 v22 M30 30 v22 M36 30 v22 M42 30 v22 M48 30 v22" stroke="@silver" stroke-width="2"/>
<path d="M12 54 h40" {O}/>
<circle cx="26" cy="12" r="1" fill="@white"/><circle cx="38" cy="14" r="1" fill="@white"/><circle cx="31" cy="18" r="1" fill="@white"/>'''


@dish(40)  # Lobster Thermidor
def _():
    return plate(50, 28, 8) + f'''
<path d="M8 40 C8 26 48 22 56 34 C58 42 46 48 28 48 C16 48 8 46 8 40 z" fill="@icoCrab" {O}/>
<path d="M14 38 C14 30 44 28 50 36 C46 42 20 44 14 38 z" fill="@icoCheese" {O2}/>
<path d="M20 36 l3 2 M30 33 l3 2 M40 34 l3 2" stroke="@icoCrust" stroke-width="2" stroke-linecap="round"/>
<path d="M56 34 l6 -4 M56 36 l6 2" stroke="@icoCrab" stroke-width="3" stroke-linecap="round"/>
<path d="M14 28 C6 22 8 14 14 12 l2 6 l4 -4 C22 20 18 26 14 28 z" fill="@icoCrab" {O2}/>
<circle cx="28" cy="38" r="1.4" fill="@green"/><circle cx="36" cy="37" r="1.4" fill="@green"/>'''


@dish(41)  # Sakura Mochi
def _():
    return f'''
<ellipse cx="32" cy="52" rx="26" ry="6" fill="@icoSand" {O2}/>
<path d="M10 42 C10 20 54 20 54 42 C54 52 10 52 10 42 z" fill="@icoSakura" {O}/>
<path d="M12 44 C20 34 40 34 52 44 C48 52 16 52 12 44 z" fill="@icoMatcha" {O2}/>
<path d="M16 46 q16 -8 32 0 M24 40 l4 6 M34 39 l0 6 M42 41 l-3 5" fill="none" stroke="@icoMatchaDark" stroke-width="1.5"/>
<path d="M18 30 q6 -6 12 -4" fill="none" stroke="@white" stroke-width="2.5" stroke-linecap="round" opacity="0.7"/>
''' + flower(44, 18, 8)


def flower(cx, cy, r, petal="icoSakura", centre="icoCheese"):
    out = ""
    for i in range(5):
        a = 2 * math.pi * i / 5 - math.pi / 2
        px, py = cx + r * 0.55 * math.cos(a), cy + r * 0.55 * math.sin(a)
        out += f'<circle cx="{px:.1f}" cy="{py:.1f}" r="{r * 0.5:.1f}" fill="@{petal}" {O15}/>'
    return out + f'<circle cx="{cx}" cy="{cy}" r="{r * 0.28:.1f}" fill="@{centre}"/>'


@dish(42)  # Matcha Latte
def _():
    return mug("icoMatcha", "white", 10, 22, 36, 34) + f'''
<path d="M22 22 q6 -5 6 0 q0 -5 6 0 q-6 6 -6 4 q0 2 -6 -4 z" fill="@icoFoam" {O15}/>
<path d="M28 19 v6" stroke="@icoMatchaDark" stroke-width="1.2"/>
<path d="M14 42 h28" stroke="@icoMatcha" stroke-width="3"/>
{steam(28, 14, 2, 10)}'''


@dish(43)  # Flower Bento
def _():
    return f'''
<rect x="4" y="14" width="56" height="42" rx="6" fill="@icoRoof" {O}/>
<rect x="8" y="18" width="28" height="34" rx="3" fill="@rice" {O2}/>
<rect x="38" y="18" width="18" height="16" rx="3" fill="@lettuce" {O2}/>
<rect x="38" y="36" width="18" height="16" rx="3" fill="@icoCheese" {O2}/>
<circle cx="22" cy="35" r="5" fill="@icoBerryRed" {O15}/>
{flower(47, 26, 9, "icoCarrot", "icoCheese")}
<path d="M41 40 h12 M41 44 h12 M41 48 h12" stroke="@icoYolk" stroke-width="1.5"/>
{flower(14, 24, 6, "icoSakura", "icoCheese")}<circle cx="14" cy="46" r="2" fill="@nori"/><circle cx="28" cy="24" r="2" fill="@nori"/>'''


@dish(44)  # Shaved Ice
def _():
    return f'''
<path d="M12 38 h40 l-6 16 h-28 z" fill="@icoSky" {O}/>
<rect x="24" y="54" width="16" height="6" rx="2" fill="@icoSkyDark" {O2}/>
<path d="M10 38 C10 14 54 14 54 38 z" fill="@icoIce" {O}/>
<path d="M14 36 C16 22 30 16 36 20 C28 24 30 32 24 36 z" fill="@icoCherry"/>
<path d="M36 22 C46 22 52 30 50 36 C44 36 42 28 36 22 z" fill="@icoSky"/>
<path d="M10 38 C10 14 54 14 54 38 z" fill="none" {O}/>
<circle cx="32" cy="14" r="4" fill="@icoBerryRed" {O2}/>
{sparkle(20, 26, 3)}{sparkle(42, 30, 3)}'''


@dish(45)  # Grilled Corn
def _():
    kernels = "".join(f'<path d="M{18 + i * 5} 20 v26" stroke="@icoCrust" stroke-width="1.2"/>' for i in range(6))
    return f'''
<path d="M14 46 C4 50 6 60 16 58 C22 56 28 50 28 46 z" fill="@lettuce" {O2}/>
<path d="M44 46 C56 48 58 58 48 58 C40 58 36 50 36 46 z" fill="@lettuce" {O2}/>
<rect x="14" y="8" width="36" height="42" rx="16" fill="@icoCorn" {O}/>
{kernels}
<path d="M14 24 h36 M14 32 h36 M14 40 h36" stroke="@icoCrust" stroke-width="1.2"/>
<path d="M18 16 L30 40 M28 12 L42 40 M40 14 L46 28" stroke="@icoCrustDark" stroke-width="3" stroke-linecap="round"/>
<rect x="14" y="8" width="36" height="42" rx="16" fill="none" {O}/>'''


@dish(46)  # Tropical Smoothie
def _():
    return straw(36, 20, 42, 2, "icoSea") + glass("icoCarrot", top=18, bottom=58, foam="icoCherry") + f'''
<path d="M44 22 L54 10 L58 22 z" fill="@icoCheese" {O2}/><path d="M54 10 l-2 -6 M54 10 l4 -5 M54 10 l6 -2" stroke="@green" stroke-width="2.5" stroke-linecap="round"/>
<path d="M10 14 a10 6 0 0 1 20 0 z" fill="@icoCherry" {O2}/><path d="M20 14 L24 26" {O2}/>'''


@dish(47)  # Sweet Potato
def _():
    return f'''
<path d="M6 42 C4 30 18 20 34 20 C50 20 60 30 58 40 C56 50 40 54 30 54 C16 54 8 50 6 42 z" fill="@icoYam" {O}/>
<path d="M16 34 C24 24 44 24 50 34 C46 44 22 46 16 34 z" fill="@icoCheese" {O2}/>
<path d="M22 34 q10 -6 22 0" fill="none" stroke="@icoYolk" stroke-width="2"/>
<path d="M8 42 q4 2 6 6 M52 46 q2 -2 4 -6" stroke="@outline" stroke-width="1.6" fill="none"/>
<rect x="28" y="26" width="8" height="6" rx="1.5" fill="@cream" {O15}/>
{steam(32, 16, 2, 10)}'''


@dish(48)  # Pumpkin Soup
def _():
    return bowl("icoPumpkin", "icoPineDark") + f'''
<path d="M22 30 q4 -4 8 -1 q4 3 8 -1 q3 -2 5 0" fill="none" stroke="@cream" stroke-width="2.5" stroke-linecap="round"/>
<circle cx="18" cy="29" r="1.5" fill="@icoCrustDark"/><circle cx="44" cy="31" r="1.5" fill="@icoCrustDark"/>
<path d="M26 10 C20 10 20 20 26 20 C28 22 36 22 38 20 C44 20 44 10 38 10 C36 8 28 8 26 10 z" fill="@icoPumpkin" {O2}/>
<path d="M32 9 v-4" stroke="@greenDark" stroke-width="2.5" stroke-linecap="round"/><path d="M32 10 v10" stroke="@icoCrustDark" stroke-width="1.4"/>'''


@dish(49)  # Moon Cake
def _():
    petals = "".join(f'<circle cx="{32 + 21 * math.cos(a):.1f}" cy="{34 + 21 * math.sin(a):.1f}" r="6" fill="@icoCrust" {O}/>'
                     for a in [2 * math.pi * i / 10 for i in range(10)])
    return petals + f'''
<circle cx="32" cy="34" r="22" fill="@icoCrust"/>
<circle cx="32" cy="34" r="15" fill="@icoHoney" {O2}/>
<circle cx="32" cy="34" r="9" fill="none" stroke="@icoCrustDark" stroke-width="2"/>
<path d="M32 25 v18 M23 34 h18" stroke="@icoCrustDark" stroke-width="2"/>
<circle cx="32" cy="34" r="3" fill="@icoCrustDark"/>'''


@dish(50)  # Hot Cocoa
def _():
    return mug("icoChoco", "icoRoof", 10, 22, 36, 34) + f'''
<rect x="18" y="16" width="8" height="7" rx="2" fill="@white" {O15}/><rect x="28" y="15" width="8" height="7" rx="2" fill="@icoSakura" {O15}/>
<path d="M14 38 h28 M14 44 h28" stroke="@white" stroke-width="2" stroke-dasharray="3 3"/>
{steam(28, 12, 2, 10)}'''


@dish(51)  # Gingerbread
def _():
    return f'''
<path d="M32 4 a9 9 0 0 1 6 16 l14 4 a4 4 0 0 1 -2 8 l-10 -2 l8 20 a4 4 0 0 1 -7 4 l-9 -14 l-9 14 a4 4 0 0 1 -7 -4 l8 -20 l-10 2 a4 4 0 0 1 -2 -8 l14 -4 a9 9 0 0 1 6 -16 z" fill="@icoCrustDark" {O}/>
<circle cx="29" cy="12" r="1.5" fill="@outline"/><circle cx="35" cy="12" r="1.5" fill="@outline"/>
<path d="M29 16 q3 2 6 0" fill="none" stroke="@white" stroke-width="1.5" stroke-linecap="round"/>
<circle cx="32" cy="27" r="2" fill="@icoBerryRed"/><circle cx="32" cy="34" r="2" fill="@green"/>
<path d="M16 26 l3 2 M48 26 l-3 2 M23 50 l3 -1 M41 50 l-3 -1" stroke="@white" stroke-width="2" stroke-linecap="round"/>'''


@dish(52)  # Cheese Fondue
def _():
    return f'''
<path d="M44 6 L30 26" stroke="@outline" stroke-width="4" stroke-linecap="round"/><path d="M44 6 L30 26" stroke="@steel" stroke-width="2" stroke-linecap="round"/>
<rect x="24" y="16" width="10" height="9" rx="2" fill="@icoCrust" {O2} transform="rotate(-20 29 20)"/>
<path d="M18 54 h28 l-4 6 h-20 z" fill="@steelDark" {O2}/>
<path d="M8 30 h48 v8 a18 16 0 0 1 -48 0 z" fill="@icoRoof" {O}/>
<ellipse cx="32" cy="30" rx="24" ry="6" fill="@icoCheese" {O}/>
<path d="M14 30 v6 a2 2 0 0 0 4 0 v-4 M44 31 v7 a2 2 0 0 0 4 0 v-6" fill="@icoCheese" {O15}/>
<path d="M2 36 h6 M56 36 h6" stroke="@outline" stroke-width="4" stroke-linecap="round"/>'''


@dish(53)  # Mushroom Risotto
def _():
    grains = "".join(f'<ellipse cx="{x}" cy="{y}" rx="2" ry="1.1" fill="@white"/>' for x, y in
                     ((16, 40), (22, 36), (28, 42), (36, 38), (44, 41), (48, 37), (20, 43), (40, 44), (30, 35)))
    return plate() + f'<ellipse cx="32" cy="40" rx="21" ry="9" fill="@soup" {O}/>' + grains + f'''
<path d="M20 36 a6 5 0 0 1 12 0 z" fill="@icoMushroom" {O15}/><rect x="24" y="35" width="4" height="5" rx="1" fill="@cream" {O15}/>
<path d="M34 38 a6 5 0 0 1 12 0 z" fill="@icoMushroomDark" {O15}/><rect x="38" y="37" width="4" height="5" rx="1" fill="@cream" {O15}/>
{leaf(30, 44, 0.6, 90, "green")}'''


@dish(54)  # Corn Chowder
def _():
    kernels = "".join(f'<rect x="{x}" y="{y}" width="3.5" height="3.5" rx="1" fill="@icoCorn" {O15}/>'
                      for x, y in ((16, 27), (22, 30), (30, 26), (38, 30), (44, 26), (26, 32)))
    return bowl("icoNoodle", "icoPine") + kernels + f'''
<circle cx="35" cy="27" r="1.4" fill="@green"/><circle cx="20" cy="25" r="1.4" fill="@green"/>
<path d="M20 46 q12 4 24 0" fill="none" stroke="@icoPineDark" stroke-width="2"/>
{steam(32, 16)}'''


@dish(55)  # Cheese Toast
def _():
    return f'''
<path d="M10 56 V24 C4 20 6 8 18 8 H46 C58 8 60 20 54 24 V56 z" fill="@icoCrust" {O}/>
<path d="M14 52 V26 C10 22 12 12 20 12 H44 C52 12 54 22 50 26 V52 z" fill="@icoNoodle"/>
<path d="M12 24 C8 20 12 12 20 14 H44 C52 12 56 20 52 24 V38 a3 3 0 0 1 -6 0 V34 a3 3 0 0 0 -6 0 v8 a3 3 0 0 1 -6 0 V30 a3 3 0 0 0 -6 0 v6 a3 3 0 0 1 -6 0 V28 a3 3 0 0 0 -6 0 z" fill="@icoCheese" {O2}/>
<circle cx="24" cy="20" r="2" fill="@icoYolk"/><circle cx="38" cy="22" r="2.5" fill="@icoYolk"/><circle cx="44" cy="17" r="1.5" fill="@icoYolk"/>'''


@dish(56)  # Berry Crumble
def _():
    return f'''
<path d="M8 30 h48 l-4 22 a4 4 0 0 1 -4 4 h-32 a4 4 0 0 1 -4 -4 z" fill="@white" {O}/>
<path d="M10 36 h44" stroke="@icoBerry" stroke-width="6"/>
<path d="M8 30 C8 20 56 20 56 30 z" fill="@icoCrust" {O}/>
<circle cx="18" cy="26" r="3" fill="@icoCrustDark"/><circle cx="30" cy="23" r="3" fill="@icoCheese"/><circle cx="42" cy="25" r="3" fill="@icoCrustDark"/><circle cx="24" cy="28" r="2" fill="@icoCheese"/><circle cx="48" cy="28" r="2" fill="@icoCheese"/>
{berry(36, 18, 3.5, "icoBlueberry")}{berry(28, 16, 3.5, "icoBerryRed")}
<path d="M14 44 h36" stroke="@silver" stroke-width="2"/>'''


def maple_leaf(cx, cy, s, fill, rot=0):
    return (f'<g transform="translate({cx} {cy}) rotate({rot}) scale({s})"><path d="M0 -14 L4 -6 L10 -9 '
            f'L8 -2 L14 0 L6 4 L8 10 L1 7 L1 14 H-1 L-1 7 L-8 10 L-6 4 L-14 0 L-8 -2 L-10 -9 L-4 -6 z" '
            f'fill="@{fill}" stroke="@outline" stroke-width="{2 / s:.2f}" stroke-linejoin="round"/></g>')


@dish(57)  # Maple Cookies
def _():
    return (plate(50, 26, 8) + maple_leaf(21, 36, 1.35, "bun", -15) + maple_leaf(43, 32, 1.35, "bun", 15)
            + f'<circle cx="21" cy="36" r="4" fill="@icoMaple" {O15}/><circle cx="43" cy="32" r="4" fill="@icoMaple" {O15}/>'
            + maple_leaf(54, 10, 0.5, "icoMaple", 20))


@dish(58)  # Grilled Trout
def _():
    return (plate(46, 28, 9) + fish(32, 36, 1.15, "icoSalmon", "cream", spots="icoMeatDark")
            + '<path d="M22 30 l6 12 M30 29 l6 12" stroke="@icoMeatDark" stroke-width="2.5" stroke-linecap="round"/>'
            + f'<path d="M50 50 l10 -6 a5 5 0 0 1 -3 9 z" fill="@icoLemon" {O2}/>' + leaf(12, 50, 0.8, 60))


@dish(59)  # Potato Rösti
def _():
    shreds = "".join(f'<path d="M{x} {y} q3 -2 6 0" fill="none" stroke="@icoCrustDark" stroke-width="1.6" stroke-linecap="round"/>'
                     for x, y in ((16, 38), (24, 34), (34, 36), (42, 40), (20, 44), (30, 42), (38, 46), (26, 48)))
    return plate(48, 28, 9) + f'<ellipse cx="32" cy="41" rx="22" ry="10" fill="@icoCrust" {O}/>' + shreds + f'''
<path d="M32 26 C24 28 24 36 32 36 C40 36 40 28 32 26 z" fill="@white" {O2}/>
<circle cx="30" cy="30" r="1.2" fill="@green"/><circle cx="34" cy="32" r="1.2" fill="@green"/>'''


@dish(60)  # Chestnut Cake
def _():
    return f'''
<rect x="12" y="44" width="40" height="10" rx="3" fill="@icoCrust" {O}/>
<path d="M14 44 C10 38 14 34 18 34 C14 28 20 22 26 24 C26 16 38 16 38 24 C44 22 50 28 46 34 C50 34 54 38 50 44 z" fill="@icoMushroom" {O}/>
<path d="M18 40 q6 -4 12 0 q6 -4 12 0 M22 32 q5 -3 10 0 q5 -3 10 0 M28 26 q4 -3 8 0" fill="none" stroke="@icoMushroomDark" stroke-width="1.8" stroke-linecap="round"/>
<path d="M26 14 C26 6 38 6 38 14 C38 20 26 20 26 14 z" fill="@icoChoco" {O2}/>
<path d="M27 15 q5 3 10 0" fill="none" stroke="@icoCrust" stroke-width="2"/>
{sparkle(48, 14, 4)}'''


@dish(61)  # Hot Apple Cider
def _():
    return mug("icoHoney", "icoGlass", 10, 22, 36, 34) + f'''
<path d="M14 30 h28 v18 a4 4 0 0 1 -4 4 h-20 a4 4 0 0 1 -4 -4 z" fill="@icoHoney" opacity="0.5"/>
<path d="M34 22 L44 4" stroke="@outline" stroke-width="5" stroke-linecap="round"/><path d="M34 22 L44 4" stroke="@icoCrustDark" stroke-width="3" stroke-linecap="round"/>
<path d="M8 24 a8 8 0 0 1 14 -6 l-2 8 z" fill="@red" {O2}/><path d="M12 22 a4 4 0 0 1 6 -3" fill="none" stroke="@cream" stroke-width="2"/>
{steam(24, 14, 2, 8)}'''


@dish(62)  # Shepherd's Pie
def _():
    return f'''
<path d="M6 32 h52 l-4 20 a4 4 0 0 1 -4 4 h-36 a4 4 0 0 1 -4 -4 z" fill="@icoRoof" {O}/>
<path d="M8 36 h48" stroke="@icoMeat" stroke-width="5"/>
<path d="M8 32 C8 22 16 26 18 20 C22 26 26 18 30 22 C34 16 38 24 42 20 C46 26 52 20 56 32 z" fill="@icoNoodle" {O}/>
<path d="M14 28 q4 -3 6 0 M26 26 q4 -4 8 0 M40 26 q4 -3 8 1" fill="none" stroke="@icoCrust" stroke-width="2.5" stroke-linecap="round"/>
<path d="M12 44 h40" stroke="@icoRoofDark" stroke-width="2"/>
{steam(32, 14)}'''


@dish(63)  # Berry Crepe
def _():
    return plate(50, 28, 8) + f'''
<path d="M8 46 L34 14 L58 46 z" fill="@icoNoodle" {O}/>
<path d="M14 44 L34 20 L52 44" fill="none" stroke="@icoCrust" stroke-width="2" stroke-dasharray="3 4"/>
<path d="M22 26 C18 18 28 12 34 14 C40 12 50 18 46 26 C42 30 26 30 22 26 z" fill="@white" {O2}/>
{berry(28, 20, 3.5)}{berry(37, 18, 3.5, "icoBlueberry")}{berry(40, 24, 3)}
<path d="M24 34 q6 2 4 8 M40 32 q-4 4 0 8" fill="none" stroke="@icoBerry" stroke-width="3" stroke-linecap="round"/>'''


@dish(64)  # Smoked Salmon Bagel
def _():
    return f'''
<ellipse cx="32" cy="40" rx="27" ry="16" fill="@icoCrust" {O}/>
<path d="M8 36 C12 26 52 26 56 36 C54 30 40 34 32 34 C24 34 10 30 8 36 z" fill="@white" {O2}/>
<path d="M8 34 C10 22 24 28 32 24 C40 28 54 22 56 34 C46 30 40 36 32 32 C24 36 16 30 8 34 z" fill="@icoSalmon" {O2}/>
<path d="M16 30 l4 2 M28 28 l4 2 M40 28 l4 2" stroke="@cream" stroke-width="1.5" stroke-linecap="round"/>
<path d="M6 26 C14 8 50 8 58 26 C50 20 14 20 6 26 z" fill="@icoCrust" {O}/>
<circle cx="20" cy="16" r="1" fill="@cream"/><circle cx="32" cy="13" r="1" fill="@cream"/><circle cx="44" cy="16" r="1" fill="@cream"/>
<ellipse cx="32" cy="44" rx="6" ry="2.5" fill="@icoCrustDark"/>'''


@dish(65)  # Honey Glazed Ham
def _():
    return plate(50, 28, 8) + f'''
<path d="M8 42 C4 26 20 14 36 16 C52 18 58 32 52 42 C46 50 14 52 8 42 z" fill="@icoHam" {O}/>
<path d="M12 38 C10 26 22 18 36 20 C48 22 54 32 48 40" fill="@icoHoney" opacity="0.9"/>
<path d="M16 28 L30 42 M24 22 L42 40 M34 20 L50 36 M18 38 L36 22 M26 42 L46 24" stroke="@icoHamDark" stroke-width="1.8" stroke-linecap="round"/>
<circle cx="27" cy="32" r="1.5" fill="@icoChocoDark"/><circle cx="35" cy="28" r="1.5" fill="@icoChocoDark"/><circle cx="38" cy="36" r="1.5" fill="@icoChocoDark"/>
<path d="M48 20 l8 -8 a3 3 0 1 1 2 4 l-6 8" fill="@cream" {O2}/>
<path d="M14 44 q2 6 0 8 M22 46 q2 4 0 6" stroke="@icoHoney" stroke-width="2.5" stroke-linecap="round" fill="none"/>'''


@dish(66)  # Soft Pretzel
def _():
    shape = "M32 54 C10 54 4 36 12 24 C20 12 34 20 32 32 C30 20 44 12 52 24 C60 36 54 54 32 54 z"
    salt = "".join(f'<rect x="{x}" y="{y}" width="2.6" height="2.6" fill="@white" transform="rotate(30 {x} {y})"/>'
                   for x, y in ((14, 30), (20, 22), (46, 22), (50, 32), (24, 48), (40, 48), (32, 52), (12, 40)))
    return f'''
<path d="{shape}" fill="none" stroke="@outline" stroke-width="13" stroke-linejoin="round"/>
<path d="{shape}" fill="none" stroke="@icoCrustDark" stroke-width="8" stroke-linejoin="round"/>
<path d="M22 46 L40 30 M42 46 L24 30" stroke="@outline" stroke-width="13" stroke-linecap="round"/>
<path d="M22 46 L40 30 M42 46 L24 30" stroke="@icoCrustDark" stroke-width="8" stroke-linecap="round"/>
<path d="M16 26 C20 18 28 20 30 26" fill="none" stroke="@icoCrust" stroke-width="2.5" stroke-linecap="round"/>
''' + salt


@dish(67)  # Goulash
def _():
    return bowl("icoSausage", "white") + f'''
<rect x="16" y="26" width="7" height="6" rx="1.5" fill="@icoMeatDark" {O15}/><rect x="36" y="24" width="7" height="6" rx="1.5" fill="@icoMeatDark" {O15}/>
<circle cx="28" cy="30" r="2.8" fill="@icoCarrot" {O15}/><circle cx="46" cy="30" r="2.6" fill="@icoSand" {O15}/>
<path d="M26 24 C26 20 34 20 34 24 C34 27 26 27 26 24 z" fill="@white" {O15}/>
<circle cx="30" cy="23" r="1.2" fill="@green"/>
<path d="M14 42 q18 6 36 0" fill="none" stroke="@icoSausage" stroke-width="3" stroke-dasharray="3 3"/>
{steam(32, 16)}'''


@dish(68)  # Spinach Quiche
def _():
    return f'''
<path d="M6 40 L48 14 L58 40 z" fill="@icoCheese" {O}/>
<path d="M6 40 h52 v10 a3 3 0 0 1 -3 3 h-46 a3 3 0 0 1 -3 -3 z" fill="@icoCrust" {O}/>
<path d="M10 44 v6 M18 44 v6 M26 44 v6 M34 44 v6 M42 44 v6 M50 44 v6" stroke="@icoCrustDark" stroke-width="1.8"/>
<path d="M20 34 l4 -2 M30 28 l3 -3 M40 32 l4 -1 M44 24 l2 -3 M28 36 l3 0 M48 36 l3 -1" stroke="@icoSpinach" stroke-width="3" stroke-linecap="round"/>
<circle cx="36" cy="26" r="1.6" fill="@icoSauce"/><circle cx="24" cy="30" r="1.6" fill="@icoSauce"/>
<path d="M6 40 L48 14 L58 40" fill="none" {O}/>'''


@dish(69)  # Blueberry Muffin
def _():
    return f'''
<path d="M14 32 h36 l-5 24 h-26 z" fill="@icoSky" {O}/>
<path d="M20 34 l2 20 M28 34 l1 20 M36 34 l-1 20 M44 34 l-2 20" stroke="@icoSkyDark" stroke-width="2"/>
<path d="M10 34 C6 26 12 16 22 16 C24 8 40 8 42 16 C52 16 58 26 54 34 z" fill="@icoCrust" {O}/>
{berry(20, 26, 3.5, "icoBlueberry")}{berry(32, 20, 3.5, "icoBlueberry")}{berry(42, 27, 3.5, "icoBlueberry")}{berry(30, 30, 3, "icoBlueberry")}
<path d="M22 16 q4 -3 8 -1" fill="none" stroke="@icoCheese" stroke-width="2.5" stroke-linecap="round"/>'''


@dish(70)  # Carrot Cake
def _():
    return f'''
<path d="M8 32 L40 18 L56 28 L56 50 L24 60 L8 52 z" fill="@icoCrustDark" {O}/>
<path d="M8 40 L24 48 L56 38 M8 46 L24 54 L56 44" fill="none" stroke="@white" stroke-width="4"/>
<path d="M8 32 L40 18 L56 28 L24 40 z" fill="@white" {O}/>
<path d="M24 40 V60" {O2}/>
<path d="M8 32 L40 18 L56 28 L56 50 L24 60 L8 52 z" fill="none" {O}/>
<path d="M26 30 L38 24 L36 28 z" fill="@icoCarrot" {O15}/><path d="M38 24 l3 -3 M38 24 l4 0" stroke="@green" stroke-width="2" stroke-linecap="round"/>
<circle cx="20" cy="32" r="1.4" fill="@icoCrust"/><circle cx="44" cy="26" r="1.4" fill="@icoCrust"/>'''


@dish(71)  # Campfire S'mores
def _():
    return f'''
<rect x="8" y="40" width="48" height="14" rx="2" fill="@icoCrust" {O}/>
<path d="M14 44 h2 M24 44 h2 M34 44 h2 M44 44 h2 M14 50 h2 M24 50 h2 M34 50 h2 M44 50 h2" stroke="@icoCrustDark" stroke-width="2" stroke-linecap="round"/>
<path d="M10 40 h44 v-5 h-44 z" fill="@icoChoco" {O2}/>
<path d="M10 35 C8 26 56 26 54 35 C54 38 48 36 46 40 C42 36 38 38 34 36 C30 40 24 36 20 38 C16 36 12 40 10 35 z" fill="@white" {O2}/>
<path d="M20 30 q6 -3 12 -1" fill="none" stroke="@icoCrust" stroke-width="2.5" stroke-linecap="round"/>
<rect x="8" y="14" width="48" height="14" rx="2" fill="@icoCrust" {O} transform="rotate(-6 32 21)"/>
<path d="M16 18 h2 M28 17 h2 M40 16 h2 M16 24 h2 M28 23 h2 M40 22 h2" stroke="@icoCrustDark" stroke-width="2" stroke-linecap="round"/>
<path d="M50 8 q4 4 0 8 q-4 -4 0 -8 z" fill="@icoLantern" {O15}/>'''


@dish(72)  # Pine Nut Pesto Pasta
def _():
    nuts = "".join(f'<ellipse cx="{x}" cy="{y}" rx="2" ry="1.2" fill="@cream" {O15} transform="rotate({r} {x} {y})"/>'
                   for x, y, r in ((20, 36, 30), (30, 33, -20), (40, 37, 40), (46, 40, 10), (26, 42, -30)))
    return plate() + f'''
<ellipse cx="32" cy="40" rx="20" ry="9" fill="@icoPesto" {O}/>
<path d="M16 40 q8 -8 16 0 q8 8 16 0 M20 36 q6 8 12 0 q6 -8 12 0 M22 44 q5 -5 10 0 q5 5 10 0" fill="none" stroke="@icoTea" stroke-width="1.8" stroke-linecap="round"/>
''' + nuts + leaf(36, 30, 1.0, 60, "icoSpinach") + leaf(28, 30, 0.8, -50, "icoSpinach")


# ---- stage upgrades (Dynamic_Icon_Upgrade_<n>) -------------------------------------------

def badge(bg, bgDark):
    return (f'<circle cx="32" cy="34" r="28" fill="@{bgDark}"/>'
            f'<circle cx="32" cy="32" r="28" fill="@{bg}" {O}/>')


def up_arrow(x=50, y=50, colour="green"):
    return (f'<circle cx="{x}" cy="{y}" r="10" fill="@{colour}" {O2}/>'
            f'<path d="M{x} {y + 6} V{y - 5} M{x - 5} {y} L{x} {y - 5} L{x + 5} {y}" fill="none" '
            f'stroke="@white" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>')


def cat_head(cx, cy, s, fur="orangeFur", dark="orangeFurDark", hat=None):
    out = (f'<g transform="translate({cx} {cy}) scale({s})">'
           f'<polygon points="-16,-4 -14,-20 -4,-12" fill="@{fur}" stroke="@outline" stroke-width="{2.5 / s:.2f}" stroke-linejoin="round"/>'
           f'<polygon points="16,-4 14,-20 4,-12" fill="@{fur}" stroke="@outline" stroke-width="{2.5 / s:.2f}" stroke-linejoin="round"/>'
           f'<polygon points="-13,-8 -12,-16 -7,-12" fill="@pink"/><polygon points="13,-8 12,-16 7,-12" fill="@pink"/>'
           f'<ellipse cx="0" cy="0" rx="17" ry="14" fill="@{fur}" stroke="@outline" stroke-width="{2.5 / s:.2f}"/>'
           f'<path d="M-5 -13 l1 4 M0 -14 v4 M5 -13 l-1 4" stroke="@{dark}" stroke-width="2" stroke-linecap="round"/>'
           f'<ellipse cx="0" cy="5" rx="7" ry="5" fill="@cream"/>'
           f'<ellipse cx="-7" cy="-1" rx="2.2" ry="2.8" fill="@outline"/><ellipse cx="7" cy="-1" rx="2.2" ry="2.8" fill="@outline"/>'
           f'<polygon points="-2,3 2,3 0,5.5" fill="@pink"/>'
           f'<path d="M0 5.5 q-2.5 2.5 -4 1 M0 5.5 q2.5 2.5 4 1" fill="none" stroke="@outline" stroke-width="1.3" stroke-linecap="round"/>')
    if hat == "chef":
        out += (f'<path d="M-10 -12 C-18 -14 -16 -26 -8 -24 C-6 -32 6 -32 8 -24 C16 -26 18 -14 10 -12 z" '
                f'fill="@white" stroke="@outline" stroke-width="{2.5 / s:.2f}" stroke-linejoin="round"/>'
                f'<rect x="-10" y="-14" width="20" height="5" rx="1" fill="@white" stroke="@outline" stroke-width="{2 / s:.2f}"/>')
    return out + '</g>'


def person(cx, cy, s, shirt="shirt", hair="hair"):
    return (f'<g transform="translate({cx} {cy}) scale({s})">'
            f'<path d="M-12 24 v-8 a12 10 0 0 1 24 0 v8 z" fill="@{shirt}" stroke="@outline" stroke-width="{2.5 / s:.2f}" stroke-linejoin="round"/>'
            f'<circle cx="0" cy="0" r="10" fill="@skin" stroke="@outline" stroke-width="{2.5 / s:.2f}"/>'
            f'<path d="M-10 -1 a10 10 0 0 1 20 0 q-5 -4 -10 -2 q-5 -3 -10 2 z" fill="@{hair}" stroke="@outline" stroke-width="{2 / s:.2f}" stroke-linejoin="round"/>'
            f'<circle cx="-4" cy="2" r="1.5" fill="@outline"/><circle cx="4" cy="2" r="1.5" fill="@outline"/>'
            f'<path d="M-3 6 q3 2.5 6 0" fill="none" stroke="@outline" stroke-width="1.4" stroke-linecap="round"/></g>')


def sneaker(cx, cy, s, colour):
    return (f'<g transform="translate({cx} {cy}) scale({s})">'
            f'<path d="M-18 6 V-8 a4 4 0 0 1 4 -4 h8 l4 6 C0 -2 14 -2 18 4 v4 h-36 z" fill="@{colour}" stroke="@outline" stroke-width="{2.5 / s:.2f}" stroke-linejoin="round"/>'
            f'<rect x="-19" y="6" width="38" height="6" rx="3" fill="@white" stroke="@outline" stroke-width="{2.5 / s:.2f}"/>'
            f'<path d="M-8 -8 l4 3 M-4 -10 l4 3 M0 -6 l3 2" stroke="@white" stroke-width="2" stroke-linecap="round"/></g>')


def speed_lines(x, y):
    return (f'<path d="M{x} {y} h-10 M{x + 2} {y + 7} h-14 M{x} {y + 14} h-8" stroke="@white" '
            f'stroke-width="3" stroke-linecap="round"/>')


UPGRADES = {
    # Secret recipe: a recipe scroll with a star
    101: lambda: badge("icoLemon", "icoLemonDark") + f'''
<path d="M16 14 h28 a4 4 0 0 1 4 4 v30 a4 4 0 0 1 -4 4 h-28 z" fill="@cream" {O}/>
<path d="M14 14 a4 4 0 0 1 4 4 v32 a4 4 0 0 1 -8 0 v-2 h6" fill="@panelEdge" {O2}/>
<path d="M24 24 h16 M24 30 h16 M24 36 h10" stroke="@silverDark" stroke-width="2.5" stroke-linecap="round"/>
''' + star(44, 44, 11, "red") + up_arrow(16, 48),
    # Grand reopening: a shop front with a ribbon
    102: lambda: badge("icoCherry", "icoSakuraDark") + f'''
<rect x="14" y="24" width="36" height="26" fill="@cream" {O}/>
<path d="M10 24 L14 14 H50 L54 24 z" fill="@red" {O}/>
<path d="M18 14 L16 24 M26 14 L25 24 M34 14 L34 24 M42 14 L43 24" stroke="@white" stroke-width="2.5"/>
<rect x="27" y="34" width="10" height="16" fill="@wood" {O2}/>
<path d="M8 40 H56" stroke="@outline" stroke-width="6" stroke-linecap="round"/><path d="M8 40 H56" stroke="@gold" stroke-width="3" stroke-linecap="round"/>
<path d="M32 40 l-8 -6 v12 z M32 40 l8 -6 v12 z" fill="@gold" {O2}/>''' + up_arrow(50, 50),
    # Better equipment: a machine with a wrench
    201: lambda: badge("icoSky", "icoSkyDark") + f'''
<rect x="14" y="18" width="30" height="30" rx="4" fill="@steel" {O}/>
<rect x="14" y="18" width="30" height="7" rx="3" fill="@steelDark" {O2}/>
<rect x="19" y="30" width="20" height="12" rx="2" fill="@outline"/><rect x="21" y="32" width="16" height="8" rx="1" fill="@orange"/>
<path d="M36 52 L52 36" stroke="@outline" stroke-width="8" stroke-linecap="round"/><path d="M36 52 L52 36" stroke="@silver" stroke-width="4.5" stroke-linecap="round"/>
<path d="M48 30 a7 7 0 1 0 8 8 l-4 -1 l-3 -3 z" fill="@silver" {O2}/>''' + up_arrow(16, 50),
    # Street flyers: a flyer with a guest on it
    301: lambda: badge("icoGrass", "icoGrassDark") + f'''
<path d="M12 16 L40 12 L44 48 L16 52 z" fill="@white" {O}/>
<path d="M18 42 L38 39" stroke="@red" stroke-width="4" stroke-linecap="round"/>
''' + person(28, 24, 0.7) + f'<path d="M44 14 L50 12 L52 44 L46 46" fill="@cream" {O2}/>' + up_arrow(50, 50),
    # New table: a table with a plus
    302: lambda: badge("icoSand", "icoSandDark") + f'''
<rect x="12" y="30" width="40" height="8" rx="3" fill="@wood" {O}/>
<rect x="16" y="38" width="5" height="14" rx="1.5" fill="@woodDark" {O2}/><rect x="43" y="38" width="5" height="14" rx="1.5" fill="@woodDark" {O2}/>
<rect x="22" y="24" width="20" height="6" rx="2" fill="@white" {O2}/>
<circle cx="46" cy="16" r="9" fill="@green" {O2}/><path d="M46 11 v10 M41 16 h10" stroke="@white" stroke-width="3" stroke-linecap="round"/>''',
    # Roadside sign: a drive-through sign with a car
    303: lambda: badge("icoSky", "icoSkyDark") + f'''
<rect x="30" y="24" width="5" height="28" fill="@steelDark" {O2}/>
<rect x="14" y="10" width="36" height="18" rx="3" fill="@red" {O}/>
<path d="M22 19 h12 M34 15 l5 4 l-5 4" fill="none" stroke="@white" stroke-width="3" stroke-linecap="round" stroke-linejoin="round"/>
''' + car(26, 46, 0.55, "icoLemon") + up_arrow(50, 50),
    # Party booking: a calendar with balloons / a group
    304: lambda: badge("violet", "violetDark") + f'''
<path d="M44 30 L46 46" stroke="@outline" stroke-width="1.5"/>
<ellipse cx="44" cy="22" rx="7" ry="9" fill="@red" {O2}/>
<path d="M52 28 L50 46" stroke="@outline" stroke-width="1.5"/><ellipse cx="53" cy="22" rx="5" ry="7" fill="@icoLemon" {O2}/>
''' + person(18, 34, 0.65, "apron") + person(32, 36, 0.7, "shirt") + person(44, 40, 0.55, "icoCherry", "icoChoco"),
    # Hire a cashier: an orange cat in an apron with a plus
    401: lambda: badge("icoSand", "icoSandDark") + f'''
<path d="M16 58 v-8 a16 12 0 0 1 32 0 v8 z" fill="@apron" {O}/>
''' + cat_head(32, 32, 1.0) + f'''
<circle cx="50" cy="14" r="9" fill="@green" {O2}/><path d="M50 9 v10 M45 14 h10" stroke="@white" stroke-width="3" stroke-linecap="round"/>''',
    # Hire a chef: a grey cat in a chef's hat with a plus
    402: lambda: badge("icoSky", "icoSkyDark") + f'''
<path d="M16 58 v-8 a16 12 0 0 1 32 0 v8 z" fill="@white" {O}/>
<path d="M28 46 v10 M36 46 v10" stroke="@silver" stroke-width="2"/>
''' + cat_head(32, 34, 0.95, "greyFur", "greyFurDark", "chef") + f'''
<circle cx="50" cy="14" r="9" fill="@green" {O2}/><path d="M50 9 v10 M45 14 h10" stroke="@white" stroke-width="3" stroke-linecap="round"/>''',
    # Comfy sneakers: a blue sneaker with speed lines
    501: lambda: badge("icoLemon", "icoLemonDark") + speed_lines(18, 24) + sneaker(36, 34, 1.0, "apron")
    + f'<circle cx="16" cy="50" r="8" fill="@orangeFur" {O2}/><polygon points="10,46 11,38 16,43" fill="@orangeFur" {O15}/><polygon points="22,46 21,38 16,43" fill="@orangeFur" {O15}/>',
    # Kitchen shoes: white clogs with speed lines
    502: lambda: badge("icoCherry", "icoSakuraDark") + speed_lines(18, 24) + sneaker(36, 34, 1.0, "white")
    + f'<circle cx="16" cy="50" r="8" fill="@greyFur" {O2}/><polygon points="10,46 11,38 16,43" fill="@greyFur" {O15}/><polygon points="22,46 21,38 16,43" fill="@greyFur" {O15}/>',
}


def car(cx, cy, s, colour):
    return (f'<g transform="translate({cx} {cy}) scale({s})">'
            f'<path d="M-26 8 V-2 a6 6 0 0 1 6 -6 h6 l8 -10 h16 l8 10 h6 a6 6 0 0 1 6 6 v10 z" fill="@{colour}" stroke="@outline" stroke-width="{2.5 / s:.2f}" stroke-linejoin="round"/>'
            f'<path d="M-10 -8 l6 -8 h6 v8 z M6 -8 v-8 h4 l6 8 z" fill="@icoGlass" stroke="@outline" stroke-width="{1.8 / s:.2f}" stroke-linejoin="round"/>'
            f'<circle cx="-14" cy="8" r="6" fill="@outline"/><circle cx="-14" cy="8" r="2.5" fill="@silver"/>'
            f'<circle cx="14" cy="8" r="6" fill="@outline"/><circle cx="14" cy="8" r="2.5" fill="@silver"/>'
            f'<rect x="20" y="-2" width="5" height="3" rx="1" fill="@icoLemon"/></g>')


# ---- the places: stages, regions, event themes --------------------------------------------

THEMES = {
    # theme: sky, sky dark, ground, ground dark, accent, accent dark
    101: dict(sky="icoSakura", skyDark="icoSakuraDark", ground="icoGrass", groundDark="icoGrassDark",
              accent="icoCherry", accentDark="icoSakuraDark", name="blossom"),
    102: dict(sky="icoSky", skyDark="icoSkyDark", ground="icoSand", groundDark="icoSandDark",
              accent="icoSea", accentDark="icoSeaDark", name="beach"),
    103: dict(sky="icoNight", skyDark="icoNightDark", ground="icoPumpkin", groundDark="icoCrustDark",
              accent="icoMoon", accentDark="icoHoney", name="harvest"),
    104: dict(sky="icoNight", skyDark="icoNightDark", ground="icoSnow", groundDark="silver",
              accent="icoSnow", accentDark="silver", name="snow"),
}

REGION_LOOK = {
    1: dict(sky="icoSky", ground="icoSea", groundDark="icoSeaDark", roof="icoSea"),      # harbour
    2: dict(sky="icoSand", ground="icoGrass", groundDark="icoGrassDark", roof="icoLantern"),  # hills
    3: dict(sky="icoSky", ground="icoPine", groundDark="icoPineDark", roof="icoMaple"),    # ridge
}


def scene_frame(inner, w=96, h=64, sky="icoSky", rx=8):
    """A rounded picture card clipped to its frame."""
    return (f'<defs><clipPath id="c"><rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="{rx}"/></clipPath></defs>'
            f'<rect x="3" y="5" width="{w - 6}" height="{h - 6}" rx="{rx}" fill="@icoShadow" opacity="0.35"/>'
            f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="{rx}" fill="@{sky}"/>'
            f'<g clip-path="url(#c)">{inner}</g>'
            f'<rect x="3" y="3" width="{w - 6}" height="{h - 6}" rx="{rx}" fill="none" {O}/>')


def building(kind, x, y, roof, wall="cream", sign=None):
    """A small restaurant front: kind is diner, restaurant, group, drive_thru; x, y its base left."""
    if kind == "diner":
        out = (f'<rect x="{x}" y="{y - 22}" width="40" height="22" rx="3" fill="@steel" {O}/>'
               f'<path d="M{x} {y - 22} h40 v-4 a4 4 0 0 0 -4 -4 h-32 a4 4 0 0 0 -4 4 z" fill="@{roof}" {O2}/>'
               f'<rect x="{x + 4}" y="{y - 17}" width="10" height="8" rx="1.5" fill="@icoGlass" {O15}/>'
               f'<rect x="{x + 17}" y="{y - 17}" width="10" height="8" rx="1.5" fill="@icoGlass" {O15}/>'
               f'<rect x="{x + 30}" y="{y - 18}" width="7" height="18" fill="@wood" {O15}/>'
               f'<path d="M{x} {y - 6} h28" stroke="@red" stroke-width="2.5"/>')
    elif kind == "drive_thru":
        out = (f'<rect x="{x}" y="{y - 20}" width="30" height="20" fill="@{wall}" {O}/>'
               f'<path d="M{x - 3} {y - 20} h36 l-3 -6 h-30 z" fill="@{roof}" {O2}/>'
               f'<rect x="{x + 4}" y="{y - 15}" width="12" height="9" rx="1" fill="@icoGlass" {O15}/>'
               f'<rect x="{x + 34}" y="{y - 30}" width="3" height="30" fill="@steelDark" {O15}/>'
               f'<rect x="{x + 28}" y="{y - 38}" width="16" height="10" rx="2" fill="@red" {O15}/>'
               f'<path d="M{x + 32} {y - 33} h6 l-2 -2 M{x + 38} {y - 33} l-2 2" stroke="@white" stroke-width="1.6" fill="none" stroke-linecap="round"/>')
    else:
        wide = 48 if kind == "group" else 40
        out = (f'<rect x="{x}" y="{y - 24}" width="{wide}" height="24" fill="@{wall}" {O}/>'
               f'<path d="M{x - 4} {y - 24} L{x + wide / 2} {y - 38} L{x + wide + 4} {y - 24} z" fill="@{roof}" {O2}/>'
               f'<rect x="{x + wide / 2 - 5}" y="{y - 14}" width="10" height="14" fill="@wood" {O15}/>'
               f'<rect x="{x + 4}" y="{y - 19}" width="10" height="9" rx="1.5" fill="@icoGlass" {O15}/>'
               f'<rect x="{x + wide - 14}" y="{y - 19}" width="10" height="9" rx="1.5" fill="@icoGlass" {O15}/>'
               f'<path d="M{x + 2} {y - 24} q4 4 8 0 q4 4 8 0 q4 4 8 0 q4 4 8 0 q4 4 8 0" fill="none" stroke="@{roof}" stroke-width="2"/>')
        if kind == "group":
            out += (f'<circle cx="{x + wide / 2}" cy="{y - 29}" r="4" fill="@icoMoon" {O15}/>')
    if sign:
        out += sign
    return out


def scenery(region, seed):
    """Background details of a region, varied by seed."""
    look = REGION_LOOK[region]
    out = ""
    if region == 1:  # harbour: sea, lighthouse or boat, gulls
        out += f'<rect x="0" y="44" width="96" height="20" fill="@icoSea"/><path d="M0 48 q6 -3 12 0 q6 3 12 0 q6 -3 12 0 q6 3 12 0 q6 -3 12 0 q6 3 12 0 q6 -3 12 0 q6 3 12 0" fill="none" stroke="@white" stroke-width="1.5" opacity="0.7"/>'
        if seed % 2 == 0:
            out += (f'<path d="M78 44 l3 -26 h6 l3 26 z" fill="@white" {O2}/><path d="M79 36 h10 M80 28 h8" stroke="@red" stroke-width="3"/>'
                    f'<rect x="80" y="12" width="8" height="6" fill="@icoLemon" {O15}/><path d="M79 12 l5 -4 l5 4 z" fill="@red" {O15}/>')
        else:
            out += (f'<path d="M72 46 h20 l-4 6 h-12 z" fill="@wood" {O15}/><path d="M82 46 V30 l8 12 z" fill="@white" {O15}/>')
        out += '<path d="M20 14 q3 -3 6 0 q3 -3 6 0 M40 10 q2 -2 4 0 q2 -2 4 0" fill="none" stroke="@outline" stroke-width="1.5" stroke-linecap="round"/>'
        out += f'<rect x="0" y="50" width="60" height="14" fill="@woodLight"/><path d="M0 50 h60 M10 50 v14 M24 50 v14 M38 50 v14 M52 50 v14" stroke="@woodDark" stroke-width="1.5"/>'
    elif region == 2:  # hills with lanterns
        out += (f'<path d="M-4 40 Q20 20 44 36 Q70 18 100 34 V64 H-4 z" fill="@icoGrassDark"/>'
                f'<path d="M-4 48 Q30 34 60 46 Q80 40 100 44 V64 H-4 z" fill="@icoGrass"/>')
        out += '<path d="M0 12 Q48 22 96 10" fill="none" stroke="@outline" stroke-width="1"/>'
        for i, lx in enumerate((14, 38, 62, 84)):
            ly = 12 + 4 * math.sin(i + seed)
            out += (f'<ellipse cx="{lx}" cy="{ly + 6:.1f}" rx="4" ry="5" fill="@icoLantern" {O15}/>')
        if seed % 2 == 0:
            out += f'<circle cx="84" cy="36" r="3" fill="@icoLemon"/><circle cx="90" cy="30" r="2" fill="@icoLemon"/>'
    else:  # pine ridge with mountains
        out += (f'<path d="M-4 44 L22 14 L40 34 L60 10 L100 44 z" fill="@icoStone" {O2}/>'
                f'<path d="M16 21 L22 14 L28 21 l-3 2 l-3 -2 l-3 2 z M54 17 L60 10 L66 17 l-3 2 l-3 -2 l-3 2 z" fill="@icoSnow"/>'
                f'<rect x="0" y="44" width="96" height="20" fill="@icoGrass"/>')
        for tx in ((8, 72, 88) if seed % 2 else (6, 80)):
            out += (f'<path d="M{tx} 52 l-7 0 l7 -18 l7 18 z" fill="@icoPine" {O15}/>'
                    f'<rect x="{tx - 1.5}" y="52" width="3" height="5" fill="@woodDark"/>')
    return out


STAGE_KINDS = {}


def stage_kinds():
    """Stage kinds from the content generator's stage table (diner, restaurant, group, drive_thru)."""
    sys.path.insert(0, os.path.join(ROOT, "tools", "content"))
    import generate  # noqa: E402
    kinds = {}
    for row in generate.MAIN_ROAD:
        kinds[row[0]] = row[1]
    return kinds


def stage_sign(x, y, text_colour, number_dots):
    dots = "".join(f'<circle cx="{x + 4 + i * 5}" cy="{y + 4}" r="1.6" fill="@{text_colour}"/>' for i in range(number_dots))
    return f'<rect x="{x}" y="{y}" width="{max(10, number_dots * 5 + 3)}" height="8" rx="2" fill="@white" {O15}/>' + dots


def stage_icon(stage, kind):
    region = (stage - 1) // 7 + 1
    look = REGION_LOOK[region]
    place = (stage - 1) % 7  # 0..6 within the region
    inner = f'<rect x="0" y="0" width="96" height="64" fill="@{look["sky"]}"/>'
    inner += f'<circle cx="{16 + place * 4}" cy="14" r="6" fill="@icoLemon" opacity="0.9"/>'
    inner += scenery(region, stage)
    wall = ("cream", "icoSand", "white", "icoSakura")[stage % 4]
    roof = (look["roof"], "red", "icoRoof", "apron", "violet")[stage % 5]
    bx = 18 + (stage * 7) % 14
    inner += building(kind, bx, 52, roof, wall)
    # Bigger places get a second wing and stars for how far along the road they are.
    if place >= 4 and kind != "drive_thru":
        inner += f'<rect x="{bx + 44}" y="38" width="14" height="14" fill="@{wall}" {O2}/><path d="M{bx + 42} 38 h18 l-4 -6 h-10 z" fill="@{roof}" {O15}/>'
    if kind == "drive_thru":
        inner += car(bx + 58, 54, 0.35, ("red", "icoLemon", "apron")[stage % 3])
    stars = "".join(star(10 + i * 9, 56, 4.5, "gold") for i in range(1 + place // 2))
    return svg(scene_frame(inner + stars, sky=look["sky"]), 96, 64)


def event_scene(theme, with_stall=True, big=False):
    t = THEMES[theme]
    inner = f'<rect x="0" y="0" width="96" height="64" fill="@{t["sky"]}"/>'
    if theme == 101:
        inner += f'<rect x="0" y="46" width="96" height="18" fill="@icoGrass"/>'
        for tx, ty, r in ((14, 30, 14), (80, 26, 16)):
            inner += (f'<rect x="{tx - 2}" y="{ty}" width="4" height="{48 - ty}" fill="@woodDark" {O15}/>'
                      f'<circle cx="{tx}" cy="{ty}" r="{r}" fill="@icoCherry" {O2}/>'
                      f'<circle cx="{tx - r / 3:.1f}" cy="{ty - r / 3:.1f}" r="{r / 2:.1f}" fill="@icoSakura"/>')
        for px, py in ((30, 14), (44, 22), (62, 10), (54, 34), (36, 38)):
            inner += flower(px, py, 4)
    elif theme == 102:
        inner += (f'<circle cx="78" cy="14" r="8" fill="@icoLemon" {O15}/>'
                  f'<rect x="0" y="34" width="96" height="14" fill="@icoSea"/>'
                  f'<path d="M0 36 q8 -3 16 0 q8 3 16 0 q8 -3 16 0 q8 3 16 0 q8 -3 16 0 q8 3 16 0" fill="none" stroke="@white" stroke-width="1.5"/>'
                  f'<path d="M-4 46 Q48 38 100 46 V64 H-4 z" fill="@icoSand"/>'
                  f'<path d="M12 50 V24" stroke="@woodDark" stroke-width="3"/>'
                  f'<path d="M12 24 q-10 -2 -12 6 M12 24 q10 -2 12 6 M12 24 q-4 -8 -12 -8 M12 24 q4 -8 12 -8" fill="none" stroke="@icoGrassDark" stroke-width="3.5" stroke-linecap="round"/>'
                  f'<path d="M70 56 a10 6 0 0 1 20 0 z" fill="@red" {O15}/><path d="M80 56 V40" stroke="@outline" stroke-width="1.5"/>'
                  f'<path d="M66 40 a14 8 0 0 1 28 0 z" fill="@icoSea" {O15}/>')
    elif theme == 103:
        inner += (f'<circle cx="76" cy="16" r="10" fill="@icoMoon" {O15}/><circle cx="72" cy="13" r="2" fill="@icoHoney" opacity="0.6"/>'
                  f'<circle cx="20" cy="10" r="1" fill="@white"/><circle cx="40" cy="18" r="1" fill="@white"/><circle cx="54" cy="8" r="1" fill="@white"/>'
                  f'<path d="M-4 48 Q48 40 100 48 V64 H-4 z" fill="@icoCrustDark"/>')
        for px, py, r in ((14, 52, 7), (28, 56, 5), (84, 54, 6)):
            inner += (f'<ellipse cx="{px}" cy="{py}" rx="{r + 2}" ry="{r}" fill="@icoPumpkin" {O15}/>'
                      f'<path d="M{px} {py - r} v-3" stroke="@greenDark" stroke-width="2"/>')
    else:
        inner += (f'<path d="M-4 46 Q48 36 100 46 V64 H-4 z" fill="@icoSnow"/>'
                  f'<path d="M70 46 l-8 0 l8 -20 l8 20 z" fill="@icoPine" {O15}/><path d="M84 48 l-6 0 l6 -16 l6 16 z" fill="@icoPine" {O15}/>'
                  f'<path d="M66 36 l4 -10 l4 10 z" fill="@icoSnow"/>')
        for sx, sy in ((12, 10), (26, 20), (44, 8), (58, 18), (84, 12), (36, 30), (90, 30)):
            inner += f'<circle cx="{sx}" cy="{sy}" r="1.6" fill="@white"/>'
    if with_stall:
        canopy = t["accent"] if theme != 104 else "red"
        inner += (f'<rect x="34" y="34" width="30" height="18" fill="@cream" {O2}/>'
                  f'<path d="M30 34 h38 l-3 -10 h-32 z" fill="@{canopy}" {O2}/>'
                  f'<path d="M36 24 l-1 10 M44 24 v10 M52 24 v10 M60 24 l1 10" stroke="@white" stroke-width="2"/>'
                  f'<rect x="32" y="42" width="34" height="6" fill="@wood" {O15}/>'
                  f'<circle cx="40" cy="40" r="2.5" fill="@icoCrust" {O15}/><circle cx="50" cy="40" r="2.5" fill="@icoBerryRed" {O15}/><circle cx="58" cy="40" r="2.5" fill="@icoLemon" {O15}/>')
        if theme == 103:
            inner += f'<path d="M36 26 v-4 M62 26 v-4" stroke="@outline" stroke-width="1"/><ellipse cx="36" cy="20" rx="3" ry="4" fill="@icoLantern" {O15}/><ellipse cx="62" cy="20" rx="3" ry="4" fill="@icoLantern" {O15}/>'
        if theme == 104:
            inner += '<path d="M30 24 h38" stroke="@icoSnow" stroke-width="4" stroke-linecap="round"/><rect x="40" y="38" width="8" height="8" fill="@icoLemon" opacity="0.8"/>'
    return inner


def event_emblem(theme, cx, cy, r):
    """The theme's emblem: blossom, beach ball, harvest moon with pumpkin, snowflake."""
    if theme == 101:
        return flower(cx, cy, r, "icoSakura", "icoCheese")
    if theme == 102:
        return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="@white" {O}/>'
                f'<path d="M{cx} {cy - r} A{r} {r} 0 0 1 {cx + r} {cy} L{cx} {cy} z" fill="@icoSea"/>'
                f'<path d="M{cx} {cy + r} A{r} {r} 0 0 1 {cx - r} {cy} L{cx} {cy} z" fill="@red"/>'
                f'<path d="M{cx + r} {cy} A{r} {r} 0 0 1 {cx} {cy + r} L{cx} {cy} z" fill="@icoLemon"/>'
                f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="none" {O}/><circle cx="{cx}" cy="{cy}" r="{r / 5:.1f}" fill="@white" {O15}/>')
    if theme == 103:
        return (f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="@icoMoon" {O}/>'
                f'<circle cx="{cx - r / 3:.1f}" cy="{cy - r / 4:.1f}" r="{r / 5:.1f}" fill="@icoHoney" opacity="0.6"/>'
                f'<ellipse cx="{cx + r / 4:.1f}" cy="{cy + r / 2.2:.1f}" rx="{r * 0.6:.1f}" ry="{r * 0.45:.1f}" fill="@icoPumpkin" {O2}/>'
                f'<path d="M{cx + r / 4:.1f} {cy + r / 2.2 - r * 0.45:.1f} v-4" stroke="@greenDark" stroke-width="2.5" stroke-linecap="round"/>')
    arms = ""
    for i in range(6):
        a = math.pi * i / 3
        x2, y2 = cx + r * math.cos(a), cy + r * math.sin(a)
        arms += f'M{cx} {cy} L{x2:.1f} {y2:.1f} '
        for k in (0.55,):
            bx, by = cx + r * k * math.cos(a), cy + r * k * math.sin(a)
            for d in (-0.6, 0.6):
                arms += f'M{bx:.1f} {by:.1f} L{bx + r * 0.3 * math.cos(a + d):.1f} {by + r * 0.3 * math.sin(a + d):.1f} '
    return (f'<path d="{arms}" stroke="@outline" stroke-width="6" stroke-linecap="round"/>'
            f'<path d="{arms}" stroke="@icoSnow" stroke-width="3" stroke-linecap="round"/>')


def event_icon(theme):
    t = THEMES[theme]
    return svg(badge(t["sky"], t["skyDark"]) + event_emblem(theme, 32, 30, 17)
               + f'<path d="M12 50 h40 l-4 6 h-32 z" fill="@red" {O2}/>'
               + star(32, 50, 6, "gold"), 64, 64)


def event_hud(theme):
    t = THEMES[theme]
    return svg(f'<rect x="4" y="6" width="56" height="54" rx="12" fill="@{t["skyDark"]}"/>'
               f'<rect x="4" y="4" width="56" height="54" rx="12" fill="@{t["sky"]}" {O}/>'
               + event_emblem(theme, 32, 28, 15)
               + f'<path d="M10 44 h44 v8 a4 4 0 0 1 -4 4 h-36 a4 4 0 0 1 -4 -4 z" fill="@{t["accent"] if theme != 104 else "red"}" {O2}/>'
               + f'<path d="M22 50 h20" stroke="@white" stroke-width="3" stroke-linecap="round"/>'
               + sparkle(50, 12, 5), 64, 64)


def event_map(theme):
    """The theme's map: a path of stage dots across the theme's land."""
    inner = event_scene(theme, with_stall=False)
    path = "M10 56 C24 40 30 58 44 44 C56 32 66 50 80 34 C86 26 86 20 88 14"
    inner += (f'<path d="{path}" fill="none" stroke="@outline" stroke-width="5" stroke-linecap="round"/>'
              f'<path d="{path}" fill="none" stroke="@cream" stroke-width="2.5" stroke-dasharray="4 3" stroke-linecap="round"/>')
    for x, y in ((10, 56), (44, 44), (80, 34)):
        inner += f'<circle cx="{x}" cy="{y}" r="4.5" fill="@gold" {O2}/>'
    inner += (f'<path d="M88 14 V2" stroke="@outline" stroke-width="2"/><path d="M88 2 l8 3 l-8 3 z" fill="@red" {O15}/>')
    return svg(scene_frame(inner, sky=THEMES[theme]["sky"]), 96, 64)


def event_loading(theme):
    """The loading picture of an event stage: the chef cat under the theme's emblem and a banner,
    in the theme's land."""
    t = THEMES[theme]
    inner = event_scene(theme, with_stall=False)
    inner += f'<rect x="0" y="0" width="96" height="64" fill="@white" opacity="0.25"/>'
    inner += event_emblem(theme, 18, 20, 11) + event_emblem(theme, 78, 20, 11)
    inner += cat_head(48, 30, 1.05, hat="chef")
    inner += (f'<path d="M16 46 h64 l-5 7 l5 7 h-64 l5 -7 z" fill="@{t["accent"] if theme != 104 else "red"}" {O}/>'
              f'<path d="M28 53 h40" stroke="@white" stroke-width="2.5" stroke-dasharray="6 4" stroke-linecap="round"/>')
    return svg(scene_frame(inner, sky=t["sky"]), 96, 64)


def event_deco(theme):
    """The decoration an event stage's floor shows: a garland of the theme's emblems."""
    out = '<path d="M2 6 Q48 30 94 6" fill="none" stroke="@outline" stroke-width="2"/>'
    for i, x in enumerate((10, 28, 48, 68, 86)):
        y = 6 + 24 * (1 - ((x - 48) / 46) ** 2) * 0.5
        if theme == 101:
            out += flower(x, y + 6, 7)
        elif theme == 102:
            out += f'<path d="M{x - 6} {y} h12 l-6 12 z" fill="@{("icoSea", "red", "icoLemon")[i % 3]}" {O15}/>'
        elif theme == 103:
            out += f'<path d="M{x} {y} v2" stroke="@outline" stroke-width="1.5"/><ellipse cx="{x}" cy="{y + 8}" rx="5" ry="6" fill="@icoLantern" {O15}/><path d="M{x - 5} {y + 8} h10" stroke="@icoCrustDark" stroke-width="1"/>'
        else:
            out += f'<circle cx="{x}" cy="{y + 6}" r="5" fill="@{("red", "green", "gold")[i % 3]}" {O15}/><circle cx="{x - 1.5}" cy="{y + 4.5}" r="1.5" fill="@white" opacity="0.7"/>'
    return svg(out, 96, 32)


def region_icon(region):
    look = REGION_LOOK[region]
    inner = f'<rect x="0" y="0" width="96" height="64" fill="@{look["sky"]}"/>' + scenery(region, region + 1)
    kinds = ("diner", "restaurant", "drive_thru")
    for i, k in enumerate(kinds):
        x = 8 + i * 30
        inner += f'<g transform="translate({x} 12) scale(0.62)">{building(k, 0, 56, (look["roof"], "red", "apron")[i])}</g>'
    inner += (f'<rect x="26" y="50" width="44" height="10" rx="3" fill="@woodLight" {O2}/>'
              + "".join(f'<circle cx="{36 + i * 8}" cy="55" r="2" fill="@woodDark"/>' for i in range(4)))
    return svg(scene_frame(inner, sky=look["sky"]), 96, 64)


def renovate_event_region(theme):
    """The theme's town for the region cover: its land with a row of small stalls."""
    t = THEMES[theme]
    inner = event_scene(theme, with_stall=False)
    canopies = ("red", "icoLemon", "apron") if theme != 101 else ("icoCherry", "white", "icoLemon")
    for i, x in enumerate((14, 38, 62)):
        inner += (f'<rect x="{x}" y="{38 + (i % 2) * 2}" width="20" height="12" fill="@cream" {O2}/>'
                  f'<path d="M{x - 2} {38 + (i % 2) * 2} h24 l-2 -7 h-20 z" fill="@{canopies[i]}" {O2}/>'
                  f'<path d="M{x + 5} {31 + (i % 2) * 2} v7 M{x + 10} {31 + (i % 2) * 2} v7 M{x + 15} {31 + (i % 2) * 2} v7" stroke="@white" stroke-width="1.5"/>')
    inner += event_emblem(theme, 84, 14, 8)
    inner += (f'<rect x="26" y="52" width="44" height="8" rx="3" fill="@woodLight" {O2}/>'
              + "".join(f'<circle cx="{36 + i * 8}" cy="56" r="1.8" fill="@woodDark"/>' for i in range(4)))
    return svg(scene_frame(inner, sky=t["sky"]), 96, 64)


def event_stage_icon(stage):
    theme = 100 + stage - 10000
    t = THEMES[theme]
    inner = event_scene(theme)
    inner += star(10, 56, 4.5, "gold")
    return svg(scene_frame(inner, sky=t["sky"]), 96, 64)


# ---- shop packages ------------------------------------------------------------------------

def gift_box(colour, dark, ribbon="gold", x=14, y=24, w=36, h=30):
    return (f'<rect x="{x}" y="{y + 8}" width="{w}" height="{h - 8}" rx="3" fill="@{colour}" {O}/>'
            f'<rect x="{x - 3}" y="{y}" width="{w + 6}" height="10" rx="3" fill="@{dark}" {O}/>'
            f'<rect x="{x + w / 2 - 4}" y="{y}" width="8" height="{h}" fill="@{ribbon}" {O2}/>'
            f'<path d="M{x + w / 2} {y} c-10 -10 -16 -2 -10 2 z M{x + w / 2} {y} c10 -10 16 -2 10 2 z" fill="@{ribbon}" {O2}/>')


def gem(cx, cy, s=1.0):
    return (f'<g transform="translate({cx} {cy}) scale({s})"><polygon points="-12,-6 -6,-14 6,-14 12,-6 0,14" fill="@gem" '
            f'stroke="@outline" stroke-width="{2.5 / s:.2f}" stroke-linejoin="round"/><polygon points="-12,-6 12,-6 0,14" '
            f'fill="@gemDark" stroke="@outline" stroke-width="{2.5 / s:.2f}" stroke-linejoin="round"/><polygon '
            f'points="-6,-14 6,-14 3,-6 -3,-6" fill="@gemLight"/></g>')


def key(cx, cy, s, colour, dark):
    return (f'<g transform="translate({cx} {cy}) rotate(-35) scale({s})"><circle cx="-10" cy="0" r="8" fill="@{colour}" '
            f'stroke="@outline" stroke-width="{2.5 / s:.2f}"/><circle cx="-10" cy="0" r="3" fill="@{dark}"/>'
            f'<path d="M-2 -3 h18 v6 h-4 v4 h-4 v-4 h-10 z" fill="@{colour}" stroke="@outline" stroke-width="{2.5 / s:.2f}" '
            f'stroke-linejoin="round"/></g>')


PACKAGES = {
    # Starter pack: a gift box with gems and a key
    1: lambda: gift_box("green", "greenDark") + gem(14, 48, 0.7) + key(50, 48, 0.75, "silver", "silverDark") + sparkle(52, 14, 5),
    # No-ads pack: a screen with a crossed-out "AD" and a gem
    2: lambda: f'''
<rect x="8" y="12" width="40" height="30" rx="4" fill="@icoNight" {O}/>
<rect x="12" y="16" width="32" height="22" rx="2" fill="@icoSky"/>
<path d="M18 33 l4 -12 l4 12 M19.5 29 h5 M30 21 v12 h3 a6 6 0 0 0 0 -12 z" fill="none" stroke="@white" stroke-width="2.5" stroke-linejoin="round" stroke-linecap="round"/>
<path d="M22 46 h12 l2 6 h-16 z" fill="@steelDark" {O2}/>
<circle cx="28" cy="27" r="16" fill="none" stroke="@outline" stroke-width="7"/><circle cx="28" cy="27" r="16" fill="none" stroke="@red" stroke-width="4"/>
<path d="M17 16 L39 38" stroke="@outline" stroke-width="7"/><path d="M17 16 L39 38" stroke="@red" stroke-width="4"/>
''' + gem(48, 46, 0.85),
    # Daily treat: a small bag of gems with a sun
    3: lambda: f'''
<circle cx="48" cy="16" r="9" fill="@icoLemon" {O2}/>
<path d="M48 3 v-2 M60 16 h2 M57 7 l2 -2 M57 25 l2 2" stroke="@icoLemonDark" stroke-width="2.5" stroke-linecap="round"/>
<path d="M16 28 C8 40 10 58 32 58 C54 58 56 40 48 28 z" fill="@icoCrust" {O}/>
<path d="M20 28 h24 l-4 -8 h-16 z" fill="@icoCrustDark" {O2}/>
<path d="M18 28 h28" stroke="@red" stroke-width="4" stroke-linecap="round"/>
''' + gem(32, 44, 0.7) + key(16, 20, 0.5, "silver", "silverDark"),
    # Festival pack: a festive box with event keys and a lantern
    4: lambda: gift_box("violet", "violetDark", "icoLemon") + key(14, 50, 0.7, "icoCherry", "icoSakuraDark")
    + gem(50, 50, 0.65) + f'<path d="M54 4 v6" stroke="@outline" stroke-width="1.5"/><ellipse cx="54" cy="15" rx="5" ry="6" fill="@icoLantern" {O15}/>' + sparkle(10, 12, 4),
    # Chef's choice: a chef's hat on a gold box with a gold key
    5: lambda: gift_box("gold", "goldDark", "red", 12, 30, 40, 28) + f'''
<path d="M20 24 C10 22 12 8 22 10 C24 0 40 0 42 10 C52 8 54 22 44 24 z" fill="@white" {O}/>
<rect x="20" y="22" width="24" height="8" rx="2" fill="@white" {O2}/>
''' + key(52, 52, 0.6, "gold", "goldDark") + gem(12, 54, 0.55),
}


# ---- the floor's state sprites, the HUD's buttons, covers --------------------------------

def read(name):
    with open(os.path.join(ART, name + ".svg")) as f:
        return f.read()


def body_of(name):
    """The inner drawing of an existing SVG, with @ colours, and its view box."""
    text = read(name)
    box = re.search(r'viewBox="([^"]+)"', text).group(1)
    inner = text[text.index(">", text.index("<svg")) + 1:text.rindex("</svg>")]
    inner = re.sub(r"\{\{(\w+)\}\}", r"@\1", inner)
    return inner, [float(v) for v in box.split()]


def floor_sprites():
    out = {}
    cust, box = body_of("Customer")
    vb = " ".join("%g" % v for v in box)
    # Ordering: a speech bubble with a dish
    out["Customer_WaitOrder"] = svg_box(cust + f'''
<path d="M40 2 h20 a4 4 0 0 1 4 4 v12 a4 4 0 0 1 -4 4 h-12 l-6 5 v-5 h-2 a4 4 0 0 1 -4 -4 v-12 a4 4 0 0 1 4 -4 z" fill="@white" {O2}/>
<path d="M44 15 a6 5 0 0 1 12 0 z" fill="@silver" {O15}/><path d="M42 15 h16" {O15}/><circle cx="50" cy="9" r="1.2" fill="@outline"/>''', vb)
    # Waiting for food: a clock bubble
    out["Customer_WaitFood"] = svg_box(cust + f'''
<circle cx="52" cy="12" r="10" fill="@white" {O2}/><path d="M52 6 v6 l4 3" fill="none" stroke="@red" stroke-width="2" stroke-linecap="round"/>''', vb)
    # Leaving happy: hearts and a bag
    out["Customer_Out"] = svg_box(cust + f'''
<path d="M52 14 c-6 -4 -6 -10 -2 -10 c2 0 2 2 2 2 c0 0 0 -2 2 -2 c4 0 4 6 -2 10 z" fill="@red" {O15}/>
<rect x="42" y="56" width="14" height="14" rx="2" fill="@icoCrust" {O2}/><path d="M45 56 a4 4 0 0 1 8 0" fill="none" {O15}/>''', vb)
    cat, cbox = body_of("Cat_Cashier")
    out["Cat"] = svg_box(re.sub(r'<path d="M20 52 h24 v16 a12 10 0 0 1 -24 0 z"[^>]*/>\s*<rect x="26" y="56"[^>]*/>', "", cat)
                         .replace('<polygon points="24,47 32,50 24,53"', '<polygon display="none" points="24,47 32,50 24,53"')
                         .replace('<polygon points="40,47 32,50 40,53"', '<polygon display="none" points="40,47 32,50 40,53"')
                         .replace('<circle cx="32" cy="50" r="2" fill="@redDark"/>', ''),
                         " ".join("%g" % v for v in cbox))
    # The floor: tiles of the whole floor with a skirting of wall at the top
    tiles = ""
    for r in range(12):
        for c in range(12):
            tiles += f'<rect x="{c * 16}" y="{r * 16}" width="16" height="16" fill="@{"tileA" if (r + c) % 2 == 0 else "tileB"}"/>'
    out["Floor"] = svg(tiles + '<path d="' + "".join(f"M0 {r * 16} h192 " for r in range(1, 12))
                       + "".join(f"M{c * 16} 0 v192 " for c in range(1, 12))
                       + '" stroke="@panelEdge" stroke-width="0.75"/>'
                       + '<rect x="0" y="0" width="192" height="192" fill="none" stroke="@woodDark" stroke-width="4"/>', 192, 192)
    counter, pbox = body_of("Pass_Counter")
    out["PassSection"] = svg_box(counter, " ".join("%g" % v for v in pbox))
    machine, mbox = body_of("Food_Machine")
    mvb = " ".join("%g" % v for v in mbox)
    idle = re.sub(r'<path d="M22 12 q-3 -5 0 -9[^>]*/>', "", machine)
    out["Machine_Idle"] = svg_box(idle.replace('fill="@orange"', 'fill="@icoShadow"')
                                  .replace('stroke="@gold"', 'stroke="@steelDark"')
                                  .replace('<circle cx="16" cy="19" r="2.5" fill="@red"/>', '<circle cx="16" cy="19" r="2.5" fill="@steelDark"/>'), mvb)
    out["Machine_Run"] = svg_box(machine + f'<circle cx="50" cy="50" r="9" fill="@white" {O2}/><path d="M50 44 v6 l4 2" fill="none" stroke="@green" stroke-width="2.2" stroke-linecap="round"/>', mvb)
    out["Machine_Grow"] = svg_box(machine + sparkle(10, 10, 6, "gold") + sparkle(54, 8, 5, "gold") + up_arrow(50, 50), mvb)
    out["Machine_Closed"] = svg(f'''
<rect x="6" y="14" width="52" height="46" rx="5" fill="@silver" stroke="@silverDark" stroke-width="2.5" stroke-dasharray="5 4"/>
<rect x="24" y="34" width="16" height="14" rx="2" fill="@steelDark" {O2}/>
<path d="M27 34 v-4 a5 5 0 0 1 10 0 v4" fill="none" stroke="@outline" stroke-width="2.5"/>
<circle cx="32" cy="40" r="2" fill="@outline"/><path d="M32 41 v4" stroke="@outline" stroke-width="2"/>''')
    out["Box"] = svg(f'''
<path d="M8 24 L32 14 L56 24 L32 34 z" fill="@icoCrust" {O}/>
<path d="M8 24 V48 L32 58 V34 z" fill="@icoCrustDark" {O}/>
<path d="M56 24 V48 L32 58 V34 z" fill="@icoCrust" {O}/>
<path d="M20 19 L44 29 V38 l-4 -2 V30" fill="@woodLight" {O2}/>
<path d="M20 19 L44 29" stroke="@outline" stroke-width="1.5"/>''' + sparkle(54, 10, 5, "gold"))
    return out


def svg_box(body, viewbox):
    return ('<svg xmlns="http://www.w3.org/2000/svg" viewBox="%s">\n' % viewbox
            + "\n".join("  " + l.strip() for l in body.strip().splitlines() if l.strip()) + "\n</svg>\n")


def round_button(colour, dark, icon):
    return svg(f'<circle cx="32" cy="34" r="28" fill="@{dark}"/><circle cx="32" cy="31" r="28" fill="@{colour}" {O}/>'
               f'<path d="M12 22 a22 22 0 0 1 40 0" fill="none" stroke="@white" stroke-width="3" stroke-linecap="round" opacity="0.35"/>' + icon)


def pill_button(w, h, colour, dark, icon):
    """A button shaped for a box of w x h (the HUD's wide buttons), its icon centred."""
    r = h / 2 - 3
    return svg(f'<rect x="3" y="6" width="{w - 6}" height="{h - 8}" rx="{r}" fill="@{dark}"/>'
               f'<rect x="3" y="3" width="{w - 6}" height="{h - 8}" rx="{r}" fill="@{colour}" {O}/>'
               f'<path d="M{r + 2} 11 H{w - r - 2}" stroke="@white" stroke-width="3" stroke-linecap="round" opacity="0.35"/>'
               f'<g transform="translate({(w - 64) / 2} {(h - 64) / 2 - 1.5})">{icon}</g>', w, h)


def gear(cx, cy, r, colour="white"):
    teeth = ""
    for i in range(8):
        a = math.pi * i / 4
        teeth += (f'<rect x="{cx - 3.5}" y="{cy - r - 4}" width="7" height="8" rx="1.5" fill="@{colour}" {O2} '
                  f'transform="rotate({i * 45} {cx} {cy})"/>')
    return teeth + f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="@{colour}" {O2}/><circle cx="{cx}" cy="{cy}" r="{r / 2.4:.1f}" fill="@steelDark" {O2}/>'


def hud_sprites():
    out = {}
    money, _ = body_of("Currency_Money")
    gem_body, _ = body_of("Currency_Gem")
    out["Icon_Money"] = svg(money)
    out["Icon_Gem"] = svg(gem_body)
    out["Common_Icon_Gem"] = svg(gem_body)
    goods_money = money
    out["Dynamic_Icon_Goods_GameMoney"] = svg(goods_money)
    out["Dynamic_Icon_Goods_GameMoney_Event"] = svg(goods_money.replace("@goldDark", "@icoSakuraDark").replace("@gold", "@icoCherry"))
    out["Hud_Btn_Setting"] = round_button("steel", "steelDark", gear(32, 31, 12))
    out["Hud_Btn_Shop"] = round_button("red", "redDark", f'''
<path d="M16 24 h32 l-3 20 h-26 z" fill="@white" {O}/>
<path d="M22 24 a10 10 0 0 1 20 0" fill="none" stroke="@outline" stroke-width="3"/>
<path d="M24 30 v8 M32 30 v8 M40 30 v8" stroke="@red" stroke-width="2.5" stroke-linecap="round"/>''')
    out["Hud_Btn_Cheat"] = round_button("violet", "violetDark", f'''
<path d="M20 46 L40 18" stroke="@outline" stroke-width="7" stroke-linecap="round"/><path d="M20 46 L40 18" stroke="@woodLight" stroke-width="4" stroke-linecap="round"/>
''' + star(42, 18, 10, "gold") + sparkle(20, 20, 4) + sparkle(46, 40, 3))
    out["Hud_Btn_Upgrade"] = pill_button(128, 64, "green", "greenDark", f'''
<path d="M32 12 L48 30 H38 V48 H26 V30 H16 z" fill="@white" {O}/>''')
    out["Hud_Btn_Ability"] = round_button("apron", "apronDark", cat_head(32, 34, 0.95))
    out["Hud_Btn_Ability_Off"] = round_button("silver", "silverDark", cat_head(32, 34, 0.95, "greyFur", "greyFurDark")
                                              + f'<rect x="36" y="36" width="16" height="13" rx="2" fill="@steelDark" {O2}/><path d="M39 36 v-3 a5 5 0 0 1 10 0 v3" fill="none" {O2}/>')
    out["Hud_Btn_Costume"] = round_button("icoCherry", "icoSakuraDark", f'''
<path d="M22 14 l-10 8 l5 8 l5 -3 v23 h20 v-23 l5 3 l5 -8 l-10 -8 q-10 8 -20 0 z" fill="@white" {O}/>
<path d="M28 14 l4 6 l4 -6" fill="none" stroke="@red" stroke-width="2.5" stroke-linejoin="round"/>
<circle cx="32" cy="30" r="1.8" fill="@red"/><circle cx="32" cy="38" r="1.8" fill="@red"/>''')
    bolt = "M36 8 L18 34 H30 L26 56 L46 26 H34 z"
    out["Hud_Btn_Boost"] = round_button("icoHoney", "icoCrustDark", f'<path d="{bolt}" fill="@white" {O}/>')
    out["Hud_Boost_Token"] = svg(f'<circle cx="32" cy="34" r="26" fill="@goldDark"/><circle cx="32" cy="31" r="26" fill="@gold" {O}/>'
                                 f'<circle cx="32" cy="31" r="19" fill="none" stroke="@goldDark" stroke-width="3"/>'
                                 f'<g transform="translate(32 31) scale(0.62) translate(-32 -32)"><path d="{bolt}" fill="@white" stroke="@outline" stroke-width="4" stroke-linejoin="round"/></g>')
    out["Hud_Btn_NextStage"] = pill_button(75, 64, "orange", "orangeFurDark", f'''
<path d="M14 34 h20 v-12 l16 14 l-16 14 v-12 h-20 z" fill="@white" {O}/>''')
    out["Hud_Btn_NextChapter"] = pill_button(75, 64, "icoSea", "icoSeaDark", f'''
<path d="M18 48 V14" stroke="@outline" stroke-width="5" stroke-linecap="round"/><path d="M18 48 V14" stroke="@woodLight" stroke-width="2.5" stroke-linecap="round"/>
<path d="M20 14 h24 l-6 8 l6 8 h-24 z" fill="@red" {O}/>''' + star(42, 44, 8, "gold"))
    out["Dynamic_Progress_Gauge_Max"] = svg(f'''
<rect x="2" y="6" width="92" height="20" rx="10" fill="@goldDark"/>
<rect x="2" y="4" width="92" height="20" rx="10" fill="@gold" {O}/>
<path d="M10 10 h76" stroke="@white" stroke-width="3" stroke-linecap="round" opacity="0.5"/>
''' + star(84, 14, 8, "icoLemon"), 96, 28)
    return out


def cover_sprites():
    out = {}
    logo = (f'<circle cx="64" cy="62" r="56" fill="@icoCrust"/><circle cx="64" cy="58" r="56" fill="@cream" {O}/>'
            f'<circle cx="64" cy="58" r="48" fill="none" stroke="@panelEdge" stroke-width="3" stroke-dasharray="6 4"/>'
            + cat_head(64, 58, 1.9, hat="chef")
            + f'<path d="M16 96 h96 l-6 12 l6 12 h-96 l6 -12 z" fill="@red" {O}/>'
            + f'<path d="M30 108 h68" stroke="@white" stroke-width="3" stroke-dasharray="8 5" stroke-linecap="round"/>')
    out["Loading_Logo"] = svg(logo, 128, 128)
    out["Loading_Event_Logo"] = svg(
        f'<circle cx="64" cy="62" r="56" fill="@icoSakuraDark"/><circle cx="64" cy="58" r="56" fill="@icoSakura" {O}/>'
        + flower(30, 30, 12) + flower(100, 36, 10) + flower(96, 92, 9, "white")
        + cat_head(64, 60, 1.8)
        + f'<path d="M40 28 l24 -12 l24 12" fill="none" stroke="@outline" stroke-width="1.5"/>'
        + f'<path d="M16 96 h96 l-6 12 l6 12 h-96 l6 -12 z" fill="@violet" {O}/>'
        + star(64, 108, 8, "gold"), 128, 128)
    out["Loading_Paw"] = svg(f'''
<ellipse cx="32" cy="42" rx="14" ry="12" fill="@icoSakuraDark" {O}/>
<ellipse cx="14" cy="26" rx="6" ry="7" fill="@icoSakuraDark" {O2}/><ellipse cx="25" cy="16" rx="6" ry="7" fill="@icoSakuraDark" {O2}/>
<ellipse cx="39" cy="16" rx="6" ry="7" fill="@icoSakuraDark" {O2}/><ellipse cx="50" cy="26" rx="6" ry="7" fill="@icoSakuraDark" {O2}/>
<ellipse cx="28" cy="38" rx="4" ry="3" fill="@white" opacity="0.5"/>''')
    out["Loading_Arrow_Down"] = svg(f'''
<path d="M22 6 h20 v26 h12 L32 58 L10 32 h12 z" fill="@green" {O}/>
<path d="M27 10 v22" stroke="@white" stroke-width="3" stroke-linecap="round" opacity="0.5"/>''')
    spokes = ""
    for i in range(8):
        a = math.pi * i / 4
        op = 0.3 + 0.7 * i / 7
        spokes += (f'<circle cx="{32 + 20 * math.cos(a):.1f}" cy="{32 + 20 * math.sin(a):.1f}" r="{3 + i * 0.5:.1f}" '
                   f'fill="@orange" stroke="@outline" stroke-width="1.5" opacity="{op:.2f}"/>')
    out["Loading_Spinner"] = svg(spokes)
    out["Renovate_Icon_Alarm_Warning"] = svg(f'''
<path d="M32 6 L60 54 H4 z" fill="@icoLemon" {O}/>
<path d="M32 22 V38" stroke="@outline" stroke-width="6" stroke-linecap="round"/>
<circle cx="32" cy="46" r="3.5" fill="@outline"/>''')
    out["Renovate_Icon_Stage_Prepare"] = svg(f'''
<rect x="8" y="20" width="48" height="36" rx="3" fill="@cream" {O}/>
<path d="M4 20 L10 8 H54 L60 20 z" fill="@silver" {O}/>
<path d="M8 32 h48" stroke="@icoLemon" stroke-width="6"/><path d="M12 29 l-4 6 M22 29 l-4 6 M32 29 l-4 6 M42 29 l-4 6 M52 29 l-4 6" stroke="@outline" stroke-width="2.5"/>
<path d="M22 58 L40 40" stroke="@outline" stroke-width="7" stroke-linecap="round"/><path d="M22 58 L40 40" stroke="@woodLight" stroke-width="4" stroke-linecap="round"/>
<path d="M36 36 l10 -6 l6 6 l-6 10 z" fill="@steel" {O2}/>''')
    return out


# ---- writing ------------------------------------------------------------------------------

def colourise(text):
    return re.sub(r"@(\w+)", r"{{\1}}", text)


def main():
    drawings = {}
    for n, f in DISHES.items():
        drawings["Menu_Icon_%d" % n] = svg(f())
    for n, f in UPGRADES.items():
        drawings["Dynamic_Icon_Upgrade_%d" % n] = svg(f())
    for n, f in PACKAGES.items():
        drawings["Shop_Package_%d" % n] = svg(f())
    kinds = stage_kinds()
    for stage in range(1, 22):
        drawings["Renovate_Icon_Stage_%d" % stage] = stage_icon(stage, kinds.get(stage, "restaurant"))
    for stage in (10001, 10002, 10003, 10004):
        drawings["Renovate_Icon_Stage_%d" % stage] = event_stage_icon(stage)
    for region in (1, 2, 3):
        drawings["Renovate_Icon_Region_%d" % region] = region_icon(region)
    for theme in THEMES:
        drawings["Renovate_Icon_Event_%d" % theme] = renovate_event_region(theme)
        drawings["Event_Icon_%d" % theme] = event_icon(theme)
        drawings["Event_Hud_%d" % theme] = event_hud(theme)
        drawings["Event_Map_%d" % theme] = event_map(theme)
        drawings["Event_Loading_%d" % theme] = event_loading(theme)
        drawings["Event_Deco_%d" % theme] = event_deco(theme)
    drawings.update(floor_sprites())
    drawings.update(hud_sprites())
    drawings.update(cover_sprites())

    palette_path = os.path.join(ART, "palette.json")
    with open(palette_path) as f:
        palette = json.load(f)
    added = {k: v for k, v in ICON_COLOURS.items() if k not in palette}
    if added:
        palette.update(added)
        with open(palette_path, "w") as f:
            f.write(json.dumps(palette, indent=2) + "\n")
    used = set()
    for name, text in sorted(drawings.items()):
        text = colourise(text)
        used.update(re.findall(r"\{\{(\w+)\}\}", text))
        with open(os.path.join(ART, name + ".svg"), "w") as f:
            f.write(text)
    unknown = sorted(c for c in used if c not in palette)
    if unknown:
        sys.exit("colours not in the palette: " + ", ".join(unknown))
    print("wrote %d drawings" % len(drawings))


if __name__ == "__main__":
    main()
