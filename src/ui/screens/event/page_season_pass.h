#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/math/big_integer.h"
#include "engine/reactive/subscription.h"
#include "engine/routine/routine.h"
#include "ui/framework/ui_base.h"
#include "ui/framework/ui_path_attribute.h"

namespace engine {
class Assets;
class Button;
class ScrollRect;
class SceneObject;
class Text;
class VerticalLayoutGroup;
}  // namespace engine
class ItemSeasonPass;

// The theme's missions with their normal and premium rewards, the cleared ones checked, and the
// premium pass for sale. Buying the pass grants the premium rewards of the missions already
// cleared, once: a pass owned already grants nothing more. After the last mission the close
// leads on to the next theme.
class PageSeasonPass : public Varnholt::UIBase, public Varnholt::ILocalizeRefresh {
 public:
  static constexpr Varnholt::UIPathAttribute UIPath{"UI/Page/PageSeasonPass"};
  // The pass banner's purchase animation; the reward summary opens after it.
  static constexpr float kBuyPassSeconds = 1.0f;

  engine::Handle<engine::Button> HideBtn;
  engine::Handle<engine::Button> EnterBtn;
  engine::Handle<engine::Button> MapBtn;
  engine::Handle<engine::Button> PurchaseBtn;
  engine::Handle<engine::Text> SeasonalName;
  engine::Handle<engine::Text> SeasonalRemainTime;
  engine::Handle<engine::Text> MissionStatusText;
  engine::Handle<engine::ScrollRect> PassScroll;
  // Builds one row (an ItemSeasonPass) under the given parent.
  std::function<engine::SceneObject&(engine::SceneObject& parent)> PassItem;
  float passItemHeight = 0.0f;
  engine::Handle<engine::Text> PassPrice;
  engine::Handle<engine::SceneObject> PassObj;
  std::vector<engine::Handle<engine::SceneObject>> PassObjs;
  std::vector<engine::Handle<engine::SceneObject>> NoPassObjs;
  std::string TimeText = "{0}";
  bool bShowCheckEffect = false;

  void SetList(bool missionClear);
  void DrawList();
  void RefreshText() override;
  void UpdateEventTime(int seconds);
  void UpdatePass();
  static void SetReward(int type, int idx, int grade, const engine::BigInteger& count);
  // The pass becomes the player's and the premium rewards of the missions cleared so far are
  // granted; false (nothing granted) when the pass was owned already.
  static bool GrantPass();

  void OnShowBefore() override;
  void OnShowAfter() override;
  void OnClickEnter();
  void OnClickMap();
  void OnClickPurchase();
  void OnClickHide();

  // The rows shown, in list order.
  std::vector<ItemSeasonPass*> Rows() const;
  ItemSeasonPass* Row(int order) const;

  static void RegisterTemplate(engine::Assets& assets);

 protected:
  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnPurchased();
  void ShowPassState();
  engine::Routine OpenRewardSummary();

  engine::SubscriptionGroup disposables;
  bool purchasing_ = false;
};
