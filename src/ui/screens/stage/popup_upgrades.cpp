/*
 * Runs the popup's upgrade list, its purchases and the follow-ups that open after it has closed.
 * Each activation rebuilds the rows, listens to the mode's money and to newly bought upgrades, and
 * redraws the piggy bank; disabling drops those subscriptions. A tapped row goes through
 * StageUpgradePurchase, whose callback sends gems flying to the bank, and a successful purchase
 * rebuilds the list from what is still unbought. PiggyCashCount is the amount on display: it
 * starts at the stored amount and gains a step as each flight lands.
 */
#include "ui/screens/stage/popup_upgrades.h"

#include <string>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/define.h"
#include "masterdata/event_tables.h"
#include "masterdata/general_tables.h"
#include "masterdata/shop_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/event_system.h"
#include "systems/shop_system.h"
#include "tutorial/tutorial_system.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/collection/page_package.h"
#include "ui/screens/collection/popup_piggy_bank.h"
#include "ui/screens/options/popup_review.h"
#include "ui/screens/stage/item_upgrades.h"
#include "ui/screens/stage/piggy_view.h"
#include "ui/screens/stage/stage_upgrade_list.h"
#include "ui/screens/stage/stage_upgrade_purchase.h"

namespace {

// The tutorials that the upgrades opening a feature start once the popup has closed.
constexpr const char* kAbilityTutorial = "2";
constexpr const char* kEventTutorial = "6";
// The event package's type among the shop's packages.
constexpr int kEventPackageType = 3;

// Null without a game root, so callers test the result before they read the stage or the money.
IUserDataMode* CurMode() {
  GameRoot* root = GameRoot::Existing();
  return root != nullptr ? root->UserData().CurMode : nullptr;
}

// Anything else, a missing root included, is treated as event play and reads the event list.
bool MainPlay() {
  const GameRoot* root = GameRoot::Existing();
  return root != nullptr && root->CurGameType == GameType::Main;
}

// A define that is missing reads as 0; for the bank's capacity that means it shows as full.
int DefineOrZero(std::string_view key) {
  return Varnholt::DefineValue(key).value_or(0);
}

void SetActive(const engine::Handle<engine::SceneObject>& object, bool on) {
  Varnholt::Utility::SetActiveCheck(object, on);
}

}  // namespace

// ---- lifecycle ----

void PopupUpgrades::OnCreate() {
  UIBase::OnCreate();
  // These are read before the marker is placed further down, because FullShare divides by the
  // capacity.
  piggybank_get_count = DefineOrZero("piggybank_get_count");
  piggybank_full_count = DefineOrZero("piggybank_full_count");
  piggybank_purchase_min_count = DefineOrZero("piggybank_purchase_min_count");
  if (piggybank_full_count <= 0) {
    engine::Log().error("piggybank_full_count is {}: the piggy bank shows as full",
                        piggybank_full_count);
  }
  engine::Handle<PopupUpgrades> self(this);
  if (engine::Button* button = PiggyBtn.Get()) {
    button->OnClick().AddListener([self] {
      if (PopupUpgrades* popup = self.Get()) {
        popup->OnClickPiggyBank();
      }
    });
  }
  if (engine::Text* earn = PiggyEarnText.Get()) {
    earn->SetText("+" + std::to_string(piggybank_get_count));
  }
  if (engine::SceneObject* label = PiggyEarnObj.Get()) {
    if (const auto* rect = label->GetComponent<engine::RectTransform>()) {
      // The label's resting place. UpdatePiggyCash puts the label back here before each rise, so
      // it must be taken before the first drop moves it.
      originPos = rect->AnchoredPosition();
    }
  }
  if (engine::SceneObject* marker = PiggyProgressEnablePurchaseObj.Get()) {
    auto* rect = marker->GetComponent<engine::RectTransform>();
    const engine::SceneObject* parent = marker->Parent();
    const auto* parentRect =
        parent != nullptr ? parent->GetComponent<engine::RectTransform>() : nullptr;
    if (rect != nullptr && parentRect != nullptr) {
      // The marker stands at the same share of the gauge's width as the minimum has of the
      // capacity: on a gauge 350 wide, a minimum of 50 and a capacity of 100 put it at x = 175.
      const float x = parentRect->Size().x * FullShare(piggybank_purchase_min_count);
      rect->SetAnchoredPosition({x, rect->AnchoredPosition().y});
    }
  }
  if (PiggyView* pig = Piggy.Get()) {
    pig->OnComplete([self](const std::string& name) {
      PopupUpgrades* popup = self.Get();
      // The runs play once after a drop and hand over to a looping animation here. Other names are
      // ignored, so a resting loop is not set again when it completes.
      if (popup != nullptr && (name == "Run" || name == "Run2")) {
        popup->SetRestingAnimation();
      }
    });
  }
}

void PopupUpgrades::OnActivate() {
  UIBase::OnActivate();
  const bool shopOpen = ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::shop);
  SetActive(PiggyBtn ? PiggyBtn->Owner().GetHandle() : engine::Handle<engine::SceneObject>{},
            shopOpen);
  // Without the piggy bank the list takes its place rather than leaving a bare band.
  const Varnholt::RectSpec listRect = ListRect(shopOpen ? ListTopBesidePiggy : ListTopAlone);
  // The list and the empty notice get the same rectangle, because UpdateList shows one in place of
  // the other.
  if (Scroll) {
    Varnholt::ScreenBuilder::Place(Scroll->Owner(), listRect);
  }
  if (EmptyObj) {
    Varnholt::ScreenBuilder::Place(*EmptyObj.Get(), listRect);
  }
  UpdateList(true);
  // Emptied before anything is added, so a repeated activation does not leave two money listeners.
  // ArmContentUnlocks adds to the same group and therefore has to come after this.
  disposables_.Clear();
  if (IUserDataMode* mode = CurMode()) {
    engine::Handle<PopupUpgrades> self(this);
    disposables_.Add(mode->Money().Subscribe([self](const engine::BigInteger&) {
      if (PopupUpgrades* popup = self.Get()) {
        popup->RefreshBuyButtons();
      }
    }));
  }
  ArmContentUnlocks();
  HideFullNoti();
  if (engine::AnimatorComponent* notice = FullNoti.Get()) {
    // UpdatePiggyCash sets this trigger with each full notice; one still pending from an earlier
    // visit must not act on the next notice.
    notice->ResetTrigger("Hide");
  }
  if (!shopOpen) {
    return;
  }
  GameRoot* root = GameRoot::Existing();
  // The display starts level with the stored amount. UpdatePiggyCash(false) draws this value as it
  // is, so it has to be set first.
  PiggyCashCount = root != nullptr ? root->UserData().PiggyCash : 0;
  SetActive(PiggyEarnObj, false);
  UpdatePiggyCash(false);
  SetRestingAnimation();
}

void PopupUpgrades::OnDisable() {
  UIBase::OnDisable();
  disposables_.Clear();
}

void PopupUpgrades::OnDestroy() {
  disposables_.Clear();
}

// ---- the list ----

std::size_t PopupUpgrades::ListedCount() const {
  // UpdateList fills only the list of the current play mode, and this picks by the same test.
  return MainPlay() ? UpgradeList.size() : EvtUpgradeList.size();
}

int PopupUpgrades::ListedOrder(std::size_t index) const {
  // The index is not checked here; BindSlot compares it with ListedCount first.
  return MainPlay() ? UpgradeList[index]->order() : EvtUpgradeList[index]->order();
}

void PopupUpgrades::UpdateList(bool onShow) {
  // Both are emptied whatever the mode, so rows of the other mode cannot linger. If the mode or
  // the tables are missing they stay empty and the empty notice shows.
  UpgradeList.clear();
  EvtUpgradeList.clear();
  IUserDataMode* mode = CurMode();
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  if (mode != nullptr && tables != nullptr) {
    const int stage = mode->GetStageData().StageIdx;
    if (MainPlay()) {
      if (const auto* table = tables->GetTable<Varnholt::StageUpgrade>()) {
        UpgradeList = StageUpgradeList::Unbought(table->DataList(), stage, mode->UpdatedData());
      }
    } else if (const auto* table = tables->GetTable<Varnholt::EventStageUpgrade>()) {
      EvtUpgradeList = StageUpgradeList::Unbought(table->DataList(), stage, mode->UpdatedData());
    }
  }
  const int count = static_cast<int>(ListedCount());
  SetActive(EmptyObj, count == 0);
  RecycleScrollRect* list = Scroll.Get();
  if (list == nullptr) {
    return;
  }
  SetActive(list->Owner().GetHandle(), count > 0);
  engine::Handle<PopupUpgrades> self(this);
  if (onShow) {
    // Set on opening only; the rebuild after a purchase goes on using the same binding.
    list->AddListener([self](int index, engine::SceneObject& slot) {
      if (PopupUpgrades* popup = self.Get()) {
        popup->BindSlot(index, slot);
      }
    });
  }
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  // The rows are bound at the end of the frame, once the popup's layout has its sizes.
  root->WaitEndFrameCallback([self, count, onShow] {
    PopupUpgrades* popup = self.Get();
    RecycleScrollRect* scroll = popup != nullptr ? popup->Scroll.Get() : nullptr;
    if (scroll == nullptr) {
      return;
    }
    // A list without rows has no scroll place to keep, so it gets the full setup even after a
    // purchase.
    if (onShow || scroll->dataSize() == 0) {
      scroll->SetSlotObject(popup->ItemObject, count);
    } else {
      // A purchase keeps the player's place in the list.
      scroll->SetDataSize(count);
    }
    if (onShow) {
      if (engine::RectTransform* content = scroll->Content()) {
        // Opening starts at the top: the content hangs from its upper edge, so y = 0 shows the
        // first row.
        content->SetAnchoredPosition({content->AnchoredPosition().x, 0.0f});
      }
      scroll->CalculatePosition();
    }
  });
}

void PopupUpgrades::BindSlot(int index, engine::SceneObject& slot) {
  // The row count was captured when the rebuild was requested, and the lists may have shrunk
  // before the end of the frame; a stale index is dropped here.
  if (index < 0 || static_cast<std::size_t>(index) >= ListedCount()) {
    return;
  }
  ItemUpgrades* item = slot.GetComponent<ItemUpgrades>();
  if (item == nullptr) {
    return;
  }
  item->Set(ListedOrder(static_cast<std::size_t>(index)));
  engine::Handle<PopupUpgrades> self(this);
  // Assigned rather than added, so a recycled slot that is bound again still has a single handler.
  item->Clickupgrade = [self](int order) {
    if (PopupUpgrades* popup = self.Get()) {
      popup->OnClickUpgrade(order);
    }
  };
}

void PopupUpgrades::RefreshBuyButtons() {
  const RecycleScrollRect* list = Scroll.Get();
  if (list == nullptr) {
    return;
  }
  for (const auto& slot : list->GetSlotList()) {
    // Hidden slots are skipped, as BindSlot fills them when they come back into use.
    if (slot && slot->ActiveSelf()) {
      if (ItemUpgrades* item = slot->GetComponent<ItemUpgrades>()) {
        item->UpdatePriceState();
      }
    }
  }
}

engine::SceneObject* PopupUpgrades::GetItem(int order) const {
  const RecycleScrollRect* list = Scroll.Get();
  if (list == nullptr) {
    return nullptr;
  }
  for (const auto& slot : list->GetSlotList()) {
    const ItemUpgrades* item = slot ? slot->GetComponent<ItemUpgrades>() : nullptr;
    // Only the list's slots are searched, so a listed upgrade that has no slot at the moment also
    // gives null.
    if (item != nullptr && item->Order == order) {
      return item->BtnObj();
    }
  }
  return nullptr;
}

int PopupUpgrades::GetItemCount() const {
  const RecycleScrollRect* list = Scroll.Get();
  return list != nullptr ? list->dataSize() : 0;
}

// ---- the purchase ----

void PopupUpgrades::OnClickUpgrade(int order) {
  // A tap that lands while the popup is on its way out buys nothing.
  if (!IsOpen()) {
    return;
  }
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  // Looked up before the purchase, because the gems start from this row's button. It may stay
  // null, in which case they start from the zero position.
  ItemUpgrades* view = nullptr;
  if (RecycleScrollRect* list = Scroll.Get()) {
    for (const auto& slot : list->GetSlotList()) {
      ItemUpgrades* item = slot ? slot->GetComponent<ItemUpgrades>() : nullptr;
      if (item != nullptr && item->Order == order) {
        view = item;
        break;
      }
    }
  }
  const bool bought = StageUpgradePurchase::Buy(order, [this, root, view] {
    if (!ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::shop)) {
      return;
    }
    // The stored amount grows at once, while the displayed one waits for the flight to land and
    // call UpdatePiggyCash(true). With the shop closed neither happens.
    root->UserData().AddPiggyCash();
    const engine::Vec3 from = view != nullptr ? view->BtnPos() : engine::Vec3{};
    const engine::Vec3 to = PiggyBtn ? PiggyBtn->Owner().Position() : engine::Vec3{};
    engine::Handle<PopupUpgrades> self(this);
    ProjectUtility::PiggyGetEffect(
        from, from, to, static_cast<int>(Config::RewardType::Currency),
        static_cast<int>(Config::CurrencyID::Cash), engine::BigInteger(piggybank_get_count),
        [self] {
          if (PopupUpgrades* popup = self.Get()) {
            popup->UpdatePiggyCash(true);
          }
        },
        0.0f, {}, false, false, "Show_PiggyBank");
  });
  // A refused purchase leaves the row and the list as they were.
  if (!bought) {
    return;
  }
  if (view != nullptr) {
    // The rebuilt rows are bound only at the end of the frame, so the bought row is hidden now
    // rather than staying on view until then.
    view->Owner().SetActive(false);
  }
  UpdateList(false);
}

// ---- feature unlocks ----

void PopupUpgrades::ArmContentUnlocks() {
  IUserDataMode* mode = CurMode();
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* opens = tables != nullptr ? tables->GetTable<Varnholt::ContentsOpen>() : nullptr;
  // Without the mode, the root or the table nothing is armed, and the popup still works as a plain
  // shop.
  if (mode == nullptr || root == nullptr || opens == nullptr) {
    return;
  }
  const int stage = mode->GetStageData().StageIdx;
  engine::Handle<PopupUpgrades> self(this);
  // Arms one observer: when the row's order is bought, act runs with the popup.
  const auto arm = [&](Config::ContentsOpenType type, bool onItsStageOnly,
                       std::function<void(PopupUpgrades&)> act) {
    const Varnholt::ContentsOpenData* open = opens->GetData(static_cast<int>(type));
    // A negative order ties the feature to no upgrade; 0 is a valid order.
    if (open == nullptr || open->open_upgrade_order() < 0) {
      return;
    }
    // Either the exact stage or any stage from there on: with open_stage 3 and the player on stage
    // 5, an onItsStageOnly row is not armed, while the event package's row is.
    const bool stageHolds =
        onItsStageOnly ? open->open_stage() == stage : stage >= open->open_stage();
    // An upgrade bought earlier will not be added again, so there is nothing to wait for.
    if (!stageHolds || StageUpgradePurchase::Bought(*mode, open->open_upgrade_order())) {
      return;
    }
    // Copied out because the observer runs long after this call's locals are gone.
    const int order = open->open_upgrade_order();
    disposables_.Add(mode->UpdatedData().ObserveAdd(
        [self, order, act = std::move(act)](const engine::ListAddEvent<int>& added) {
          PopupUpgrades* popup = self.Get();
          if (popup != nullptr && added.value == order) {
            act(*popup);
          }
        }));
  };
  // Each match replaces the after-hide action: only the last one of a visit runs.
  arm(Config::ContentsOpenType::ability, true, [](PopupUpgrades& popup) {
    popup.OnUIHideAfter = [] {
      if (GameRoot* game = GameRoot::Existing()) {
        game->TutorialSystem().StartTutorial(kAbilityTutorial, true);
      }
    };
  });
  arm(Config::ContentsOpenType::review, true, [](PopupUpgrades& popup) {
    popup.OnUIHideAfter = [] {
      if (GameRoot* game = GameRoot::Existing()) {
        game->UISystem().OpenUI<PopupReview>();
      }
    };
  });
  // Tested once per activation: if events cannot be entered now, buying the upgrade during this
  // visit starts no event tutorial.
  if (root->EventSystem().isEnableEnter()) {
    arm(Config::ContentsOpenType::eventopen, true, [](PopupUpgrades& popup) {
      popup.OnUIHideAfter = [] {
        if (GameRoot* game = GameRoot::Existing()) {
          game->TutorialSystem().StartTutorial(kEventTutorial, true);
        }
      };
    });
  }
  if (root->CurGameType == GameType::Event) {
    arm(Config::ContentsOpenType::eventpackage, false, [](PopupUpgrades& popup) {
      GameRoot* game = GameRoot::Existing();
      if (game == nullptr) {
        return;
      }
      // Packages are assigned before ActivePackages is searched. If none has the event type,
      // OnUIHideAfter keeps whatever an earlier match put there.
      game->ShopSystem().AssignPackage();
      for (const Varnholt::ShopPackageData* package : game->ShopSystem().ActivePackages) {
        if (package != nullptr && package->package_type() == kEventPackageType) {
          // Only the idx is carried into the later action, so opening the page does not depend on
          // this pointer once the popup has closed.
          const int idx = package->idx();
          popup.OnUIHideAfter = [idx] {
            if (GameRoot* after = GameRoot::Existing()) {
              after->UISystem().OpenUI<PagePackage>([idx](PagePackage* page) {
                page->Show(ShopSystem::InAppPurchaseLocation::popup, idx);
              });
            }
          };
          break;
        }
      }
    });
  }
}
