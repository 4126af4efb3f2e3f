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
import math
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


# ---------------------------------------------------------------- drive-through

ADD_CAR = 303
# Path time between queued cars on the entry lane and on the order lane (one cell is one unit).
CAR_ENTER_SPACING = 4.0
CAR_ORDER_SPACING = 3.25
# Path time each lane keeps spare beyond its last car's place.
LANE_SPARE = 1
# Rows above the pick-up stop that carry a served car out at the top.
EXIT_ROWS = 2


def max_cars(row, upgrades):
    base = row["customers"][1] if len(row["customers"]) > 1 else 0
    added = sum(u["ability_value"] for u in upgrades
                if u["stage"] == row["stage"] and u["ability_type"] == ADD_CAR)
    return base + added


def add_drive_through(layout, row, upgrades):
    """Puts a car lane outside the floor's right wall, with room for every car the stage and its
    upgrades bring.

    The lane winds up and down in legs one column apart, the legs separated by a column of curb
    open only where the lane turns, so a car's shortest way is the lane itself and nobody on foot
    can step onto it. On the leg along the wall cars drive up past the order window, low by the
    dining room, to the pick-up window at the height of the pass counters, so the cashier carries
    a car's food no farther than a guest's, and leave at the top. The cashiers serve them from the
    floor's last column, through the wall.
    """
    cars = max(1, max_cars(row, upgrades))
    width = layout["grid"]["width"]
    height = layout["grid"]["height"]
    wall = width
    inner = width + 1
    # The order lane runs straight up the wall: one place per car, CAR_ORDER_SPACING apart.
    order_time = max(2, math.ceil(CAR_ORDER_SPACING * (cars - 1)) + LANE_SPARE)
    counters = [s["cashier_spot"][1] for s in layout["pass_sections"]]
    pick_up_row = max(counters) if counters else height // 2
    receive = max(order_time, pick_up_row)
    order = receive - (order_time - 1)
    if receive > height - 1 - EXIT_ROWS:
        sys.exit("stage {}: the floor is {} rows high, too low for an order lane of {} cars"
                 .format(row["stage"], height, cars))
    # Legs until the entry lane holds every car; a turn cuts two cells off its corners.
    enter_time = math.ceil(CAR_ENTER_SPACING * (cars - 1)) + LANE_SPARE + 1
    legs = 2
    while (legs - 1) * (height - 1) + order < enter_time:
        legs += 1

    blocked = {tuple(c) for c in layout["blocked"]}
    lane = set()
    for y in range(height):
        blocked.add((wall, y))
    for k in range(legs):
        x = inner + 2 * k
        for y in range(height):
            lane.add((x, y))
        if k + 1 < legs:
            # Leg k goes up when k is even, down when odd: they meet at the bottom, then the top.
            turn_y = 0 if k % 2 == 0 else height - 1
            for y in range(height):
                if y == turn_y:
                    lane.add((x + 1, y))
                else:
                    blocked.add((x + 1, y))
    outermost = legs - 1
    new_width = width + 2 * legs
    layout["grid"]["width"] = new_width
    layout["blocked"] = [list(c) for c in sorted(blocked)]
    layout["camera"]["min_x"] = -new_width / 2.0
    layout["camera"]["max_x"] = new_width / 2.0
    layout["drive_through"] = {
        "cell": [wall, order],
        "value_effect": [wall, receive],
        "order_stop": [inner, order],
        "receive_stop": [inner, receive],
        "staff_spot": [width - 1, order],
        "receive_staff_spot": [width - 1, receive],
        # The outermost leg runs up when its number is even, so cars enter at its start.
        "car_entrance": [inner + 2 * outermost, 0 if outermost % 2 == 0 else height - 1],
        "car_exit": [inner, height - 1],
        "lane": [list(c) for c in sorted(lane)],
    }
    return layout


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
        if row["type"] == DRIVE_THRU:
            layout = add_drive_through(layout, row, upgrades)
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
