/*
 * Works out on/off flags for badges and keeps them current as player data changes. Create rebuilds
 * every entry and runs UpdateNotification once per category; each Update method drops its old
 * subscriptions, sets new ones where the category needs them, and computes a first value. Later
 * events call the matching Check method or lambda, which looks its entry up again through GetData
 * and sets the flag. The offline category is polled instead: UpdateOneSeconds repeats its check
 * while ActionUpdateOneSecond is above zero. Rebuilds is raised at the end of Create, so bound
 * views can move to the new entries.
 */
#include "systems/game_notification_system.h"

#include <algorithm>
#include <vector>

#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "core/time/time_system.h"
#include "engine/math/big_integer.h"
#include "masterdata/costume_tables.h"
#include "masterdata/define.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/event_tables.h"
#include "masterdata/general_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/slot_data.h"
#include "playerdata/user_data_system.h"
#include "systems/boost_system.h"
#include "systems/buff_system.h"
#include "systems/event_system.h"

namespace {

using Category = GameNotificationSystem::NotificationCategory;
using Type = GameNotificationSystem::NotificationType;

const Varnholt::Tables* MasterData() {
  return Varnholt::Tables::Instance();
}

// Null when there is no root or no mode is selected. Callers test for that before they touch stage
// data or money.
IUserDataMode* CurMode() {
  GameRoot* root = GameRoot::Instance();
  return root ? root->UserData().CurMode : nullptr;
}

int StageIdx() {
  IUserDataMode* mode = CurMode();
  return mode ? mode->GetStageData().StageIdx : 0;
}

// Highest slot level on the current stage, or 0 when the tables or the stage row are missing. With
// 0 no slot counts as upgradable, because the upgrade test needs level < top.
int TopLevel() {
  const Varnholt::Tables* tables = MasterData();
  const auto* stages = tables ? tables->GetTable<Varnholt::StageSet>() : nullptr;
  const Varnholt::StageSetData* row = stages ? stages->GetData(StageIdx()) : nullptr;
  return row ? row->machine_max_lv() : 0;
}

// Part number of a costume row, or 0 when the row cannot be found. Wearable parts are numbered 1
// to 3 in CheckBetterCostume, so 0 cannot fill a free part.
int CostumeParts(int costumeRow) {
  const Varnholt::Tables* tables = MasterData();
  const auto* costumes = tables ? tables->GetTable<Varnholt::CostumeInfo>() : nullptr;
  const Varnholt::CostumeInfoData* row = costumes ? costumes->GetData(costumeRow) : nullptr;
  return row ? row->parts() : 0;
}

// The price after the stage-upgrade reduction: cost - cost x trunc(r x 100) / 100.
engine::BigInteger ReducedPrice(const engine::BigInteger& cost, float reduction) {
  if (reduction <= 0.0f) {
    return cost;
  }
  // The percentage is cut to a whole number, then multiplied in before the division so that little
  // is lost to rounding. For a cost of 999 and a reduction of 0.25, 999 x 25 / 100 gives 249 and
  // the price is 750. The discount rounds down, which means the price rounds up.
  const auto percent = static_cast<std::int64_t>(reduction * 100.0f);
  return cost - cost * engine::BigInteger(percent) / engine::BigInteger(100);
}

}  // namespace

// Starts the whole model again for the current stage and mode. Raw pointers obtained earlier from
// GetData dangle after this, since the entries they point to are released here.
void GameNotificationSystem::Create() {
  notifications.clear();
  disposables.Clear();
  // Old subscriptions go before the new entries are made. A callback left over from the previous
  // stage would otherwise keep writing flags worked out from that stage's prices and slots.
  for (engine::Subscription* slot :
       {&slotGroupOpenMoneyDisposable, &stageUpgradeMoneyDisposable, &stageUpgradeDisposable,
        &stageUpgradeBuffDisposable, &slotUpgradeMoneyDisposable, &costumeAddDisposable,
        &costumeDelDisposable, &equipCostumeAddDisposable, &equipCostumeDelDisposable,
        &compareCostumeAddDisposable, &compareCostumeDelDisposable, &itemAddDisposable,
        &itemDelDisposable}) {
    slot->Dispose();
  }
  // A pending offline check belongs to the old entry; the update at the end of Create counts a new
  // one if it is still needed.
  ActionUpdateOneSecond = 0;
  // Every category first gets one entry without a target (-1, -1). The three categories that have
  // one badge per slot group or item replace it below.
  for (int c = 0; c < kCategoryCount; ++c) {
    const auto category = static_cast<Category>(c);
    notifications[category].push_back(
        std::make_shared<NotificationData>(Type::Once, category, -1, -1));
  }
  // References into a std::map stay valid while other keys are added, so both can be held through
  // the loop.
  auto& open = notifications[Category::SlotGroupOpen];
  auto& upgrade = notifications[Category::EnableSlotUpgrade];
  open.clear();
  upgrade.clear();
  if (IUserDataMode* mode = CurMode()) {
    for (const auto& [number, slot] : mode->GetStageData().SlotState) {
      // A slot object names its own group; a null slot falls back to its key in SlotState, so its
      // entries still exist.
      const int target = slot ? slot->SlotGroup : number;
      open.push_back(
          std::make_shared<NotificationData>(Type::Once, Category::SlotGroupOpen, target, -1));
      upgrade.push_back(
          std::make_shared<NotificationData>(Type::Once, Category::EnableSlotUpgrade, target, -1));
    }
  }
  auto& items = notifications[Category::HaveItem];
  // Cleared before the table is looked up, so without item data this category has no entries at
  // all rather than one without a target.
  items.clear();
  const Varnholt::Tables* tables = MasterData();
  if (const auto* infos = tables ? tables->GetTable<Varnholt::ItemInfo>() : nullptr) {
    for (const Varnholt::ItemInfoData& row : infos->DataList()) {
      items.push_back(
          std::make_shared<NotificationData>(Type::Once, Category::HaveItem, row.idx(), -1));
    }
  }
  if (GameRoot* root = GameRoot::Instance()) {
    // A grade-up changes which costumes can merge.
    root->UserData().SetCostumeMergeHandler(
        [this] { UpdateNotification(Category::EnableCostumeMerge); });
  }
  // Runs once all entries exist, because the Update methods find theirs through GetData and
  // quietly skip a missing one.
  for (int c = 0; c < kCategoryCount; ++c) {
    UpdateNotification(static_cast<Category>(c));
  }
  // Last, so views that bind again see the new entries with their flags worked out.
  Rebuilds.Set(Rebuilds.Value() + 1);
}

// Linear search, with -1 standing for no target. The entry stays owned by notifications, so the
// pointer is for immediate use and must not be kept across a Create.
GameNotificationSystem::NotificationData* GameNotificationSystem::GetData(NotificationCategory key,
                                                                          int targetIdx,
                                                                          int targetSubIdx) const {
  const auto found = notifications.find(key);
  if (found == notifications.end()) {
    return nullptr;
  }
  for (const DataPtr& entry : found->second) {
    if (entry->targetIdx == targetIdx && entry->targetSubIdx == targetSubIdx) {
      return entry.get();
    }
  }
  return nullptr;
}

void GameNotificationSystem::UpdateNotification(NotificationCategory category) {
  switch (category) {
    case Category::SlotGroupOpen:
      UpdateSlotGroupOpen();
      break;
    case Category::NextStageOpen:
      UpdateNextStageOpen();
      break;
    case Category::EnableStageUpgrade:
      UpdateEnableStageUpgrade();
      break;
    case Category::EnableSlotUpgrade:
      UpdateEnableSlotUpgrade();
      break;
    case Category::BoostEnabled:
      UpdateBoostEnabled();
      break;
    case Category::EnableCostumeMerge:
      UpdateEnableCostumeMerge();
      break;
    case Category::BetterCostume:
      UpdateBetterCostume();
      break;
    case Category::HaveItem:
      UpdateHaveItem();
      break;
    case Category::OppositeGameTypeOfflineBoost:
      UpdateOppositeGameTypeOfflineBoost();
      break;
  }
}

// Lights a group's badge when the money covers its install cost. The prices are gathered once for
// the current stage and copied into the callback, so a change of money does not have to read the
// table again.
void GameNotificationSystem::UpdateSlotGroupOpen() {
  // Disposed before the early returns: if the mode or the table is missing, no old callback stays
  // active and the flags keep their last values.
  slotGroupOpenMoneyDisposable.Dispose();
  IUserDataMode* mode = CurMode();
  const Varnholt::Tables* tables = MasterData();
  const auto* machines = tables ? tables->GetTable<Varnholt::StageMachine>() : nullptr;
  if (mode == nullptr || machines == nullptr) {
    return;
  }
  const int stage = mode->GetStageData().StageIdx;
  std::vector<std::pair<int, engine::BigInteger>> prices;
  for (const Varnholt::StageMachineData& row : machines->DataList()) {
    if (row.stage() == stage) {
      prices.emplace_back(row.machine_num(), row.install_cost());
    }
  }
  std::size_t openCount = 0;
  for (const auto& [number, slot] : mode->GetStageData().SlotState) {
    if (slot && slot->SlotCount > 0) {
      ++openCount;
    }
  }
  // When as many slots are in use as the stage has install prices, nothing is left to open. With
  // three prices and three slots whose SlotCount is above 0, all three flags go off and money is
  // not watched.
  if (openCount == prices.size()) {
    for (const auto& [number, price] : prices) {
      if (NotificationData* entry = GetData(Category::SlotGroupOpen, number, -1)) {
        entry->on.Set(false);
      }
    }
    return;
  }
  const auto pass = [this, prices](const engine::BigInteger& money) {
    for (const auto& [number, price] : prices) {
      if (NotificationData* entry = GetData(Category::SlotGroupOpen, number, -1)) {
        // Having exactly the price is enough: 500 money against a cost of 500 turns the flag on.
        entry->on.Set(money >= price);
      }
    }
  };
  // SubscribeSkipFirst leaves out the current value, so the same lambda is called by hand straight
  // after to set the starting flags.
  slotGroupOpenMoneyDisposable = mode->Money().SubscribeSkipFirst(pass);
  pass(mode->Money().Value());
}

// On when no slot is below the stage's top level. Nothing is subscribed here, so a slot that
// levels up is noticed only when this category is updated again.
void GameNotificationSystem::UpdateNextStageOpen() {
  NotificationData* entry = GetData(Category::NextStageOpen, -1, -1);
  IUserDataMode* mode = CurMode();
  if (entry == nullptr || mode == nullptr) {
    return;
  }
  const int top = TopLevel();
  // One slot below the top is enough to clear this; null slots are passed over. With a top of 25,
  // levels 25, 25 and 24 give off, and three slots at 25 give on.
  bool allTop = true;
  for (const auto& [number, slot] : mode->GetStageData().SlotState) {
    if (slot && slot->LevelProperty.Value() < top) {
      allTop = false;
    }
  }
  entry->on.Set(allTop);
}

// Turns the flag on if at least one upgrade of this stage is both unbought and affordable at the
// reduced price. The reduction is read again on every call, so a buff that has just been added
// counts at once.
void GameNotificationSystem::CheckStageUpgrade() {
  NotificationData* entry = GetData(Category::EnableStageUpgrade, -1, -1);
  GameRoot* root = GameRoot::Instance();
  IUserDataMode* mode = CurMode();
  const Varnholt::Tables* tables = MasterData();
  if (entry == nullptr || root == nullptr || mode == nullptr || tables == nullptr) {
    return;
  }
  const int stage = mode->GetStageData().StageIdx;
  const auto& bought = mode->UpdatedData();
  const float reduction = root->BuffSystem().GetCostumeValue(
      BuffSystem::BuffType::StageUpgradePrice, BuffSystem::BuffTarget::None);
  const engine::BigInteger& money = mode->Money().Value();
  bool affordable = false;
  // Runs on every change of money: a row's price (stored as bytes) is read only for the rows
  // of this stage that are still to buy.
  const auto consider = [&](const auto& row) {
    // Purchases are recorded by their order number, not by table row. Once one affordable row is
    // found, the remaining rows are left at this first test and no further price is read.
    if (affordable || row.stage() != stage ||
        std::find(bought.begin(), bought.end(), row.order()) != bought.end()) {
      return;
    }
    affordable = ReducedPrice(row.cost(), reduction) <= money;
  };
  // Event mode has its own upgrade table. Its row type differs from the main one, which is why
  // consider is a generic lambda.
  if (root->CurGameType == GameType::Event) {
    if (const auto* rows = tables->GetTable<Varnholt::EventStageUpgrade>()) {
      for (const auto& row : rows->DataList()) {
        consider(row);
      }
    }
  } else if (const auto* rows = tables->GetTable<Varnholt::StageUpgrade>()) {
    for (const auto& row : rows->DataList()) {
      consider(row);
    }
  }
  entry->on.Set(affordable);
}

// Three things can change the answer: money, a purchase added to UpdatedData, and a new price
// buff. Each one repeats the full check instead of adjusting the flag.
void GameNotificationSystem::UpdateEnableStageUpgrade() {
  stageUpgradeMoneyDisposable.Dispose();
  stageUpgradeDisposable.Dispose();
  stageUpgradeBuffDisposable.Dispose();
  GameRoot* root = GameRoot::Instance();
  IUserDataMode* mode = CurMode();
  if (GetData(Category::EnableStageUpgrade, -1, -1) == nullptr || root == nullptr ||
      mode == nullptr) {
    return;
  }
  stageUpgradeMoneyDisposable =
      mode->Money().SubscribeSkipFirst([this](const engine::BigInteger&) { CheckStageUpgrade(); });
  stageUpgradeDisposable = mode->UpdatedData().ObserveAdd(
      [this](const engine::ListAddEvent<int>&) { CheckStageUpgrade(); });
  stageUpgradeBuffDisposable = root->BuffSystem().buffInfos.ObserveAdd(
      [this](const engine::ListAddEvent<BuffSystem::BuffPtr>& event) {
        // Other kinds of buff cannot change the price, so they do not cause a scan of the table.
        if (event.value && event.value->BuffType == BuffSystem::BuffType::StageUpgradePrice) {
          CheckStageUpgrade();
        }
      });
  CheckStageUpgrade();
}

void GameNotificationSystem::UpdateEnableSlotUpgrade() {
  slotUpgradeMoneyDisposable.Dispose();
  IUserDataMode* mode = CurMode();
  const Varnholt::Tables* tables = MasterData();
  const auto* machines = tables ? tables->GetTable<Varnholt::StageMachine>() : nullptr;
  if (mode == nullptr || machines == nullptr) {
    return;
  }
  // The callback keeps shared ownership of the slots, so they stay alive as long as the
  // subscription does.
  std::vector<std::shared_ptr<SlotData>> slots;
  for (const auto& [number, slot] : mode->GetStageData().SlotState) {
    if (slot) {
      slots.push_back(slot);
    }
  }
  const int top = TopLevel();
  const auto pass = [this, slots, top, machines](const engine::BigInteger& money) {
    for (const auto& slot : slots) {
      NotificationData* entry = GetData(Category::EnableSlotUpgrade, slot->SlotGroup, -1);
      if (entry == nullptr) {
        continue;
      }
      // The level is read on each pass and not captured, so the price follows the slot as it is
      // upgraded. The top level stays fixed until the category is updated again.
      const int level = slot->LevelProperty.Value();
      const Varnholt::StageMachineAlreadyData* data =
          Varnholt::StageMachineExtention::GetUpgradeData(*machines, slot->SlotGroup, level);
      // A level without a row in the derived table cannot be bought: off.
      entry->on.Set(level < top && data != nullptr && money >= data->UpgradePrice);
    }
  };
  slotUpgradeMoneyDisposable = mode->Money().SubscribeSkipFirst(pass);
  pass(mode->Money().Value());
}

// Shows the badge while no boost is running, hence the negation. Subscribe is used without
// skipping the first value, so the flag is set from the current state and no separate first pass
// is needed. The subscription lives in the group that Create clears.
void GameNotificationSystem::UpdateBoostEnabled() {
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  disposables.Add(root->BoostSystem().IsBoost.Subscribe([this](bool boosting) {
    if (NotificationData* entry = GetData(Category::BoostEnabled, -1, -1)) {
      entry->on.Set(!boosting);
    }
  }));
}

// One costume that can merge is enough, so the search stops at the first. Null records are skipped
// and an empty collection gives off.
void GameNotificationSystem::CheckCostumeMerge() {
  NotificationData* entry = GetData(Category::EnableCostumeMerge, -1, -1);
  GameRoot* root = GameRoot::Instance();
  if (entry == nullptr || root == nullptr) {
    return;
  }
  bool any = false;
  for (const auto& owned : root->UserData().CostumeData) {
    if (owned && ProjectUtility::isEnableMerge(owned->CostumeGrade, owned->CostumeIdx)) {
      any = true;
      break;
    }
  }
  entry->on.Set(any);
}

// The list events cover costumes gained and lost. A grade change inside an owned costume raises
// neither, so that case comes in through the handler set in Create.
void GameNotificationSystem::UpdateEnableCostumeMerge() {
  costumeAddDisposable.Dispose();
  costumeDelDisposable.Dispose();
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  auto& costumes = root->UserData().CostumeData;
  costumeAddDisposable = costumes.ObserveAdd([this](const auto&) { CheckCostumeMerge(); });
  costumeDelDisposable = costumes.ObserveRemove([this](const auto&) { CheckCostumeMerge(); });
  CheckCostumeMerge();
}

// Answers two questions in turn: does the player own something better than a worn costume on the
// same part, and if not, is there a part left bare that an owned costume would fit? Either one
// turns the single flag on.
void GameNotificationSystem::CheckBetterCostume() {
  NotificationData* entry = GetData(Category::BetterCostume, -1, -1);
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  const UserDataSystem& user = root->UserData();
  bool result = false;
  std::vector<int> partsSeen;
  for (const int id : user.EquipCostumes) {
    // Worn costumes are stored as ids. An id that matches no owned costume is skipped, and its
    // part is not marked as seen.
    const CostumeData* worn = user.FindOwnedCostume(id).get();
    if (worn == nullptr) {
      continue;
    }
    const int part = CostumeParts(worn->CostumeIdx);
    partsSeen.push_back(part);
    for (const auto& other : user.CostumeData) {
      if (!other || CostumeParts(other->CostumeIdx) != part) {
        continue;
      }
      // Grade decides first and level only breaks a tie. Against a worn grade 3, level 10, a grade
      // 4 at level 1 is better and so is a grade 3 at level 11. The worn costume is in this list
      // too, but it cannot beat itself.
      if (other->CostumeGrade > worn->CostumeGrade ||
          (other->CostumeGrade == worn->CostumeGrade && other->CostumeLevel > worn->CostumeLevel)) {
        result = true;
        break;
      }
    }
    if (result) {
      break;
    }
  }
  // A free part with a costume to put on it.
  constexpr std::size_t kMostWithAFreePart = 2;
  // There are three parts, so with three costumes equipped there is no free one to look for.
  if (!result && user.EquipCostumes.Count() <= kMostWithAFreePart) {
    for (int part = 1; part <= 3 && !result; ++part) {
      if (std::find(partsSeen.begin(), partsSeen.end(), part) != partsSeen.end()) {
        continue;
      }
      for (const auto& owned : user.CostumeData) {
        if (owned && CostumeParts(owned->CostumeIdx) == part) {
          result = true;
          break;
        }
      }
    }
  }
  if (entry != nullptr) {
    entry->on.Set(result);
  }
}

// Both lists are watched in both directions: owning or losing a costume changes what is available,
// and putting one on or taking it off changes what it is compared with.
void GameNotificationSystem::UpdateBetterCostume() {
  compareCostumeAddDisposable.Dispose();
  compareCostumeDelDisposable.Dispose();
  equipCostumeAddDisposable.Dispose();
  equipCostumeDelDisposable.Dispose();
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  compareCostumeAddDisposable =
      user.CostumeData.ObserveAdd([this](const auto&) { CheckBetterCostume(); });
  compareCostumeDelDisposable =
      user.CostumeData.ObserveRemove([this](const auto&) { CheckBetterCostume(); });
  equipCostumeAddDisposable =
      user.EquipCostumes.ObserveAdd([this](const auto&) { CheckBetterCostume(); });
  equipCostumeDelDisposable =
      user.EquipCostumes.ObserveRemove([this](const auto&) { CheckBetterCostume(); });
  CheckBetterCostume();
}

// Off when the item is missing from the player's list as well as when its count is 0, so a removed
// item needs no case of its own. Only the first record with this index is looked at.
void GameNotificationSystem::CheckItem(int itemIdx) {
  NotificationData* entry = GetData(Category::HaveItem, itemIdx, -1);
  GameRoot* root = GameRoot::Instance();
  if (entry == nullptr || root == nullptr) {
    return;
  }
  bool have = false;
  for (const auto& item : root->UserData().ItemData) {
    if (item && item->ItemIdx == itemIdx) {
      have = item->CountProperty.Value() > 0;
      break;
    }
  }
  entry->on.Set(have);
}

// Counts are watched along two paths: items already owned are subscribed in the loop below, and
// items gained later are subscribed when their add event arrives.
void GameNotificationSystem::UpdateHaveItem() {
  itemAddDisposable.Dispose();
  itemDelDisposable.Dispose();
  GameRoot* root = GameRoot::Instance();
  if (root == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  itemAddDisposable = user.ItemData.ObserveAdd(
      [this](const engine::ListAddEvent<std::shared_ptr<ItemData>>& event) {
        if (!event.value) {
          return;
        }
        // The callback captures the index by value and CheckItem searches for the item again, so
        // the watch does not hold on to the item record.
        const int idx = event.value->ItemIdx;
        disposables.Add(event.value->CountProperty.Subscribe([this, idx](int) { CheckItem(idx); }));
        CheckItem(idx);
      });
  itemDelDisposable = user.ItemData.ObserveRemove(
      [this](const engine::ListRemoveEvent<std::shared_ptr<ItemData>>& event) {
        if (event.value) {
          CheckItem(event.value->ItemIdx);
        }
      });
  const Varnholt::Tables* tables = MasterData();
  const auto* infos = tables ? tables->GetTable<Varnholt::ItemInfo>() : nullptr;
  if (infos == nullptr) {
    return;
  }
  for (const Varnholt::ItemInfoData& row : infos->DataList()) {
    const int idx = row.idx();
    for (const auto& item : user.ItemData) {
      if (item && item->ItemIdx == idx) {
        disposables.Add(item->CountProperty.Subscribe([this, idx](int) { CheckItem(idx); }));
        // Stops at the first record because CheckItem also reads the count of the first match.
        break;
      }
    }
    CheckItem(idx);
  }
}

// Compares the time since the other mode's last login with the configured maximum, in seconds. A
// false result covers both "not yet" and "cannot be known", such as a missing define row.
bool GameNotificationSystem::OppositeAwayLongEnough() const {
  GameRoot* root = GameRoot::Instance();
  const Varnholt::Tables* tables = MasterData();
  const auto* define = tables ? tables->GetTable<Varnholt::Define>() : nullptr;
  const Varnholt::DefineData* maxRow =
      define ? define->GetData("offline_reward_max_time") : nullptr;
  if (root == nullptr || maxRow == nullptr) {
    return false;
  }
  UserDataSystem& user = root->UserData();
  // In the main game the other mode is the event; for any other game type it is the main game. The
  // casts give both branches of the conditional one common pointer type.
  const IUserDataMode* other = root->CurGameType == GameType::Main
                                   ? static_cast<const IUserDataMode*>(user.eventData.get())
                                   : static_cast<const IUserDataMode*>(user.mainData.get());
  // A mode never left (or reset by an event's end) has no offline time to have earned.
  if (other == nullptr || other->LastLoginTime().Ticks() == 0) {
    return false;
  }
  // Ticks are divided as doubles, so fractions of a second are kept. With a maximum of 7200,
  // 7199.5 seconds is too short and exactly 7200 is enough.
  const double elapsed =
      static_cast<double>(TimeSystem::GetCurTime().Ticks() - other->LastLoginTime().Ticks()) /
      static_cast<double>(engine::DateTime::kTicksPerSecond);
  return elapsed >= static_cast<double>(maxRow->value());
}

void GameNotificationSystem::UpdateOppositeGameTypeOfflineBoost() {
  NotificationData* entry = GetData(Category::OppositeGameTypeOfflineBoost, -1, -1);
  GameRoot* root = GameRoot::Instance();
  if (entry == nullptr || root == nullptr || root->CurGameType == GameType::None) {
    return;
  }
  // From the main game, the badge would point to an event; it stays off while none can be entered
  // or a new one is awaited. From the event side this test is skipped, since the other mode is the
  // main game.
  if (root->CurGameType == GameType::Main &&
      (!root->EventSystem().isEnableEnter() || root->EventSystem().isWaitNewEvent())) {
    entry->on.Set(false);
    return;
  }
  UserDataSystem& user = root->UserData();
  const IUserDataMode* other = root->CurGameType == GameType::Main
                                   ? static_cast<const IUserDataMode*>(user.eventData.get())
                                   : static_cast<const IUserDataMode*>(user.mainData.get());
  // Tested here as well because OppositeAwayLongEnough returns a plain false for this case too,
  // and the code below would then start polling for a mode that has no login time to measure from.
  if (other == nullptr || other->LastLoginTime().Ticks() == 0) {
    entry->on.Set(false);
    return;
  }
  if (OppositeAwayLongEnough()) {
    entry->on.Set(true);
    return;
  }
  // Time passing raises no event, so the remaining wait is handed to UpdateOneSeconds by counting
  // one pending check.
  ++ActionUpdateOneSecond;
}

void GameNotificationSystem::CheckOppositeGameTypeOfflineBoost() {
  if (!OppositeAwayLongEnough()) {
    return;
  }
  if (NotificationData* entry = GetData(Category::OppositeGameTypeOfflineBoost, -1, -1)) {
    entry->on.Set(true);
  }
  // The condition has been met, so this pending check retires itself and the polling ends when the
  // count reaches 0.
  --ActionUpdateOneSecond;
}

void GameNotificationSystem::UpdateOneSeconds() {
  // The count is copied first because each check may lower it during the loop. With one check
  // pending, it runs once whether or not it retires.
  for (int copies = ActionUpdateOneSecond; copies > 0; --copies) {
    CheckOppositeGameTypeOfflineBoost();
  }
}

// The same answer for every category, in line with Create, which makes only Once entries. The cast
// just marks the parameter as used.
bool GameNotificationSystem::IsPassive(NotificationCategory category) const {
  static_cast<void>(category);
  return false;
}

// Sets a flag from outside the update rules. The search goes by targetIdx alone and stops at the
// first match; an unknown target changes nothing. A later recomputation of the category can
// overwrite the value.
void GameNotificationSystem::ChangeOnceNotification(NotificationCategory category, bool value,
                                                    int targetIdx) {
  const auto found = notifications.find(category);
  if (found == notifications.end()) {
    return;
  }
  for (const DataPtr& entry : found->second) {
    if (entry->targetIdx == targetIdx) {
      entry->on.Set(value);
      return;
    }
  }
}

void GameNotificationSystem::CheckChangeOnceNotification(NotificationCategory category, bool value,
                                                         int targetIdx) {
  const auto found = notifications.find(category);
  if (found == notifications.end()) {
    return;
  }
  for (const DataPtr& entry : found->second) {
    if (entry->targetIdx == targetIdx) {
      // Can turn a flag on but not off: true makes it on, while false leaves it as it was. Use
      // ChangeOnceNotification to clear one.
      entry->on.Set(entry->on.Value() || value);
      return;
    }
  }
}
