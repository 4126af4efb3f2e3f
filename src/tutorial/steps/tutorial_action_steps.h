/*
 * Declares the steps that do one thing to the game and end in the same call. Their public fields
 * are the settings a scenario gives them, so they must be filled before StartEntity reads them; a
 * field left alone keeps the default written here. Each class overrides only StartEntity, as none
 * has to wait for the player.
 */
#pragma once

#include "tutorial/steps/tutorial_wait_steps.h"
#include "tutorial/tutorial_entity.h"
#include "ui/screens/collection/page_shop.h"

// Steps that act on the game and go on at once.

class TutorialEntityCloseAllPopup : public TutorialEntity {
 public:
  void StartEntity() override;
};

class TutorialEntityFloatingUI : public TutorialEntity {
 public:
  // Applies to all floating UI at once; left at the default, the step turns it off.
  bool On = false;
  void StartEntity() override;
};

class TutorialEntityHUDAniController : public TutorialEntity {
 public:
  // ShowMission is not a stage between the other two: it adds the mission area to whatever is
  // showing.
  enum class Status : int { HideAll = 0, ShowMission = 1, ShowAll = 2 };
  Status hudstatus = Status::HideAll;
  void StartEntity() override;
};

class TutorialEntityShowAbilityBtn : public TutorialEntity {
 public:
  void StartEntity() override;
};

class TutorialEntityShowBoostBtn : public TutorialEntity {
 public:
  // Despite the class name the default hides the button; a scenario has to set this to show it.
  bool isShow = false;
  void StartEntity() override;
};

class TutorialEntityShowPopup : public TutorialEntity {
 public:
  enum class WaitPopups : int { TutorialBoostGive = 0 };
  // StartEntity compares this with each popup it can open, so a new value also needs a branch
  // there.
  WaitPopups popup = WaitPopups::TutorialBoostGive;
  void StartEntity() override;
};

class TutorialEntityShopFocus : public TutorialEntity {
 public:
  PageShop::ShopContentsType focusType = PageShop::ShopContentsType::None;
  void StartEntity() override;
};

class TutorialEntityGiveItem : public TutorialEntity {
 public:
  int itemType = 0;
  int itemIdx = 0;
  // Passed on as it stands, so the default asks for a reward of 0.
  int itemCnt = 0;
  void StartEntity() override;
};

// Sets the game's time scale; it shows no objects of its own.
class TutorialEntityTimeScale : public TutorialEntity {
 public:
  // The new scale itself, not a factor on the present one: 0.5 set while the game runs at 2 gives
  // 0.5, not 1.
  float gameSpeedValue = 1.0f;
  void StartEntity() override;
};

// Kept for scenarios that carry them; they change nothing.
class TutorialEntityPlaySpeed : public TutorialEntity {
 public:
  float gameSpeedMulitiValue = 1.0f;
  bool recovery = false;
  void StartEntity() override;
};

class TutorialEntityInitPopup : public TutorialEntity {
 public:
  TutorialEntityWaitUIBase::UIBaseType type = TutorialEntityWaitUIBase::UIBaseType::PopupHitMenu;
  void StartEntity() override;
};

class TutorialEntityBottonBtnUnLock : public TutorialEntity {
 public:
  enum class BottomBtnType : int { Inventory = 0, Shop = 1 };
  BottomBtnType type = BottomBtnType::Inventory;
  void StartEntity() override;
};
