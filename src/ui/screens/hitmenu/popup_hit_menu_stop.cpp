/*
 * Asks whether to end the featured dish and does so on the cancel button. Build creates the panel
 * and stores the icon, text and button in the popup's handles; OnCreate wires the button, and
 * OnShowBefore fills in the current dish and the cooldown in minutes. OnClickCancel ends the dish
 * through MainFoodSystem and hides the popup. The dish is looked up again on each show, since
 * another may have been chosen since.
 */
#include "ui/screens/hitmenu/popup_hit_menu_stop.h"

#include "core/root/game_root.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/localize.h"
#include "masterdata/stage_tables.h"
#include "playerdata/records/main_food_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/main_food_system.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/components/titled_popup_frame.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/hitmenu/item_hit_menu.h"

namespace {

using Varnholt::RectSpec;
using namespace popup_parts;

constexpr engine::Color kCancel{0.89f, 0.34f, 0.30f, 1.0f};
constexpr int kSecondsPerMinute = 60;

void Build(Varnholt::ScreenBuilder& b, PopupHitMenuStop& popup) {
  engine::SceneObject& panel =
      titled_popup::BuildFrame(b, popup, {{600.0f, 520.0f}, "str_popup_hitmenu_end_title", 36.0f})
          .panel;

  // Measured from the panel's centre, the plate spans 20 to 140 and the text -115 to -5. The
  // button below stands 80 above the bottom edge at -260, so it spans -230 to -130 and clears the
  // text by 15.
  engine::SceneObject& dish =
      b.Node(panel, "Dish", RectSpec::Centered({120.0f, 120.0f}, {0.0f, 80.0f}));
  Picture(dish, "HUD_Frame_Dish", engine::Color::White());
  // The icon starts empty; OnShowBefore gives it the dish.
  popup.DishIcon = &Picture(b.Node(dish, "Icon", RectSpec::Centered({84.0f, 84.0f})), nullptr,
                            engine::Color::White());
  engine::Text& desc = Label(
      b.Node(panel, "DescText", RectSpec::Centered({520.0f, 110.0f}, {0.0f, -60.0f})), 30.0f, kInk);
  desc.SetWrap(true);
  popup.DescText = &desc;

  engine::SceneObject& cancel =
      b.Node(panel, "CancelBtn", RectSpec::At({0.5f, 0.0f}, {320.0f, 100.0f}, {0.0f, 80.0f}));
  Picture(cancel, nullptr, kCancel, true);
  popup.CancelBtn = &cancel.AddComponent<engine::Button>();
  LocalizedLabel(b.Node(cancel, "Label"), "str_popup_hitmenu_end_button", 34.0f,
                 engine::Color::White());

  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

void PopupHitMenuStop::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupHitMenuStop>(assets, Varnholt::UIBaseType::Popup, &Build);
}

void PopupHitMenuStop::OnCreate() {
  UIBase::OnCreate();
  if (engine::Button* button = CancelBtn.Get()) {
    // The listener keeps a handle, so a click that outlives the popup finds nothing to call.
    engine::Handle<PopupHitMenuStop> self(this);
    button->OnClick().AddListener([self] {
      if (PopupHitMenuStop* popup = self.Get()) {
        popup->OnClickCancel();
      }
    });
  }
}

void PopupHitMenuStop::OnShowBefore() {
  UIBase::OnShowBefore();
  GameRoot* root = GameRoot::Instance();
  const auto* texts = UiTables::Table<Varnholt::Localize>();
  engine::Text* desc = DescText.Get();
  // The text needs all three. If one is missing, the dish picture is left as it was too.
  if (root == nullptr || texts == nullptr || desc == nullptr) {
    return;
  }
  // The dish that is featured now, on its plate.
  if (const UserDataSystem& user = root->UserData(); user.CurMode != nullptr) {
    // SelectFood is a machine number, not a menu row, so the dish is found in two steps: stage and
    // machine give the machine's row, and that row gives menu_idx. If no row matches, -1 is passed
    // on and the plate stays empty.
    const int machine = user.CurMode->GetMainFoodData().SelectFood;
    const int stage = user.CurMode->GetStageData().StageIdx;
    const auto* machines = UiTables::Table<Varnholt::StageMachine>();
    const auto* row = machines != nullptr ? machines->GetData(stage, machine) : nullptr;
    ItemHitMenu::SetDishSprite(DishIcon.Get(), row != nullptr ? row->menu_idx() : -1);
  }
  // Whole minutes, the remainder dropped.
  const int minutes = root->MainFoodSystem().hit_menu_cooltime() / kSecondsPerMinute;
  desc->SetText(
      Varnholt::LocalizeExtention::GetFormat(*texts, "str_popup_hitmenu_end_desc2", minutes));
}

void PopupHitMenuStop::OnClickCancel() {
  // The cooldown starts once: a tap while the popup hides would restart it.
  if (!IsOpen()) {
    return;
  }
  // The dish is ended while the popup is still open; Hide comes after, and from then on the check
  // above turns further taps away. Without a game root the popup just closes.
  if (GameRoot* root = GameRoot::Instance()) {
    root->MainFoodSystem().EndMainFood();
  }
  Hide();
}
