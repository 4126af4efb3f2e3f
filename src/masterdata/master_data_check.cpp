/*
 * Cross-checks a set of master data tables and collects each problem as an error that names a
 * file, row and column. CheckMasterData makes one Checker for the call, and Run goes through the
 * groups of checks in turn, each adding to the shared errors_ list. A finding does not end the
 * run, so one pass can report problems from several tables. References are tested through the
 * tables' key lookups, so each table's Load must have run first; with an empty lookup, every
 * reference into that table would be reported.
 */
#include "masterdata/master_data_check.h"

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/time/date_time.h"
#include "masterdata/all_tables.h"
#include "masterdata/tables.h"

namespace Varnholt {

namespace {

// Reward layout shared by missions and packages: a Config::RewardType and the id it names.
constexpr int kRewardCurrency = 1;
constexpr int kRewardItem = 2;
constexpr int kRewardCostume = 3;
// Carries no id, so CheckReward accepts it without looking at idx or grade.
constexpr int kRewardNoAds = 99;
// Grades count from 1 up to and including this value, for costume rewards and for CostumeMerge
// rows alike.
constexpr int kTopCostumeGrade = 11;
// Stages start with guests, cars and customer groups: one count each.
constexpr std::size_t kStageCustomerCounts = 3;
// The shop shows a package's crossed-out price as price / (1 - show_off_value / 100).
constexpr int kFullDiscount = 100;
// ShopBoost rows of this type are timed income boosts.
constexpr int kBoostTokenType = 2;

// Keeps a reference to the table set, which must outlive the checker. One Checker serves one run,
// because Run moves the collected errors out.
class Checker {
 public:
  explicit Checker(const Tables& tables) : tables_(tables) {}

  TableErrors Run() {
    CheckDefine();
    CheckStages();
    CheckCostumes();
    CheckShop();
    CheckEvents();
    CheckHelpers();
    // errors_ is a member, so a plain return would copy the whole list; the move hands it to the
    // caller.
    return std::move(errors_);
  }

 private:
  template <class T>
  const T* Get() const {
    return tables_.GetTable<T>();
  }

  // row is the zero-based position in DataList, not the row's key: an event with idx 7 stored
  // first is reported at row 0.
  void Add(const char* file, std::size_t row, std::string column, std::string message) {
    errors_.push_back({file, static_cast<int>(row), std::move(column), std::move(message)});
  }
  // For problems that no stored row can be blamed for, such as a missing key or an empty table;
  // row -1 and an empty column mark that.
  void AddFile(const char* file, std::string message) {
    errors_.push_back({file, -1, "", std::move(message)});
  }

  // True when `id` names a row of T; otherwise reports it against the referring cell.
  template <class T>
  bool Refers(const char* tableName, int id, const char* file, std::size_t row,
              const std::string& column) {
    const T* table = Get<T>();
    // An absent table counts as a match, so one missing table does not bring an error for every
    // row that refers to it.
    if (table == nullptr || table->GetData(id) != nullptr)
      return true;
    Add(file, row, column, "no " + std::string(tableName) + " row has key " + std::to_string(id));
    return false;
  }

  void CheckReward(int type, int idx, int grade, const char* file, std::size_t row,
                   const std::string& typeColumn, const std::string& idxColumn,
                   const std::string& gradeColumn) {
    // The type decides which table idx is looked up in, and only costumes use the grade. Type 3
    // with idx 5 and grade 12 looks for CostumeInfo row 5 and also reports the grade, because 12
    // is above 11.
    switch (type) {
      case kRewardCurrency:
        Refers<Currency>("Currency", idx, file, row, idxColumn);
        break;
      case kRewardItem:
        Refers<ItemInfo>("ItemInfo", idx, file, row, idxColumn);
        break;
      case kRewardCostume:
        Refers<CostumeInfo>("CostumeInfo", idx, file, row, idxColumn);
        if (grade < 1 || grade > kTopCostumeGrade) {
          Add(file, row, gradeColumn,
              "costume grade " + std::to_string(grade) + " is outside 1.." +
                  std::to_string(kTopCostumeGrade));
        }
        break;
      case kRewardNoAds:
        break;
      default:
        // 0 or below marks an empty reward slot.
        if (type > 0)
          Add(file, row, typeColumn, "unknown reward type " + std::to_string(type));
        break;
    }
  }

  void CheckDefine() {
    const Define* define = Get<Define>();
    if (define == nullptr)
      return;
    for (std::string_view key : RequiredDefineKeys()) {
      if (define->GetData(key) == nullptr) {
        // A key that is missing has no row to point at, so the error goes to the file as a whole.
        AddFile("Define.json", "required key \"" + std::string(key) + "\" has no row");
      }
    }
    // Readers divide by these.
    for (std::string_view key : {"piggybank_full_count", "offline_reward_max_time"}) {
      // A key without a row is passed over here, as there is no value to test.
      const DefineData* row = define->GetData(key);
      if (row != nullptr && row->value() <= 0) {
        Add("Define.json", RowIndex(*define, row), "value",
            "\"" + std::string(key) + "\" must be above 0");
      }
    }
    // The step scan stops at the first value above a stage's top level, so the family must
    // rise in stored order or later steps are never seen.
    int previous = 0;
    // Keeps the opening step from being compared with the starting 0, which is not a stored value.
    bool first = true;
    const auto& rows = define->DataList();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // A row belongs to the family when its key contains the family name anywhere, not just at
      // the start. CheckTopLevelIsStep picks its rows by the same test, and the two must stay
      // alike to judge the same steps.
      if (rows[i].idx().find(kMachineStepFamily) == std::string::npos)
        continue;
      // Equal neighbours are reported too, since steps must strictly rise.
      if (!first && rows[i].value() <= previous) {
        Add("Define.json", i, "value",
            std::string(kMachineStepFamily) + " steps must rise in stored order: " +
                std::to_string(rows[i].value()) + " after " + std::to_string(previous));
      }
      // Moves on even after an error, so each step is held against its stored neighbour: 10, 50,
      // 25, 40 reports only the 25.
      previous = rows[i].value();
      first = false;
    }
    if (const ShopBoost* boosts = Get<ShopBoost>()) {
      // The value of this Define row is itself a ShopBoost key, so it is followed like a reference
      // column.
      if (const DefineData* row = define->GetData("event_tutorial_end_booster_reward")) {
        if (boosts->GetData(row->value()) == nullptr) {
          Add("Define.json", RowIndex(*define, row), "value",
              "no ShopBoost row has key " + std::to_string(row->value()));
        }
      }
    }
    // These three values are Suitcase keys. As with the booster, a Define key without a row is
    // skipped and only a value that names no Suitcase row is reported.
    if (const Suitcase* suitcases = Get<Suitcase>()) {
      for (std::string_view key :
           {"shop_ad_suitcase_idx1", "shop_ad_suitcase_idx2", "shop_ad_suitcase_idx3"}) {
        const DefineData* row = define->GetData(key);
        if (row != nullptr && suitcases->GetData(row->value()) == nullptr) {
          Add("Define.json", RowIndex(*define, row), "value",
              "no Suitcase row has key " + std::to_string(row->value()));
        }
      }
    }
  }

  // Gets a row's position by subtracting the start of the stored list, so the pointer must be
  // non-null and point into this same table's DataList, as pointers from GetData do. A pointer to
  // the third row gives 2.
  template <class TTable, class Row>
  static std::size_t RowIndex(const TTable& table, const Row* row) {
    return static_cast<std::size_t>(row - table.DataList().data());
  }

  // Judges each StageSet row by itself first, then gathers machine numbers per stage and holds
  // them against the stage list. StageUpgrade references come last, once both other tables are
  // known to be present.
  void CheckStages() {
    const StageSet* stages = Get<StageSet>();
    const StageMachine* machines = Get<StageMachine>();
    const Define* define = Get<Define>();
    if (stages != nullptr) {
      const auto& rows = stages->DataList();
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const StageSetData& stage = rows[i];
        Refers<Region>("Region", stage.region(), "StageSet.json", i, "region");
        // An id of 0 or below is not looked up, so a stage may leave this column without an item.
        if (stage.clear_reward_suitcasekey_idx() > 0) {
          Refers<ItemInfo>("ItemInfo", stage.clear_reward_suitcasekey_idx(), "StageSet.json", i,
                           "clear_reward_suitcasekey_idx");
        }
        if (stage.customers().size() != kStageCustomerCounts) {
          Add("StageSet.json", i, "customers",
              "needs 3 counts (guests, cars, groups), has " +
                  std::to_string(stage.customers().size()));
        }
        // The step test needs a level of at least 1: a top level of 0 would equal its starting
        // lastStep of 0 and pass.
        if (stage.machine_max_lv() < 1) {
          Add("StageSet.json", i, "machine_max_lv", "must be 1 or more");
        } else if (define != nullptr) {
          CheckTopLevelIsStep(*define, stage, i);
        }
      }
    }
    if (machines == nullptr)
      return;
    std::map<int, std::vector<int>> numbersByStage;
    const auto& rows = machines->DataList();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const StageMachineData& machine = rows[i];
      // A machine whose stage has no row is reported and left out, so numbersByStage holds only
      // numbers that can be matched to a stage.
      if (Refers<StageSet>("StageSet", machine.stage(), "StageMachine.json", i, "stage")) {
        numbersByStage[machine.stage()].push_back(machine.machine_num());
      }
      Refers<Menu>("Menu", machine.menu_idx(), "StageMachine.json", i, "menu_idx");
    }
    if (stages == nullptr)
      return;
    // Machine n is line n of its stage, stored at position n - 1, so the numbers of a stage
    // must run 1, 2, ... without gaps.
    const auto& stageRows = stages->DataList();
    for (std::size_t i = 0; i < stageRows.size(); ++i) {
      // For a stage without machines the map's operator[] supplies an empty list. The list is
      // copied, so sorting leaves the gathered one as it was.
      auto numbers = numbersByStage[stageRows[i].stage()];
      // Stored order does not matter, only the set of numbers: 3, 1, 2 passes. After sorting, 1, 3
      // fails at the second place, where 2 is due, and 1, 2, 2 fails at the third, so gaps and
      // repeats are both caught.
      std::sort(numbers.begin(), numbers.end());
      // Starts false for an empty list, because the loop below would not run and the stage would
      // otherwise pass.
      bool contiguous = !numbers.empty();
      for (std::size_t n = 0; n < numbers.size(); ++n) {
        contiguous = contiguous && numbers[n] == static_cast<int>(n) + 1;
      }
      if (!contiguous) {
        Add("StageSet.json", i, "stage",
            numbers.empty() ? "stage " + std::to_string(stageRows[i].stage()) + " has no machines"
                            : "machine numbers of stage " + std::to_string(stageRows[i].stage()) +
                                  " must run from 1 without gaps");
      }
    }
    if (const StageUpgrade* upgrades = Get<StageUpgrade>()) {
      const auto& upgradeRows = upgrades->DataList();
      for (std::size_t i = 0; i < upgradeRows.size(); ++i) {
        Refers<StageSet>("StageSet", upgradeRows[i].stage(), "StageUpgrade.json", i, "stage");
      }
    }
  }

  // The upgrade table caches levels up to the highest step level of the stage and files the top
  // level's entry under that step; only when the top level is itself a step is every level
  // cached under its own number.
  void CheckTopLevelIsStep(const Define& define, const StageSetData& stage, std::size_t row) {
    int lastStep = 0;
    for (const DefineData& entry : define.DataList()) {
      if (entry.idx().find(kMachineStepFamily) == std::string::npos)
        continue;
      // Stopping here relies on the steps rising in stored order, which CheckDefine tests
      // separately. With steps 10, 25, 50 and a top level of 30 the scan stops at 50 with lastStep
      // 25, and 25 against 30 is reported; a top level of 25 would pass.
      if (entry.value() > stage.machine_max_lv())
        break;
      // Taking the maximum keeps the highest step seen even when a later one is lower.
      lastStep = std::max(lastStep, entry.value());
    }
    // With no step at or below the top level, lastStep is still 0 and the stage is reported.
    if (lastStep != stage.machine_max_lv()) {
      Add("StageSet.json", row, "machine_max_lv",
          "level " + std::to_string(stage.machine_max_lv()) + " is not a " +
              std::string(kMachineStepFamily) + " step (highest step: " + std::to_string(lastStep) +
              "), so some levels would have no upgrade entry");
    }
  }

  void CheckCostumes() {
    // A table that is absent is passed over; one that is present but has no rows is reported.
    if (const CostumeInfo* costumes = Get<CostumeInfo>();
        costumes && costumes->DataList().empty()) {
      AddFile("CostumeInfo.json", "needs at least one costume: suitcases draw from it");
    }
    if (const CostumeUpgrade* upgrades = Get<CostumeUpgrade>()) {
      const auto& rows = upgrades->DataList();
      for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].max_level() < 1)
          Add("CostumeUpgrade.json", i, "max_level", "must be 1 or more");
      }
    }
    if (const CostumeMerge* merges = Get<CostumeMerge>()) {
      // A merge shows the target and at most two ingredients.
      constexpr int kMergeIngredientSlots = 2;
      const auto& rows = merges->DataList();
      for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].costume_count() < 1 || rows[i].costume_count() > kMergeIngredientSlots)
          Add("CostumeMerge.json", i, "costume_count",
              "must be 1 or " + std::to_string(kMergeIngredientSlots));
        if (rows[i].costume_type_grade() < 1 || rows[i].costume_type_grade() > kTopCostumeGrade)
          Add("CostumeMerge.json", i, "costume_type_grade",
              "must be a grade from 1 to " + std::to_string(kTopCostumeGrade));
      }
    }
    const Suitcase* suitcases = Get<Suitcase>();
    if (suitcases == nullptr)
      return;
    const auto& rows = suitcases->DataList();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const SuitcaseData& box = rows[i];
      bool anyWeight = false;
      for (int grade = 1; grade <= SuitcaseData::kGradeCount; ++grade) {
        // Only grades with a positive weight need a CostumeUpgrade row; the others are skipped
        // before the lookup.
        if (box.GradeRatio(grade) <= 0)
          continue;
        anyWeight = true;
        // The grade number is the CostumeUpgrade key, and the column name is built from it: grade
        // 4 is reported under grade4_ratio.
        Refers<CostumeUpgrade>("CostumeUpgrade", grade, "Suitcase.json", i,
                               "grade" + std::to_string(grade) + "_ratio");
      }
      // The problem lies in the whole row, but an error names one column, so the first weight
      // stands for all of them.
      if (!anyWeight)
        Add("Suitcase.json", i, "grade1_ratio", "every grade weight is 0");
      // A value of 0 or below is not looked up, so only boxes that set a fixed grade need a
      // matching CostumeUpgrade row.
      if (box.fixed_grade() > 0) {
        Refers<CostumeUpgrade>("CostumeUpgrade", box.fixed_grade(), "Suitcase.json", i,
                               "fixed_grade");
      }
    }
  }

  // Tests only that the id is not empty; its form and whether another offer uses it are not looked
  // at.
  void CheckProductId(const char* file, std::size_t row, const std::string& productId) {
    if (productId.empty())
      Add(file, row, "product_id", "a store offer needs a product id");
  }

  void CheckShop() {
    if (const ShopSuitCase* offers = Get<ShopSuitCase>()) {
      const auto& rows = offers->DataList();
      for (std::size_t i = 0; i < rows.size(); ++i) {
        Refers<Suitcase>("Suitcase", rows[i].suitcase_idx(), "ShopSuitCase.json", i,
                         "suitcase_idx");
        // Offers with a key_idx of 0 or below name no item and are not looked up.
        if (rows[i].key_idx() > 0) {
          Refers<ItemInfo>("ItemInfo", rows[i].key_idx(), "ShopSuitCase.json", i, "key_idx");
        }
      }
    }
    if (const ShopPackage* packages = Get<ShopPackage>()) {
      const auto& rows = packages->DataList();
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const ShopPackageData& p = rows[i];
        CheckProductId("ShopPackage.json", i, p.product_id());
        // At 100 the divisor 1 - 100 / 100 is 0, and above 100 it is negative, so no meaningful
        // price could be shown. At 50 a price of 10 is shown as 20.
        if (p.show_off_value() >= kFullDiscount) {
          Add("ShopPackage.json", i, "show_off_value", "must be below 100");
        }
        // The three slots are checked independently, so an empty first slot does not keep the
        // later ones from being tested.
        CheckReward(p.element_type1(), p.element_idx1(), p.element_grade1(), "ShopPackage.json", i,
                    "element_type1", "element_idx1", "element_grade1");
        CheckReward(p.element_type2(), p.element_idx2(), p.element_grade2(), "ShopPackage.json", i,
                    "element_type2", "element_idx2", "element_grade2");
        CheckReward(p.element_type3(), p.element_idx3(), p.element_grade3(), "ShopPackage.json", i,
                    "element_type3", "element_idx3", "element_grade3");
      }
    }
    if (const ShopBoost* boosts = Get<ShopBoost>()) {
      // A token's factor is shown as boost_multiple / 100 in whole numbers, so anything but a
      // whole factor above 1 would be shown as something it does not pay.
      const auto& rows = boosts->DataList();
      for (std::size_t i = 0; i < rows.size(); ++i) {
        const int multiple = rows[i].boost_multiple();
        // A multiple of 250 would show as 2 in whole numbers while meaning 2.5, and 100 would be a
        // factor of 1, so both are reported. Rows of other types are free of this rule.
        if (rows[i].type() == kBoostTokenType && (multiple <= 100 || multiple % 100 != 0)) {
          Add("ShopBoost.json", i, "boost_multiple",
              "a boost token's multiple must be a whole factor above 1 (200, 300, ...), not " +
                  std::to_string(multiple));
        }
      }
    }
    if (const ShopCurrency* packs = Get<ShopCurrency>()) {
      const auto& rows = packs->DataList();
      for (std::size_t i = 0; i < rows.size(); ++i) {
        CheckProductId("ShopCurrency.json", i, rows[i].product_id());
      }
    }
    if (const ShopEtc* offers = Get<ShopEtc>()) {
      const auto& rows = offers->DataList();
      for (std::size_t i = 0; i < rows.size(); ++i) {
        CheckProductId("ShopEtc.json", i, rows[i].product_id());
      }
    }
  }

  // The calendar takes a row from the end of the rows before it up to its own end, whatever
  // its own start says, and the first row so taken wins. A row is therefore never opened when
  // an earlier row, not only the one just before it, ends no earlier than it does. A date text
  // that does not parse reads as the zero date: an end that is no date is never reached, a
  // start that is no date counts as started from the first day.
  void CheckCalendar() {
    const EventInfo* events = Get<EventInfo>();
    if (events == nullptr)
      return;
    const auto& rows = events->DataList();
    // The latest end among the rows so far that can be opened, with latestRow kept for the
    // message. It stays empty until a row has an end that parses.
    std::optional<engine::DateTime> latestEnd;
    std::size_t latestRow = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const EventInfoData& row = rows[i];
      const std::string name = "event " + std::to_string(row.idx());
      const auto start = engine::DateTime::ParseUsDate(row.start_date());
      const auto end = engine::DateTime::ParseUsDate(row.end_date());
      if (!start) {
        Add("EventInfo.json", i, "start_date",
            "\"" + row.start_date() + "\" is not a month/day/year date, so " + name +
                " counts as started from the first day");
      }
      if (!end) {
        Add("EventInfo.json", i, "end_date",
            "\"" + row.end_date() + "\" is not a month/day/year date, so " + name +
                " is never opened");
        // Such a row is never opened, so it must not count towards latestEnd; there is also no end
        // left to compare.
        continue;
      }
      // Needs both dates, and equal dates are reported as well.
      if (start && *start >= *end) {
        Add("EventInfo.json", i, "start_date",
            name + " starts no earlier than it ends, so it can never be entered");
      }
      // With ends 3/10, 3/5, 3/8 and 3/20 of one year, the second and third rows are both held
      // against 3/10 and reported, while the fourth passes and becomes the new latest end.
      if (latestEnd && *end <= *latestEnd) {
        Add("EventInfo.json", i, "end_date",
            name + " ends no later than event " + std::to_string(rows[latestRow].idx()) +
                " (rows[" + std::to_string(latestRow) +
                "]) above it, which stays opened until its end, so " + name + " is never opened");
        // Leaves latestEnd at its maximum. If the 3/5 row replaced 3/10, the 3/8 row after it
        // would wrongly pass.
        continue;
      }
      // A row with a bad or late start still gets here, because the calendar takes rows by their
      // ends and such a row blocks later ones all the same.
      latestEnd = end;
      latestRow = i;
    }
  }

  void CheckEvents() {
    // Runs before the mission table is fetched, so the calendar is checked even when there are no
    // missions.
    CheckCalendar();
    const EventMission* missions = Get<EventMission>();
    if (missions == nullptr)
      return;
    const auto& rows = missions->DataList();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const EventMissionData& m = rows[i];
      Refers<EventMap>("EventMap", m.theme(), "EventMission.json", i, "theme");
      CheckReward(m.normal_element_type(), m.normal_element_idx(), m.normal_element_grade(),
                  "EventMission.json", i, "normal_element_type", "normal_element_idx",
                  "normal_element_grade");
      // The premium reward is checked apart from the normal one, so a mission can yield errors for
      // both.
      CheckReward(m.premium_element_type(), m.premium_element_idx(), m.premium_element_grade(),
                  "EventMission.json", i, "premium_element_type", "premium_element_idx",
                  "premium_element_grade");
    }
  }

  void CheckHelpers() {
    const Helper* helpers = Get<Helper>();
    if (helpers == nullptr)
      return;
    const auto& rows = helpers->DataList();
    for (std::size_t i = 0; i < rows.size(); ++i) {
      // All three costume ids are looked up even when they are 0 or below, unlike the optional ids
      // in the stage and shop checks.
      Refers<CostumeInfo>("CostumeInfo", rows[i].costume_head(), "Helper.json", i, "costume_head");
      Refers<CostumeInfo>("CostumeInfo", rows[i].costume_body(), "Helper.json", i, "costume_body");
      Refers<CostumeInfo>("CostumeInfo", rows[i].costume_hand(), "Helper.json", i, "costume_hand");
    }
  }

  const Tables& tables_;
  // Grows in the order the checks run, not sorted by file or row.
  TableErrors errors_;
};

}  // namespace

TableErrors CheckMasterData(const Tables& tables) {
  // The temporary Checker ends with this statement; the errors are returned by value and own their
  // texts, so nothing points back into it.
  return Checker(tables).Run();
}

}  // namespace Varnholt
