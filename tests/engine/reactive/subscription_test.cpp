/*
 * Checks the handles that keep a callback attached: Subscription for one, SubscriptionGroup for
 * several. In the fixture tests Watch attaches a counter to a shared property; each test then
 * drops, moves or clears handles and sets a value to see who still hears it. Every Set in a test
 * uses a new value, because an equal one would notify nobody and hide a live callback.
 */
#include "engine/reactive/subscription.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/reactive/reactive_property.h"

namespace engine {
namespace {

class SubscriptionHandle : public ::testing::Test {
 protected:
  // The caller has to keep the result, since destroying the handle detaches the counter.
  Subscription Watch() {
    return property.SubscribeSkipFirst([this](int) { ++calls; });
  }

  ReactiveProperty<int> property{0};
  int calls = 0;
};

TEST_F(SubscriptionHandle, DestructionDisposes) {
  { Subscription subscription = Watch(); }
  property.Set(1);
  EXPECT_EQ(calls, 0);
}

TEST_F(SubscriptionHandle, MoveTransfersAndMovedFromDoesNothing) {
  Subscription original = Watch();
  Subscription moved(std::move(original));
  original.Dispose();  // NOLINT(bugprone-use-after-move): a moved-from handle must be inert
  property.Set(1);
  EXPECT_EQ(calls, 1);
  moved.Dispose();
  // Disposing the same handle twice has to be harmless.
  moved.Dispose();
  property.Set(2);
  EXPECT_EQ(calls, 1);
}

TEST_F(SubscriptionHandle, MoveAssignDropsTheHeldSubscription) {
  int other_calls = 0;
  Subscription slot = Watch();
  slot = property.SubscribeSkipFirst([&other_calls](int) { ++other_calls; });
  property.Set(1);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(other_calls, 1);
}

TEST_F(SubscriptionHandle, GroupClearDisposesAllAndStaysUsable) {
  SubscriptionGroup group;
  Watch().AddTo(group);
  Watch().AddTo(group);
  EXPECT_EQ(group.Size(), 2u);
  property.Set(1);
  EXPECT_EQ(calls, 2);

  group.Clear();
  EXPECT_TRUE(group.Empty());
  property.Set(2);
  EXPECT_EQ(calls, 2);

  Watch().AddTo(group);
  property.Set(3);
  EXPECT_EQ(calls, 3);
}

TEST_F(SubscriptionHandle, GroupDestructionAndMoveAssign) {
  {
    SubscriptionGroup group;
    Watch().AddTo(group);
  }
  property.Set(1);
  EXPECT_EQ(calls, 0);

  SubscriptionGroup kept;
  SubscriptionGroup incoming;
  Watch().AddTo(kept);
  Watch().AddTo(incoming);
  kept = std::move(incoming);  // drops kept's own subscription, takes the other
  property.Set(2);
  EXPECT_EQ(calls, 1);
}

TEST(SubscriptionGroupReentrancy, CallbackReleasedByClearMayUseTheGroup) {
  // A capture whose destructor re-subscribes into the group being cleared.
  ReactiveProperty<int> property(0);
  SubscriptionGroup group;
  int calls = 0;
  struct OnDestroy {
    std::function<void()> action;
    ~OnDestroy() {
      if (action) {
        action();
      }
    }
  };
  auto hook = std::make_shared<OnDestroy>();
  // Once the local hook is reset, the callback is its sole owner. Clear then destroys the callback
  // and so runs this action, which adds to the group in the middle of being cleared. The new entry
  // has to survive, leaving a size of 1.
  hook->action = [&] { property.SubscribeSkipFirst([&calls](int) { ++calls; }).AddTo(group); };
  property.Subscribe([hook](int) {}).AddTo(group);
  hook.reset();

  group.Clear();
  EXPECT_EQ(group.Size(), 1u);
  property.Set(1);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
