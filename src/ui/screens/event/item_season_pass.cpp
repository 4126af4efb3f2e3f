/*
 * Shows one mission row of the pass and keeps its marks in line with the player's progress. Set
 * must come first: it stores the order number that the dim and check updates compare with the
 * count of cleared missions, and it resets the marks. The dim is both an active flag and an alpha
 * value; a fade started by UpdateDim is carried on by Update frame by frame, while SetDim cancels
 * it.
 */
#include "ui/screens/event/item_season_pass.h"

#include <algorithm>

#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/event_tables.h"
#include "ui/framework/components/localize_string.h"
#include "ui/screens/collection/item_article.h"
#include "ui/screens/event/event_screen_data.h"
#include "ui/screens/event/screen_texts.h"

namespace {

using namespace event_screen_data;

bool EventPlay() {
  const GameRoot* root = GameRoot::Existing();
  return root != nullptr && root->CurGameType == GameType::Event;
}

// A reward type of 0 or less means there is no reward, so the cell is hidden. It is shown again
// when the row is reused for a mission that has one.
void ShowReward(const engine::Handle<ItemArticle>& handle, int type, int idx, int grade,
                int count) {
  if (ItemArticle* cell = handle.Get()) {
    cell->Set(type, idx, grade, engine::BigInteger(count), {});
    cell->Owner().SetActive(type > 0);
  }
}

}  // namespace

void ItemSeasonPass::Set(int mission_order) {
  // The order is stored even when the mission has no row; the text and the rewards then stay as
  // they were.
  Order = mission_order;
  const int theme = CurrentTheme();
  const auto* missions = UiTables::Table<Varnholt::EventMission>();
  if (const auto* row = missions != nullptr ? missions->GetData(theme, mission_order) : nullptr) {
    screen_texts::Set(MissionText, ProjectUtility::GetEventMissionText(
                                       ThemeStage(theme), row->mission_type(),
                                       row->mission_target(), row->mission_count()));
    ShowReward(NormalReward, row->normal_element_type(), row->normal_element_idx(),
               row->normal_element_grade(), row->normal_element_count());
    ShowReward(PremiumReward, row->premium_element_type(), row->premium_element_idx(),
               row->premium_element_grade(), row->premium_element_count());
  }
  Varnholt::Utility::SetActiveCheck(Dim, false);
  Varnholt::Utility::SetActiveCheck(NormalCheck, false);
  Varnholt::Utility::SetActiveCheck(PremiumCheck, false);
  Varnholt::Utility::SetActiveCheck(PremiumLock, false);
  UpdatePremiumPass();
}

void ItemSeasonPass::UpdatePremiumPass() {
  Varnholt::Utility::SetActiveCheck(PremiumLock, !PassOwned());
}

void ItemSeasonPass::SetDim(bool value) {
  Varnholt::Utility::SetActiveCheck(Dim, value);
  // Cancels a running fade and restores full alpha, since a finished fade leaves the group at 0
  // and the dim would be active but invisible.
  fadeLeft_ = 0.0f;
  if (engine::CanvasGroup* group = DimGroup()) {
    group->SetAlpha(1.0f);
  }
}

void ItemSeasonPass::SetNormalCheck(bool value) {
  Varnholt::Utility::SetActiveCheck(NormalCheck, value);
}

// The costume info button gives way to the check mark and returns when the mark is removed.
void ItemSeasonPass::SetPremiumCheck(bool value) {
  Varnholt::Utility::SetActiveCheck(PremiumCheck, value);
  Varnholt::Utility::SetActiveCheck(CostumeInfoBtnObj, !value);
}

engine::CanvasGroup* ItemSeasonPass::DimGroup() const {
  engine::SceneObject* dim = Dim.Get();
  return dim != nullptr ? dim->GetComponent<engine::CanvasGroup>() : nullptr;
}

void ItemSeasonPass::UpdateDim(bool ani) {
  engine::CanvasGroup* group = DimGroup();
  fadeLeft_ = 0.0f;
  if (!EventPlay()) {
    // Main play shows the list as a preview: nothing is darkened.
    if (group != nullptr) {
      group->SetAlpha(0.0f);
    }
    return;
  }
  if (group != nullptr) {
    group->SetAlpha(1.0f);
  }
  // The fade starts from a full dim whatever the progress is, so ask for it only on the row that
  // has just become reachable.
  if (ani) {
    Varnholt::Utility::SetActiveCheck(Dim, true);
    fadeDelay_ = kDimFadeDelaySeconds;
    fadeLeft_ = kDimFadeSeconds;
    return;
  }
  // The next mission stays bright along with the cleared ones: with 3 missions cleared, row 4
  // gives 4 < 4 and is not dimmed, while row 5 gives 4 < 5 and is.
  Varnholt::Utility::SetActiveCheck(Dim, MissionOrder() + 1 < Order);
}

void ItemSeasonPass::UpdateNormalCheck(bool ani) {
  static_cast<void>(ani);
  SetNormalCheck(MissionOrder() >= Order);
}

void ItemSeasonPass::UpdatePremiumCheck(bool ani) {
  static_cast<void>(ani);
  SetPremiumCheck(MissionOrder() >= Order && PassOwned());
}

void ItemSeasonPass::PlayUnlockAni() {
  // The lock opens for good once the pass is owned.
  Varnholt::Utility::SetActiveCheck(PremiumLock, !PassOwned());
}

// The dim object stays active after a fade and in the main play preview, so the alpha decides too.
// Without a canvas group the active flag alone counts.
bool ItemSeasonPass::Dimmed() const {
  const engine::SceneObject* dim = Dim.Get();
  if (dim == nullptr || !dim->ActiveSelf()) {
    return false;
  }
  const engine::CanvasGroup* group = DimGroup();
  return group == nullptr || group->Alpha() > 0.0f;
}

void ItemSeasonPass::Update(float deltaTime) {
  // A positive fadeLeft_ is what marks a fade as running; the delay alone starts nothing.
  if (fadeLeft_ <= 0.0f) {
    return;
  }
  if (fadeDelay_ > 0.0f) {
    // The frame that uses up the delay does not fade yet, and its surplus time is not carried
    // over.
    fadeDelay_ -= deltaTime;
    return;
  }
  fadeLeft_ = std::max(0.0f, fadeLeft_ - deltaTime);
  if (engine::CanvasGroup* group = DimGroup()) {
    // Alpha falls in a straight line: with 0.2 of the 0.5 seconds left it is 0.4. The clamp above
    // makes it end at exactly 0.
    group->SetAlpha(fadeLeft_ / kDimFadeSeconds);
  }
}
