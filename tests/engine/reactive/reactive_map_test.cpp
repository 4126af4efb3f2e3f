/*
 * Checks that a ReactiveMap iterates in insertion order, finds its keys after removals and reports
 * changes as keyed events. Contents turns the map into a vector of pairs, which makes position
 * part of each comparison, and RecordAll merges the event kinds into one log. The table test
 * builds the same two-entry map for each row before recording starts. The last tests change the
 * map from a handler, and destroy or move it while subscriptions exist.
 */
#include "engine/reactive/reactive_map.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/reactive/subscription.h"

namespace engine {
namespace {

using Slots = ReactiveMap<int, std::string>;
using Pairs = std::vector<std::pair<int, std::string>>;

// The vector keeps iteration order, so an entry in the wrong place fails the comparison even if
// its value is right.
Pairs Contents(const Slots& map) {
  return {map.begin(), map.end()};
}

// Writes the event kinds into one log, which shows their order relative to each other. The
// handlers refer to log, so callers declare group after it and the subscriptions are destroyed
// first.
void RecordAll(Slots& map, std::vector<std::string>& log, SubscriptionGroup& group) {
  map.ObserveAdd([&log](const MapAddEvent<int, std::string>& e) {
       log.push_back("add " + std::to_string(e.key) + " " + e.value);
     })
      .AddTo(group);
  map.ObserveRemove([&log](const MapRemoveEvent<int, std::string>& e) {
       log.push_back("remove " + std::to_string(e.key) + " " + e.value);
     })
      .AddTo(group);
  map.ObserveReplace([&log](const MapReplaceEvent<int, std::string>& e) {
       log.push_back("replace " + std::to_string(e.key) + " " + e.old_value + "->" + e.new_value);
     })
      .AddTo(group);
  map.ObserveReset([&log] { log.push_back("reset"); }).AddTo(group);
}

TEST(ReactiveMapOrder, IteratesInInsertionOrder) {
  // Keys chosen so that neither key order nor a hash order matches insertion order.
  Slots map;
  for (int key : {5, 1, 3, 100, 2, 64}) {
    map.Add(key, "m" + std::to_string(key));
  }
  map.Set(3, "replaced");  // keeps its place
  // Key 1 was second. Removed and added again it follows 64, which gives 5, 3, 100, 2, 64, 1.
  EXPECT_TRUE(map.Remove(1));
  map.Add(1, "back");  // goes to the end
  EXPECT_EQ(
      Contents(map),
      (Pairs{{5, "m5"}, {3, "replaced"}, {100, "m100"}, {2, "m2"}, {64, "m64"}, {1, "back"}}));
}

TEST(ReactiveMapOrder, LookupsStayRightAfterRemovals) {
  Slots map;
  for (int key = 0; key < 20; ++key) {
    map.Add(key * 7, std::to_string(key * 7));
  }
  // Takes out the first entry, the last one and two from the middle, so lookups are tried for keys
  // on both sides of each gap.
  for (int key : {0, 35, 133, 70}) {
    ASSERT_TRUE(map.Remove(key));
  }
  EXPECT_EQ(map.Count(), 16u);
  for (int key = 0; key < 20; ++key) {
    const std::string* found = map.Find(key * 7);
    // Here key is the factor, not the map key: 0, 35, 133 and 70 divided by 7 are 0, 5, 19 and 10.
    const bool removed = key == 0 || key == 5 || key == 19 || key == 10;
    // Find gives a null pointer for an absent key, so it has to be null exactly for the removed
    // ones.
    ASSERT_EQ(found == nullptr, removed) << key * 7;
    EXPECT_EQ(map.Contains(key * 7), !removed);
    if (found) {
      EXPECT_EQ(*found, std::to_string(key * 7));
    }
  }
}

// One operation and its expected results. There is no starting content in the row, because the
// test gives each one the same map: 2 oven, then 1 fryer.
struct MapCase {
  const char* name;
  std::function<bool(Slots&)> change;
  bool returns;
  std::vector<std::string> events;
  Pairs after;
};

// Key 2 comes before key 1 in the results, so a map sorted by key would fail. Add refuses a
// present key with false and no event. Set replaces the value in place and reports it even when
// the new value is equal.
const MapCase kMapCases[] = {
    {"add new",
     [](Slots& m) { return m.Add(9, "grill"); },
     true,
     {"add 9 grill"},
     {{2, "oven"}, {1, "fryer"}, {9, "grill"}}},
    {"add present",
     [](Slots& m) { return m.Add(1, "grill"); },
     false,
     {},
     {{2, "oven"}, {1, "fryer"}}},
    {"set new",
     [](Slots& m) {
       m.Set(9, "grill");
       return true;
     },
     true,
     {"add 9 grill"},
     {{2, "oven"}, {1, "fryer"}, {9, "grill"}}},
    {"set present",
     [](Slots& m) {
       m.Set(2, "grill");
       return true;
     },
     true,
     {"replace 2 oven->grill"},
     {{2, "grill"}, {1, "fryer"}}},
    {"set present to equal",
     [](Slots& m) {
       m.Set(2, "oven");
       return true;
     },
     true,
     {"replace 2 oven->oven"},
     {{2, "oven"}, {1, "fryer"}}},
    {"remove present",
     [](Slots& m) { return m.Remove(2); },
     true,
     {"remove 2 oven"},
     {{1, "fryer"}}},
    {"remove absent", [](Slots& m) { return m.Remove(7); }, false, {}, {{2, "oven"}, {1, "fryer"}}},
    {"clear",
     [](Slots& m) {
       m.Clear();
       return true;
     },
     true,
     {"reset"},
     {}},
};

TEST(ReactiveMapEvents, EachChangeReportsItsPayload) {
  for (const MapCase& c : kMapCases) {
    SCOPED_TRACE(c.name);
    Slots map;
    map.Add(2, "oven");
    map.Add(1, "fryer");
    std::vector<std::string> log;
    SubscriptionGroup group;
    // Attached after the two additions, so the log holds only what the operation caused.
    RecordAll(map, log, group);
    EXPECT_EQ(c.change(map), c.returns);
    EXPECT_EQ(log, c.events);
    EXPECT_EQ(Contents(map), c.after);
  }
}

TEST(ReactiveMapEvents, ChangesMadeBySubscribersKeepOrderAcrossKinds) {
  Slots map;
  // Runs before the recorder's handlers, so Set is called before the recorder knows of the
  // addition. The replacement has to wait behind "add 4 old", and the removal then reports the
  // value current at that time, new.
  Subscription upgrader = map.ObserveAdd([&map](const MapAddEvent<int, std::string>& e) {
    if (e.value == "old") {
      map.Set(e.key, "new");
    }
  });
  std::vector<std::string> log;
  SubscriptionGroup group;
  RecordAll(map, log, group);
  map.Add(4, "old");
  map.Remove(4);
  EXPECT_EQ(log, (std::vector<std::string>{"add 4 old", "replace 4 old->new", "remove 4 new"}));
}

TEST(ReactiveMapLifetime, SubscriptionOutlivesMapAndMapOutlivesGroup) {
  Subscription outliving;
  int calls = 0;
  {
    Slots map;
    outliving = map.ObserveAdd([](const MapAddEvent<int, std::string>&) {});
    {
      // Ends before the map's Add, taking its handler along, so calls stays 0.
      SubscriptionGroup group;
      map.ObserveAdd([&calls](const MapAddEvent<int, std::string>&) { ++calls; }).AddTo(group);
    }
    map.Add(1, "a");
  }
  // Disposes a handle whose map has already been destroyed.
  outliving.Dispose();
  EXPECT_EQ(calls, 0);
}

TEST(ReactiveMapLifetime, MovedMapKeepsEntriesAndSubscribers) {
  Slots source;
  source.Add(3, "c");
  source.Add(1, "a");
  std::vector<std::string> log;
  SubscriptionGroup group;
  RecordAll(source, log, group);
  Slots moved(std::move(source));
  // The handlers were attached through source, yet must hear a change made on moved. The entries
  // keep their order, so 3 still precedes 1.
  moved.Set(1, "b");
  EXPECT_EQ(log, std::vector<std::string>{"replace 1 a->b"});
  EXPECT_EQ(Contents(moved), (Pairs{{3, "c"}, {1, "b"}}));
  // Checks lookup by key in the moved map, which iterating over it does not cover.
  EXPECT_EQ(*moved.Find(3), "c");
}

}  // namespace
}  // namespace engine
