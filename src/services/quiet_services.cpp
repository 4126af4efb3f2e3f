/*
 * Answers review, frame-rate and push calls without a platform service behind them. The review
 * calls hand their results to the post function. Each class has its own flag, so its notice is
 * logged at most once per instance.
 */
#include "services/quiet_services.h"

#include "engine/log/log.h"

namespace services {

void LocalReviewService::RequestReviewFlow(std::function<void(std::optional<ReviewInfo>)> done) {
  // The callback moves into the task, which may outlive this call. An empty one is tolerated, and
  // a default ReviewInfo still counts as a value, so the caller reads success.
  post_([done = std::move(done)] {
    if (done)
      done(ReviewInfo{});
  });
}

void LocalReviewService::LaunchReviewFlow(const ReviewInfo& info, std::function<void(bool)> done) {
  (void)info;
  // The flag limits only the log line; the completion below is posted on every launch.
  if (!logged_) {
    logged_ = true;
    engine::Log().info("review: the in-app review prompt would show now");
  }
  post_([done = std::move(done)] {
    if (done)
      done(true);
  });
}

void LocalFrameRateTuner::Start() {
  if (!logged_) {
    logged_ = true;
    engine::Log().info("frame-rate tuning: nothing to tune on this machine");
  }
}

void LocalFrameRateTuner::SetUploadLogHandler(std::function<void(const std::string&)> handler) {
  (void)handler;
}

void LocalPushMessaging::SetTokenHandler(std::function<void(const std::string&)> handler) {
  onToken_ = std::move(handler);
  if (!logged_) {
    logged_ = true;
    engine::Log().info("push messaging: no messages arrive on this machine");
  }
}

void LocalPushMessaging::SetMessageHandler(std::function<void(const PushMessage&)> handler) {
  onMessage_ = std::move(handler);
}

}  // namespace services
