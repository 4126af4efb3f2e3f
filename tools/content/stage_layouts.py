#!/usr/bin/env python3
"""Writes one floor layout per stage, assets/stages/Stage_<stage>.json, from the master data.

Run from anywhere: python3 tools/content/stage_layouts.py [--tables DIR] [--out DIR]. The stage
list, each stage's kind, machine lines, copies per line and the guests and staff its upgrades can
reach all come from the generated tables (StageSet, StageMachine, StageUpgrade,
EventStageUpgrade, Define), so the floors follow whatever stages the tables hold. The output is
deterministic; commit both this script and what it writes.

Every position is a grid cell [x, y]: x grows to the right, y upwards, cell (0, 0) is the
bottom-left corner of the floor. The kitchen is at the top, the pass counters below it and the
dining room with its desks at the bottom; guests come in at the bottom left and leave at the
bottom right.
"""
import argparse
import glob
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))

DINER = 1
DRIVE_THRU = 3

ADD_GUEST = 301
OPEN_DESK = 302
OPEN_GROUP = 304
ADD_CASHIER = 401
ADD_CHEF = 402

SEATS_PER_DESK = 2
MIN_WIDTH = 14
# Spots beyond the staff a stage can reach: a helper cat and room to spread out.
SPARE_STAFF_SPOTS = 2


def load_rows(folder, table):
    path = os.path.join(folder, table + ".json")
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        return json.load(f)["rows"]


def define_value(defines, key, default):
    for row in defines:
        if row["idx"] == key:
            return row["value"]
    return default


def stage_file_name(stage):
    return "Stage_{:02d}.json".format(stage)


def upgrade_sums(upgrades, stage):
    rows = [u for u in upgrades if u["stage"] == stage]
    guests = sum(u["ability_value"] for u in rows if u["ability_type"] == ADD_GUEST)
    desks = sum(1 for u in rows if u["ability_type"] == OPEN_DESK)
    cashiers = sum(u["ability_value"] for u in rows if u["ability_type"] == ADD_CASHIER)
    chefs = sum(u["ability_value"] for u in rows if u["ability_type"] == ADD_CHEF)
    return guests, desks, cashiers, chefs


def layout_of(row, machines, upgrades, part_timers):
    stage = row["stage"]
    kind = row["type"]
    copies = max(1, row["machine_slot_max"])
    lines = sorted((m for m in machines if m["stage"] == stage), key=lambda m: m["machine_num"])
    base_guests = row["customers"][0] if row["customers"] else 0
    added_guests, sub_desk_count, added_cashiers, added_chefs = upgrade_sums(upgrades, stage)
    main_guests = max(1, base_guests + added_guests)
    main_desk_count = (main_guests + SEATS_PER_DESK - 1) // SEATS_PER_DESK
    desk_count = main_desk_count + sub_desk_count

    # Kitchen: two rows of machine lines with a corridor between them; a gap between lines lets
    # the cats through the lower row.
    per_row = (len(lines) + 1) // 2
    kitchen_width = 1 + per_row * (copies + 1)
    desks_per_row = 3
    width = max(MIN_WIDTH, kitchen_width + 1, desks_per_row * 4 + 2)
    desk_rows = (desk_count + desks_per_row - 1) // desks_per_row
    dining_height = 2 + desk_rows * 3
    counter_height = 0 if kind == DINER else 4
    kitchen_height = 6
    height = dining_height + counter_height + kitchen_height + 1

    blocked = set()
    top = height - 1
    corridor = top - 1
    machine_lines = []
    for i, m in enumerate(lines):
        upper = i < per_row
        slot = i if upper else i - per_row
        x0 = 1 + slot * (copies + 1)
        y = top if upper else corridor - 1
        line = {"machine_num": m["machine_num"], "copies": []}
        for c in range(copies):
            cell = [x0 + c, y]
            blocked.add(tuple(cell))
            # The upper row works from the corridor below it, the lower row from the row under it.
            work_y = corridor if upper else y - 1
            line["copies"].append({"cell": cell, "work_spot": [x0 + c, work_y]})
        line["upgrade_anchor"] = [x0, y]
        machine_lines.append(line)

    # Resting spots of the kitchen staff (and of the cashiers who cook on a Diner stage) along
    # the row below the lower machines.
    cashier_count = 1 + added_cashiers + part_timers
    chef_count = 0 if kind == DINER else 1 + added_chefs
    kitchen_staff = cashier_count if kind == DINER else chef_count
    rest_y = corridor - 3
    staff_spots = [[1 + (i % (width - 2)), rest_y - i // (width - 2)]
                   for i in range(kitchen_staff + SPARE_STAFF_SPOTS)]

    pass_sections = []
    cashier_spots = []
    if kind != DINER:
        counter_y = rest_y - 2
        for x in (width // 3, (2 * width) // 3):
            blocked.add((x, counter_y))
            pass_sections.append({"cell": [x, counter_y], "chef_spot": [x, counter_y + 1],
                                  "cashier_spot": [x, counter_y - 1]})
        spots_y = counter_y - 1
        free_x = [x for x in range(1, width - 1) if x not in (width // 3, (2 * width) // 3)]
        cashier_spots = [[free_x[i % len(free_x)], spots_y - i // len(free_x)]
                         for i in range(cashier_count + SPARE_STAFF_SPOTS)]

    # Dining room: desks in rows of three, a table cell with a seat on each side and the
    # cashier's order spot above each seat.
    desks = []
    for d in range(desk_count):
        column, desk_row = d % desks_per_row, d // desks_per_row
        tx = 3 + column * 4
        ty = 2 + desk_row * 3
        blocked.add((tx, ty))
        desks.append({
            "cell": [tx, ty],
            "seats": [[tx - 1, ty], [tx + 1, ty]],
            "order_spots": [[tx - 1, ty + 1], [tx + 1, ty + 1]],
            "tip_anchors": [[tx, ty], [tx, ty]],
        })

    return {
        "stage": stage,
        "type": kind,
        "grid": {"width": width, "height": height, "cell_size": 1.0},
        "blocked": [list(c) for c in sorted(blocked)],
        "entrance": [0, 0],
        "exit": [width - 1, 0],
        "event_staff_spot": [width - 2, rest_y],
        "staff_spots": staff_spots,
        "cashier_spots": cashier_spots,
        "desks": desks[:main_desk_count],
        "sub_desks": desks[main_desk_count:],
        "pass_sections": pass_sections,
        "machine_lines": machine_lines,
        "camera": {"min_x": -width / 2.0, "max_x": width / 2.0,
                   "min_y": -height / 2.0, "max_y": height / 2.0},
    }


# ---------------------------------------------------------------- customer groups
# A group wing on the right of the floor: one desk per customer group, seats around it, and one
# road lane per group along the right edge, where the group's vehicle drives up from below the
# floor, parks beside its desk and drives on out over the top without crossing another's lane.

GROUP_SEATS = 3
# The desks' columns; the road lanes come on top.
GROUP_DESK_COLUMNS = 4
GROUP_ROW_HEIGHT = 4
# How far beyond the floor the vehicles appear and vanish, in cells.
GROUP_ROAD_MARGIN = 3


def group_count(row, upgrades):
    """Customer groups the stage can reach: its start count and every group upgrade."""
    start = row["customers"][2] if len(row["customers"]) > 2 else 0
    opened = sum(1 for u in upgrades if u["stage"] == row["stage"] and u["ability_type"] == OPEN_GROUP)
    return start + opened


def add_group_wing(layout, groups):
    """Widens the floor by the group wing and adds its desks; other places keep their cells."""
    if groups <= 0:
        return
    grid = layout["grid"]
    x0 = grid["width"]
    width = x0 + GROUP_DESK_COLUMNS + groups
    height = grid["height"]
    if 2 + groups * GROUP_ROW_HEIGHT > height:
        sys.exit("stage {}: {} customer groups do not fit beside a floor {} cells high".format(
            layout["stage"], groups, height))
    cx = x0 + 2
    blocked = {tuple(c) for c in layout["blocked"]}
    group_desks = []
    for g in range(groups):
        cy = 2 + g * GROUP_ROW_HEIGHT
        blocked.add((cx, cy))
        park_y = cy
        road_x = x0 + GROUP_DESK_COLUMNS + g
        group_desks.append({
            "desk": {
                "cell": [cx, cy],
                "seats": [[cx - 1, cy], [cx + 1, cy], [cx, cy - 1]],
                "order_spots": [[cx - 1, cy + 1], [cx + 1, cy + 1], [cx - 1, cy - 1]],
                "tip_anchors": [[cx, cy], [cx, cy], [cx, cy]],
            },
            # The vehicle's seats while it is parked at the end of its way in.
            "vehicle_seats": [[road_x, park_y + 1], [road_x, park_y], [road_x, park_y - 1]],
            "enter_path": [[road_x, -GROUP_ROAD_MARGIN], [road_x, park_y]],
            "exit_path": [[road_x, park_y], [road_x, height + GROUP_ROAD_MARGIN]],
        })
    grid["width"] = width
    layout["blocked"] = [list(c) for c in sorted(blocked)]
    layout["group_desks"] = group_desks
    layout["camera"] = {"min_x": -width / 2.0, "max_x": width / 2.0,
                        "min_y": -height / 2.0, "max_y": height / 2.0}


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--tables", default=os.path.join(ROOT, "assets", "tables"))
    parser.add_argument("--out", default=os.path.join(ROOT, "assets", "stages"))
    args = parser.parse_args()

    stages = load_rows(args.tables, "StageSet")
    if not stages:
        sys.exit("no StageSet rows in " + args.tables)
    machines = load_rows(args.tables, "StageMachine")
    upgrades = load_rows(args.tables, "StageUpgrade") + load_rows(args.tables, "EventStageUpgrade")
    part_timers = define_value(load_rows(args.tables, "Define"), "event_rapidcat_max_count", 0)

    os.makedirs(args.out, exist_ok=True)
    written = set()
    for row in stages:
        event = row["stage"] > 10000
        layout = layout_of(row, machines, upgrades, part_timers if event else 0)
        add_group_wing(layout, group_count(row, upgrades))
        name = stage_file_name(row["stage"])
        with open(os.path.join(args.out, name), "w", encoding="utf-8", newline="\n") as f:
            json.dump(layout, f, indent=1, sort_keys=True)
            f.write("\n")
        written.add(name)
    # A stage dropped from the tables takes its floor with it.
    for old in glob.glob(os.path.join(args.out, "Stage_*.json")):
        if os.path.basename(old) not in written:
            os.remove(old)
    print("wrote {} stage layouts to {}".format(len(written), args.out))


if __name__ == "__main__":
    main()
