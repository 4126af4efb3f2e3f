/*
 * Adjusts UI objects to the game state: whether contents are open, the current game mode, and the
 * event theme. The components read that state when they are created, started or enabled and apply
 * it to their own object, their image or a list of objects. Nothing here subscribes to changes, so
 * a new mode or theme shows only when one of those steps, or a direct Change call, runs again. The
 * event components share one gate, EventActs, and pick their entry by comparing eventIdx with the
 * theme.
 */
#include "ui/framework/components/game_state_components.h"

#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/image.h"
#include "masterdata/general_tables.h"
#include "masterdata/tables.h"
#include "playerdata/user_data_system.h"
#include "systems/event_system.h"
#include "ui/framework/components/image_sprite.h"

namespace {

GameType CurGameType() {
  const GameRoot* root = GameRoot::Instance();
  return root != nullptr ? root->CurGameType : GameType::None;
}

// Without a game root the theme is -1, which matches only an entry whose eventIdx is -1.
int EventTheme() {
  const GameRoot* root = GameRoot::Instance();
  return root != nullptr ? root->EventSystem().CurOpenedEventTheme : -1;
}

int PlayerTheme() {
  const GameRoot* root = GameRoot::Instance();
  return root != nullptr ? root->UserData().userEventData.EventTheme : -1;
}

// The event components act in event play, or anywhere when forced.
bool EventActs(bool force) {
  return force || CurGameType() == GameType::Event;
}

void SetOwnActive(engine::Component& component, bool active) {
  if (component.Owner().ActiveSelf() != active) {
    component.Owner().SetActive(active);
  }
}

}  // namespace

void ContentsOpenActive::OnCreate() {
  // Comparing with reverse flips the result: open contents show the object when reverse is false
  // and hide it when reverse is true.
  SetOwnActive(*this, ProjectUtility::ContentsOpenCheck(openType) != reverse);
}

void EnableByGameMode::OnCreate() {
  SetOwnActive(*this, (CurGameType() == targetType) != reverse);
}

void CurrencyIconConvert::OnStart() {
  auto* image = GetComponent<engine::Image>();
  Config* config = Config::Instance();
  if (image == nullptr || config == nullptr) {
    return;
  }
  // Money takes its picture from its currency row; any other value gets a capacity icon chosen by
  // whether the game is in event play.
  if (currency == currencyType::Money) {
    const auto* tables = Varnholt::Tables::Instance();
    const auto* currencies = tables != nullptr ? tables->GetTable<Varnholt::Currency>() : nullptr;
    const auto* money = currencies != nullptr
                            ? currencies->GetData(static_cast<int>(Config::CurrencyID::Money))
                            : nullptr;
    SetImageSprite(image, money != nullptr ? config->GetDynamicImg(money->img()) : std::nullopt);
    return;
  }
  SetImageSprite(image, config->GetDynamicImg(CurGameType() == GameType::Event
                                                  ? "Dynamic_Icon_SeasonalGoldCapacity"
                                                  : "Dynamic_Icon_GameMoneyCapacity"));
}

void EventActionAnimationKey::EventActionInvoke() {
  // A copy: a callback may change the list.
  const auto actions = EventAction;
  for (const auto& action : actions) {
    // Calling an empty std::function would throw, so unset slots are skipped.
    if (action) {
      action();
    }
  }
}

void EventColorChanger::OnCreate() {
  Change();
}

void EventColorChanger::OnEnable() {
  if (ChangeOnEnable) {
    Change();
  }
}

void EventColorChanger::Change() {
  if (!EventActs(force)) {
    return;
  }
  auto* image = GetComponent<engine::Image>();
  Config* config = Config::Instance();
  if (image == nullptr || config == nullptr) {
    return;
  }
  const int theme = EventTheme();
  for (const EventData& entry : eventDatas) {
    // The first entry of the theme wins; with no match the image keeps its colour.
    if (entry.eventIdx == theme) {
      image->SetColor(config->GetImageColor(entry.colorKey));
      return;
    }
  }
}

// The result points into eventDatas, so it must not be kept across a change to that list.
// UserTheme selects the theme in the player's data instead of the currently open one.
const EventImageChanger::EventData* EventImageChanger::Match() const {
  const int theme = UserTheme ? PlayerTheme() : EventTheme();
  for (const EventData& entry : eventDatas) {
    if (entry.eventIdx == theme) {
      return &entry;
    }
  }
  return nullptr;
}

void EventImageChanger::OnCreate() {
  auto* image = GetComponent<engine::Image>();
  if (image == nullptr) {
    return;
  }
  created_ = true;
  // Saved before any event picture is set; taken later, it could record the event picture as the
  // one to return to.
  originSprite = {image->Atlas(), image->Sprite()};
  if (!EventActs(force)) {
    return;
  }
  if (const EventData* entry = Match()) {
    image->SetSprite(entry->img.atlas, entry->img.name);
  }
}

void EventImageChanger::OnEnable() {
  auto* image = GetComponent<engine::Image>();
  // Before its creation step the picture to go back to is not known yet.
  if (!allEnableCheck || image == nullptr || !created_) {
    return;
  }
  const EventData* entry = EventActs(force) ? Match() : nullptr;
  // Unlike the creation step, this one also puts the original back, so an object shown again after
  // the event loses its event picture.
  const SpriteRef& sprite = entry != nullptr ? entry->img : originSprite;
  image->SetSprite(sprite.atlas, sprite.name);
}

void EventObjectActive::OnCreate() {
  Change();
}

void EventObjectActive::OnEnable() {
  if (ChangeOnEnable) {
    Change();
  }
}

void EventObjectActive::Change() {
  // Outside event play the objects keep their state; they are not hidden.
  if (!EventActs(force)) {
    return;
  }
  const int theme = EventTheme();
  for (const EventData& entry : eventDatas) {
    for (const auto& object : entry.objs) {
      // Objects of other themes are switched off in the same pass. Entries apply in order, so for
      // an object listed twice the later entry decides.
      Varnholt::Utility::SetActiveCheck(object, entry.eventIdx == theme);
    }
  }
}
