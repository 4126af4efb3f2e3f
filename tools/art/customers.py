#!/usr/bin/env python3
"""Writes the guests' looks: assets/art/<Look>_<Pose>.svg for every look the stages ask for.

A look is one guest's own drawing set, made from the shared guest frames (Customer_*.svg: the
idle, walk, waiting and leaving poses) with its own shirt, hair, skin and trousers and one thing
worn on the head, so two guests of a floor tell apart at a glance. The head stands at the same
place in every frame, so the head piece is drawn once per look and laid over each frame.

Looks, by the addresses the guests load:
  Character_Customer_<n>              the common looks (regions without their own)
  Character_Customer_Region<r>_<n>    a region's own looks
  Character_Customer_Event<t>_<nn>    an event theme's looks

    python3 tools/art/customers.py           write the drawings
    python3 tools/art/customers.py --check   exit 1 when a written drawing is missing or stale
"""

import pathlib
import sys

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import costumes  # noqa: E402  (palette check and the writer)

ART = pathlib.Path(__file__).resolve().parents[2] / "assets" / "art"

# The shared frames and the pose each gives a look ("Customer_Idle_1" -> "<Look>_Idle_1").
POSES = ["Idle_1", "Idle_2", "Walk_1", "Walk_2", "Walk_3", "WaitOrder", "WaitFood", "Out"]

# The head piece goes right after the hair, so it covers the hair and the face stays in front.
HAIR_MARK = 'fill="{{hair}}"'

S = 'stroke="{{outline}}" stroke-width="2" stroke-linejoin="round" stroke-linecap="round"'


def cap(c, d):
    return (f'<path d="M16 25 a16 15 0 0 1 32 0 z" fill="{{{{{c}}}}}" {S}/>'
            f'<path d="M38 25 h14 a3 3 0 0 1 0 5 h-14 z" fill="{{{{{d}}}}}" {S}/>'
            f'<circle cx="32" cy="11" r="2" fill="{{{{{d}}}}}"/>')


def beanie(c, d):
    return (f'<path d="M15 25 a17 17 0 0 1 34 0 z" fill="{{{{{c}}}}}" {S}/>'
            f'<rect x="14" y="21" width="36" height="7" rx="3.5" fill="{{{{{d}}}}}" {S}/>'
            f'<circle cx="32" cy="8" r="4" fill="{{{{white}}}}" {S}/>')


def bow(c, d):
    return (f'<path d="M41 15 l9 -7 v14 z" fill="{{{{{c}}}}}" {S}/>'
            f'<path d="M41 15 l-9 -7 v14 z" fill="{{{{{c}}}}}" {S}/>'
            f'<circle cx="41" cy="15" r="3" fill="{{{{{d}}}}}" {S}/>')


def glasses(c, d):
    return (f'<circle cx="26" cy="32" r="5" fill="none" stroke="{{{{{c}}}}}" stroke-width="2"/>'
            f'<circle cx="38" cy="32" r="5" fill="none" stroke="{{{{{c}}}}}" stroke-width="2"/>'
            f'<path d="M31 32 h2 M21 31 l-4 -2 M43 31 l4 -2" stroke="{{{{{d}}}}}" '
            f'stroke-width="2" stroke-linecap="round"/>')


def headband(c, d):
    return (f'<path d="M17 24 q15 -10 30 0" fill="none" stroke="{{{{outline}}}}" '
            f'stroke-width="6.5" stroke-linecap="round"/>'
            f'<path d="M17 24 q15 -10 30 0" fill="none" stroke="{{{{{c}}}}}" '
            f'stroke-width="3.5" stroke-linecap="round"/>'
            f'<circle cx="44" cy="20" r="3" fill="{{{{{d}}}}}" {S}/>')


def top_hat(c, d):
    return (f'<rect x="21" y="2" width="22" height="18" rx="2" fill="{{{{{c}}}}}" {S}/>'
            f'<rect x="21" y="13" width="22" height="4" fill="{{{{{d}}}}}"/>'
            f'<rect x="14" y="18" width="36" height="5" rx="2.5" fill="{{{{{c}}}}}" {S}/>')


def beret(c, d):
    return (f'<ellipse cx="29" cy="18" rx="18" ry="7" fill="{{{{{c}}}}}" {S}/>'
            f'<circle cx="29" cy="10" r="2.2" fill="{{{{{d}}}}}" {S}/>')


def headphones(c, d):
    return (f'<path d="M15 30 a17 19 0 0 1 34 0" fill="none" stroke="{{{{outline}}}}" '
            f'stroke-width="5" stroke-linecap="round"/>'
            f'<path d="M15 30 a17 19 0 0 1 34 0" fill="none" stroke="{{{{{c}}}}}" '
            f'stroke-width="2.5" stroke-linecap="round"/>'
            f'<rect x="11" y="25" width="8" height="12" rx="3.5" fill="{{{{{d}}}}}" {S}/>'
            f'<rect x="45" y="25" width="8" height="12" rx="3.5" fill="{{{{{d}}}}}" {S}/>')


def flower(c, d):
    petals = "".join(f'<circle cx="{44 + dx}" cy="{17 + dy}" r="3.4" fill="{{{{{c}}}}}" {S}/>'
                     for dx, dy in ((0, -4), (4, 0), (0, 4), (-4, 0)))
    return petals + f'<circle cx="44" cy="17" r="2.6" fill="{{{{{d}}}}}"/>'


def straw_hat(c, d):
    return (f'<ellipse cx="32" cy="21" rx="23" ry="5" fill="{{{{{c}}}}}" {S}/>'
            f'<path d="M20 21 a12 11 0 0 1 24 0 z" fill="{{{{{c}}}}}" {S}/>'
            f'<path d="M20.5 18 h23" stroke="{{{{{d}}}}}" stroke-width="3"/>')


def sunglasses(c, d):
    return (f'<rect x="19" y="28" width="11" height="7" rx="3" fill="{{{{{c}}}}}" {S}/>'
            f'<rect x="34" y="28" width="11" height="7" rx="3" fill="{{{{{c}}}}}" {S}/>'
            f'<path d="M30 31 h4" stroke="{{{{outline}}}}" stroke-width="2"/>'
            f'<path d="M22 30 l3 -1" stroke="{{{{{d}}}}}" stroke-width="1.5" stroke-linecap="round"/>')


def scarf(c, d):
    return (f'<path d="M19 43 q13 8 26 0 l1 5 q-14 8 -28 0 z" fill="{{{{{c}}}}}" {S}/>'
            f'<path d="M38 48 l3 12 l5 -2 l-3 -11 z" fill="{{{{{d}}}}}" {S}/>')


def leaf_clip(c, d):
    return (f'<path d="M40 18 q8 -10 14 -4 q-4 8 -14 4 z" fill="{{{{{c}}}}}" {S}/>'
            f'<path d="M41 18 q6 -3 11 -3" fill="none" stroke="{{{{{d}}}}}" stroke-width="1.2"/>')


def earmuffs(c, d):
    return (f'<path d="M16 28 a16 18 0 0 1 32 0" fill="none" stroke="{{{{outline}}}}" '
            f'stroke-width="4.5"/><path d="M16 28 a16 18 0 0 1 32 0" fill="none" '
            f'stroke="{{{{{d}}}}}" stroke-width="2"/>'
            f'<circle cx="15" cy="31" r="5.5" fill="{{{{{c}}}}}" {S}/>'
            f'<circle cx="49" cy="31" r="5.5" fill="{{{{{c}}}}}" {S}/>')


def santa_hat(c, d):
    return (f'<path d="M17 24 q4 -20 26 -16 q6 2 8 10 l-6 2 q-2 -6 -6 -6 q4 4 5 10 z" '
            f'fill="{{{{{c}}}}}" {S}/>'
            f'<rect x="14" y="21" width="36" height="6" rx="3" fill="{{{{{d}}}}}" {S}/>'
            f'<circle cx="50" cy="20" r="3.5" fill="{{{{{d}}}}}" {S}/>')


def no_piece(c, d):
    return ""


# Each look: shirt, its shade, hair, skin, trousers, head piece with its two colours.
COMMON = [
    ("shirt", "shirtDark", "hair", "skin", "apronDark", cap, "red", "redDark"),
    ("apron", "apronDark", "hairBlonde", "skin", "woodDark", bow, "pink", "redDark"),
    ("costumeBerry", "costumeBerryDark", "hairBlack", "skinTan", "costumeNavyDark", glasses,
     "outline", "outline"),
    ("gold", "goldDark", "hairRed", "skin", "apronDark", beanie, "costumeMint", "costumeMintDark"),
    ("violet", "violetDark", "hairGrey", "skinDeep", "costumeBlack", top_hat, "costumeBlack",
     "red"),
    ("costumeHoodie", "costumeHoodieDark", "hair", "skinDeep", "greenDark", headphones,
     "silverDark", "costumeBlack"),
]

REGIONS = {
    # Lantern Hills: lantern-lit evenings, warm reds and headbands.
    2: [
        ("red", "redDark", "hairBlack", "skin", "costumeBlack", headband, "gold", "red"),
        ("costumeNavy", "costumeNavyDark", "hair", "skinTan", "woodDark", beret, "red",
         "redDark"),
        ("icoLantern", "orange", "hairBlack", "skinDeep", "costumeNavyDark", flower, "icoSakura",
         "gold"),
        ("costumeMint", "costumeMintDark", "hairGrey", "skin", "apronDark", cap, "costumeNavy",
         "costumeNavyDark"),
    ],
    # Maple Ridge: hikers and autumn colours.
    3: [
        ("icoMaple", "icoMapleDark", "hairRed", "skin", "woodDark", beanie, "icoPine",
         "icoPineDark"),
        ("icoPine", "icoPineDark", "hair", "skinTan", "costumeBlack", leaf_clip, "icoMaple",
         "icoMapleDark"),
        ("icoPumpkin", "orange", "hairBlonde", "skinDeep", "woodDark", scarf, "red", "redDark"),
        ("costumeBurgundy", "costumeBurgundyDark", "hairGrey", "skin", "costumeNavyDark",
         glasses, "woodDark", "woodDark"),
    ],
}

EVENTS = {
    101: [  # cherry blossoms
        ("icoSakura", "icoSakuraDark", "hairBlack", "skin", "costumeNavyDark", flower, "white",
         "icoSakuraDark"),
        ("costumeKimono", "costumeKimonoDark", "hair", "skinTan", "woodDark", bow, "icoSakura",
         "icoSakuraDark"),
        ("costumeLilac", "violetDark", "hairBlonde", "skin", "apronDark", headband, "icoSakura",
         "white"),
    ],
    102: [  # beach party
        ("icoSea", "icoSeaDark", "hairBlonde", "skinTan", "costumeNavyDark", straw_hat,
         "costumeStraw", "red"),
        ("icoLemon", "icoLemonDark", "hair", "skinDeep", "apronDark", sunglasses, "costumeBlack",
         "white"),
        ("costumeHoodie", "costumeHoodieDark", "hairRed", "skin", "icoSeaDark", flower, "red",
         "gold"),
    ],
    103: [  # harvest moon
        ("icoPumpkin", "orange", "hairBlack", "skin", "woodDark", beret, "icoMoon", "goldDark"),
        ("costumeNight", "costumeNightLight", "hairGrey", "skinTan", "costumeBlack", headband,
         "icoMoon", "gold"),
        ("icoCorn", "goldDark", "hair", "skinDeep", "icoPineDark", straw_hat, "costumeStraw",
         "icoPumpkin"),
    ],
    104: [  # snowy night
        ("costumeSky", "costumeSkyDark", "hairBlonde", "skin", "costumeNavyDark", earmuffs,
         "white", "costumeSkyDark"),
        ("red", "redDark", "hairGrey", "skinTan", "costumeBlack", santa_hat, "red", "white"),
        ("icoPine", "icoPineDark", "hairBlack", "skinDeep", "woodDark", scarf, "white", "red"),
    ],
}


def looks():
    for n, look in enumerate(COMMON, 1):
        yield f"Character_Customer_{n}", look
    for region, region_looks in sorted(REGIONS.items()):
        for n, look in enumerate(region_looks, 1):
            yield f"Character_Customer_Region{region}_{n}", look
    for theme, theme_looks in sorted(EVENTS.items()):
        for n, look in enumerate(theme_looks, 1):
            yield f"Character_Customer_Event{theme}_{n:02d}", look


def frame(pose):
    return (ART / f"Customer_{pose}.svg").read_text(encoding="utf-8")


def dress(base, look):
    shirt, shade, hair, skin, trousers, piece, c, d = look
    text = (base.replace("{{shirtDark}}", "{{" + shade + "}}")
            .replace("{{shirt}}", "{{" + shirt + "}}")
            .replace("{{apronDark}}", "{{" + trousers + "}}")
            .replace("{{skin}}", "{{" + skin + "}}"))
    lines = text.split("\n")
    out = []
    for line in lines:
        if HAIR_MARK in line:
            out.append(line.replace(HAIR_MARK, 'fill="{{' + hair + '}}"'))
            drawn = piece(c, d)
            out.extend("  " + part for part in costumes.inner_lines(drawn) if part)
        else:
            out.append(line)
    return "\n".join(out)


def drawings():
    bases = {pose: frame(pose) for pose in POSES}
    for name, look in looks():
        for pose in POSES:
            yield f"{name}_{pose}", dress(bases[pose], look)


def main(argv):
    check = "--check" in argv[1:]
    return costumes.write_or_check(drawings(), check, [], "customers.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv))
