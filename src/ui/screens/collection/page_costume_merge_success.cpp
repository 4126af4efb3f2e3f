/*
 * Shows the outcome of a merge before the merge is applied. Build lays out the screen and stores
 * its parts in the page, and Set fills them from the owned costumes, working out the next grade
 * itself because the records still hold the old one. Set also starts the animation and keeps
 * NextGrade, which ChangeToNextGradeColor later uses to recolour the backdrop. Hide refuses to
 * close until the animator is back in its idle state.
 */
#include "ui/screens/collection/page_costume_merge_success.h"

#include <algorithm>
#include <string>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/assets/assets.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/costume_tables.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/user_data_system.h"
#include "ui/framework/components/layout_labels.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_parts.h"
#include "ui/framework/screen_builder.h"
#include "ui/screens/collection/costume_system.h"
#include "ui/screens/collection/item_costume.h"
#include "ui/screens/collection/item_rank_add_ability.h"

namespace {

using Varnholt::RectSpec;

// Falls back to white when no config is loaded, so the picture is drawn untinted.
engine::Color ImageColour(const std::string& key) {
  const Config* config = Config::Instance();
  return config != nullptr ? config->GetImageColor(key) : engine::Color::White();
}

void Build(Varnholt::ScreenBuilder& b, PageCostumeMergeSuccess& page) {
  using popup_parts::Label;
  using popup_parts::Picture;
  // The backdrop, the glow and the shade are direct children of the screen, made in this order so
  // that each later one lies over those before it.
  engine::SceneObject* rootNode = &b.Root();
  page.GradeBg = &Picture(b.Node(*rootNode, "GradeBg"), nullptr, engine::Color::White(), true);
  engine::SceneObject& glow =
      b.Node(*rootNode, "GradeBg2", RectSpec::Centered({620.0f, 620.0f}, {0.0f, 60.0f}));
  page.GradeBg2 = &Picture(glow, "Effect_Ring", engine::Color::White());
  Picture(b.Node(b.Root(), "Shade"), nullptr, engine::Color{0.1f, 0.07f, 0.1f, 0.35f});
  // Under one node: the show brings the screen's direct children up, and a merge of two
  // costumes keeps the third card hidden.
  engine::SceneObject& root = b.Node(b.Root(), "Content");
  LocalizedLabel(
      b.Node(root, "Title", RectSpec::At({0.5f, 1.0f}, {640.0f, 80.0f}, {0.0f, -110.0f})),
      "str_costume_merge_done", 52.0f, engine::Color::White());
  for (int k = 0; k < 3; ++k) {
    // Centres three cards 170 apart: k = 0, 1, 2 gives x = -170, 0 and 170.
    const float x = (static_cast<float>(k) - 1.0f) * 170.0f;
    page.IngredientItems[static_cast<std::size_t>(k)] =
        &ItemCostume::Build(b, root, RectSpec::At({0.5f, 1.0f}, {}, {x, -260.0f}), 130.0f);
  }
  page.GradeUpItem = &ItemCostume::Build(b, root, RectSpec::Centered({}, {0.0f, 60.0f}), 260.0f);
  page.ResultName =
      &Label(b.Node(root, "ResultName", RectSpec::Centered({640.0f, 60.0f}, {0.0f, -150.0f})),
             40.0f, engine::Color::White());
  page.GradeName =
      &Label(b.Node(root, "GradeName", RectSpec::Centered({640.0f, 50.0f}, {0.0f, -205.0f})), 34.0f,
             engine::Color::White());
  page.ResultNextBuff =
      &Label(b.Node(root, "ResultNextBuff", RectSpec::Centered({640.0f, 50.0f}, {0.0f, -260.0f})),
             34.0f, engine::Color::White());
  engine::SceneObject& ability =
      b.Node(root, "ResultNewBuffObj", RectSpec::Centered({600.0f, 90.0f}, {0.0f, -340.0f}));
  page.ResultNewBuffObj = ability.GetHandle();
  // The row fills its holder, so switching ResultNewBuffObj is enough to show or hide the whole
  // ability line.
  page.ResultNewBuff = &ItemRankAddAbility::Build(b, ability, RectSpec::Stretch());
  engine::SceneObject& close =
      b.Node(root, "CloseBtn", RectSpec::At({0.5f, 0.0f}, {300.0f, 96.0f}, {0.0f, 130.0f}));
  // The label has to be made before the button's image: the reordering below takes child 0 to be
  // the label and moves it to the end, where it is drawn on top.
  LocalizedLabel(b.Node(close, "Label"), "str_confirm", 36.0f, engine::Color::White());
  b.CloseButton(page, close, RectSpec::Stretch(), "Common_Btn_Green");
  // The label above the button's image.
  close.Child(0).SetSiblingIndex(close.ChildCount() - 1);
  b.Animator(page, Varnholt::StockScreenAnimator(Varnholt::ScreenAnimation::Fade));
}

}  // namespace

// Takes ids of owned costumes, the target first; -1 as the last one means a merge of two. It must
// run before the merge is applied, while all of them can still be found.
void PageCostumeMergeSuccess::Set(int gradeItem, int Ingredient1, int Ingredient2) {
  if (activeAnimator) {
    // Both triggers are cleared first, so one left over from an earlier showing cannot start the
    // wrong animation.
    activeAnimator->ResetTrigger("Merge02");
    activeAnimator->ResetTrigger("Merge03");
    activeAnimator->SetTrigger(Ingredient2 == -1 ? "Merge02" : "Merge03");
  }
  const int shown[] = {gradeItem, Ingredient1, Ingredient2};
  for (std::size_t k = 0; k < IngredientItems.size(); ++k) {
    ItemCostume* item = IngredientItems[k].Get();
    if (item == nullptr) {
      continue;
    }
    // A negative id hides its card, so a merge of two shows the first two cards and leaves the
    // third out.
    Varnholt::Utility::SetActiveCheck(item->Owner().GetHandle(), shown[k] >= 0);
    if (shown[k] >= 0) {
      item->Set(shown[k], false);
    }
  }
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  const auto target = root != nullptr ? root->UserData().FindOwnedCostume(gradeItem) : nullptr;
  const auto* infos = UiTables::Table<Varnholt::CostumeInfo>();
  const Varnholt::CostumeInfoData* info =
      target && infos != nullptr ? infos->GetData(target->CostumeIdx) : nullptr;
  // The ingredient cards are already drawn at this point; without the target or its table row, the
  // result part keeps what it had.
  if (!target || info == nullptr || tables == nullptr) {
    return;
  }
  // The record has not been upgraded yet, so a target at grade 3 is shown here becoming grade 4.
  const int next = target->CostumeGrade + 1;
  if (ItemCostume* result = GradeUpItem.Get()) {
    // The result is drawn from the costume and the new grade at level 1, as no owned copy of that
    // grade exists yet.
    result->Set(target->CostumeIdx, next, 1, false);
  }
  if (engine::Text* text = ResultName.Get()) {
    text->SetText(UiTables::Text(info->name()));
  }
  NextGrade = CostumeSystem::NamedGrade(next);
  // The backdrop starts in the old grade's colour and the glow already has the new one;
  // ChangeToNextGradeColor brings the backdrop over later.
  if (engine::Image* image = GradeBg.Get()) {
    image->SetColor(ImageColour(CostumeSystem::GradeColorKey(target->CostumeGrade)));
  }
  if (engine::Image* image = GradeBg2.Get()) {
    image->SetColor(ImageColour(CostumeSystem::GradeColorKey(next)));
  }
  if (engine::Text* text = GradeName.Get()) {
    text->SetText(UiTables::Text(CostumeSystem::GradeNameKey(next)));
    if (const Config* config = Config::Instance()) {
      // Read on the dark page: the light image colour of the grade.
      text->SetColor(config->GetImageColor(CostumeSystem::GradeColorKey(next)));
    }
  }
  if (engine::Text* text = ResultNextBuff.Get()) {
    text->SetText(CostumeSystem::BonusText(CostumeSystem::BuffValue(*tables, next, 1)));
  }
  const auto opens = std::find(CostumeSystem::kAbilityOpenGrades.begin(),
                               CostumeSystem::kAbilityOpenGrades.end(), next);
  const bool newAbility = opens != CostumeSystem::kAbilityOpenGrades.end();
  Varnholt::Utility::SetActiveCheck(ResultNewBuffObj, newAbility);
  // The lookup result may be used only inside this branch, since without a match it points past
  // the last opening grade. Its position selects the ability, so a match at the first grade gives
  // k = 0 and special_ability1.
  if (newAbility) {
    const std::array<std::pair<int, int>, 4> abilities{
        std::pair{info->special_ability1_type(), info->special_ability1_value()},
        std::pair{info->special_ability2_type(), info->special_ability2_value()},
        std::pair{info->special_ability3_type(), info->special_ability3_value()},
        std::pair{info->special_ability4_type(), info->special_ability4_value()}};
    const auto k = static_cast<std::size_t>(opens - CostumeSystem::kAbilityOpenGrades.begin());
    if (ItemRankAddAbility* row = ResultNewBuff.Get()) {
      row->Set(target->Idx, *opens, abilities[k].first, abilities[k].second, false);
    }
  }
}

// A call during the animation is dropped, not kept for later, so closing has to be asked for
// again. A page without an animator closes at once. The state name must stay "Idle" in the
// animator, or the page would not close and the merge would not be applied.
void PageCostumeMergeSuccess::Hide() {
  // The animation is never cut short: the merge waits for the page to come to rest.
  if (activeAnimator && activeAnimator->CurrentStateName() != "Idle") {
    return;
  }
  UIBase::Hide();
}

// Relies on Set having stored NextGrade for the current merge; before that it would use an older
// value.
void PageCostumeMergeSuccess::ChangeToNextGradeColor() {
  if (engine::Image* image = GradeBg.Get()) {
    const Config* config = Config::Instance();
    image->SetColor(config != nullptr
                        ? config->GetImageColor("CostumeBg_" + Config::EnumName(NextGrade))
                        : engine::Color::White());
  }
}

void PageCostumeMergeSuccess::RegisterTemplate(engine::Assets& assets) {
  // Full screen, yet above the HUD like the popups.
  Varnholt::RegisterScreen<PageCostumeMergeSuccess>(assets, Varnholt::UIBaseType::Popup, &Build);
}
