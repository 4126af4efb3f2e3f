/*
 * Shows how one grade of a costume is reached by merging: a sentence, up to three cards joined by
 * plus signs, and the resulting card after an equals sign. Build creates the tree hidden, OnCreate
 * wires the buttons, and ShowTooltip fills the widgets from the tables before it activates the
 * root. A tap on the dim area hides the tip. The merge button only runs GotoMergeAction, so
 * closing the tip on that path is up to the action.
 */
#include "ui/screens/collection/tooltip_merge.h"

#include <string>

#include "core/config.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/costume_tables.h"
#include "masterdata/derived/localize_extention.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/screens/collection/costume_system.h"
#include "ui/screens/collection/item_costume.h"

void TooltipMerge::OnCreate() {
  // A second run would add the listeners again, and one tap would then run GotoMergeAction twice.
  if (wired_) {
    return;
  }
  // Set before the handles are read, so a run that finds closeDim or MergeBtn empty is not
  // repeated. Build must have assigned both by then.
  wired_ = true;
  // The listeners hold a handle instead of this, so a tap that arrives after the component is gone
  // does nothing.
  engine::Handle<TooltipMerge> self(this);
  if (engine::Button* dim = closeDim.Get()) {
    dim->OnClick().AddListener([self] {
      if (TooltipMerge* tip = self.Get()) {
        tip->Hide();
      }
    });
  }
  if (engine::Button* merge = MergeBtn.Get()) {
    merge->OnClick().AddListener([self] {
      if (TooltipMerge* tip = self.Get()) {
        tip->OnClickMerge();
      }
    });
  }
}

void TooltipMerge::ShowTooltip(int costumeIdx, int costumeGrade, engine::Vec2 pos) {
  const Varnholt::Tables* tables = UiTables::Get();
  const auto* infos = UiTables::Table<Varnholt::CostumeInfo>();
  const Varnholt::CostumeInfoData* info = infos != nullptr ? infos->GetData(costumeIdx) : nullptr;
  // Leaves before any widget is touched: for an unknown costume the tip keeps its old content and
  // its shown or hidden state.
  if (tables == nullptr || info == nullptr) {
    return;
  }
  if (engine::Text* text = DescText.Get()) {
    // The order matters: the grade's name fills the first placeholder and the costume's name the
    // second.
    const std::string args[] = {UiTables::Text(CostumeSystem::GradeNameKey(costumeGrade)),
                                UiTables::Text(info->name())};
    text->SetText(Varnholt::LocalizeExtention::FillPlaceholders(
        UiTables::Text("str_desc_costume_merge_unlock"), args));
    if (const Config* config = Config::Instance()) {
      text->SetColor(config->GetTextColor(CostumeSystem::GradeColorKey(costumeGrade)));
    }
  }
  if (ItemCostume* result = ResultCostume.Get()) {
    result->Set(costumeIdx, costumeGrade, 1, false);
    result->SetLock(false);
    result->SetCheck(false);
  }
  // Recipes are looked up by the grade merged from, one below the target: grade 4 uses the recipe
  // of grade 3. Without a recipe the count is 0 and just the first card stays visible.
  const std::optional<CostumeSystem::MergeRecipe> recipe =
      CostumeSystem::Recipe(*tables, costumeGrade - 1);
  const int count = recipe ? recipe->count : 0;
  for (int i = 0; i < 3; ++i) {
    ItemCostume* slot = MergeSlots[static_cast<std::size_t>(i)].Get();
    if (slot == nullptr) {
      continue;
    }
    // Slot 0 is the costume being raised, so the ingredients need count + 1 slots. A count of 1
    // shows two cards and one plus; a count of 2 shows three cards and both.
    Varnholt::Utility::SetActiveCheck(slot->Owner().GetHandle(), i < count + 1);
    if (i == 0) {
      slot->Set(costumeIdx, costumeGrade - 1, -1, false);
    } else if (recipe && recipe->ingredientType == 1) {
      // Type 1 takes the same costume again, at the recipe's ingredient grade.
      slot->Set(costumeIdx, recipe->ingredientGrade, -1, false);
    } else if (recipe) {
      // Other types name no particular costume, so the slot shows just the part and the grade
      // needed.
      slot->SetPlaceholder(info->parts(), recipe->ingredientGrade);
    }
    slot->SetLock(false);
    slot->SetCheck(false);
  }
  for (int i = 0; i < 2; ++i) {
    Varnholt::Utility::SetActiveCheck(Arrows[static_cast<std::size_t>(i)], i < count);
  }
  if (engine::SceneObject* root = PopupRoot.Get()) {
    // Only the box moves to pos; the dim area is its sibling and stays where it is.
    if (auto* rect = root->GetComponent<engine::RectTransform>()) {
      rect->SetAnchoredPosition(pos);
    }
  }
  if (!Owner().ActiveSelf()) {
    Owner().SetActive(true);
  }
}

void TooltipMerge::Hide() {
  if (Owner().ActiveSelf()) {
    Owner().SetActive(false);
  }
}

void TooltipMerge::OnClickMerge() {
  if (GotoMergeAction) {
    // Runs a copy, so the action may replace GotoMergeAction or destroy the tip without destroying
    // the function that is running.
    const auto action = GotoMergeAction;
    action();
  }
}

TooltipMerge& TooltipMerge::Build(const Varnholt::ScreenBuilder& b, engine::SceneObject& parent) {
  using popup_parts::Picture;
  using Varnholt::RectSpec;
  engine::SceneObject& root = b.Node(parent, "MergeTooltip");
  // The tip stays inactive while its tree is built; ShowTooltip is what turns it on.
  root.SetActive(false);
  auto& tip = root.AddComponent<TooltipMerge>();
  engine::SceneObject& dim = b.Node(root, "closeDim");
  Picture(dim, nullptr, engine::Color{0.0f, 0.0f, 0.0f, 0.25f}, true);
  tip.closeDim = &dim.AddComponent<engine::Button>();
  engine::SceneObject& box = b.Node(root, "PopupRoot", RectSpec::Centered({600.0f, 360.0f}));
  Picture(box, "HUD_Tooltip", engine::Color::White(), true);
  tip.PopupRoot = box.GetHandle();
  engine::SceneObject& desc =
      b.Node(box, "DescText", RectSpec::At({0.5f, 1.0f}, {540.0f, 80.0f}, {0.0f, -56.0f}));
  engine::Text& text = popup_parts::Label(desc, 24.0f, popup_parts::kInk);
  text.SetWrap(true);
  tip.DescText = &text;
  constexpr float kCard = 96.0f;
  for (int i = 0; i < 3; ++i) {
    // The cards stand at x = -240, -120 and 0, with the plus signs halfway between them at -180
    // and -60. The equals sign at 120 and the result at 210 continue the line.
    const float x = -240.0f + 120.0f * static_cast<float>(i);
    tip.MergeSlots[static_cast<std::size_t>(i)] =
        &ItemCostume::Build(b, box, RectSpec::Centered({}, {x, 10.0f}), kCard);
    if (i < 2) {
      engine::SceneObject& plus =
          b.Node(box, "Arrow", RectSpec::Centered({30.0f, 40.0f}, {x + 60.0f, 10.0f}));
      popup_parts::Label(plus, 36.0f, popup_parts::kInk).SetText("+");
      tip.Arrows[static_cast<std::size_t>(i)] = plus.GetHandle();
    }
  }
  engine::SceneObject& into =
      b.Node(box, "Into", RectSpec::Centered({40.0f, 40.0f}, {120.0f, 10.0f}));
  popup_parts::Label(into, 36.0f, popup_parts::kInk).SetText("=");
  tip.ResultCostume = &ItemCostume::Build(b, box, RectSpec::Centered({}, {210.0f, 10.0f}), kCard);
  engine::SceneObject& merge =
      b.Node(box, "MergeBtn", RectSpec::At({0.5f, 0.0f}, {240.0f, 70.0f}, {0.0f, 50.0f}));
  Picture(merge, "Common_Btn_Green", engine::Color::White(), true);
  LocalizedLabel(b.Node(merge, "Label"), "str_costume_merge", 28.0f, engine::Color::White());
  tip.MergeBtn = &merge.AddComponent<engine::Button>();
  return tip;
}
