#include "playerdata/save/save_fit.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>

#include "core/config.h"
#include "masterdata/costume_tables.h"
#include "masterdata/derived/stage_limits.h"
#include "masterdata/general_tables.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/save/save_codec.h"

namespace save_codec {

namespace {

using Varnholt::StageLimits;

constexpr int kNoCeiling = std::numeric_limits<int>::max();

class Fitter {
 public:
  explicit Fitter(FitResult& result) : result_(result) {}

  bool Ok() const { return result_.damage.empty(); }

  // hi is the data's maximum (or kOpen, then the ceiling alone holds).
  template <class Int>
  void Count(const std::string& field, Int& value, long long lo, long long hi,
             long long ceiling = Varnholt::kMaxFloorCount) {
    if (!Ok()) {
      return;
    }
    const long long v = value;
    const bool open = hi == StageLimits::kOpen;
    const long long top = open ? ceiling : std::min(hi, ceiling);
    if (v >= lo && v <= top) {
      return;
    }
    // One step past an end the data gives is a count the game plainly meant to be that end.
    const bool oneOver = !open && v == top + 1;
    const bool oneUnder = v == lo - 1 && v >= 0;
    if (oneOver || oneUnder) {
      const long long to = oneOver ? top : lo;
      result_.clamped.push_back(fmt::format("{}: {} brought to {}", field, v, to));
      value = static_cast<Int>(to);
      return;
    }
    result_.damage =
        open ? fmt::format("{}: {} is outside {}..{}", field, v, lo, top)
             : fmt::format("{}: {} is outside {}..{} of the master data", field, v, lo, top);
  }

  void Clamp(const std::string& field, float& value, float to) {
    if (Ok()) {
      result_.clamped.push_back(fmt::format("{}: {} brought to {}", field, value, to));
      value = to;
    }
  }

  // A positive finite float no larger than what any stage could use.
  void Positive(const std::string& field, float value, float ceiling) {
    if (Ok() && !(std::isfinite(value) && value > 0.0f && value <= ceiling)) {
      result_.damage =
          fmt::format("{}: {} is not a number between 0 and {}", field, value, ceiling);
    }
  }

 private:
  FitResult& result_;
};

// The slots the load keeps: those of the stage's machines, or all when there is no machine table.
void FitSlots(Fitter& fit, std::string_view table, std::vector<SaveState::Slot>& slots,
              const StageLimits* limits, bool machineTable) {
  for (std::size_t i = 0; i < slots.size() && fit.Ok(); ++i) {
    SaveState::Slot& slot = slots[i];
    const std::string field = fmt::format("{}.slotdatas[{}]", table, i);
    const StageLimits::Machine* machine =
        limits == nullptr ? nullptr : limits->MachineOf(slot.index);
    if (machineTable && machine == nullptr) {
      continue;  // not a machine of the stage: the load drops it
    }
    const StageLimits::Machine open;
    const StageLimits::Machine& m = machine == nullptr ? open : *machine;
    fit.Count(field + ".openslot", slot.openslot, 0, m.maxCopies);
    fit.Count(field + ".level", slot.level, 1, m.maxLevel, Varnholt::kMaxRecordLevel);
    // 0 is the field's default: a time never set, which is the machine's own.
    if (slot.cooltime == 0.0f && machine != nullptr) {
      fit.Clamp(field + ".cooltime", slot.cooltime, static_cast<float>(m.manufactureTime));
    } else if (slot.cooltime != 0.0f || machine != nullptr) {
      fit.Positive(field + ".cooltime", slot.cooltime, Varnholt::kMaxProductionSeconds);
    }
    fit.Count(field + ".buffvalue", slot.buffvalue, 1, m.maxBuff, kNoCeiling);
  }
}

void FitMode(Fitter& fit, std::string_view table, SaveState::Mode& mode,
             const Varnholt::Tables& tables) {
  const std::optional<StageLimits> found = Varnholt::LimitsOfStage(tables, mode.stageidx);
  const StageLimits open;
  const StageLimits& limits = found ? *found : open;
  FitSlots(fit, table, mode.slotdatas, found ? &*found : nullptr,
           tables.GetTable<Varnholt::StageMachine>() != nullptr);
  for (std::size_t i = 0; i < mode.staffdatas.size() && fit.Ok(); ++i) {
    SaveState::Staff& staff = mode.staffdatas[i];
    const std::string field = fmt::format("{}.staffdatas[{}]", table, i);
    const bool chef = staff.type == static_cast<int>(Config::StaffType::Chef);
    fit.Count(field + ".count", staff.count, 1, chef ? limits.maxChefs : limits.maxCashiers);
    fit.Positive(field + ".speed", staff.speed, Varnholt::kMaxWalkSpeed);
  }
  const std::string prefix(table);
  fit.Count(prefix + ".guestcount", mode.guestcount, 0, limits.maxGuests);
  fit.Count(prefix + ".carcount", mode.carcount, 0, limits.maxCars);
  fit.Count(prefix + ".groupcount", mode.groupcount, 0, limits.maxGroups);
  fit.Count(prefix + ".opendeskcount", mode.opendeskcount, 0, limits.maxSubDesks);
}

// An owned costume's grade and level stay on the costume curve: one from an old or edited save
// is brought to the nearest grade and level the curve has, whatever the distance.
void FitCostumes(FitResult& result, std::vector<SaveState::Costume>& costumes,
                 const Varnholt::Tables& tables) {
  constexpr int kTopGrade = 11;
  const auto* curve = tables.GetTable<Varnholt::CostumeUpgrade>();
  for (std::size_t i = 0; i < costumes.size(); ++i) {
    SaveState::Costume& costume = costumes[i];
    const int grade = std::clamp(costume.costumegrade, 1, kTopGrade);
    if (grade != costume.costumegrade) {
      result.clamped.push_back(fmt::format("costumedatas[{}].costumegrade: {} brought to {}", i,
                                           costume.costumegrade, grade));
      costume.costumegrade = grade;
    }
    const auto* row = curve != nullptr ? curve->GetData(grade) : nullptr;
    const int top = row != nullptr && row->max_level() > 0 ? row->max_level() : kNoCeiling;
    const int level = std::clamp(costume.costumelevel, 1, top);
    if (level != costume.costumelevel) {
      result.clamped.push_back(fmt::format("costumedatas[{}].costumelevel: {} brought to {}", i,
                                           costume.costumelevel, level));
      costume.costumelevel = level;
    }
  }
}

}  // namespace

FitResult FitToTables(SaveState& state, const Varnholt::Tables& tables) {
  FitResult result;
  result.damage = CheckAgainstTables(state, tables);
  if (!result.Fits()) {
    return result;
  }
  // Clamped on a copy: a save that turns out damaged further on is left as it was read.
  SaveState fitted = state;
  Fitter fit(result);
  FitMode(fit, "userdata", fitted.main, tables);
  if (fitted.eventdata) {
    FitMode(fit, "eventdata", fitted.eventdata->mode, tables);
    // Each rapid cat walks the floor while it lasts.
    std::size_t rapid = fitted.eventdata->rapidstaffs.size();
    fit.Count("eventdata.rapidstaffs (entries)", rapid, 0, StageLimits::kOpen);
  }
  fit.Count("cash", fitted.cash, 0, StageLimits::kOpen, kNoCeiling);
  fit.Count("piggycash", fitted.piggycash, 0, StageLimits::kOpen, kNoCeiling);
  const auto* abilities = tables.GetTable<Varnholt::AbilityInfo>();
  for (std::size_t i = 0; i < fitted.abilitydatas.size() && fit.Ok(); ++i) {
    SaveState::Ability& ability = fitted.abilitydatas[i];
    const auto* row = abilities == nullptr ? nullptr : abilities->GetData(ability.index);
    fit.Count(fmt::format("abilitydatas[{}].level", i), ability.level, 0,
              row != nullptr && row->max_level() > 0 ? row->max_level() : StageLimits::kOpen,
              Varnholt::kMaxRecordLevel);
  }
  for (std::size_t i = 0; i < fitted.itemdatas.size() && fit.Ok(); ++i) {
    fit.Count(fmt::format("itemdatas[{}].itemcount", i), fitted.itemdatas[i].itemcount, 0,
              StageLimits::kOpen, kNoCeiling);
  }
  if (result.Fits()) {
    FitCostumes(result, fitted.costumedatas, tables);
    state = std::move(fitted);
  } else {
    result.clamped.clear();
  }
  return result;
}

}  // namespace save_codec
