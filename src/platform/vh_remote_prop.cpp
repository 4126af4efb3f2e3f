#include "platform/vh_remote_prop.h"

#include <array>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "engine/log/log.h"
#include "engine/routine/awaitables.h"
#include "masterdata/define.h"
#include "masterdata/tables.h"

services::DependencyStatus VhRemoteProp::dependencyStatus =
    services::DependencyStatus::UnavailableOther;

namespace {

// Counts that something divides by or draws 1..n from (customer and car looks, the piggy-bank
// gauge's width ratio): zero or less would crash or stall that reader.
constexpr std::array<std::string_view, 8> kPositiveCounts = {
    "customer_type_count",
    "car_type_count",
    "piggybank_full_count",
    // Periods that the ad-supply bubble and the helper timers count down and divide by.
    "supply_ad_appear_cooltime",
    "supply_ad_appear_holdtime",
    "invite_appear_timer",
    "invite_appear_cooltime",
    // The offline reward's maximum time, which its gauge divides by.
    "offline_reward_max_time",
};

struct Bounds {
  std::string_view low;
  std::string_view high;
};
// Inclusive draws and thresholds whose low end must not pass the high end.
constexpr std::array<Bounds, 5> kBounds = {{
    {"tier1_min_count", "tier1_max_count"},
    {"tier2_min_count", "tier2_max_count"},
    {"tier3_min_count", "tier3_max_count"},
    {"helped_min_count", "helped_max_count"},
    {"piggybank_purchase_min_count", "piggybank_full_count"},
}};

bool FitsInt32(std::int64_t value) {
  return value >= std::numeric_limits<std::int32_t>::min() &&
         value <= std::numeric_limits<std::int32_t>::max();
}

struct FetchRun {
  bool checked = false;
  bool available = false;
  bool defaultsGiven = false;
  bool fetchFinished = false;
  bool fetched = false;
  bool copied = false;
};

}  // namespace

void VhRemoteProp::SetService(services::RemoteConfig* remote) {
  service_ = remote;
}

engine::Routine VhRemoteProp::FetchRemote() {
  Varnholt::Tables* tables = Varnholt::Tables::Instance();
  Varnholt::Define* define = tables != nullptr ? tables->GetTable<Varnholt::Define>() : nullptr;
  if (service_ == nullptr || define == nullptr) {
    engine::Log().warn("remote config: no {}; keeping the shipped values",
                       service_ == nullptr ? "service" : "Define table");
    co_return;
  }
  engine::Routine steps = FetchRemote(*service_, *define);
  co_await steps;
}

engine::Routine VhRemoteProp::FetchRemote(services::RemoteConfig& remote,
                                          Varnholt::Define& define) {
  // Shared with the continuations, which may run after this routine was stopped.
  auto run = std::make_shared<FetchRun>();

  remote.CheckDependencies([run](services::DependencyStatus status) {
    dependencyStatus = status;
    run->available = status == services::DependencyStatus::Available;
    run->checked = true;
  });
  // Each wait is a named local: g++ 12 loses track of a lambda temporary inside a co_await
  // expression in this routine and resumes on garbage.
  auto checked = engine::WaitUntil([run] { return run->checked; });
  co_await checked;
  if (!run->available) {
    engine::Log().warn("remote config: the service is not available; keeping the shipped values");
    co_return;
  }

  std::map<std::string, std::int64_t> defaults;
  for (const Varnholt::DefineData& row : define.DataList())
    defaults.emplace(row.idx(), row.value());
  remote.SetDefaults(std::move(defaults), [run] { run->defaultsGiven = true; });
  auto defaultsGiven = engine::WaitUntil([run] { return run->defaultsGiven; });
  co_await defaultsGiven;

  remote.Fetch([run](services::FetchStatus status) {
    run->fetched = status == services::FetchStatus::Success;
    run->fetchFinished = true;
  });
  auto fetchFinished = engine::WaitUntil([run] { return run->fetchFinished; });
  co_await fetchFinished;
  if (!run->fetched) {
    engine::Log().warn("remote config: the fetch failed; keeping the shipped values");
    co_return;
  }

  // The copy runs whatever the activation reports, also when nothing new was activated. The
  // table is reached through the run, which the continuation may outlive.
  remote.Activate([run, &remote, &define](bool) {
    ApplyRemoteValues(remote, define);
    run->copied = true;
  });
  auto copied = engine::WaitUntil([run] { return run->copied; });
  co_await copied;
}

int VhRemoteProp::ApplyRemoteValues(const services::RemoteConfig& remote,
                                    Varnholt::Define& define) {
  // First the values as they would stand after the copy, so the checks that tie two keys
  // together see both new values whatever order the service lists them in.
  std::map<std::string, std::int64_t, std::less<>> remoteValues;
  std::vector<std::string> order;
  for (const std::string& key : remote.Keys()) {
    if (define.GetData(key) == nullptr)
      continue;
    const std::optional<std::int64_t> value = remote.GetInt(key);
    if (!value)
      continue;
    if (!FitsInt32(*value)) {
      engine::Log().warn("remote config: {} for \"{}\" does not fit 32 bits; keeping {}", *value,
                         key, define.GetData(key)->value());
      continue;
    }
    remoteValues[key] = *value;
    order.push_back(key);
  }
  const auto proposed = [&](std::string_view key) -> std::optional<std::int64_t> {
    if (const auto it = remoteValues.find(key); it != remoteValues.end())
      return it->second;
    if (const Varnholt::DefineData* row = define.GetData(key))
      return row->value();
    return std::nullopt;
  };

  std::map<std::string, bool, std::less<>> refused;
  for (std::string_view key : kPositiveCounts) {
    const auto it = remoteValues.find(key);
    if (it != remoteValues.end() && it->second < 1) {
      engine::Log().warn("remote config: {} for \"{}\" would leave a count of nothing; keeping {}",
                         it->second, key, define.GetData(key)->value());
      remoteValues.erase(it);
    }
  }
  for (const Bounds& bounds : kBounds) {
    const bool remoteLow = remoteValues.contains(bounds.low);
    const bool remoteHigh = remoteValues.contains(bounds.high);
    if (!remoteLow && !remoteHigh)
      continue;
    const auto low = proposed(bounds.low);
    const auto high = proposed(bounds.high);
    if (!low || !high || *low <= *high)
      continue;
    engine::Log().warn(
        "remote config: \"{}\" {} would exceed \"{}\" {}; keeping the shipped values of both",
        bounds.low, *low, bounds.high, *high);
    refused[std::string(bounds.low)] = true;
    refused[std::string(bounds.high)] = true;
  }

  int changed = 0;
  for (const std::string& key : order) {
    if (refused.contains(key) || !remoteValues.contains(key))
      continue;
    const int before = define.GetData(key)->value();
    if (define.Overwrite(key, remoteValues[key]) && define.GetData(key)->value() != before)
      ++changed;
  }
  if (changed > 0)
    engine::Log().info("remote config: {} tuning value(s) overridden", changed);
  return changed;
}

const std::vector<std::string>& VhRemoteProp::getRemoteKeys() {
  return remoteKeys;
}

bool VhRemoteProp::isRemoteConfig(std::string_view) {
  return false;
}

int VhRemoteProp::getRemoteValueInt(std::string_view) {
  return 0;
}

float VhRemoteProp::getRemoteValueFloat(std::string_view) {
  return 0.0f;
}

std::string VhRemoteProp::getRemoteValueStr(std::string_view) {
  return {};
}
