#include "ui/screens/collection/item_article.h"

#include <optional>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/general_tables.h"
#include "masterdata/tables.h"
#include "ui/framework/components/image_sprite.h"

namespace {

template <class T>
const T* Table() {
  const auto* tables = Varnholt::Tables::Instance();
  return tables != nullptr ? tables->GetTable<T>() : nullptr;
}

// The drawing the row itself names, for a configuration without its atlases.
std::optional<SpriteRef> RowDrawing(int type, int idx) {
  if (type == static_cast<int>(Config::RewardType::Currency)) {
    const auto* currencies = Table<Varnholt::Currency>();
    const auto* row = currencies != nullptr ? currencies->GetData(idx) : nullptr;
    return row != nullptr ? std::optional<SpriteRef>(SpriteRef{"Common", row->img()})
                          : std::nullopt;
  }
  if (type == static_cast<int>(Config::RewardType::Item)) {
    const auto* items = Table<Varnholt::ItemInfo>();
    const auto* row = items != nullptr ? items->GetData(idx) : nullptr;
    return row != nullptr ? std::optional<SpriteRef>(SpriteRef{"Common", row->icon()})
                          : std::nullopt;
  }
  return std::nullopt;
}

std::optional<SpriteRef> RewardIcon(int type, int idx) {
  Config* config = Config::Instance();
  if (config == nullptr) {
    return std::nullopt;
  }
  if (config->DynamicAtlas == nullptr) {
    return RowDrawing(type, idx);
  }
  if (type == static_cast<int>(Config::RewardType::Currency)) {
    const GameRoot* root = GameRoot::Instance();
    const bool event = root != nullptr && root->CurGameType == GameType::Event;
    return config->GetCurrencyImg(static_cast<Config::CurrencyID>(idx), event);
  }
  if (type == static_cast<int>(Config::RewardType::Item)) {
    const auto* items = Table<Varnholt::ItemInfo>();
    const auto* row = items != nullptr ? items->GetData(idx) : nullptr;
    return row != nullptr ? config->GetImgAll(row->icon()) : std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

void ItemArticle::Set(int type, int idx, int grade, const engine::BigInteger& count,
                      const std::string& text) {
  type_ = type;
  idx_ = idx;
  grade_ = grade;
  count_ = count;
  SetImageSprite(icon.Get(), RewardIcon(type, idx));
  if (engine::Text* label = countText.Get()) {
    label->SetText(text.empty() ? Varnholt::Utility::CalculateMoneyToString(count) : text);
  }
}
