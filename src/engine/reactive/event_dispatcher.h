#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "engine/reactive/subscription.h"

namespace engine::detail {

// Position of E among the alternatives of a std::variant, used as the kind of an event.
template <typename E, typename Variant>
inline constexpr int kVariantIndex = -1;
template <typename E, typename... Alternatives>
inline constexpr int kVariantIndex<E, std::variant<Alternatives...>> = [] {
  int index = 0;
  int found = -1;
  ((std::is_same_v<E, Alternatives> ? (found = index, ++index) : ++index), ...);
  return found;
}();

// The shared block behind one observable: its subscribers and its queue of events.
//
// Delivery rules, the same for every observable built on it:
// - Events go out in the order they were posted, to the subscribers in subscription order.
// - An event posted while a delivery is running (a subscriber changing the observable) is
//   queued and delivered after the running one has reached every subscriber, so everyone
//   sees the changes in the same order and nothing recurses.
// - A subscriber sees only events posted after it subscribed; one added during a delivery
//   is not called for that delivery.
// - A subscriber disposed during a delivery is not called again, including for the rest of
//   the running one; its callback is destroyed once no delivery is running.
// - Once the owner is gone (Close), nothing more is delivered.
// Main thread only.
template <typename Event>
class EventDispatcher final : public SubscriptionTarget,
                              public std::enable_shared_from_this<EventDispatcher<Event>> {
 public:
  using Callback = std::function<void(const Event&)>;

  // `kind` lets one dispatcher carry several kinds of event of one collection, so their
  // relative order holds for a subscriber that watches more than one kind.
  Subscription Subscribe(int kind, Callback callback) {
    entries_.push_back(
        std::make_unique<Entry>(Entry{next_id_, next_sequence_, kind, true, std::move(callback)}));
    ++live_;
    return Subscription(this->weak_from_this(), next_id_++);
  }

  // Subscribes and calls the new subscriber with `now` at once, before returning.
  Subscription SubscribeAndDeliver(int kind, Callback callback, const Event& now) {
    Subscription subscription = Subscribe(kind, std::move(callback));
    Entry& entry = *entries_.back();
    if (dispatching_) {
      entry.callback(now);
      return subscription;
    }
    const auto keep = this->shared_from_this();
    DispatchScope scope(*this);
    entry.callback(now);
    Drain();
    return subscription;
  }

  bool HasSubscribers() const { return live_ > 0; }

  // Queues an event; Flush delivers it. Posting several before one Flush keeps them together
  // ahead of anything their subscribers post in turn.
  void Post(int kind, Event event) {
    if (closed_ || live_ == 0) {
      return;
    }
    queue_.push_back(Pending{next_sequence_++, kind, std::move(event)});
  }

  void Flush() {
    if (dispatching_ || queue_.empty()) {
      return;
    }
    // A subscriber may destroy the owner, and with it the owner's reference to this block.
    const auto keep = this->shared_from_this();
    DispatchScope scope(*this);
    Drain();
  }

  void Close() {
    closed_ = true;
    if (!dispatching_) {
      DropAll();
    }
  }

  void Unsubscribe(std::uint64_t id) override {
    const auto it = std::lower_bound(
        entries_.begin(), entries_.end(), id,
        [](const std::unique_ptr<Entry>& entry, std::uint64_t key) { return entry->id < key; });
    if (it == entries_.end() || (*it)->id != id || !(*it)->live) {
      return;
    }
    (*it)->live = false;
    --live_;
    if (dispatching_) {
      has_dead_ = true;
      return;
    }
    // Destroyed after the erase: the callback's captures may reach back into this block.
    std::unique_ptr<Entry> doomed = std::move(*it);
    entries_.erase(it);
  }

 private:
  struct Entry {
    std::uint64_t id;
    std::uint64_t since;  // sequence number of the first event this subscriber may see
    int kind;
    bool live;
    Callback callback;
  };

  struct Pending {
    std::uint64_t sequence;
    int kind;
    Event event;
  };

  // Marks a delivery as running and tidies up after it, also when a callback throws.
  class DispatchScope {
   public:
    explicit DispatchScope(EventDispatcher& owner) : owner_(owner) { owner_.dispatching_ = true; }
    ~DispatchScope() {
      owner_.dispatching_ = false;
      owner_.queue_.clear();
      if (owner_.closed_) {
        owner_.DropAll();
      } else if (owner_.has_dead_) {
        owner_.Compact();
      }
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

   private:
    EventDispatcher& owner_;
  };

  void Drain() {
    // By index, and each event moved out first: callbacks may queue more and grow the vector.
    for (std::size_t next = 0; next < queue_.size() && !closed_; ++next) {
      const Pending pending = std::move(queue_[next]);
      Deliver(pending);
    }
    queue_.clear();
  }

  void Deliver(const Pending& pending) {
    // Entries live on the heap and none is freed while a delivery runs, so the reference
    // stays good while callbacks subscribe (growing the vector) or dispose.
    for (std::size_t i = 0; i < entries_.size() && !closed_; ++i) {
      Entry& entry = *entries_[i];
      if (entry.live && entry.kind == pending.kind && entry.since <= pending.sequence) {
        entry.callback(pending.event);
      }
    }
  }

  void Compact() {
    has_dead_ = false;
    std::vector<std::unique_ptr<Entry>> kept;
    std::vector<std::unique_ptr<Entry>> doomed;
    kept.reserve(entries_.size());
    for (std::unique_ptr<Entry>& entry : entries_) {
      (entry->live ? kept : doomed).push_back(std::move(entry));
    }
    entries_ = std::move(kept);
  }

  void DropAll() {
    live_ = 0;
    has_dead_ = false;
    queue_.clear();
    std::vector<std::unique_ptr<Entry>> doomed = std::move(entries_);
    entries_.clear();
  }

  std::vector<std::unique_ptr<Entry>> entries_;  // ordered by id
  std::vector<Pending> queue_;
  std::uint64_t next_id_ = 1;
  std::uint64_t next_sequence_ = 0;
  std::size_t live_ = 0;
  bool dispatching_ = false;
  bool has_dead_ = false;
  bool closed_ = false;
};

// The owner's end of an EventDispatcher, shared by the observables: the block is made on first
// use, so an observable nobody watches costs no allocation, and it is closed when the owner is
// destroyed or moved onto. Moving carries the subscribers along. When Event is a std::variant,
// Watch and Post pick the kind from the alternative. Main thread only.
template <typename Event>
class DispatcherHandle {
 public:
  template <typename E>
  static constexpr int kKind = kVariantIndex<E, Event>;

  DispatcherHandle() = default;
  ~DispatcherHandle() { Close(); }

  DispatcherHandle(const DispatcherHandle&) = delete;
  DispatcherHandle& operator=(const DispatcherHandle&) = delete;
  DispatcherHandle(DispatcherHandle&& other) noexcept : dispatcher_(std::move(other.dispatcher_)) {}
  DispatcherHandle& operator=(DispatcherHandle&& other) noexcept {
    if (this != &other) {
      Close();
      dispatcher_ = std::move(other.dispatcher_);
    }
    return *this;
  }

  // Whether anyone is subscribed; an event is worth making only then.
  bool Observed() const { return dispatcher_ && dispatcher_->HasSubscribers(); }

  EventDispatcher<Event>& Get() {
    if (!dispatcher_) {
      dispatcher_ = std::make_shared<EventDispatcher<Event>>();
    }
    return *dispatcher_;
  }

  // Calls `callback` with every later event of alternative E.
  template <typename E, typename F>
  Subscription Watch(F callback) {
    return Get().Subscribe(kKind<E>, [callback = std::move(callback)](const Event& event) {
      callback(std::get<E>(event));
    });
  }

  // Post and Flush only once Observed().
  template <typename E>
  void Post(E event) {
    dispatcher_->Post(kKind<E>, Event(std::in_place_type<E>, std::move(event)));
  }
  void Post(int kind, Event event) { dispatcher_->Post(kind, std::move(event)); }
  void Flush() { dispatcher_->Flush(); }

  void Close() {
    if (dispatcher_) {
      dispatcher_->Close();
      dispatcher_.reset();
    }
  }

 private:
  std::shared_ptr<EventDispatcher<Event>> dispatcher_;
};

}  // namespace engine::detail
