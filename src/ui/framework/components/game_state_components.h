#pragma once

// Small components that make an object follow a piece of game state without code of its
// screen's own: a feature's unlock, the play mode, the mode's currency icon and the live event's
// theme. Each acts at a fixed moment (created, enabled, first frame, or an animation event) and
// does not watch the state afterwards.

#include <functional>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/sprite_atlas.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "playerdata/game_type.h"

namespace engine {
class SceneObject;
}  // namespace engine

// Its object is active exactly while the feature is unlocked (or, with reverse, locked).
class ContentsOpenActive : public engine::Component {
 public:
  Config::ContentsOpenType openType = Config::ContentsOpenType::ability;
  bool reverse = false;

 protected:
  void OnCreate() override;
};

// Its object is active exactly in the play mode named (or, with reverse, in any other).
class EnableByGameMode : public engine::Component {
 public:
  GameType targetType = GameType::Main;
  bool reverse = false;

 protected:
  void OnCreate() override;
};

// The UI image on its object shows the mode's money icon or money-capacity icon.
class CurrencyIconConvert : public engine::Component {
 public:
  enum class currencyType { Money = 0, MoneyCapacity = 1 };
  currencyType currency = currencyType::Money;

 protected:
  void OnStart() override;
};

// The receiver of an animation event: runs the callbacks bound in the asset.
class EventActionAnimationKey : public engine::Component {
 public:
  std::vector<std::function<void()>> EventAction;
  void EventActionInvoke();
};

// The UI image on its object takes the colour of the event theme's entry.
class EventColorChanger : public engine::Component {
 public:
  struct EventData {
    int eventIdx = 0;
    std::string colorKey;
  };
  std::vector<EventData> eventDatas;
  bool force = false;
  bool ChangeOnEnable = false;

  void Change();

 protected:
  void OnCreate() override;
  void OnEnable() override;
};

// The UI image on its object takes the picture of the event theme's (or the player's theme's)
// entry; with allEnableCheck it goes back to the asset's picture when enabled outside the event.
class EventImageChanger : public engine::Component {
 public:
  struct EventData {
    int eventIdx = 0;
    SpriteRef img;
  };
  std::vector<EventData> eventDatas;
  bool force = false;
  bool allEnableCheck = false;
  bool UserTheme = false;

  const SpriteRef& OriginSprite() const { return originSprite; }

 protected:
  void OnCreate() override;
  void OnEnable() override;

 private:
  const EventData* Match() const;

  SpriteRef originSprite;
  bool created_ = false;
};

// The objects listed under the event theme's entry are active, those under other themes not.
class EventObjectActive : public engine::Component {
 public:
  struct EventData {
    int eventIdx = 0;
    std::vector<engine::Handle<engine::SceneObject>> objs;
  };
  std::vector<EventData> eventDatas;
  bool force = false;
  bool ChangeOnEnable = false;

  void Change();

 protected:
  void OnCreate() override;
  void OnEnable() override;
};
