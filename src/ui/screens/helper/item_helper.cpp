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
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/screens/collection/item_article.h"
#include "ui/screens/event/screen_texts.h"

namespace {

// The figure every helper stands as; its costumes are the cells beside it.
constexpr const char* kFigure = "Cat_Cashier_Idle_1";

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
  screen_texts::Set(name, row != nullptr ? UiTables::Text(row->name()) : std::string());
  if (Config* config = Config::Instance(); config != nullptr) {
    SetImageSprite(figure.Get(), config->GetImgAll(kFigure));
  }
  const GameRoot* root = GameRoot::Existing();
  const HelperInfoData* entry = nullptr;
  if (root != nullptr) {
    for (const HelperInfoData& candidate : root->UserData().HelperData.InviteList) {
      if (candidate.Index == helperIndex) {
        entry = &candidate;
        break;
      }
    }
  }
  constexpr Config::CostumeParts kParts[] = {Config::CostumeParts::Hair, Config::CostumeParts::Body,
                                             Config::CostumeParts::Hand};
  for (std::size_t i = 0; i < cells.size() && i < std::size(kParts); ++i) {
    ItemArticle* cell = cells[i].Get();
    if (cell == nullptr) {
      continue;
    }
    const CostumeData* costume = entry != nullptr ? FirstOfPart(*entry, kParts[i]) : nullptr;
    cell->Owner().SetActive(costume != nullptr);
    if (costume != nullptr) {
      cell->Set(static_cast<int>(Config::RewardType::Costume), costume->CostumeIdx,
                costume->CostumeGrade, engine::BigInteger(costume->CostumeLevel),
                screen_texts::Format("str_level", std::to_string(costume->CostumeLevel)));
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
  if (InviteCallback) {
    InviteCallback(Index);
  }
}
