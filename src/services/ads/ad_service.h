#pragma once

#include <functional>
#include <string>

namespace services {

enum class AdFormat { Rewarded, AppOpen, Interstitial };

struct AdInfo {
  std::string adUnitId;
  std::string networkName;
  // "REWARDED", "APPOPEN" or "INTER".
  std::string format;
  // In USD.
  double revenue = 0.0;
};

struct AdError {
  int code = 0;
  std::string message;
};

// Handlers of one ad format. They run on the ad service's own thread (or inside a manual
// service's Pump), never on the game's main thread: a handler may call the service again, and
// hands anything else to the main thread itself.
struct AdHandlers {
  std::function<void(const AdInfo&)> onLoaded;
  std::function<void(const std::string& adUnitId, const AdError&)> onLoadFailed;
  std::function<void(const AdError&, const AdInfo&)> onDisplayFailed;
  std::function<void(const AdInfo&)> onDisplayed;
  std::function<void(const AdInfo&)> onClicked;
  std::function<void(const AdInfo&)> onHidden;
  // Rewarded ads only.
  std::function<void(const AdInfo&)> onRewardReceived;
  std::function<void(const AdInfo&)> onRevenuePaid;
};

// The ad mediation service: initialised once with an SDK key, then for each format: load, ready
// check and show, with the results reported as events.
class AdService {
 public:
  virtual ~AdService() = default;

  // onInitialized runs where the service delivers its events.
  virtual void Initialize(const std::string& sdkKey, std::function<void()> onInitialized) = 0;
  virtual bool IsInitialized() const = 0;

  virtual void SetHandlers(AdFormat format, AdHandlers handlers) = 0;
  virtual void LoadAd(AdFormat format, const std::string& adUnitId) = 0;
  virtual bool IsAdReady(AdFormat format, const std::string& adUnitId) const = 0;
  virtual void ShowAd(AdFormat format, const std::string& adUnitId) = 0;

  // The on-device creative debugger; the local service only remembers the switch.
  virtual void SetCreativeDebuggerEnabled(bool enabled) = 0;
};

}  // namespace services
