/*
 * Shows how many gems a merge returned and plays their flight when the popup closes. Build wires
 * the amount text and the confirm button, OnCreate makes that button call Hide, and SetGem stores
 * the amount that both the text and Hide use. SetGem has to run before the popup closes, because
 * with a count of zero Hide closes it without a flight.
 */
#include "ui/screens/collection/popup_restore_gem.h"

#include <string>

#include "core/config.h"
#include "core/project_utility_rewards.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/components/titled_popup_frame.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"

namespace {

using Varnholt::RectSpec;

void Build(Varnholt::ScreenBuilder& b, PopupRestoreGem& popup) {
  using popup_parts::Picture;
  const titled_popup::Frame frame = titled_popup::BuildFrame(
      b, popup, {.panelSize = {560.0f, 460.0f}, .titleKey = "str_costume_merge"});
  engine::SceneObject& panel = frame.panel;
  LocalizedLabel(b.Node(panel, "Desc", RectSpec::Centered({500.0f, 80.0f}, {0.0f, 70.0f})),
                 "str_restore_gem_desc", 28.0f, popup_parts::kInk)
      .SetWrap(true);
  Picture(b.Node(panel, "GemIcon", RectSpec::Centered({64.0f, 64.0f}, {-70.0f, -20.0f})),
          "Common_Icon_Gem", engine::Color::White());
  engine::Text& gems = popup_parts::Label(
      b.Node(panel, "RestoreGem", RectSpec::Centered({200.0f, 64.0f}, {40.0f, -20.0f})), 44.0f,
      popup_parts::kInk);
  gems.SetAlignment(engine::UiAlignment::MiddleLeft);
  popup.RestoreGem = &gems;
  engine::SceneObject& confirm =
      b.Node(panel, "ConfirmBtn", RectSpec::At({0.5f, 0.0f}, {260.0f, 86.0f}, {0.0f, 70.0f}));
  Picture(confirm, "Common_Btn_Green", engine::Color::White(), true);
  LocalizedLabel(b.Node(confirm, "Label"), "str_confirm", 32.0f, engine::Color::White());
  popup.ConfirmBtn = &confirm.AddComponent<engine::Button>();
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

void PopupRestoreGem::OnCreate() {
  UIBase::OnCreate();
  if (engine::Button* button = ConfirmBtn.Get()) {
    // The listener holds a handle instead of a raw pointer, so a click after the popup is gone
    // finds null and does nothing.
    engine::Handle<PopupRestoreGem> self(this);
    button->OnClick().AddListener([self] {
      if (PopupRestoreGem* popup = self.Get()) {
        popup->Hide();
      }
    });
  }
}

// The count is kept even when the text is missing, since Hide needs it for the flight.
void PopupRestoreGem::SetGem(int restoreGem) {
  gemCount = restoreGem;
  if (engine::Text* text = RestoreGem.Get()) {
    text->SetText(std::to_string(restoreGem));
  }
}

void PopupRestoreGem::Hide() {
  // Read before the base call, which closes the popup; asking afterwards could no longer tell a
  // real close from a Hide on a popup that was not open.
  const bool open = IsOpen();
  UIBase::Hide();
  if (!open || gemCount <= 0) {
    return;
  }
  // The gems were credited with the merge; only the flight shows them arriving.
  ProjectUtility::PlayGoodsEffect(Owner().Position(),
                                  static_cast<int>(Config::RewardType::Currency),
                                  static_cast<int>(Config::CurrencyID::Cash),
                                  engine::BigInteger(gemCount), false, {}, 0.0f, {}, true, false);
  // Cleared so that a later close plays no second flight unless SetGem has given a new amount.
  gemCount = 0;
}

void PopupRestoreGem::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupRestoreGem>(assets, Varnholt::UIBaseType::Popup, &Build);
}
