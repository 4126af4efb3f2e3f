#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/routine/routine.h"
#include "services/remote_config.h"

namespace Varnholt {
class Define;
}

// Remote overrides of the tuning constants. The remote key space is exactly the set of Define
// keys: every row is given to the service as a default, and after a successful fetch every
// key the service lists overwrites the row of the same key, in memory only, so each start
// begins from the shipped values again.
class VhRemoteProp {
 public:
  // The service FetchRemote() uses; the game's start-up sets it once. Null: no service, the
  // shipped values stay.
  static void SetService(services::RemoteConfig* remote);

  // The data load's step on the loaded Define table. Ends on every path; continuations come
  // through the service's post function (the main-thread queue).
  static engine::Routine FetchRemote();
  // The same on a given service and table; both must outlive the routine.
  static engine::Routine FetchRemote(services::RemoteConfig& remote, Varnholt::Define& define);

  // Copies the service's values into the table, key by key in the service's order. A key
  // without a row, a value outside 32 bits, a zero count that something divides or draws by,
  // and a pair of bounds that would end inverted are refused with a log line, keeping the
  // shipped value. Returns how many rows changed.
  static int ApplyRemoteValues(const services::RemoteConfig& remote, Varnholt::Define& define);

  // Lookups that return nothing useful: remote values reach the game only through Define.
  static const std::vector<std::string>& getRemoteKeys();
  static bool isRemoteConfig(std::string_view key);
  static int getRemoteValueInt(std::string_view key);
  static float getRemoteValueFloat(std::string_view key);
  static std::string getRemoteValueStr(std::string_view key);

  static services::DependencyStatus dependencyStatus;

 private:
  static inline std::vector<std::string> remoteKeys;
  static inline services::RemoteConfig* service_ = nullptr;
};
