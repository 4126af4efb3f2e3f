/*
 * Checks when and in what order a ReactiveProperty delivers values: Subscribe calls back at once
 * with the current value, SubscribeSkipFirst waits for a change, and setting an equal value
 * notifies nobody. Typed tests run these rules over several value types supplied by Samples. The
 * reentrancy tests set, subscribe or dispose from inside a callback, where a new value has to
 * queue behind the running notification. The lifetime tests watch a shared_ptr count to see when
 * callbacks are released, and destroy or move the property while handles exist.
 */
#include "engine/reactive/reactive_property.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/big_integer.h"
#include "engine/reactive/subscription.h"

namespace engine {
namespace {

// An enum without operators of its own, so the typed tests also cover a type that has only the
// built-in comparison.
enum class Mood { kSleepy, kHungry };

// Two different values per type. Each call builds a fresh object, so "equal" below means
// equal by value, not the same object.
template <typename T>
struct Samples;
template <>
struct Samples<int> {
  static int First() { return 3; }
  static int Second() { return -7; }
};
template <>
struct Samples<std::int64_t> {
  // Both values need more than 32 bits. Cut down to 32 they would become 0 and 1, and the
  // delivered values would no longer match.
  static std::int64_t First() { return std::int64_t{1} << 40; }
  static std::int64_t Second() { return (std::int64_t{1} << 40) + 1; }
};
template <>
struct Samples<float> {
  // Both numbers have an exact binary form, so comparing them with == is exact.
  static float First() { return 0.5f; }
  static float Second() { return 1.25f; }
};
template <>
struct Samples<bool> {
  static bool First() { return false; }
  static bool Second() { return true; }
};
template <>
struct Samples<std::string> {
  static std::string First() { return "whiskers"; }
  static std::string Second() { return "mittens"; }
};
template <>
struct Samples<BigInteger> {
  // Past 64 bits, and differing only in the lowest digit.
  static BigInteger First() { return *BigInteger::Parse("123456789012345678901234567890"); }
  // The text has to be a valid number, because the result of Parse is dereferenced without a
  // check.
  static BigInteger Second() { return *BigInteger::Parse("123456789012345678901234567891"); }
};
template <>
struct Samples<Mood> {
  static Mood First() { return Mood::kSleepy; }
  static Mood Second() { return Mood::kHungry; }
};

// Holds no state; TYPED_TEST needs a fixture template to instantiate for each type.
template <typename T>
class ReactivePropertyValues : public ::testing::Test {};

using ValueTypes = ::testing::Types<int, std::int64_t, float, bool, std::string, BigInteger, Mood>;
// A type added to ValueTypes needs a Samples specialization as well, since the primary template is
// declared without a body.
TYPED_TEST_SUITE(ReactivePropertyValues, ValueTypes);

TYPED_TEST(ReactivePropertyValues, SubscribeDeliversCurrentThenOnlyRealChanges) {
  using S = Samples<TypeParam>;
  ReactiveProperty<TypeParam> property(S::First());
  std::vector<TypeParam> seen;
  Subscription subscription = property.Subscribe([&](const TypeParam& v) { seen.push_back(v); });
  // Nothing has been set yet: this value was delivered before Subscribe returned.
  ASSERT_EQ(seen, std::vector<TypeParam>{S::First()});

  property.Set(S::First());
  EXPECT_EQ(seen.size(), 1u) << "an equal value must notify nobody";

  // The middle call repeats the current value, so these three calls add two deliveries, Second and
  // First.
  property.Set(S::Second());
  property.Set(S::Second());
  property.Set(S::First());
  EXPECT_EQ(seen, (std::vector<TypeParam>{S::First(), S::Second(), S::First()}));
  EXPECT_EQ(property.Value(), S::First());
}

TYPED_TEST(ReactivePropertyValues, SkipFirstSeesOnlyLaterChanges) {
  using S = Samples<TypeParam>;
  ReactiveProperty<TypeParam> property(S::First());
  std::vector<TypeParam> seen;
  Subscription subscription =
      property.SubscribeSkipFirst([&](const TypeParam& v) { seen.push_back(v); });
  // What is skipped is the delivery at subscription, not the first change. This Set stays silent
  // only because its value equals the current one.
  property.Set(S::First());
  EXPECT_TRUE(seen.empty());
  property.Set(S::Second());
  EXPECT_EQ(seen, std::vector<TypeParam>{S::Second()});
}

TEST(ReactiveProperty, ValueSetWithoutSubscribersIsDeliveredToALaterSubscriber) {
  ReactiveProperty<BigInteger> money;
  // Nobody is listening, but the value is stored all the same, and the later Subscribe hands over
  // 500.
  money.Set(BigInteger(500));
  std::vector<BigInteger> seen;
  Subscription subscription = money.Subscribe([&](const BigInteger& v) { seen.push_back(v); });
  EXPECT_EQ(seen, std::vector<BigInteger>{BigInteger(500)});
}

TEST(ReactiveProperty, NanSetTwiceNotifiesOnce) {
  ReactiveProperty<float> speed(1.0f);
  int calls = 0;
  Subscription subscription = speed.SubscribeSkipFirst([&](float) { ++calls; });
  speed.Set(std::numeric_limits<float>::quiet_NaN());
  // NaN is unequal to itself, so a plain == would take this for a change and notify again. The
  // property has to count two NaNs as the same value.
  speed.Set(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(calls, 1);
  // Going from NaN to an ordinary number is a change and does notify.
  speed.Set(2.0f);
  EXPECT_EQ(calls, 2);
}

// A subscriber that changes the value it is being told about.
TEST(ReactivePropertyReentrancy, SetDuringNotificationReachesEveryoneInOrder) {
  ReactiveProperty<int> level(0);
  std::vector<int> first_seen;
  std::vector<int> second_seen;
  std::vector<int> value_after_set;
  // Subscribed first, so its nested Set(10) happens while the view below has not yet heard 15.
  Subscription clamp = level.Subscribe([&](int v) {
    first_seen.push_back(v);
    if (v > 10) {
      level.Set(10);
      // Value() already gives 10 although nobody has been told: Set stores at once and puts off
      // only the notification.
      value_after_set.push_back(level.Value());
    }
  });
  Subscription view = level.Subscribe([&](int v) { second_seen.push_back(v); });

  level.Set(15);
  // The second subscriber still hears 15 before 10: every notification finishes first.
  EXPECT_EQ(first_seen, (std::vector<int>{0, 15, 10}));
  EXPECT_EQ(second_seen, (std::vector<int>{0, 15, 10}));
  EXPECT_EQ(value_after_set, std::vector<int>{10});
  EXPECT_EQ(level.Value(), 10);
}

TEST(ReactivePropertyReentrancy, LongChainOfSetsDoesNotRecurse) {
  // Each delivery sets the next value; delivered recursively this would exhaust the stack.
  constexpr int kSteps = 200000;
  ReactiveProperty<int> counter(0);
  int deliveries = 0;
  // One below the starting value, so that the first delivery, 0, passes the v == last + 1 check.
  int last = -1;
  bool in_order = true;
  // The delivery made by Subscribe itself starts the chain: 0 sets 1, 1 sets 2 and so on. The
  // whole run is over before Subscribe returns, which is why the checks follow directly.
  Subscription subscription = counter.Subscribe([&](int v) {
    in_order = in_order && v == last + 1;
    last = v;
    ++deliveries;
    if (v < kSteps) {
      counter.Set(v + 1);
    }
  });
  EXPECT_EQ(counter.Value(), kSteps);
  // The values 0 to 200000 include both ends, hence one delivery more than there are steps.
  EXPECT_EQ(deliveries, kSteps + 1);
  EXPECT_TRUE(in_order);
}

TEST(ReactivePropertyReentrancy, SetDuringFirstDeliveryIsDeliveredAfterIt) {
  ReactiveProperty<int> value(1);
  std::vector<int> seen;
  Subscription subscription = value.Subscribe([&](int v) {
    seen.push_back(v);
    if (v == 1) {
      // The first delivery counts as a running notification too, so this Set returns without
      // calling back. A nested call would give 1, 2, -1 in place of 1, -1, 2.
      value.Set(2);
      seen.push_back(-1);  // marks the end of the first delivery
    }
  });
  EXPECT_EQ(seen, (std::vector<int>{1, -1, 2}));
}

TEST(ReactivePropertyReentrancy, SubscriberAddedDuringNotificationWaitsForTheNextOne) {
  ReactiveProperty<int> value(0);
  std::vector<int> late_seen;
  // Kept outside the handler, because a handle local to it would dispose the new subscription when
  // the handler returns.
  Subscription late;
  Subscription opener = value.SubscribeSkipFirst([&](int v) {
    if (v == 1) {
      // Subscribe delivers 1 to the newcomer at once. The notification for 1 is still under way
      // and must pass it by, or late_seen would start with 1, 1.
      late = value.Subscribe([&](int seen) { late_seen.push_back(seen); });
    }
  });
  value.Set(1);
  EXPECT_EQ(late_seen, std::vector<int>{1}) << "only its own first delivery";
  value.Set(2);
  EXPECT_EQ(late_seen, (std::vector<int>{1, 2}));
}

TEST(ReactivePropertyReentrancy, SubscriberAddedAfterAQueuedSetSkipsThatSet) {
  // The new subscriber already received 2 at subscription; it must not get 2 twice.
  ReactiveProperty<int> value(0);
  std::vector<int> late_seen;
  Subscription late;
  Subscription opener = value.SubscribeSkipFirst([&](int v) {
    if (v == 1) {
      // The notification for 1 is running, so the one for 2 is queued, but the stored value is 2
      // already and the next line's Subscribe delivers it.
      value.Set(2);
      late = value.Subscribe([&](int seen) { late_seen.push_back(seen); });
    }
  });
  value.Set(1);
  EXPECT_EQ(late_seen, std::vector<int>{2});
}

// Three subscribers in order; the first one disposes something during the notification.
class ReactivePropertyDisposeDuringNotification : public ::testing::Test {
 protected:
  // The order of subscribing is the order of the calls. The second subscription sits in group and
  // the others in handles of their own, so tests can drop each in a different way. The log entry
  // comes before first_action, so "first" appears even when the action disposes the running
  // subscription.
  void SubscribeAll(std::function<void()> first_action) {
    first = property.SubscribeSkipFirst([this, first_action](int) {
      log.push_back("first");
      first_action();
    });
    property.SubscribeSkipFirst([this](int) { log.push_back("second"); }).AddTo(group);
    third = property.SubscribeSkipFirst([this](int) { log.push_back("third"); });
  }

  // Members are destroyed in reverse order, so the handles below go before log and property, which
  // are still needed until the callbacks are detached.
  ReactiveProperty<int> property{0};
  std::vector<std::string> log;
  Subscription first;
  Subscription third;
  SubscriptionGroup group;
};

TEST_F(ReactivePropertyDisposeDuringNotification, SelfStopsOnlyItself) {
  // The notification under way still reaches second and third; "first" is missing only from the
  // second Set.
  SubscribeAll([this] { first.Dispose(); });
  property.Set(1);
  property.Set(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "third", "second", "third"}));
}

TEST_F(ReactivePropertyDisposeDuringNotification, LaterSubscriberIsNotCalledAnyMore) {
  // Third was subscribed when the notification began but has not had its turn, and disposing it
  // now must cancel that call.
  SubscribeAll([this] { third.Dispose(); });
  property.Set(1);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ReactivePropertyDisposeDuringNotification, GroupClearedMidway) {
  // Drops second before its turn. On the second Set the group is already empty, and clearing it
  // again has no effect.
  SubscribeAll([this] { group.Clear(); });
  property.Set(1);
  property.Set(2);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "third", "first", "third"}));
}

TEST_F(ReactivePropertyDisposeDuringNotification, ReplacingTheSlotHolderDropsTheOldOne) {
  // A single-subscription slot re-bound from inside its own callback.
  SubscribeAll(
      [this] { first = property.SubscribeSkipFirst([this](int) { log.push_back("new first"); }); });
  // Assigning to first disposes the old subscription and puts the new one at the end of the order.
  // It joined during the notification for 1, so it first hears 2, after third.
  property.Set(1);
  property.Set(2);
  EXPECT_EQ(log,
            (std::vector<std::string>{"first", "second", "third", "second", "third", "new first"}));
}

TEST(ReactivePropertyLifetime, DisposedCallbackIsReleased) {
  ReactiveProperty<int> property(0);
  auto token = std::make_shared<int>(0);
  // The capture holds a second reference to token, so the count shows whether the callback still
  // exists.
  Subscription subscription = property.Subscribe([token](int) {});
  EXPECT_EQ(token.use_count(), 2);
  subscription.Dispose();
  EXPECT_EQ(token.use_count(), 1);
}

TEST(ReactivePropertyLifetime, SelfDisposedCallbackIsReleasedAfterItReturns) {
  ReactiveProperty<int> property(0);
  auto token = std::make_shared<int>(0);
  long count_inside = 0;
  Subscription subscription;
  // Dispose runs while this very callback is executing, so its captures have to last until it
  // returns: the count is 2 inside and 1 once Set is done.
  subscription = property.SubscribeSkipFirst([&subscription, &count_inside, token](int) {
    subscription.Dispose();
    count_inside = token.use_count();  // the captures must still be alive here
  });
  property.Set(1);
  EXPECT_EQ(count_inside, 2);
  EXPECT_EQ(token.use_count(), 1);
}

TEST(ReactivePropertyLifetime, SubscriptionOutlivesProperty) {
  Subscription subscription;
  SubscriptionGroup group;
  auto token = std::make_shared<int>(0);
  {
    ReactiveProperty<int> property(0);
    subscription = property.Subscribe([token](int) {});
    // One handle is held directly and one by a group, so both ways of disposing are tried after
    // the property is gone.
    property.Subscribe([token](int) {}).AddTo(group);
  }
  EXPECT_EQ(token.use_count(), 1) << "callbacks end with their property";
  subscription.Dispose();
  group.Clear();
}

TEST(ReactivePropertyLifetime, PropertyOutlivesTheGroup) {
  ReactiveProperty<int> property(0);
  int calls = 0;
  {
    SubscriptionGroup group;
    property.SubscribeSkipFirst([&calls](int) { ++calls; }).AddTo(group);
  }
  property.Set(1);
  EXPECT_EQ(calls, 0);
}

TEST(ReactivePropertyLifetime, PropertyDestroyedByItsOwnSubscriber) {
  auto property = std::make_unique<ReactiveProperty<int>>(0);
  std::vector<std::string> log;
  // Destroys the property while its Set is still running. Set then has to stop without calling the
  // bystander, which would be next in order.
  Subscription destroyer = property->SubscribeSkipFirst([&](int v) {
    log.push_back("destroyer " + std::to_string(v));
    property.reset();
  });
  Subscription bystander = property->SubscribeSkipFirst([&](int) { log.push_back("bystander"); });
  property->Set(1);
  EXPECT_EQ(property, nullptr);
  EXPECT_EQ(log, std::vector<std::string>{"destroyer 1"}) << "nothing after the property is gone";
}

TEST(ReactivePropertyLifetime, MovedPropertyKeepsItsSubscribers) {
  ReactiveProperty<std::string> source(std::string("a"));
  std::vector<std::string> seen;
  Subscription subscription =
      source.SubscribeSkipFirst([&](const std::string& v) { seen.push_back(v); });
  // The handle was made through source, yet its callback has to hear the Set on moved, so the move
  // must take the subscribers along.
  ReactiveProperty<std::string> moved(std::move(source));
  moved.Set("b");
  EXPECT_EQ(seen, std::vector<std::string>{"b"});
}

}  // namespace
}  // namespace engine
