/*
 * Leads the player through the first stage with a list of step closures, run one at a time by
 * index. A step first clears what the last one set up, then either puts a hole over a control and
 * waits for the tap, or watches the game and moves on when a condition holds. StartGuide builds
 * the list and picks the entry point; RunStep closes the page once the index leaves the list. The
 * steps share target, bWait and stepSerial_: the first two hold back OnClickNext, and the serial
 * makes a late NextFrom from an earlier step do nothing.
 */
#include "tutorial/ui/page_play_guide.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/input/input.h"
#include "engine/routine/awaitables.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "platform/vh_parameter.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/flow/start_popups.h"
#include "restaurant/view/widgets/in_game_open_slot.h"
#include "tutorial/scenario/tutorial_scenario_look.h"
#include "tutorial/steps/tutorial_click_steps.h"
#include "tutorial/steps/tutorial_target.h"
#include "tutorial/tutorial_register.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_system.h"
#include "ui/hud/hud_total.h"
#include "ui/screens/stage/popup_upgrades.h"

namespace {

using Varnholt::RectSpec;
using namespace popup_parts;

// Step 9 waits for the price of the upgrade with this order and step 12 looks up the buy button
// with the same number, so both have to use it or the money awaited would not match the button
// shown.
constexpr int kFirstSlotOrder = 1;
// Real seconds WaitOpenSlotUI lets pass between the panel turning active and step 3 starting to
// mask its button.
constexpr float kOpenSlotSettleSeconds = 0.5f;

GameRoot* Root() {
  return GameRoot::Existing();
}

IUserDataMode* Mode() {
  GameRoot* root = Root();
  return root == nullptr ? nullptr : root->UserData().CurMode;
}

// The first entry in the container's own order, or null without user data or slots. The caller
// shares ownership, so the slot stays alive while it is being read.
std::shared_ptr<SlotData> FirstSlot() {
  IUserDataMode* mode = Mode();
  if (mode == nullptr || mode->GetStageData().SlotState.Empty()) {
    return nullptr;
  }
  return mode->GetStageData().SlotState.begin()->second;
}

int StageIndex() {
  IUserDataMode* mode = Mode();
  return mode == nullptr ? 0 : mode->GetStageData().StageIdx;
}

// The level cap of the current stage, or 0 when the table or its row is missing.
int MachineMaxLevel() {
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* sets = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageSet>();
  const Varnholt::StageSetData* row = sets == nullptr ? nullptr : sets->GetData(StageIndex());
  return row == nullptr ? 0 : row->machine_max_lv();
}

// Null entries are skipped, and no user data or no slots gives false. With a level of 25 asked
// for, machines at 25 and 24 give true, while 25 and 25 give false.
bool AnySlotBelow(int level) {
  IUserDataMode* mode = Mode();
  if (mode == nullptr) {
    return false;
  }
  for (const auto& [machine, slot] : mode->GetStageData().SlotState) {
    if (slot != nullptr && slot->Level < level) {
      return true;
    }
  }
  return false;
}

HUDTotal* Hud() {
  GameRoot* root = Root();
  return root == nullptr ? nullptr : root->UISystem().GetUI<HUDTotal>();
}

// Looked up afresh on each call, so a step gets the object registered at the moment it runs. Null
// means there is no entry or its object is gone.
engine::SceneObject* Registered(TutorialIdent id) {
  GameRoot* root = Root();
  TutorialRegister* entry = root == nullptr ? nullptr : root->TutorialSystem().GetRegister(id);
  return entry == nullptr ? nullptr : entry->Target.Get();
}

void Build(Varnholt::ScreenBuilder& b, PagePlayGuide& page) {
  engine::SceneObject& root = b.Root();
  // The mask's own button covers the screen under the dim: a tap anywhere outside a hole is
  // the guide's, never the game's.
  engine::SceneObject& cover = b.Node(root, "MaskBtn");
  // Fully transparent: it is there to catch taps, and the visible dim comes from the hole mask.
  Picture(cover, nullptr, {0.0f, 0.0f, 0.0f, 0.0f}, true);
  page.maskBtn = &cover.AddComponent<engine::Button>();
  cover.SetActive(false);
  page.maskTrans = &BuildHoleMask(root);
  // The guide never shows these; they stay for the look of the page.
  engine::SceneObject& speech =
      b.Node(root, "SpeechRoot", RectSpec::At({0.5f, 0.0f}, {640.0f, 200.0f}, {0.0f, 200.0f}));
  Picture(speech, nullptr, kPanel);
  page.textSpeech = &Label(b.Node(speech, "TextSpeech"), 28.0f, kInk);
  speech.SetActive(false);
  page.speechRoot = speech.GetHandle();
  engine::SceneObject& click = b.Node(root, "ClickObj", RectSpec::Centered({96.0f, 96.0f}));
  Picture(click, "Tutorial_Paw", engine::Color::White());
  click.SetActive(false);
  page.clickObj = click.GetHandle();
}

}  // namespace

void PagePlayGuide::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PagePlayGuide>(assets, Varnholt::UIBaseType::Page, &Build);
}

void PagePlayGuide::OnCreate() {
  UIBase::OnCreate();
}

// The index is 0 for a start without a machine, 1 for a start at step 15 and again at step 10, 2
// when all is done at the start or at step 16, and 3 at step 8. Without a plugin system or
// analytics nothing is sent.
void PagePlayGuide::SendOpening(int idx) {
  GameRoot* root = Root();
  if (root == nullptr || !root->HasPluginSystem()) {
    return;
  }
  if (VhAnalyticsProp* analytics = root->PluginSystem().AnalyticsProp.get()) {
    analytics->AllEvent(IngameEventType::None, "m_stage_opening", VhParameterList{{"idx", idx}});
  }
}

// The page can be destroyed while this waits, so after the waits its members are reached through
// the handle and not through this.
engine::Routine PagePlayGuide::StartGuide(GuidType guidtype) {
  const engine::Handle<PagePlayGuide> self(this);
  co_await engine::WaitUntil([] {
    GameRoot* root = Root();
    return root != nullptr && root->InGameSystem().GetInGame<InGameRestaurant>() != nullptr;
  });
  // A restaurant that goes away also ends this wait, or the routine would hang on a stage that can
  // no longer appear. The check for an open page then decides whether to go on.
  co_await engine::WaitUntil([] {
    GameRoot* root = Root();
    InGameRestaurant* restaurant =
        root == nullptr ? nullptr : root->InGameSystem().GetInGame<InGameRestaurant>();
    return restaurant == nullptr || restaurant->GetStage() != nullptr;
  });
  co_await engine::EndOfFrame();
  PagePlayGuide* page = self.Get();
  // Closed before it began (its stage left, every screen unloaded): nothing to lead.
  if (page == nullptr || !page->IsOpen()) {
    co_return;
  }
  page->guideActions.clear();
  page->Clear();
  if (guidtype != GuidType::StageFirst) {
    page->Finish();
    co_return;
  }
  if (engine::Button* button = page->maskBtn.Get()) {
    button->OnClick().AddListener([self] {
      if (PagePlayGuide* live = self.Get()) {
        live->OnClickNext();
      }
    });
  }
  page->BuildSteps();
  const std::shared_ptr<SlotData> first = FirstSlot();
  int start = 0;
  // A first machine already in place skips steps 0 to 14. With a cap of 25, levels 25 and 10 enter
  // at step 15, while 25 and 25 leave nothing to lead and the page closes. BuildSteps has to run
  // before this because it sets Stage1ClearGuide.
  if (first != nullptr && first->SlotCount >= 1) {
    if (!AnySlotBelow(MachineMaxLevel())) {
      page->SendOpening(2);
      page->Finish();
      co_return;
    }
    start = page->Stage1ClearGuide;
    page->SendOpening(1);
  } else {
    page->SendOpening(0);
  }
  page->RunStep(start);
}

// A step with nothing to wait for may call back into this before it returns. The list holds 17
// steps, so moving on from step 16 asks for index 17, which lies outside it and finishes the
// guide.
void PagePlayGuide::RunStep(int index) {
  curActionIdx = index;
  if (index < 0 || index >= static_cast<int>(guideActions.size())) {
    Finish();
    return;
  }
  // A copy: the step may clear and rebuild what it runs from.
  const std::function<void()> step = guideActions[index];
  step();
}

void PagePlayGuide::NextFrom(int serial) {
  // The first call that gets through starts the next step, whose Clear raises stepSerial_, so a
  // second call with the same serial stops here.
  if (serial != stepSerial_) {
    return;
  }
  OnClickNext();
}

// Held back while bWait is set or a target waits for its tap. With a target up, Update is what
// moves the guide on, so a tap on the cover cannot skip the control.
void PagePlayGuide::OnClickNext() {
  if (bWait || target) {
    return;
  }
  RunStep(curActionIdx + 1);
}

// Unlike OnClickNext, this goes back even while a step is waiting. From step 0 the index would be
// -1, so the guide finishes instead.
void PagePlayGuide::OnClickPrevious() {
  if (curActionIdx - 1 < 0) {
    Finish();
    return;
  }
  RunStep(curActionIdx - 1);
}

// Clear raises the serial and drops the subscriptions, so NextFrom calls still pending do nothing
// afterwards. A page that is already closed is not hidden again.
void PagePlayGuide::Finish() {
  Clear();
  guideActions.clear();
  if (IsOpen()) {
    Hide();
  }
}

// Puts back the state a step starts from: no mask, no target, no subscriptions, default padding
// and the lower canvas. A step therefore has to set its padding, target and bWait after this has
// run, or they are lost.
void PagePlayGuide::Clear() {
  ++stepSerial_;
  if (maskTrans) {
    maskTrans->Owner().SetActive(false);
  }
  for (engine::SceneObject* part :
       {maskBtn ? &maskBtn->Owner() : nullptr, speechRoot.Get(), clickObj.Get()}) {
    if (part != nullptr) {
      part->SetActive(false);
    }
  }
  target = nullptr;
  isClicked = false;
  disposables.Clear();
  paddingValue = kDefaultPadding;
  bWait = false;
  ChangeCanvasDepth(false);
}

// Raised to order 20000 on the Top layer while a mask is up, and set back to 101 on the Page layer
// by Clear.
void PagePlayGuide::ChangeCanvasDepth(bool Top) {
  engine::Canvas* canvas = GetCanvas();
  if (canvas == nullptr) {
    return;
  }
  // Sorted on its own: nested in the main canvas it would draw, and take taps, under the floor's
  // widgets.
  canvas->SetOverrideSorting(true);
  canvas->SetSortingLayerName(Top ? "Top" : "Page");
  canvas->SetSortingOrder(Top ? kTopOrder : kPageOrder);
}

// Hides first and then shows the wanted parts, so the result does not depend on what an earlier
// step left visible. Steps 10 and 14 leave the next-stage part out; steps 15 and 16 ask for it.
void PagePlayGuide::ResetHud(bool nextStageShown) {
  HUDTotal* hud = Hud();
  if (hud == nullptr) {
    return;
  }
  Varnholt::Utility::SetActiveCheck(hud->BottomRoot, false);
  hud->HideAll();
  hud->ShowTopRoot();
  hud->ShowBottomRoot();
  if (nextStageShown) {
    hud->ShowNextStageRoot();
  }
}

// Reaching the amount exactly is enough: with a price of 100, holding 100 moves on and 99 keeps
// waiting. The amount is captured by value because the callback outlives this call.
void PagePlayGuide::WaitMoney(const engine::BigInteger& amount) {
  IUserDataMode* mode = Mode();
  if (mode == nullptr) {
    return;
  }
  const int serial = stepSerial_;
  const engine::Handle<PagePlayGuide> self(this);
  // The current value arrives inside Subscribe: a step that moves on there has cleared its
  // subscriptions already, so the serial, not the group, decides whether this one still counts.
  disposables.Add(mode->Money().Subscribe([self, serial, amount](const engine::BigInteger& money) {
    if (PagePlayGuide* page = self.Get(); page != nullptr && money >= amount) {
      page->NextFrom(serial);
    }
  }));
}

void PagePlayGuide::BuildSteps() {
  guideActions.clear();
  const engine::Handle<PagePlayGuide> self(this);
  // Clear runs before the body, so the serial a body reads is its own and the padding it sets is
  // not reset. The stored closure holds the page by handle; the raw this serves only while the
  // list is being built.
  const auto step = [this, self](std::function<void(PagePlayGuide&)> body) {
    guideActions.push_back([self, body = std::move(body)] {
      if (PagePlayGuide* page = self.Get()) {
        page->Clear();
        body(*page);
      }
    });
  };
  // Evaluated when a step runs, not when the list is built, so slots added in between are seen.
  // Without a slot it falls back to machine 1.
  const auto firstSlotMachine = [] {
    const std::shared_ptr<SlotData> first = FirstSlot();
    return first == nullptr ? 1 : first->SlotGroup;
  };

  // 0: earn the first machine's price.
  step([firstSlotMachine](PagePlayGuide& page) {
    if (HUDTotal* hud = Hud()) {
      hud->HideAll();
    }
    const std::shared_ptr<SlotData> first = FirstSlot();
    // The Clear just before this body dropped bWait and target, so OnClickNext is not held back
    // here.
    if (first != nullptr && first->SlotCount >= 1) {
      page.OnClickNext();
      return;
    }
    const Varnholt::Tables* tables = Varnholt::Tables::Instance();
    const auto* machines = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
    const std::optional<engine::BigInteger> price =
        machines == nullptr ? std::nullopt
                            : Varnholt::StageMachineExtention::GetInstallPrice(
                                  *machines, StageIndex(), firstSlotMachine());
    if (price) {
      page.WaitMoney(*price);
    }
  });
  // 1: tap the first machine line.
  step([](PagePlayGuide& page) {
    // The cover goes up ahead of the mask's 0.1 second delay, so taps in that gap land on the
    // page, where bWait makes OnClickNext ignore them.
    Varnholt::Utility::SetActiveCheck(page.maskBtn ? page.maskBtn->Owner().GetHandle() : nullptr,
                                      true);
    if (GameRoot* root = Root()) {
      root->UISystem().SetFloatingUITargetAniHide<InGameOpenSlot>(-1);
    }
    page.StartMask(Registered(TutorialIdent::Stage1_FirstSlot));
  });
  // 2: the open-slot panel comes up.
  step([](PagePlayGuide& page) {
    Varnholt::Utility::SetActiveCheck(page.maskBtn ? page.maskBtn->Owner().GetHandle() : nullptr,
                                      true);
    // The routine calls OnClickNext itself once the panel is up, so this step needs no target.
    static_cast<void>(page.StartRoutine(page.WaitOpenSlotUI()));
  });
  // 3: buy the machine.
  step([](PagePlayGuide& page) {
    Varnholt::Utility::SetActiveCheck(page.maskBtn ? page.maskBtn->Owner().GetHandle() : nullptr,
                                      true);
    page.StartMask(Registered(TutorialIdent::Stage1_OpenSlotBtn));
  });
  // 4: the machine is in.
  step([](PagePlayGuide& page) {
    const std::shared_ptr<SlotData> first = FirstSlot();
    if (first == nullptr) {
      return;
    }
    const int serial = page.stepSerial_;
    const engine::Handle<PagePlayGuide> guide(&page);
    // Watches the slot's count instead of the tap on the buy button, so the guide goes on when the
    // machine is really in: 0 keeps waiting, 1 moves on.
    page.disposables.Add(first->SlotCountProperty.Subscribe([guide, serial](int count) {
      if (PagePlayGuide* live = guide.Get(); live != nullptr && count > 0) {
        live->NextFrom(serial);
      }
    }));
  });
  // 5: open its box.
  step([](PagePlayGuide& page) { page.StartMask(Registered(TutorialIdent::Stage1_FirstBox)); });
  // 6: earn the first level-up.
  step([firstSlotMachine](PagePlayGuide& page) {
    if (HUDTotal* hud = Hud()) {
      Varnholt::Utility::SetActiveCheck(hud->BottomRoot, false);
      Varnholt::Utility::SetActiveCheck(hud->TopRoot, false);
      hud->ShowTopRoot();
    }
    const Varnholt::Tables* tables = Varnholt::Tables::Instance();
    const auto* machines = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageMachine>();
    const Varnholt::StageMachineAlreadyData* level =
        machines == nullptr
            ? nullptr
            : Varnholt::StageMachineExtention::GetUpgradeData(*machines, firstSlotMachine(), 1);
    if (level != nullptr) {
      page.WaitMoney(level->UpgradePrice);
    }
  });
  // 7: open the line's upgrade panel.
  step([self](PagePlayGuide& page) {
    engine::SceneObject* upgrade = Registered(TutorialIdent::Machine_UpgradeBtn);
    // With the upgrade button already showing, the tap on the line is not needed and step 8
    // follows directly.
    if (upgrade != nullptr && upgrade->ActiveInHierarchy()) {
      page.OnClickNext();
      return;
    }
    engine::SceneObject* line = Registered(TutorialIdent::Stage1_FirstSlot);
    // Set before the mask exists: a live target keeps OnClickNext from moving on while the end of
    // the frame is awaited.
    page.target = line;
    if (line != nullptr) {
      // A tween killed halfway would leave the line at an odd size, and the hole is measured from
      // the line, so its scale is put back to full.
      page.GetRuntime().GetTweens().KillById("SlotClick_1");
      line->SetLocalScale({1.0f, 1.0f, 1.0f});
    }
    if (GameRoot* root = Root()) {
      const engine::Handle<engine::SceneObject> held(line);
      root->WaitEndFrameCallback([self, held] {
        if (PagePlayGuide* live = self.Get()) {
          live->StartMask(held);
        }
      });
    }
  });
  // 8: level the machine up.
  step([](PagePlayGuide& page) {
    page.bWait = true;
    page.StartMask(Registered(TutorialIdent::Machine_UpgradeBtn));
    page.SendOpening(3);
  });
  // 9: earn the first stage upgrade.
  step([](PagePlayGuide& page) {
    const Varnholt::Tables* tables = Varnholt::Tables::Instance();
    const auto* upgrades = tables == nullptr ? nullptr : tables->GetTable<Varnholt::StageUpgrade>();
    const Varnholt::StageUpgradeData* row =
        upgrades == nullptr ? nullptr : upgrades->GetData(1, kFirstSlotOrder);
    if (row != nullptr) {
      page.WaitMoney(row->cost());
    }
  });
  // 10: open the stage upgrades.
  step([](PagePlayGuide& page) {
    page.bWait = true;
    page.ResetHud(false);
    page.SendOpening(1);
    // The zoom ends at this padding, 1.2 instead of the default 1.6, so it has to be in place
    // before the mask starts.
    page.paddingValue = kButtonPadding;
    page.StartMask(Registered(TutorialIdent::HUD_UpgradeBtn));
  });
  // 11: the popup starts showing.
  step([](PagePlayGuide& page) {
    GameRoot* root = Root();
    if (root == nullptr) {
      return;
    }
    const int serial = page.stepSerial_;
    const engine::Handle<PagePlayGuide> guide(&page);
    const auto arm = [guide, serial](Varnholt::UIBase* popup) {
      if (popup == nullptr) {
        return;
      }
      // Already on its way in: its show-before has run, so waiting for it would stall.
      if (popup->CurrentPhase() == Varnholt::UIBase::Phase::Showing ||
          popup->CurrentPhase() == Varnholt::UIBase::Phase::AtRest) {
        if (PagePlayGuide* live = guide.Get()) {
          live->NextFrom(serial);
        }
        return;
      }
      popup->OnUIShowBefore = [guide, serial] {
        if (PagePlayGuide* live = guide.Get()) {
          live->NextFrom(serial);
        }
      };
    };
    // The popup can come through the callback or as the return value, and both go to arm. If both
    // happen, no harm is done, since NextFrom lets one call per serial through.
    if (Varnholt::UIBase* popup = root->UISystem().GetUI<PopupUpgrades>(arm)) {
      arm(popup);
    }
  });
  // 12: buy the first stage upgrade.
  step([](PagePlayGuide& page) {
    page.bWait = true;
    static_cast<void>(page.StartRoutine(page.coMaskPopupUpgradeBtn()));
  });
  // 13: close the popup.
  step([](PagePlayGuide& page) {
    page.bWait = true;
    page.StartMask(Registered(TutorialIdent::PopupUpgrade_CloseBtn));
  });
  // 14: raise a machine above level 3.
  step([](PagePlayGuide& page) {
    page.ResetHud(false);
    IUserDataMode* mode = Mode();
    if (mode == nullptr) {
      return;
    }
    const int serial = page.stepSerial_;
    const engine::Handle<PagePlayGuide> guide(&page);
    // Each machine gets its own subscription, and the first to reach level 4 moves the guide on;
    // level 3 is not enough. The others then carry an old serial, so their later calls do nothing.
    for (const auto& [machine, slot] : mode->GetStageData().SlotState) {
      if (slot == nullptr) {
        continue;
      }
      page.disposables.Add(slot->LevelProperty.Subscribe([guide, serial](int level) {
        if (PagePlayGuide* live = guide.Get(); live != nullptr && level >= kRaisedLevel) {
          live->NextFrom(serial);
        }
      }));
    }
  });
  // 15: every machine at the stage's top level.
  step([](PagePlayGuide& page) {
    page.ResetHud(true);
    IUserDataMode* mode = Mode();
    if (mode == nullptr) {
      return;
    }
    const int serial = page.stepSerial_;
    const engine::Handle<PagePlayGuide> guide(&page);
    // A change on one machine checks them all, so the step ends when the slowest reaches the cap.
    // With a cap of 25, raising one to 25 while another stands at 24 keeps waiting.
    for (const auto& [machine, slot] : mode->GetStageData().SlotState) {
      if (slot == nullptr) {
        continue;
      }
      page.disposables.Add(slot->LevelProperty.Subscribe([guide, serial](int) {
        PagePlayGuide* live = guide.Get();
        if (live != nullptr && !AnySlotBelow(MachineMaxLevel())) {
          live->NextFrom(serial);
        }
      }));
    }
  });
  // 16: on to the next stage.
  step([](PagePlayGuide& page) {
    page.ResetHud(true);
    page.SendOpening(2);
    page.StartMask(Registered(TutorialIdent::HUD_NextStageBtn));
  });
  // Has to stay the index of the step that waits for the top level. A step added or removed before
  // it shifts that index, and StartGuide would then enter at the wrong place.
  Stage1ClearGuide = 15;
}

void PagePlayGuide::StartMask(engine::Handle<engine::SceneObject> maskTarget) {
  // Set at once: from here on the step waits for its tap, and nothing else moves it on.
  bWait = true;
  target = maskTarget;
  if (!IsActiveAndEnabled()) {
    return;
  }
  static_cast<void>(StartRoutine(MaskOn(std::move(maskTarget))));
}

// A tap counts about 1.1 seconds after the start: 0.1 before the hole shows, then 1.0 in which the
// 0.6 second zoom runs out. Real and unscaled time keep this going even when game time is stopped.
engine::Routine PagePlayGuide::MaskOn(engine::Handle<engine::SceneObject> maskTarget) {
  bWait = true;
  co_await engine::WaitSecondsRealtime(kOpenDelaySeconds);
  ChangeCanvasDepth(true);
  // Without a live target no hole is shown and bWait simply runs out. Where the step has already
  // raised the cover, a tap on it then gets through OnClickNext.
  if (maskTarget) {
    if (maskTrans) {
      maskTrans->Owner().SetActive(true);
    }
    Varnholt::Utility::SetActiveCheck(maskBtn ? maskBtn->Owner().GetHandle() : nullptr, true);
    // coMaskPopupUpgradeBtn comes here without going through StartMask, so the target is set here
    // too, before PlaceHole reads it.
    target = maskTarget;
    Varnholt::Utility::SetActiveCheck(target, true);
    PlaceHole(zoomoutValue);
    const engine::Handle<PagePlayGuide> self(this);
    // Getter and setter share this value on the heap, because the tween's callbacks must not refer
    // to locals of the routine.
    auto zoom = std::make_shared<float>(zoomoutValue);
    GetRuntime()
        .GetTweens()
        .To([zoom] { return *zoom; },
            [self, zoom](float value) {
              *zoom = value;
              if (PagePlayGuide* page = self.Get()) {
                page->PlaceHole(value);
              }
            },
            paddingValue, kZoomSeconds)
        .SetEase(engine::Ease::OutQuart)
        .SetTimeMode(engine::TimeMode::Unscaled)
        .SetOwner([self] { return self.Get() != nullptr; })
        .OnComplete([self] {
          if (PagePlayGuide* page = self.Get()) {
            page->PlaceHole(page->paddingValue);
          }
        });
  }
  co_await engine::WaitSecondsRealtime(kSettleSeconds);
  bWait = false;
}

// Fits the hole around the target at the given zoom and updates the tap box. With no target, or
// one without a box, both stay as they were, so a tween frame that comes after Clear changes
// nothing.
void PagePlayGuide::PlaceHole(float zoom) {
  engine::SceneObject* object = target.Get();
  engine::RectTransform* hole = maskTrans.Get();
  if (object == nullptr || hole == nullptr) {
    return;
  }
  if (tutorial_target::IsUi(*object)) {
    const std::optional<tutorial_target::Box> box = tutorial_target::UiBox(*object, zoom);
    if (!box) {
      return;
    }
    tutorial_target::Stretch(*hole, *box);
    // The tap box is the target grown by the final padding, whatever size the hole has now.
    const std::optional<tutorial_target::Box> tap = tutorial_target::UiBox(*object, paddingValue);
    ClickAble = tap ? tap->pixels : box->pixels;
    return;
  }
  const std::optional<tutorial_target::Box> box = tutorial_target::WorldBox(*object, zoom, true);
  if (!box) {
    return;
  }
  tutorial_target::Stretch(*hole, *box);
  // For a world object the tap box is the hole itself, so it changes with the zoom and is final at
  // the last placement. bWait holds taps back until after that.
  ClickAble = tutorial_target::RectTransformToScreenSpace(*hole);
}

engine::Routine PagePlayGuide::WaitOpenSlotUI() {
  bWait = true;
  co_await engine::WaitUntil([] {
    GameRoot* root = Root();
    engine::SceneObject* panel =
        root == nullptr ? nullptr : root->UISystem().GetFloatingUI<InGameOpenSlot>();
    return panel != nullptr && panel->ActiveInHierarchy();
  });
  co_await engine::WaitSecondsRealtime(kOpenSlotSettleSeconds);
  // OnClickNext returns at once while bWait is set, so it has to be dropped first.
  bWait = false;
  OnClickNext();
}

engine::Routine PagePlayGuide::coMaskPopupUpgradeBtn() {
  GameRoot* root = Root();
  const engine::Handle<PopupUpgrades> popup(
      root == nullptr ? nullptr : root->UISystem().GetUI<PopupUpgrades>());
  if (!popup) {
    co_return;
  }
  // A popup that goes away also ends the wait, or the routine would wait for items that can no
  // longer come.
  co_await engine::WaitUntil([popup] { return !popup || popup->GetItemCount() >= 1; });
  if (!popup) {
    co_return;
  }
  paddingValue = kButtonPadding;
  GameRoot* live = Root();
  engine::SceneObject* button =
      live == nullptr ? nullptr
                      : live->TutorialSystem().GetTarget(TutorialIdent::PopupUpgrade_FirstBtn,
                                                         kFirstSlotOrder, -1);
  co_await MaskOn(button);
}

// A tap needs a press noted since the step began and a release inside ClickAble; where the press
// happened does not matter. While bWait is set no press is noted, so a release alone afterwards
// does nothing.
void PagePlayGuide::Update(float deltaTime) {
  UIBase::Update(deltaTime);
  if (bWait || !target) {
    return;
  }
  if (engine::Input::PrimaryPressed()) {
    isClicked = true;
  } else if (!isClicked) {
    return;
  }
  if (!engine::Input::PrimaryReleased() ||
      !ClickAble.ContainsWithEdges(engine::Input::PointerPosition())) {
    return;
  }
  // Both are kept from before the tap, because the control's own handler may change the page's
  // target and serial.
  const engine::Handle<engine::SceneObject> tapped = target;
  const int serial = stepSerial_;
  // The tap reaches the control first, then the guide moves on; a control that closes or
  // rebuilds the page meanwhile leaves the guide where it is.
  if (engine::SceneObject* object = tapped.Get()) {
    PassTapTo(*object);
  }
  if (serial != stepSerial_) {
    return;
  }
  isClicked = false;
  target = nullptr;
  RunStep(curActionIdx + 1);
}

StartPopupOpener PlayGuideStartOpener() {
  return OpenOnStart<PagePlayGuide>([](PagePlayGuide& guide, const StartPopupRequest&) {
    if (GameRoot* root = GameRoot::Existing()) {
      static_cast<void>(root->StartRoutine(guide.StartGuide(PagePlayGuide::GuidType::StageFirst)));
    }
  });
}
