/*
 * Drives the costume page's equip tab and the list it shares with the merge tab. OnShowBefore
 * resets the state and leaves the drawing to SetCurArea at the end of the frame; SetCurArea swaps
 * the nodes of the two tabs and fills the one named by CurTab. UpdateList or UpdateMergeList puts
 * records into CostumeList, and the scroll list then asks BindCell to draw them by index, so the
 * vector must match the count the list was given. A tap comes back through OnClickCostumeItem,
 * which opens the detail popup or changes the merge selection. Callbacks hold a handle to the page
 * and do nothing once it is gone.
 */
#include "ui/screens/collection/page_costume.h"

#include <algorithm>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/view/visuals/costume_equip.h"
#include "tutorial/tutorial_register.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/lists/recycle_scroll_rect.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/collection/costume_system.h"
#include "ui/screens/collection/item_costume.h"
#include "ui/screens/collection/popup_costume_ability.h"
#include "ui/screens/collection/popup_costume_detail.h"
#include "ui/screens/collection/popup_merge_manual.h"

namespace {

void Switch(const engine::Handle<engine::SceneObject>& object, bool on) {
  Varnholt::Utility::SetActiveCheck(object, on);
}

// Switches the node a widget sits on, not the widget itself. An empty handle is skipped, so
// optional parts of the layout need no test at the call.
template <class T>
void SwitchOwner(const engine::Handle<T>& part, bool on) {
  if (T* alive = part.Get()) {
    Switch(alive->Owner().GetHandle(), on);
  }
}

// The listener keeps a handle instead of the raw page pointer, because the button may still fire
// when the page no longer exists; the handle is resolved again at each click.
template <class T>
void Wire(const engine::Handle<engine::Button>& button, engine::Handle<T> self,
          void (T::*action)()) {
  if (engine::Button* b = button.Get()) {
    b->OnClick().AddListener([self, action] {
      if (T* alive = self.Get()) {
        (alive->*action)();
      }
    });
  }
}

}  // namespace

void PageCostume::OnCreate() {
  FullScreenUI::OnCreate();
  const engine::Handle<PageCostume> self(this);
  Wire(MergtStartBtn, self, &PageCostume::OnClickStartMerge);
  Wire(MergeBtn, self, &PageCostume::OnClickMergeTab);
  Wire(MergeGuideBtn, self, &PageCostume::OnClickMergeGuide);
  Wire(CostumeBtn, self, &PageCostume::OnClickCostumeTab);
  Wire(TotalBuffInfoBtn, self, &PageCostume::OnClickTotalBuffInfo);
  // The two idents belong to different steps: this button opens the merge tab, while the one below
  // starts the merge itself.
  if (MergeBtn) {
    MergeBtn->Owner().AddComponent<TutorialRegister>().AddData(TutorialIdent::PageCostume_MergeBtn);
  }
  if (MergtStartBtn) {
    MergtStartBtn->Owner().AddComponent<TutorialRegister>().AddData(
        TutorialIdent::PageMerge_MergeBtn);
  }
}

void PageCostume::OnShowBefore() {
  FullScreenUI::OnShowBefore();
  for (const auto& effect : SelectEffect) {
    Switch(effect, false);
  }
  // The three recipe fields change together, and -1 means that no target is chosen.
  // IngredientCount + 1 is then 0, which the merge panel relies on to hide its slots.
  IngredientType = IngredientGrade = IngredientCount = -1;
  // Emptying the list here also makes UpdateList see a previous size of 0, so the first fill after
  // a show hands the slots to the list anew instead of refreshing old ones.
  CostumeList.clear();
  SelectMergeTargetItems.clear();
  // SetOpenTab has to be called before the page is shown; a later call has no effect on this
  // showing.
  CurTab = OpenTab;
  const engine::Handle<PageCostume> self(this);
  if (RecycleScrollRect* list = Scroll.Get()) {
    list->AddListener([self](int index, engine::SceneObject& cell) {
      if (PageCostume* page = self.Get()) {
        page->BindCell(index, cell);
      }
    });
  }
  // CurTab and the cleared selection must be in place before this callback is queued, since
  // SetCurArea reads them when it runs.
  if (GameRoot* root = GameRoot::Existing()) {
    root->WaitEndFrameCallback([self] {
      if (PageCostume* page = self.Get()) {
        page->SetCurArea();
      }
    });
  }
}

void PageCostume::Hide() {
  FullScreenUI::Hide();
  // A request for the merge tab lasts for one showing; the next one starts on the equip tab unless
  // SetOpenTab is called again.
  OpenTab = Tab::Costume;
}

void PageCostume::SetCurArea() {
  // The model dresses in the worn costumes once it has gathered its pieces, and from then on
  // follows every equip.
  if (CostumeEquip* model = CostumeUser.Get(); model != nullptr && !modelDressed_) {
    modelDressed_ = true;
    model->InitSelfUser();
  }
  // One flag drives both halves, so a node of one tab is hidden exactly when its counterpart is
  // shown. The close button goes with the equip tab; on the merge tab CostumeBtn takes the player
  // back.
  const bool equip = CurTab == Tab::Costume;
  Switch(CharacterArea, equip);
  Switch(EquipTitle, equip);
  Switch(MergeTitle, !equip);
  SwitchOwner(MergeBtn, equip);
  SwitchOwner(closeBtn, equip);
  Switch(MergeArea, !equip);
  SwitchOwner(CostumeBtn, !equip);
  SwitchOwner(MergeGuideBtn, !equip);
  if (equip) {
    UpdateEquipCostume();
    UpdateList();
  } else {
    DrawMergeInfo();
    UpdateMergeList();
  }
}

void PageCostume::OnClickCostumeItem(int itemIdx) {
  if (CurTab == Tab::Merge) {
    SelectForMerge(itemIdx);
    return;
  }
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  const engine::Handle<PageCostume> self(this);
  root->UISystem().OpenUI<PopupCostumeDetail>([self, itemIdx](PopupCostumeDetail* popup) {
    // Both parts are redrawn because equipping moves a costume between them: one put on leaves the
    // list for a slot, and one taken off returns to the list.
    popup->Show(itemIdx, [self] {
      if (PageCostume* page = self.Get()) {
        page->UpdateEquipCostume();
        page->UpdateList();
      }
    });
  });
}

void PageCostume::OnClickMergeTab() {
  // The old selection is dropped before SetCurArea, as DrawMergeInfo and BindCell would otherwise
  // draw a target from the last visit.
  IngredientType = IngredientGrade = IngredientCount = -1;
  SelectMergeTargetItems.clear();
  CurTab = Tab::Merge;
  SetCurArea();
}

void PageCostume::OnClickCostumeTab() {
  IngredientType = IngredientGrade = IngredientCount = -1;
  SelectMergeTargetItems.clear();
  CurTab = Tab::Costume;
  SetCurArea();
}

void PageCostume::OnClickTotalBuffInfo() {
  if (GameRoot* root = GameRoot::Existing()) {
    root->UISystem().OpenUI<PopupCostumeAbility>();
  }
}

void PageCostume::OnClickMergeGuide() {
  if (GameRoot* root = GameRoot::Existing()) {
    root->UISystem().OpenUI<PopupMergeManual>();
  }
}

void PageCostume::UpdateEquipCostume() {
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  if (root == nullptr || tables == nullptr) {
    return;
  }
  const UserDataSystem& user = root->UserData();
  const engine::Handle<PageCostume> self(this);
  // Parts count from 1 and the slots from 0, so part 3 is drawn in EquipSlots[2]. A negative id
  // from WornInPart means nothing is worn there, and the slot is hidden.
  for (int part = 1; part <= 3; ++part) {
    ItemCostume* slot = EquipSlots[static_cast<std::size_t>(part - 1)].Get();
    if (slot == nullptr) {
      continue;
    }
    const int worn = CostumeSystem::WornInPart(user, *tables, part);
    Switch(slot->Owner().GetHandle(), worn >= 0);
    if (worn < 0) {
      continue;
    }
    slot->Set(worn, false);
    slot->clickAction = [self](int idx) {
      if (PageCostume* page = self.Get()) {
        page->OnClickCostumeItem(idx);
      }
    };
  }
  if (engine::Text* text = TotalBuffText.Get()) {
    text->SetText(CostumeSystem::BonusText(CostumeSystem::TotalBuff(user, *tables)));
  }
}

void PageCostume::UpdateList() {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  // Taken before the clear to choose between the two updates below: 12 cards before and 12 now
  // only need a refresh, while 12 becoming 11 needs a new slot count.
  const std::size_t previous = CostumeList.size();
  CostumeList.clear();
  for (const auto& costume : root->UserData().CostumeData) {
    if (costume && !IsWorn(costume->Idx)) {
      CostumeList.push_back(costume);
    }
  }
  // Higher grade comes first, then higher level, then lower CostumeIdx: grade 5 at level 1 stands
  // before grade 4 at level 30. Copies equal in all three keep their order from the user data.
  std::stable_sort(CostumeList.begin(), CostumeList.end(), [](const auto& a, const auto& b) {
    if (a->CostumeGrade != b->CostumeGrade)
      return a->CostumeGrade > b->CostumeGrade;
    if (a->CostumeLevel != b->CostumeLevel)
      return a->CostumeLevel > b->CostumeLevel;
    return a->CostumeIdx < b->CostumeIdx;
  });
  if (RecycleScrollRect* list = Scroll.Get()) {
    const int count = static_cast<int>(CostumeList.size());
    if (previous != 0 && previous == CostumeList.size()) {
      list->Refresh();
    } else {
      list->SetSlotObject(ItemObj, count);
    }
  }
  const engine::Handle<PageCostume> self(this);
  // The slots and the list are looked up again at the end of the frame, as either may have changed
  // by then. The component test keeps a reused first cell from being registered twice.
  root->WaitEndFrameCallback([self] {
    PageCostume* page = self.Get();
    RecycleScrollRect* list = page != nullptr ? page->Scroll.Get() : nullptr;
    if (list == nullptr || list->GetSlotList().empty() || page->CostumeList.empty()) {
      return;
    }
    if (engine::SceneObject* first = list->GetSlotList().front().Get();
        first != nullptr && first->GetComponent<TutorialRegister>() == nullptr) {
      first->AddComponent<TutorialRegister>().AddData(TutorialIdent::PageCostume_FirstItem);
    }
  });
  Switch(NoneObj, CostumeList.empty());
}

void PageCostume::BindCell(int index, engine::SceneObject& cell) {
  if (index < 0 || static_cast<std::size_t>(index) >= CostumeList.size()) {
    return;
  }
  ItemCostume* item = cell.GetComponent<ItemCostume>();
  if (item == nullptr) {
    return;
  }
  const CostumeData& costume = *CostumeList[static_cast<std::size_t>(index)];
  const bool merge = CurTab == Tab::Merge;
  item->Set(costume.Idx, !merge);
  const engine::Handle<PageCostume> self(this);
  item->clickAction = [self](int idx) {
    if (PageCostume* page = self.Get()) {
      page->OnClickCostumeItem(idx);
    }
  };
  // The worn mark below is needed on the merge tab because its list includes worn costumes, which
  // UpdateList leaves out.
  const bool mergeable = merge && CanMergeNow(costume);
  item->ShowGradeUpReddot(mergeable);
  item->ShowEquip(merge && IsWorn(costume.Idx));
  if (IngredientCount <= 0) {
    item->SetLock(false);
    item->SetCheck(false);
    return;
  }
  // A target is chosen: only the target and its fitting ingredients stay tappable.
  const Varnholt::Tables* tables = UiTables::Get();
  GameRoot* root = GameRoot::Existing();
  const auto target = root != nullptr && !SelectMergeTargetItems.empty()
                          ? root->UserData().FindOwnedCostume(SelectMergeTargetItems.front())
                          : nullptr;
  bool open = false;
  if (target && tables != nullptr) {
    const CostumeSystem::MergeRecipe recipe{IngredientType, IngredientGrade, IngredientCount};
    // The target stays open although it is no ingredient of its own, because tapping it again is
    // how the choice is undone.
    open = costume.Idx == target->Idx || CostumeSystem::Fits(*tables, recipe, *target, costume);
  }
  const bool selected = std::find(SelectMergeTargetItems.begin(), SelectMergeTargetItems.end(),
                                  costume.Idx) != SelectMergeTargetItems.end();
  item->SetLock(!open);
  item->SetCheck(selected);
  item->ShowGradeUpReddot(mergeable && open && !selected);
}

bool PageCostume::IsWorn(int itemIdx) const {
  const GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return false;
  }
  const auto& worn = root->UserData().EquipCostumes;
  // Compares the id of the owned copy, not CostumeIdx, so a second copy of a worn costume does not
  // count as worn.
  return std::find(worn.begin(), worn.end(), itemIdx) != worn.end();
}

bool PageCostume::CanMergeNow(const CostumeData& costume) const {
  const GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  return root != nullptr && tables != nullptr &&
         CostumeSystem::CanMerge(root->UserData(), *tables, costume);
}

// Finds the visible cell of an owned costume, or null when it is scrolled out of view. Callers may
// then skip the cell, since BindCell restores its check from the selection when it is drawn again.
// Inactive cells are passed over because they can still carry the id of an earlier card.
ItemCostume* PageCostume::CellShowing(int itemIdx) {
  RecycleScrollRect* list = Scroll.Get();
  if (list == nullptr) {
    return nullptr;
  }
  for (const auto& slot : list->GetSlotList()) {
    engine::SceneObject* cell = slot.Get();
    ItemCostume* item =
        cell != nullptr && cell->ActiveSelf() ? cell->GetComponent<ItemCostume>() : nullptr;
    if (item != nullptr && item->ItemIdx() == itemIdx) {
      return item;
    }
  }
  return nullptr;
}
