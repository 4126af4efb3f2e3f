#pragma once

#include <functional>
#include <optional>
#include <string>

#include "core/sprite_atlas.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/big_integer.h"
#include "engine/math/vector.h"
#include "engine/reactive/subscription.h"
#include "engine/routine/routine.h"

namespace engine {
class AnimatorComponent;
class Assets;
class Image;
class SceneObject;
class Text;
}  // namespace engine

// What reward views need of the rest of the game, wired by the game root: the reward icon
// (item icons, or the money or gem icon, the event money icon in event play) and the HUD's
// catch-up of a currency's display copy with its balance. Left empty: no icon, no catch-up.
struct UiRewardHooks {
  std::function<std::optional<SpriteRef>(int rewardType, int rewardIdx)> rewardIcon;
  std::function<void(int currencyId)> syncHUDCurrency;
};

class UiReward {
 public:
  static void SetHooks(UiRewardHooks hooks) { hooks_ = std::move(hooks); }
  static std::optional<SpriteRef> RewardIcon(int rewardType, int rewardIdx) {
    return hooks_.rewardIcon ? hooks_.rewardIcon(rewardType, rewardIdx) : std::nullopt;
  }
  static void SyncHUDCurrency(int currencyId) {
    if (hooks_.syncHUDCurrency) {
      hooks_.syncHUDCurrency(currencyId);
    }
  }

 private:
  static inline UiRewardHooks hooks_;
};

// The flying reward icon: shown at a start point, hops to a middle point, waits, and flies to
// its HUD target. A currency's HUD counter catches up with the balance when the icon lands,
// not before. Each flight is its own template instance and releases itself 1 s after landing.
class GoodEffect : public engine::Component {
 public:
  static constexpr const char* kGoodsAddress = "UI/Component/GoodsEffect";
  static constexpr const char* kPiggyAddress = "UI/Component/PiggyEffect";
  // The extra hold at the middle point of a flight with a title, so it can be read.
  static constexpr float kTitleHoldSeconds = 1.5f;

  engine::Handle<engine::Image> icon;
  engine::Handle<engine::Image> Bg;
  engine::Handle<engine::Image> Frame;
  engine::Handle<engine::AnimatorComponent> animator;
  float firstMoveTime = 0.5f;
  float secondMoveTime = 1.3f;
  float firstEffectTime = 0.5f;
  engine::Vec3 iconIdleScale{1.0f, 1.0f, 1.0f};
  engine::Handle<engine::Text> itemCnt;
  engine::Handle<engine::SceneObject> hitEffect;
  engine::Handle<engine::Text> titleText;

  void Set(engine::Vec3 worldStartPos, engine::Vec3 worldMiddlePos, engine::Vec3 worldEndPos,
           int goodsType, int goodsIdx, const engine::BigInteger& goodsCnt,
           std::function<void()> OnEnd, float delay, const std::string& viewText, bool isreward,
           const std::string& aniName);
  void SetPackage(engine::Vec3 worldStartPos, engine::Vec3 worldMiddlePos, engine::Vec3 worldEndPos,
                  int packageIdx, std::function<void()> OnEnd, float delay);

  // Shows the icon and the amount once the flight has been placed this frame.
  engine::Routine WaitFrame();

  // The placeholder templates of both addresses.
  static void BuildTemplate(engine::SceneObject& root);
  static void RegisterTemplates(engine::Assets& assets);

 private:
  void Fly(engine::Vec3 worldMiddlePos, engine::Vec3 worldEndPos, float delay, bool withTitle,
           std::function<void()> arrival);
  void Arrive(std::optional<int> syncCurrency, const std::function<void()>& onEnd);
  void MoveTo(engine::Vec3 worldPos);
  void PlayState(const std::string& state);

  engine::Subscription releaseCountdown_;
};
