#!/usr/bin/env python3
"""Writes each region's own floor furniture: assets/art/<Sprite>_Region<r>.svg.

The floor draws its desks, counters, walls, machines and windows from the shared drawings; a
stage's atlas gives a region's own drawing under the shared name, so every region reads as its
own place. A region's drawing is the shared one in the region's woods, walls and metals (the
shapes stay, so every state of a machine still lines up). The floor tiles' colours are the
palette's "tileA_Region<r>", "tileB_Region<r>" and "panelEdge_Region<r>".

    python3 tools/art/region_looks.py           write the drawings
    python3 tools/art/region_looks.py --check   exit 1 when a written drawing is missing or stale
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import costumes  # noqa: E402  (palette check and the writer)

ART = pathlib.Path(__file__).resolve().parents[2] / "assets" / "art"

# The shared drawings a region dresses.
FURNITURE = ["Desk", "Desk_Group", "PassSection", "Wall", "Machine_Idle", "Machine_Run",
             "Machine_Grow", "Machine_Closed", "Drive_Window"]

# Palette colour of the shared drawings -> the region's own, by region (event themes count as
# regions: an event stage's region is its theme).
REGIONS = {
    # Lantern Hills: red lacquer and lantern-lit plaster.
    2: {"wood": "costumeBurgundy", "woodDark": "costumeBurgundyDark", "woodLight": "red",
        "wall": "icoLantern", "wallDark": "orange", "steel": "icoStone",
        "steelDark": "icoStoneDark"},
    # Maple Ridge: log cabin pine and moss-green walls.
    3: {"wood": "icoMaple", "woodDark": "icoMapleDark", "woodLight": "icoPumpkin",
        "wall": "icoGrass", "wallDark": "icoGrassDark", "steel": "icoPine",
        "steelDark": "icoPineDark"},
    # Cherry Blossom Fair.
    101: {"wood": "icoSakuraDark", "woodDark": "costumeBerryDark", "woodLight": "icoSakura",
          "wall": "icoSakura", "wallDark": "icoSakuraDark", "steel": "costumeLilac",
          "steelDark": "violetDark"},
    # Beach Party.
    102: {"wood": "icoSand", "woodDark": "icoSandDark", "woodLight": "costumeStraw",
          "wall": "icoSea", "wallDark": "icoSeaDark", "steel": "icoSky",
          "steelDark": "icoSkyDark"},
    # Harvest Moon Market.
    103: {"wood": "icoPumpkin", "woodDark": "icoChocoDark", "woodLight": "icoCorn",
          "wall": "icoNight", "wallDark": "icoNightDark", "steel": "costumeCopper",
          "steelDark": "costumeCopperDark"},
    # Snowy Night Café.
    104: {"wood": "costumeSkyDark", "woodDark": "costumeNavyDark", "woodLight": "icoSnow",
          "wall": "icoSnow", "wallDark": "icoSky", "steel": "costumeSky",
          "steelDark": "costumeNavy"},
}


def dress(text, colours):
    # One pass over the names, so a colour swapped in is never swapped again.
    out = []
    rest = text
    while "{{" in rest:
        before, _, after = rest.partition("{{")
        name, _, rest = after.partition("}}")
        out.append(before + "{{" + colours.get(name, name) + "}}")
    out.append(rest)
    return "".join(out)


def drawings():
    for sprite in FURNITURE:
        base = (ART / f"{sprite}.svg").read_text(encoding="utf-8")
        for region, colours in sorted(REGIONS.items()):
            yield f"{sprite}_Region{region}", dress(base, colours)


def main(argv):
    check = "--check" in argv[1:]
    return costumes.write_or_check(drawings(), check, [], "region_looks.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
