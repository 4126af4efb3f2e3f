/*
 * Fills a scroll list with one ItemAbility per table row and keeps the rows in step with each
 * other. OnCreate makes missing rows and binds them once; OnActivate returns to the top and
 * refreshes. A purchase in one row comes back through its UpdateCallback to UpdateList, which lets
 * the next ability's button appear.
 */
#include "ui/screens/abilities/popup_ability.h"

#include <cstddef>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "masterdata/general_tables.h"
#include "systems/shop_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/screens/abilities/ability_levels.h"
#include "ui/screens/abilities/item_ability.h"

void PopupAbility::OnCreate() {
  UIBase::OnCreate();
  engine::ScrollRect* scroll = Scroll.Get();
  engine::SceneObject* content =
      scroll != nullptr && scroll->Content() != nullptr ? &scroll->Content()->Owner() : nullptr;
  const auto* infos = UiTables::Table<Varnholt::AbilityInfo>();
  if (content == nullptr || infos == nullptr) {
    return;
  }
  const auto& rows = infos->DataList();
  // Existing children are reused and only the shortfall is made. ScrollItem has to add a child on
  // each call, or the loop would not end.
  while (content->ChildCount() < rows.size() && ScrollItem) {
    ScrollItem(*content);
  }
  engine::Handle<PopupAbility> self(this);
  for (std::size_t i = 0; i < rows.size() && i < content->ChildCount(); ++i) {
    ItemAbility* item = content->Child(i).GetComponent<ItemAbility>();
    if (item == nullptr) {
      continue;
    }
    // Assigned before the row can be tapped, since OnClickItem uses it to refuse taps on a closing
    // popup.
    item->Screen = engine::Handle<Varnholt::UIBase>(this);
    item->Set(rows[i].idx());
    item->UpdateCallback = [self] {
      if (PopupAbility* popup = self.Get()) {
        popup->UpdateList();
      }
    };
  }
}

void PopupAbility::OnActivate() {
  UIBase::OnActivate();
  if (engine::ScrollRect* scroll = Scroll.Get()) {
    // A normalised position of 1 is the top of the list.
    scroll->SetVerticalNormalizedPosition(1.0f);
  }
  UpdateList();
}

void PopupAbility::UpdateList() {
  engine::ScrollRect* scroll = Scroll.Get();
  if (scroll == nullptr || scroll->Content() == nullptr) {
    return;
  }
  const GameRoot* root = GameRoot::Existing();
  const bool noAds = root != nullptr && root->ShopSystem().NoAds;
  engine::SceneObject& content = scroll->Content()->Owner();
  for (std::size_t i = 0; i < content.ChildCount(); ++i) {
    engine::SceneObject& row = content.Child(i);
    // Inactive children and those without an ItemAbility are passed over.
    ItemAbility* item = row.ActiveSelf() ? row.GetComponent<ItemAbility>() : nullptr;
    if (item == nullptr) {
      continue;
    }
    item->UpdateCash();
    // No-Ads makes the booster-time ability free and maxed: its price and text change.
    if (noAds && item->AbilityIdx == AbilityLevels::kBoosterTimeIdx) {
      // Set does not invoke UpdateCallback, so this refresh cannot call itself again.
      item->Set(AbilityLevels::kBoosterTimeIdx);
    }
  }
}
