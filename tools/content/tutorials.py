#!/usr/bin/env python3
"""Writes the tutorial scenarios, assets/tutorials/<address>.json, one file per scenario.

generate.py calls write(); run alone (python3 tools/content/tutorials.py [--out DIR]) it writes
the same files. A scenario is its runner's number, whether it shows a skip button, and its steps
in the order they run: each step names its kind, the shared parts it shows while it runs
("active") and its kind's fields. Targets are named as the game's target registry names them;
speech is a text key of the Localize table (texts.TUTORIAL). The output is deterministic.
"""
import argparse
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Screens a wait step can name (the game's order).
POPUP_HIT_MENU, POPUP_ABILITY, PAGE_SHOP, PAGE_COSTUME, POPUP_COSTUME_DETAIL, PAGE_GACHA, \
    POPUP_SUITCASE_DETAIL, POPUP_MISSION_CLEAR, POPUP_HELPER, POPUP_TUTORIAL_BOOST_GIVE = range(10)
HUD_HIDE_ALL, HUD_SHOW_MISSION, HUD_SHOW_ALL = range(3)
SHOP_SUITCASE = 0
REWARD_CURRENCY, GEM = 1, 2
REWARD_ITEM, SILVER_KEY = 2, 1
# The suitcase opening's beats after the tap (shake, reveal, settle) with a little to spare:
# its confirm button takes no tap before the costume is out.
SUITCASE_REVEAL_SECONDS = 1.8
# The gems the ability tutorial hands over: the unlock price of the first ability.
FIRST_ABILITY_GEMS = 30


class Scenario:
    def __init__(self, address, key, num, skip):
        self.address, self.key, self.num, self.skip = address, key, num, skip
        self.steps = []

    def step(self, kind, name, active=(), **fields):
        step = {"name": "%02d_%s" % (len(self.steps) + 1, name), "kind": kind}
        shown = list(active)
        # The skip button stays up through every step of a scenario that has one.
        if self.skip:
            shown.append("SkipBtn")
        if shown:
            step["active"] = shown
        step.update(fields)
        self.steps.append(step)
        return self

    def speak(self, text, dim=True):
        # Without its own dim when a hole's dim is already up.
        return self.step("TutorialEntityConversation", "Speech",
                         ["Dim", "Speech"] if dim else ["Speech"], context="SpeechText",
                         npcTextKey=text)

    def tap(self, target, padding=1.5, **fields):
        # The hole's dim takes every tap but the one the step passes on, so the target is never
        # tapped twice.
        return self.step("TutorialEntityClickWait", "Tap_" + target, ["Pointer"], mask=True,
                         maskTrans="Mask", clickobj="Pointer", id=target,
                         paddingValue=padding, **fields)

    def wait_screen(self, screen, shown=True):
        # Waiting for a screen to come in, the guard keeps taps off the game meanwhile; waiting
        # for one to close, the player works that screen.
        return self.step("TutorialEntityWaitUIBase", "WaitScreen", ["Guard"] if shown else [],
                         uiBaseType=screen, showWait=shown)

    def json(self):
        return {"address": self.address, "key": self.key, "tutoNum": self.num,
                "skipButton": self.skip, "steps": self.steps}


def scenarios():
    out = []

    hit_menu = Scenario("Tutorial_01", "1", 1, False)
    hit_menu.speak("str_tutorial_1_1")
    hit_menu.tap("HUD_HitMenuBtn")
    hit_menu.wait_screen(POPUP_HIT_MENU)
    hit_menu.speak("str_tutorial_1_2")
    out.append(hit_menu)

    ability = Scenario("Tutorial_02", "2", 2, False)
    ability.step("TutorialEntityShowAbilityBtn", "ShowAbilityBtn")
    ability.speak("str_tutorial_2_1")
    ability.tap("HUD_AbilityBtn")
    ability.wait_screen(POPUP_ABILITY)
    ability.step("TutorialEntityGiveItem", "GiveGems", itemType=REWARD_CURRENCY, itemIdx=GEM,
                 itemCnt=FIRST_ABILITY_GEMS)
    ability.speak("str_tutorial_2_2")
    ability.tap("FirstAbilityBtn")
    ability.speak("str_tutorial_2_3")
    out.append(ability)

    costume = Scenario("Tutorial_03", "3", 3, True)
    # The key of the first suitcase, so the player opens it whatever gems they hold.
    costume.step("TutorialEntityGiveItem", "GiveKey", itemType=REWARD_ITEM, itemIdx=SILVER_KEY,
                 itemCnt=1)
    costume.speak("str_tutorial_3_1")
    costume.tap("HUD_ShopBtn")
    costume.wait_screen(PAGE_SHOP)
    costume.step("TutorialEntityShopFocus", "FocusSuitcases", focusType=SHOP_SUITCASE)
    costume.tap("Shop_Suitcase102")
    costume.wait_screen(POPUP_SUITCASE_DETAIL)
    costume.speak("str_tutorial_3_2")
    costume.tap("PopupSuitcaseDetail_Open")
    costume.wait_screen(PAGE_GACHA)
    costume.tap("PageGacha_Click")
    costume.step("TutorialEntityWaitTime", "SuitcaseOpens", ["Guard"],
                 waitTime=SUITCASE_REVEAL_SECONDS)
    costume.tap("PageGach_Confirm")
    costume.speak("str_tutorial_3_3")
    costume.tap("HUD_CostumeBtn")
    costume.wait_screen(PAGE_COSTUME)
    costume.tap("PageCostume_FirstItem")
    costume.wait_screen(POPUP_COSTUME_DETAIL)
    costume.tap("PopupCostume_Equip")
    costume.speak("str_tutorial_3_4")
    out.append(costume)

    merge = Scenario("Tutorial_04", "4", 4, True)
    merge.speak("str_tutorial_4_1")
    merge.tap("PageCostume_MergeBtn")
    merge.step("TutorialEntityWaitTime", "ListSettles", ["Guard"], waitTime=0.5)
    merge.speak("str_tutorial_4_2")
    merge.tap("PageMerge_FirstItem")
    merge.tap("PageMerge_SecondItem")
    # Costumes from the third grade on take two of their own.
    merge.tap("PageMerge_ThirdItem")
    merge.tap("PageMerge_MergeBtn")
    merge.speak("str_tutorial_4_3")
    out.append(merge)

    boost = Scenario("Tutorial_Boost", "5", 5, False)
    boost.step("TutorialEntityShowBoostBtn", "ShowBoostBtn", isShow=True)
    boost.speak("str_tutorial_5_1")
    boost.step("TutorialEntityFocusZoom", "CloseIn", ["Guard"], maskTrans="Mask", id="HUD_BoostBtn")
    boost.speak("str_tutorial_5_2", dim=False)
    boost.tap("HUD_BoostBtn")
    out.append(boost)

    enter = Scenario("Tutorial_EventEnter", "6", 6, False)
    enter.step("TutorialEntityCloseAllPopup", "CloseAll")
    enter.speak("str_tutorial_6_1")
    enter.tap("HUD_EventBtn")
    out.append(enter)

    event = Scenario("Tutorial_Event", "7", 7, True)
    event.step("TutorialEntityHUDAniController", "HideHud", hudstatus=HUD_HIDE_ALL)
    event.step("TutorialEntityFloatingUI", "HideWidgets", On=False)
    event.step("TutorialEntityInGameCamera", "ToFirstLine", ["Guard"], id="Stage10001_FirstSlot",
               Immediately=True)
    event.speak("str_tutorial_7_1")
    event.step("TutorialEntityFloatingUI", "ShowWidgets", On=True)
    event.tap("Stage10001_FirstSlot")
    event.step("TutorialEntityWaitTime", "PanelComesUp", ["Guard"], waitTime=0.6)
    event.tap("Stage10001_OpenSlotBtn")
    event.step("TutorialEntityEventProductTime", "FirstDish", ["Guard"])
    event.step("TutorialEntityHUDAniController", "ShowMission", hudstatus=HUD_SHOW_MISSION)
    event.step("TutorialEntityFocus", "MissionStrip", maskTrans="Mask", id="HUD_MissionRoot")
    event.speak("str_tutorial_7_2", dim=False)
    # The hole over the strip goes: the dim around it would stand over the gift to come.
    event.step("TutorialEntityFocus", "MaskOff", maskTrans="Mask")
    event.step("TutorialEntityHUDAniController", "ShowHud", hudstatus=HUD_SHOW_ALL)
    event.speak("str_tutorial_7_3")
    event.step("TutorialEntityShowPopup", "BoostGift", popup=0)
    event.wait_screen(POPUP_TUTORIAL_BOOST_GIVE, shown=False)
    out.append(event)

    event_map = Scenario("Tutorial_EventMap", "8", 8, False)
    event_map.speak("str_tutorial_8_1")
    event_map.tap("PageEventMap_EnterBtn")
    out.append(event_map)

    helper = Scenario("Tutorial_Helper", "9", 9, False)
    # It starts as the upgrade is bought, with the stage upgrades still open over the HUD.
    helper.step("TutorialEntityCloseAllPopup", "CloseAll")
    helper.speak("str_tutorial_9_1")
    helper.tap("HUD_HelperBtn")
    helper.wait_screen(POPUP_HELPER)
    helper.speak("str_tutorial_9_2")
    out.append(helper)
    return out


def write(out):
    os.makedirs(out, exist_ok=True)
    for scenario in scenarios():
        text = json.dumps(scenario.json(), ensure_ascii=False, indent=2) + "\n"
        with open(os.path.join(out, scenario.address + ".json"), "w", encoding="utf-8") as f:
            f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(HERE, "..", "..", "assets", "tutorials"))
    args = parser.parse_args()
    write(os.path.normpath(args.out))


if __name__ == "__main__":
    main()
