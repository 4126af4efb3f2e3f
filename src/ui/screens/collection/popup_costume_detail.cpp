/*
 * Fills the costume popup in one of two forms and carries out its button actions. The Show that
 * takes an owned index keeps the found record in CurData and hands over to DrawSpecialBuff,
 * UpdateLevel and UpdateBtn; the Show that takes a grade and level draws from its arguments and
 * the tables alone. Handlers that change a costume alter the user data first, then redraw from
 * CurData, then run the caller's refresh. They return without effect while CurData is empty or the
 * popup is not open.
 */
#include "ui/screens/collection/popup_costume_detail.h"

#include <algorithm>
#include <string>

#include "core/config.h"
#include "core/project_utility_progress.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/costume_tables.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/user_data_system.h"
#include "tutorial/tutorial_register.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/popups/popup_insufficient.h"
#include "ui/framework/popups/popup_toastmessage.h"
#include "ui/framework/ui_system.h"
#include "ui/screens/collection/costume_system.h"
#include "ui/screens/collection/item_costume.h"
#include "ui/screens/collection/item_rank_add_ability.h"
#include "ui/screens/collection/page_costume.h"
#include "ui/screens/collection/page_shop.h"
#include "ui/screens/collection/popup_costume_level_reset.h"
#include "ui/screens/collection/tooltip_merge.h"

namespace {

void Switch(const engine::Handle<engine::SceneObject>& object, bool on) {
  Varnholt::Utility::SetActiveCheck(object, on);
}

// Switches the object that owns the widget, so the whole node goes with its children and not just
// the one component. An empty handle is skipped.
template <class T>
void SwitchOwner(const engine::Handle<T>& part, bool on) {
  if (T* alive = part.Get()) {
    Switch(alive->Owner().GetHandle(), on);
  }
}

void SetText(const engine::Handle<engine::Text>& text, const std::string& value) {
  if (engine::Text* alive = text.Get()) {
    alive->SetText(value);
  }
}

// Gives null when the table is absent, so callers test the result before reading a field.
const Varnholt::CostumeInfoData* InfoOf(int costumeIdx) {
  const auto* infos = UiTables::Table<Varnholt::CostumeInfo>();
  return infos != nullptr ? infos->GetData(costumeIdx) : nullptr;
}

// Gathers the numbered columns as pairs of type and value. Index k here belongs with
// SpecialBuffItem[k] and kAbilityOpenGrades[k], so the order must stay the same in all three.
std::array<std::pair<int, int>, 4> Abilities(const Varnholt::CostumeInfoData& info) {
  return {std::pair{info.special_ability1_type(), info.special_ability1_value()},
          std::pair{info.special_ability2_type(), info.special_ability2_value()},
          std::pair{info.special_ability3_type(), info.special_ability3_value()},
          std::pair{info.special_ability4_type(), info.special_ability4_value()}};
}

// Expects the Idx of an owned record, as UpdateBtn passes it, not the CostumeIdx that keys the
// info table.
bool IsWorn(const UserDataSystem& user, int idx) {
  return std::find(user.EquipCostumes.begin(), user.EquipCostumes.end(), idx) !=
         user.EquipCostumes.end();
}

}  // namespace

void PopupCostumeDetail::OnCreate() {
  UIBase::OnCreate();
  // The callbacks below capture this handle instead of the raw pointer and test it on each call,
  // so one that fires after the popup is gone does nothing.
  const engine::Handle<PopupCostumeDetail> self(this);
  // Takes a member function pointer, so the five buttons share one liveness check. A button the
  // layout did not set is passed over.
  const auto wire = [self](const engine::Handle<engine::Button>& button,
                           void (PopupCostumeDetail::*action)()) {
    if (engine::Button* b = button.Get()) {
      b->OnClick().AddListener([self, action] {
        if (PopupCostumeDetail* popup = self.Get()) {
          (popup->*action)();
        }
      });
    }
  };
  wire(UnEquipBtn, &PopupCostumeDetail::OnClickUnEquip);
  wire(EquipBtn, &PopupCostumeDetail::OnClickEquip);
  wire(LevelUpBtn, &PopupCostumeDetail::OnClickLevelUp);
  wire(ResetBtn, &PopupCostumeDetail::OnClickReset);
  wire(CashBtn, &PopupCostumeDetail::OnClickCashShop);
  // The register sits on the equip button's own object, which UpdateBtn switches off while the
  // costume is worn.
  if (EquipBtn) {
    EquipBtn->Owner().AddComponent<TutorialRegister>().AddData(TutorialIdent::PopupCostume_Equip);
  }
  // The jump is handed to the tip as a callback because this popup has to hide itself afterwards.
  if (TooltipMerge* tip = MergeTooltip.Get()) {
    tip->GotoMergeAction = [self] {
      if (PopupCostumeDetail* popup = self.Get()) {
        popup->GotoMergeTab();
      }
    };
  }
  for (const auto& row : SpecialBuffItem) {
    if (ItemRankAddAbility* item = row.Get()) {
      // The row passes its own object along with the grade, as OnClickRankAbility needs it to
      // place the tip.
      item->clickItem = [self](int grade, engine::SceneObject& at) {
        if (PopupCostumeDetail* popup = self.Get()) {
          popup->OnClickRankAbility(grade, at);
        }
      };
    }
  }
}

// Drops the HUDCash subscription, so currency changes no longer reach a popup that is not shown.
// The next owned Show subscribes again.
void PopupCostumeDetail::OnDisable() {
  disposables.Clear();
  UIBase::OnDisable();
}

// Serves both forms. The name comes from the costume and the rest from the grade alone, so a
// costume missing from the table gets an empty name but still its grade text and colours.
void PopupCostumeDetail::DrawNames(int costumeIdx, int grade) {
  const Varnholt::CostumeInfoData* info = InfoOf(costumeIdx);
  SetText(CostumeName, info != nullptr ? UiTables::Text(info->name()) : std::string());
  SetText(GradeName, UiTables::Text(CostumeSystem::GradeNameKey(grade)));
  if (const Config* config = Config::Instance()) {
    // One key is looked up twice, once for a text colour and once for an image colour.
    const std::string key = CostumeSystem::GradeColorKey(grade);
    if (engine::Text* text = GradeName.Get()) {
      text->SetColor(config->GetTextColor(key));
    }
    if (engine::Image* image = GradeBG.Get()) {
      image->SetColor(config->GetImageColor(key));
    }
  }
}

// Here idx picks the player's own record; the costume's table key is read from that record into
// CostumeIdx. CurData must be set before the draw calls at the end, since DrawSpecialBuff and
// UpdateLevel return at once without it.
void PopupCostumeDetail::Show(int idx, std::function<void()> refreshAction) {
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  if (root == nullptr || tables == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  user.SyncHUDCurrency(-1);
  // Both forms set the same six switches with opposite values. Each has to set them all, because
  // the popup may last have been shown in the other form.
  Switch(CashRoot, true);
  SwitchOwner(CashBtn, true);
  Switch(LvUpRoot, true);
  Switch(BtnRoot, true);
  Switch(MaxLvRoot, false);
  Switch(LvBGRoot, false);
  if (TooltipMerge* tip = MergeTooltip.Get()) {
    tip->Hide();
  }
  // The record and the callback are replaced even if the lookup finds nothing, so the click
  // handlers cannot act on the costume of an earlier show.
  CurData = user.FindOwnedCostume(idx);
  UpdateRefresh = std::move(refreshAction);
  if (!CurData) {
    return;
  }
  CostumeIdx = CurData->CostumeIdx;
  if (ItemCostume* card = CostumeItem.Get()) {
    card->Set(idx, true);
  }
  DrawNames(CostumeIdx, CurData->CostumeGrade);
  const auto* curve = tables->GetTable<Varnholt::CostumeUpgrade>();
  // The upgrade table is read by grade, not by costume. Without a row the gain is shown as a bonus
  // of 0.
  const auto* row = curve != nullptr ? curve->GetData(CurData->CostumeGrade) : nullptr;
  SetText(AddBuffValue, CostumeSystem::BonusText(row != nullptr ? row->value_add() : 0));
  // A second Show without a disable in between would otherwise leave two subscriptions writing the
  // same text.
  disposables.Clear();
  const engine::Handle<PopupCostumeDetail> self(this);
  // The delivered number is ignored and Cash is read at that moment. The game root is fetched
  // afresh too, as the local user reference must not outlive this call.
  disposables.Add(user.HUDCash.Subscribe([self](int) {
    PopupCostumeDetail* popup = self.Get();
    GameRoot* live = GameRoot::Existing();
    if (popup != nullptr && live != nullptr) {
      SetText(popup->CashText, std::to_string(live->UserData().Cash.Value()));
    }
  }));
  DrawSpecialBuff(CostumeIdx, CurData->CostumeGrade);
  UpdateLevel();
  UpdateBtn();
}

// The preview needs neither a game root nor an owned record: costumeIdx is the info table's key,
// and the grade and level are taken as given.
void PopupCostumeDetail::Show(int costumeIdx, int costumeGrade, int costumeLevel) {
  const Varnholt::Tables* tables = UiTables::Get();
  if (tables == nullptr) {
    return;
  }
  CostumeIdx = costumeIdx;
  if (TooltipMerge* tip = MergeTooltip.Get()) {
    tip->Hide();
  }
  if (ItemCostume* card = CostumeItem.Get()) {
    card->Set(costumeIdx, costumeGrade, costumeLevel, false);
  }
  SetText(LevelText2, "Lv." + std::to_string(costumeLevel));
  DrawNames(costumeIdx, costumeGrade);
  const int max = CostumeSystem::MaxLevel(*tables, costumeGrade);
  SetText(BuffValue,
          CostumeSystem::BonusText(CostumeSystem::BuffValue(*tables, costumeGrade, costumeLevel)));
  // The same formula at the grade's highest level, so the current and the best bonus can be
  // compared.
  SetText(MaxBuffValue,
          CostumeSystem::BonusText(CostumeSystem::BuffValue(*tables, costumeGrade, max)));
  SwitchOwner(CashBtn, false);
  Switch(LvUpRoot, false);
  Switch(BtnRoot, false);
  Switch(CashRoot, false);
  Switch(MaxLvRoot, true);
  Switch(LvBGRoot, true);
  // Level 3 with a maximum of 10 reads "Lv.3/10".
  SetText(LevelText, "Lv." + std::to_string(costumeLevel) + "/" + std::to_string(max));
  const Varnholt::CostumeInfoData* info = InfoOf(costumeIdx);
  if (info == nullptr) {
    return;
  }
  const auto abilities = Abilities(*info);
  for (std::size_t k = 0; k < SpecialBuffItem.size(); ++k) {
    if (ItemRankAddAbility* row = SpecialBuffItem[k].Get()) {
      // The last argument below is true while the grade is too low. With an opening grade of 3,
      // grade 2 gives true and grade 3 gives false, so the opening grade itself counts as open.
      const int opens = CostumeSystem::kAbilityOpenGrades[k];
      row->Set(costumeIdx, costumeGrade, costumeLevel, opens, abilities[k].first,
               abilities[k].second, costumeGrade < opens);
    }
  }
}

// The owned counterpart of the preview's row loop: a row gets the record's Idx in place of
// costume, grade and level.
void PopupCostumeDetail::DrawSpecialBuff(int costumeIdx, int costumeGrade) {
  const Varnholt::CostumeInfoData* info = InfoOf(costumeIdx);
  if (info == nullptr || !CurData) {
    return;
  }
  const auto abilities = Abilities(*info);
  for (std::size_t k = 0; k < SpecialBuffItem.size(); ++k) {
    if (ItemRankAddAbility* row = SpecialBuffItem[k].Get()) {
      const int opens = CostumeSystem::kAbilityOpenGrades[k];
      row->Set(CurData->Idx, opens, abilities[k].first, abilities[k].second, costumeGrade < opens);
    }
  }
}

// Redraws what depends on the level. It runs on an owned show, after a level-up and from the reset
// popup's callback, so it must be right for a level that went down as well as up.
void PopupCostumeDetail::UpdateLevel() {
  const Varnholt::Tables* tables = UiTables::Get();
  if (tables == nullptr || !CurData) {
    return;
  }
  const int grade = CurData->CostumeGrade;
  const int level = CurData->CostumeLevel;
  const int max = CostumeSystem::MaxLevel(*tables, grade);
  SetText(BuffValue, CostumeSystem::BonusText(CostumeSystem::BuffValue(*tables, grade, level)));
  // A negative price is shown as 0.
  SetText(PriceText, std::to_string(std::max(CostumeSystem::LevelPrice(*tables, grade, level), 0)));
  // With a maximum of 10, level 9 keeps the level-up button and the gain, and level 10 swaps them
  // for MaxBtn. The comparison also covers a level above the maximum.
  const bool atMax = level >= max;
  SwitchOwner(LevelUpBtn, !atMax);
  SwitchOwner(AddBuffValue, !atMax);
  SwitchOwner(MaxBtn, atMax);
  if (engine::Button* reset = ResetBtn.Get()) {
    // Level 1 is where a reset leads, so the button takes taps from level 2 on.
    reset->SetInteractable(level > 1);
    // Greyed while there is nothing to give back.
    if (auto* image = reset->Owner().GetComponent<engine::Image>()) {
      image->SetColor(level > 1 ? engine::Color::FromBytes(226, 140, 76)
                                : engine::Color::FromBytes(190, 180, 170));
    }
  }
  if (ItemCostume* card = CostumeItem.Get()) {
    card->UpdateLevel();
  }
  SetText(LevelText, "Lv." + std::to_string(level) + "/" + std::to_string(max));
  // The fourth ability's text can name the bonus of the current level.
  if (const Varnholt::CostumeInfoData* info = InfoOf(CostumeIdx)) {
    if (ItemRankAddAbility* row = SpecialBuffItem[3].Get()) {
      const int opens = CostumeSystem::kAbilityOpenGrades[3];
      row->Set(CurData->Idx, opens, info->special_ability4_type(), info->special_ability4_value(),
               grade < opens);
    }
  }
}

// The two buttons get opposite states. Without a game root or a record the costume counts as not
// worn.
void PopupCostumeDetail::UpdateBtn() {
  GameRoot* root = GameRoot::Existing();
  const bool worn = root != nullptr && CurData && IsWorn(root->UserData(), CurData->Idx);
  SwitchOwner(EquipBtn, !worn);
  SwitchOwner(UnEquipBtn, worn);
}

void PopupCostumeDetail::Refresh() {
  if (UpdateRefresh) {
    // Runs a copy, because the callback may lead to a new Show that replaces UpdateRefresh while
    // it is still running.
    const auto refresh = UpdateRefresh;
    refresh();
  }
}

void PopupCostumeDetail::OnClickLevelUp() {
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = UiTables::Get();
  if (root == nullptr || tables == nullptr || !CurData || !IsOpen()) {
    return;
  }
  // The outcome of the attempt decides what follows, with no price check made here beforehand. A
  // failure other than a lack of gems ends quietly.
  const CostumeSystem::LevelUpResult result =
      CostumeSystem::LevelUp(root->UserData(), *tables, CurData->Idx);
  if (result == CostumeSystem::LevelUpResult::ShortOfGems) {
    // The insufficient popup is used only when the shop is open to the player; otherwise a toast
    // gives the message.
    if (ProjectUtility::ContentsOpenCheck(Config::ContentsOpenType::shop)) {
      root->UISystem().OpenUI<PopupInsufficient>();
    } else {
      root->UISystem().OpenUI<PopupToastmessage>([](PopupToastmessage* toast) {
        toast->Show("", UiTables::Text("str_toast_notenough_gem"));
      });
    }
    return;
  }
  if (result != CostumeSystem::LevelUpResult::Done) {
    return;
  }
  UpdateLevel();
  Refresh();
}

// UpdateBtn reads the worn list, so it has to follow the change. The caller's refresh runs before
// the popup hides.
void PopupCostumeDetail::OnClickEquip() {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr || !CurData || !IsOpen()) {
    return;
  }
  root->UserData().EquipCostume(CurData->Idx);
  UpdateBtn();
  Refresh();
  Hide();
}

void PopupCostumeDetail::OnClickUnEquip() {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr || !CurData || !IsOpen()) {
    return;
  }
  root->UserData().UnEquipCostume(CurData->Idx);
  UpdateBtn();
  Refresh();
  Hide();
}

void PopupCostumeDetail::OnClickReset() {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr || !CurData || !IsOpen()) {
    return;
  }
  // Copied out, so that preparing the reset popup does not depend on CurData staying the same.
  const int idx = CurData->Idx;
  const engine::Handle<PopupCostumeDetail> self(this);
  // The first callback prepares the reset popup; the second brings the level, bonus and price here
  // up to date and then the caller's view.
  root->UISystem().OpenUI<PopupCostumeLevelReset>(
      [idx](PopupCostumeLevelReset* popup) { popup->Set(idx); },
      [self] {
        if (PopupCostumeDetail* popup = self.Get()) {
          popup->UpdateLevel();
          popup->Refresh();
        }
      });
}

void PopupCostumeDetail::OnClickCashShop() {
  if (GameRoot* root = GameRoot::Existing()) {
    root->UISystem().OpenUI<PageShop>();
  }
}

void PopupCostumeDetail::OnClickRankAbility(int grade, engine::SceneObject& row) {
  TooltipMerge* tip = MergeTooltip.Get();
  if (tip == nullptr) {
    return;
  }
  // The tip stands just above the tapped row, in the tooltip's own frame.
  engine::Vec2 at{0.0f, 0.0f};
  if (const auto* rect = row.GetComponent<engine::RectTransform>()) {
    const engine::Vec3 world = row.Position();
    const engine::Vec3 origin = tip->Owner().Position();
    // With the row at y 500, the tip's origin at 600 and a row height of 80, y is 500 - 600 + 80 +
    // 150 = 130. The sideways offset is dropped on the next line, so the tip does not follow the
    // row's x.
    at = {world.x - origin.x, world.y - origin.y + rect->SizeDelta().y + 150.0f};
    at.x = 0.0f;
  }
  tip->ShowTooltip(CostumeIdx, grade, at);
}

// Reuses the costume page if it is already open and opens it otherwise. Both paths end by hiding
// this popup.
void PopupCostumeDetail::GotoMergeTab() {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  PageCostume* page = root->UISystem().GetUI<PageCostume>();
  if (page != nullptr && page->IsOpen()) {
    page->OnClickMergeTab();
  } else {
    root->UISystem().OpenUI<PageCostume>([](PageCostume* opened) {
      // Set first, for a page whose show is still to come.
      opened->OpenTab = PageCostume::Tab::Merge;
      // The page may have started its show already: switch it as well.
      opened->OnClickMergeTab();
    });
  }
  Hide();
}
