/*
 * Builds the level reset popup, shows what a reset would do and carries it out. Set has to come
 * first: it finds the owned record, draws the costume as it is beside the same costume at level 1,
 * and shows the gems to be returned. OnClickReset then applies the reset through CostumeSystem,
 * plays the reward effect for the refund and hides the popup. The two are tied by resetTaken_,
 * which Set lowers and the first accepted tap raises.
 */
#include "ui/screens/collection/popup_costume_level_reset.h"

#include <cstdint>
#include <string>

#include "core/config.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_mode.h"
#include "restaurant/flow/in_game_system.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/components/titled_popup_frame.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/collection/costume_system.h"
#include "ui/screens/collection/item_costume.h"
#include "ui/screens/collection/page_shop.h"

namespace {

using Varnholt::RectSpec;

void Build(Varnholt::ScreenBuilder& b, PopupCostumeLevelReset& popup) {
  using popup_parts::Label;
  using popup_parts::Picture;
  const titled_popup::Frame frame = titled_popup::BuildFrame(
      b, popup, {.panelSize = {620.0f, 700.0f}, .titleKey = "str_popup_levelreset_title"});
  engine::SceneObject& panel = frame.panel;
  engine::SceneObject& cash =
      b.Node(panel, "CashBtn", RectSpec::At({0.0f, 1.0f}, {180.0f, 56.0f}, {110.0f, -150.0f}));
  Picture(cash, "HUD_Counter", engine::Color::White(), true);
  engine::SceneObject& icon =
      b.Node(cash, "CashIcon", RectSpec::At({0.0f, 0.5f}, {44.0f, 44.0f}, {28.0f, 0.0f}));
  Picture(icon, "Common_Icon_Gem", engine::Color::White());
  // Kept because OnClickReset uses the icon's position as the end point of the reward effect.
  popup.CashIcon = icon.GetHandle();
  popup.CashText =
      &Label(b.Node(cash, "CashText", RectSpec::At({1.0f, 0.5f}, {120.0f, 50.0f}, {-70.0f, 0.0f})),
             28.0f, engine::Color::White());
  popup.CashBtn = &cash.AddComponent<engine::Button>();
  // The present costume stands at -150 and the reset one at 150, with the arrow midway between
  // them.
  popup.CurCostumeItem =
      &ItemCostume::Build(b, panel, RectSpec::Centered({}, {-150.0f, 60.0f}), 170.0f);
  Label(b.Node(panel, "Arrow", RectSpec::Centered({80.0f, 80.0f}, {0.0f, 60.0f})), 56.0f,
        popup_parts::kInk)
      .SetText(">");
  popup.ResetCostumeItem =
      &ItemCostume::Build(b, panel, RectSpec::Centered({}, {150.0f, 60.0f}), 170.0f);
  LocalizedLabel(b.Node(panel, "Desc", RectSpec::Centered({540.0f, 80.0f}, {0.0f, -110.0f})),
                 "str_costume_reset_desc", 26.0f, popup_parts::kInk)
      .SetWrap(true);
  engine::SceneObject& reset =
      b.Node(panel, "ResetBtn", RectSpec::At({0.5f, 0.0f}, {300.0f, 96.0f}, {0.0f, 80.0f}));
  Picture(reset, "Common_Btn_Green", engine::Color::White(), true);
  Picture(b.Node(reset, "Gem", RectSpec::At({0.0f, 0.5f}, {48.0f, 48.0f}, {50.0f, 0.0f})),
          "Common_Icon_Gem", engine::Color::White());
  // Shows the gems that come back, not a price to pay; Set writes UsedGem here.
  popup.CashCount =
      &Label(b.Node(reset, "CashCount", RectSpec::Centered({180.0f, 80.0f}, {30.0f, 0.0f})), 38.0f,
             engine::Color::White());
  popup.ResetBtn = &reset.AddComponent<engine::Button>();
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

// Wiring the buttons here and not in Set keeps a repeated Set from adding a second listener. The
// handlers read the popup's state at the time of the tap.
void PopupCostumeLevelReset::OnCreate() {
  UIBase::OnCreate();
  const engine::Handle<PopupCostumeLevelReset> self(this);
  if (engine::Button* button = ResetBtn.Get()) {
    button->OnClick().AddListener([self] {
      if (PopupCostumeLevelReset* popup = self.Get()) {
        popup->OnClickReset();
      }
    });
  }
  if (engine::Button* button = CashBtn.Get()) {
    button->OnClick().AddListener([self] {
      if (PopupCostumeLevelReset* popup = self.Get()) {
        popup->OnClickCashShop();
      }
    });
  }
}

// Ends the gem counter's subscription when the popup is disabled; Set makes a new one.
void PopupCostumeLevelReset::OnDisable() {
  disposables.Clear();
  UIBase::OnDisable();
}

// Prepares one show for the owned record with this index. If none is found, CurData stays empty
// and the reset button does nothing.
void PopupCostumeLevelReset::Set(int itemIdx) {
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  if (root == nullptr || tables == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  user.SyncHUDCurrency(-1);
  // Must be lowered for each show, or a popup used again after a reset would refuse every tap.
  resetTaken_ = false;
  CurData = user.FindOwnedCostume(itemIdx);
  if (!CurData) {
    return;
  }
  if (ItemCostume* card = CurCostumeItem.Get()) {
    card->Set(itemIdx, false);
  }
  if (ItemCostume* card = ResetCostumeItem.Get()) {
    // The card takes the costume, grade and level 1 directly, because no owned record is at that
    // level yet.
    card->Set(CurData->CostumeIdx, CurData->CostumeGrade, 1, false);
  }
  // This figure is for display. The refund on a tap is the one ResetLevel returns, not this stored
  // number.
  UsedGem = CostumeSystem::SpentOnLevels(*tables, CurData->CostumeGrade, CurData->CostumeLevel);
  if (engine::Text* text = CashCount.Get()) {
    text->SetText(std::to_string(UsedGem));
  }
  // Without this, calling Set twice would leave the earlier subscription running beside the new
  // one.
  disposables.Clear();
  const engine::Handle<PopupCostumeLevelReset> self(this);
  // The notification serves as a signal only: the text comes from Cash, not from the number passed
  // in.
  disposables.Add(user.HUDCash.Subscribe([self](int) {
    PopupCostumeLevelReset* popup = self.Get();
    GameRoot* live = GameRoot::Existing();
    engine::Text* text = popup != nullptr ? popup->CashText.Get() : nullptr;
    if (text != nullptr && live != nullptr) {
      text->SetText(std::to_string(live->UserData().Cash.Value()));
    }
  }));
}

void PopupCostumeLevelReset::OnClickReset() {
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  // One reset per show: a tap that arrives while the popup hides grants nothing again.
  if (root == nullptr || tables == nullptr || !CurData || resetTaken_ || !IsOpen()) {
    return;
  }
  // Raised before the attempt, so even one that returns no refund uses up this show. The popup
  // hides in either case.
  resetTaken_ = true;
  const std::optional<long long> refund =
      CostumeSystem::ResetLevel(root->UserData(), *tables, CurData->Idx);
  // An empty result and a refund of 0 both skip the effect.
  if (refund && *refund > 0) {
    float width = 0.0f;
    float height = 0.0f;
    if (const InGameMode* mode = root->InGameSystem().GetInGame<InGameMode>()) {
      width = mode->CamPixelWidth;
      height = mode->CamPixelHeight;
    }
    // A camera of 1080 by 1920 pixels gives (540, 960). Without an in-game mode both sizes stay 0
    // and the centre is the origin.
    const engine::Vec3 centre{width * 0.5f, height * 0.5f, 0.0f};
    const engine::SceneObject* icon = CashIcon.Get();
    // Without the icon the effect ends where it starts.
    const engine::Vec3 end = icon != nullptr ? icon->Position() : centre;
    ProjectUtility::GoodsGetEffect(
        centre, centre, end, static_cast<int>(Config::RewardType::Currency),
        static_cast<int>(Config::CurrencyID::Cash),
        engine::BigInteger(static_cast<std::int64_t>(*refund)), {}, 0.0f, {}, true, false, "Show");
  }
  Hide();
}

// Does not call Hide and leaves resetTaken_ as it is, so opening the shop does not use up the
// reset.
void PopupCostumeLevelReset::OnClickCashShop() {
  if (GameRoot* root = GameRoot::Existing()) {
    root->UISystem().OpenUI<PageShop>();
  }
}

void PopupCostumeLevelReset::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupCostumeLevelReset>(assets, Varnholt::UIBaseType::Popup, &Build);
}
