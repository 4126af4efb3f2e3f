#include "restaurant/floor/tip.h"

#include <cmath>
#include <limits>
#include <utility>

#include "core/config.h"
#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_data.h"
#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "systems/buff_system.h"

namespace {

// The boost multiplier as a whole factor: 2.5 pays double. A broken value pays the plain sum.
int TipMultiplier() {
  GameRoot* root = GameRoot::Instance();
  const float value = root == nullptr ? 1.0f : root->BuffSystem().GetValueForTip();
  if (!std::isfinite(value) || value < 1.0f) {
    return 1;
  }
  if (value >= static_cast<float>(std::numeric_limits<int>::max())) {
    return std::numeric_limits<int>::max();
  }
  return static_cast<int>(value);
}

}  // namespace

Tip::Tip() = default;
Tip::~Tip() = default;

void Tip::Create(engine::Vec3 at) {
  ValueTrans = at;
  isCritical = false;
}

void Tip::SetParent(InGameRestaurantStage* floor, engine::Vec3 parentPosition) {
  floor_ = floor;
  parentPosition_ = parentPosition;
}

void Tip::SetActive(bool value) {
  if (active_ && !value) {
    OnDisable();
  }
  active_ = value;
}

void Tip::AddPrice(const engine::BigInteger& Price, bool Critical) {
  if (Critical) {
    isCritical = true;
  }
  TipObj = !isCritical;
  CriticalTipObj = isCritical;
  TipValue = TipValue + Price;
  SetActive(Price > engine::BigInteger(0));
}

engine::BigInteger Tip::OnClick() {
  // A hidden or empty jar has nothing to pay: a second tap, or a tap on a jar whose label has
  // not come yet, pays the sum once and only once.
  if (!active_ || TipValue <= engine::BigInteger(0)) {
    return engine::BigInteger(0);
  }
  ProjectUtility::Vibrate();
  engine::BigInteger reward = TipValue * engine::BigInteger(TipMultiplier());
  // Emptied before paying, so nothing the payment sets off can pay the same sum again.
  TipValue = engine::BigInteger(0);
  SetActive(false);
  TipObj = true;
  CriticalTipObj = false;
  if (UserDataSystem* user = FloorData::User()) {
    user->SetReward(static_cast<int>(Config::RewardType::Currency),
                    static_cast<int>(Config::CurrencyID::Money), reward, true);
  }
  if (floor_ != nullptr) {
    floor_->Events().Raise(TipPaid{this, parentPosition_, reward});
  }
  return reward;
}
