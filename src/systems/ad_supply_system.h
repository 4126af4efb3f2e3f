#pragma once

#include <functional>
#include <optional>

#include "core/config.h"
#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"

// The ad-supply bubble: after a hidden period a reward offer shows for a while; a watched
// rewarded ad grants it. The cycle counts the root's one-second ticks, not clock time.
class AdSupplySystem {
 public:
  enum class Status : int { Hide = 0, Show = 1 };
  // Shows a rewarded ad and answers once with whether it was watched.
  using AdShower = std::function<void(std::function<void(bool)>)>;

  // Lengths used when the tuning gives none that can run (0 or less would flip the bubble
  // every tick, or never let it be seen).
  static constexpr int kFallbackCooltime = 300;
  static constexpr int kFallbackHoldtime = 60;

  void Init();
  void Create();
  void UpdateOneSeconds();
  void SetReward();
  void ShowAd();

  // The ad request; by default the platform's rewarded ad of the ad-supply kind.
  void SetAdShower(AdShower shower) { adShower_ = std::move(shower); }
  bool IsAdPending() const { return adPending_; }

  int supply_ad_appear_cooltime = kFallbackCooltime;
  int supply_ad_appear_holdtime = kFallbackHoldtime;
  int supply_ad_money_value = 0;
  int supply_ad_gem_value = 0;
  engine::ReactiveProperty<Status> AdSupplyProperty{Status::Hide};
  engine::ReactiveProperty<int> RemainTimeProperty{0};
  bool bPossible = false;
  std::optional<Config::RewardItemData> AdSupplyReward;

 private:
  void OnAdResult(bool success);
  bool SlotOneOpen() const;

  AdShower adShower_;
  bool adPending_ = false;
  // The watch for machine slot 1's first copy.
  engine::Subscription disposables;
};
