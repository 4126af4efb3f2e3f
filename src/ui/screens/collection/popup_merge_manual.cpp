/*
 * Builds and fills a scrolling popup with one row for each merge step. Build lays out ten empty
 * rows and keeps the scroll view in the popup's handle; OnCreate then walks the rows in the same
 * order and gives each its grade through ItemMergeInfo::Init, which reads the recipe and fills the
 * cards and the condition. A row does not store its grade: its place among the content's children
 * decides it. Rows are filled once, and each show only moves the scroll back.
 */
#include "ui/screens/collection/popup_merge_manual.h"

#include <string>

#include "core/utility.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/layout/layout_group.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll/scroll_rect.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/tables.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/components/titled_popup_frame.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/collection/costume_system.h"
#include "ui/screens/collection/item_costume.h"

namespace {

using Varnholt::RectSpec;

// The row has to fit the list: the panel is 660 wide, the view takes 30 off and the column's
// padding 16, which leaves 614 for these 600.
constexpr engine::Vec2 kRowSize{600.0f, 220.0f};
constexpr float kCard = 110.0f;

engine::SceneObject& BuildRow(engine::SceneObject& content) {
  Varnholt::ScreenBuilder b(content);
  engine::SceneObject& row = b.Node(content, "ItemMergeInfo", RectSpec::At({0.5f, 1.0f}, kRowSize));
  // The row stays inactive until its cards and text are wired, and is switched on as the last
  // step.
  row.SetActive(false);
  popup_parts::Picture(row, "HUD_List_Row", engine::Color::White());
  auto& info = row.AddComponent<ItemMergeInfo>();
  info.baseItem =
      &ItemCostume::Build(b, row, RectSpec::At({0.0f, 1.0f}, {}, {80.0f, -80.0f}), kCard);
  for (int j = 0; j < 2; ++j) {
    // Gives 230 for the first ingredient and 360 for the second; each plus sign sits 65 to the
    // left, at 165 and 295.
    const float x = 230.0f + 130.0f * static_cast<float>(j);
    popup_parts::Label(
        b.Node(row, "Plus", RectSpec::At({0.0f, 1.0f}, {30.0f, 40.0f}, {x - 65.0f, -80.0f})), 34.0f,
        popup_parts::kInk)
        .SetText("+");
    info.materialItem[static_cast<std::size_t>(j)] =
        &ItemCostume::Build(b, row, RectSpec::At({0.0f, 1.0f}, {}, {x, -80.0f}), kCard);
  }
  // This sign and the result card hang from the right edge, so in a 600 wide row they land at 450
  // and 525, clear of the second ingredient at 360.
  popup_parts::Label(
      b.Node(row, "Into", RectSpec::At({1.0f, 1.0f}, {40.0f, 40.0f}, {-150.0f, -80.0f})), 34.0f,
      popup_parts::kInk)
      .SetText("=");
  info.resultItem =
      &ItemCostume::Build(b, row, RectSpec::At({1.0f, 1.0f}, {}, {-75.0f, -80.0f}), kCard);
  engine::Text& condition = popup_parts::Label(
      b.Node(row, "conditionText", RectSpec::At({0.5f, 0.0f}, {560.0f, 50.0f}, {0.0f, 32.0f})),
      22.0f, popup_parts::kInk);
  condition.SetWrap(true);
  info.conditionText = &condition;
  row.SetActive(true);
  return row;
}

void Build(Varnholt::ScreenBuilder& b, PopupMergeManual& popup) {
  const titled_popup::Frame frame = titled_popup::BuildFrame(
      b, popup, {.panelSize = {660.0f, 1040.0f}, .titleKey = "str_popup_merge_manual_title"});
  RectSpec viewRect = RectSpec::Stretch();
  // On a stretched rect a negative size is a margin: the view is 30 narrower than the panel, and
  // shorter by the header plus 30. Moving it down by half the header puts it under the header.
  viewRect.sizeDelta = {-30.0f, -(titled_popup::kHeaderHeight + 30.0f)};
  viewRect.anchoredPosition = {0.0f, -titled_popup::kHeaderHeight / 2.0f};
  engine::SceneObject& view = b.Node(frame.panel, "Scroll", viewRect);
  popup_parts::Picture(view, nullptr, engine::Color{0.93f, 0.88f, 0.78f, 1.0f}, true);
  view.AddComponent<engine::RectMask>();
  auto& scroll = view.AddComponent<engine::ScrollRect>();
  scroll.SetHorizontal(false);
  scroll.SetVertical(true);
  scroll.SetMovementType(engine::ScrollRect::MovementType::Clamped);
  engine::SceneObject& content = b.Node(view, "Content");
  auto* contentRect = content.GetComponent<engine::RectTransform>();
  // Anchored and pivoted at the top edge, the content keeps the view's width and grows downwards
  // as rows add height.
  contentRect->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  contentRect->SetPivot({0.5f, 1.0f});
  contentRect->SetSizeDelta({0.0f, 0.0f});
  auto& column = content.AddComponent<engine::VerticalLayoutGroup>();
  column.SetSpacing(10.0f);
  column.SetPadding({8.0f, 8.0f, 8.0f, 8.0f});
  column.SetChildAlignment(engine::UiAlignment::UpperCenter);
  // The height comes from the rows: ten of 220, nine gaps of 10 and 16 of padding make 2306.
  column.SetFitToContent(true);
  scroll.SetContent(contentRect);
  popup.scrollRect = &scroll;
  // The grade is not passed on, so this range must match the one in OnCreate, or rows would be
  // left empty.
  for (int grade = 2; grade <= 11; ++grade) {
    BuildRow(content);
  }
  b.Animator(popup, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Pop));
}

}  // namespace

// Without tables or a recipe the base and result cards are still set, both ingredient cards are
// hidden and the condition text is left as it was.
void ItemMergeInfo::Init(int grade) {
  const Varnholt::Tables* tables = UiTables::Get();
  const auto recipe = tables != nullptr ? CostumeSystem::Recipe(*tables, grade - 1) : std::nullopt;
  if (ItemCostume* base = baseItem.Get()) {
    base->Set(dummyItemIdx, grade - 1, 1, false);
  }
  for (std::size_t j = 0; j < materialItem.size(); ++j) {
    ItemCostume* material = materialItem[j].Get();
    if (material == nullptr) {
      continue;
    }
    // A count of 1 shows the first card only and 2 shows both. A larger count still shows two, and
    // the condition text gives the real number.
    const bool shown = recipe && recipe->count >= static_cast<int>(j) + 1;
    Varnholt::Utility::SetActiveCheck(material->Owner().GetHandle(), shown);
    if (shown) {
      material->Set(dummyItemIdx, recipe->ingredientGrade, 1, false);
    }
  }
  if (ItemCostume* result = resultItem.Get()) {
    result->Set(dummyItemIdx, grade, 1, false);
  }
  if (engine::Text* text = conditionText.Get(); text != nullptr && recipe) {
    // The order matters: the ingredient's grade name fills the first placeholder and the count the
    // second.
    const std::string args[] = {
        UiTables::Text(CostumeSystem::GradeNameKey(recipe->ingredientGrade)),
        std::to_string(recipe->count)};
    text->SetText(Varnholt::LocalizeExtention::FillPlaceholders(
        UiTables::Text(recipe->ingredientType == 1 ? "str_dsec_merge1" : "str_dsec_merge2"), args));
  }
}

void PopupMergeManual::OnCreate() {
  UIBase::OnCreate();
  engine::ScrollRect* scroll = scrollRect.Get();
  engine::RectTransform* content = scroll != nullptr ? scroll->Content() : nullptr;
  if (content == nullptr) {
    return;
  }
  int grade = 2;
  // Child 0 gets grade 2 and child 9 gets grade 11. A child without ItemMergeInfo is skipped but
  // still uses up a grade.
  for (std::size_t i = 0; i < content->Owner().ChildCount() && grade <= 11; ++i, ++grade) {
    if (auto* row = content->Owner().Child(i).GetComponent<ItemMergeInfo>()) {
      row->Init(grade);
    }
  }
}

void PopupMergeManual::OnShowBefore() {
  UIBase::OnShowBefore();
  if (engine::ScrollRect* scroll = scrollRect.Get()) {
    // 1 is the top of the list, so a reopened popup starts at the first step again.
    scroll->SetVerticalNormalizedPosition(1.0f);
  }
}

void PopupMergeManual::RegisterTemplate(engine::Assets& assets) {
  Varnholt::RegisterScreen<PopupMergeManual>(assets, Varnholt::UIBaseType::Popup, &Build);
}
