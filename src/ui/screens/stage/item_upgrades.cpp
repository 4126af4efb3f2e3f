/*
 * Fills one stage-upgrade row and keeps its buy button in step with the player's money. Set finds
 * the table row for the current stage, writes icon, title and description, stores the discounted
 * Price and lets UpdatePriceState compare it with the money. A tap goes through OnClickUpgrade to
 * whatever handler the owner has put in Clickupgrade; the row itself takes no money. Lookups that
 * find no game root, mode or table fall back to neutral values instead of failing.
 */
#include "ui/screens/stage/item_upgrades.h"

#include <cstdint>
#include <utility>

#include "core/config.h"
#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/ui/widgets/button.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/derived/localize_extention.h"
#include "masterdata/event_tables.h"
#include "masterdata/localize.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/in_game_restaurant.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/flow/in_game_system.h"
#include "systems/buff_system.h"
#include "ui/framework/components/fitted_text.h"
#include "ui/framework/components/image_sprite.h"

namespace {

// Opening a desk names the seats it brings, which only the loaded floor knows.
constexpr int kOpenDeskType = 302;
constexpr std::string_view kObjectMark = "[upgrade_object]";
constexpr std::string_view kValueMark = "{0}";
constexpr engine::Color kUnaffordableTint{0.62f, 0.62f, 0.62f, 1.0f};
// Discounts are whole percents of this.
constexpr int kWholePrice = 100;

IUserDataMode* CurMode() {
  GameRoot* root = GameRoot::Existing();
  return root != nullptr ? root->UserData().CurMode : nullptr;
}

// Without a running mode the stage is 0, and the table lookups go ahead with that number.
int CurStageIdx() {
  IUserDataMode* mode = CurMode();
  return mode != nullptr ? mode->GetStageData().StageIdx : 0;
}

engine::BigInteger CurMoney() {
  IUserDataMode* mode = CurMode();
  return mode != nullptr ? mode->Money().Value() : engine::BigInteger(0);
}

// Returns a reference in every case, so the empty table is static and outlives the call.
const Varnholt::Localize& Texts() {
  static const Varnholt::Localize kNoTexts;
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const auto* loaded = tables != nullptr ? tables->GetTable<Varnholt::Localize>() : nullptr;
  return loaded != nullptr ? *loaded : kNoTexts;
}

// Works for both the main and the event table, whose rows offer the same accessors, and copies the
// texts so that the result does not depend on the table.
template <class RowData>
ItemUpgrades::Row RowOf(const RowData& data) {
  return {std::string(data.title()),
          std::string(data.desc()),
          std::string(data.icon()),
          data.ability_type(),
          data.ability_target(),
          data.ability_value(),
          data.cost()};
}

// The search goes on behind the inserted text, so a replacement that contains the mark itself
// cannot cause an endless loop.
void ReplaceAll(std::string& text, std::string_view mark, const std::string& with) {
  for (std::size_t at = text.find(mark); at != std::string::npos;
       at = text.find(mark, at + with.size())) {
    text.replace(at, mark.size(), with);
  }
}

}  // namespace

std::optional<ItemUpgrades::Row> ItemUpgrades::FindRow(int order) {
  const Varnholt::Tables* tables = Varnholt::Tables::Instance();
  const GameRoot* root = GameRoot::Existing();
  if (tables == nullptr || root == nullptr) {
    return std::nullopt;
  }
  const int stage = CurStageIdx();
  // Every game type other than Main reads the event table.
  if (root->CurGameType == GameType::Main) {
    const auto* table = tables->GetTable<Varnholt::StageUpgrade>();
    const auto* row = table != nullptr ? table->GetData(stage, order) : nullptr;
    return row != nullptr ? std::optional<Row>(RowOf(*row)) : std::nullopt;
  }
  const auto* table = tables->GetTable<Varnholt::EventStageUpgrade>();
  const auto* row = table != nullptr ? table->GetData(stage, order) : nullptr;
  return row != nullptr ? std::optional<Row>(RowOf(*row)) : std::nullopt;
}

engine::BigInteger ItemUpgrades::DiscountedPrice(const engine::BigInteger& cost) {
  GameRoot* root = GameRoot::Existing();
  // The discount is a fraction: 0.25 stands for 25 percent. Without a game root there is no
  // discount.
  const float v = root != nullptr
                      ? root->BuffSystem().GetCostumeValue(BuffSystem::BuffType::StageUpgradePrice,
                                                           BuffSystem::BuffTarget::None)
                      : 0.0f;
  // Written as a negated comparison so that a value that is not a number also ends here, with the
  // full cost.
  if (!(v > 0.0f)) {
    return cost;
  }
  // Several discount costumes can add up to a whole price or more: the upgrade is then free,
  // never a negative price that would pay the player for buying it.
  const float product = v * 100.0f;
  if (!(product < static_cast<float>(kWholePrice))) {
    return engine::BigInteger(0);
  }
  // The percent is the float product cut toward zero, as every other price rule of the game.
  const auto percent = static_cast<std::int32_t>(product);
  // Multiplying before dividing keeps the precision of whole numbers. A cost of 999 at 25 percent
  // gives 24975 / 100 = 249 off, so the price is 750; the discount is rounded down, not the price.
  const engine::BigInteger price =
      cost - cost * engine::BigInteger(percent) / engine::BigInteger(kWholePrice);
  return price < engine::BigInteger(0) ? engine::BigInteger(0) : price;
}

void ItemUpgrades::OnCreate() {
  if (engine::Button* button = UpgradeBtn.Get()) {
    // Clickupgrade is looked up at the tap and not here, so the owner can assign or change it at
    // any later time.
    button->OnClick().AddListener([this] { OnClickUpgrade(); });
  }
}

// Binding a row drops the old handler, so the owner must assign Clickupgrade after calling Set,
// not before.
void ItemUpgrades::Set(int order) {
  Clickupgrade = nullptr;
  Order = order;
  const std::optional<Row> row = FindRow(order);
  if (!row) {
    // Callers list only rows of the table; a stray order shows nothing to buy.
    Price = engine::BigInteger(0);
    if (engine::Button* button = UpgradeBtn.Get()) {
      button->SetInteractable(false);
    }
    return;
  }
  if (Config* config = Config::Instance()) {
    SetImageSprite(UpgradeIcon.Get(), config->GetDynamicImg(row->icon));
  }
  fitted_text::Set(UpgradeTitle.Get(), Varnholt::LocalizeExtention::GetString(Texts(), row->title),
                   kTitleSize);
  fitted_text::Set(UpgradeDesc.Get(),
                   GetFormatingDesc(Varnholt::LocalizeExtention::GetString(Texts(), row->desc),
                                    row->ability_type, row->ability_target, row->ability_value),
                   kDescSize);
  // Price must be stored before UpdatePriceState runs, because that compares the money with it.
  Price = DiscountedPrice(row->cost);
  if (engine::Text* price = UpgradePrice.Get()) {
    price->SetText(Varnholt::Utility::CalculateMoneyToString(Price));
  }
  UpdatePriceState();
}

// Besides building the text this switches the small dish picture on or off, so it should be called
// for the upgrade the row is showing.
std::string ItemUpgrades::GetFormatingDesc(std::string desc, int type, int target, int value) {
  if (type == kOpenDeskType) {
    GameRoot* root = GameRoot::Existing();
    const auto* restaurant =
        root != nullptr ? root->InGameSystem().GetInGame<InGameRestaurant>() : nullptr;
    const InGameRestaurantStage* stage = restaurant != nullptr ? restaurant->GetStage() : nullptr;
    // For this type the value passed in is replaced by the seat count of the target desk, or by 0
    // while no stage is loaded.
    value = stage != nullptr ? stage->GetSubDeskSeat(target) : 0;
  }
  engine::Image* back = BackUpgradeIcon.Get();
  // Hidden first because a row can be bound again: the dish of an earlier upgrade must not stay on
  // one that names no machine.
  if (back != nullptr) {
    back->Owner().SetActive(false);
  }
  if (desc.find(kObjectMark) != std::string::npos) {
    const Varnholt::Tables* tables = Varnholt::Tables::Instance();
    const auto* machines = tables != nullptr ? tables->GetTable<Varnholt::StageMachine>() : nullptr;
    // Here the ability target is the machine's number within the current stage. If the machine is
    // not found its name stays empty, and the mark simply disappears from the text.
    const auto* machine = machines != nullptr ? machines->GetData(CurStageIdx(), target) : nullptr;
    const std::string name = machine != nullptr ? Varnholt::LocalizeExtention::GetString(
                                                      Texts(), std::string(machine->name()))
                                                : std::string();
    ReplaceAll(desc, kObjectMark, name);
    if (back != nullptr) {
      back->Owner().SetActive(true);
      const auto* menus = tables != nullptr ? tables->GetTable<Varnholt::Menu>() : nullptr;
      const auto* menu =
          menus != nullptr && machine != nullptr ? menus->GetData(machine->menu_idx()) : nullptr;
      Config* config = Config::Instance();
      std::optional<SpriteRef> dish;
      if (menu != nullptr && config != nullptr) {
        // The dishes are drawn in the shared atlas until a stage brings an atlas of its own.
        dish = config->GetStageImg(std::string(menu->icon()));
        if (!dish) {
          dish = config->GetDynamicImg(std::string(menu->icon()));
        }
      }
      SetImageSprite(back, dish);
      // No drawing of the dish: no empty frame over the corner of the icon either.
      back->Owner().SetActive(dish.has_value());
    }
  }
  // Runs after the name has been filled in, so a "{0}" inside a machine's name would be filled
  // too. With a value of 20, "+{0}%" becomes "+20%".
  if (desc.find(kValueMark) != std::string::npos) {
    const std::string number = std::to_string(value);
    return Varnholt::LocalizeExtention::FillPlaceholders(desc, {&number, 1});
  }
  return desc;
}

// Nothing in this class watches the money, so the owner has to call this again whenever it
// changes.
void ItemUpgrades::UpdatePriceState() {
  engine::Button* button = UpgradeBtn.Get();
  if (button == nullptr) {
    return;
  }
  // Having exactly the price is enough. Without a running mode the money counts as 0, so only a
  // free upgrade can be bought.
  const bool affordable = CurMoney() >= Price;
  button->SetInteractable(affordable);
  // A button the money does not reach yet is greyed, so the player sees which rows to buy.
  if (auto* face = button->Owner().GetComponent<engine::Image>()) {
    face->SetColor(affordable ? engine::Color::White() : kUnaffordableTint);
  }
}

void ItemUpgrades::OnClickUpgrade() {
  if (Clickupgrade) {
    // The handler may bind this row to another upgrade; it runs on its own copy.
    auto click = Clickupgrade;
    click(Order);
  }
}

// Gives the zero vector when there is no button, which a caller cannot tell from a button at the
// origin; BtnObj returns null in that case.
engine::Vec3 ItemUpgrades::BtnPos() const {
  const engine::SceneObject* button = BtnObj();
  return button != nullptr ? button->Position() : engine::Vec3{};
}

engine::SceneObject* ItemUpgrades::BtnObj() const {
  engine::Button* button = UpgradeBtn.Get();
  return button != nullptr ? &button->Owner() : nullptr;
}
