#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "services/support/task_queue.h"

namespace services {

// A prepared in-app review flow.
struct ReviewInfo {};

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  // done gets the prepared flow, or nothing on an error.
  virtual void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>)> done) = 0;
  // done gets true when the flow ran without an error.
  virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void(bool)> done) = 0;
};

class FrameRateTuner {
 public:
  virtual ~FrameRateTuner() = default;
  virtual void Start() = 0;
  virtual void SetUploadLogHandler(std::function<void(const std::string&)> handler) = 0;
};

struct PushMessage {
  std::string from;
  std::map<std::string, std::string> data;
};

class PushMessaging {
 public:
  virtual ~PushMessaging() = default;
  virtual void SetTokenHandler(std::function<void(const std::string&)> handler) = 0;
  virtual void SetMessageHandler(std::function<void(const PushMessage&)> handler) = 0;
};

// The desktop has no review prompt: the flow is prepared and "shown" with a log line.
class LocalReviewService final : public ReviewService {
 public:
  explicit LocalReviewService(PostTask post) : post_(std::move(post)) {}
  void RequestReviewFlow(std::function<void(std::optional<ReviewInfo>)> done) override;
  void LaunchReviewFlow(const ReviewInfo& info, std::function<void(bool)> done) override;

 private:
  PostTask post_;
  bool logged_ = false;
};

// Nothing to tune on the desktop; the start is logged once.
class LocalFrameRateTuner final : public FrameRateTuner {
 public:
  void Start() override;
  void SetUploadLogHandler(std::function<void(const std::string&)> handler) override;

 private:
  bool logged_ = false;
};

// No messages ever arrive; the handlers are kept and never called.
class LocalPushMessaging final : public PushMessaging {
 public:
  void SetTokenHandler(std::function<void(const std::string&)> handler) override;
  void SetMessageHandler(std::function<void(const PushMessage&)> handler) override;

 private:
  std::function<void(const std::string&)> onToken_;
  std::function<void(const PushMessage&)> onMessage_;
  bool logged_ = false;
};

}  // namespace services
