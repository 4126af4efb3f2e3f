/*
 * Shows what a helper looks like and passes on the player's invitation. HelperLook::Show takes the
 * name from the helper table and the costumes from the player's invite list, then fills the cells
 * and the figure from the same data. ItemHelper::Set remembers the index and shows that helper,
 * and a later click hands the remembered index to the callback, so Set has to come before the row
 * can be used.
 */
#include "ui/screens/helper/item_helper.h"

#include "core/config.h"
#include "core/root/game_root.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/costume_tables.h"
#include "masterdata/general_tables.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/helper_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/view/visuals/costume_equip.h"
#include "ui/framework/components/localize_string.h"
#include "ui/screens/collection/item_article.h"
#include "ui/screens/event/screen_texts.h"
#include "ui/screens/helper/helper_figure.h"

namespace {

// Empty entries and costumes missing from the table are skipped, and the first match wins. The
// result still belongs to the entry, so it must not be kept beyond it.
const CostumeData* FirstOfPart(const HelperInfoData& entry, Config::CostumeParts part) {
  const auto* infos = UiTables::Table<Varnholt::CostumeInfo>();
  if (infos == nullptr) {
    return nullptr;
  }
  for (const auto& costume : entry.EquipCostumes) {
    const auto* row = costume ? infos->GetData(costume->CostumeIdx) : nullptr;
    if (row != nullptr && row->parts() == static_cast<int>(part)) {
      return costume.get();
    }
  }
  return nullptr;
}

}  // namespace

void HelperLook::Show(int helperIndex) const {
  const auto* helpers = UiTables::Table<Varnholt::Helper>();
  const auto* row = helpers != nullptr ? helpers->GetData(helperIndex) : nullptr;
  // An unknown index clears the name, so a reused row does not keep the previous one.
  screen_texts::Set(name, row != nullptr ? UiTables::Text(row->name()) : std::string());
  const GameRoot* root = GameRoot::Existing();
  const HelperInfoData* entry = nullptr;
  if (root != nullptr) {
    // Helpers are matched by their Index field, not by their place in the list. If none matches,
    // the cells are hidden and the figure is bare.
    for (const HelperInfoData& candidate : root->UserData().HelperData.InviteList) {
      if (candidate.Index == helperIndex) {
        entry = &candidate;
        break;
      }
    }
  }
  constexpr Config::CostumeParts kParts[] = {Config::CostumeParts::Hair, Config::CostumeParts::Body,
                                             Config::CostumeParts::Hand};
  // Bounded by both lengths, so a look with fewer cells works and surplus cells are left
  // untouched.
  for (std::size_t i = 0; i < cells.size() && i < std::size(kParts); ++i) {
    ItemArticle* cell = cells[i].Get();
    if (cell == nullptr) {
      continue;
    }
    const CostumeData* costume = entry != nullptr ? FirstOfPart(*entry, kParts[i]) : nullptr;
    cell->Owner().SetActive(costume != nullptr);
    if (costume != nullptr) {
      cell->SetCostume(costume->CostumeIdx, costume->CostumeGrade, costume->CostumeLevel);
    }
  }
  // The figure wears the same three; a part without a costume keeps its bare look.
  const CostumeEquip* display = figure.Get();
  // The handle points to the costume display; the HelperFigure is a neighbour on the same object.
  HelperFigure* cat = display == nullptr ? nullptr : display->Owner().GetComponent<HelperFigure>();
  if (cat == nullptr) {
    return;
  }
  for (const Config::CostumeParts part : kParts) {
    const CostumeData* costume = entry != nullptr ? FirstOfPart(*entry, part) : nullptr;
    if (costume != nullptr) {
      cat->Wear(part, costume->CostumeIdx, costume->CostumeGrade);
    } else {
      // The bare look has the part's own number as index and grade 0. It is set explicitly, or a
      // reused figure would keep the last helper's costume.
      cat->Wear(part, static_cast<int>(part), 0);
    }
  }
}

void ItemHelper::OnCreate() {
  if (engine::Button* button = InviteBtn.Get()) {
    button->OnClick().AddListener([self = engine::Handle<ItemHelper>(this)] {
      if (ItemHelper* item = self.Get()) {
        item->OnClickInvite();
      }
    });
  }
}

void ItemHelper::Set(int index) {
  Index = index;
  HelperLook{Helper, Articles, HelperName}.Show(index);
}

void ItemHelper::OnClickInvite() {
  // Without a callback the click does nothing.
  if (InviteCallback) {
    InviteCallback(Index);
  }
}
