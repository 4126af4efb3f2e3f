/*
 * Checks the events a ReactiveList sends and the contents each change leaves behind. A table of
 * single operations runs through one loop that fills a list, attaches RecordAll's log, performs
 * the operation and compares return value, log and contents. The other tests put the work inside
 * callbacks: reading the list, changing it, disposing the running subscription, subscribing to an
 * added record or destroying the list. Handlers stay attached through Subscription or
 * SubscriptionGroup locals, so their declaration order and scope are part of each test.
 */
#include "engine/reactive/reactive_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/reactive/reactive_property.h"
#include "engine/reactive/subscription.h"

namespace engine {
namespace {

using Names = ReactiveList<std::string>;

// Copies the elements out so that a whole list can be compared with a vector in one EXPECT_EQ.
std::vector<std::string> Contents(const Names& list) {
  return {list.begin(), list.end()};
}

// Writes every event of a list as one line, so order across kinds shows.
void RecordAll(Names& list, std::vector<std::string>& log, SubscriptionGroup& group) {
  // The handlers keep a reference to log, so log has to outlive them. Callers declare log before
  // group, and destruction in reverse order then drops the subscriptions first.
  list.ObserveAdd([&log](const ListAddEvent<std::string>& e) {
        log.push_back("add " + std::to_string(e.index) + " " + e.value);
      })
      .AddTo(group);
  list.ObserveRemove([&log](const ListRemoveEvent<std::string>& e) {
        log.push_back("remove " + std::to_string(e.index) + " " + e.value);
      })
      .AddTo(group);
  list.ObserveReplace([&log](const ListReplaceEvent<std::string>& e) {
        log.push_back("replace " + std::to_string(e.index) + " " + e.old_value + "->" +
                      e.new_value);
      })
      .AddTo(group);
  list.ObserveReset([&log] { log.push_back("reset"); }).AddTo(group);
  // Counts go to the same log, so adding to three entries gives "add 3 d" and then "count 4", and
  // the order of the two is checked as well.
  list.ObserveCountChanged([&log](std::size_t n) { log.push_back("count " + std::to_string(n)); })
      .AddTo(group);
}

// One operation on a prepared list, with the results to compare: its return value, the log it
// causes and the contents left over.
struct ListCase {
  const char* name;
  std::vector<std::string> before;
  std::function<bool(Names&)> change;  // returns what the operation returned
  bool returns;
  std::vector<std::string> events;
  std::vector<std::string> after;
};

// Has to stand above kListCases, which copies it while being initialized; variables at namespace
// scope in one source file are initialized in order of definition.
const std::vector<std::string> kAbc = {"a", "b", "c"};

// Index 3 is one past the last entry of kAbc: Insert takes it as an append, RemoveAt and Replace
// refuse it. A refused operation returns false, logs nothing and leaves the list alone. Replacing
// with an equal value is still reported, but without a count line. Clearing an empty list logs
// "reset" alone, since the count is 0 before and after.
const ListCase kListCases[] = {
    {"add",
     kAbc,
     [](Names& l) {
       // Add's own result plays no part here; the lambda supplies true to fit the table.
       l.Add("d");
       return true;
     },
     true,
     {"add 3 d", "count 4"},
     {"a", "b", "c", "d"}},
    {"insert front",
     kAbc,
     [](Names& l) { return l.Insert(0, "z"); },
     true,
     {"add 0 z", "count 4"},
     {"z", "a", "b", "c"}},
    {"insert at end",
     kAbc,
     [](Names& l) { return l.Insert(3, "z"); },
     true,
     {"add 3 z", "count 4"},
     {"a", "b", "c", "z"}},
    {"insert past end", kAbc, [](Names& l) { return l.Insert(4, "z"); }, false, {}, kAbc},
    {"remove at middle",
     kAbc,
     [](Names& l) { return l.RemoveAt(1); },
     true,
     {"remove 1 b", "count 2"},
     {"a", "c"}},
    {"remove at out of range", kAbc, [](Names& l) { return l.RemoveAt(3); }, false, {}, kAbc},
    {"remove value",
     kAbc,
     [](Names& l) { return l.Remove("c"); },
     true,
     {"remove 2 c", "count 2"},
     {"a", "b"}},
    {"remove first of equal values",
     {"a", "b", "a"},
     [](Names& l) { return l.Remove("a"); },
     true,
     {"remove 0 a", "count 2"},
     {"b", "a"}},
    {"remove missing value", kAbc, [](Names& l) { return l.Remove("q"); }, false, {}, kAbc},
    {"replace",
     kAbc,
     [](Names& l) { return l.Replace(0, "y"); },
     true,
     {"replace 0 a->y"},
     {"y", "b", "c"}},
    {"replace with equal",
     kAbc,
     [](Names& l) { return l.Replace(0, "a"); },
     true,
     {"replace 0 a->a"},
     kAbc},
    {"replace out of range", kAbc, [](Names& l) { return l.Replace(3, "y"); }, false, {}, kAbc},
    {"clear",
     kAbc,
     [](Names& l) {
       l.Clear();
       return true;
     },
     true,
     {"reset", "count 0"},
     {}},
    {"clear empty",
     {},
     [](Names& l) {
       l.Clear();
       return true;
     },
     true,
     {"reset"},
     {}},
};

TEST(ReactiveListEvents, EachChangeReportsItsPayload) {
  for (const ListCase& c : kListCases) {
    SCOPED_TRACE(c.name);
    Names list;
    for (const std::string& name : c.before) {
      list.Add(name);
    }
    std::vector<std::string> log;
    SubscriptionGroup group;
    // Subscribing after the list is filled keeps the preparing additions out of the log.
    RecordAll(list, log, group);
    EXPECT_EQ(c.change(list), c.returns);
    EXPECT_EQ(log, c.events);
    EXPECT_EQ(Contents(list), c.after);
  }
}

TEST(ReactiveListEvents, SubscriberReadsTheListAfterTheChange) {
  Names list;
  std::vector<std::string> seen_inside;
  Subscription subscription =
      list.ObserveAdd([&](const ListAddEvent<std::string>&) { seen_inside = Contents(list); });
  list.Add("a");
  list.Insert(0, "b");
  // Each call overwrites seen_inside, so this is the view from the second addition, with b already
  // in front of a. A handler called before the insertion would have seen only a.
  EXPECT_EQ(seen_inside, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(list.Count(), 2u);
  EXPECT_EQ(list[0], "b");
}

TEST(ReactiveListEvents, ChangesMadeBySubscribersKeepOrderAcrossKinds) {
  // The first subscriber throws out a rejected entry as soon as it arrives. A later watcher of
  // both kinds must see the addition before the removal and the counts in order, or it ends
  // up believing the entry is still there.
  Names list;
  // Subscribed ahead of the recorder, so RemoveAt runs before the recorder has heard of the stray.
  // The removal's events must therefore wait until "add 1 stray" and "count 2" have gone out.
  Subscription bouncer = list.ObserveAdd([&list](const ListAddEvent<std::string>& e) {
    if (e.value == "stray") {
      list.RemoveAt(e.index);
    }
  });
  std::vector<std::string> log;
  SubscriptionGroup group;
  RecordAll(list, log, group);

  list.Add("tabby");
  list.Add("stray");
  EXPECT_EQ(log, (std::vector<std::string>{"add 0 tabby", "count 1", "add 1 stray", "count 2",
                                           "remove 1 stray", "count 1"}));
  EXPECT_EQ(Contents(list), std::vector<std::string>{"tabby"});
}

TEST(ReactiveListEvents, ObserverDisposingItselfOnRemove) {
  Names list;
  list.Add("a");
  list.Add("b");
  int removals = 0;
  // Declared before the assignment because the handler captures it by reference and disposes it
  // from inside its own call.
  Subscription once;
  once = list.ObserveRemove([&](const ListRemoveEvent<std::string>&) {
    ++removals;
    once.Dispose();
  });
  list.RemoveAt(0);
  list.RemoveAt(0);
  EXPECT_EQ(removals, 1);
}

// A record with its own observable, added to a list: watchers subscribe to the added record.
struct Item {
  int idx = 0;
  ReactiveProperty<int> count{0};
};

TEST(ReactiveListEvents, WatchAddedRecordsFromTheAddEvent) {
  ReactiveList<std::shared_ptr<Item>> items;
  SubscriptionGroup group;
  std::vector<std::string> log;
  items
      .ObserveAdd([&](const ListAddEvent<std::shared_ptr<Item>>& e) {
        // Copied out because the inner handler lives on after this call, when the reference e can
        // no longer be used.
        const int idx = e.value->idx;
        // Subscribe delivers the current value at once, so "2:0" is logged while items.Add is
        // still running.
        e.value->count
            .Subscribe([&log, idx](int n) {
              log.push_back(std::to_string(idx) + ":" + std::to_string(n));
            })
            .AddTo(group);
      })
      .AddTo(group);
  auto key = std::make_shared<Item>();
  key->idx = 2;
  items.Add(key);
  key->count.Set(5);
  // The inner subscription joined the same group as the outer one, so this ends both and the 6 set
  // next is not logged.
  group.Clear();
  key->count.Set(6);
  EXPECT_EQ(log, (std::vector<std::string>{"2:0", "2:5"}));
}

TEST(ReactiveListLifetime, SubscriptionOutlivesList) {
  Subscription subscription;
  {
    Names list;
    subscription = list.ObserveAdd([](const ListAddEvent<std::string>&) {});
    list.Add("a");
  }
  // The list is gone by now, so Dispose has to cope with having nothing left to detach from.
  subscription.Dispose();
}

TEST(ReactiveListLifetime, ListDestroyedByItsOwnSubscriber) {
  auto list = std::make_unique<Names>();
  int later_calls = 0;
  // Destroys the list while its Add is still running. Add would normally report a count next, but
  // after the reset the bystander must not be called.
  Subscription destroyer =
      list->ObserveAdd([&](const ListAddEvent<std::string>&) { list.reset(); });
  Subscription bystander =
      list->ObserveCountChanged([&later_calls](std::size_t) { ++later_calls; });
  list->Add("a");
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(later_calls, 0);
}

}  // namespace
}  // namespace engine
