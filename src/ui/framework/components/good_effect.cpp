/*
 * Plays one reward flight per instance. Set or SetPackage puts the object at its start point,
 * fills in picture and amount, and hands the two legs to Fly, whose sequence ends in Arrive.
 * Arrive changes the look for the landing, lets the HUD counter catch up, arms the delayed release
 * and then runs the caller's callback. Tweens and callbacks run long after the call that made
 * them, so they hold a handle to the effect and check it before use.
 */
#include "ui/framework/components/good_effect.h"

#include <utility>

#include "core/config.h"
#include "core/time/count_down_observable.h"
#include "core/utility.h"
#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/routine/awaitables.h"
#include "engine/scene/animator_component.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "masterdata/shop_tables.h"
#include "ui/framework/components/image_sprite.h"
#include "ui/framework/components/localize_string.h"
#include "ui/framework/components/ui_sound.h"

namespace {

constexpr int kRewardCurrency = static_cast<int>(Config::RewardType::Currency);
constexpr int kCurrencyMoney = static_cast<int>(Config::CurrencyID::Money);
constexpr float kReleaseCountdownSeconds = 1.0f;

// Accepts null because the part handles may be unset, and leaves an object alone when its own
// active flag already matches.
void SetObjectActive(engine::Component* part, bool on) {
  if (part != nullptr && part->Owner().ActiveSelf() != on) {
    part->Owner().SetActive(on);
  }
}

}  // namespace

// The built template leaves both parts inactive, so neither shows before the caller has set
// position, picture and text in the same frame.
engine::Routine GoodEffect::WaitFrame() {
  co_await engine::EndOfFrame();
  SetObjectActive(icon.Get(), true);
  SetObjectActive(itemCnt.Get(), true);
}

void GoodEffect::MoveTo(engine::Vec3 worldPos) {
  // The icon stays in the UI plane whatever depth the target point has.
  engine::SceneObject& self = Owner();
  self.SetPosition(worldPos);
  // The depth is dropped in local space, after the world move: a point that lands at local (40,
  // 25, 7) becomes (40, 25, 0).
  engine::Vec3 local = self.LocalPosition();
  local.z = 0.0f;
  self.SetLocalPosition(local);
}

// Without an animator the flight still runs, only without its states; BuildTemplate binds none.
void GoodEffect::PlayState(const std::string& state) {
  if (engine::AnimatorComponent* anim = animator.Get()) {
    anim->Play(state, 0, 0.0f);
  }
}

void GoodEffect::Set(engine::Vec3 worldStartPos, engine::Vec3 worldMiddlePos,
                     engine::Vec3 worldEndPos, int goodsType, int goodsIdx,
                     const engine::BigInteger& goodsCnt, std::function<void()> OnEnd, float delay,
                     const std::string& viewText, bool /*isreward*/, const std::string& aniName) {
  StartRoutine(WaitFrame());
  MoveTo(worldStartPos);
  SetImageSprite(icon.Get(), UiReward::RewardIcon(goodsType, goodsIdx));
  if (engine::Text* title = titleText.Get()) {
    // The same emptiness test, passed to Fly below, decides whether the flight gets its reading
    // hold.
    SetObjectActive(title, !viewText.empty());
    title->SetText(viewText);
  }
  if (engine::Text* amount = itemCnt.Get()) {
    // Money goes through the money formatter, zero included. For other goods a zero count gives an
    // empty label and any other count is written out in full.
    if (goodsType == kRewardCurrency && goodsIdx == kCurrencyMoney) {
      amount->SetText(Varnholt::Utility::CalculateMoneyToString(goodsCnt));
    } else {
      amount->SetText(goodsCnt.IsZero() ? std::string() : goodsCnt.ToString());
    }
  }
  PlayState(aniName);
  // Presence, not value, decides the catch-up on landing, so a currency whose index is 0 would
  // still be synced, while goods that are not currency leave this empty.
  std::optional<int> sync;
  if (goodsType == kRewardCurrency) {
    sync = goodsIdx;
  }
  engine::Handle<GoodEffect> self(this);
  Fly(worldMiddlePos, worldEndPos, delay, !viewText.empty(),
      [self, sync, onEnd = std::move(OnEnd)] {
        if (GoodEffect* effect = self.Get()) {
          effect->Arrive(sync, onEnd);
        }
      });
}

void GoodEffect::SetPackage(engine::Vec3 worldStartPos, engine::Vec3 worldMiddlePos,
                            engine::Vec3 worldEndPos, int packageIdx, std::function<void()> OnEnd,
                            float delay) {
  StartRoutine(WaitFrame());
  MoveTo(worldStartPos);
  // Stays empty when the table, the row or the config is absent; the image is then cleared and the
  // flight goes on.
  std::optional<SpriteRef> sprite;
  const auto* packages = UiTables::Table<Varnholt::ShopPackage>();
  const Varnholt::ShopPackageData* row = packages ? packages->GetData(packageIdx) : nullptr;
  if (row != nullptr && Config::IsCreate()) {
    sprite = Config::Instance()->GetDynamicShop(row->icon());
  }
  SetImageSprite(icon.Get(), sprite);
  if (engine::Text* amount = itemCnt.Get()) {
    amount->SetText("");
  }
  PlayState("Show");
  engine::Handle<GoodEffect> self(this);
  // A package has no single currency to catch up, so the landing gets none.
  Fly(worldMiddlePos, worldEndPos, delay, false, [self, onEnd = std::move(OnEnd)] {
    if (GoodEffect* effect = self.Get()) {
      effect->Arrive(std::nullopt, onEnd);
    }
  });
}

void GoodEffect::Fly(engine::Vec3 worldMiddlePos, engine::Vec3 worldEndPos, float delay,
                     bool withTitle, std::function<void()> arrival) {
  engine::TweenManager& tweens = GetRuntime().GetTweens();
  engine::Handle<GoodEffect> self(this);
  auto alive = [self] { return static_cast<bool>(self); };
  // The tween needs a value even when the effect is gone; the zero vector is harmless there
  // because place then writes nothing.
  auto position = [self] { return self ? self->Owner().Position() : engine::Vec3{}; };
  auto place = [self](engine::Vec3 worldPos) {
    if (self) {
      self->MoveTo(worldPos);
    }
  };

  // InQuart starts slowly and rushes at the end: halfway through its time a leg has covered 0.5^4,
  // about 6%, of the way.
  engine::Tween& moveA = tweens.To(position, place, worldMiddlePos, firstMoveTime);
  moveA.SetEase(engine::Ease::InQuart);
  engine::Tween& moveB = tweens.To(position, place, worldEndPos, secondMoveTime);
  // Bound to the second leg's start, so "Hide" plays after the holds at the middle point.
  moveB.SetEase(engine::Ease::InQuart).OnStart([self] {
    if (self) {
      self->PlayState("Hide");
    }
  });

  // With the default times and a delay of 0.2 s, landing comes at 0.2 + 0.5 + 0.5 + 1.3 = 2.5 s,
  // or at 4.0 s with a title. The arrival callback must stay last.
  engine::Sequence& flight = tweens.CreateSequence();
  flight.SetOwner(alive);
  flight.AppendInterval(delay);
  flight.Append(moveA);
  flight.AppendInterval(firstEffectTime);
  if (withTitle) {
    flight.AppendInterval(kTitleHoldSeconds);
  }
  flight.Append(moveB);
  flight.AppendCallback(std::move(arrival));
}

void GoodEffect::Arrive(std::optional<int> syncCurrency, const std::function<void()>& onEnd) {
  // Only with a hit effect are the icon's scale reset and the amount hidden; otherwise both stay
  // as they are until release.
  if (engine::SceneObject* burst = hitEffect.Get()) {
    burst->SetActive(true);
    if (engine::Image* image = icon.Get()) {
      image->Owner().SetLocalScale(iconIdleScale);
    }
    SetObjectActive(itemCnt.Get(), false);
  }
  SetObjectActive(Bg.Get(), false);
  SetObjectActive(Frame.Get(), false);
  UiSound::PlaySound("get");
  if (syncCurrency) {
    UiReward::SyncHUDCurrency(*syncCurrency);
  }
  engine::Handle<GoodEffect> self(this);
  // Armed before onEnd runs, so the release is already scheduled whatever the callback does.
  releaseCountdown_ = CountDownObservable(kReleaseCountdownSeconds).Subscribe({}, [self] {
    GoodEffect* effect = self.Get();
    if (effect == nullptr) {
      return;
    }
    effect->releaseCountdown_.Dispose();
    engine::Handle<engine::SceneObject> object(&effect->Owner());
    // An instance the asset system does not take back is destroyed directly.
    if (!effect->GetRuntime().GetAssets().Release(object)) {
      engine::Destroy(*object);
    }
  });
  if (onEnd) {
    onEnd();
  }
}

void GoodEffect::BuildTemplate(engine::SceneObject& root) {
  engine::RectTransform& rootRect = engine::EnsureRectTransform(root);
  rootRect.SetSizeDelta({120.0f, 120.0f});
  auto& effect = root.AddComponent<GoodEffect>();

  // Sizes 120, 108 and 88 nest around one centre, leaving a 6-unit rim of Bg and a 10-unit rim of
  // Frame. Raycasts are off so the flying icon takes no taps.
  auto makeImage = [&root](const char* name, engine::Vec2 size, engine::Color color) {
    engine::SceneObject& object = root.CreateChild(name);
    engine::EnsureRectTransform(object).SetSizeDelta(size);
    auto& image = object.AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return &image;
  };
  effect.Bg = makeImage("Bg", {120.0f, 120.0f}, {0.15f, 0.12f, 0.2f, 0.6f});
  effect.Frame = makeImage("Frame", {108.0f, 108.0f}, {1.0f, 0.85f, 0.4f, 1.0f});
  effect.icon = makeImage("Icon", {88.0f, 88.0f}, engine::Color::White());
  effect.icon->Owner().SetActive(false);

  engine::SceneObject& countObject = root.CreateChild("Count");
  engine::RectTransform& countRect = engine::EnsureRectTransform(countObject);
  countRect.SetSizeDelta({160.0f, 36.0f});
  // At 36 high and centred at -78, the label's top edge is at -60, the bottom of the 120 box.
  countRect.SetAnchoredPosition({0.0f, -78.0f});
  auto& count = countObject.AddComponent<engine::Text>();
  count.SetAlignment(engine::UiAlignment::MiddleCenter);
  count.SetFontSize(28.0f);
  count.SetRaycastTarget(false);
  effect.itemCnt = &count;
  countObject.SetActive(false);

  engine::SceneObject& titleObject = root.CreateChild("Title");
  engine::RectTransform& titleRect = engine::EnsureRectTransform(titleObject);
  titleRect.SetSizeDelta({400.0f, 40.0f});
  titleRect.SetAnchoredPosition({0.0f, 90.0f});
  auto& title = titleObject.AddComponent<engine::Text>();
  title.SetAlignment(engine::UiAlignment::MiddleCenter);
  title.SetFontSize(30.0f);
  title.SetRaycastTarget(false);
  effect.titleText = &title;
  titleObject.SetActive(false);
}

void GoodEffect::RegisterTemplates(engine::Assets& assets) {
  assets.RegisterTemplate(kGoodsAddress, &GoodEffect::BuildTemplate);
  assets.RegisterTemplate(kPiggyAddress, &GoodEffect::BuildTemplate);
}
