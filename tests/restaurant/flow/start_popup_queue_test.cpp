/*
 * Checks that start popups open one after another, each next one waiting for the hand-over of the
 * one before. The tests push named entries, start the run with Next, then call the stored
 * hand-overs by hand to play the part of a popup closing. Recorder keeps the order of opening and
 * those callbacks, so a test decides when the run moves on. The last test puts StartPopupOpeners
 * behind the queue's entries, where a kind may have no opener registered.
 */
#include "restaurant/flow/start_popup_queue.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A run of named entries that record their opening and keep their hand-over for the test.
struct Recorder {
  std::vector<std::string> opened;
  // Filled only by Entry, in opening order: with Entry alone, handOvers[i] belongs to opened[i].
  // ClosesAtOnce adds a name but no callback, so mixing the two shifts the indices.
  std::vector<std::function<void()>> handOvers;

  // The returned entry captures this, so the Recorder must stay in place for as long as the entry
  // can still be opened.
  StartPopupQueue::Entry Entry(std::string name) {
    return [this, name](std::function<void()> handOver) {
      opened.push_back(name);
      handOvers.push_back(std::move(handOver));
    };
  }
  // An entry that hands over inside its own call, like a popup that closes at once.
  StartPopupQueue::Entry ClosesAtOnce(std::string name) {
    return [this, name](std::function<void()> handOver) {
      opened.push_back(name);
      handOver();
    };
  }
};

TEST(StartPopupQueue, OpensOneEntryAtATimeInQueueOrder) {
  Recorder rec;
  auto queue = StartPopupQueue::Create();
  queue->Push("toast", rec.Entry("toast"));
  queue->Push("offline", rec.Entry("offline"));
  queue->Push("package", rec.Entry("package"));

  queue->Next();
  EXPECT_EQ(rec.opened, (std::vector<std::string>{"toast"}));
  queue->Next();  // a second start while the toast is open opens nothing more
  EXPECT_EQ(rec.opened.size(), 1u);

  rec.handOvers[0]();
  EXPECT_EQ(rec.opened, (std::vector<std::string>{"toast", "offline"}));
  rec.handOvers[1]();
  rec.handOvers[2]();
  EXPECT_EQ(rec.opened, (std::vector<std::string>{"toast", "offline", "package"}));
  EXPECT_TRUE(queue->Empty());
  EXPECT_FALSE(queue->Running()) << "the run is over once the last entry has handed over";
}

TEST(StartPopupQueue, AHandOverCountsOnceAndOnlyForTheEntryThatIsOpen) {
  Recorder rec;
  auto queue = StartPopupQueue::Create();
  for (const char* name : {"a", "b", "c"}) {
    queue->Push(name, rec.Entry(name));
  }
  queue->Next();
  rec.handOvers[0]();
  rec.handOvers[0]();  // a popup reporting its close twice must not skip "c"
  EXPECT_EQ(rec.opened, (std::vector<std::string>{"a", "b"}));
  rec.handOvers[1]();
  EXPECT_EQ(rec.opened, (std::vector<std::string>{"a", "b", "c"}));
}

TEST(StartPopupQueue, EntriesThatCloseAtOnceRunThroughWithoutGrowingTheStack) {
  Recorder rec;
  auto queue = StartPopupQueue::Create();
  constexpr int kEntries = 100000;
  for (int i = 0; i < kEntries; ++i) {
    // Each hand-over arrives while its entry's call is still running. If it opened the next entry
    // directly, the calls would nest 100000 deep, so the queue has to advance after the call
    // returns.
    queue->Push("quick", rec.ClosesAtOnce("quick"));
  }
  queue->Push("last", rec.Entry("last"));
  queue->Next();
  EXPECT_EQ(rec.opened.size(), static_cast<std::size_t>(kEntries) + 1);
  EXPECT_TRUE(queue->Running()) << "the last entry is open";
}

TEST(StartPopupQueue, ClearingDropsWhatIsPendingAndTheOpenEntryLeadsNowhere) {
  Recorder rec;
  auto queue = StartPopupQueue::Create();
  queue->Push("a", rec.Entry("a"));
  queue->Push("b", rec.Entry("b"));
  queue->Next();
  queue->Clear();
  // "a" was already open when the queue was cleared, so its callback still exists; calling it must
  // not bring back the dropped "b".
  rec.handOvers[0]();
  EXPECT_EQ(rec.opened, (std::vector<std::string>{"a"}));
  EXPECT_FALSE(queue->Running());
}

TEST(StartPopupQueue, AnOpenPopupKeepsItsRunAfterTheOwnerLetsGo) {
  Recorder rec;
  auto queue = StartPopupQueue::Create();
  queue->Push("a", rec.Entry("a"));
  queue->Push("b", rec.Entry("b"));
  queue->Next();
  // Gives up the test's own pointer while "a" is open. The hand-over kept in rec must then hold
  // enough of the run to open "b".
  queue.reset();
  rec.handOvers[0]();
  EXPECT_EQ(rec.opened, (std::vector<std::string>{"a", "b"}));
}

TEST(StartPopupOpeners, AKindWithoutAnOpenerIsSkippedAndTheNextRuns) {
  StartPopupOpeners openers;
  std::vector<int> seconds;
  openers.Register(StartPopup::OfflineReward,
                   [&seconds](const StartPopupRequest& request, std::function<void()> closed) {
                     seconds.push_back(request.seconds);
                     closed();
                   });
  auto queue = StartPopupQueue::Create();
  int after = 0;
  queue->Push("guide", [&openers](std::function<void()> handOver) {
    // No opener is registered for this kind, so Open itself has to see that handOver is called;
    // otherwise the run would stop here and "offline" would never open.
    openers.Open(StartPopup::PlayGuide, {}, std::move(handOver));
  });
  queue->Push("offline", [&openers](std::function<void()> handOver) {
    openers.Open(StartPopup::OfflineReward, StartPopupRequest{500, 0}, std::move(handOver));
  });
  queue->Push("after", [&after](std::function<void()> handOver) {
    ++after;
    handOver();
  });
  queue->Next();
  EXPECT_FALSE(openers.Has(StartPopup::PlayGuide));
  EXPECT_EQ(seconds, (std::vector<int>{500}));
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(queue->Empty());
}

}  // namespace
