/*
 * Exercises ObjectPool on a real runtime, where instances are built from a template and arrive
 * only as frames are ticked. Init starts the first fill; Get serves from the queue within the call
 * or waits for a new instance; Return hands an instance to the oldest waiter or puts it back in
 * the queue; Clear empties the queue. The callbacks made by Record note who was served, when and
 * with which Guest, and the serial tells a new instance from a reused one.
 */
#include "core/object_pool.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"

namespace pool_test {

// A pooled guest; each instance gets a serial number when its template is built.
class Guest : public engine::Component {
 public:
  explicit Guest(int number) : serial(number) {}
  int serial;
};

}  // namespace pool_test

namespace {

using pool_test::Guest;

class ObjectPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The counter goes up as an instance is built, so serials start at 1 and built equals the
    // number of instances made so far.
    runtime.GetAssets().RegisterTemplate(
        "Guest", [this](engine::SceneObject& root) { root.AddComponent<Guest>(++built); });
    parent = runtime.CreateObject("Guests").GetHandle();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i)
      runtime.Tick(1.0f / 60.0f);
  }

  // Records which instance each request got, in the order the requests were served.
  std::function<void(Guest*)> Record(const std::string& request) {
    // The request name is copied into the callback, since a waiting request may be served frames
    // after Record has returned.
    return [this, request](Guest* guest) {
      served.push_back(request);
      got[request] = guest;
    };
  }

  // Declared first, so destroyed last of the members; the pools are locals of the tests and are
  // gone before it.
  engine::Runtime runtime;
  engine::Handle<engine::SceneObject> parent;
  int built = 0;
  std::vector<std::string> served;
  std::map<std::string, Guest*> got;
};

TEST_F(ObjectPoolTest, FullPoolServesAtOnceAndAnEmptyOneWaitsForANewInstance) {
  ObjectPool<Guest> pool(runtime.GetAssets());
  pool.Init("Guest", parent, 7, nullptr);
  EXPECT_EQ(pool.QueuedCount(), 0u);  // instances arrive on a later frame
  Frames(2);
  ASSERT_EQ(pool.QueuedCount(), 7u);
  for (int i = 0; i < 7; ++i) {
    // Checked with count, because got[...] would itself insert a null entry for the name.
    ASSERT_EQ(got.count("g" + std::to_string(i)), 0u);
    pool.Get(Record("g" + std::to_string(i)));
    ASSERT_NE(got["g" + std::to_string(i)], nullptr) << i;
    EXPECT_TRUE(got["g" + std::to_string(i)]->Owner().ActiveSelf());
    EXPECT_EQ(got["g" + std::to_string(i)]->Owner().Parent(), parent.Get());
  }
  pool.Get(Record("eighth"));
  EXPECT_EQ(got.count("eighth"), 0u);
  Frames(2);
  ASSERT_EQ(got.count("eighth"), 1u);
  // Init built serials 1 to 7, all still in use, so 8 is a fresh instance.
  EXPECT_EQ(got["eighth"]->serial, 8);
  EXPECT_TRUE(got["eighth"]->Owner().ActiveSelf());
}

TEST_F(ObjectPoolTest, ReturnedInstanceIsHandedOutAgainActivated) {
  ObjectPool<Guest> pool(runtime.GetAssets());
  pool.Init("Guest", parent, 1, nullptr);
  Frames(2);
  pool.Get(Record("first"));
  Guest* guest = got["first"];
  ASSERT_NE(guest, nullptr);
  pool.Return(guest);
  EXPECT_FALSE(guest->Owner().ActiveSelf());
  EXPECT_EQ(pool.QueuedCount(), 1u);
  pool.Get(Record("again"));
  EXPECT_EQ(got["again"], guest);
  EXPECT_TRUE(guest->Owner().ActiveSelf());
  // Both requests were met by a single build.
  EXPECT_EQ(built, 1);
}

TEST_F(ObjectPoolTest, WaitersAreServedInRequestOrderWithAnInstanceEach) {
  ObjectPool<Guest> pool(runtime.GetAssets());
  pool.Init("Guest", parent, 2, nullptr);
  Frames(2);
  pool.Get(Record("a"));
  pool.Get(Record("b"));
  // The queue is empty: these wait for new instances.
  pool.Get(Record("c"));
  pool.Get(Record("d"));
  // A return while requests wait goes to the oldest of them, not to a later request.
  pool.Return(got["a"]);
  pool.Get(Record("e"));
  EXPECT_EQ(served, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(got["c"], got["a"]);

  Frames(3);
  EXPECT_EQ(served, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  // Two instances came from Init and one was started for each of c, d and e, five in all. Four are
  // in use, since c took over the one from a; a set of four shows that no two requests share one.
  std::set<Guest*> inUse{got["b"], got["c"], got["d"], got["e"]};
  EXPECT_EQ(inUse.size(), 4u);
  EXPECT_EQ(inUse.count(nullptr), 0u);
  for (Guest* guest : inUse)
    EXPECT_TRUE(guest->Owner().ActiveSelf());
  // The instance started for the request that a return served waits in the queue.
  EXPECT_EQ(pool.QueuedCount(), 1u);
  EXPECT_EQ(pool.WaitingCount(), 0u);
}

TEST_F(ObjectPoolTest, CompletionRunsOnceWhenTheFirstFillHasArrived) {
  ObjectPool<Guest> pool(runtime.GetAssets());
  int completions = 0;
  pool.Init("Guest", parent, 3, [&completions] { ++completions; });
  Frames(3);
  EXPECT_EQ(completions, 1);
  pool.Get(Record("a"));
  pool.Get(Record("b"));
  pool.Get(Record("c"));
  // The first three empty the queue and this one needs another instance, whose arrival must not
  // count as a second first fill.
  pool.Get(Record("d"));
  Frames(3);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(served.size(), 4u);
}

TEST_F(ObjectPoolTest, ClearReleasesQueuedInstancesAndLeavesTheOthers) {
  ObjectPool<Guest> pool(runtime.GetAssets());
  pool.Init("Guest", parent, 3, nullptr);
  Frames(2);
  pool.Get(Record("out"));
  // Handles can still be tested after their object is destroyed, which a raw Guest pointer does
  // not allow.
  engine::Handle<Guest> out(got["out"]);
  std::vector<engine::Handle<Guest>> queued;
  pool.Get([&queued](Guest* g) { queued.emplace_back(g); });
  pool.Return(queued.back().Get());
  // Three were filled, two taken and one returned: 3 - 2 + 1 = 2.
  ASSERT_EQ(pool.QueuedCount(), 2u);

  // An instance the loader did not make is destroyed instead of released.
  engine::SceneObject& foreign = runtime.CreateObject("Foreign");
  Guest& stranger = foreign.AddComponent<Guest>(99);
  engine::Handle<Guest> strangerHandle(&stranger);
  pool.Return(&stranger);

  pool.Clear();
  EXPECT_EQ(pool.QueuedCount(), 0u);
  Frames(1);
  EXPECT_TRUE(out);
  EXPECT_FALSE(queued.back());
  EXPECT_FALSE(strangerHandle);
}

TEST_F(ObjectPoolTest, InstancesDestroyedWhileQueuedAreSkipped) {
  ObjectPool<Guest> pool(runtime.GetAssets());
  pool.Init("Guest", parent, 2, nullptr);
  Frames(2);
  pool.Get(Record("a"));
  pool.Get(Record("b"));
  Guest* a = got["a"];
  pool.Return(a);
  pool.Return(got["b"]);
  // This instance is at the front of the queue when it dies, so the next Get must pass over it and
  // give out the one with serial 2.
  engine::Destroy(a->Owner());
  Frames(1);
  pool.Get(Record("c"));
  EXPECT_EQ(got["c"]->serial, 2);
}

TEST_F(ObjectPoolTest, NoAssetMeansRequestsAreNeverServed) {
  ObjectPool<Guest> pool(runtime.GetAssets());
  pool.Init("", parent, 3, nullptr);
  // The request waits for good: its callback is not called with null either.
  pool.Get(Record("a"));
  Frames(3);
  EXPECT_TRUE(served.empty());
  EXPECT_EQ(built, 0);
}

TEST_F(ObjectPoolTest, ArrivalsAfterThePoolIsGoneAreDropped) {
  {
    // The block destroys the pool while its instances are still on their way, so the ticks after
    // it deliver to a pool that no longer exists.
    ObjectPool<Guest> pool(runtime.GetAssets());
    pool.Init("Guest", parent, 2, nullptr);
    pool.Get(Record("a"));
  }
  Frames(3);
  EXPECT_TRUE(served.empty());
}

}  // namespace
