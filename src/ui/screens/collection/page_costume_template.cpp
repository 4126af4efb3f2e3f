// The layout of the costume page on the 720 x 1280 reference canvas: the header, the cat in its
// costumes with the three part slots and the total bonus (equip tab) or the merge panel (merge
// tab), and under them the grid of costume cards, five a row.

#include <string>

#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/costume_tables.h"
#include "masterdata/tables.h"
#include "restaurant/view/visuals/costume_equip.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/lists/recycle_scroll_rect.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/collection/item_costume.h"
#include "ui/screens/collection/item_rank_add_ability.h"
#include "ui/screens/collection/page_costume.h"

namespace {

using engine::SceneObject;
using popup_parts::kInk;
using popup_parts::Label;
using popup_parts::Picture;
using Varnholt::RectSpec;

// The three heights below add up from the top edge: 110 of header, 500 of top area, then the 120
// high bar. The list takes the rest, 550 of a 1280 canvas. The 120 is written out in Build and
// BuildList, so a new bar height has to be changed in both.
constexpr engine::Color kBack = engine::Color::FromBytes(255, 244, 220);
constexpr engine::Color kHeader = engine::Color::FromBytes(166, 107, 214);
constexpr engine::Color kStage = engine::Color::FromBytes(242, 226, 196);
constexpr engine::Color kListBack = engine::Color::FromBytes(233, 216, 186);
constexpr engine::Color kGreen = engine::Color::FromBytes(63, 138, 52);
constexpr engine::Color kBlue = engine::Color::FromBytes(78, 143, 209);
constexpr engine::Color kOrange = engine::Color::FromBytes(242, 140, 56);
constexpr float kHeaderHeight = 110.0f;
constexpr float kTopArea = 500.0f;  // the cat or the merge panel, under the header
// Width of a costume card. Frames around cards use 1.15 times this as their height, 135.7, so they
// follow when it changes.
constexpr float kCard = 118.0f;
constexpr float kGap = 14.0f;
// The worn look of a costume is drawn in the cat frame's own box, so it lies over the cat.
constexpr engine::Vec2 kModelSize{288.0f, 360.0f};
// Compared as text: CostumeSet takes its grade as a string, so this stays a string too.
constexpr const char* kRevolutionGrade = "4";
constexpr const char* kBareCat = "Cat_Cashier_Idle_1";

// Returns the button so the caller can keep it on the page. No click handler is attached here; the
// layout code only builds and hands over.
engine::Button& TextButton(Varnholt::ScreenBuilder& b, SceneObject& parent, const char* name,
                           const RectSpec& rect, const char* key, engine::Color colour) {
  SceneObject& node = b.Node(parent, name, rect);
  Picture(node, nullptr, colour, true);
  LocalizedLabel(b.Node(node, "Label"), key, 30.0f, engine::Color::White());
  return node.AddComponent<engine::Button>();
}

// Tags a node with its costume and grade so it can be told apart later. Costume 7 at grade 4
// becomes "Costume_7_4". With an empty sprite name the node gets its tag but no picture, so it
// draws nothing.
void Piece(Varnholt::ScreenBuilder& b, SceneObject& model, const std::string& idx,
           const std::string& grade, const std::string& sprite) {
  SceneObject& piece = b.Node(model, "Costume_" + idx + "_" + grade);
  piece.AddComponent<CostumeSet>(idx, grade);
  if (!sprite.empty()) {
    popup_parts::Picture(piece, nullptr, engine::Color::White()).SetSprite("Common", sprite);
  }
}

// The cat and a piece per costume and look; CostumeEquip shows the worn ones.
void BuildModel(Varnholt::ScreenBuilder& b, SceneObject& area, PageCostume& page) {
  SceneObject& model =
      b.Node(area, "CharAni", RectSpec::At({0.0f, 0.5f}, kModelSize, {200.0f, 10.0f}));
  // Kept inactive while the pieces are hung on it and switched on as the last step, so the model
  // does not become active half built.
  model.SetActive(false);
  // Added before the pieces, so they are drawn over the bare cat.
  Picture(b.Node(model, "Body"), kBareCat, engine::Color::White());
  // Tagged pieces without a sprite: whichever of them is shown, the plain cat stays visible.
  for (const char* bare : {"1", "2", "3"}) {
    Piece(b, model, bare, CostumeSet::kAllGrades, "");
  }
  // Without tables the model still gets its body and the three bare pieces, and the page can be
  // built.
  if (const Varnholt::Tables* tables = UiTables::Get()) {
    if (const auto* infos = tables->GetTable<Varnholt::CostumeInfo>()) {
      // Each row gives two pieces, the second for the look at kRevolutionGrade, so 20 rows make 40
      // nodes besides the bare ones. The sprite names are formed from the row's index and must
      // exist in the "Common" set under that spelling.
      for (const Varnholt::CostumeInfoData& row : infos->DataList()) {
        const std::string idx = std::to_string(row.idx());
        Piece(b, model, idx, CostumeSet::kAllGrades, "CatWear_" + idx);
        Piece(b, model, idx, kRevolutionGrade, "CatWear_" + idx + "_Revolution");
      }
    }
  }
  // Added after the pieces, so they are already in place under the model when this component
  // arrives.
  page.CostumeUser = &model.AddComponent<CostumeEquip>();
  model.SetActive(true);
}

// The area's centre lies 360 below the top edge, 110 of header plus half of 500, so it covers 110
// to 610. BuildMergeArea uses the same rectangle, which lets one tab replace the other without
// moving anything else.
void BuildEquipArea(Varnholt::ScreenBuilder& b, SceneObject& root, PageCostume& page) {
  SceneObject& area = b.Node(
      root, "CharacterArea",
      RectSpec::At({0.5f, 1.0f}, {720.0f, kTopArea}, {0.0f, -kHeaderHeight - kTopArea / 2.0f}));
  Picture(area, nullptr, kStage);
  page.CharacterArea = area.GetHandle();
  Picture(b.Node(area, "Floor", RectSpec::At({0.0f, 0.5f}, {300.0f, 60.0f}, {200.0f, -170.0f})),
          nullptr, engine::Color{0.55f, 0.42f, 0.3f, 0.35f});
  BuildModel(b, area, page);
  // The three part slots: an empty frame with the part's icon, the worn costume over it.
  const char* parts[] = {"Dynamic_Icon_CostumeType_Head", "Dynamic_Icon_CostumeType_Body",
                         "Dynamic_Icon_CostumeType_Hand"};
  // The slots stand at y -95, -247 and -399. A frame is 135.7 high, so the step of 152 leaves
  // about 16 between them, and the last one ends near -467, inside the 500 of the area. The index
  // k ties the icon in parts to the entry in EquipSlots, so the two must keep the same order.
  for (int k = 0; k < 3; ++k) {
    const engine::Vec2 at{520.0f, -95.0f - 152.0f * static_cast<float>(k)};
    SceneObject& frame =
        b.Node(area, "EquipFrame", RectSpec::At({0.0f, 1.0f}, {kCard, kCard * 1.15f}, at));
    Picture(frame, nullptr, engine::Color{0.45f, 0.35f, 0.28f, 0.25f});
    Picture(b.Node(frame, "Part", RectSpec::Centered({60.0f, 60.0f})), nullptr,
            engine::Color{1.0f, 1.0f, 1.0f, 0.6f})
        .SetSprite("Dynamic", parts[k]);
    // The rect carries only the place, its size left empty; the card's width goes in as the last
    // argument.
    ItemCostume& slot = ItemCostume::Build(b, area, RectSpec::At({0.0f, 1.0f}, {}, at), kCard);
    page.EquipSlots[static_cast<std::size_t>(k)] = &slot;
    // Hidden at first, so the empty frame and its part icon show until a costume is put in the
    // slot.
    slot.Owner().SetActive(false);
  }
  // The total bonus under the cat, with the way to the ability summary.
  SceneObject& total =
      b.Node(area, "Total", RectSpec::At({0.0f, 0.0f}, {380.0f, 76.0f}, {210.0f, 50.0f}));
  Picture(total, "Common_Panel", engine::Color::White(), true);
  // The caption's text is read from the tables once, while the layout is built, unlike the labels
  // that are given a key.
  LeftLabel(b, total, "Caption", RectSpec::At({0.0f, 0.5f}, {190.0f, 60.0f}, {115.0f, 0.0f}), 24.0f,
            kInk)
      .SetText(UiTables::Text("str_costume_total_bonus"));
  page.TotalBuffText = &Label(
      b.Node(total, "TotalBuffText", RectSpec::At({1.0f, 0.5f}, {120.0f, 60.0f}, {-125.0f, 0.0f})),
      32.0f, kGreen);
  SceneObject& info =
      b.Node(total, "TotalBuffInfoBtn", RectSpec::At({1.0f, 0.5f}, {48.0f, 48.0f}, {-38.0f, 0.0f}));
  Picture(info, nullptr, kBlue, true);
  Label(b.Node(info, "I"), 28.0f, engine::Color::White()).SetText("?");
  page.TotalBuffInfoBtn = &info.AddComponent<engine::Button>();
}

// Everything that depends on a chosen costume hangs under SelectArea and the hint under
// UnSelectArea, so the page can swap the two as wholes. Both are left active here.
void BuildMergeArea(Varnholt::ScreenBuilder& b, SceneObject& root, PageCostume& page) {
  SceneObject& area = b.Node(
      root, "MergeArea",
      RectSpec::At({0.5f, 1.0f}, {720.0f, kTopArea}, {0.0f, -kHeaderHeight - kTopArea / 2.0f}));
  Picture(area, nullptr, kStage);
  page.MergeArea = area.GetHandle();
  SceneObject& unselect = b.Node(area, "UnSelectArea");
  LocalizedLabel(b.Node(unselect, "Hint", RectSpec::Centered({600.0f, 80.0f}, {0.0f, 40.0f})),
                 "str_costume_merge_pick", 32.0f, kInk)
      .SetWrap(true);
  page.UnSelectArea = unselect.GetHandle();
  SceneObject& select = b.Node(area, "SelectArea");
  page.SelectArea = select.GetHandle();
  // One step of 130 equals the slot's width, 118 plus 12, so the three slots stand edge to edge at
  // x -230, -100 and 30. Slot, ring and card share a centre and are added in that order: the card
  // lies on top, with the slot showing 6 around it and the ring 12.
  for (int k = 0; k < 3; ++k) {
    const engine::Vec2 at{-230.0f + 130.0f * static_cast<float>(k), 120.0f};
    SceneObject& slot =
        b.Node(select, "Slot", RectSpec::Centered({kCard + 12.0f, kCard * 1.15f + 12.0f}, at));
    Picture(slot, nullptr, engine::Color{0.45f, 0.35f, 0.28f, 0.25f});
    page.Slots[static_cast<std::size_t>(k)] = slot.GetHandle();
    SceneObject& effect = b.Node(select, "SelectEffect",
                                 RectSpec::Centered({kCard + 24.0f, kCard * 1.15f + 24.0f}, at));
    Picture(effect, "Effect_Ring", engine::Color::FromBytes(255, 208, 77));
    // Hidden until the page has something to mark; the ring would otherwise surround empty slots.
    effect.SetActive(false);
    page.SelectEffect[static_cast<std::size_t>(k)] = effect.GetHandle();
    page.MergeSlots[static_cast<std::size_t>(k)] =
        &ItemCostume::Build(b, select, RectSpec::Centered({}, at), kCard);
  }
  Label(b.Node(select, "Into", RectSpec::Centered({60.0f, 60.0f}, {150.0f, 120.0f})), 48.0f, kInk)
      .SetText(">");
  // The arrow's box ends at x 180 and this card starts at 191, so a wider card or a further slot
  // needs the row laid out again.
  page.ResultItem = &ItemCostume::Build(b, select, RectSpec::Centered({}, {250.0f, 120.0f}), kCard);
  page.ResultName =
      &Label(b.Node(select, "ResultName", RectSpec::Centered({400.0f, 50.0f}, {-60.0f, 10.0f})),
             32.0f, kInk);
  page.ResultPrevBuff = &Label(
      b.Node(select, "ResultPrevBuff", RectSpec::Centered({160.0f, 50.0f}, {-150.0f, -40.0f})),
      32.0f, kInk);
  Label(b.Node(select, "To", RectSpec::Centered({60.0f, 50.0f}, {-40.0f, -40.0f})), 32.0f, kInk)
      .SetText(">");
  page.ResultNextBuff =
      &Label(b.Node(select, "ResultNextBuff", RectSpec::Centered({160.0f, 50.0f}, {70.0f, -40.0f})),
             36.0f, kGreen);
  // The wrapper exists so the whole ability row can be switched off for a grade that opens no
  // ability, without touching the row's own contents.
  SceneObject& ability =
      b.Node(select, "ResultNewBuffObj", RectSpec::Centered({600.0f, 70.0f}, {0.0f, -110.0f}));
  page.ResultNewBuffObj = ability.GetHandle();
  page.ResultNewBuff = &ItemRankAddAbility::Build(b, ability, RectSpec::Stretch());
  // A child of the area and not of SelectArea, so it keeps its place whichever of the two halves
  // is shown.
  page.MergtStartBtn = &TextButton(b, area, "MergtStartBtn",
                                   RectSpec::At({0.5f, 0.0f}, {300.0f, 86.0f}, {0.0f, 56.0f}),
                                   "str_costume_merge_start", kOrange);
  // Switched off last, so the page starts on the equip tab; the merge title in Build starts hidden
  // to match.
  area.SetActive(false);
}

// Makes one card for the grid. Anchor and pivot are both the top left corner, as on the list's
// content, so a cell's position is simply its offset from that corner. It is returned hidden,
// before any costume has been set on it.
SceneObject& BuildCell(SceneObject& content) {
  Varnholt::ScreenBuilder b(content);
  ItemCostume& card =
      ItemCostume::Build(b, content, RectSpec::At({0.0f, 1.0f}, {}, {}, {0.0f, 1.0f}), kCard);
  card.Owner().SetActive(false);
  return card.Owner();
}

void BuildList(Varnholt::ScreenBuilder& b, SceneObject& root, PageCostume& page) {
  RectSpec viewRect = RectSpec::Stretch();
  // Stretched over the screen, then cut by 730 and moved down by half of that, 365. The top edge
  // so lands right under the bar while the bottom edge stays on the screen's, and a taller canvas
  // gives its extra height to the list.
  viewRect.sizeDelta = {0.0f, -(kHeaderHeight + kTopArea + 120.0f)};
  viewRect.anchoredPosition = {0.0f, -(kHeaderHeight + kTopArea + 120.0f) / 2.0f};
  SceneObject& view = b.Node(root, "Scroll", viewRect);
  Picture(view, nullptr, kListBack, true);
  view.AddComponent<engine::RectMask>();
  auto& list = view.AddComponent<RecycleScrollRect>();
  list.SetHorizontal(false);
  // Five cards of 118 and four gaps of 14 take 646 of the 720 width. A larger card or gap has to
  // be checked against this sum.
  list.DivCnt = 5;
  // The spacing is held in whole numbers, so a fraction in kGap would be cut off here.
  list.widthSpace = static_cast<int>(kGap);
  list.heightSpace = static_cast<int>(kGap);
  list.startWidthSpace = 15;
  list.startHeightSpace = 14;
  SceneObject& content = b.Node(view, "Content");
  auto* contentRect = content.GetComponent<engine::RectTransform>();
  // Pinned by its top left corner with no size yet: when the content grows, it grows right and
  // down, and the first row stays at the top.
  contentRect->SetAnchors({0.0f, 1.0f}, {0.0f, 1.0f});
  contentRect->SetPivot({0.0f, 1.0f});
  contentRect->SetSizeDelta({0.0f, 0.0f});
  list.SetContent(contentRect);
  list.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  page.Scroll = &list;
  // Only stored here; no card is built until this function is called with a parent. It captures
  // nothing, so it holds no reference to the page or the builder.
  page.ItemObj = [](SceneObject& parent) -> SceneObject& { return BuildCell(parent); };
  // Takes the list's own rectangle, so the message covers exactly the place where cards would be.
  SceneObject& none = b.Node(root, "NoneObj", viewRect);
  LocalizedLabel(b.Node(none, "Text", RectSpec::Centered({600.0f, 120.0f})), "str_costume_none",
                 30.0f, kInk)
      .SetWrap(true);
  page.NoneObj = none.GetHandle();
  none.SetActive(false);
}

// Runs from back to front: the full background first, then the areas over it. Each step also
// stores what it built on the page, which is how the page's logic reaches its widgets.
void Build(Varnholt::ScreenBuilder& b, PageCostume& page) {
  SceneObject& root = b.Root();
  Picture(b.Node(root, "Back"), nullptr, kBack, true);
  SceneObject& header =
      b.Node(root, "Header",
             RectSpec::At({0.5f, 1.0f}, {720.0f, kHeaderHeight}, {0.0f, -kHeaderHeight / 2.0f}));
  Picture(header, nullptr, kHeader, true);
  LocalizedLabel(b.Node(header, "Title", RectSpec::Centered({420.0f, 80.0f})), "str_hud_costume",
                 44.0f, engine::Color::White());
  b.CloseButton(page, header, RectSpec::At({1.0f, 0.5f}, {84.0f, 84.0f}, {-60.0f, 0.0f}));
  // The merge tab's way back and its guide take the close button's corner.
  page.CostumeBtn = &TextButton(b, header, "CostumeBtn",
                                RectSpec::At({0.0f, 0.5f}, {150.0f, 70.0f}, {95.0f, 0.0f}),
                                "str_hud_back", kBlue);
  // Sits on the close button's centre, 60 in from the right edge, so the page has to show one of
  // them at a time.
  SceneObject& guide =
      b.Node(header, "MergeGuideBtn", RectSpec::At({1.0f, 0.5f}, {70.0f, 70.0f}, {-60.0f, 0.0f}));
  Picture(guide, nullptr, kBlue, true);
  Label(b.Node(guide, "Mark"), 40.0f, engine::Color::White()).SetText("?");
  page.MergeGuideBtn = &guide.AddComponent<engine::Button>();
  BuildEquipArea(b, root, page);
  BuildMergeArea(b, root, page);
  // Between the top area and the list: the way to the merge tab.
  SceneObject& bar = b.Node(
      root, "Bar",
      RectSpec::At({0.5f, 1.0f}, {720.0f, 120.0f}, {0.0f, -kHeaderHeight - kTopArea - 60.0f}));
  Picture(bar, nullptr, kBack);
  SceneObject& equipTitle =
      b.Node(bar, "EquipTitle", RectSpec::At({0.0f, 0.5f}, {300.0f, 60.0f}, {180.0f, 0.0f}));
  LocalizedLabel(equipTitle, "str_costume_tab_equip", 34.0f, kInk);
  page.EquipTitle = equipTitle.GetHandle();
  SceneObject& mergeTitle =
      b.Node(bar, "MergeTitle", RectSpec::At({0.0f, 0.5f}, {300.0f, 60.0f}, {180.0f, 0.0f}));
  LocalizedLabel(mergeTitle, "str_costume_merge", 34.0f, kInk);
  page.MergeTitle = mergeTitle.GetHandle();
  // Both titles occupy the same rectangle; the equip title is the one shown first.
  mergeTitle.SetActive(false);
  page.MergeBtn =
      &TextButton(b, bar, "MergeBtn", RectSpec::At({1.0f, 0.5f}, {220.0f, 80.0f}, {-130.0f, 0.0f}),
                  "str_costume_merge", kOrange);
  BuildList(b, root, page);
  b.Animator(page, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Fade));
}

}  // namespace

// Build is passed as a function and not called here, so registering creates no nodes.
void PageCostume::RegisterTemplate(engine::Assets& assets) {
  // Full screen, yet above the HUD like the popups.
  Varnholt::RegisterScreen<PageCostume>(assets, Varnholt::UIBaseType::Popup, &Build);
}
