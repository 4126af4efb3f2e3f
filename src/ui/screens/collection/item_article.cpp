/*
 * Shows a reward either as an icon with an amount or as a costume card, with Root and CostumeRoot
 * switched so that one of them is on at a time. Set and SetCostume both store their arguments
 * first and, for costumes, end in DrawCostume, which reads only the stored fields. Icons are
 * looked up through Config or, when it has no atlas, through the table rows. The info button wired
 * in OnCreate passes the same stored id, grade and level on to the preview opener held by the game
 * root.
 */
#include "ui/screens/collection/item_article.h"

#include <array>
#include <optional>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/log/log.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/costume_tables.h"
#include "masterdata/general_tables.h"
#include "masterdata/tables.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/screens/shop/shop_look.h"

namespace {

constexpr int kCurrency = static_cast<int>(Config::RewardType::Currency);
constexpr int kItem = static_cast<int>(Config::RewardType::Item);
constexpr int kCostume = static_cast<int>(Config::RewardType::Costume);
constexpr int kNoAds = static_cast<int>(Config::RewardType::NoAds);
constexpr int kMoney = static_cast<int>(Config::CurrencyID::Money);

// Gives null when the tables are absent, so callers test the table first and then the row they
// look up in it.
template <class T>
const T* Table() {
  const auto* tables = Varnholt::Tables::Instance();
  return tables != nullptr ? tables->GetTable<T>() : nullptr;
}

// The drawing the row itself names, for a configuration without its atlases.
std::optional<SpriteRef> RowDrawing(int type, int idx) {
  if (type == kCurrency) {
    const auto* currencies = Table<Varnholt::Currency>();
    const auto* row = currencies != nullptr ? currencies->GetData(idx) : nullptr;
    return row != nullptr ? std::optional<SpriteRef>(SpriteRef{"Common", row->img()})
                          : std::nullopt;
  }
  if (type == kItem) {
    const auto* items = Table<Varnholt::ItemInfo>();
    const auto* row = items != nullptr ? items->GetData(idx) : nullptr;
    return row != nullptr ? std::optional<SpriteRef>(SpriteRef{"Common", row->icon()})
                          : std::nullopt;
  }
  return std::nullopt;
}

// Costumes and no-ads rewards end at the last return with no sprite: Set draws costumes through
// DrawCostume instead, and a no-ads reward gets a picture only from an explicit iconPath.
std::optional<SpriteRef> RewardIcon(int type, int idx) {
  Config* config = Config::Instance();
  if (config == nullptr) {
    return std::nullopt;
  }
  // Without a dynamic atlas the Config lookups below are skipped and the sprite is named straight
  // from the table row.
  if (config->DynamicAtlas == nullptr) {
    return RowDrawing(type, idx);
  }
  if (type == kCurrency) {
    const GameRoot* root = GameRoot::Instance();
    // The currency picture depends on the game type as well as the id; with no game root it counts
    // as not being an event.
    const bool event = root != nullptr && root->CurGameType == GameType::Event;
    return config->GetCurrencyImg(static_cast<Config::CurrencyID>(idx), event);
  }
  if (type == kItem) {
    const auto* items = Table<Varnholt::ItemInfo>();
    const auto* row = items != nullptr ? items->GetData(idx) : nullptr;
    return row != nullptr ? config->GetImgAll(row->icon()) : std::nullopt;
  }
  return std::nullopt;
}

// A stored grade drawn as its named grade: the largest named value not above it.
std::string NamedGrade(int grade) {
  constexpr std::array kNamed{Config::CostumeGrade::Mystic,   Config::CostumeGrade::Legendary,
                              Config::CostumeGrade::Epic,     Config::CostumeGrade::Rare,
                              Config::CostumeGrade::UnCommon, Config::CostumeGrade::Common};
  // The first entry that grade reaches wins, so the array must stay ordered from highest to
  // lowest. A grade lying between two named values takes the lower one, and a grade below all of
  // them falls through to Common.
  for (Config::CostumeGrade named : kNamed) {
    if (grade >= static_cast<int>(named)) {
      return Config::EnumName(named);
    }
  }
  return Config::EnumName(Config::CostumeGrade::Common);
}

}  // namespace

std::string ItemArticle::CountText(int type, int idx, const engine::BigInteger& count) {
  // Both parts of the test matter: an item whose id happens to equal the money id still gets plain
  // digits, so an item count of 1500 reads "1500".
  if (type == kCurrency && idx == kMoney) {
    return Varnholt::Utility::CalculateMoneyToString(count);
  }
  if (type == kNoAds) {
    return UiTables::Text("str_noads");
  }
  return count.ToString();
}

void ItemArticle::OnCreate() {
  if (engine::Button* info = InfoBtn.Get()) {
    // The listener holds a handle instead of a bare pointer and checks it on each click, so a
    // click after the cell is gone does nothing.
    info->OnClick().AddListener([self = engine::Handle<ItemArticle>(this)] {
      if (ItemArticle* cell = self.Get()) {
        cell->OnClickCostumeInfo();
      }
    });
  }
}

void ItemArticle::Set(int type, int idx, int grade, const engine::BigInteger& count,
                      const std::string& iconPath) {
  type_ = type;
  idx_ = idx;
  grade_ = grade;
  count_ = count;
  Owner().SetActive(type > 0);
  // A negative type leaves the previous drawing in place under the hidden cell, though the getters
  // already report the new values. Type 0 is hidden too but still runs through the drawing below.
  if (type < 0) {
    return;
  }
  Varnholt::Utility::SetActiveCheck(Root, type != kCostume);
  Varnholt::Utility::SetActiveCheck(CostumeRoot, type == kCostume);
  if (type == kCostume) {
    // A reward carries no level, so it is reset to 1; otherwise a reused cell would keep the level
    // from an earlier SetCostume.
    level_ = 1;
    DrawCostume();
    return;
  }
  // A given path replaces the picture only; the amount text still follows from type, id and count.
  std::optional<SpriteRef> sprite =
      iconPath.empty() ? RewardIcon(type, idx) : shop_look::AnySprite(iconPath);
  SetImageSprite(icon.Get(), sprite);
  shop_look::SetText(countText.Get(), CountText(type, idx, count));
}

void ItemArticle::SetCostume(int idx, int grade, int level) {
  Varnholt::Utility::SetActiveCheck(Root, false);
  Varnholt::Utility::SetActiveCheck(CostumeRoot, true);
  type_ = kCostume;
  idx_ = idx;
  grade_ = grade;
  level_ = level;
  DrawCostume();
}

// Without a costume row the frame colour and level are still drawn, and an empty sprite is passed
// for the icon.
void ItemArticle::DrawCostume() {
  if (engine::Image* frame = CostumeFrame.Get()) {
    frame->SetColor(shop_look::KeyColour("CostumeBg_" + NamedGrade(grade_)));
  }
  const auto* costumes = Table<Varnholt::CostumeInfo>();
  const auto* row = costumes != nullptr ? costumes->GetData(idx_) : nullptr;
  std::optional<SpriteRef> sprite;
  if (row != nullptr) {
    Config* config = Config::Instance();
    sprite = config != nullptr ? config->GetCostumeImg(row->icon_basic()) : std::nullopt;
    // The same icon name is tried a second time through the general sprite lookup when Config is
    // absent or has no picture for it.
    if (!sprite) {
      sprite = shop_look::AnySprite(row->icon_basic());
    }
  }
  SetImageSprite(CostumeIcon.Get(), sprite);
  shop_look::SetText(CostumeLevel.Get(), "Lv." + std::to_string(level_));
}

void ItemArticle::OnClickCostumeInfo() {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  // The opener is a hook that may be unset, in which case the click is only logged.
  if (!root->screens.openCostumePreview) {
    engine::Log().info("no costume preview to open for costume {}", idx_);
    return;
  }
  root->screens.openCostumePreview(idx_, grade_, level_);
}
