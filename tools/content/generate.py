#!/usr/bin/env python3
"""Writes the master data in assets/tables/ from the formulas below.

Run from anywhere: python3 tools/content/generate.py [--out DIR]. The output is deterministic, so
running it twice gives the same files; commit both this script and what it writes. Other content
scripts read the stages from here: `import generate` and call `generate.stage_list()`.
"""
import argparse
import datetime
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import texts  # noqa: E402
import tutorials  # noqa: E402

LANGS = ("en", "ko", "ja", "es", "ptbr")

# --- Define --------------------------------------------------------------------------------------
STEP_LEVELS = [10, 25, 50, 75, 100, 150]          # machine value doubles at these levels
SLOT_ADD = [10, 25, 50]                            # one more machine copy (main play)
EVENT_SLOT_ADD = [5, 15, 30]                       # one more machine copy (event play)

DEFINE = [
    ("offline_reward_max_time", 7200),
    ("offline_reward_min_time", 300),
    ("piggybank_get_count", 5),
    ("piggybank_full_count", 600),
    ("piggybank_purchase_min_count", 200),
    ("Shop_currency_gem_promotion_switch", 1),
    ("crew_move_speed", 200),
    ("customer_move_speed", 150),
    ("crew_order_time", 2),
    ("customer_type_count", 6),
    ("car_type_count", 4),
    ("costume_ability204_value", 300),
    ("costume_ability403_value", 200),
    ("tip_value", 1),
    ("machine_work_time", 2),
    ("hit_menu_rate", 40),
    ("hit_menu_activetime", 300),
    ("hit_menu_cooltime", 900),
    ("booster_ad_value", 200),
    ("booster_ad_time", 900),
    ("appopen_ad_first_stage", 3),
    ("force_update_version", 0),
    ("shop_ad_suitcase_cooltime", 1800),
    ("shop_ad_suitcase_idx1", 100001),
    ("shop_ad_suitcase_idx2", 100001),
    ("shop_ad_suitcase_idx3", 100002),
    ("supply_ad_appear_stage", 2),
    ("supply_ad_appear_cooltime", 240),
    ("supply_ad_appear_holdtime", 30),
    ("supply_ad_money_value", 300),
    ("supply_ad_gem_value", 3),
    ("invite_appear_timer", 600),
    ("invite_appear_cooltime", 1800),
    ("tier1_min_count", 2),
    ("tier1_max_count", 3),
    ("tier2_min_count", 1),
    ("tier2_max_count", 2),
    ("tier3_min_count", 0),
    ("tier3_max_count", 1),
    ("helped_min_count", 1),
    ("helped_max_count", 3),
    ("helped_reward_gem", 2),
    ("event_clear_cost_increment", 1100),
    ("event_rapidcat_apeeartime", 180),
    ("event_rapidcat_cooltime", 900),
    ("event_rapidcat_max_count", 3),
    ("event_rapidcat_ability_type", 202),
    ("event_rapidcat_ability_value", 100),
    ("event_rapidcat_ad_activetime", 600),
    ("event_machine1_cost_increment_lv1", 1180),
    ("event_machine1_cost_increment_lv10", 1140),
    ("event_machine1_cost_increment_lv25", 1110),
    ("event_gacha_tutorial_machine_time", 3),
    ("event_tutorial_end_booster_reward", 1),
]
DEFINE += [("machine_value_doubleup_%d" % (i + 1), v) for i, v in enumerate(STEP_LEVELS)]
DEFINE += [("machine_slot_add_%d" % (i + 1), v) for i, v in enumerate(SLOT_ADD)]
DEFINE += [("event_machine_slot_add_%d" % (i + 1), v) for i, v in enumerate(EVENT_SLOT_ADD)]

# --- Stages --------------------------------------------------------------------------------------
DINER, RESTAURANT, DRIVE_THRU = 1, 2, 3

# The floor a stage is built around. A Diner's cashiers cook (no chef); a group stage is a
# restaurant whose 304 upgrades open group desks; a drive-through runs cars.
KIND_TYPE = {"diner": DINER, "restaurant": RESTAURANT, "group": RESTAURANT,
             "drive_thru": DRIVE_THRU}

# The HUD's next-chapter button, the region map and the region cover all count seven stages to
# a region: stage 7k is the last of region k.
STAGES_PER_REGION = 7

# Dishes each region cooks, in menu order; a stage's machines take consecutive dishes from its
# region's list, wrapping round.
REGION_DISHES = {1: list(range(1, 20)), 2: list(range(20, 41)), 3: list(range(53, 73))}
# Event stages count through the whole menu from their theme's first dish, wrapping round.
EVENT_DISHES = list(range(1, 53))

# Main road: stage, kind, machines, top level, copies per line, start customers [guests, cars,
# groups], first dish (of its region's list), cost factor, first production time. A machine's
# level-1 value is ten times the same machine's on the stage before. The cost factors were tuned
# with tools/economy-table so that stage 1 takes about 20 minutes and each later stage about 8 %
# longer than the one before.
MAIN_ROAD = [
    # Region 1, Whisker Harbor
    (1, "diner", 4, 25, 2, [2, 0, 0], 1, 0.74, 2),
    (2, "restaurant", 5, 50, 3, [3, 0, 0], 5, 0.55, 2),
    (3, "group", 5, 50, 3, [3, 0, 0], 9, 0.72, 2),
    (4, "drive_thru", 6, 75, 3, [1, 2, 0], 13, 0.85, 2),
    (5, "group", 6, 75, 4, [4, 0, 0], 15, 0.95, 3),
    (6, "restaurant", 6, 75, 4, [4, 0, 0], 3, 0.993, 3),
    (7, "group", 7, 100, 4, [4, 0, 0], 10, 1.287, 3),
    # Region 2, Lantern Hills
    (8, "diner", 5, 75, 3, [3, 0, 0], 20, 1.069, 2),
    (9, "restaurant", 6, 100, 4, [4, 0, 0], 23, 1.638, 3),
    (10, "drive_thru", 7, 100, 4, [2, 2, 0], 28, 1.695, 2),
    (11, "group", 7, 150, 4, [4, 0, 0], 32, 2.801, 3),
    (12, "restaurant", 7, 150, 4, [5, 0, 0], 20, 3.006, 3),
    (13, "drive_thru", 8, 150, 4, [2, 3, 0], 26, 3.451, 2),
    (14, "group", 8, 150, 4, [5, 0, 0], 33, 3.617, 3),
    # Region 3, Maple Ridge
    (15, "diner", 6, 100, 3, [3, 0, 0], 53, 2.05, 2),
    (16, "restaurant", 7, 150, 4, [5, 0, 0], 56, 4.221, 3),
    (17, "drive_thru", 7, 150, 4, [2, 3, 0], 60, 4.918, 2),
    (18, "group", 8, 150, 4, [5, 0, 0], 63, 5.019, 3),
    (19, "restaurant", 8, 150, 4, [6, 0, 0], 66, 5.177, 3),
    (20, "drive_thru", 8, 150, 4, [3, 3, 0], 54, 5.785, 3),
    (21, "group", 8, 150, 4, [6, 0, 0], 65, 6.336, 3),
]
FIRST_STAGE_VALUE = 4
STAGE_VALUE_GROWTH = 10


def region_of(stage):
    return (stage - 1) // STAGES_PER_REGION + 1


def main_stage(stage, kind, machines, top, copies, customers, dish, cost, prod):
    region = region_of(stage)
    pool = REGION_DISHES[region]
    return dict(stage=stage, region=region, kind=kind, type=KIND_TYPE[kind], machines=machines,
                top=top, copies=copies, customers=customers, groups=kind == "group",
                dishes=[pool[(pool.index(dish) + i) % len(pool)] for i in range(machines)],
                value=FIRST_STAGE_VALUE * STAGE_VALUE_GROWTH ** (stage - 1), cost=cost, prod=prod)


def event_stage(stage, region, kind, machines, customers, dish, cost):
    return dict(stage=stage, region=region, kind=kind, type=KIND_TYPE[kind], machines=machines,
                top=50, copies=3, customers=customers, groups=kind == "group",
                dishes=[EVENT_DISHES[(dish - 1 + i) % len(EVENT_DISHES)] for i in range(machines)],
                value=10, cost=cost, prod=2)


STAGES = [main_stage(*row) for row in MAIN_ROAD]
EVENT_THEMES = [101, 102, 103, 104]
EVENT_STAGES = [
    event_stage(10001, 101, "restaurant", 4, [3, 0, 0], 41, 1.1),
    event_stage(10002, 102, "drive_thru", 5, [1, 2, 0], 44, 0.98),
    event_stage(10003, 103, "group", 5, [3, 0, 0], 47, 1.2),
    event_stage(10004, 104, "diner", 5, [3, 0, 0], 50, 0.88),
]

VALUE_INCREMENT = 1080       # +8 % a level between the steps
# Price growth a level: stages with more levels grow their prices more gently, so that the value
# doublings at the step levels keep up with them.
COST_INCREMENT_BY_TOP = {25: 1140, 50: 1120, 75: 1100, 100: 1090, 150: 1075}
MACHINE_VALUE_GROWTH = 3     # each later machine sells for three times the one before
FIRST_UPGRADE_COST = 5       # level-up from 1 costs this many portions of the level-1 value
INSTALL_COST = 40            # opening machine n (n >= 2) costs this many portions of its value


def machines_of(st):
    rows = []
    for n in range(1, st["machines"] + 1):
        dish = st["dishes"][n - 1]
        value = int(st["value"] * MACHINE_VALUE_GROWTH ** (n - 1))
        upgrade = int(value * FIRST_UPGRADE_COST * st["cost"])
        cost_increment = COST_INCREMENT_BY_TOP[st["top"]]
        install = 0 if n == 1 else int(value * INSTALL_COST * st["cost"])
        # Later machines take a little longer to cook; work_type 2 machines cool down after use.
        prod = st["prod"] + (n - 1)
        work_type = 2 if (n == st["machines"] and st["type"] != DINER) else 1
        # On a Diner the cashiers cook, so every machine is worked by cashiers (type 1).
        machine_type = 1 if st["type"] == DINER else 2
        rows.append({
            "stage": st["stage"], "machine_num": n, "machine_type": machine_type, "menu_idx": dish,
            "name": "str_menu_%d" % dish, "install_cost": str(install), "manufacture_time": prod,
            "value": str(value), "value_increment": VALUE_INCREMENT, "upgrade_cost": str(upgrade),
            "cost_increment": cost_increment, "work_type": work_type,
        })
    return rows


def level_price(row, level):
    """Level-up price from `level`, main-play curve (enough for placing stage-upgrade costs)."""
    price = int(row["upgrade_cost"])
    for _ in range(2, level + 1):
        price = max(price * row["cost_increment"] // 1000, price + 1)
    return price


def upgrade_plan(st):
    """The stage's one-time upgrades in buying order, as (effect, target, value); 15-30 of them."""
    n = st["machines"]
    plan = []  # (effect, target, value)
    plan.append((301, 0, 1))
    plan.append((401, 0, 1))
    plan.append((101, 1, 2))
    if st["type"] != DINER:
        plan.append((402, 0, 1))
    plan.append((201, 1, 80))
    if st["type"] == DRIVE_THRU:
        plan.append((303, 0, 1))
    plan.append((302, 1, 0))
    plan.append((501, 0, 120))
    for m in range(2, n + 1):
        plan.append((101, m, 2))
        if m % 2 == 0:
            plan.append((201, m, 80))
    plan.append((301, 0, 1))
    if st["groups"]:
        plan.append((304, 0, 0))
    if st["type"] != DINER:
        plan.append((502, 0, 120))
        plan.append((402, 0, 1))
    plan.append((401, 0, 1))
    if st["type"] == DRIVE_THRU:
        plan.append((303, 0, 1))
    plan.append((302, 2, 0))
    plan.append((102, 0, 2))
    if st["groups"]:
        plan.append((304, 0, 0))
    plan.append((301, 0, 2))
    plan.append((102, 0, 2))
    while len(plan) < 15:
        plan.append((102, 0, 2))
    return plan[:30]


def upgrades_of(st, machines):
    """The upgrade rows, priced to follow the machines' level prices."""
    plan = upgrade_plan(st)
    # Prices run geometrically from a few first level-ups to a late level-up of the last machine.
    top = st["top"]
    first = level_price(machines[0], 2) * 3
    last = level_price(machines[-1], top - 1) * 2
    count = len(plan)
    rows = []
    for i, (effect, target, value) in enumerate(plan):
        cost = int(first * (last / first) ** (i / (count - 1)))
        rows.append({
            "stage": st["stage"], "order": i + 1, "title": "str_upgrade_title_%d" % effect,
            "desc": "str_upgrade_desc_%d" % effect, "icon": "Dynamic_Icon_Upgrade_%d" % effect,
            "ability_type": effect, "ability_target": target, "ability_value": value,
            "cost": str(cost),
        })
    return rows


def stage_list():
    """Every stage as a floor needs it: the main road in order, then the event stages.

    Other content scripts read this (import generate; generate.stage_list()) rather than the
    tables, so a floor and its master data come from the same numbers. Each entry:
      stage, region, event (bool), kind ("diner", "restaurant", "group", "drive_thru"),
      type (StageSet type: 1 Diner, 2 Restaurant, 3 DriveThru), machines (lines, numbered 1..n),
      copies (machine_slot_max: copies a line can grow to), dishes (menu idx of each line),
      customers (start [guests, cars, groups]), sub_desks (the sub-desk numbers its 302 upgrades
      open, in buying order), groups (customer groups at the end: start count plus its 304
      upgrades), guests / cars / cashiers / chefs (how many there are once every upgrade is
      bought), chef (whether the stage has chefs; a Diner's cashiers cook).
    """
    out = []
    for st in STAGES + EVENT_STAGES:
        plan = upgrade_plan(st)

        def total(effect):
            return sum(value for e, _, value in plan if e == effect)
        chef = st["type"] != DINER
        out.append({
            "stage": st["stage"], "region": st["region"], "event": st in EVENT_STAGES,
            "kind": st["kind"], "type": st["type"], "machines": st["machines"],
            "copies": st["copies"], "dishes": list(st["dishes"]),
            "customers": list(st["customers"]),
            "sub_desks": [target for e, target, _ in plan if e == 302],
            "groups": st["customers"][2] + sum(1 for e, _, _ in plan if e == 304),
            "guests": st["customers"][0] + total(301), "cars": st["customers"][1] + total(303),
            "cashiers": 1 + total(401), "chefs": (1 + total(402)) if chef else 0, "chef": chef,
        })
    return out


def stage_set_of(st, event):
    clear_key = 0
    clear_count = 0
    if not event:
        # The last stage of a region gives a gold key, every other one two silver keys.
        last_of_region = st["stage"] % STAGES_PER_REGION == 0
        clear_key, clear_count = (2, 1) if last_of_region else (1, 2)
    specific = -1 if st["region"] == 1 else 4
    if event:
        specific = 3
    return {
        "stage": st["stage"], "region": st["region"], "stage_name": "str_stage_%d" % st["stage"],
        "stage_icon": "Renovate_Icon_Stage_%d" % st["stage"], "type": st["type"],
        "crew1_prefab": "Character_Cashier",
        "crew2_prefab": "" if st["type"] == DINER else "Character_Chef",
        "machine_max_lv": st["top"], "machine_slot_max": st["copies"],
        "bonus_gem": 0 if event else 2,
        "clear_reward_suitcasekey_idx": clear_key, "clear_reward_suitcasekey_count": clear_count,
        "specific_customer_count": specific, "customers": st["customers"],
    }


# --- Feature unlocks: (type, open_stage, open_upgrade_order) -------------------------------------
CONTENTS_OPEN = [
    (1, 2, 3),     # ability
    (2, 1, 9),     # costume
    (3, 2, 6),     # featured dish
    (4, 1, 4),     # boost
    (5, 2, -1),    # ad-supply bubble
    (6, 1, 6),     # shop
    (7, 3, -1),    # packages
    (8, 3, 5),     # helpers
    (9, 2, 10),    # review prompt
    (10, 4, 3),    # event open
    (11, 4, 3),    # event map
    (12, 10001, 3),  # event package, on the first event stage
]


def costumes():
    rows = []
    # Special abilities switch on at grades 3, 4, 7 and 11: pick themes per part.
    themes = {
        1: [(202, 5), (203, 3), (305, 3), (101, 0)],
        2: [(205, 5), (306, 5), (204, 5), (101, 0)],
        3: [(201, 5), (206, 5), (403, 5), (101, 0)],
    }
    alt = {
        1: [(303, 10), (402, 10), (203, 5), (101, 0)],
        2: [(304, 10), (205, 8), (306, 10), (101, 0)],
        3: [(301, 10), (302, 10), (401, 10), (101, 0)],
    }
    for idx in sorted(texts.COSTUMES):
        part = 1 + (idx - 101) // 11
        pos = (idx - 101) % 11
        abilities = themes[part] if pos % 2 == 0 else alt[part]
        # Later costumes of a part are a little stronger.
        scale = 1 + pos // 4
        row = {"idx": idx, "name": "str_costume_%d" % idx, "parts": part}
        for i, (kind, value) in enumerate(abilities, start=1):
            row["special_ability%d_type" % i] = kind
            row["special_ability%d_value" % i] = value * scale
        row["icon_basic"] = "Costume_%d" % idx
        row["icon_revolution"] = "Costume_%d_Revolution" % idx
        rows.append(row)
    return rows


def costume_upgrades():
    rows = []
    for grade in range(1, 12):
        rows.append({
            "grade": grade, "grade_name": "str_grade%d" % grade, "max_level": 10 + 5 * grade,
            "value": 5 * grade, "value_add": grade, "upgrade_cost": 5 * grade,
            "upgrade_cost_add": 2 + grade,
        })
    return rows


def costume_merges():
    rows = []
    for step in range(1, 11):
        same = step in (3, 6, 10)
        rows.append({
            "step": step, "ingredient_costume_type": 1 if same else 2, "costume_type_grade": step,
            "costume_count": 1 if step <= 2 else 2,
        })
    return rows


def suitcases():
    def box(idx, weights, fixed_count, fixed_grade, icon):
        row = {"idx": idx, "name": "str_suitcase_%d" % idx}
        for g in range(1, 12):
            row["grade%d_ratio" % g] = weights.get(g, 0)
        row.update({"fixed_count": fixed_count, "fixed_grade": fixed_grade, "icon": icon,
                    "prefab": "UI/Suitcase/" + icon})
        return row
    return [
        box(100001, {1: 700, 2: 250, 3: 50}, 0, 0, "Suitcase_Ad"),
        box(100002, {1: 450, 2: 380, 3: 150, 4: 20}, 10, 3, "Suitcase_Silver"),
        box(100003, {2: 400, 3: 400, 4: 170, 7: 30}, 10, 4, "Suitcase_Gold"),
        box(1100001, {2: 350, 3: 420, 4: 200, 7: 30}, 8, 4, "Suitcase_Event"),
    ]


def event_calendar():
    """Back-to-back stage-map events, 21 days open then a 7-day pause, from late 2025 to 2029."""
    rows = []
    start = datetime.datetime(2025, 12, 29)
    idx = 1
    while start.year < 2029:
        end = start + datetime.timedelta(days=21) - datetime.timedelta(seconds=1)
        rows.append({"idx": idx, "name": "event_%d" % idx, "start_date": us_date(start),
                     "end_date": us_date(end), "type": 1, "reward_group": "",
                     "icon": "Event_Icon_%d" % EVENT_THEMES[(idx - 1) % len(EVENT_THEMES)]})
        start += datetime.timedelta(days=28)
        idx += 1
    return rows


def us_date(t):
    hour = t.hour % 12 or 12
    return "%d/%d/%d %d:%02d:%02d %s" % (t.month, t.day, t.year, hour, t.minute, t.second,
                                         "AM" if t.hour < 12 else "PM")


def event_missions(event_machines):
    rows = []
    for theme, st in zip(EVENT_THEMES, EVENT_STAGES):
        stage = st["stage"]
        n = st["machines"]
        plan = [(2, 1, 5), (2, 2, 5), (1, 1, 2), (2, 3, 10), (3, 0, 10), (1, 2, 2),
                (2, n, 15), (3, 0, 25), (1, 1, 3), (3, 0, 50)]
        for order, (kind, target, count) in enumerate(plan, start=1):
            if order % 5 == 0:
                normal = (3, 101 + (theme - 101) * 3 + order // 5, 3, 1)
            elif order % 2 == 0:
                normal = (2, 3, 1, 1)
            else:
                normal = (1, 2, 1, 10)
            premium = (1, 2, 1, 30) if order % 3 else (3, 110 + (theme - 101), 4, 1)
            rows.append({
                "theme": theme, "order": order, "mission_type": kind, "mission_stage": stage,
                "mission_target": target, "mission_count": count,
                "normal_element_type": normal[0], "normal_element_idx": normal[1],
                "normal_element_grade": normal[2], "normal_element_count": normal[3],
                "premium_element_type": premium[0], "premium_element_idx": premium[1],
                "premium_element_grade": premium[2], "premium_element_count": premium[3],
                "honor_grade": 1 + (order - 1) // 4,
            })
    return rows


def localize(extra_keys):
    rows = {}

    def add(key, values):
        assert key not in rows, key
        assert len(values) == 5, key
        en, ko, ja, es, ptbr = values
        rows[key] = {"idx": key, "ko": ko, "en": en, "ja": ja, "es": es, "ptbr": ptbr}

    for key, values in texts.UI.items():
        add(key, values)
    for key, values in texts.OPTION_SCREENS.items():
        add(key, values)
    for key, values in texts.HUD_CAPTIONS.items():
        add(key, values)
    for g, values in texts.GRADES.items():
        add("str_grade%d" % g, values)
    for t, values in texts.MISSION_TYPES.items():
        add("str_name_mission_type%d" % t, values)
    for t, values in texts.SPECIAL_ABILITIES.items():
        add("str_name_special_ability%d" % t, values)
    for i, values in enumerate(texts.HELPED_TITLES, start=1):
        add("str_helped_cat_title%d" % i, values)
    for name, values in texts.LANGUAGE_NAMES.items():
        add("str_popup_option_language_" + name, values)
    for r, values in texts.REGIONS.items():
        add("str_region_%d" % r, values)
    for t, values in texts.EVENT_THEMES.items():
        add("str_event_theme_%d" % t, values)
    for s, values in texts.STAGES.items():
        add("str_stage_%d" % s, values)
    for m, values in texts.MENUS.items():
        add("str_menu_%d" % m, values)
    for c, values in texts.COSTUMES.items():
        add("str_costume_%d" % c, values)
    for h, values in texts.HELPERS.items():
        add("str_helper_%d" % h, values)
    for a, values in texts.ABILITIES.items():
        add("str_ability_desc_%d" % a, values)
    for e, values in texts.UPGRADE_TITLES.items():
        add("str_upgrade_title_%d" % e, values)
    for e, values in texts.UPGRADE_DESCS.items():
        add("str_upgrade_desc_%d" % e, values)
    for key, values in texts.OTHER.items():
        add(key, values)
    for key, values in texts.COSTUME_SCREENS.items():
        add(key, values)
    for key, values in texts.SHOP_SCREENS.items():
        add(key, values)
    for key, values in texts.EVENT_AND_ACCOUNT_SCREENS.items():
        add(key, values)
    for key, values in texts.TUTORIAL.items():
        add(key, values)
    missing = sorted(k for k in extra_keys if k and k not in rows)
    assert not missing, "texts missing for: %s" % missing
    return list(rows.values())


def build():
    t = {}
    t["Define"] = [{"idx": k, "value": v} for k, v in DEFINE]
    t["Region"] = ([{"region": r, "region_name": "str_region_%d" % r,
                     "region_icon": "Renovate_Icon_Region_%d" % r} for r in texts.REGIONS] +
                   [{"region": th, "region_name": "str_event_theme_%d" % th,
                     "region_icon": "Renovate_Icon_Event_%d" % th} for th in EVENT_THEMES])
    t["StageSet"], t["StageMachine"], t["StageUpgrade"], t["EventStageUpgrade"] = [], [], [], []
    for st in STAGES:
        ms = machines_of(st)
        t["StageSet"].append(stage_set_of(st, False))
        t["StageMachine"] += ms
        t["StageUpgrade"] += upgrades_of(st, ms)
    for st in EVENT_STAGES:
        ms = machines_of(st)
        t["StageSet"].append(stage_set_of(st, True))
        t["StageMachine"] += ms
        t["EventStageUpgrade"] += upgrades_of(st, ms)
    t["Menu"] = [{"idx": m, "name": "str_menu_%d" % m, "icon": "Menu_Icon_%d" % m}
                 for m in sorted(texts.MENUS)]
    t["ContentsOpen"] = [{"idx": i, "open_stage": s, "open_upgrade_order": o,
                          "tutorial_whether": 1 if i in (1, 2, 3, 4, 8, 10) else 0}
                         for i, s, o in CONTENTS_OPEN]
    t["AbilityInfo"] = []
    ability_numbers = {  # unlock, max level, value, value_add, upgrade cost, cost add
        1: (30, 20, 5, 2), 2: (40, 10, 5, 2), 3: (50, 10, 10, 10), 4: (40, 20, 110, 10),
        5: (40, 20, 110, 10), 6: (50, 10, 110, 10), 7: (50, 10, 110, 10), 8: (30, 10, 105, 5),
        9: (40, 20, 110, 10),
    }
    for idx, (unlock, top, value, add) in ability_numbers.items():
        t["AbilityInfo"].append({"idx": idx, "desc": "str_ability_desc_%d" % idx,
                                 "icon": "Ability_Icon_%d" % idx, "unlock_cost": unlock,
                                 "max_level": top, "value": value, "value_add": add,
                                 "upgrade_cost": unlock // 2, "upgrade_cost_add": 5})
    t["CostumeInfo"] = costumes()
    t["CostumeUpgrade"] = costume_upgrades()
    t["CostumeMerge"] = costume_merges()
    t["Currency"] = [{"idx": 1, "name": "str_currency_1", "img": "Currency_Money"},
                     {"idx": 2, "name": "str_currency_2", "img": "Currency_Gem"}]
    t["ItemInfo"] = [{"idx": i, "name": "str_item_%d" % i, "icon": icon}
                     for i, icon in ((1, "Item_Key_Silver"), (2, "Item_Key_Gold"),
                                     (3, "Item_Key_Event"))]
    t["Suitcase"] = suitcases()
    # Row 101 is the suitcase opened by watching an ad: the shop looks it up by that number.
    t["ShopSuitCase"] = [
        {"idx": 101, "name": "str_shop_suitcase_1", "suitcase_idx": 100001, "key_idx": 0,
         "price_type": 2, "price": 0, "type": 1},
        {"idx": 2, "name": "str_shop_suitcase_2", "suitcase_idx": 100002, "key_idx": 1,
         "price_type": 1, "price": 60, "type": 1},
        {"idx": 3, "name": "str_shop_suitcase_3", "suitcase_idx": 100003, "key_idx": 2,
         "price_type": 1, "price": 300, "type": 1},
        {"idx": 4, "name": "str_shop_suitcase_4", "suitcase_idx": 1100001, "key_idx": 3,
         "price_type": 1, "price": 200, "type": 2},
    ]
    t["ShopBoost"] = [
        {"idx": 1, "name": "str_boost_1", "type": 2, "boost_multiple": 200, "active_time": 1800,
         "price": 30, "icon": "Shop_Boost_2x"},
        {"idx": 2, "name": "str_boost_2", "type": 2, "boost_multiple": 300, "active_time": 3600,
         "price": 120, "icon": "Shop_Boost_3x"},
        {"idx": 3, "name": "str_boost_3", "type": 1, "boost_multiple": 100, "active_time": 3600,
         "price": 20, "icon": "Shop_Money_S"},
        {"idx": 4, "name": "str_boost_4", "type": 1, "boost_multiple": 100, "active_time": 4 * 3600,
         "price": 70, "icon": "Shop_Money_M"},
        {"idx": 5, "name": "str_boost_5", "type": 1, "boost_multiple": 100,
         "active_time": 12 * 3600, "price": 180, "icon": "Shop_Money_L"},
    ]
    gem_packs = [(80, 0.99), (450, 4.99), (950, 9.99), (2000, 19.99), (5200, 49.99),
                 (11000, 99.99)]
    t["ShopCurrency"] = [{"idx": i, "name": "str_gempack_%d" % i, "gem_count": g, "price": p,
                          "product_id": "wb_gem_%02d" % i, "icon": "Shop_Gem_%d" % i}
                         for i, (g, p) in enumerate(gem_packs, start=1)]
    t["ShopEtc"] = [
        {"idx": 99999, "product_id": "plumet_permanent_revenuex2"},
        {"idx": 100000, "product_id": "wb_event_mission_pass"},
        {"idx": 100001, "product_id": "wb_event_rapidcat"},
        {"idx": 10001, "product_id": "wb_piggybank"},
    ]

    def package(idx, show_type, off, elements, product, ptype, order, category):
        row = {"idx": idx, "name": "str_package_%d" % idx, "desc": "str_package_desc_%d" % idx,
               "show_type": show_type, "show_off_value": off}
        icons = []
        for i in range(3):
            kind, ref, grade, count = elements[i] if i < len(elements) else (0, 0, 0, 0)
            row["element_type%d" % (i + 1)] = kind
            row["element_idx%d" % (i + 1)] = ref
            row["element_grade%d" % (i + 1)] = grade
            row["element_count%d" % (i + 1)] = count
            icons.append({0: "", 1: "Shop_Reward_Gem", 2: "Shop_Reward_Key_%d" % ref,
                          3: "Costume_%d" % ref, 99: "Shop_Reward_NoAds"}[kind])
        row.update({"icon": "Shop_Package_%d" % idx, "prefab": "UI/Page/PagePackage_%d" % idx,
                    "shop_prefab": "UI/Shop/ShopPackage_%d" % idx, "product_id": product,
                    "package_type": ptype, "order": order, "package_category": category})
        for i in range(3):
            row["element_icon%d" % (i + 1)] = icons[i]
        return row
    t["ShopPackage"] = [
        package(1, 2, 70, [(1, 2, 0, 300), (2, 2, 0, 2), (3, 101, 3, 1)], "wb_package_starter",
                1, 1, 1),
        package(2, 1, 0, [(99, 0, 0, 1), (1, 2, 0, 200)], "plumet_package_12_noads", 1, 2, 2),
        package(3, 1, 50, [(1, 2, 0, 60), (2, 1, 0, 1)], "wb_package_daily", 2, 3, 3),
        package(4, 2, 60, [(2, 3, 0, 5), (1, 2, 0, 500)], "wb_package_event", 3, 4, 4),
        package(5, 1, 40, [(2, 2, 0, 3), (1, 2, 0, 1200)], "wb_package_chef", 1, 5, 5),
    ]
    helpers = []
    for idx in sorted(texts.HELPERS):
        tier = 1 + (idx - 1) // 3
        k = idx - 1
        helpers.append({"idx": idx, "tier": tier, "costume_head": 101 + (k * 3) % 11,
                        "costume_body": 112 + (k * 5) % 11, "costume_hand": 123 + (k * 7) % 11,
                        "costume_lv_min": 1 + 5 * (tier - 1), "costume_lv_max": 5 + 5 * tier,
                        "costume_grade_min": [1, 3, 4][tier - 1],
                        "costume_grade_max": [2, 4, 7][tier - 1], "name": "str_helper_%d" % idx})
    t["Helper"] = helpers
    t["LocalPush"] = [{"idx": 1, "title": "str_push_title_1", "desc": "str_push_desc_1"}]
    t["EventInfo"] = event_calendar()
    t["EventMap"] = [{"theme": th, "icon": "Event_Hud_%d" % th, "map_icon": "Event_Map_%d" % th,
                      "name": "str_event_theme_%d" % th, "bgm": "bgm_event_%d" % th}
                     for th in EVENT_THEMES]
    t["EventMission"] = event_missions(None)
    # Read by nothing; kept loadable.
    t["EventStage"] = [{"idx": st["stage"], "city_name": "str_stage_%d" % st["stage"],
                        "city_desc": "str_event_theme_%d" % st["region"],
                        "stage_bg_color": "#FFF3E0", "stage_deco": "Event_Deco_%d" % st["region"],
                        "stage_icon": "Renovate_Icon_Stage_%d" % st["stage"],
                        "loading_icon": "Event_Loading_%d" % st["region"]} for st in EVENT_STAGES]
    t["PackageGroup"] = [{"group": 1, "reward_type": [1, 2], "reward_idx": [2, 1],
                          "reward_value": [100, 1], "reward_icon": ["Shop_Reward_Gem",
                                                                    "Shop_Reward_Key_1"]}]
    t["RandomCard"] = [{"random_idx": 1, "order": g, "type": 1, "manage_type": 1, "grade": g,
                        "ratio": r} for g, r in ((1, 700), (2, 250), (3, 50))]
    t["SampleTable"] = [{"idx": 1, "name": "sample"}]

    text_keys = set()
    for name, rows in t.items():
        for row in rows:
            for col in ("name", "desc", "title", "stage_name", "region_name", "city_name",
                        "city_desc"):
                value = row.get(col)
                if isinstance(value, str) and value.startswith("str_") and name != "EventInfo":
                    text_keys.add(value)
    t["Localize"] = localize(text_keys)
    return t


# List prices in US cents of the store products that have no price column of their own; the gem
# packs take theirs from ShopCurrency. No-ads and double revenue are owned once bought.
STORE_PRICES = {
    "plumet_permanent_revenuex2": 999,
    "wb_event_mission_pass": 799,
    "wb_event_rapidcat": 299,
    "wb_piggybank": 399,
    "wb_package_starter": 299,
    "plumet_package_12_noads": 499,
    "wb_package_daily": 99,
    "wb_package_event": 699,
    "wb_package_chef": 1499,
}
NON_CONSUMABLES = {"plumet_package_12_noads", "plumet_permanent_revenuex2"}


def store_catalogue(tables):
    """The store's product catalogue: every product id of the shop tables, in table order."""
    products = []
    for row in tables["ShopCurrency"]:
        products.append((row["product_id"], round(row["price"] * 100)))
    for name in ("ShopEtc", "ShopPackage"):
        for row in tables[name]:
            if row["product_id"]:
                products.append((row["product_id"], STORE_PRICES[row["product_id"]]))
    lines = ["{", '  "currency": "USD",', '  "products": [']
    for i, (pid, cents) in enumerate(products):
        kind = "non_consumable" if pid in NON_CONSUMABLES else "consumable"
        text = json.dumps({"id": pid, "type": kind, "cents": cents})
        lines.append("    " + text + ("," if i + 1 < len(products) else ""))
    lines += ["  ]", "}", ""]
    return "\n".join(lines)


def write(tables, out):
    os.makedirs(out, exist_ok=True)
    for name in sorted(tables):
        lines = ["{", '  "rows": [']
        rows = tables[name]
        for i, row in enumerate(rows):
            text = json.dumps(row, ensure_ascii=False)
            lines.append("    " + text + ("," if i + 1 < len(rows) else ""))
        lines += ["  ]", "}", ""]
        with open(os.path.join(out, name + ".json"), "w", encoding="utf-8") as f:
            f.write("\n".join(lines))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "assets", "tables"))
    parser.add_argument("--tutorials-out", default=None,
                        help="where the tutorial scenarios go (default: beside the tables, in "
                             "a folder named tutorials)")
    args = parser.parse_args()
    tables = build()
    write(tables, os.path.normpath(args.out))
    store = os.path.normpath(os.path.join(args.out, "..", "store"))
    os.makedirs(store, exist_ok=True)
    with open(os.path.join(store, "ProductCatalogue.json"), "w", encoding="utf-8") as f:
        f.write(store_catalogue(tables))
    tutorials.write(os.path.normpath(args.tutorials_out or
                                     os.path.join(args.out, "..", "tutorials")))


if __name__ == "__main__":
    main()
