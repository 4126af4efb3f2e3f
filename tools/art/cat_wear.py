#!/usr/bin/env python3
"""Writes the costume pieces the floor's cats wear: assets/art/CatWear_<idx>.svg and
CatWear_<idx>_Revolution.svg.

The costume drawings (tools/art/costumes.py) show a whole cat wearing its piece, for icons. A cat
on the floor wears the piece alone, drawn over its own animated frames, so these drawings keep
only the piece (hat, outfit, held tool) from the same geometry, at the frames' full size in the
same 64x80 frame. Layers drawn behind the cat and the cat's own parts are left out.

    python3 tools/art/cat_wear.py           write the drawings
    python3 tools/art/cat_wear.py --check   exit 1 when a written drawing is missing or stale
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import costumes  # noqa: E402  (the piece geometry lives there)

# The piece layers a cat wears over its frames, back to front.
WORN = ["outfit", "neck", "hat", "held", "front"]


def compose(item, revolution):
    pieces = item.draw(revolution)
    inner = "".join(part for name in WORN for part in pieces.get(name, []))
    out = ['<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 80">']
    defs = item.defs(revolution)
    if defs:
        out.append("  <defs>" + "".join(defs) + "</defs>")
    out.extend("  " + line for line in costumes.inner_lines(inner))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def main(argv):
    check = "--check" in argv[1:]
    drawings = ((f"CatWear_{idx}" + ("_Revolution" if revolution else ""), compose(item, revolution))
                for idx, item in sorted(costumes.COSTUMES.items())
                for revolution in (False, True))
    return costumes.write_or_check(drawings, check, [], "cat_wear.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
