/*
 * Estimates how long a stage takes to clear by arithmetic, without running the game. SimulateStage
 * reads the tables into a Floor and its Rules, then keeps buying the cheapest thing on offer,
 * adding the time needed to earn its price. IncomePerSecond gives the earning rate for the floor
 * as it stands, so each purchase must be applied to the Floor before the next rate is taken.
 * PrintReport runs this for each stage row and prints the results as tables.
 */
#include "economy_model.h"

#include <fmt/core.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string_view>

#include "masterdata/all_tables.h"
#include "masterdata/derived/stage_machine_extention.h"
#include "masterdata/tables.h"

namespace economy {

namespace {

constexpr int kDiner = 1;
constexpr int kWorkWithCooldown = 2;
constexpr int kOpenGroup = 304;  // stage-upgrade effect: one more customer group
// The machine upgrade widget pays this many gems at each step level when the stage's bonus_gem
// is above 0.
constexpr int kStepBonusGems = 2;

// One machine of the stage. Its level rises with purchases, while production and multiplier are
// changed in place by upgrades, so they hold the combined effect of those bought so far.
struct Line {
  int num = 0;
  int level = 0;  // 0 = not installed yet
  double install = 0;
  double production = 0;  // seconds, after production-time upgrades
  int workType = 1;
  double multiplier = 1;
};

// What the player's purchases change during a run. The chefs stay out of the income formula when
// diner is set, since the cashiers do the cooking there.
struct Floor {
  std::vector<Line> lines;
  int cashiers = 1;
  int chefs = 1;
  double cashierSpeed = 1;
  double chefSpeed = 1;
  double guests = 0;
  double cars = 0;
  double groups = 0;
  bool diner = false;
};

// Values fixed for the whole run. Times are in seconds, and slotAdd holds the machine levels at
// which one more copy appears.
struct Rules {
  double orderTime = 2;
  double workTime = 2;
  double guestSpeed = 1.5;
  int slotMax = 1;
  std::vector<int> slotAdd;
};

// The fallback stands in for a missing row only; a stored 0 is returned as 0. The table holds
// whole numbers, so speeds are kept in hundredths and divided by the callers: 150 becomes 1.5.
int DefineValue(const Varnholt::Define& define, std::string_view key, int fallback) {
  const Varnholt::DefineData* row = define.GetData(key);
  return row != nullptr ? row->value() : fallback;
}

// A machine starts with one copy and gains one for each slotAdd level it has reached, up to
// slotMax. With slotAdd {10, 25}, level 12 gives 2 copies and level 25 gives 3, or 2 if slotMax is
// 2. The order of slotAdd does not matter.
int Copies(const Rules& rules, int level) {
  int copies = 1;
  for (int add : rules.slotAdd)
    copies += add <= level ? 1 : 0;
  return std::min(copies, rules.slotMax);
}

double ValueAt(const Varnholt::StageMachine& table, const Line& line) {
  const auto* entry = Varnholt::StageMachineExtention::GetUpgradeData(table, line.num, line.level);
  return entry != nullptr ? entry->ObjectValue.ToDouble() : 0.0;
}

// The price is looked up at the current level and is what the step to the next level costs, so it
// must be read before the level is raised.
double PriceAt(const Varnholt::StageMachine& table, const Line& line) {
  const auto* entry = Varnholt::StageMachineExtention::GetUpgradeData(table, line.num, line.level);
  return entry != nullptr ? entry->UpgradePrice.ToDouble() : 0.0;
}

// Money per second in the steady state: the smallest of what the cashiers, the chefs, the
// machine copies and the guests on the floor can turn over, times the mean portion value.
double IncomePerSecond(const Varnholt::StageMachine& table, const Floor& floor,
                       const Rules& rules) {
  double portionsPerOrder = 0;  // summed over lines, each line chosen uniformly
  double valueSum = 0;
  double cookSum = 0;
  int open = 0;
  for (const Line& line : floor.lines) {
    if (line.level == 0)
      continue;
    const int copies = Copies(rules, line.level);
    // The mean of a uniform choice from 1 to copies: 3 copies give (3 + 1) / 2 = 2 portions.
    const double n = (copies + 1) / 2.0;  // a guest orders 1..copies portions
    // At a cooldown machine the cat is held for the work time only; the production time passes
    // without it and is counted in the machine's busy time further down.
    const double cook = line.workType == kWorkWithCooldown ? rules.workTime : line.production;
    portionsPerOrder += n;
    valueSum += n * ValueAt(table, line) * line.multiplier;
    cookSum += n * cook;
    ++open;
  }
  // Besides being the right income for a floor without machines, this keeps the divisions below
  // from dividing by zero.
  if (open == 0)
    return 0;
  // The value and cook means are weighted by portions, not by lines. Two lines with 1 and 2
  // portions per order give nBar = 3 / 2 = 1.5, and the second line counts twice as much in both
  // means.
  const double nBar = portionsPerOrder / open;
  const double meanValue = valueSum / portionsPerOrder;
  const double meanCook = cookSum / portionsPerOrder;
  const double cashierLeg = kCashierLeg / floor.cashierSpeed;
  const double chefLeg = kChefLeg / floor.chefSpeed;

  // Staff: seconds of cat work per portion.
  double staffRate = 0;
  if (floor.diner) {
    // In a diner the cashier walks to the guest, takes the order, then for each portion walks both
    // ways and cooks. With a leg of 1, an order time of 2, 2 portions and a cook time of 3, that
    // is 1 + 2 + 2 * (2 + 3) = 13 seconds, so one cashier turns over 2 / 13 portions a second.
    const double perOrder = cashierLeg + rules.orderTime + nBar * (2 * cashierLeg + meanCook);
    staffRate = floor.cashiers * nBar / perOrder;
  } else {
    // Elsewhere the cashiers only take orders and carry portions while the chefs fetch and cook,
    // so the two groups work side by side and the slower one sets the staff rate.
    const double perOrder = cashierLeg + rules.orderTime + nBar * 2 * cashierLeg;
    const double cashierRate = floor.cashiers * nBar / perOrder;
    const double chefRate = floor.chefs / (2 * chefLeg + meanCook);
    staffRate = std::min(cashierRate, chefRate);
  }

  // Machines: orders spread evenly over the lines, so the slowest line caps the whole floor.
  double machineRate = std::numeric_limits<double>::max();
  const double reserveWalk = floor.diner ? cashierLeg : chefLeg;
  for (const Line& line : floor.lines) {
    if (line.level == 0)
      continue;
    const int copies = Copies(rules, line.level);
    const double n = (copies + 1) / 2.0;
    const double busy =
        line.workType == kWorkWithCooldown ? rules.workTime + line.production : line.production;
    const double lineRate = copies / (busy + reserveWalk);
    // A line receives n / portionsPerOrder of all portions, so its own rate is scaled up to the
    // whole floor's. With lines of n = 1 and n = 2 the first gets a third: if it can make 0.2 a
    // second, the floor can turn over at most 0.6.
    machineRate = std::min(machineRate, lineRate * portionsPerOrder / n);
  }

  // Guests: each one walks in, orders, waits for its portions one delivery at a time, leaves.
  const double trip =
      floor.diner ? 2 * cashierLeg + meanCook : 2 * chefLeg + meanCook + 2 * cashierLeg;
  // The trip already covers the first portion with its cooking; each further portion adds just the
  // cashier's two legs, as it is prepared while the others are carried.
  const double serve = cashierLeg + rules.orderTime + trip + (nBar - 1) * 2 * cashierLeg;
  const double walkIns = floor.guests + floor.groups * kGroupSize;
  double guestRate = 0;
  // Each guest on the floor brings nBar portions per full visit, walking included, so the rate is
  // guests times portions over the length of a visit. Cars add theirs with a path length of their
  // own. With neither, the rate stays 0 and the floor earns nothing.
  if (walkIns > 0)
    guestRate += walkIns * nBar / (kGuestPath / rules.guestSpeed + serve);
  if (floor.cars > 0)
    guestRate += floor.cars * nBar / (kCarPath / rules.guestSpeed + serve);

  const double rate = std::min({staffRate, machineRate, guestRate});
  return rate * meanValue;
}

// Target is a machine number and matters for types 101 and 201 only. Values of 101 and 102 are
// plain factors, while 201, 501 and 502 are percentages: 80 turns a production time of 10 into 8,
// and 120 makes a cat 1.2 times as fast. Factors multiply when several are bought; head counts add
// up.
void ApplyUpgrade(Floor& floor, int type, int target, int value) {
  switch (type) {
    case 101:
      for (Line& line : floor.lines)
        line.multiplier *= line.num == target ? value : 1;
      break;
    case 102:
      for (Line& line : floor.lines)
        line.multiplier *= value;
      break;
    case 201:
      for (Line& line : floor.lines)
        line.production *= line.num == target ? value / 100.0 : 1.0;
      break;
    case 301:
      floor.guests += value;
      break;
    case 303:
      floor.cars += value;
      break;
    case kOpenGroup:
      // One group is added whatever the row's value is.
      floor.groups += 1;
      break;
    case 401:
      floor.cashiers += value;
      break;
    case 402:
      floor.chefs += value;
      break;
    case 501:
      floor.cashierSpeed *= value / 100.0;
      break;
    case 502:
      floor.chefSpeed *= value / 100.0;
      break;
    default:  // 302 (a desk) adds seats, not guests: no change in this model
      break;
  }
}

// A bought upgrade is flagged and not removed, so an index chosen during the search still points
// at the same upgrade when it is applied.
struct Upgrade {
  int type = 0;
  int target = 0;
  int value = 0;
  double cost = 0;
  bool bought = false;
};

// A template because the main and the event upgrades are separate table types with the same
// accessors. A missing table gives an empty list, and the stage is then played without upgrades.
template <class TUpgradeTable>
std::vector<Upgrade> UpgradesOf(const TUpgradeTable* table, int stage) {
  std::vector<Upgrade> out;
  if (table == nullptr)
    return out;
  for (const auto& row : table->DataList()) {
    if (row.stage() == stage) {
      out.push_back({row.ability_type(), row.ability_target(), row.ability_value(),
                     row.cost().ToDouble(), false});
    }
  }
  return out;
}

// Thousands as K, M, B, T, then two letters aa, ab, ... az, ba, ... so late stages stay short.
std::string Money(double value) {
  static constexpr const char* kNamed[] = {"", "K", "M", "B", "T"};
  constexpr int kNamedCount = 5;
  constexpr int kLetters = 26;
  // The last unit is "zz": 5 named units and 26 * 26 pairs, counted from 0, end at 680. A larger
  // value keeps that unit and grows in digits instead of running past the letters.
  constexpr int kLastUnit = kNamedCount + kLetters * kLetters - 1;
  int unit = 0;
  while (value >= 1000 && unit < kLastUnit) {
    value /= 1000;
    ++unit;
  }
  if (unit == 0)
    return fmt::format("{:.0f}", value);
  if (unit < kNamedCount)
    return fmt::format("{:.2f}{}", value, kNamed[unit]);
  // Unit 5 gives pair 0, "aa"; unit 31 gives pair 26, which splits into 1 and 0, "ba".
  const int pair = unit - kNamedCount;
  return fmt::format("{:.2f}{}{}", value, static_cast<char>('a' + pair / kLetters),
                     static_cast<char>('a' + pair % kLetters));
}

}  // namespace

// The cleared flag is set only at the very end, so each early return hands back a result that has
// not been marked as cleared.
StageResult SimulateStage(const Varnholt::Tables& tables, int stage, bool eventPlay) {
  StageResult result;
  result.stage = stage;
  const auto* machines = tables.GetTable<Varnholt::StageMachine>();
  const auto* stages = tables.GetTable<Varnholt::StageSet>();
  const auto* define = tables.GetTable<Varnholt::Define>();
  const Varnholt::StageSetData* set = stages ? stages->GetData(stage) : nullptr;
  if (machines == nullptr || set == nullptr || define == nullptr)
    return result;
  if (Varnholt::StageMachineExtention::CalculateUpgradeTable(*machines, tables, stage, eventPlay))
    return result;

  Rules rules;
  rules.orderTime = DefineValue(*define, "crew_order_time", 2);
  rules.workTime = DefineValue(*define, "machine_work_time", 2);
  rules.guestSpeed = DefineValue(*define, "customer_move_speed", 150) / 100.0;
  rules.slotMax = set->machine_slot_max();
  for (const auto& row : define->DataList()) {
    // The key part "machine_slot_add" also occurs inside "event_machine_slot_add", so ordinary
    // play has to leave out the event rows explicitly or it would gain their copies too.
    const bool event = row.idx().find("event") != std::string::npos;
    if (eventPlay ? row.idx().find("event_machine_slot_add") != std::string::npos
                  : (row.idx().find("machine_slot_add") != std::string::npos && !event)) {
      rules.slotAdd.push_back(row.value());
    }
  }

  Floor floor;
  floor.diner = set->type() == kDiner;
  floor.chefs = floor.diner ? 0 : 1;
  const double crewSpeed = DefineValue(*define, "crew_move_speed", 150) / 100.0;
  floor.cashierSpeed = floor.chefSpeed = crewSpeed;
  // The customers list is read by position: guests, cars, groups. A shorter list leaves the
  // remaining counts at 0.
  floor.guests = set->customers().size() > 0 ? set->customers()[0] : 0;
  floor.cars = set->customers().size() > 1 ? set->customers()[1] : 0;
  floor.groups = set->customers().size() > 2 ? set->customers()[2] : 0;
  for (const auto& row : machines->DataList()) {
    if (row.stage() != stage)
      continue;
    floor.lines.push_back({row.machine_num(), 0, row.install_cost().ToDouble(),
                           static_cast<double>(row.manufacture_time()), row.work_type(), 1});
  }
  // The order by number is needed below: a machine opens once the one before it in the list is
  // installed, and the starting money is the price of the first.
  std::sort(floor.lines.begin(), floor.lines.end(),
            [](const Line& a, const Line& b) { return a.num < b.num; });
  result.type = set->type();
  result.machines = static_cast<int>(floor.lines.size());
  result.topLevel = set->machine_max_lv();

  std::vector<Upgrade> upgrades =
      eventPlay ? UpgradesOf(tables.GetTable<Varnholt::EventStageUpgrade>(), stage)
                : UpgradesOf(tables.GetTable<Varnholt::StageUpgrade>(), stage);
  result.upgradesTotal = static_cast<int>(upgrades.size());
  result.groupDesk = std::any_of(upgrades.begin(), upgrades.end(),
                                 [](const Upgrade& u) { return u.type == kOpenGroup; });
  const int piggyStep = DefineValue(*define, "piggybank_get_count", 0);
  const std::vector<int>& steps = Varnholt::StageMachineExtention::StepLevels();

  double money = 0;
  double seconds = 0;
  // A guest facing a floor without machines pays machine 1's install price when money is 0.
  if (!floor.lines.empty())
    money = floor.lines.front().install;
  constexpr int kMaxPurchases = 100000;
  for (int purchase = 0; purchase < kMaxPurchases; ++purchase) {
    enum class Kind { None, Level, Install, Upgrade } kind = Kind::None;
    std::size_t which = 0;
    double price = std::numeric_limits<double>::max();
    // Only the machines decide whether the stage is done. Upgrades still unbought do not hold up
    // the clear, so upgradesBought can end below upgradesTotal.
    bool done = true;
    for (std::size_t i = 0; i < floor.lines.size(); ++i) {
      const Line& line = floor.lines[i];
      if (line.level == 0) {
        done = false;
        // Lines open in number order: each install unlocks the next.
        if (kind != Kind::Install && (i == 0 || floor.lines[i - 1].level > 0) &&
            line.install < price) {
          kind = Kind::Install;
          which = i;
          price = line.install;
        }
        continue;
      }
      if (line.level >= result.topLevel)
        continue;
      done = false;
      const double p = PriceAt(*machines, line);
      if (p < price) {
        kind = Kind::Level;
        which = i;
        price = p;
      }
    }
    if (done)
      break;
    for (std::size_t i = 0; i < upgrades.size(); ++i) {
      // The comparison is strict, so at equal prices a machine purchase found above goes before an
      // upgrade, and the earlier entry goes before the later.
      if (!upgrades[i].bought && upgrades[i].cost < price) {
        kind = Kind::Upgrade;
        which = i;
        price = upgrades[i].cost;
      }
    }
    const double income = IncomePerSecond(*machines, floor, rules);
    double wait = 0;
    if (price > money) {
      if (income <= 0)
        return result;  // nothing earns and nothing is affordable: the stage cannot be won
      // The wait runs at the income from before the purchase. With a price of 100, 40 in hand and
      // 5 a second it is 60 / 5 = 12 seconds; what comes in during the tap itself is kept for the
      // next purchase.
      wait = (price - money) / income;
    }
    seconds += wait + kTapSeconds;
    money += (wait + kTapSeconds) * income - price;

    std::string what;
    switch (kind) {
      case Kind::Install:
        floor.lines[which].level = 1;
        what = fmt::format("machine {} installed", floor.lines[which].num);
        break;
      case Kind::Level: {
        Line& line = floor.lines[which];
        ++line.level;
        // Only step levels pay gems and get a row in the detail table; for other levels the text
        // stays empty and no step is recorded.
        if (std::find(steps.begin(), steps.end(), line.level) != steps.end()) {
          result.gems += set->bonus_gem() > 0 ? kStepBonusGems : 0;
          what = fmt::format("machine {} Lv.{}", line.num, line.level);
        }
        break;
      }
      case Kind::Upgrade:
        upgrades[which].bought = true;
        ++result.upgradesBought;
        result.piggyGems += piggyStep;
        ApplyUpgrade(floor, upgrades[which].type, upgrades[which].target, upgrades[which].value);
        break;
      case Kind::None:
        break;
    }
    // Taken after the purchase was applied, so a step's row shows the income that the purchase
    // leads to.
    const double after = IncomePerSecond(*machines, floor, rules) * 60;
    if (kind == Kind::Install && floor.lines[which].num == 1)
      result.firstIncome = after;
    if (!what.empty())
      result.steps.push_back({seconds / 60, what, after});
  }
  result.minutes = seconds / 60;
  result.lastIncome = IncomePerSecond(*machines, floor, rules) * 60;
  result.cleared = true;
  return result;
}

void PrintReport(const Varnholt::Tables& tables, bool detail) {
  const auto* stages = tables.GetTable<Varnholt::StageSet>();
  if (stages == nullptr)
    return;
  static constexpr const char* kTypes[] = {"?", "Diner", "Restaurant", "Drive-thru"};
  fmt::print(
      "| stage | type | machines | top Lv | upgrades | income/min at start | "
      "income/min at clear | clear time (min) | step gems | piggy gems |\n");
  fmt::print("|---|---|---|---|---|---|---|---|---|---|\n");
  std::vector<StageResult> results;
  for (const auto& row : stages->DataList()) {
    // Event stages are numbered above 10000.
    const bool eventPlay = row.stage() > 10000;
    StageResult r = SimulateStage(tables, row.stage(), eventPlay);
    // Any type outside 1 to 3 is mapped to entry 0, "?", which keeps the index within kTypes.
    const int type = r.type >= 1 && r.type <= 3 ? r.type : 0;
    fmt::print(
        "| {}{} | {}{} | {} | {} | {}/{} | {} | {} | {} | {} | {} |\n", row.stage(),
        eventPlay ? " (event)" : "", kTypes[type], r.groupDesk ? " + group desk" : "", r.machines,
        r.topLevel, r.upgradesBought, r.upgradesTotal, Money(r.firstIncome), Money(r.lastIncome),
        r.cleared ? fmt::format("{:.1f}", r.minutes) : std::string("never"), r.gems, r.piggyGems);
    // The results are kept for the detail tables, which follow in a second pass so that they do
    // not interrupt the summary. Moving is fine here because the row has already been printed.
    results.push_back(std::move(r));
  }
  if (!detail)
    return;
  for (const StageResult& r : results) {
    fmt::print("\nStage {}:\n\n| minute | reached | income/min |\n|---|---|---|\n", r.stage);
    for (const StepRow& s : r.steps)
      fmt::print("| {:.1f} | {} | {} |\n", s.minute, s.what, Money(s.incomePerMinute));
  }
}

}  // namespace economy
