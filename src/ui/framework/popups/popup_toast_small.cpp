#include "ui/framework/popups/popup_toast_small.h"

#include <functional>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/screen_builder.h"

namespace {

using Varnholt::RectSpec;

constexpr engine::Color kBanner{0.24f, 0.18f, 0.16f, 0.88f};

void Build(Varnholt::ScreenBuilder& b, PopupToastSmall& toast) {
  // A slim band low on the screen, above the bottom bar, so it covers no button.
  engine::SceneObject& band =
      b.Node(b.Root(), "Band", RectSpec::At({0.5f, 0.0f}, {600.0f, 72.0f}, {0.0f, 260.0f}));
  auto& background = band.AddComponent<engine::Image>();
  background.SetColor(kBanner);
  // A toast never takes taps: the game under it goes on.
  background.SetRaycastTarget(false);
  auto& line = b.Node(band, "Desc", RectSpec::Stretch()).AddComponent<engine::Text>();
  line.SetFontSize(26.0f);
  line.SetAlignment(engine::UiAlignment::MiddleCenter);
  line.SetRaycastTarget(false);
  toast.Desc = &line;
  b.Animator(toast, Varnholt::StockToastAnimator(PopupToastSmall::kHoldSeconds));
}

}  // namespace

void PopupToastSmall::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupToastSmall>(assets, Varnholt::UIBaseType::Popup, &Build);
}

void PopupToastSmall::SetText(const std::string& descKey) {
  if (engine::Text* line = Desc.Get()) {
    line->SetText(UiTables::Text(descKey));
  }
}

void PopupToastSmall::OnHideAfter() {
  UIBase::OnHideAfter();
  // Taken out first, so a close action that opens the toast again keeps the new one's.
  std::function<void()> closeStep = std::move(OnUIHide);
  OnUIHide = nullptr;
  if (closeStep) {
    closeStep();
  }
}
