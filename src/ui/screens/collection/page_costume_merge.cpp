// The merge tab of the costume page: choosing a target and its ingredients, the recipe and
// result panel, and the merge itself at the close of the success page.

#include <algorithm>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/costume_tables.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/user_data_system.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/lists/recycle_scroll_rect.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/collection/costume_system.h"
#include "ui/screens/collection/item_costume.h"
#include "ui/screens/collection/item_rank_add_ability.h"
#include "ui/screens/collection/page_costume.h"
#include "ui/screens/collection/page_costume_merge_success.h"
#include "ui/screens/collection/popup_restore_gem.h"

namespace {

void Switch(const engine::Handle<engine::SceneObject>& object, bool on) {
  Varnholt::Utility::SetActiveCheck(object, on);
}

const Varnholt::CostumeInfoData* InfoOf(int costumeIdx) {
  const auto* infos = UiTables::Table<Varnholt::CostumeInfo>();
  return infos != nullptr ? infos->GetData(costumeIdx) : nullptr;
}

}  // namespace

// The effect sits on the slot filled last: with a target and one ingredient, chosen is 2 and entry
// 1 lights up. An empty selection turns them all off.
void PageCostume::ShowSelectEffects() {
  const std::size_t chosen = SelectMergeTargetItems.size();
  for (std::size_t k = 0; k < SelectEffect.size(); ++k) {
    Switch(SelectEffect[k], chosen > 0 && k == chosen - 1);
  }
}

// Applies one tap to the selection, whose first entry is the target and whose others are
// ingredients. A tap on a chosen card takes it out, the first tap sets the target, and later taps
// add ingredients until the recipe is full. Whether a card fits is settled in BindCell through the
// lock and is not tested again here. The list and the panel are redrawn at the end from the new
// selection.
void PageCostume::SelectForMerge(int itemIdx) {
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  if (root == nullptr || tables == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  const auto found =
      std::find(SelectMergeTargetItems.begin(), SelectMergeTargetItems.end(), itemIdx);
  if (found != SelectMergeTargetItems.end()) {
    if (found != SelectMergeTargetItems.begin()) {
      SelectMergeTargetItems.erase(found);
      if (ItemCostume* cell = CellShowing(itemIdx)) {
        cell->SetCheck(false);
        const auto costume = user.FindOwnedCostume(itemIdx);
        // Selecting the card hid its red dot, so it is worked out afresh when the card is let go.
        cell->ShowGradeUpReddot(costume && CanMergeNow(*costume));
      }
    } else {
      // Letting the target go lets every ingredient go with it.
      IngredientType = IngredientGrade = IngredientCount = -1;
      SelectMergeTargetItems.clear();
      UpdateMergeList();
    }
  } else if (SelectMergeTargetItems.empty()) {
    const auto costume = user.FindOwnedCostume(itemIdx);
    // A costume without a recipe it can follow cannot be a target.
    if (!costume || !CostumeSystem::Recipe(*tables, costume->CostumeGrade)) {
      return;
    }
    SelectMergeTargetItems.push_back(itemIdx);
    if (ItemCostume* cell = CellShowing(itemIdx)) {
      cell->SetCheck(true);
      cell->ShowGradeUpReddot(false);
    }
  } else if (static_cast<int>(SelectMergeTargetItems.size()) >= IngredientCount + 1) {
    // The selection counts the target too: a recipe of 2 ingredients is full at 3 entries, and
    // further taps change nothing.
    return;
  } else {
    SelectMergeTargetItems.push_back(itemIdx);
    if (ItemCostume* cell = CellShowing(itemIdx)) {
      cell->SetCheck(true);
      cell->ShowGradeUpReddot(false);
    }
  }
  // One entry means the target was just chosen or the last ingredient was just removed. The recipe
  // fields must be set before UpdateMergeList, because BindCell reads them to decide which cards
  // to lock.
  if (SelectMergeTargetItems.size() == 1) {
    const auto target = user.FindOwnedCostume(SelectMergeTargetItems.front());
    const auto recipe =
        target ? CostumeSystem::Recipe(*tables, target->CostumeGrade) : std::nullopt;
    if (recipe) {
      IngredientType = recipe->ingredientType;
      IngredientGrade = recipe->ingredientGrade;
      IngredientCount = recipe->count;
    }
    UpdateMergeList();
  } else if (RecycleScrollRect* list = Scroll.Get()) {
    list->Refresh();
  }
  ShowSelectEffects();
  DrawMergeInfo();
}

void PageCostume::DrawMergeInfo() {
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  if (root == nullptr || tables == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  const bool chosen = !SelectMergeTargetItems.empty();
  Switch(UnSelectArea, !chosen);
  Switch(SelectArea, chosen);
  for (int k = 0; k < 3; ++k) {
    // With IngredientCount at 1, slots 0 and 1 show; at -1 the sum is 0 and none do.
    Switch(Slots[static_cast<std::size_t>(k)], IngredientCount + 1 > k);
  }
  const engine::Handle<PageCostume> self(this);
  const auto target = chosen ? user.FindOwnedCostume(SelectMergeTargetItems.front()) : nullptr;
  const Varnholt::CostumeInfoData* info = target ? InfoOf(target->CostumeIdx) : nullptr;
  if (target && info != nullptr) {
    for (int j = 0; j < 3; ++j) {
      ItemCostume* slot = MergeSlots[static_cast<std::size_t>(j)].Get();
      if (slot == nullptr) {
        continue;
      }
      Switch(slot->Owner().GetHandle(), j <= IngredientCount);
      if (j > IngredientCount) {
        continue;
      }
      // Slots the selection has reached show the owned costume and can be tapped to take it out
      // again. The rest show what is still wanted, under a lock.
      if (static_cast<std::size_t>(j) < SelectMergeTargetItems.size()) {
        slot->Set(SelectMergeTargetItems[static_cast<std::size_t>(j)], false);
        slot->clickAction = [self](int idx) {
          if (PageCostume* page = self.Get()) {
            page->OnClickCostumeItem(idx);
          }
        };
        slot->SetLock(false);
      } else {
        // Type 1 asks for the target's own costume, so its picture is drawn at the required grade;
        // other types show a placeholder for the part.
        if (IngredientType == 1) {
          slot->Set(target->CostumeIdx, IngredientGrade, -1, false);
        } else {
          slot->SetPlaceholder(info->parts(), IngredientGrade);
        }
        // The slot may have held an owned costume a moment ago; clearing the record keeps an empty
        // slot from pointing at it.
        slot->CurData = nullptr;
        slot->SetLock(true);
      }
      slot->SetCheck(false);
    }
    // The result depends on the target alone. A new target can only come in through a selection of
    // one, so adding ingredients leaves this panel as it is.
    if (SelectMergeTargetItems.size() == 1) {
      const int next = target->CostumeGrade + 1;
      if (ItemCostume* result = ResultItem.Get()) {
        result->Set(target->CostumeIdx, next, 1, false);
        result->SetLock(false);
        result->SetCheck(false);
      }
      if (engine::Text* name = ResultName.Get()) {
        name->SetText(UiTables::Text(info->name()));
      }
      // The new ability row appears only when the next grade is one of the opening grades.
      const auto opens = std::find(CostumeSystem::kAbilityOpenGrades.begin(),
                                   CostumeSystem::kAbilityOpenGrades.end(), next);
      Switch(ResultNewBuffObj, opens != CostumeSystem::kAbilityOpenGrades.end());
      if (opens != CostumeSystem::kAbilityOpenGrades.end()) {
        // The position among the opening grades picks the ability: a match at the third grade
        // gives k = 2, which is special_ability3. The two arrays must therefore keep the same
        // order.
        const auto k = static_cast<std::size_t>(opens - CostumeSystem::kAbilityOpenGrades.begin());
        const std::array<std::pair<int, int>, 4> abilities{
            std::pair{info->special_ability1_type(), info->special_ability1_value()},
            std::pair{info->special_ability2_type(), info->special_ability2_value()},
            std::pair{info->special_ability3_type(), info->special_ability3_value()},
            std::pair{info->special_ability4_type(), info->special_ability4_value()}};
        if (ItemRankAddAbility* row = ResultNewBuff.Get()) {
          row->Set(target->Idx, *opens, abilities[k].first, abilities[k].second, false);
        }
      }
      // Both bonuses are taken at level 1, so the pair shows the gain from the grade alone,
      // whatever level the target has.
      if (engine::Text* text = ResultPrevBuff.Get()) {
        text->SetText(
            CostumeSystem::BonusText(CostumeSystem::BuffValue(*tables, target->CostumeGrade, 1)));
      }
      if (engine::Text* text = ResultNextBuff.Get()) {
        text->SetText(CostumeSystem::BonusText(CostumeSystem::BuffValue(*tables, next, 1)));
      }
    }
  }
  if (engine::Button* start = MergtStartBtn.Get()) {
    // The test for a target is needed because an empty selection also satisfies the count: 0 == -1
    // + 1.
    start->SetInteractable(chosen &&
                           static_cast<int>(SelectMergeTargetItems.size()) == IngredientCount + 1);
  }
}

// Rebuilds the shared list for merging. Without a target it offers costumes below the top grade;
// with one it narrows to the target's part, the target included, and BindCell locks those that do
// not fit.
void PageCostume::UpdateMergeList() {
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  if (root == nullptr || tables == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  CostumeList.clear();
  const auto target = SelectMergeTargetItems.empty()
                          ? nullptr
                          : user.FindOwnedCostume(SelectMergeTargetItems.front());
  const auto* infos = tables->GetTable<Varnholt::CostumeInfo>();
  const auto partsOf = [infos](int costumeIdx) {
    const auto* info = infos != nullptr ? infos->GetData(costumeIdx) : nullptr;
    return info != nullptr ? info->parts() : 0;
  };
  for (const auto& costume : user.CostumeData) {
    if (!costume) {
      continue;
    }
    const bool listed = target ? partsOf(costume->CostumeIdx) == partsOf(target->CostumeIdx)
                               : costume->CostumeGrade < CostumeData::kMaxGrade;
    if (listed) {
      CostumeList.push_back(costume);
    }
  }
  Switch(NoneObj, CostumeList.empty());
  // Costumes that can merge now come first; among the others the worn ones lead. Then grade, level
  // and CostumeIdx run from high to low, and the owned id settles what is left, so copies of one
  // costume keep a fixed order.
  std::stable_sort(CostumeList.begin(), CostumeList.end(), [this](const auto& a, const auto& b) {
    const bool am = CanMergeNow(*a);
    const bool bm = CanMergeNow(*b);
    if (am != bm)
      return am;
    if (!am) {
      const bool aw = IsWorn(a->Idx);
      const bool bw = IsWorn(b->Idx);
      if (aw != bw)
        return aw;
    }
    if (a->CostumeGrade != b->CostumeGrade)
      return a->CostumeGrade > b->CostumeGrade;
    if (a->CostumeLevel != b->CostumeLevel)
      return a->CostumeLevel > b->CostumeLevel;
    if (a->CostumeIdx != b->CostumeIdx)
      return a->CostumeIdx > b->CostumeIdx;
    return a->Idx < b->Idx;
  });
  if (RecycleScrollRect* list = Scroll.Get()) {
    list->SetSlotObject(ItemObj, static_cast<int>(CostumeList.size()));
  }
}

void PageCostume::UpdateMergeListStatus() {
  if (RecycleScrollRect* list = Scroll.Get()) {
    list->Refresh();
  }
}

void PageCostume::OnClickStartMerge() {
  GameRoot* root = GameRoot::Existing();
  // The size test alone would let an empty selection through, as 0 equals -1 + 1; the second test
  // guarantees the two entries read below.
  if (root == nullptr || static_cast<int>(SelectMergeTargetItems.size()) != IngredientCount + 1 ||
      SelectMergeTargetItems.size() < 2) {
    return;
  }
  // The callbacks get their own copy, since the page's selection can be cleared while the success
  // page is open.
  const std::vector<int> selection = SelectMergeTargetItems;
  const engine::Handle<PageCostume> self(this);
  root->UISystem().OpenUI<PageCostumeMergeSuccess>(
      [selection](PageCostumeMergeSuccess* page) {
        page->Set(selection[0], selection[1], selection.size() > 2 ? selection[2] : -1);
      },
      [self, selection] {
        if (PageCostume* page = self.Get()) {
          page->ApplyMerge(selection);
        }
      });
}

// Runs when the success page closes, so that page still reads the costumes as they were before the
// merge. Afterwards the selection is cleared, because the ids in it may no longer stand for owned
// costumes.
void PageCostume::ApplyMerge(std::vector<int> selection) {
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  if (root == nullptr || tables == nullptr) {
    return;
  }
  const std::optional<long long> refund =
      CostumeSystem::ApplyMerge(root->UserData(), *tables, selection);
  // The reset comes before the redraws, which all read these fields.
  IngredientType = IngredientGrade = IngredientCount = -1;
  SelectMergeTargetItems.clear();
  ShowSelectEffects();
  DrawMergeInfo();
  UpdateMergeList();
  UpdateMergeListStatus();
  // The popup opens only for a refund above zero; an empty result or a zero ends quietly.
  if (refund && *refund > 0) {
    const long long gems = *refund;
    root->UISystem().OpenUI<PopupRestoreGem>(
        [gems](PopupRestoreGem* popup) { popup->SetGem(static_cast<int>(gems)); });
  }
}
