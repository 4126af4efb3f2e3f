#!/usr/bin/env python3
"""Writes the costume drawings: assets/art/Costume_<idx>.svg and Costume_<idx>_Revolution.svg.

Every drawing is the same sitting cat (the cat drawings' 64x80 frame) wearing one costume piece:
a hat for the hair costumes, an outfit for the body costumes, a tool held up in the right paw for
the hand costumes. The Revolution drawing is the same piece upgraded: gold trim and extra detail,
a soft glow behind the cat and a few sparkles.

The sprite names come from assets/tables/CostumeInfo.json (icon_basic, icon_revolution); a row
without a drawing here is an error. Colours are palette names (assets/art/palette.json).

    python3 tools/art/costumes.py           write the drawings
    python3 tools/art/costumes.py --check   exit 1 when a written drawing is missing or stale
"""

import json
import math
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art"
TABLE = ROOT / "assets" / "tables" / "CostumeInfo.json"
PALETTE = ART / "palette.json"

# The cat is drawn in the cat drawings' own coordinates and shrunk towards its feet, which leaves
# room above the ears for tall hats and beside the body for held tools.
CAT_SCALE = 0.85
ANCHOR = (32, 76.2)
# A held tool needs the room on the right, so those cats sit a little to the left.
HAND_SHIFT = -4
OUTLINE = 2.5

HEAD = (32, 30, 20, 17)  # cx, cy, rx, ry
BODY = (32, 60, 16)  # cx, cy, r
PAW = (47, 59)  # the right paw that holds a hand costume


def c(name):
    return "{{" + name + "}}"


def fmt(value):
    if isinstance(value, float):
        text = f"{value:.2f}".rstrip("0").rstrip(".")
        return "0" if text in ("-0", "") else text
    return str(value)


def el(tag, **attrs):
    parts = []
    for key, value in attrs.items():
        if value is None:
            continue
        parts.append(f'{key.rstrip("_").replace("_", "-")}="{fmt(value)}"')
    return f"<{tag} {' '.join(parts)}/>"


def inked(fill, width=OUTLINE):
    """Fill with the shared outline, as every drawing of the game does."""
    return {"fill": c(fill), "stroke": c("outline"), "stroke_width": width,
            "stroke_linejoin": "round"}


def line(colour, width):
    return {"fill": "none", "stroke": c(colour), "stroke_width": width, "stroke_linecap": "round",
            "stroke_linejoin": "round"}


def path(d, **style):
    return el("path", d=d, **style)


def circle(x, y, r, **style):
    return el("circle", cx=x, cy=y, r=r, **style)


def ellipse(x, y, rx, ry, **style):
    return el("ellipse", cx=x, cy=y, rx=rx, ry=ry, **style)


def rect(x, y, w, h, rx=0, **style):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx or None, **style)


def poly(points, **style):
    return el("polygon", points=" ".join(f"{fmt(x)},{fmt(y)}" for x, y in points), **style)


def group(items, transform):
    return f'<g transform="{transform}">' + "".join(items) + "</g>"


def star_points(x, y, outer, inner, count=5, turn=-90.0):
    points = []
    for i in range(count * 2):
        radius = outer if i % 2 == 0 else inner
        angle = math.radians(turn + i * 180.0 / count)
        points.append((x + radius * math.cos(angle), y + radius * math.sin(angle)))
    return points


def star(x, y, outer, fill="gold", inner_ratio=0.45, width=1.5, turn=-90.0):
    return poly(star_points(x, y, outer, outer * inner_ratio, turn=turn), **inked(fill, width))


def sparkle(x, y, size, fill="costumeSpark"):
    """A four-pointed twinkle, the game's mark of something special."""
    s, k = size, size * 0.22
    d = (f"M{fmt(x)} {fmt(y - s)} Q{fmt(x + k)} {fmt(y - k)} {fmt(x + s)} {fmt(y)} "
         f"Q{fmt(x + k)} {fmt(y + k)} {fmt(x)} {fmt(y + s)} "
         f"Q{fmt(x - k)} {fmt(y + k)} {fmt(x - s)} "
         f"{fmt(y)} Q{fmt(x - k)} {fmt(y - k)} {fmt(x)} {fmt(y - s)} Z")
    return path(d, fill=c(fill), stroke=c("costumeSparkEdge"), stroke_width=0.9,
                stroke_linejoin="round")


def teardrop(x, y, ex, ey, width, **style):
    """A drop from a round end at (x, y) to a point at (ex, ey): flames, tails, streaks."""
    dx, dy = ex - x, ey - y
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * width, dx / length * width
    mx, my = x + dx * 0.45, y + dy * 0.45
    d = (f"M{fmt(x + nx)} {fmt(y + ny)} "
         f"Q{fmt(mx + nx * 0.8)} {fmt(my + ny * 0.8)} {fmt(ex)} {fmt(ey)} "
         f"Q{fmt(mx - nx * 0.8)} {fmt(my - ny * 0.8)} {fmt(x - nx)} {fmt(y - ny)} "
         f"A{fmt(width)} {fmt(width)} 0 0 1 {fmt(x + nx)} {fmt(y + ny)} Z")
    return path(d, **style)


def flower(x, y, r, petal, heart="gold", petals=5, turn=0.0):
    items = []
    for i in range(petals):
        a = math.radians(turn + i * 360.0 / petals)
        items.append(circle(x + r * math.cos(a), y + r * math.sin(a), r * 0.78,
                            **inked(petal, 1.1)))
    items.append(circle(x, y, r * 0.62, **inked(heart, 1.0)))
    return "".join(items)


# ---------------------------------------------------------------- circle geometry for the body


def on_body(angle_deg):
    cx, cy, r = BODY
    a = math.radians(angle_deg)
    return cx + r * math.cos(a), cy + r * math.sin(a)


def body_half_width(y):
    cx, cy, r = BODY
    dy = y - cy
    return math.sqrt(max(0.0, r * r - dy * dy))


def body_band(y1, y2, **style):
    """The part of the body circle between two heights, for stripes, belts and hems."""
    cx, cy, r = BODY
    y1, y2 = max(y1, cy - r + 0.01), min(y2, cy + r - 0.01)
    w1, w2 = body_half_width(y1), body_half_width(y2)
    d = (f"M{fmt(cx - w1)} {fmt(y1)} L{fmt(cx + w1)} {fmt(y1)} "
         f"A{r} {r} 0 0 1 {fmt(cx + w2)} {fmt(y2)} L{fmt(cx - w2)} {fmt(y2)} "
         f"A{r} {r} 0 0 1 {fmt(cx - w1)} {fmt(y1)} Z")
    return path(d, **style)


def body_side(inner_x, top_y, v_bottom, side, **style):
    """One front panel of an open coat or vest: the body's edge on one side, closed by a V."""
    cx, cy, r = BODY
    sign = -1 if side == "left" else 1
    top_x = cx + sign * body_half_width(top_y)
    bottom_y = cy + math.sqrt(max(0.0, r * r - (inner_x - cx) ** 2)) - 0.01
    sweep = 1 if side == "left" else 0
    d = (f"M{fmt(top_x)} {fmt(top_y)} L{fmt(cx + sign * 5.5)} {fmt(top_y)} "
         f"L{fmt(inner_x)} {fmt(v_bottom)} L{fmt(inner_x)} {fmt(bottom_y)} "
         f"A{r} {r} 0 0 {sweep} {fmt(top_x)} {fmt(top_y)} Z")
    return path(d, **style)


def body_fill(fill, width=OUTLINE):
    cx, cy, r = BODY
    return circle(cx, cy, r, **inked(fill, width))


# ---------------------------------------------------------------- the cat


FUR, FUR_DARK = "greyFur", "greyFurDark"


def cat_tail():
    d = "M19 68 C4 66 3 50 10 43"
    return [path(d, **line("outline", 8)), path(d, **line(FUR, 4.5)),
            path("M6.5 51 l4 1.5 M5.5 58 l4.2 0.5", **line(FUR_DARK, 2))]


def cat_body():
    return [body_fill(FUR)]


def cat_feet():
    return [ellipse(25, 74.8, 5.5, 3.4, **inked(FUR, 2)),
            ellipse(39, 74.8, 5.5, 3.4, **inked(FUR, 2)),
            path("M23.5 74 v2.5 M26.5 74 v2.5 M37.5 74 v2.5 M40.5 74 v2.5",
                 **line("outline", 1.1))]


def cat_ears():
    return [poly([(13, 26), (15, 6), (28, 17)], **inked(FUR)),
            poly([(51, 26), (49, 6), (36, 17)], **inked(FUR)),
            poly([(16, 20), (17, 11), (23, 17)], fill=c("pink")),
            poly([(48, 20), (47, 11), (41, 17)], fill=c("pink"))]


def cat_head():
    cx, cy, rx, ry = HEAD
    return [ellipse(cx, cy, rx, ry, **inked(FUR)),
            path("M26 15 l2 6 M32 14 v6 M38 15 l-2 6", **line(FUR_DARK, 2.5)),
            path("M12.8 31 h4.5 M46.7 31 h4.5", **line(FUR_DARK, 2.2))]


def cat_face():
    return [ellipse(32, 36, 9, 6, fill=c("cream")),
            ellipse(24, 29, 2.6, 3.4, fill=c("outline")),
            ellipse(40, 29, 2.6, 3.4, fill=c("outline")),
            circle(24.9, 27.8, 0.9, fill=c("white")),
            circle(40.9, 27.8, 0.9, fill=c("white")),
            poly([(29.5, 34), (34.5, 34), (32, 37)], fill=c("pink")),
            path("M32 37 q-3 3 -5 1 M32 37 q3 3 5 1", **line("outline", 1.5)),
            path("M22 35 h-10 M22 38 l-9 3 M42 35 h10 M42 38 l9 3", **line("outline", 1.2)),
            circle(19.5, 36, 2.2, fill=c("pink"), opacity=0.7),
            circle(44.5, 36, 2.2, fill=c("pink"), opacity=0.7)]


def cat_paw(x=PAW[0], y=PAW[1]):
    return [circle(x, y, 4.8, **inked(FUR, 2.2)),
            path(f"M{fmt(x - 1.8)} {fmt(y - 4.2)} v2.6 M{fmt(x + 1.2)} {fmt(y - 4.4)} v2.6",
                 **line("outline", 1.1))]


# Layers from the back to the front. A costume fills the ones it needs.
LAYERS = ["back", "tail", "body", "outfit", "feet", "neck", "ears", "head", "face", "hat",
          "held", "paw", "front"]


def compose(costume, revolution):
    layers = {name: [] for name in LAYERS}
    layers["tail"] = cat_tail()
    layers["body"] = cat_body()
    layers["feet"] = cat_feet()
    layers["ears"] = cat_ears()
    layers["head"] = cat_head()
    layers["face"] = cat_face()
    pieces = costume.draw(revolution)
    if costume.part == 3 and "paw" not in pieces:
        layers["paw"] = cat_paw()
    for name, items in pieces.items():
        if name.startswith("replace_"):
            layers[name[len("replace_"):]] = list(items)
        else:
            layers[name].extend(items)
    inner = "".join(item for name in LAYERS for item in layers[name])
    ax, ay = ANCHOR
    transform = f"translate({ax} {ay}) scale({CAT_SCALE}) translate({-ax} {-ay})"
    if costume.part == 3:
        transform = f"translate({HAND_SHIFT} 0) " + transform
    out = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 80">']
    defs = costume.defs(revolution)
    if revolution:
        defs.append(
            '<radialGradient id="glow" cx="50%" cy="50%" r="50%">'
            f'<stop offset="0" stop-color="{c(costume.glow)}" stop-opacity="0.9"/>'
            f'<stop offset="0.6" stop-color="{c(costume.glow)}" stop-opacity="0.5"/>'
            f'<stop offset="1" stop-color="{c(costume.glow)}" stop-opacity="0"/></radialGradient>')
    if defs:
        out.append("  <defs>" + "".join(defs) + "</defs>")
    if revolution:
        # Centred across, so the glow fades out before the edge instead of being cut by it.
        out.append("  " + circle(32, costume.glow_y, 31, fill="url(#glow)"))
    out.append(f'  <g transform="{transform}">')
    out.extend("    " + item for item in inner_lines(inner))
    out.append("  </g>")
    if revolution:
        out.extend("  " + s for s in costume.sparkles)
    out.append("</svg>")
    return "\n".join(out) + "\n"


def inner_lines(inner):
    # One element a line keeps the files readable and their diffs small.
    return inner.replace("/>", "/>\n").replace("</g>", "</g>\n").strip().split("\n")


class Costume:
    def __init__(self, idx, part, draw, glow="costumeGlow", glow_y=40, sparkles=None,
                 defs=None):
        self.idx = idx
        self.part = part
        self._draw = draw
        self.glow = glow
        self.glow_y = glow_y
        self.sparkles = sparkles if sparkles is not None else [
            sparkle(8, 14, 4.5), sparkle(57, 9, 3.5), sparkle(56, 52, 3)]
        self._defs = defs

    def draw(self, revolution):
        return self._draw(revolution)

    def defs(self, revolution):
        return list(self._defs(revolution)) if self._defs else []


COSTUMES = {}


def costume(idx, part, **options):
    def register(draw):
        COSTUMES[idx] = Costume(idx, part, draw, **options)
        return draw
    return register


def trim(revolution, plain, rich="gold"):
    return rich if revolution else plain


# ================================================================ hair (part 1)


@costume(101, 1, sparkles=[sparkle(9, 10, 4.5), sparkle(56, 6, 3.5), sparkle(57, 48, 3)])
def chefs_toque(rev):
    top = -12 if rev else -6
    puff = (f"M20 17 C12 16 11 4 19 2 C18 {top + 6} 27 {top - 1} 32 {top + 3} "
            f"C37 {top - 1} 46 {top + 6} 45 2 C53 4 52 16 44 17 Z")
    items = [path(puff, **inked("white")),
             path(f"M26 10 C26 6 27 {top + 8} 29 {top + 6} M38 10 C38 6 37 {top + 8} 35 {top + 6}",
                  **line("costumeToqueShade", 1.6)),
             rect(19, 13, 26, 7, 2, **inked(trim(rev, "white", "gold")))]
    if rev:
        items += [path("M22 16.5 h20", **line("goldDark", 1.2)),
                  star(32, 16.5, 4.2, "red", 0.5, 1.2),
                  sparkle(40, top + 9, 3)]
    else:
        items.append(path("M22 16.5 h20", **line("costumeToqueShade", 1.2)))
    return {"hat": items}


@costume(102, 1)
def sailor_cap(rev):
    items = [path("M17 14 C16 5 48 5 47 14 Z", **inked("white")),
             ellipse(32, 7, 13, 3.2, fill=c("costumeToqueShade")),
             rect(18, 12, 28, 7, 1.5, **inked("costumeNavy")),
             path("M21 19 Q32 25 43 19 Z", **inked("costumeBlack", 2))]
    if rev:
        items += [path("M18 15.5 h28", **line("gold", 1.4)),
                  path("M21 20 Q32 23.5 43 20", **line("gold", 1.5)),
                  circle(21, 20, 1.4, **inked("gold", 0.8)),
                  circle(43, 20, 1.4, **inked("gold", 0.8))]
    anchor = trim(rev, "white", "gold")
    items += [circle(32, 11.8, 1.4, fill="none", stroke=c(anchor), stroke_width=1.1),
              path("M32 13 v5.2 M29.5 15 h5 M28.8 16.3 q3.2 3.6 6.4 0", **line(anchor, 1.3))]
    if rev:
        items += [star(32, 7.6, 3, "gold", 0.45, 1)]
    return {"hat": items}


@costume(103, 1, glow="costumeGlowPink")
def flower_crown(rev):
    cx, cy, rx, ry = HEAD
    angles = [-150, -120, -90, -60, -30] if not rev else [-160, -134, -112, -90, -68, -46, -20]
    colours = ["pink", "costumeDaisy", "costumeLilac", "pink", "costumeDaisy", "costumeLilac",
               "pink", "costumeDaisy", "costumeLilac"]
    vine = (f"M{fmt(cx - rx + 1)} {fmt(cy - 2)} Q{cx} {fmt(cy - ry * 1.45)} "
            f"{fmt(cx + rx - 1)} {fmt(cy - 2)}")
    items = [path(vine, **line("greenDark", 3.2)),
             path(vine, **line(trim(rev, "green", "gold"), 1.6))]
    # Leaves first, tucked between the flowers.
    for i, a in enumerate(angles):
        r = math.radians(a)
        if i % 2 == 0 or rev:
            lx, ly = cx + (rx - 1) * math.cos(r + 0.2), cy + (ry - 0.5) * math.sin(r + 0.2) - 1
            items.append(ellipse(lx, ly, 2.6, 1.4, **inked("green", 0.9)))
    for i, a in enumerate(angles):
        r = math.radians(a)
        x, y = cx + (rx - 2.5) * math.cos(r), cy + (ry - 1.5) * math.sin(r) - 1
        size = 3.0 if a != -90 else (3.6 if not rev else 4.4)
        items.append(flower(x, y, size, colours[i], "gold" if not rev else "costumeGem",
                            turn=i * 17))
    if rev:
        items += [sparkle(32, 3, 3.2, "costumeSpark"),
                  path("M50 9 q3 -4 5 -1 q-2 3 -5 1 z M50 9 q-1 -5 3 -6 q1 4 -3 6 z",
                       **inked("costumeLilac", 0.9))]
    return {"hat": items}


@costume(104, 1)
def straw_hat(rev):
    straw = trim(rev, "costumeStraw", "costumeStrawGold")
    items = [ellipse(32, 15, 27, 7.5, **inked(straw)),
             path("M10 15 Q32 24 54 15", **line("costumeStrawDark", 1.3)),
             path("M20 15 C19 -1 45 -1 44 15 Z", **inked(straw)),
             path("M24 4 Q32 1 40 4 M21.5 9 Q32 6 42.5 9", **line("costumeStrawDark", 1.1)),
             path("M20.2 12 C26 14 38 14 43.8 12 L43.9 15.4 C38 17.4 26 17.4 20.1 15.4 Z",
                  **inked(trim(rev, "red", "costumeSky"), 1.6))]
    if rev:
        items += [path("M44 14 q6 3 7 10 l-3 -1 M44 14 q3 4 2 11 l-2.5 -2",
                       **inked("costumeSky", 1.3)),
                  flower(25, 13.5, 2.4, "pink", "gold", turn=10),
                  flower(31, 14.8, 2.4, "white", "gold", turn=30),
                  path("M6 15 Q32 27 58 15", **line("gold", 1.1))]
    return {"hat": items}


@costume(105, 1, glow="costumeGlowMint")
def knit_beanie(rev):
    wool, band = (("costumeMint", "costumeMintDark") if not rev
                  else ("costumeBerry", "costumeBerryDark"))
    items = [path("M12 21 C10 2 54 2 52 21 Z", **inked(wool)),
             path("M22 18 C21 10 24 6 27 4 M32 18 V3.5 M42 18 C43 10 40 6 37 4",
                  **line(band, 1.4)),
             rect(11, 16, 42, 7.5, 3.5, **inked(band)),
             path("M15 17.5 v4.5 M19 17.5 v4.5 M23 17.5 v4.5 M27 17.5 v4.5 M31 17.5 v4.5 "
                  "M35 17.5 v4.5 M39 17.5 v4.5 M43 17.5 v4.5 M47 17.5 v4.5 M51 18 v3.5",
                  **line(wool, 1.2))]
    if rev:
        items += [path("M24 10 l2 2 m0 -2 l-2 2 M38 10 l2 2 m0 -2 l-2 2", **line("white", 1.1)),
                  star(32, 11, 3.2, "gold", 0.45, 1)]
        pom = [circle(32, 1.5, 6.2, **inked("white", 2)),
               circle(29.5, -0.5, 1.4, fill=c("costumeSpark")),
               circle(34, 3.3, 1.1, fill=c("costumeSpark"))]
    else:
        pom = [circle(32, 2, 5.2, **inked("cream", 2)),
               path("M29 1 l2 2 M33 -0.5 l1.5 2.5 M31 4.5 l2 1", **line("panelEdge", 1))]
    # The ears come through holes in the knit, so the cat keeps its ears.
    return {"hat": items + pom + cat_ears()}


@costume(106, 1, glow="costumeGlowPink")
def ribbon_bow(rev):
    ribbon, dark = ("red", "redDark") if not rev else ("costumeBerry", "costumeBerryDark")
    x, y = 44, 11
    items = [path(f"M{x - 1} {y + 2} q-3 7 -6 12 l3.5 -0.5 l1 3 q2 -6 3 -13 z", **inked(dark, 1.8)),
             path(f"M{x + 1} {y + 2} q4 7 8 11 l-3.5 0.3 l-0.5 3 q-3 -6 -5 -12 z",
                  **inked(dark, 1.8)),
             path(f"M{x} {y} C{x - 6} {y - 10} {x - 16} {y - 8} {x - 14} {y + 1} "
                  f"C{x - 13} {y + 8} {x - 5} {y + 6} {x} {y} Z", **inked(ribbon, 2.2)),
             path(f"M{x} {y} C{x + 6} {y - 10} {x + 16} {y - 8} {x + 14} {y + 1} "
                  f"C{x + 13} {y + 8} {x + 5} {y + 6} {x} {y} Z", **inked(ribbon, 2.2)),
             path(f"M{x - 3} {y - 1} q-5 -4 -8 -1 M{x + 3} {y - 1} q5 -4 8 -1", **line(dark, 1.3))]
    if rev:
        items += [circle(x - 9, y - 2, 1.1, fill=c("white")),
                  circle(x - 7, y + 3, 1.1, fill=c("white")),
                  circle(x + 9, y - 2, 1.1, fill=c("white")),
                  circle(x + 7, y + 3, 1.1, fill=c("white")),
                  path(f"M{x} {y} C{x - 6} {y - 10} {x - 16} {y - 8} {x - 14} {y + 1}",
                       **line("gold", 1.1)),
                  path(f"M{x} {y} C{x + 6} {y - 10} {x + 16} {y - 8} {x + 14} {y + 1}",
                       **line("gold", 1.1)),
                  circle(x, y, 3.8, **inked("gold", 1.6)),
                  circle(x - 0.8, y - 0.8, 1.2, fill=c("white"))]
    else:
        items.append(ellipse(x, y, 3.3, 3.6, **inked(dark, 1.8)))
    return {"hat": items}


@costume(107, 1)
def pirate_bandana(rev):
    cloth, dark = "red", "redDark"
    items = [path("M11.8 25 C10 6 54 6 52.2 25 C46 19 18 19 11.8 25 Z", **inked(cloth)),
             path("M51 20 q7 -1 9 4 q-4 1 -8 -1 z M51 21 q5 3 5 9 q-4 -2 -5 -6 z",
                  **inked(cloth, 2)),
             circle(51.5, 20.5, 2.5, **inked(dark, 1.6))]
    for x, y in [(20, 13), (28, 10), (37, 10), (45, 14), (24, 19.5), (33, 16), (41, 19)]:
        items.append(circle(x, y, 1.4, fill=c("white")))
    if rev:
        items += [path("M11.8 25 C18 19 46 19 52.2 25", **line("gold", 1.3)),
                  circle(32, 11.5, 3.2, **inked("white", 1.2)),
                  path("M29 16 l6 3 M35 16 l-6 3", **line("white", 1.4)),
                  circle(31, 11, 0.8, fill=c("outline")), circle(33, 11, 0.8, fill=c("outline"))]
    face = []
    if rev:
        face = [path("M14 25 L48 20", **line("outline", 1.4)),
                ellipse(40, 29, 4.6, 4.2, **inked("costumeBlack", 1.2))]
    return {"hat": items + cat_ears(), "front": face}


@costume(108, 1, glow="costumeGlow")
def top_hat(rev):
    hat = [ellipse(32, 15, 19, 4.5, **inked("costumeBlack")),
           path("M20 15 L21.5 -8 Q32 -10.5 42.5 -8 L44 15 Q32 18 20 15 Z", **inked("costumeBlack")),
           ellipse(32, -8.3, 10.5, 2.4, fill=c("costumeBlackLight")),
           path("M20.6 7 Q32 9.5 43.4 7 L43.8 12.5 Q32 15.2 20.2 12.5 Z",
                **inked(trim(rev, "red", "gold"), 1.6)),
           path("M24 -4 L23.2 6", **line("costumeBlackLight", 1.6))]
    if rev:
        hat += [circle(38, 10.3, 2.4, **inked("costumeGem", 1.2)),
                path("M35 8 q-4 -7 -1 -13 q3 4 3 9 z", **inked("white", 1)),
                circle(27, 10.6, 1.2, fill=c("red"))]
    face = []
    if rev:
        face = [circle(40, 29, 5.2, fill=c("costumeGemLight"), fill_opacity=0.35, stroke=c("gold"),
                       stroke_width=1.5),
                path("M44.6 31.5 Q47 40 45 47", **line("gold", 0.9))]
    return {"hat": [group(hat, "rotate(-7 32 15)")], "front": face}


@costume(109, 1, glow="costumeGlowPink")
def bunny_ears(rev):
    band = trim(rev, "pink", "gold")

    def ear(x, lean, bend):
        d = (f"M{x - 4} 14 C{x - 7 + lean} 0 {x - 5 + lean + bend} -9.5 {x + lean + bend} -10.5 "
             f"C{x + 5 + lean + bend} -9.5 {x + 6 + lean} 0 {x + 4} 14 Z")
        inner = (f"M{x - 1.6} 12 C{x - 3.5 + lean} 2 {x - 2.6 + lean + bend} -6 {x + lean + bend} "
                 f"-7 C{x + 2.6 + lean + bend} -6 {x + 3.5 + lean} 2 {x + 1.6} 12 Z")
        return [path(d, **inked("white")), path(inner, fill=c("pink"))]

    items = ear(24, -3, -2) + ear(40, 3, 5)
    items.append(path("M13 20 C14 8 50 8 51 20", **line("outline", 5)))
    items.append(path("M13 20 C14 8 50 8 51 20", **line(band, 2.6)))
    if rev:
        items += [path("M32 11 l-6 -3.5 v7 z M32 11 l6 -3.5 v7 z", **inked("costumeSky", 1.2)),
                  circle(32, 11, 2, **inked("costumeGem", 1)),
                  sparkle(19, -2, 2.2), sparkle(47, 0, 2.2)]
    return {"back": [], "hat": items}


@costume(110, 1, glow="costumeGlow", sparkles=[sparkle(8, 8, 4.5), sparkle(57, 7, 4),
                                               sparkle(57, 50, 3), sparkle(7, 44, 2.5)])
def golden_crown(rev):
    tall = 6 if rev else 0
    points = [(18, 17), (18, 4 - tall * 0.5), (24, 10), (32, -1 - tall), (40, 10),
              (46, 4 - tall * 0.5), (46, 17)]
    items = []
    if rev:
        items.append(path("M20 12 C20 -4 44 -4 44 12 Z", **inked("costumeVelvet", 2)))
    items += [poly(points, **inked("gold")),
              path("M21 12 L24 14 M32 4 V10 M43 12 L40 14", **line("costumeGoldLight", 1.2)),
              rect(16.5, 14, 31, 6, 2, **inked("goldDark", 2.2))]
    for x, y in [(18, 4 - tall * 0.5), (32, -1 - tall), (46, 4 - tall * 0.5)]:
        items.append(circle(x, y - 1, 2, **inked("costumeGoldLight", 1.3)))
    items += [circle(24, 17, 1.6, **inked("red", 1)), circle(32, 17, 2.1, **inked("gem", 1.1)),
              circle(40, 17, 1.6, **inked("red", 1))]
    if rev:
        items += [ellipse(32, 20.5, 17, 2.6, **inked("white", 1.6)),
                  circle(22, 20.6, 0.7, fill=c("outline")),
                  circle(28, 21.2, 0.7, fill=c("outline")),
                  circle(36, 21.2, 0.7, fill=c("outline")),
                  circle(42, 20.6, 0.7, fill=c("outline")),
                  poly([(32, 5), (34.5, 8.5), (32, 12), (29.5, 8.5)], **inked("costumeGem", 1.1)),
                  circle(20.5, 10, 1.3, **inked("green", 0.8)),
                  circle(43.5, 10, 1.3, **inked("green", 0.8))]
    return {"hat": items}


def night_defs(rev):
    if not rev:
        return []
    return ['<linearGradient id="night" x1="0%" y1="100%" x2="100%" y2="0%">'
            f'<stop offset="0" stop-color="{c("costumeNight")}"/>'
            f'<stop offset="0.6" stop-color="{c("costumeNightLight")}"/>'
            f'<stop offset="1" stop-color="{c("violet")}"/></linearGradient>']


@costume(111, 1, glow="costumeGlowViolet", defs=night_defs,
         sparkles=[sparkle(6, 20, 3.5), sparkle(58, 6, 4), sparkle(57, 46, 3),
                   sparkle(10, 52, 2.5)])
def starry_wizard_hat(rev):
    cone = "url(#night)" if rev else c("costumeNight")
    items = [ellipse(32, 15, 25, 6, **inked("costumeNight")),
             path("M19 15 C24 4 27 -4 34 -10 C37 -12 41 -12 44 -9.5 C40 -9.5 38 -7 39 -3 "
                  "C41 4 43 10 45 15 Q32 19 19 15 Z", fill=cone, stroke=c("outline"),
                  stroke_width=OUTLINE, stroke_linejoin="round"),
             path("M20.5 12.5 Q32 16.5 43.8 12.5 L44.6 15 Q32 19 19.5 15 Z",
                  **inked(trim(rev, "costumeNightLight", "gold"), 1.6)),
             star(29, 5, 3.2, "gold", 0.45, 1), star(37.5, -3, 2.3, "gold", 0.45, 0.9),
             path("M36 9.5 a3.4 3.4 0 1 0 3 4 a2.6 2.6 0 1 1 -3 -4 z",
                  **inked("costumeDaisy", 0.9))]
    if rev:
        items += [circle(44.2, -9.4, 2, **inked("costumeGem", 1.1)),
                  star(24, 11.5, 1.6, "costumeSpark", 0.45, 0.7),
                  star(33, -6, 1.4, "costumeSpark", 0.45, 0.7),
                  circle(26, -1, 0.9, fill=c("costumeSpark")),
                  circle(40, 4, 0.9, fill=c("costumeSpark")),
                  circle(49, 12, 0.9, fill=c("costumeSpark")),
                  circle(14, 13, 0.9, fill=c("costumeSpark"))]
    return {"hat": [group(items, "translate(0 2.5)")]}


# ================================================================ body (part 2)


@costume(112, 2)
def cooks_apron(rev):
    cx, cy, r = BODY
    edge = trim(rev, "red", "gold")
    items = [body_band(57, 80, **inked("white")),
             rect(24, 46, 16, 13, 2, **inked("white")),
             body_band(55.5, 59, **inked(edge, 1.6)),
             rect(27.5, 62, 9, 7, 1.5, **inked("white", 1.6)),
             path("M27.5 64.5 h9", **line(edge, 1.3)),
             path("M42 57.5 q5 -2 7 1 q-3 2 -7 -1 z M42 57.5 q4 1 5 5 q-3 -1 -5 -5 z",
                  **inked(edge, 1.3))]
    if rev:
        items += [path("M24 48.5 h16", **line("gold", 1.4)),
                  star(32, 51.5, 3.4, "gold", 0.45, 1.1)]
        for i in range(7):
            x = 19.5 + i * 4.2
            y = cy + math.sqrt(max(0.0, r * r - (x - cx) ** 2)) - 2.2
            items.append(circle(x, y, 1.5, fill=c("white"), stroke=c("gold"), stroke_width=0.9))
    else:
        items.append(path("M29 46 v-1 M35 46 v-1", **line("red", 1)))
        items.append(path("M31 58 v5", **line("wood", 1.5)))
    return {"outfit": items}


@costume(113, 2)
def striped_shirt(rev):
    items = [body_fill("white")]
    for top in (48.5, 55.5, 62.5, 69.5):
        items.append(body_band(top, top + 3.6, fill=c("costumeNavy")))
    items.append(circle(*BODY, fill="none", stroke=c("outline"), stroke_width=OUTLINE))
    if rev:
        items += [path("M24 46 L32 54 L40 46 Z", **inked("red", 1.8)),
                  path("M32 53 l-3 7 l3 -2 l3 2 z", **inked("red", 1.4)),
                  circle(22, 65, 2.2, **inked("gold", 1.1)),
                  circle(42, 65, 2.2, **inked("gold", 1.1))]
    return {"outfit": items}


@costume(114, 2, glow="costumeGlowMint")
def cozy_hoodie(rev):
    cloth, dark = (("costumeHoodie", "costumeHoodieDark") if not rev
                   else ("costumeBerry", "costumeBerryDark"))
    items = [body_fill(cloth),
             rect(23, 62, 18, 10, 4, **inked(cloth, 1.8)),
             path("M24.5 63.5 Q27 67 24.5 70.5 M39.5 63.5 Q37 67 39.5 70.5", **line(dark, 1.6))]
    strings = trim(rev, "white", "gold")
    items += [path("M28.5 52 Q27.5 55 28.5 58.5 M35.5 52 Q36.5 55 35.5 58.5", **line(strings, 1.4)),
              circle(28.5, 59, 1.3, **inked(strings, 0.8)),
              circle(35.5, 59, 1.3, **inked(strings, 0.8))]
    # The hood lies down behind the neck; only its sides show beside the head.
    hood_shape = "M13 51 C10 41 16 35 23 37 L41 37 C48 35 54 41 51 51 Q32 57 13 51 Z"
    hood = [path(hood_shape, **inked(cloth)),
            path("M16 48 Q17 41 22 40 M48 48 Q47 41 42 40", **line(dark, 1.5))]
    if rev:
        hood = [path(hood_shape, **inked("cream")),
                path("M14.5 46 q2 -2 3 0 q1 -3 3 -1 M49.5 46 q-2 -2 -3 0 q-1 -3 -3 -1",
                     **line("panelEdge", 1.2))]
        items += [path("M32 63.5 c-2 -3 -5.5 -0.5 -3 2.5 l3 3 l3 -3 c2.5 -3 -1 -5.5 -3 -2.5 z",
                       **inked("costumeDaisy", 1))]
    return {"outfit": items, "neck": hood}


@costume(115, 2)
def waiters_vest(rev):
    vest, dark = "costumeBurgundy", "costumeBurgundyDark"
    items = [body_fill("white"),
             body_side(31.4, 46, 60, "left", **inked(vest, 2)),
             body_side(32.6, 46, 60, "right", **inked(vest, 2)),
             circle(*BODY, fill="none", stroke=c("outline"), stroke_width=OUTLINE)]
    button = trim(rev, "costumeGoldLight", "gold")
    items += [circle(30, 63, 1.4, **inked(button, 0.9)),
              circle(30, 68.5, 1.4, **inked(button, 0.9)),
              path("M21 62 h5 M38 62 h5", **line(dark, 1.5))]
    if rev:
        items += [path("M26 48 L31.4 60 V75", **line("gold", 1.1)),
                  path("M38 48 L32.6 60", **line("gold", 1.1)),
                  path("M36 61 Q40 66 42 61", **line("gold", 1)),
                  circle(42.6, 61.5, 1.6, **inked("gold", 0.9)),
                  path("M46 55 l4 -1 l2 10 l-5 2 z", **inked("white", 1.4))]
    bow = trim(rev, "costumeBlack", "red")
    items += [poly([(32, 49.5), (26.5, 46.5), (26.5, 52.5)], **inked(bow, 1.5)),
              poly([(32, 49.5), (37.5, 46.5), (37.5, 52.5)], **inked(bow, 1.5)),
              circle(32, 49.5, 1.5, **inked(bow, 1.2))]
    return {"outfit": items}


@costume(116, 2, glow="costumeGlowPink")
def summer_dress(rev):
    dress, dark = "costumeSky", "costumeSkyDark"
    items = [path("M22 47 Q32 44 42 47 L43 57 Q50 66 53 75 Q32 81 11 75 Q14 66 21 57 Z",
                  **inked(dress)),
             path("M21.4 57.5 Q32 60.5 42.6 57.5", **line(trim(rev, "costumeDaisy", "gold"), 2.6))]
    for x, y in [(17, 70), (24, 66), (31, 71), (38, 66), (45, 70), (27, 52), (37, 52), (22, 75),
                 (40, 75)]:
        items.append(circle(x, y, 1.3, fill=c("white")))
    items.append(flower(42.5, 57.5, 2.1, "costumeDaisy", "orange", turn=15))
    if rev:
        scallops = " ".join(f"a2.2 2.2 0 0 0 4.2 0" for _ in range(10))
        items += [path(f"M11 75 {scallops}", fill="none", stroke=c("white"), stroke_width=1.8),
                  path("M14.5 67 Q32 73 49.5 67", **line("white", 1.1)),
                  flower(21.5, 57.5, 2.1, "pink", "gold", turn=40)]
    return {"outfit": items}


@costume(117, 2)
def raincoat(rev):
    coat, dark = "costumeRain", "costumeRainDark"
    items = [body_fill(coat),
             path("M32 47 V76", **line(dark, 1.6))]
    toggle, knot = ("wood", "woodDark") if not rev else ("gold", "goldDark")
    if rev:
        items += [body_band(70.5, 73, fill=c("costumeReflect"))]
        items += [teardrop(x, y, x, y - 4.6, 2, fill=c("costumeSkyDark"))
                  for x, y in [(21, 57), (43, 57), (22.5, 66), (41.5, 66)]]
    for y in (54, 61, 68):
        items += [rect(27.5, y - 1.2, 9, 2.4, 1.2, **inked(toggle, 1)),
                  path(f"M32 {y - 1.5} v3", **line(knot, 1))]
    hood = [path("M9 34 C6 6 58 6 55 34 C54 44 48 50 32 50 C16 50 10 44 9 34 Z", **inked(coat)),
            path("M11 33 C10 16 54 16 53 33", **line(dark, 1.5))]
    brim = [path("M13.5 21 C18 11 46 11 50.5 21 C44 17 20 17 13.5 21 Z", **inked(dark, 2))]
    if rev:
        brim += [path("M14.5 19.5 C20 14 44 14 49.5 19.5", **line("costumeReflect", 1.2))]
        brim += [teardrop(x, y, x, y - 4.6, 2, fill=c("costumeSkyDark"))
                 for x, y in [(13, 38), (51, 38)]]
    # The hood frames the head and the ears come through it.
    return {"outfit": items, "neck": hood, "hat": brim + cat_ears()}


@costume(118, 2, glow="costumeGlowPink")
def kimono(rev):
    cloth, dark = (("costumeKimono", "costumeKimonoDark") if not rev
                   else ("costumeVelvet", "violetDark"))
    items = [body_fill(cloth),
             path("M24 46.5 L35 60 M40 46.5 L29 58", **line("outline", 5.5)),
             path("M24 46.5 L35 60 M40 46.5 L29 58", **line("white", 3))]
    for x, y in [(21, 66), (41, 67), (26, 72), (37, 73), (20, 53)]:
        items.append(flower(x, y, 1.5, "costumeSakura", "gold", turn=x * 7))
    obi = trim(rev, "costumeDaisy", "gold")
    items += [body_band(57.5, 64, **inked(obi, 2)),
              path("M17 60.8 H47", **line(trim(rev, "costumeKimonoDark", "red"), 1.3)),
              rect(28.5, 58, 7, 5.5, 1.5, **inked(trim(rev, "costumeKimonoDark", "red"), 1.3))]
    if rev:
        items += [path("M44 57 q6 2 6 8 l-3 -2 l-2 3 q1 -4 -1 -9 z", **inked("gold", 1.2)),
                  path("M20 52 q3 -3 6 0", **line("gold", 1)),
                  circle(32, 60.8, 1.3, **inked("costumeGem", 0.8))]
    return {"outfit": items}


@costume(119, 2)
def tuxedo(rev):
    items = [body_fill("costumeBlack"),
             path("M25 46.5 L39 46.5 L32 67 Z", **inked("white", 2)),
             path("M25 46.5 L32 67 L23 55 Z M39 46.5 L32 67 L41 55 Z",
                  **inked(trim(rev, "costumeBlackLight", "costumeBlackLight"), 1.6)),
             circle(32, 56, 0.9, fill=c("outline")), circle(32, 60.5, 0.9, fill=c("outline")),
             path("M38 68 h4", **line("costumeBlackLight", 1.4))]
    if rev:
        items += [path("M25 46.5 L23 55 L32 67 M39 46.5 L41 55 L32 67", **line("gold", 1)),
                  flower(42.5, 52.5, 1.9, "red", "redDark", turn=20),
                  path("M42 55 l-1 3", **line("green", 1.2)),
                  path("M20 64 q2 -1 3 1", **line("white", 1.3))]
    bow = trim(rev, "costumeBlack", "gold")
    items += [poly([(32, 49), (26, 45.8), (26, 52.2)], **inked(bow, 1.5)),
              poly([(32, 49), (38, 45.8), (38, 52.2)], **inked(bow, 1.5)),
              circle(32, 49, 1.5, **inked(bow, 1.2))]
    return {"outfit": items}


@costume(120, 2)
def captains_coat(rev):
    items = [body_fill("costumeNavy"),
             path("M25 46.5 L32 55 L39 46.5 Z", **inked("white", 1.8)),
             path("M32 55 V76", **line("costumeNavyDark", 1.4))]
    for y in (58, 64, 70):
        items += [circle(27.5, y, 1.5, **inked("gold", 0.9)),
                  circle(36.5, y, 1.5, **inked("gold", 0.9))]

    def epaulette(x, flip):
        fringe = " ".join(f"M{fmt(x + flip * (i * 1.8 - 3.6))} 53.5 v3.2" for i in range(5))
        return [path(fringe, **line("goldDark", 1.1)),
                ellipse(x, 51.5, 6, 2.8, **inked("gold", 1.6),
                        transform=f"rotate({flip * 18} {x} 51.5)")]

    items += epaulette(19.5, -1) + epaulette(44.5, 1)
    if rev:
        items += [path("M20.5 54 Q25 62 27.5 58 M20.5 54 Q22 66 27.5 64", **line("gold", 1.2)),
                  star(39, 62, 2.6, "gold", 0.45, 1),
                  path("M38 57.5 l1 -3 l1 3", **line("red", 1.4)),
                  body_band(73, 80, fill=c("gold"))]
    return {"outfit": items}


@costume(121, 2, glow="costumeGlow")
def royal_cape(rev):
    cape = "red" if not rev else "costumeVelvet"
    lining = "redDark" if not rev else "violetDark"
    back = [path("M17 47 Q7 60 5 76 Q32 80.5 59 76 Q57 60 47 47 Z", **inked(lining))]
    front = [path("M18.5 48 Q11 60 10 76 Q17 78.5 22 78 Q20 62 25 49 Z", **inked(cape, 2)),
             path("M45.5 48 Q53 60 54 76 Q47 78.5 42 78 Q44 62 39 49 Z", **inked(cape, 2))]
    if rev:
        front += [path("M18.5 48 Q11 60 10 76 M45.5 48 Q53 60 54 76", **line("gold", 1.4)),
                  star(14.5, 66, 2.2, "gold", 0.45, 0.8), star(49.5, 66, 2.2, "gold", 0.45, 0.8)]
    collar = [path("M14 47 Q32 40 50 47 Q51 53 44 54 Q32 50 20 54 Q13 53 14 47 Z",
                   **inked("white", 2))]
    for x, y in [(18, 49), (24, 47.5), (40, 47.5), (46, 49), (21, 52), (43, 52)]:
        collar.append(path(f"M{x} {y - 1} v2 M{x - 0.8} {y + 1} h1.6", **line("outline", 0.9)))
    clasp = [circle(32, 51, 2.6, **inked("gold", 1.4))]
    if rev:
        clasp = [poly([(32, 46.5), (36, 51), (32, 55.5), (28, 51)], **inked("gold", 1.4)),
                 circle(32, 51, 1.7, **inked("red", 0.9))]
    return {"back": back, "outfit": front, "neck": collar + clasp}


def nebula_defs(rev):
    if not rev:
        return []
    return ['<linearGradient id="nebula" x1="0%" y1="0%" x2="100%" y2="100%">'
            f'<stop offset="0" stop-color="{c("costumeGalaxy")}"/>'
            f'<stop offset="0.55" stop-color="{c("costumeNightLight")}"/>'
            f'<stop offset="1" stop-color="{c("violetDark")}"/></linearGradient>']


@costume(122, 2, glow="costumeGlowViolet", defs=nebula_defs,
         sparkles=[sparkle(7, 16, 4), sparkle(58, 10, 3.5), sparkle(58, 50, 3.5),
                   sparkle(6, 58, 2.5)])
def galaxy_robe(rev):
    fill = "url(#nebula)" if rev else c("costumeGalaxy")
    items = [circle(*BODY, fill=fill, stroke=c("outline"), stroke_width=OUTLINE),
             path("M17 62 Q26 56 33 62 T47 60", **line("costumeGalaxySwirl", 2.6)),
             path("M32 46 V76", **line(trim(rev, "costumeNightLight", "gold"), 1.6))]
    for x, y, s in [(22, 54, 2.2), (40, 57, 1.8), (25, 69, 1.6), (41, 69, 2.3), (34, 52, 1.2)]:
        items.append(star(x, y, s, "costumeDaisy", 0.45, 0.6))
    for x, y in [(28, 58), (37, 65), (20, 62), (45, 63), (30, 73)]:
        items.append(circle(x, y, 0.7, fill=c("white")))
    collar = [path("M14 42 L22 50 L32 46 L42 50 L50 42 Q44 49 32 48.5 Q20 49 14 42 Z",
                   **inked(trim(rev, "costumeNightLight", "gold"), 1.8))]
    if rev:
        items += [circle(42, 54, 3, **inked("costumeLilac", 1)),
                  ellipse(42, 54, 5.5, 1.4, fill="none", stroke=c("costumeDaisy"), stroke_width=1,
                          transform="rotate(-20 42 54)"),
                  circle(32, 48.5, 2, **inked("costumeGem", 1))]
    return {"outfit": items, "neck": collar}


# ================================================================ hand (part 3)


def held(items, angle, at=PAW):
    """A tool drawn upright (grip at the origin, head towards negative y), turned into the paw."""
    return group(items, f"translate({at[0]} {at[1]}) rotate({angle})")


def tip_of(length, angle, at=PAW):
    a = math.radians(angle)
    return at[0] + length * math.sin(a), at[1] - length * math.cos(a)


@costume(123, 3, glow_y=38)
def wooden_spatula(rev):
    wood, light, dark = ("wood", "woodLight", "woodDark")
    items = [rect(-2, -24, 4, 31, 2, **inked(trim(rev, wood, "woodDark"), 2)),
             path("M-8 -44 Q-8.5 -48 -4 -48.5 L4 -48.5 Q8.5 -48 8 -44 L6.5 -26 Q6 -23 3 -23 "
                  "L-3 -23 Q-6 -23 -6.5 -26 Z", **inked(light)),
             path("M-3 -42 V-29 M0 -43 V-29 M3 -42 V-29", **line(dark, 1.5))]
    if rev:
        items += [rect(-3, -25, 6, 3.6, 1, **inked("gold", 1.3)),
                  circle(0, 7.5, 2.6, **inked("gold", 1.3)),
                  path("M-8 -44 Q-8.5 -48 -4 -48.5 L4 -48.5 Q8.5 -48 8 -44", **line("gold", 1.2)),
                  path("M0 -37.5 c-2 -3 -5.5 -0.5 -3 2.5 l3 3 l3 -3 c2.5 -3 -1 -5.5 -3 -2.5 z",
                       **inked("red", 1))]
    return {"held": [held(items, 14)]}


@costume(124, 3, glow_y=38)
def whisk(rev):
    wire = trim(rev, "steel", "gold")
    items = []
    loops = [(3.5, 0), (8, 0), (11, 0)]
    for w, _ in loops:
        d = f"M0 -14 C{-w} -20 {-w - 1} -42 0 -44 C{w + 1} -42 {w} -20 0 -14"
        items.append(path(d, **line("outline", 3.6)))
    for w, _ in loops:
        d = f"M0 -14 C{-w} -20 {-w - 1} -42 0 -44 C{w + 1} -42 {w} -20 0 -14"
        items.append(path(d, **line(wire, 1.8)))
    items += [rect(-2.8, -16, 5.6, 23, 2.8, **inked(trim(rev, "red", "costumeVelvet"), 2)),
              rect(-3.2, -17, 6.4, 3, 1, **inked(trim(rev, "steelDark", "gold"), 1.3))]
    if rev:
        items += [path("M-7 -46 q-2 -5 3 -6 q1 -4 5 -2 q4 -2 5 2 q4 1 2 6 z",
                       **inked("cream", 1.4)),
                  circle(1, -52, 1.6, **inked("red", 0.9))]
    return {"held": [held(items, 14)]}


@costume(125, 3, glow_y=38)
def frying_pan(rev):
    pan, inside = (("costumePan", "costumePanLight") if not rev
                   else ("costumeCopper", "costumeCopperDark"))
    grip = rect(-2.4, -14, 4.8, 21, 2.4, **inked(trim(rev, "costumeBlack", "woodDark"), 2))
    items = [circle(0, -27, 14, **inked(pan)),
             circle(0, -27, 11, fill=c(inside)),
             path("M-6 -34 q2 -4 7 -4", **line("white", 1.4)),
             path("M-7 -24 C-9 -31 -3 -36 2 -33 C8 -33 9 -26 6 -22 C3 -17 -5 -19 -7 -24 Z",
                  **inked("white", 1.5))]
    if rev:
        items += [path("M1 -24 c-2 -3 -5.5 -0.5 -3 2.5 l3 3 l3 -3 c2.5 -3 -1 -5.5 -3 -2.5 z",
                       **inked("costumeYolk", 1.1)),
                  circle(0, -27, 14, fill="none", stroke=c("gold"), stroke_width=1.2)]
    else:
        items.append(circle(0, -27, 3.4, **inked("costumeYolk", 1.1)))
    # The pan is drawn large and shrunk, so it stays clear of the cat's eye.
    pan_head = group(items, "translate(0 -27) scale(0.82) translate(0 27)")
    band = [rect(-3, -15, 6, 3, 1, **inked("gold", 1.2))] if rev else []
    return {"held": [held([grip, pan_head] + band, 20)]}


@costume(126, 3, glow_y=40)
def serving_tray(rev):
    metal, dark = ("silver", "silverDark") if not rev else ("gold", "goldDark")
    x, y = 50, 46
    items = [ellipse(x, y, 15, 4.2, **inked(metal)),
             ellipse(x, y - 0.8, 11.5, 2.4, fill=c(dark), opacity=0.5),
             path(f"M{x - 10} {y - 1.5} C{x - 10} {y - 15} {x + 10} {y - 15} {x + 10} {y - 1.5} Z",
                  **inked(metal)),
             path(f"M{x - 6} {y - 7} q2 -4 6 -5", **line("white", 1.5)),
             circle(x, y - 13, 2.2, **inked(dark, 1.5))]
    if rev:
        items += [path(f"M{x - 10} {y - 3.5} Q{x} {y} {x + 10} {y - 3.5}", **line("red", 1.6)),
                  circle(x, y - 13.3, 1.6, **inked("costumeGem", 0.9)),
                  path(f"M{x - 4} {y - 20} q-2 -3 0 -6 M{x + 3} {y - 19} q2 -3 0 -6",
                       **line("white", 1.3))]
    return {"held": items, "paw": cat_paw(47, 50)}


@costume(127, 3, glow_y=36)
def ladle(rev):
    metal, dark = ("steel", "steelDark") if not rev else ("gold", "goldDark")
    items = [path("M0 8 C0 -10 1 -25 5 -33", **line("outline", 5.6)),
             path("M0 8 C0 -10 1 -25 5 -33", **line(metal, 3.2)),
             path("M-5 -38 A9 8 0 0 0 13 -38 Z", **inked(metal)),
             ellipse(4, -38, 9, 2.6, **inked(trim(rev, "soup", "costumeSoupGlow"), 1.6)),
             path("M-3 -34 q3 3 8 3", **line("white", 1.2))]
    if rev:
        items += [path("M1 -43 q-2 -3 0 -6 M7 -42 q2 -3 0 -7", **line("white", 1.3)),
                  circle(4, -38, 1.3, fill=c("orange"))]
    return {"held": [held(items, 12)]}


@costume(128, 3, glow_y=36,
         sparkles=[sparkle(7, 14, 4), sparkle(38, 6, 3), sparkle(8, 50, 2.8)])
def fishing_rod(rev):
    angle, length = 18, 48
    rod = [path(f"M0 8 L0 {-length}", **line("outline", 4.2)),
           path(f"M0 8 L0 {-length}", **line(trim(rev, "wood", "gold"), 2.2)),
           rect(-2.6, -2, 5.2, 10, 2, **inked(trim(rev, "costumeBlack", "costumeVelvet"), 1.6)),
           circle(-4, -4, 3.2, **inked("steel", 1.4)),
           circle(-4, -4, 1, fill=c("outline"))]
    tx, ty = tip_of(length, angle)
    fish_y = ty + 26
    line_to = [path(f"M{fmt(tx)} {fmt(ty)} L{fmt(tx)} {fmt(fish_y - 7)}", **line("outline", 0.9))]
    fish_colour, fin = (("costumeFishBlue", "costumeFishBlueDark") if not rev
                        else ("gold", "goldDark"))
    fish = [path(f"M{fmt(tx)} {fmt(fish_y - 7.5)} C{fmt(tx + 5.5)} {fmt(fish_y - 5)} "
                 f"{fmt(tx + 5.5)} {fmt(fish_y + 3)} {fmt(tx)} {fmt(fish_y + 6)} "
                 f"C{fmt(tx - 5.5)} {fmt(fish_y + 3)} {fmt(tx - 5.5)} {fmt(fish_y - 5)} "
                 f"{fmt(tx)} {fmt(fish_y - 7.5)} Z", **inked(fish_colour, 1.8)),
            poly([(tx, fish_y + 5), (tx - 4.5, fish_y + 10.5), (tx + 4.5, fish_y + 10.5)],
                 **inked(fin, 1.6)),
            circle(tx - 1.8, fish_y - 3.5, 1, fill=c("outline")),
            path(f"M{fmt(tx - 3.2)} {fmt(fish_y)} q3.2 2 6.4 0", **line(fin, 1.2))]
    if rev:
        fish += [circle(tx + 1.5, fish_y - 1, 0.8, fill=c("costumeSpark")),
                 sparkle(tx + 5, fish_y - 7, 2.4)]
        rod.append(circle(0, -length, 1.8, **inked("costumeGem", 0.9)))
    return {"held": line_to + fish + [held(rod, angle)]}


@costume(129, 3, glow="costumeGlowPink", glow_y=32,
         sparkles=[sparkle(8, 12, 4), sparkle(36, 5, 3), sparkle(8, 50, 2.8)])
def balloon(rev):
    x, y = 54, 16
    string = [path(f"M{PAW[0]} {PAW[1] - 2} C40 48 58 40 {x} {y + 16}", **line("outline", 1.1))]
    colour, dark = ("red", "redDark") if not rev else ("costumeBerry", "costumeBerryDark")
    body = [path(f"M{x} {y + 14} C{x - 14} {y + 6} {x - 12} {y - 13} {x} {y - 13} "
                 f"C{x + 12} {y - 13} {x + 14} {y + 6} {x} {y + 14} Z", **inked(colour)),
            poly([(x, y + 13.5), (x - 2.2, y + 17), (x + 2.2, y + 17)], **inked(dark, 1.4)),
            ellipse(x - 5, y - 5, 2.2, 4, fill=c("white"), opacity=0.8,
                    transform=f"rotate(25 {x - 5} {y - 5})")]
    extra = []
    if rev:
        bx, by = 40, 8
        extra = [path(f"M{PAW[0]} {PAW[1] - 2} C44 40 38 30 {bx} {by + 9}", **line("outline", 1)),
                 poly(star_points(bx, by, 9, 4.4), **inked("gold", 2)),
                 circle(bx - 2, by - 2, 1.2, fill=c("white"))]
        body += [path(f"M{x} {y - 4} c-2.5 -3.5 -7 -0.5 -3.5 3 l3.5 3.5 l3.5 -3.5 "
                      f"c3.5 -3.5 -1 -6.5 -3.5 -3 z", **inked("pink", 1.1))]
    return {"held": string + extra + body}


FAN = "M0 -14 C-16 -14 -18 -30 -14 -38 C-10 -46 10 -46 14 -38 C18 -30 16 -14 0 -14 Z"


@costume(130, 3, glow_y=36)
def paper_fan(rev):
    paper = "costumeFanPaper"
    items = [rect(-1.8, -16, 3.6, 24, 1.8, **inked("wood", 1.8)),
             path(FAN, **inked(paper)),
             path("M0 -15 L-12 -36 M0 -15 L-6 -41 M0 -15 L0 -42.5 M0 -15 L6 -41 M0 -15 L12 -36",
                  **line("panelEdge", 1)),
             path("M-15.5 -26 Q-8 -31 0 -26 T15.5 -26 L15 -22 Q8 -14 0 -14.5 Q-8 -14 -15 -22 Z",
                  **inked(trim(rev, "costumeSky", "costumeSkyDark"), 1.4)),
             path("M-12 -22 q3 -3 6 0 q3 -3 6 0 q3 -3 6 0", **line("white", 1.2))]
    if rev:
        items += [path(FAN, fill="none", stroke=c("gold"), stroke_width=1.4),
                  flower(-5, -35, 2.6, "costumeSakura", "gold", turn=10),
                  flower(6, -37, 2, "costumeSakura", "gold", turn=40),
                  path("M0 8 q-2 4 -1 9 M0 8 q2 4 1 9", **line("red", 1.6)),
                  circle(0, 8.5, 1.6, **inked("gold", 0.9))]
    else:
        items.append(circle(6, -34, 3.6, **inked("red", 1.2)))
    return {"held": [held(items, 14)]}


@costume(131, 3, glow_y=36)
def golden_fork(rev):
    items = [path("M-2.6 7 L-2 -17 Q-6.5 -19 -6.5 -25 L-6.5 -41 Q-6.5 -42.5 -5 -42.5 "
                  "Q-3.6 -42.5 -3.6 -41 L-3.6 -29 L-1.4 -29 L-1.4 -42 Q-1.4 -43.5 0 -43.5 "
                  "Q1.4 -43.5 1.4 -42 L1.4 -29 L3.6 -29 L3.6 -41 Q3.6 -42.5 5 -42.5 "
                  "Q6.5 -42.5 6.5 -41 L6.5 -25 Q6.5 -19 2 -17 L2.6 7 Q0 9.5 -2.6 7 Z",
                  **inked("gold", 2.2)),
             path("M-4.5 -25 Q-4 -21 -1 -19.5", **line("costumeGoldLight", 1.2)),
             ellipse(0, 3, 3.4, 5, **inked("goldDark", 1.6))]
    if rev:
        items += [path("M-1 -45 C-10 -46 -9 -57 -1 -56 C7 -57 8 -46 -1 -45 Z", **inked("red", 1.5)),
                  path("M-5 -57 q4 -4 4 0 q3 -4 5 0 q-4 2 -9 0 z", **inked("green", 1)),
                  circle(-3, -51, 0.6, fill=c("costumeDaisy")),
                  circle(1, -49, 0.6, fill=c("costumeDaisy")),
                  circle(2, -53, 0.6, fill=c("costumeDaisy")),
                  circle(0, 3, 2, **inked("costumeGem", 1)),
                  circle(0, -11, 1.5, **inked("red", 0.9))]
    return {"held": [held(items, 14)]}


@costume(132, 3, glow="costumeGlowPink", glow_y=32,
         sparkles=[sparkle(8, 12, 4), sparkle(33, 5, 3), sparkle(8, 50, 2.8)])
def magic_wand(rev):
    stick = [rect(-1.8, -28, 3.6, 36, 1.8, **inked("white", 1.8)),
             path("M-1.8 -20 l3.6 -3 M-1.8 -12 l3.6 -3 M-1.8 -4 l3.6 -3",
                  **line(trim(rev, "pink", "costumeVelvet"), 1.6))]
    outer = 9.5 if not rev else 12
    head = [star(0, -36, outer, trim(rev, "costumeDaisy", "gold"), 0.48, 2.2)]
    if rev:
        head += [poly([(0, -40.5), (3.5, -36), (0, -31.5), (-3.5, -36)], **inked("pink", 1.1)),
                 path("M-3 -28 q-5 3 -9 1 M3 -28 q5 3 9 1", **line("costumeSky", 1.6))]
    else:
        head.append(circle(-2.5, -38.5, 1.3, fill=c("white")))
    items = [held(stick + head, 14)]
    if rev:
        tx, ty = tip_of(36, 14)
        items += [sparkle(tx + 10, ty + 6, 2.6), sparkle(tx + 7, ty + 15, 1.8),
                  circle(tx + 12, ty - 6, 1, fill=c("costumeSpark"))]
    return {"held": items}


@costume(133, 3, glow="costumeGlowViolet", glow_y=34,
         sparkles=[sparkle(7, 14, 4), sparkle(29, 5, 3), sparkle(8, 52, 2.8)])
def comet_scepter(rev):
    orb, orb_light = (("costumeComet", "costumeCometLight") if not rev
                      else ("violet", "costumeLilac"))
    # Streaks trail behind the orb, as if the comet were rising to the upper left.
    streaks = [(16, 6, 5.2), (13, 13, 4.2), (8, 16, 3.4)] if not rev else [
        (16, 9, 5.6), (13.5, 16, 4.6), (8, 20, 3.8)]
    tail = []
    for dx, dy, width in streaks:
        d = f"M0 -36 q{fmt(dx * 0.5)} {fmt(dy * 0.1)} {dx} {dy}"
        tail.append(path(d, **line("outline", width + 2.2), transform=None))
    for i, (dx, dy, width) in enumerate(streaks):
        d = f"M0 -36 q{fmt(dx * 0.5)} {fmt(dy * 0.1)} {dx} {dy}"
        tail.append(path(d, **line("costumeCometTail" if i != 1 else "costumeCometLight", width)))
    rod = [rect(-2.2, -24, 4.4, 32, 2.2, **inked("gold", 2)),
           circle(0, 8, 2.6, **inked("gold", 1.6)),
           rect(-3.2, -15, 6.4, 2.6, 1, **inked("goldDark", 1.2)),
           path("M-7 -30 Q0 -24 7 -30 L5 -25 Q0 -22 -5 -25 Z", **inked("goldDark", 1.6))]
    head = [circle(0, -36, 7.5, **inked(orb)), circle(-2.5, -38.5, 2.2, fill=c(orb_light)),
            star(2.2, -34, 2, "costumeSpark", 0.45, 0.6)]
    if rev:
        head += [path("M-8.5 -33 Q0 -23 8.5 -33", **line("gold", 2.2)),
                 circle(0, -45.5, 1.8, **inked("costumeGem", 0.9)),
                 star(-11, -44, 2.2, "gold", 0.45, 0.7), star(-16, -30, 1.6, "gold", 0.45, 0.6)]
    return {"held": [held(tail + rod + head, 10)]}


# ================================================================ writing


def table_sprites():
    try:
        rows = json.loads(TABLE.read_text(encoding="utf-8"))["rows"]
    except (OSError, ValueError, KeyError) as error:
        sys.exit(f"{TABLE}: cannot read the costume rows ({error})")
    sprites = {}
    for row in rows:
        idx = row.get("idx")
        if idx not in COSTUMES:
            sys.exit(f"{TABLE}: costume {idx} has no drawing in {pathlib.Path(__file__).name}")
        if COSTUMES[idx].part != row.get("parts"):
            sys.exit(f"{TABLE}: costume {idx} is part {row.get('parts')}, "
                     f"drawn as part {COSTUMES[idx].part}")
        for key, revolution in (("icon_basic", False), ("icon_revolution", True)):
            name = row.get(key)
            if not name:
                sys.exit(f"{TABLE}: costume {idx} has no {key}")
            sprites[name] = (COSTUMES[idx], revolution)
    return sprites


def check_palette(text, name):
    palette = json.loads(PALETTE.read_text(encoding="utf-8"))
    missing = set()
    start = 0
    while True:
        open_at = text.find("{{", start)
        if open_at < 0:
            break
        close = text.find("}}", open_at)
        colour = text[open_at + 2:close]
        if colour not in palette:
            missing.add(colour)
        start = close + 2
    if missing:
        sys.exit(f"{name}: colours not in {PALETTE.name}: {', '.join(sorted(missing))}")


def write_or_check(drawings, check, stale, script):
    """Writes each (name, text) drawing, or with check lists the stale ones; returns the exit code."""
    for name, text in drawings:
        check_palette(text, name)
        target = ART / f"{name}.svg"
        if check:
            if not target.exists() or target.read_text(encoding="utf-8") != text:
                stale.append(target.name)
        else:
            target.write_text(text, encoding="utf-8")
    if stale:
        print(f"Drawings differ from tools/art/{script} (run it and commit):", " ".join(stale))
        return 1
    return 0


def main(argv):
    check = "--check" in argv[1:]
    stale = []
    sprites = table_sprites()
    # A costume drawing the table no longer names would ship unused; it is reported, not deleted.
    strays = sorted(p.name for p in ART.glob("Costume_*.svg") if p.stem not in sprites)
    if strays:
        print("Costume drawings no costume names (remove them):", " ".join(strays))
        if check:
            stale.extend(strays)
    drawings = ((name, compose(item, revolution))
                for name, (item, revolution) in sorted(sprites.items()))
    return write_or_check(drawings, check, stale, "costumes.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
