/*
 * Builds the helper popups in code and registers them as screen templates. Each RegisterTemplate
 * hands over a build function that creates the titled frame, hangs the contents on its panel and
 * stores references in the popup's fields. List rows are not built along with the popup: it
 * receives a function that makes one row under a given parent whenever it is called. The helper
 * row and the info card share the costume cells and the figure, so both offer the same parts to
 * fill.
 */
#include <string>
#include <vector>

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "restaurant/view/visuals/costume_equip.h"
#include "ui/framework/components/titled_popup_frame.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/event/screen_parts.h"
#include "ui/screens/helper/helper_figure.h"
#include "ui/screens/helper/item_helper.h"
#include "ui/screens/helper/popup_helped_offline.h"
#include "ui/screens/helper/popup_helper.h"
#include "ui/screens/helper/popup_helper_info.h"

namespace {

using Varnholt::RectSpec;
using namespace screen_parts;

constexpr float kPanelWidth = 640.0f;
constexpr float kRowWidth = 580.0f;
// With the gap of 8, neighbouring cells start 104 apart.
constexpr float kCell = 96.0f;

// The hair, body and hand cells in a row from x, centred on y.
void CostumeCells(Varnholt::ScreenBuilder& b, engine::SceneObject& parent, float x, float y,
                  std::vector<engine::Handle<ItemArticle>>& cells) {
  // HelperLook reads the cells by position, so hair, body and hand must be added in this order.
  // Cells are appended without clearing, so each list should pass through here once. From x = 150
  // they are placed at 150, 254 and 358.
  for (int i = 0; i < 3; ++i) {
    cells.push_back(&ArticleCell(b, parent, "Costume" + std::to_string(i),
                                 RectSpec::At({0.0f, 0.5f}, {kCell, kCell},
                                              {x + static_cast<float>(i) * (kCell + 8.0f), y})));
  }
}

// The row comes back inactive, and its user has to activate it once it is set up. It gets a size
// but no offset, because the list's layout group stacks the rows.
engine::SceneObject& HelperRow(Varnholt::ScreenBuilder& b, engine::SceneObject& parent) {
  engine::SceneObject& row =
      b.Node(parent, "ItemHelper", RectSpec::At({0.5f, 1.0f}, {kRowWidth, 180.0f}));
  // Built inactive: the row's set-up wires its button once its references are in place.
  row.SetActive(false);
  popup_parts::Picture(row, nullptr, kCard);
  auto& item = row.AddComponent<ItemHelper>();
  // Build activates the figure itself, but under the inactive row it is not enabled yet; it
  // dresses when the row comes up.
  item.Helper =
      &HelperFigure::Build(b, row, RectSpec::At({0.0f, 0.5f}, {120.0f, 150.0f}, {70.0f, 0.0f}));
  item.HelperName = &LeftLabel(b, row, "HelperName",
                               RectSpec::At({0.0f, 1.0f}, {300.0f, 40.0f}, {300.0f, -26.0f}), 26.0f,
                               popup_parts::kInk);
  // The cells and the invite button share the offset -18, which lines them up below the name.
  CostumeCells(b, row, 150.0f, -18.0f, item.Articles);
  // Only the reference is stored here; ItemHelper::OnCreate attaches the click.
  item.InviteBtn = &CaptionButton(b, row, "InviteBtn",
                                  RectSpec::At({1.0f, 0.5f}, {110.0f, 80.0f}, {-66.0f, -18.0f}),
                                  kGreen, "str_helper_invite", 26.0f);
  return row;
}

// The list and the waiting card are both built here and lie over each other in the panel. The
// popup gets references to each, so it can switch them without rebuilding anything.
void BuildHelper(Varnholt::ScreenBuilder& b, PopupHelper& popup) {
  engine::SceneObject& panel =
      titled_popup::BuildFrame(b, popup, {{kPanelWidth, 900.0f}, "str_helper_title"}).panel;
  engine::SceneObject& desc =
      b.Node(panel, "DescObj", RectSpec::At({0.5f, 1.0f}, {kRowWidth, 70.0f}, {0.0f, -145.0f}));
  LocalizedLabel(b.Node(desc, "Text"), "str_helper_desc", 24.0f, popup_parts::kInk).SetWrap(true);
  popup.DescObj = &desc;
  RectSpec listRect = RectSpec::Stretch();
  // On a stretched rect these are differences from the panel: 640 by 900 leaves a list of 600 by
  // 670. Moved down by 95, it has 210 free above for the title and description and 20 below. The
  // rows, 580 wide, fit with 10 to spare on each side.
  listRect.sizeDelta = {-40.0f, -230.0f};
  listRect.anchoredPosition = {0.0f, -95.0f};
  const ScrollList list = VerticalList(b, panel, "Scroll", listRect, 14.0f, {0, 0, 6, 6});
  popup.Scroll = &list.scroll;
  // The function can be called long after this build has ended, so it captures nothing and makes
  // its own ScreenBuilder from the parent instead of holding on to b.
  popup.HelperObj = [](engine::SceneObject& parent) -> engine::SceneObject& {
    Varnholt::ScreenBuilder rows(parent);
    return HelperRow(rows, parent);
  };

  // Made after the list, so the card is drawn over it.
  engine::SceneObject& cool = b.Node(panel, "CooltimeObj", RectSpec::Centered({kRowWidth, 300.0f}));
  popup_parts::Picture(cool, nullptr, kCard);
  auto& clock = b.Node(cool, "Clock", RectSpec::Centered({120.0f, 120.0f}, {0.0f, 60.0f}))
                    .AddComponent<engine::Image>();
  clock.SetSprite("Common", "HUD_Icon_Wait");
  clock.SetRaycastTarget(false);
  // The text starts empty; the remaining time is only known when the popup is shown.
  popup.RemainTimeText = &Paragraph(b, cool, "RemainTimeText",
                                    RectSpec::Centered({540.0f, 80.0f}, {0.0f, -70.0f}), 32.0f);
  popup.CooltimeObj = &cool;
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

// Shows a single helper, so a fixed card takes the place of the list. It holds the figure, the
// name and the costume cells, the same three things HelperLook takes.
void BuildHelperInfo(Varnholt::ScreenBuilder& b, PopupHelperInfo& popup) {
  engine::SceneObject& panel =
      titled_popup::BuildFrame(b, popup, {{kPanelWidth, 620.0f}, "str_helper_info_title"}).panel;
  engine::SceneObject& card =
      b.Node(panel, "Card", RectSpec::At({0.5f, 1.0f}, {kRowWidth, 300.0f}, {0.0f, -270.0f}));
  popup_parts::Picture(card, nullptr, kCard);
  // 160 by 200 keeps the proportions of the 120 by 150 figure in the list row, so the cat is
  // enlarged without being distorted.
  popup.HelperCostume =
      &HelperFigure::Build(b, card, RectSpec::At({0.0f, 0.5f}, {160.0f, 200.0f}, {90.0f, 0.0f}));
  popup.HelperName = &LeftLabel(b, card, "HelperName",
                                RectSpec::At({0.0f, 1.0f}, {380.0f, 50.0f}, {370.0f, -40.0f}),
                                30.0f, popup_parts::kInk);
  // The cells start further right than in the row, at 200, 304 and 408, to make room for the
  // larger figure.
  CostumeCells(b, card, 200.0f, -20.0f, popup.Costumes);
  LocalizedLabel(
      b.Node(panel, "Desc", RectSpec::At({0.5f, 0.0f}, {kRowWidth, 50.0f}, {0.0f, 150.0f})),
      "str_helper_info_desc", 24.0f, popup_parts::kInk);
  engine::SceneObject& time =
      b.Node(panel, "Time", RectSpec::At({0.5f, 0.0f}, {260.0f, 64.0f}, {0.0f, 80.0f}));
  popup_parts::Picture(time, nullptr, kPill);
  // The label is a child of the pill, so it moves with it. It too is left empty for the popup to
  // fill.
  popup.RemainTime =
      &popup_parts::Label(b.Node(time, "RemainTime", PillText()), 30.0f, engine::Color::White());
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

// One gift of the offline list: an icon, a description and an amount of gems. Like the helper row
// it is returned inactive and has to be activated by its user.
engine::SceneObject& GiftRow(Varnholt::ScreenBuilder& b, engine::SceneObject& parent) {
  engine::SceneObject& row =
      b.Node(parent, "ItemHelpedOffline", RectSpec::At({0.5f, 1.0f}, {kRowWidth, 130.0f}));
  row.SetActive(false);
  popup_parts::Picture(row, nullptr, kCard, true);
  auto& item = row.AddComponent<ItemHelpedOffline>();
  // The button sits on the row itself, so the whole card can be tapped and not just a part of it.
  item.Btn = &row.AddComponent<engine::Button>();
  auto& icon = b.Node(row, "Icon", RectSpec::At({0.0f, 0.5f}, {100.0f, 100.0f}, {70.0f, 0.0f}))
                   .AddComponent<engine::Image>();
  // The icon lets touches through, so a tap on it still counts for the row's button; the gem icon
  // below does the same.
  icon.SetRaycastTarget(false);
  item.Icon = &icon;
  item.DescText = &Paragraph(b, row, "DescText",
                             RectSpec::At({0.0f, 0.5f}, {300.0f, 110.0f}, {280.0f, 0.0f}), 22.0f);
  engine::SceneObject& gem =
      b.Node(row, "Gem", RectSpec::At({1.0f, 0.5f}, {130.0f, 80.0f}, {-80.0f, 0.0f}));
  popup_parts::Picture(gem, nullptr, kBlue);
  auto& gemIcon = b.Node(gem, "GemIcon", RectSpec::At({0.0f, 0.5f}, {48.0f, 48.0f}, {32.0f, 0.0f}))
                      .AddComponent<engine::Image>();
  gemIcon.SetSprite("Common", "Icon_Gem");
  gemIcon.SetRaycastTarget(false);
  // The amount differs from gift to gift, so the label is created without text.
  item.CashText = &popup_parts::Label(
      b.Node(gem, "CashText", RectSpec::At({0.0f, 0.5f}, {70.0f, 60.0f}, {90.0f, 0.0f})), 30.0f,
      engine::Color::White());
  return row;
}

void BuildHelpedOffline(Varnholt::ScreenBuilder& b, PopupHelpedOffline& popup) {
  engine::SceneObject& panel =
      titled_popup::BuildFrame(b, popup, {{kPanelWidth, 820.0f}, "str_helped_offline_title"}).panel;
  LocalizedLabel(
      b.Node(panel, "Desc", RectSpec::At({0.5f, 1.0f}, {kRowWidth, 60.0f}, {0.0f, -140.0f})),
      "str_helped_offline_desc", 26.0f, popup_parts::kInk);
  RectSpec listRect = RectSpec::Stretch();
  // The same margins as in the helper list: a panel 820 high leaves 590 for the rows.
  listRect.sizeDelta = {-40.0f, -230.0f};
  listRect.anchoredPosition = {0.0f, -95.0f};
  const ScrollList list = VerticalList(b, panel, "Scroll", listRect, 14.0f, {0, 0, 6, 6});
  popup.Scroll = &list.scroll;
  // As with the helper rows, nothing is captured, because the call can come after b is gone.
  popup.Item = [](engine::SceneObject& parent) -> engine::SceneObject& {
    Varnholt::ScreenBuilder rows(parent);
    return GiftRow(rows, parent);
  };
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

// The build function takes the popup by its own type, so the template argument and the function
// must be changed together.
void PopupHelper::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupHelper>(assets, Varnholt::UIBaseType::Popup, &BuildHelper);
}

void PopupHelperInfo::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupHelperInfo>(assets, Varnholt::UIBaseType::Popup, &BuildHelperInfo);
}

void PopupHelpedOffline::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupHelpedOffline>(assets, Varnholt::UIBaseType::Popup,
                                               &BuildHelpedOffline);
}
