// The layout of the suitcase detail popup: the suitcase's name, picture and guarantee, the odds
// of each grade, and the way to pay.

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/components/titled_popup_frame.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/collection/popup_suitcase_detail.h"
#include "ui/screens/collection/suitcase_parts.h"

namespace {

using engine::SceneObject;
using popup_parts::kInk;
using popup_parts::Label;
using popup_parts::Picture;
using Varnholt::RectSpec;

constexpr engine::Vec2 kPanelSize{640.0f, 1040.0f};
// With the column's spacing of 6, seven rows take 372 of the 400 high odds area; an eighth would
// need 426.
constexpr engine::Vec2 kRowSize{560.0f, 48.0f};
constexpr engine::Color kGemButton = engine::Color::FromBytes(79, 195, 232);
constexpr engine::Color kAdButton = engine::Color::FromBytes(108, 191, 91);

// Creates every part once and stores its handle in the popup. The pay buttons must be set here
// because OnCreate attaches its click listeners through those handles, and Show later fills in the
// texts and pictures.
void Build(Varnholt::ScreenBuilder& b, PopupSuitCaseDetail& popup) {
  SceneObject& root = b.Root();
  Picture(b.Node(root, "Dimmer"), nullptr, popup_parts::kDimmer, true);
  SceneObject& panel = b.Node(root, "Panel", RectSpec::Centered(kPanelSize));
  Picture(panel, nullptr, popup_parts::kPanel, true);
  SceneObject& header =
      b.Node(panel, "Header", RectSpec::At({0.5f, 1.0f}, {kPanelSize.x, 100.0f}, {0.0f, -50.0f}));
  Picture(header, nullptr, titled_popup::kHeader);
  // The header has no fixed title: Show writes the offer's name here.
  popup.BoxName = &Label(b.Node(header, "BoxName", RectSpec::Centered({440.0f, 80.0f})), 40.0f,
                         engine::Color::White());
  b.CloseButton(popup, header, RectSpec::At({1.0f, 0.5f}, {80.0f, 80.0f}, {-48.0f, 0.0f}));

  // Comes before BoxIcon among the panel's children and sits 6 to the right and 6 lower. Show
  // gives both the same sprite, and the black tint at 18% opacity turns this one into a shadow.
  popup.BoxIconShadow = &Picture(
      b.Node(panel, "BoxIconShadow", RectSpec::At({0.5f, 1.0f}, {230.0f, 230.0f}, {6.0f, -236.0f})),
      nullptr, engine::Color{0.0f, 0.0f, 0.0f, 0.18f});
  popup.BoxIcon = &Picture(
      b.Node(panel, "BoxIcon", RectSpec::At({0.5f, 1.0f}, {230.0f, 230.0f}, {0.0f, -230.0f})),
      nullptr, engine::Color::White());
  popup.BoxDesc =
      &Label(b.Node(panel, "BoxDesc", RectSpec::At({0.5f, 1.0f}, {560.0f, 46.0f}, {0.0f, -380.0f})),
             28.0f, engine::Color::FromBytes(201, 138, 18));
  SceneObject& remain =
      b.Node(panel, "remainTimeObj", RectSpec::At({0.5f, 1.0f}, {300.0f, 44.0f}, {0.0f, -130.0f}));
  Picture(remain, "HUD_Time_Pill", engine::Color::White());
  popup.remainTimeText = &Label(b.Node(remain, "remainTimeText"), 24.0f, engine::Color::White());
  popup.remainTimeObj = remain.GetHandle();
  // Hidden from the start; Show switches it on only for an event offer.
  remain.SetActive(false);

  LocalizedLabel(
      b.Node(panel, "OddsTitle", RectSpec::At({0.5f, 1.0f}, {560.0f, 44.0f}, {0.0f, -432.0f})),
      "str_suitcase_odds", 28.0f, kInk);
  // The area is centred 660 below the panel's top and so covers 460 to 860. That keeps it under
  // the odds title, which ends at 454, and above the pay buttons, which start at 910.
  SceneObject& rows =
      b.Node(panel, "RatioRoot", RectSpec::At({0.5f, 1.0f}, {kRowSize.x, 400.0f}, {0.0f, -660.0f}));
  auto& column = rows.AddComponent<engine::VerticalLayoutGroup>();
  column.SetSpacing(6.0f);
  column.SetChildAlignment(engine::UiAlignment::UpperCenter);
  popup.RatioRoot = rows.GetHandle();
  // Show calls this whenever it needs more rows than exist. It makes its own builder on the
  // parent, because the one passed to Build must not be relied on after Build returns.
  popup.RatioObj = [](SceneObject& parent) -> SceneObject& {
    Varnholt::ScreenBuilder rowsBuilder(parent);
    return ItemRankPercentage::Build(rowsBuilder, parent, RectSpec::At({0.5f, 1.0f}, kRowSize))
        .Owner();
  };

  // The three ways to pay share the button's place; the offer shows one.
  const RectSpec buttonRect = RectSpec::At({0.5f, 0.0f}, {380.0f, 100.0f}, {0.0f, 80.0f});
  // All three buttons are created active on the same spot, so Show has to switch off the two that
  // do not apply.
  SceneObject& key = b.Node(panel, "BuyBtn", buttonRect);
  Picture(key, "Common_Btn_Green", engine::Color::White(), true);
  // Has no sprite yet: the key differs by offer, and Show sets its picture when the player owns
  // one.
  popup.NeedIcon =
      &Picture(b.Node(key, "NeedIcon", RectSpec::At({0.0f, 0.5f}, {64.0f, 64.0f}, {70.0f, 0.0f})),
               nullptr, engine::Color::White());
  popup.NeedText =
      &Label(b.Node(key, "NeedText", RectSpec::Centered({200.0f, 80.0f}, {30.0f, 0.0f})), 38.0f,
             engine::Color::White());
  popup.BuyBtn = &key.AddComponent<engine::Button>();
  SceneObject& gem = b.Node(panel, "BuyGemBtn", buttonRect);
  Picture(gem, nullptr, kGemButton, true);
  // The gem picture is fixed, unlike the key's, so only the price beside it changes with the
  // offer.
  Picture(b.Node(gem, "Gem", RectSpec::At({0.0f, 0.5f}, {56.0f, 56.0f}, {70.0f, 0.0f})),
          "Common_Icon_Gem", engine::Color::White());
  popup.NeedGemText =
      &Label(b.Node(gem, "NeedGemText", RectSpec::Centered({200.0f, 80.0f}, {30.0f, 0.0f})), 40.0f,
             engine::Color::White());
  popup.BuyGemBtn = &gem.AddComponent<engine::Button>();
  SceneObject& ad = b.Node(panel, "AdsBtn", buttonRect);
  Picture(ad, nullptr, kAdButton, true);
  // A child object of its own, so Show can hide the ad mark for a free opening while the button
  // and its label stay.
  SceneObject& adIcon =
      b.Node(ad, "AdsIcon", RectSpec::At({0.0f, 0.5f}, {56.0f, 56.0f}, {60.0f, 0.0f}));
  Picture(adIcon, "HUD_Icon_Ad", engine::Color::White());
  popup.AdsIcon = adIcon.GetHandle();
  LocalizedLabel(b.Node(ad, "Label", RectSpec::Centered({240.0f, 80.0f}, {30.0f, 0.0f})),
                 "str_suitcase_open", 38.0f, engine::Color::White());
  popup.AdsBtn = &ad.AddComponent<engine::Button>();
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

// Defined here and not beside the popup's other methods, because Build is local to this file and
// can only be named here.
void PopupSuitCaseDetail::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupSuitCaseDetail>(assets, Varnholt::UIBaseType::Popup, &Build);
}
