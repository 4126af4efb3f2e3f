/*
 * Draws one theme of the event map by comparing its number with the focus theme, and handles taps
 * on it. Init binds the theme and its icons once, and Set must follow on each showing to choose
 * the look and start the countdown. During a hand-over SetComplete and SetAble change the look
 * step by step instead, each reporting back through a callback after a fixed delay. The focus is
 * computed anew from the event system whenever it is needed, so a tap is judged by the present
 * state and not by the look last drawn.
 */
#include "ui/screens/event/item_event_map.h"

#include <array>
#include <optional>
#include <string>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/define.h"
#include "masterdata/event_tables.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/event_system.h"
#include "tutorial/tutorial_register.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/event/event_screen_data.h"
#include "ui/screens/event/screen_texts.h"

namespace {

using namespace event_screen_data;

// Past every theme: the focus while every theme is cleared and the next event is awaited.
constexpr int kPastEveryTheme = 99999;
constexpr engine::Color kGrey{0.55f, 0.55f, 0.55f, 1.0f};

}  // namespace

// Without an event system the result is -1, below every real theme number, so all real themes then
// count as coming.
int EventMapFocusTheme() {
  const Varnholt::EventSystem* events = Events();
  if (events == nullptr) {
    return -1;
  }
  return events->isWaitNewEvent() ? kPastEveryTheme : events->CurOpenedEventTheme;
}

void ItemEventMap::OnCreate() {
  // The listeners hold a handle, so a click that arrives after this item has gone does nothing.
  const engine::Handle<ItemEventMap> self(this);
  if (engine::Button* button = RootBtn.Get()) {
    button->OnClick().AddListener([self] {
      if (ItemEventMap* item = self.Get()) {
        item->OnClickRoot();
      }
    });
  }
  if (engine::Button* button = EnterBtn.Get()) {
    button->OnClick().AddListener([self] {
      if (ItemEventMap* item = self.Get()) {
        item->OnClickEnter();
      }
    });
  }
}

// Stops the countdown. Enabling the item again does not restart it; only Set subscribes anew.
void ItemEventMap::OnDisable() {
  disposables.Clear();
}

void ItemEventMap::Init(int mapIdx) {
  MapIdx = mapIdx;
  // A placeholder loses its cleared mark, enter button and description plate, and keeps whatever
  // icon and name it already has.
  if (mapIdx <= 0) {
    Varnholt::Utility::SetActiveCheck(CompObj, false);
    if (engine::Button* enter = EnterBtn.Get()) {
      enter->Owner().SetActive(false);
    }
    Varnholt::Utility::SetActiveCheck(DescRoot, false);
    return;
  }
  const Varnholt::EventMapData* row = ThemeRow(mapIdx);
  // MapIdx is already stored here, so an unknown theme still takes part in the comparisons of Set
  // while its icons stay unchanged.
  if (row == nullptr) {
    return;
  }
  if (Config* config = Config::Instance()) {
    // The renovation images are searched first, and the general image lookup is only the fallback.
    // Both icons get the same sprite; the grey one differs by its tint.
    std::optional<SpriteRef> sprite = config->GetRenovateImg(row->map_icon());
    if (!sprite) {
      sprite = config->GetImgAll(row->map_icon());
    }
    SetImageSprite(Icon.Get(), sprite);
    SetImageSprite(grayIcon.Get(), sprite);
  }
  screen_texts::Set(Name, UiTables::Text(row->name()));
}

void ItemEventMap::Set() {
  // Set runs at each showing, so the old countdown subscription must go first or they would pile
  // up.
  disposables.Clear();
  const int focus = EventMapFocusTheme();
  // With focus 3, theme 2 is cleared, theme 3 is current and theme 4 is coming. While the next
  // event is awaited the focus is 99999, so every theme is cleared and none is current.
  const bool cleared = MapIdx < focus;
  const bool current = MapIdx == focus;
  Varnholt::Utility::SetActiveCheck(CompObj, cleared);
  Varnholt::Utility::SetActiveCheck(DescRoot, !cleared);
  if (engine::Button* enter = EnterBtn.Get()) {
    enter->Owner().SetActive(current);
  }
  Varnholt::Utility::SetActiveCheck(TimeRoot, current);
  Varnholt::Utility::SetActiveCheck(OfflineReddot, false);
  // Undoes the block that SetComplete put on root taps.
  rootAnswers_ = true;
  screen_texts::Set(Name, ThemeName(MapIdx));
  if (engine::Image* icon = Icon.Get()) {
    icon->Owner().SetActive(focus >= MapIdx);
  }
  if (engine::Image* gray = grayIcon.Get()) {
    gray->Owner().SetActive(focus < MapIdx);
    gray->SetColor(kGrey);
  }
  if (engine::SceneObject* plate = DescRoot.Get()) {
    if (auto* image = plate->GetComponent<engine::Image>()) {
      Config* config = Config::Instance();
      const char* key = focus < MapIdx ? "Event_Stage_UnNotify" : "Default_White";
      image->SetColor(config != nullptr ? config->GetImageColor(key) : engine::Color::White());
    }
  }
  if (!current) {
    return;
  }
  Varnholt::EventSystem* events = Events();
  if (events == nullptr) {
    return;
  }
  const engine::Handle<ItemEventMap> self(this);
  // The label is chosen on each tick, because the same countdown runs to the start of the event
  // before entry opens and to its end afterwards.
  disposables.Add(events->EventTimeProperty.Subscribe([self](const int& seconds) {
    ItemEventMap* item = self.Get();
    const Varnholt::EventSystem* live = Events();
    if (item == nullptr || live == nullptr) {
      return;
    }
    screen_texts::Set(
        item->RemainTime,
        screen_texts::Format(
            live->isEnableEnter() ? "str_event_remaining_time" : "str_event_start_time",
            Varnholt::Utility::GetTimeStringFormattingTwoDigit(seconds)));
  }));
  if (engine::Button* enter = EnterBtn.Get()) {
    // The button outlives a single showing, so the tutorial registration is added just once.
    if (enter->Owner().GetComponent<TutorialRegister>() == nullptr) {
      enter->Owner().AddComponent<TutorialRegister>().AddData(TutorialIdent::PageEventMap_EnterBtn);
    }
  }
  GameRoot* root = GameRoot::Existing();
  const IUserDataMode* mode = root != nullptr ? root->UserData().eventData.get() : nullptr;
  // Zero ticks mean that no login time is stored, and the red dot then stays off. Otherwise the
  // absence is counted in whole seconds: with a cap of 7200, 7199 seconds show no dot and 7200 do.
  // A missing cap counts as 0, so any elapsed time is enough.
  if (mode != nullptr && mode->LastLoginTime().Ticks() != 0) {
    const std::int64_t away = (TimeSystem::GetCurTime().Ticks() - mode->LastLoginTime().Ticks()) /
                              engine::DateTime::kTicksPerSecond;
    const int cap = Varnholt::DefineValue("offline_reward_max_time").value_or(0);
    Varnholt::Utility::SetActiveCheck(OfflineReddot, away >= cap);
  }
}

// A tap on the current theme enters it, a tap on a coming theme explains what to clear first, and
// a tap on a cleared theme or a placeholder does nothing.
void ItemEventMap::OnClickRoot() {
  if (!rootAnswers_) {
    return;
  }
  const int focus = EventMapFocusTheme();
  if (MapIdx == focus) {
    if (EnterAction) {
      EnterAction();
    }
    return;
  }
  if (MapIdx > focus && MapIdx > 0) {
    GameRoot* root = GameRoot::Existing();
    if (root == nullptr) {
      return;
    }
    // The theme to clear first is the one played now, whichever coming theme was tapped.
    const std::string text =
        screen_texts::Format("str_event_nextstage_information", ThemeName(CurrentTheme()));
    root->UISystem().OpenUI<PopupToastmessage>(
        [text](PopupToastmessage* toast) { toast->Show("", text); });
  }
}

void ItemEventMap::OnClickEnter() {
  if (EnterAction) {
    EnterAction();
  }
}

// The root runs the timer, so it can fire after this item has gone; the step is then dropped.
// Whoever waits for the step must cope with it not coming.
void ItemEventMap::After(float seconds, std::function<void()> step) {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  root->WaitTimeAndCallback(seconds,
                            [self = engine::Handle<ItemEventMap>(this), step = std::move(step)] {
                              if (self.Get() != nullptr && step) {
                                step();
                              }
                            });
}

void ItemEventMap::SetComplete(std::function<void()> callback) {
  // The item is no longer the current theme to the player, though the focus may still name it, so
  // root taps are ignored until the next Set.
  rootAnswers_ = false;
  Varnholt::Utility::SetActiveCheck(CompObj, true);
  if (engine::Button* enter = EnterBtn.Get()) {
    enter->Owner().SetActive(false);
  }
  Varnholt::Utility::SetActiveCheck(TimeRoot, false);
  After(kStepSeconds, std::move(callback));
}

// The coloured icon comes on at once, while the grey icon and the plate colour change after the
// delay, just before the callback. The enter button and the time are left alone; Set brings them
// on.
void ItemEventMap::SetAble(std::function<void()> callback) {
  if (engine::Image* icon = Icon.Get()) {
    icon->Owner().SetActive(true);
  }
  After(kStepSeconds, [self = engine::Handle<ItemEventMap>(this), callback = std::move(callback)] {
    if (ItemEventMap* item = self.Get()) {
      if (engine::Image* gray = item->grayIcon.Get()) {
        gray->Owner().SetActive(false);
      }
      if (engine::SceneObject* plate = item->DescRoot.Get()) {
        if (auto* image = plate->GetComponent<engine::Image>()) {
          image->SetColor(engine::Color::White());
        }
      }
    }
    if (callback) {
      callback();
    }
  });
}
