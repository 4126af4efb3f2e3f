#pragma once

#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/vector.h"
#include "engine/reactive/subscription.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/lists/recycle_scroll_rect.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class AnimatorComponent;
class Button;
class CanvasGroup;
class Image;
class SceneObject;
class Slider;
}  // namespace engine
namespace Varnholt {
struct EventStageUpgradeData;
struct StageUpgradeData;
}  // namespace Varnholt
class PiggyView;

// The stage upgrades not bought yet, sold for the play mode's money and applied at once, beside
// the piggy bank that every purchase drops gems into. Buying the upgrade that opens a feature
// starts its tutorial (or the review, or the event package) once the popup has closed.
class PopupUpgrades : public Varnholt::UIBase {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Popup/PopupUpgrades"};
  // The piggy bank's line's size in the layout; a long one is set smaller to fit its box.
  static constexpr float kPiggyDescSize = 19.0f;

  // --- the list ---
  engine::Handle<RecycleScrollRect> Scroll;
  RecycleScrollRect::SlotTemplate ItemObject;
  engine::Handle<engine::SceneObject> EmptyObj;
  // --- the piggy-bank panel ---
  engine::Handle<engine::Button> PiggyBtn;
  engine::Handle<engine::Text> PiggyCashText;
  engine::Handle<engine::Text> PiggyDesc;
  engine::Handle<engine::Text> PiggyEarnText;
  engine::Handle<engine::SceneObject> PiggyEarnObj;
  engine::Handle<engine::CanvasGroup> PiggyEarnAlpha;
  engine::Handle<PiggyView> Piggy;
  engine::Handle<engine::Slider> PiggyProgress;
  engine::Handle<engine::Image> PiggyProgressFill;
  engine::Handle<engine::SceneObject> PiggyProgressEnablePurchaseObj;
  std::vector<engine::Handle<engine::SceneObject>> EnablePurchaseObjs;
  std::vector<engine::Handle<engine::SceneObject>> FullObjs;
  std::vector<engine::Handle<engine::SceneObject>> NotFullObjs;
  engine::Handle<engine::AnimatorComponent> FullNoti;
  engine::Handle<engine::SceneObject> ArrowObj;

  // The list's (and the empty notice's) top edge below the panel's top, with and without the
  // piggy bank above it.
  float ListTopBesidePiggy = 0.0f;
  float ListTopAlone = 0.0f;
  // The list's rectangle in the panel for a top edge: the panel's width less a margin each
  // side, down to the same margin above its foot.
  static Varnholt::RectSpec ListRect(float top) {
    Varnholt::RectSpec rect = Varnholt::RectSpec::Stretch();
    constexpr float kSide = 20.0f;
    rect.sizeDelta = {-2.0f * kSide, -(top + kSide)};
    rect.anchoredPosition = {0.0f, -(top - kSide) / 2.0f};
    return rect;
  }

  // --- state ---
  std::vector<const Varnholt::StageUpgradeData*> UpgradeList;
  std::vector<const Varnholt::EventStageUpgradeData*> EvtUpgradeList;
  int piggybank_get_count = 0;
  int piggybank_full_count = 0;
  int piggybank_purchase_min_count = 0;
  engine::Vec2 originPos{};
  int PiggyCashCount = 0;

  // The buy button of the listed row of that order among the slots, or null.
  engine::SceneObject* GetItem(int order) const;
  // Rows bound into the list; set one frame after each rebuild.
  int GetItemCount() const;
  void HideFullNoti();
  // The purchase of one row, bound as every row's Clickupgrade.
  void OnClickUpgrade(int order);
  void UpdatePiggyCash(bool ani);
  void OnClickPiggyBank();

  // The 720 x 1280 layout, registered at UIPath.
  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
  void OnActivate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void UpdateList(bool onShow);
  std::size_t ListedCount() const;
  int ListedOrder(std::size_t index) const;
  void BindSlot(int index, engine::SceneObject& slot);
  void RefreshBuyButtons();
  void ArmContentUnlocks();
  void SetRestingAnimation();
  // Capacity guarded: a remote capacity of 0 or less shows the bank as full.
  float FullShare(int count) const;

  engine::SubscriptionGroup disposables_;
};
