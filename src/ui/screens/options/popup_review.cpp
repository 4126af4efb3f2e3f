/*
 * Builds the rating popup in code and sends its one button to the plugin system's review request.
 * RegisterTemplate hands Build to the screen registry; Build creates the nodes and stores the
 * button in ReviewBtn, and OnCreate then attaches the click. ReviewBtn therefore has to be set
 * before OnCreate runs, or the popup gets no listener. A click ends in OnClickReview, which starts
 * the review and hides the popup.
 */
#include "ui/screens/options/popup_review.h"

#include "core/root/game_root.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "platform/plugin_system.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/components/titled_popup_frame.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"

namespace {

using Varnholt::RectSpec;
using namespace popup_parts;

constexpr engine::Color kReviewButton{0.45f, 0.74f, 0.36f, 1.0f};

void Build(Varnholt::ScreenBuilder& b, PopupReview& popup) {
  engine::SceneObject& panel =
      titled_popup::BuildFrame(b, popup, {{600.0f, 560.0f}, "str_popup_review_title", 38.0f}).panel;

  Picture(b.Node(panel, "Stars", RectSpec::Centered({300.0f, 90.0f}, {0.0f, 90.0f})),
          "Option_Review_Stars", engine::Color::White());
  LocalizedLabel(b.Node(panel, "Message", RectSpec::Centered({520.0f, 110.0f}, {0.0f, -30.0f})),
                 "str_popup_review_desc", 30.0f, kInk)
      .SetWrap(true);

  engine::SceneObject& button =
      b.Node(panel, "ReviewBtn", RectSpec::At({0.5f, 0.0f}, {340.0f, 100.0f}, {0.0f, 90.0f}));
  Picture(button, nullptr, kReviewButton, true);
  popup.ReviewBtn = &button.AddComponent<engine::Button>();
  LocalizedLabel(b.Node(button, "Label"), "str_popup_review_button", 34.0f, engine::Color::White());

  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

void PopupReview::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupReview>(assets, Varnholt::UIBaseType::Popup, &Build);
}

void PopupReview::OnCreate() {
  UIBase::OnCreate();
  if (engine::Button* button = ReviewBtn.Get()) {
    // The listener holds a handle and not a raw pointer, so a click that comes after the popup is
    // gone finds null and does nothing.
    engine::Handle<PopupReview> self(this);
    button->OnClick().AddListener([self] {
      if (PopupReview* popup = self.Get()) {
        popup->OnClickReview();
      }
    });
  }
}

void PopupReview::OnClickReview() {
  // One review request per showing: a tap during the hide asks for nothing more.
  if (!IsOpen()) {
    return;
  }
  if (GameRoot* root = GameRoot::Instance()) {
    root->PluginSystem().StartReview();
  }
  // Outside the root check: a tap on an open popup closes it even when there is no game root to
  // ask for a review.
  Hide();
}
