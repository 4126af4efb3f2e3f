/*
 * Draws the day's gem gifts into reusable rows under the scroll content and pays each one out on
 * its tap. OnShowBefore compares the saved LastHelpedTime with the current day and calls DrawGifts
 * only when they differ; DrawGifts picks a count, tops up the rows and ties each shown row's
 * TapCallback to OnRowTaken. A row's active flag is the record of a gift still waiting: OnClick
 * clears it before the callback, GiftsLeft counts it, and the popup hides once the count is zero.
 */
#include "ui/screens/helper/popup_helped_offline.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/config.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/core/scene_object.h"
#include "engine/random/random.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/user_data_system.h"
#include "systems/helper_system.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/screens/event/screen_texts.h"

namespace {

constexpr int kHelperIcons = 6;
constexpr int kGiftTexts = 10;

// Hidden rows are asked for too, since DrawGifts reuses them and GiftsLeft tells them apart by
// their own flag. A missing scroll or content gives an empty list.
std::vector<ItemHelpedOffline*> Rows(const engine::ScrollRect* scroll) {
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  return content != nullptr ? content->Owner().GetComponentsInChildren<ItemHelpedOffline>(true)
                            : std::vector<ItemHelpedOffline*>{};
}

}  // namespace

void ItemHelpedOffline::OnCreate() {
  if (engine::Button* button = Btn.Get()) {
    // The listener holds a handle, not the row itself, so a click that comes after the row is
    // destroyed does nothing.
    button->OnClick().AddListener([self = engine::Handle<ItemHelpedOffline>(this)] {
      if (ItemHelpedOffline* row = self.Get()) {
        row->OnClick();
      }
    });
  }
}

void ItemHelpedOffline::Set(int gems) {
  gems_ = gems;
  // taken_ starts out true, so a row that was never set pays nothing when tapped; this arms it,
  // also when an old row is used again.
  taken_ = false;
  screen_texts::Set(CashText, "+" + std::to_string(gems));
  // The range is 1 to 6, as the upper bound 7 is left out. The sprite name below puts a fixed 0
  // before the number, which suits single digits only: 4 gives Dynamic_Icon_Helper_04.
  const int icon = engine::CosmeticRandom().Range(1, kHelperIcons + 1);
  if (Config* config = Config::Instance()) {
    SetImageSprite(Icon.Get(), config->GetDynamicImg(fmt::format("Dynamic_Icon_Helper_0{}", icon)));
  }
  const int text = engine::CosmeticRandom().Range(1, kGiftTexts + 1);
  screen_texts::Set(DescText, UiTables::Text("str_helped_cat_title" + std::to_string(text)));
}

void ItemHelpedOffline::OnClick() {
  if (taken_) {
    return;
  }
  // Set before anything else runs, so a second tap on the same row returns above and the gems are
  // paid once.
  taken_ = true;
  engine::Vec3 from;
  if (engine::Button* button = Btn.Get()) {
    from = button->Owner().Position();
  }
  ProjectUtility::PlayGoodsEffect(from, static_cast<int>(Config::RewardType::Currency),
                                  static_cast<int>(Config::CurrencyID::Cash),
                                  engine::BigInteger(gems_), false, {}, 0.0f, {}, false, true);
  // The row must be off before the callback: OnRowTaken counts active rows, and the last gift
  // would otherwise still count as one and keep the popup open.
  Owner().SetActive(false);
  if (TapCallback) {
    TapCallback();
  }
}

void PopupHelpedOffline::OnShowBefore() {
  UIBase::OnShowBefore();
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  const engine::DateTime today = TimeSystem::GetCurTime().StartOfDay();
  // Zero ticks mean no gifts were ever drawn. Otherwise only the days are compared, so a stamp
  // from late evening no longer counts after midnight, however few minutes have passed.
  const engine::DateTime stamped = root->UserData().LastHelpedTime;
  // The day's gifts were drawn already: those still on screen stay, none is drawn anew.
  if (stamped.Ticks() != 0 && stamped.StartOfDay() == today) {
    // giftsDay_ lives only as long as this popup, while the stamp is saved with the player. If
    // they disagree, this popup did not draw today's rows.
    if (giftsDay_ != today) {
      // Drawn by a screen that is gone: taken or forfeited, they do not come back.
      for (ItemHelpedOffline* row : Rows(Scroll.Get())) {
        row->Owner().SetActive(false);
      }
    }
    return;
  }
  DrawGifts();
  giftsDay_ = today;
  root->UserData().LastHelpedTime = TimeSystem::GetCurTime();
  root->UserData().Save(false);
}

void PopupHelpedOffline::DrawGifts() {
  GameRoot* root = GameRoot::Existing();
  engine::ScrollRect* scroll = Scroll.Get();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (root == nullptr || content == nullptr) {
    return;
  }
  const HelperSystem& helpers = root->HelperSystem();
  // The two limits may come in either order. With 5 and 3 the call is Range(3, 6), which yields 3,
  // 4 or 5.
  const int low = std::min(helpers.helped_min_count, helpers.helped_max_count);
  const int high = std::max(helpers.helped_min_count, helpers.helped_max_count);
  const int count = engine::GameRandom().Range(low, high + 1);
  std::vector<ItemHelpedOffline*> rows = Rows(scroll);
  // Rows are added but not removed, so a later draw with a smaller count finds spare ones. Without
  // Item, no more gifts show than there are rows.
  while (Item && static_cast<int>(rows.size()) < count) {
    rows.push_back(Item(content->Owner()).GetComponent<ItemHelpedOffline>());
  }
  const engine::Handle<PopupHelpedOffline> self(this);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    ItemHelpedOffline* row = rows[i];
    if (row == nullptr) {
      continue;
    }
    // With five rows and a count of 3, rows 0 to 2 are set and shown while 3 and 4 are switched
    // off.
    const bool shown = static_cast<int>(i) < count;
    row->Owner().SetActive(shown);
    if (shown) {
      row->Set(helpers.helped_reward_gem);
      row->TapCallback = [self] {
        if (PopupHelpedOffline* popup = self.Get()) {
          popup->OnRowTaken();
        }
      };
    }
  }
}

void PopupHelpedOffline::OnShowAfter() {
  UIBase::OnShowAfter();
  // Shown again with every gift of the day taken: there is nothing to show.
  if (GiftsLeft() == 0) {
    Hide();
  }
}

int PopupHelpedOffline::GiftsLeft() const {
  int left = 0;
  for (const ItemHelpedOffline* row : Rows(Scroll.Get())) {
    if (row->Owner().ActiveSelf()) {
      ++left;
    }
  }
  return left;
}

void PopupHelpedOffline::OnRowTaken() {
  // The IsOpen test keeps a tap during closing from calling Hide again.
  if (GiftsLeft() == 0 && IsOpen()) {
    Hide();
  }
}

// With all rows off, another show on the same day finds GiftsLeft at zero, and OnShowAfter closes
// the popup at once.
void PopupHelpedOffline::OnHideAfter() {
  // Gifts not taken are forfeited: the day's set never comes back.
  for (ItemHelpedOffline* row : Rows(Scroll.Get())) {
    row->Owner().SetActive(false);
  }
  UIBase::OnHideAfter();
  if (GameRoot* root = GameRoot::Existing()) {
    root->UserData().SyncHUDCurrency(-1);
  }
}
