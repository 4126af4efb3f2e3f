// The layout of the costume detail popup on the 720 x 1280 reference canvas: the grade-coloured
// header with the name, the card beside its grade, level and bonus, the four special
// abilities, and the buttons of the owned form.

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/collection/item_costume.h"
#include "ui/screens/collection/item_rank_add_ability.h"
#include "ui/screens/collection/popup_costume_detail.h"
#include "ui/screens/collection/tooltip_merge.h"

namespace {

using engine::SceneObject;
using popup_parts::kInk;
using popup_parts::Label;
using popup_parts::Picture;
using Varnholt::RectSpec;

constexpr engine::Vec2 kPanelSize{640.0f, 1060.0f};
// Also the base of the y positions beneath the header, so a change moves the gem counter, card,
// texts and ability rows together. The button bands hang on the panel's bottom edge and stay where
// they are.
constexpr float kHeaderHeight = 100.0f;
constexpr engine::Color kGreen = engine::Color::FromBytes(63, 138, 52);
constexpr engine::Color kBlue = engine::Color::FromBytes(78, 143, 209);
constexpr engine::Color kGrey = engine::Color::FromBytes(150, 140, 130);

// Puts the picture and the button on one node with a label below it. The colour applies to the
// picture only; the label is white in any case. The button is returned so that the caller can
// store it in a handle.
engine::Button& TextButton(Varnholt::ScreenBuilder& b, SceneObject& parent, const char* name,
                           const RectSpec& rect, const char* key, engine::Color colour,
                           const char* sprite = nullptr) {
  SceneObject& node = b.Node(parent, name, rect);
  Picture(node, sprite, colour, true);
  LocalizedLabel(b.Node(node, "Label"), key, 30.0f, engine::Color::White());
  return node.AddComponent<engine::Button>();
}

// One text column beside the card, where callers choose only the height, size and colour. A width
// of 330 centred on 445 runs from 280 to 610 in the 640 wide panel.
engine::Text& Left(Varnholt::ScreenBuilder& b, SceneObject& parent, const char* name, float y,
                   float size, engine::Color colour) {
  return LeftLabel(b, parent, name, RectSpec::At({0.0f, 1.0f}, {330.0f, 44.0f}, {445.0f, y}), size,
                   colour);
}

// Creates the nodes and stores the handles that OnCreate and Show rely on: one left unset here
// means a button without an action or a text that is not drawn. Some nodes share a place, and the
// popup's switches decide which of them is seen.
void Build(Varnholt::ScreenBuilder& b, PopupCostumeDetail& popup) {
  SceneObject& root = b.Root();
  Picture(b.Node(root, "Dimmer"), nullptr, popup_parts::kDimmer, true);
  SceneObject& panel = b.Node(root, "Panel", RectSpec::Centered(kPanelSize));
  Picture(panel, nullptr, popup_parts::kPanel, true);
  // Offsets give the centre of a rect from its anchor, so half the height below the top edge, -50,
  // sets the header flush with the panel's top.
  SceneObject& header = b.Node(
      panel, "Header",
      RectSpec::At({0.5f, 1.0f}, {kPanelSize.x, kHeaderHeight}, {0.0f, -kHeaderHeight / 2.0f}));
  // White is only the starting colour, as DrawNames tints the header by grade.
  popup.GradeBG = &Picture(header, nullptr, engine::Color::White());
  popup.CostumeName = &Label(b.Node(header, "CostumeName", RectSpec::Centered({440.0f, 80.0f})),
                             40.0f, engine::Color::White());
  b.CloseButton(popup, header, RectSpec::At({1.0f, 0.5f}, {80.0f, 80.0f}, {-48.0f, 0.0f}));

  // The player's gems, a way to the shop.
  SceneObject& cash =
      b.Node(panel, "CashRoot",
             RectSpec::At({1.0f, 1.0f}, {190.0f, 56.0f}, {-115.0f, -kHeaderHeight - 44.0f}));
  popup.CashRoot = cash.GetHandle();
  Picture(cash, "HUD_Counter", engine::Color::White(), true);
  Picture(b.Node(cash, "Gem", RectSpec::At({0.0f, 0.5f}, {44.0f, 44.0f}, {28.0f, 0.0f})),
          "Common_Icon_Gem", engine::Color::White());
  popup.CashText =
      &Label(b.Node(cash, "CashText", RectSpec::At({1.0f, 0.5f}, {130.0f, 50.0f}, {-72.0f, 0.0f})),
             28.0f, engine::Color::White());
  // The button sits on the counter's root, so the whole counter takes the tap, and CashRoot and
  // CashBtn switch the same node.
  popup.CashBtn = &cash.AddComponent<engine::Button>();

  popup.CostumeItem = &ItemCostume::Build(
      b, panel, RectSpec::At({0.0f, 1.0f}, {}, {150.0f, -kHeaderHeight - 190.0f}), 220.0f);
  popup.GradeName = &Left(b, panel, "GradeName", -kHeaderHeight - 110.0f, 34.0f, kInk);
  popup.LevelText = &Left(b, panel, "LevelText", -kHeaderHeight - 160.0f, 30.0f, kInk);
  popup.BuffValue = &Left(b, panel, "BuffValue", -kHeaderHeight - 215.0f, 40.0f, kGreen);
  SceneObject& perLevel =
      b.Node(panel, "PerLevel",
             RectSpec::At({0.0f, 1.0f}, {330.0f, 40.0f}, {445.0f, -kHeaderHeight - 265.0f}));
  popup.AddBuffValue =
      &LeftLabel(b, perLevel, "AddBuffValue",
                 RectSpec::At({0.0f, 0.5f}, {120.0f, 40.0f}, {60.0f, 0.0f}), 26.0f, kGreen);
  // A child of the value's own object, so hiding AddBuffValue at the highest level takes the
  // caption away too.
  LeftLabel(b, popup.AddBuffValue->Owner(), "Caption",
            RectSpec::At({1.0f, 0.5f}, {200.0f, 40.0f}, {100.0f, 0.0f}), 24.0f, kGrey)
      .SetText(UiTables::Text("str_costume_per_level"));
  // The preview form: the level alone, and the bonus at the top level.
  SceneObject& levelBg =
      b.Node(panel, "LvBGRoot",
             RectSpec::At({0.0f, 1.0f}, {120.0f, 44.0f}, {150.0f, -kHeaderHeight - 330.0f}));
  Picture(levelBg, nullptr, engine::Color{0.2f, 0.16f, 0.2f, 0.6f});
  popup.LevelText2 = &Label(b.Node(levelBg, "LevelText2"), 26.0f, engine::Color::White());
  popup.LvBGRoot = levelBg.GetHandle();
  // Starts hidden like MaxLvRoot below, since both belong to the preview; each Show that gets its
  // data sets them anew.
  levelBg.SetActive(false);
  SceneObject& maxRoot =
      b.Node(panel, "MaxLvRoot",
             RectSpec::At({0.0f, 1.0f}, {330.0f, 44.0f}, {445.0f, -kHeaderHeight - 265.0f}));
  LeftLabel(b, maxRoot, "Caption", RectSpec::At({0.0f, 0.5f}, {170.0f, 44.0f}, {85.0f, 0.0f}),
            24.0f, kGrey)
      .SetText(UiTables::Text("str_costume_max_bonus"));
  popup.MaxBuffValue =
      &LeftLabel(b, maxRoot, "MaxBuffValue",
                 RectSpec::At({1.0f, 0.5f}, {150.0f, 44.0f}, {-75.0f, 0.0f}), 28.0f, kGreen);
  popup.MaxLvRoot = maxRoot.GetHandle();
  maxRoot.SetActive(false);

  for (int k = 0; k < 4; ++k) {
    // The first row is centred at -480 and the fourth at -756. Steps of 92 with rows 80 high leave
    // gaps of 12, and the last row ends at -796, above the buttons, which begin at -820.
    const float y = -kHeaderHeight - 380.0f - 92.0f * static_cast<float>(k);
    popup.SpecialBuffItem[static_cast<std::size_t>(k)] = &ItemRankAddAbility::Build(
        b, panel, RectSpec::At({0.5f, 1.0f}, {580.0f, 80.0f}, {0.0f, y}));
  }

  // Measured from the panel's bottom edge, this band covers 140 to 240 and the level-up band below
  // it 25 to 135, so they do not overlap.
  SceneObject& buttons =
      b.Node(panel, "BtnRoot", RectSpec::At({0.5f, 0.0f}, {kPanelSize.x, 100.0f}, {0.0f, 190.0f}));
  popup.BtnRoot = buttons.GetHandle();
  popup.EquipBtn =
      &TextButton(b, buttons, "EquipBtn", RectSpec::Centered({270.0f, 90.0f}, {-145.0f, 0.0f}),
                  "str_costume_equip", kBlue);
  // Has the same rect as EquipBtn, as UpdateBtn shows one of the two at a time. The reset button
  // starts 20 to the right of them.
  popup.UnEquipBtn =
      &TextButton(b, buttons, "UnEquipBtn", RectSpec::Centered({270.0f, 90.0f}, {-145.0f, 0.0f}),
                  "str_costume_unequip", kGrey);
  // The same colour that UpdateLevel gives an enabled reset button; the two must be changed
  // together.
  popup.ResetBtn =
      &TextButton(b, buttons, "ResetBtn", RectSpec::Centered({270.0f, 90.0f}, {145.0f, 0.0f}),
                  "str_costume_reset", engine::Color::FromBytes(226, 140, 76));
  SceneObject& levelUp =
      b.Node(panel, "LvUpRoot", RectSpec::At({0.5f, 0.0f}, {kPanelSize.x, 110.0f}, {0.0f, 80.0f}));
  popup.LvUpRoot = levelUp.GetHandle();
  // Built by hand instead of with TextButton, because it carries a gem and a price beside its
  // label.
  SceneObject& up = b.Node(levelUp, "LevelUpBtn", RectSpec::Centered({560.0f, 96.0f}));
  Picture(up, "Common_Btn_Green", engine::Color::White(), true);
  LeftLabel(b, up, "Label", RectSpec::At({0.0f, 0.5f}, {260.0f, 80.0f}, {160.0f, 0.0f}), 32.0f,
            engine::Color::White())
      .SetText(UiTables::Text("str_costume_levelup"));
  Picture(b.Node(up, "Gem", RectSpec::At({1.0f, 0.5f}, {48.0f, 48.0f}, {-190.0f, 0.0f})),
          "Common_Icon_Gem", engine::Color::White());
  // Spans 160 to 10 from the right edge, and the gem ends at 166, which leaves a gap of 6 between
  // them.
  popup.PriceText =
      &LeftLabel(b, up, "PriceText", RectSpec::At({1.0f, 0.5f}, {150.0f, 80.0f}, {-85.0f, 0.0f}),
                 34.0f, engine::Color::White());
  popup.LevelUpBtn = &up.AddComponent<engine::Button>();
  // Shares the rect of LevelUpBtn and starts switched off; UpdateLevel swaps the two at the
  // highest level.
  SceneObject& max = b.Node(levelUp, "MaxBtn", RectSpec::Centered({560.0f, 96.0f}));
  Picture(max, nullptr, kGrey, true);
  LocalizedLabel(b.Node(max, "Label"), "str_max", 36.0f, engine::Color::White());
  popup.MaxBtn = &max.AddComponent<engine::Button>();
  max.SetActive(false);

  popup.MergeTooltip = &TooltipMerge::Build(b, panel);
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

// Build is local to this source, so this method is the way for other code to register the layout.
void PopupCostumeDetail::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupCostumeDetail>(assets, Varnholt::UIBaseType::Popup, &Build);
}
