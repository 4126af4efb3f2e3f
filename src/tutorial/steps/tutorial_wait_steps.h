#pragma once

#include <string>

#include "engine/core/handle.h"
#include "engine/routine/routine.h"
#include "tutorial/tutorial_entity.h"

namespace engine {
class ScrollRect;
}
namespace Varnholt {
class UIBase;
}
class InGameRestaurant;

// Waits waitTime seconds of real time.
class TutorialEntityWaitTime : public TutorialEntity {
 public:
  float waitTime = 0.0f;
  void StartEntity() override;

 protected:
  engine::Routine Wait(float seconds);
};

// Waits the seconds the Define table holds under defineKey; no key: goes on at once.
class TutorialEntityDefineWait : public TutorialEntityWaitTime {
 public:
  std::string defineKey;
  void StartEntity() override;
};

// Waits for the event's first machine to make its product.
class TutorialEntityEventProductTime : public TutorialEntityWaitTime {
 public:
  static constexpr const char* kDefineKey = "event_gacha_tutorial_machine_time";
  float Time = 10.0f;
  void StartEntity() override;
};

// Waits until the first guest in the restaurant waits to order or for the food.
class TutorialEntityWaitCustomer : public TutorialEntity {
 public:
  engine::Handle<InGameRestaurant> igr;
  void StartEntity() override;

 protected:
  void Update(float deltaTime) override;

 private:
  bool started_ = false;
};

// Waits until a screen has shown (showWait) or has hidden.
class TutorialEntityWaitUIBase : public TutorialEntity {
 public:
  enum class UIBaseType : int {
    PopupHitMenu = 0,
    PopupAbility = 1,
    PageShop = 2,
    PageCostume = 3,
    PopupCostumeDetail = 4,
    PageGacha = 5,
    PopupSuitcaseDetail = 6,
    PopupMissionClear = 7,
    PopupHelper = 8,
    PopupTutorialBoostGive = 9,
  };
  UIBaseType uiBaseType = UIBaseType::PopupHitMenu;
  bool showWait = true;
  engine::Handle<Varnholt::UIBase> uiBase;

  void StartEntity() override;
  void Wait();
};

// Scrolls a page down and back up, to show the player it scrolls.
class TutorialEntityWaitAutoScroll : public TutorialEntity {
 public:
  enum class popupType : int { SeasonPass = 0 };
  popupType popup = popupType::SeasonPass;
  float duration = 0.0f;
  float delay = 0.0f;
  engine::Handle<engine::ScrollRect> scrollRect;

  void StartEntity() override;

 private:
  engine::Routine Run();
};

// Shows its objects and holds the scenario there.
class TutorialEntityStageClear : public TutorialEntity {
 public:
  void StartEntity() override { TutorialEntity::StartEntity(); }
};
