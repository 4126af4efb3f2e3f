/*
 * Wraps the shared PiggyBankComponent in a dimmed panel with a header and a close button: Build
 * creates the component inside the body and keeps its handle, and OnShowBefore runs its Init
 * before each show, so the popup holds no piggy bank state itself.
 */
#include "ui/screens/collection/popup_piggy_bank.h"

#include "engine/assets/assets.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/shop/piggy_bank_component.h"
#include "ui/screens/shop/shop_look.h"

namespace {

using Varnholt::RectSpec;
using namespace shop_look;

void Build(Varnholt::ScreenBuilder& b, PopupPiggyBank& popup) {
  engine::SceneObject& root = b.Root();
  Panel(b.Node(root, "Dimmer"), kDimmer, true);
  engine::SceneObject& panel = b.Node(root, "Panel", RectSpec::Centered({680.0f, 420.0f}));
  Panel(panel, kPage, true);
  engine::SceneObject& header =
      b.Node(panel, "Header", RectSpec::At({0.5f, 1.0f}, {680.0f, 90.0f}, {0.0f, -45.0f}));
  Panel(header, kHeader);
  KeyLabel(b.Node(header, "Title", RectSpec::Centered({560.0f, 80.0f})),
           "str_shop_section_piggybank", 38.0f, kLight);
  // Hung from the bottom edge: 300 tall around 160 it spans 10 to 310, which stays below the
  // header that starts at 330 of the panel's 420.
  engine::SceneObject& body =
      b.Node(panel, "Body", RectSpec::At({0.5f, 0.0f}, {660.0f, 300.0f}, {0.0f, 160.0f}));
  popup.piggyComp = &PiggyBankComponent::Build(b, body);
  b.CloseButton(popup, panel, RectSpec::At({1.0f, 1.0f}, {72.0f, 72.0f}, {-44.0f, -45.0f}));
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

void PopupPiggyBank::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupPiggyBank>(assets, Varnholt::UIBaseType::Popup, &Build);
}

void PopupPiggyBank::OnShowBefore() {
  UIBase::OnShowBefore();
  if (PiggyBankComponent* piggy = piggyComp.Get()) {
    piggy->Init(false);
  }
}
