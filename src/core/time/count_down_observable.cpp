#include "core/time/count_down_observable.h"

#include <memory>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/log/log.h"
#include "engine/routine/timer_service.h"

namespace {

constexpr double kSecondsPerStep = 1.0;

// One running countdown. The pending timer call keeps it alive; the subscription only points
// at it, so disposing stops it and a finished one leaves the subscription doing nothing.
class CountDownRun : public engine::detail::SubscriptionTarget,
                     public std::enable_shared_from_this<CountDownRun> {
 public:
  CountDownRun(float countTime, std::function<void(float)> onNext,
               std::function<void()> onCompleted)
      : countTime_(countTime), onNext_(std::move(onNext)), onCompleted_(std::move(onCompleted)) {}

  void Start() {
    engine::Runtime* runtime = engine::Runtime::Current();
    runtime_ = runtime;
    if (runtime != nullptr)
      start_ = runtime->GetTime().time;
    Fire();
  }

  void Unsubscribe(std::uint64_t) override {
    stopped_ = true;
    timer_.Cancel();
  }

 private:
  void Fire() {
    if (stopped_)
      return;
    const float value = countTime_ - static_cast<float>(fired_);
    ++fired_;
    if (value <= 0.0f) {
      stopped_ = true;
      if (onCompleted_)
        onCompleted_();
      return;
    }
    if (onNext_)
      onNext_(value);
    if (stopped_)
      return;
    if (runtime_ == nullptr) {
      engine::Log().error("Countdown needs a running runtime for its one-second steps");
      return;
    }
    // Due times count from the start, so frame rounding never adds up over the steps.
    const double due = start_ + kSecondsPerStep * fired_;
    const double wait = due - runtime_->GetTime().time;
    timer_ = runtime_->GetTimers().After(static_cast<float>(wait > 0.0 ? wait : 0.0),
                                         [self = shared_from_this()] { self->Fire(); });
  }

  float countTime_;
  std::function<void(float)> onNext_;
  std::function<void()> onCompleted_;
  engine::Runtime* runtime_ = nullptr;
  double start_ = 0.0;
  int fired_ = 0;
  bool stopped_ = false;
  engine::TimerHandle timer_;
};

}  // namespace

engine::Subscription CountDownObservable::Subscribe(std::function<void(float)> onNext,
                                                    std::function<void()> onCompleted) const {
  auto run = std::make_shared<CountDownRun>(countTime_, std::move(onNext), std::move(onCompleted));
  engine::Subscription subscription(run, 1);
  run->Start();
  return subscription;
}
