// The widgets the running floor opens over its actors and counters, on the booted game: the
// price-up mark of a sale under a price buff, the sale over the drive-through window, a car's
// bubbles, the labels of carried dishes, counters and tip jars, the offer cat's notice, and the
// level-up burst drawn where the camera shows its machine.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/root/game_root.h"
#include "core/utility.h"
#include "engine/core/scene_object.h"
#include "engine/scene/animator_component.h"
#include "engine/scene/camera_component.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/widgets/image.h"
#include "engine/ui/widgets/text.h"
#include "playerdata/game_type.h"
#include "restaurant/floor/car_customer.h"
#include "restaurant/floor/in_game_restaurant_desk.h"
#include "restaurant/floor/in_game_restaurant_pass_section.h"
#include "restaurant/floor/staff/i_staff.h"
#include "restaurant/floor/tip.h"
#include "restaurant/flow/in_game_system.h"
#include "restaurant/view/effect_system.h"
#include "restaurant/view/effects/effect_types.h"
#include "restaurant/view/widgets/in_game_item_value.h"
#include "restaurant/view/widgets/in_game_order_ui.h"
#include "restaurant/view/widgets/in_game_progress.h"
#include "restaurant/view/widgets/widget_floor.h"
#include "restaurant/view/widgets/widget_shot.h"
#include "support/screen_picture.h"
#include "systems/buff_system.h"
#include "systems/event_system.h"
#include "ui/framework/ui_system.h"

namespace {

// Stages are chosen by what a test needs on the floor: this one is started where a test wants
// CarCustomer guests and the window that GetFront() returns, and kCounterStage where it reads the
// PassSections.
constexpr int kDriveThruStage = 4;
constexpr int kCounterStage = 3;
constexpr int kEventStage = 10001;
// Turns the seconds given to PlayUntil into a number of frames, so 90.0f allows 5400 frames.
constexpr int kFramesPerSecond = 60;

// The floor with the window's UI over it, seen through the floor's camera.
class FloorPopUps : public widget_testing::WidgetFloor {
 protected:
  void SetUp() override {
    WidgetFloor::SetUp();
    // Built after the base set-up because it takes the session's runtime. The height of 1280 is
    // the one the tests below subtract from when they turn screen heights over, so the two have to
    // change together.
    ui = std::make_unique<engine::UiSystem>(session->Runtime(), engine::Vec2{720.0f, 1280.0f});
  }
  void TearDown() override {
    // The UI was built on the session's runtime, so it goes before the base fixture takes its own
    // state down.
    ui.reset();
    WidgetFloor::TearDown();
  }
  // Takes whichever camera is the main one at the moment of the call, so a test that starts a
  // second stage calls it again. A failed assertion leaves only this helper, and the calling test
  // runs on.
  void LookThroughCamera() {
    engine::CameraComponent* camera = engine::World::MainCamera();
    ASSERT_NE(camera, nullptr);
    ui->SetWorldView(camera);
  }
  // Every loaded widget of a class.
  template <class T>
  std::vector<T*> All() {
    // GetFloatingUI gives one widget of the class, and the rest are found as its siblings under
    // the same parent. Switched-off widgets are included, so callers test ActiveSelf themselves.
    // If none is loaded yet, the list is empty.
    std::vector<T*> found;
    engine::SceneObject* first = GameRoot::Instance()->UISystem().GetFloatingUI<T>();
    if (first == nullptr || first->Parent() == nullptr) {
      return found;
    }
    const engine::SceneObject& container = *first->Parent();
    for (std::size_t i = 0; i < container.ChildCount(); ++i) {
      if (T* widget = container.Child(i).GetComponent<T>()) {
        found.push_back(widget);
      }
    }
    return found;
  }
  // Gives the first active one in the container's child order. Null covers both "none loaded" and
  // "all switched off", which lets a test state that a widget is absent without caring which it
  // is.
  template <class T>
  T* FirstActive() {
    for (T* widget : All<T>()) {
      if (widget->Owner().ActiveSelf()) {
        return widget;
      }
    }
    return nullptr;
  }
  // The active value pop-up standing at the anchor, if any.
  InGameItemValue* ValueAt(const engine::SceneObject* anchor) {
    // Several labels can share an anchor: a tip jar's standing sum and its paid pop-up both follow
    // the same object. The result is then the first of them in child order, while null means that
    // not one is active there.
    for (InGameItemValue* value : All<InGameItemValue>()) {
      if (value->Owner().ActiveSelf() && value->FollowTrans.Get() == anchor) {
        return value;
      }
    }
    return nullptr;
  }
  // Plays frames until done() holds; false after `seconds` of play.
  bool PlayUntil(float seconds, const std::function<bool()>& done) {
    // The condition is tested after each frame, not before the first, so at least one frame is
    // played even when it holds already. State captured inside done() therefore belongs to the
    // frame just played.
    for (int frame = 0; frame < static_cast<int>(seconds * kFramesPerSecond); ++frame) {
      Frames(1);
      if (done()) {
        return true;
      }
    }
    return false;
  }
  // Every machine of the stage installed and out of its box, with money to spare.
  void OpenEveryMachine() {
    // An install can need more than one call, so each line gets up to three, with two frames after
    // each for it to take effect. Lines that already have an open slot skip the loop. A line still
    // closed after three tries is passed over without a failure, and the tests notice through
    // their own time limits.
    SetMoney(engine::BigInteger(1'000'000'000));
    for (const auto& line : Floor().SlotList) {
      for (int tries = 0; tries < 3 && line->OpenSlotCount == 0; ++tries) {
        line->Install();
        Frames(2);
      }
      if (line->HasWaitingBox()) {
        line->OpenAllBox();
      }
    }
    Frames(2);
  }
  void EnterEventPlay() {
    // The mode change is asked for first and given ten frames, then the floor is waited for, and
    // only then is the event stage started. The assertions end this helper alone, so a caller
    // still checks what it reads from the floor.
    GameRoot::Instance()->InGameSystem().ChangeInGameMode(GameType::Event, false, {});
    Frames(10);
    ASSERT_TRUE(session->WaitForFloor());
    ASSERT_TRUE(session->StartStage(kEventStage));
    Frames(2);
  }

  // Tips into one jar, shown summed, then collected once.
  void CollectOnce(bool window);

  std::unique_ptr<engine::UiSystem> ui;
};

// Runs one sale on a fresh stage without the buff and one with it, so the mark's absence is
// checked as strictly as its presence.
TEST_F(FloorPopUps, ASaleShowsThePriceUpMarkExactlyWhileACustomerPriceBuffRuns) {
  const struct {
    const char* name;
    bool buff;
  } cases[] = {{"no price buff", false}, {"a price buff", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(1);
    OpenFirstMachine();
    BuffSystem& buffs = GameRoot::Instance()->BuffSystem();
    if (c.buff) {
      // The number 9100 identifies this buff's source. RemoveBuff at the end of the round names
      // the same number, which ends exactly this buff.
      buffs.AddBuff(BuffSystem::BuffType::CostomerPrice, 9100, 10.0f,
                    BuffSystem::BuffTarget::SlotGroupAll, -1, 0);
    }
    // Read after the machine is open and the buff is set, so the next rise above it is taken as
    // the first sale.
    const engine::BigInteger start = Money();
    ASSERT_TRUE(PlayUntil(90.0f, [&] { return Money() > start; })) << "nothing sold in 90 s";
    Frames(2);  // the pop-ups load on a later frame
    InGamePriceUp* mark = FirstActive<InGamePriceUp>();
    // Compares two truth values, so an unexpected mark fails the first case just as a missing one
    // fails the second.
    EXPECT_EQ(mark != nullptr, c.buff);
    if (mark != nullptr) {
      // Beside the sale's figure, at the same seat, and playing its one rise.
      InGameItemValue* value = ValueAt(mark->FollowTrans.Get());
      ASSERT_NE(value, nullptr);
      // Searching backwards from position 0 can match only at the very start: "+120" gives 0,
      // while "120" gives npos and fails.
      EXPECT_EQ(value->MoneyText->String().rfind('+', 0), 0u);
      EXPECT_EQ(mark->Ani->CurrentStateName(), "Hide");
      Seconds(2);
      EXPECT_FALSE(mark->Owner().ActiveSelf()) << "the mark plays once and goes";
    }
    if (c.buff) {
      buffs.RemoveBuff(9100, -1);
    }
  }
}

TEST_F(FloorPopUps, TheLevelUpBurstIsDrawnWhereTheCameraShowsItsMachine) {
  Start(1);
  OpenFirstMachine();
  LookThroughCamera();
  InGameUpgradeUI& panel = ShownPanel(1);
  // The money is exactly one level's price, so the click buys one level and its burst is the one
  // to look for.
  SetMoney(panel.UpgradePrice);
  panel.OnClickBtn();
  Frames(2);  // the burst's first instance loads on a later frame
  UpgradeEffect* played = nullptr;
  // The list holds effects of other kinds too, and the cast picks out the bursts. An entry whose
  // effect is gone gives a null pointer, which the cast passes through as null. If several bursts
  // match, the last one in the list is kept.
  for (const auto& entry : GameRoot::Instance()->EffectSystem().ForceCollect) {
    if (auto* burst = dynamic_cast<UpgradeEffect*>(entry.effect.Get())) {
      played = burst;
    }
  }
  ASSERT_NE(played, nullptr) << "a bought level bursts";
  const engine::SceneObject* picture = played->Owner().FindChild("Picture");
  ASSERT_NE(picture, nullptr);
  // This is the rectangle the picture occupies on the screen, given by a corner and a size, so
  // half the width and half the height are added to reach its centre.
  const std::optional<engine::Rect> drawn =
      screentest::ScreenRectOf(*ui, *picture->GetComponent<engine::Image>());
  ASSERT_TRUE(drawn.has_value());
  // WorldToScreen counts y upwards from the bottom edge, while the drawn rectangle counts it
  // downwards from the top. Hence the subtraction from 1280: a machine at y 900 is expected 380
  // below the top. Two pixels of difference are allowed on each axis.
  const engine::Vec2 machine = ui->WorldToScreen(Widgets().LineAnchor(1)->Position());
  EXPECT_NEAR(drawn->x + drawn->width / 2.0f, machine.x, 2.0f);
  EXPECT_NEAR(drawn->y + drawn->height / 2.0f, 1280.0f - machine.y, 2.0f);
}

TEST_F(FloorPopUps, AUiEffectFollowingAFloorObjectStaysOverItWhenTheCameraMoves) {
  Start(1);
  LookThroughCamera();
  engine::SceneObject& target = session->Runtime().CreateObject("Target");
  target.SetPosition(Widgets().LineAnchor(1)->Position());
  StageOpenEffect* flash = nullptr;
  // The effect starts at the screen's centre but is given the target's handle, so reaching the
  // target's place shows that it follows. The instance arrives through the callback, which writes
  // to a local of this test; the two frames below give it time to load.
  GameRoot::Instance()->EffectSystem().Play<StageOpenEffect>(
      EffectSystem::ScreenCentre(), [&flash](StageOpenEffect* effect) { flash = effect; },
      target.GetHandle());
  Frames(2);
  ASSERT_NE(flash, nullptr);
  // Two separate points are used, so an effect that was placed once and then left standing fails
  // at the second. Both sides are in WorldToScreen's own coordinates here, so no height is turned
  // over.
  for (const engine::Vec3 to : {engine::Vec3{1.0f, 0.5f, 0.0f}, engine::Vec3{-2.0f, 1.0f, 0.0f}}) {
    target.SetPosition(to);
    Frames(1);
    const engine::Vec2 expected = ui->WorldToScreen(to);
    EXPECT_NEAR(flash->Owner().Position().x, expected.x, 0.5f);
    EXPECT_NEAR(flash->Owner().Position().y, expected.y, 0.5f);
  }
  // Two frames are played with the followed object gone. No value is checked after them; they run
  // the effect's update without its target.
  engine::Destroy(target);
  Frames(2);
}

TEST_F(FloorPopUps, ACarShowsOneBubblePerOrderLineAndTheWindowPopsItsSales) {
  Start(kDriveThruStage);
  OpenEveryMachine();
  BuffSystem& buffs = GameRoot::Instance()->BuffSystem();
  // The price buff is there for the second half of the test: without it the sale at the window
  // would show its value but no price-up mark to find.
  buffs.AddBuff(BuffSystem::BuffType::CostomerPrice, 9101, 10.0f,
                BuffSystem::BuffTarget::SlotGroupAll, -1, 0);
  const CarCustomer* car = nullptr;
  // Waits for a car with at least two order lines whose first bubble is on show and whose second
  // bubble widget exists, since the comparison below needs two widgets.
  ASSERT_TRUE(PlayUntil(120.0f, [&] {
    for (const ICustomer* guest : Restaurant().activecustomer) {
      const auto* c = dynamic_cast<const CarCustomer*>(guest);
      if (c != nullptr && c->OrderFoodList.size() >= 2 && c->OrderUI[0].shown &&
          Widgets().CarBubbleOf(*c, 1) != nullptr) {
        car = c;
        return true;
      }
    }
    return false;
  })) << "no car with two order lines came within 2 minutes";
  Frames(1);
  // Each bubble is compared with the car's own OrderUI entry of the same index: the slot, the
  // remaining count as text, and whether it is shown. A line that is no longer shown must have its
  // bubble switched off, so this holds for partly served cars too.
  for (std::size_t i = 0; i < car->OrderFoodList.size(); ++i) {
    SCOPED_TRACE(i);
    InGameOrderUI* bubble = Widgets().CarBubbleOf(*car, static_cast<int>(i));
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->ItemSlotIdx.Value(), car->OrderUI[i].ItemSlotIdx);
    EXPECT_EQ(bubble->OrderCount->String(), std::to_string(car->OrderUI[i].count));
    EXPECT_EQ(bubble->Owner().ActiveSelf(), car->OrderUI[i].shown);
  }
  EXPECT_NE(Widgets().CarBubbleOf(*car, 0), Widgets().CarBubbleOf(*car, 1));
  EXPECT_NE(Widgets().CarBubbleOf(*car, 0)->BGRotation, Widgets().CarBubbleOf(*car, 1)->BGRotation)
      << "each place around the car has its own mirroring";

  // A car served at the window pops its sale and the price-up mark there.
  InGameRestaurantFront* front = Floor().GetFront();
  ASSERT_NE(front, nullptr);
  // The window counts the sales it has shown. Waiting for the count to pass this snapshot catches
  // a new sale and not one from before this point.
  const int served = front->shownCount;
  ASSERT_TRUE(PlayUntil(120.0f, [&] { return front->shownCount > served; }));
  Frames(2);
  InGamePriceUp* mark = FirstActive<InGamePriceUp>();
  ASSERT_NE(mark, nullptr);
  // The mark's anchor leads to the matching value pop-up. Its position is then compared with the
  // window's ValueEffectTrans, because a mark over some other sale would have an anchor elsewhere.
  const engine::SceneObject* window = mark->FollowTrans.Get();
  ASSERT_NE(window, nullptr);
  InGameItemValue* value = ValueAt(window);
  ASSERT_NE(value, nullptr);
  EXPECT_NEAR(window->Position().x, front->ValueEffectTrans.x, 1e-3f);
  EXPECT_NEAR(window->Position().y, front->ValueEffectTrans.y, 1e-3f);
  // The window's pop-up writes the price in the full money format behind a plus sign, unlike the
  // counters and jars, which use the short format.
  EXPECT_EQ(value->MoneyText->String(),
            "+" + Varnholt::Utility::CalculateMoneyToString(front->shownPrice));
  buffs.RemoveBuff(9101, -1);
}

TEST_F(FloorPopUps, CarriedDishesAndCountersShowTheirValueAndPopItWhenItGoes) {
  Start(kCounterStage);
  OpenEveryMachine();
  // A cat carrying a dish shows its value over it.
  const IStaff* carrier = nullptr;
  // Holding the dish is not enough: the label may not be loaded or switched on in that same frame,
  // so all three conditions must hold together.
  ASSERT_TRUE(PlayUntil(120.0f, [&] {
    for (const IStaff* cat : Restaurant().activeWaiter) {
      InGameItemValue* label = Widgets().CarriedValueOf(*cat);
      if (cat->FoodInfo.has_value() && label != nullptr && label->Owner().ActiveSelf()) {
        carrier = cat;
        return true;
      }
    }
    return false;
  })) << "no cat carried a dish within 2 minutes";
  // The label is kept by reference, because the check after the delivery is about this same
  // widget, whose carrier no longer has a dish to look up.
  InGameItemValue& label = *Widgets().CarriedValueOf(*carrier);
  EXPECT_EQ(label.MoneyText->String(),
            Varnholt::Utility::CalculateMoneyToString(carrier->FoodInfo->itemValue));
  EXPECT_FALSE(label.isHide);
  ASSERT_TRUE(PlayUntil(60.0f, [&] { return !carrier->FoodInfo.has_value(); }));
  Frames(1);
  // Only isHide is checked one frame after the delivery. The flag marks the start of the closing
  // animation, during which the object can still be active.
  EXPECT_TRUE(label.isHide) << "the delivered dish's value rises away";

  // A counter with a portion on it shows the portion's value; an empty one none.
  const InGameRestaurantPassSection* counter = nullptr;
  ASSERT_TRUE(PlayUntil(120.0f, [&] {
    for (const auto& section : Floor().PassSections) {
      if (section->ShownFood() != nullptr) {
        counter = section.get();
        return true;
      }
    }
    return false;
  })) << "no portion reached a counter within 2 minutes";
  Frames(2);
  InGameItemValue* shown = Widgets().CounterValueOf(*counter);
  ASSERT_NE(shown, nullptr);
  // A waiter may take the portion during the two frames just played, so the food is read again and
  // the figure is checked only if something still lies there.
  if (const Config::FoodInfo* food = counter->ShownFood()) {
    EXPECT_TRUE(shown->Owner().ActiveSelf());
    EXPECT_EQ(shown->MoneyText->String(),
              Varnholt::Utility::CalculateMoneyToShortString(food->itemValue));
  }
  // An empty counter may have no label, a switched-off one, or one that is still rising away. All
  // three pass; only a label standing in full view over an empty counter fails.
  for (const auto& section : Floor().PassSections) {
    InGameItemValue* other = Widgets().CounterValueOf(*section);
    if (section->ShownFood() == nullptr && other != nullptr) {
      EXPECT_TRUE(!other->Owner().ActiveSelf() || other->isHide);
    }
  }
}

TEST_F(FloorPopUps, ATipJarShowsItsSumAndACollectionPopsThePaidAmount) {
  const struct {
    const char* name;
    int stage;
    bool window;
  } cases[] = {{"a desk's jar", 1, false},
               {"the drive-through window's jar", kDriveThruStage, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Start(c.stage);
    CollectOnce(c.window);
  }
}

void FloorPopUps::CollectOnce(bool window) {
  Tip* found = nullptr;
  if (window) {
    ASSERT_NE(Floor().GetFront(), nullptr);
    found = Floor().GetFront()->Tip.get();
  } else {
    // Takes the first jar of the first desk that has one. With no jar on any desk, found stays
    // null and the assertion below stops the helper.
    for (const auto& d : Floor().DeskList) {
      if (!d->tips.empty()) {
        found = d->tips.front().get();
        break;
      }
    }
  }
  ASSERT_NE(found, nullptr) << "the floor has a tip jar";
  Tip& jar = *found;
  Frames(2);  // the jar's labels arrive
  // The second argument says whether the tip is critical. This plain tip of 1500 sets the text and
  // the colour that the critical one is compared with.
  jar.AddPrice(engine::BigInteger(1500), false);
  Frames(2);
  InGameItemValue* sum = Widgets().TipValueOf(jar);
  ASSERT_NE(sum, nullptr);
  EXPECT_TRUE(sum->Owner().ActiveSelf());
  EXPECT_EQ(sum->MoneyText->String(),
            Varnholt::Utility::CalculateMoneyToShortString(engine::BigInteger(1500)));
  const engine::Color normal = sum->MoneyText->Color();
  jar.AddPrice(engine::BigInteger(500), true);
  Frames(1);
  // The label shows the running sum, 1500 + 500 = 2000, and not the last tip alone.
  EXPECT_EQ(sum->MoneyText->String(),
            Varnholt::Utility::CalculateMoneyToShortString(engine::BigInteger(2000)));
  EXPECT_NE(sum->MoneyText->Color(), normal) << "a critical tip colours the sum";
  // The paid amount is taken from the jar's own answer, so the search for the pop-up below does
  // not assume that it equals the 2000 put in.
  const engine::BigInteger paid = jar.OnClick();
  ASSERT_GT(paid, engine::BigInteger(0));
  Frames(2);
  EXPECT_TRUE(sum->isHide) << "the emptied jar's sum goes";
  // The paid amount rises once over the jar.
  int popped = 0;
  // The jar's own sum is left out, since it can still be active while it rises away and may show
  // the same text. What remains must be exactly one label with the paid amount, anchored where the
  // sum is.
  for (InGameItemValue* value : All<InGameItemValue>()) {
    if (value->Owner().ActiveSelf() && value != sum &&
        value->MoneyText->String() == Varnholt::Utility::CalculateMoneyToShortString(paid)) {
      ++popped;
      EXPECT_EQ(value->FollowTrans.Get(), sum->FollowTrans.Get());
    }
  }
  EXPECT_EQ(popped, 1);
  Seconds(2);
  // Both labels share this anchor, so one null answer shows that the sum has gone and that the
  // pop-up has ended.
  EXPECT_EQ(ValueAt(sum->FollowTrans.Get()), nullptr) << "nothing stays up over the jar";
}

TEST_F(FloorPopUps, TheOfferCatShowsItsNoticeWhileTheOfferRuns) {
  EnterEventPlay();
  IStaff* offer = Floor().EventStaffObj;
  ASSERT_NE(offer, nullptr);
  Varnholt::EventSystem& events = GameRoot::Instance()->EventSystem();
  // The property is the only thing switched here; the notice has to follow it through the frames
  // that come after.
  events.EventStaffProperty.Set(true);
  Frames(3);
  InGameRapidCatUI* notice = Widgets().OfferNoticeOf(*offer);
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->Owner().ActiveSelf());
  EXPECT_EQ(notice->notiIcon->Sprite(), "Food_Icon_ExclamationMark");
  events.EventStaffProperty.Set(false);
  // A whole second is given for the notice to close, where switching it on takes only a few
  // frames.
  Seconds(1);
  EXPECT_FALSE(notice->Owner().ActiveSelf());
  // The notice is not looked up again, so the widget that was switched off must be the one that
  // returns when the offer restarts.
  events.EventStaffProperty.Set(true);
  Frames(2);
  EXPECT_TRUE(notice->Owner().ActiveSelf());
}

// The busy floors as the window shows them: the labels stand over their actors and are drawn.
TEST_F(FloorPopUps, ScreenshotsOfBusyFloorsShowTheLabelsOverTheirActors) {
  // Uses EXPECT because a fatal assertion cannot stand in a lambda that returns a value. A graphic
  // that is not drawn is reported and gives an empty rectangle, and the checks that follow still
  // run.
  const auto rectOf = [this](const engine::Graphic& graphic) {
    const std::optional<engine::Rect> r = screentest::ScreenRectOf(*ui, graphic);
    EXPECT_TRUE(r.has_value());
    return r.value_or(engine::Rect{});
  };
  const engine::Rect screen{0.0f, 0.0f, 720.0f, 1280.0f};

  Start(kCounterStage);
  OpenEveryMachine();
  LookThroughCamera();
  const IStaff* carrier = nullptr;
  const InGameRestaurantPassSection* counter = nullptr;
  // Both pointers are cleared every frame, so the wait ends only when a carried dish and a filled
  // counter are on show at the same moment, not one after the other.
  ASSERT_TRUE(PlayUntil(180.0f, [&] {
    carrier = nullptr;
    counter = nullptr;
    for (const IStaff* cat : Restaurant().activeWaiter) {
      InGameItemValue* label = Widgets().CarriedValueOf(*cat);
      if (cat->FoodInfo && label != nullptr && label->Owner().ActiveSelf() && !label->isHide) {
        carrier = cat;
      }
    }
    for (const auto& section : Floor().PassSections) {
      InGameItemValue* label = Widgets().CounterValueOf(*section);
      if (label != nullptr && label->Owner().ActiveSelf() && !label->isHide) {
        counter = section.get();
      }
    }
    return carrier != nullptr && counter != nullptr;
  })) << "no moment with a carried dish and a filled counter within 3 minutes";
  Seconds(0.2f);  // the labels' pop-in has ended
  const screentest::Picture floor =
      widget_testing::ShootFloor(session->Runtime(), *ui, "widget_labels_stage_3");
  ASSERT_TRUE(floor.Loaded());
  // The carried dish only helps to choose the moment of the shot; the measurements are made on the
  // counter's figure.
  for (InGameItemValue* label : {Widgets().CounterValueOf(*counter)}) {
    const engine::Rect text = rectOf(*label->MoneyText);
    EXPECT_TRUE(screentest::Within(text, screen));
    EXPECT_GT(floor.CountInk(text, widget_testing::kShotClear), 40) << "the figure is drawn";
    // Under its counter, leaving the counter's dish in view.
    const engine::Vec2 at = ui->WorldToScreen(counter->Position);
    // The figure is centred on the counter to within 4 pixels, and its top edge lies less than 80
    // pixels below the counter's point. For a counter at y 700, that point is 580 from the top, so
    // the text must start between 580 and 660.
    EXPECT_NEAR(text.x + text.width / 2.0f, at.x, 4.0f);
    EXPECT_GT(text.y, 1280.0f - at.y);
    EXPECT_LT(text.y, 1280.0f - at.y + 80.0f);
  }

  Start(kDriveThruStage);
  OpenEveryMachine();
  LookThroughCamera();
  const CarCustomer* car = nullptr;
  ASSERT_TRUE(PlayUntil(180.0f, [&] {
    for (const ICustomer* guest : Restaurant().activecustomer) {
      const auto* c = dynamic_cast<const CarCustomer*>(guest);
      InGameOrderUI* bubble = c == nullptr ? nullptr : Widgets().CarBubbleOf(*c, 0);
      if (bubble != nullptr && bubble->Owner().ActiveSelf() && c->OrderFoodList.size() >= 2) {
        car = c;
        return true;
      }
    }
    return false;
  })) << "no car ordered two lines within 3 minutes";
  // The lanes may lie past the start's view: the view goes where the car is, as a drag would.
  engine::PanZoomCamera* control = engine::World::MainCamera()->PanZoom();
  ASSERT_NE(control, nullptr);
  // The current orthographic size is passed back in, so the view moves to the car without changing
  // its zoom.
  control->FocusImmediately(car->position.XY(), control->Camera().OrthographicSize());
  Seconds(0.3f);
  const screentest::Picture cars =
      widget_testing::ShootFloor(session->Runtime(), *ui, "widget_car_bubbles_stage_4");
  ASSERT_TRUE(cars.Loaded());
  // Projected after the camera has moved and the frames have run, because a point taken earlier
  // would belong to the old view.
  const engine::Vec2 at = ui->WorldToScreen(car->position);
  for (int line = 0; line < 2; ++line) {
    SCOPED_TRACE(line);
    InGameOrderUI* bubble = Widgets().CarBubbleOf(*car, line);
    if (bubble == nullptr || !bubble->Owner().ActiveSelf()) {
      continue;  // served already
    }
    const engine::Rect icon = rectOf(*bubble->OrderItem);
    EXPECT_TRUE(screentest::Within(icon, screen));
    EXPECT_GT(cars.CountInk(icon, widget_testing::kShotClear), 40);
    // Line 0 stands left of the car, line 1 right of it.
    const float centre = icon.x + icon.width / 2.0f;
    EXPECT_EQ(centre > at.x, line == 1);
  }
}

}  // namespace
