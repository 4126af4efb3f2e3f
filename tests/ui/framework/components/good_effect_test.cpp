/*
 * Times the flight of a reward icon from its start point, through a middle point, to its place on
 * the screen, and checks what happens when it lands. Load makes an instance from the registered
 * template, Set or SetPackage starts it, and running frames carries it along while the fixture
 * records counter syncs and sounds. Without a title or delay it lands 2.3 s after Set and goes
 * about a second later, so a reference to the effect must not be used beyond that.
 */
#include "ui/framework/components/good_effect.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/assets/assets.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "ui/framework/ui_framework_fixture.h"

namespace {

// The first two are reward types, the next two are indices within the currency type, so kCurrency
// and kMoney are both 1 without meaning the same thing.
constexpr int kCurrency = 1;
constexpr int kItem = 2;
constexpr int kMoney = 1;
constexpr int kCash = 2;
const engine::Vec3 kStart{360.0f, 640.0f, 0.0f};
const engine::Vec3 kEnd{80.0f, 1200.0f, 0.0f};

class GoodEffectTest : public uitest::UiFrameworkTest {
 protected:
  // Registered before any Load, because Instantiate finds the template by its address.
  GoodEffectTest() { GoodEffect::RegisterTemplates(runtime.GetAssets()); }

  // A flight instance under the canvas, loaded the way the reward routines load it.
  GoodEffect& Load() {
    engine::Handle<engine::SceneObject> made;
    runtime.GetAssets().Instantiate(
        GoodEffect::kGoodsAddress, canvasObject->GetHandle(),
        [&made](engine::Handle<engine::SceneObject> root) { made = root; });
    // The callback may come in a later frame, so up to five are run; the loop stops as soon as the
    // handle is filled.
    for (int i = 0; i < 5 && !made; ++i) {
      Frames(1);
    }
    EXPECT_TRUE(made);
    return *made->GetComponent<GoodEffect>();
  }

  // Runs frames until the first currency sync, up to limit seconds; the seconds it took.
  double SecondsUntilSync(double startTime, double limit) {
    // Any recorded sync ends the loop at once, so syncs must be empty before the flight starts or
    // an old one would be timed. Reaching the limit without a sync gives -1.
    while (syncs.empty() && runtime.GetTime().time - startTime < limit) {
      Frames(1);
    }
    return syncs.empty() ? -1.0 : syncs.front().time - startTime;
  }
};

TEST_F(GoodEffectTest, CounterCatchesUpWhenTheIconLandsNotBefore) {
  struct Case {
    const char* what;
    float delay;
    const char* title;
    double landsAt;
  };
  // The plain flight lands at 2.3 s. A title adds 1.5 s, giving 3.8, and a delay is added in full:
  // 2.3 + 0.5 = 2.8.
  const Case cases[] = {
      {"defaults", 0.0f, "", 2.3},
      {"with a title", 0.0f, "Stage bonus", 3.8},
      {"after a delay", 0.5f, "", 2.8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    syncs.clear();
    GoodEffect& effect = Load();
    const double start = runtime.GetTime().time;
    effect.Set(kStart, kStart, kEnd, kCurrency, kMoney, engine::BigInteger(300), {}, c.delay,
               c.title, true, "Show");
    const double landed = SecondsUntilSync(start, 6.0);
    ASSERT_FALSE(syncs.empty());
    // The sync can only fall on a frame, so the time may be off by a frame and a little more.
    EXPECT_NEAR(landed, c.landsAt, 1.5 * uitest::kFrame);
    EXPECT_EQ(syncs.front().currencyId, kMoney);
    const engine::Vec3 at = effect.Owner().Position();
    EXPECT_NEAR(at.x, kEnd.x, 0.01f);
    EXPECT_NEAR(at.y, kEnd.y, 0.01f);
    EXPECT_EQ(sounds.back(), "get");
    Frames(90);  // released about a second after landing
  }
}

TEST_F(GoodEffectTest, IconHopsToTheMiddleThenFliesOnAndStaysInTheUiPlane) {
  GoodEffect& effect = Load();
  const engine::Vec3 middle{360.0f, 900.0f, 0.0f};
  const engine::Vec3 end{80.0f, 1200.0f, 7.5f};  // a HUD target with depth
  effect.Set(kStart, middle, end, kCurrency, kCash, engine::BigInteger(5), {}, 0.0f, "", true,
             "Show");
  Frames(1);
  EXPECT_TRUE(effect.icon->Owner().ActiveSelf());  // shown at the end of the first frame
  Frames(45);                                      // 0.77 s: resting at the middle point
  EXPECT_NEAR(effect.Owner().Position().y, middle.y, 0.01f);
  EXPECT_TRUE(syncs.empty());
  // 146 frames in all, about 2.43 s: landed, but well before the release, so the effect can still
  // be read.
  Frames(100);  // past 2.3 s
  ASSERT_EQ(syncs.size(), 1u);
  EXPECT_EQ(syncs[0].currencyId, kCash);
  // The target's depth of 7.5 must not be taken over, or the icon would leave the plane of the
  // canvas.
  EXPECT_FLOAT_EQ(effect.Owner().LocalPosition().z, 0.0f);
  EXPECT_FALSE(effect.Bg->Owner().ActiveSelf());
  EXPECT_FALSE(effect.Frame->Owner().ActiveSelf());
}

TEST_F(GoodEffectTest, AmountTextByRewardKind) {
  struct Case {
    int type;
    int idx;
    std::int64_t amount;
    const char* shown;
  };
  // Money is shortened (1500 becomes 1.5a) and shows a zero, while cash is written in full and
  // shows nothing for zero. An item shows its plain count.
  const Case cases[] = {
      {kCurrency, kMoney, 1500, "1.5a"}, {kCurrency, kMoney, 0, "0"}, {kCurrency, kCash, 0, ""},
      {kCurrency, kCash, 1500, "1500"},  {kItem, 3, 2, "2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << "/" << c.idx << " x" << c.amount);
    GoodEffect& effect = Load();
    effect.Set(kStart, kStart, kEnd, c.type, c.idx, engine::BigInteger(c.amount), {}, 0.0f, "",
               true, "Show");
    // Read straight after Set with no frame run: the text and picture are filled in at once, not
    // when the flight begins to move.
    EXPECT_EQ(effect.itemCnt->String(), c.shown);
    EXPECT_EQ(effect.icon->Sprite(),
              "Reward_" + std::to_string(c.type) + "_" + std::to_string(c.idx));
  }
}

TEST_F(GoodEffectTest, OnEndRunsAtLandingAndTheInstanceGoesASecondLater) {
  GoodEffect& effect = Load();
  // A handle turns false once its object is destroyed, so it can be tested after the release, when
  // the effect reference no longer can.
  engine::Handle<engine::SceneObject> object(&effect.Owner());
  double endedAt = -1.0;
  const double start = runtime.GetTime().time;
  effect.Set(
      kStart, kStart, kEnd, kItem, 1, engine::BigInteger(1),
      [&] { endedAt = runtime.GetTime().time - start; }, 0.0f, "", true, "Show");
  Frames(150);  // 2.5 s
  EXPECT_NEAR(endedAt, 2.3, 1.5 * uitest::kFrame);
  EXPECT_TRUE(syncs.empty());  // an item flight leaves the counters alone
  EXPECT_TRUE(object);
  // 210 frames are 3.5 s, past the landing at 2.3 s plus one second, whereas the check above at
  // 2.5 s fell between the two.
  Frames(60);  // 3.5 s
  EXPECT_FALSE(object);
}

TEST_F(GoodEffectTest, TwoFlightsEachSyncWhenTheyLand) {
  GoodEffect& first = Load();
  GoodEffect& second = Load();
  const double start = runtime.GetTime().time;
  first.Set(kStart, kStart, kEnd, kCurrency, kCash, engine::BigInteger(2), {}, 0.0f, "", true,
            "Show");
  // 12 frames are 0.2 s, so the second flight lands at 2.3 + 0.2 = 2.5 s on the first one's clock.
  // Each must sync by itself, not share one sync.
  Frames(12);
  second.Set(kStart, kStart, kEnd, kCurrency, kCash, engine::BigInteger(2), {}, 0.0f, "", true,
             "Show");
  Frames(200);
  ASSERT_EQ(syncs.size(), 2u);
  EXPECT_NEAR(syncs[0].time - start, 2.3, 1.5 * uitest::kFrame);
  EXPECT_NEAR(syncs[1].time - start, 2.5, 1.5 * uitest::kFrame);
}

TEST_F(GoodEffectTest, PackageFlightShowsTheShopIconAndSyncsNothing) {
  GoodEffect& effect = Load();
  effect.SetPackage(kStart, kStart, kEnd, 1, {}, 0.0f);
  EXPECT_EQ(effect.icon->Atlas(), "Shop");
  EXPECT_EQ(effect.icon->Sprite(), "Shop_Package_1");
  EXPECT_EQ(effect.itemCnt->String(), "");
  // 160 frames are about 2.67 s, enough to land: the sound plays, but no counter is synced.
  Frames(160);
  EXPECT_TRUE(syncs.empty());
  EXPECT_EQ(sounds.back(), "get");

  GoodEffect& unknown = Load();
  unknown.SetPackage(kStart, kStart, kEnd, 404, {}, 0.0f);
  EXPECT_FALSE(unknown.icon->HasSprite());  // a missing row leaves the icon empty
}

}  // namespace
