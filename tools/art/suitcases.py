#!/usr/bin/env python3
"""Writes the pictures of the suitcase opening: assets/art/<stem>_Top_1.svg (the lid shut),
<stem>_Top_2.svg (the lid thrown open) and <stem>_Bottom.svg (the case), for the stem of every
prefab in assets/tables/Suitcase.json.

The three share one 64x64 frame, so drawn over each other they make the whole suitcase: the case
fills the lower part, the shut lid sits on it with the handle, the open lid leans back above it
with the case's cream lining showing. The colours are those of the shop's suitcase icons
(Suitcase_<kind>.svg); colour names are palette names (assets/art/palette.json).

    python3 tools/art/suitcases.py           write the drawings
    python3 tools/art/suitcases.py --check   exit 1 when a written drawing is missing or stale
"""

import json
import pathlib
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
ART = ROOT / "assets" / "art"
TABLE = ROOT / "assets" / "tables" / "Suitcase.json"

# The body colour and its shade, by the kind named in the stem.
KINDS = {
    "Ad": ("green", "greenDark"),
    "Silver": ("silver", "silverDark"),
    "Gold": ("gold", "goldDark"),
    "Event": ("violet", "violetDark"),
}
HEAD = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">'
INK = 'stroke="{{outline}}" stroke-width="2.5"'


def c(name):
    return "{{" + name + "}}"


def bottom(body, shade):
    return "\n".join([
        HEAD,
        f'  <rect x="6" y="32" width="52" height="26" rx="5" fill="{c(body)}" {INK}/>',
        f'  <rect x="15" y="32" width="5" height="26" fill="{c(shade)}"/>',
        f'  <rect x="44" y="32" width="5" height="26" fill="{c(shade)}"/>',
        f'  <rect x="6" y="32" width="52" height="4" fill="{c(shade)}"/>',
        f'  <rect x="27" y="33" width="10" height="9" rx="2" fill="{c("cream")}" '
        f'stroke="{c("outline")}" stroke-width="2"/>',
        "</svg>",
    ]) + "\n"


def top_shut(body, shade):
    return "\n".join([
        HEAD,
        f'  <path d="M24 20 v-6 a3 3 0 0 1 3 -3 h10 a3 3 0 0 1 3 3 v6" fill="none" '
        f'stroke="{c("outline")}" stroke-width="4"/>',
        f'  <path d="M6 33 v-8 a5 5 0 0 1 5 -5 h42 a5 5 0 0 1 5 5 v8 z" fill="{c(body)}" {INK}/>',
        f'  <rect x="15" y="20" width="5" height="13" fill="{c(shade)}"/>',
        f'  <rect x="44" y="20" width="5" height="13" fill="{c(shade)}"/>',
        "</svg>",
    ]) + "\n"


def top_open(body, shade):
    # The lid stands up behind the case, seen from inside: lining, then the rim.
    return "\n".join([
        HEAD,
        f'  <path d="M10 32 l4 -26 a4 4 0 0 1 4 -3 h28 a4 4 0 0 1 4 3 l4 26 z" '
        f'fill="{c(body)}" {INK}/>',
        f'  <path d="M15 30 l3 -21 h28 l3 21 z" fill="{c("cream")}" stroke="{c(shade)}" '
        f'stroke-width="2"/>',
        f'  <path d="M22 30 l1 -8 M42 30 l-1 -8" stroke="{c(shade)}" stroke-width="2"/>',
        f'  <circle cx="32" cy="18" r="3" fill="{c("costumeSpark")}" '
        f'stroke="{c("costumeSparkEdge")}" stroke-width="1.5"/>',
        "</svg>",
    ]) + "\n"


def drawings():
    rows = json.loads(TABLE.read_text())["rows"]
    stems = sorted({row["prefab"].rsplit("/", 1)[-1] for row in rows})
    for stem in stems:
        kind = stem.rsplit("_", 1)[-1]
        if kind not in KINDS:
            raise SystemExit(f"suitcases.py: no colours for the suitcase kind {kind!r} ({stem})")
        body, shade = KINDS[kind]
        yield f"{stem}_Bottom", bottom(body, shade)
        yield f"{stem}_Top_1", top_shut(body, shade)
        yield f"{stem}_Top_2", top_open(body, shade)


def main(argv):
    check = "--check" in argv[1:]
    stale = []
    for name, text in drawings():
        path = ART / f"{name}.svg"
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path.name)
        else:
            path.write_text(text)
    if stale:
        print("Suitcase drawings missing or stale (run tools/art/suitcases.py):", " ".join(stale))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
