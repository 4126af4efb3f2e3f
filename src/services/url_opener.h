#pragma once

#include <mutex>
#include <string>
#include <string_view>

namespace services {

struct OpenUrlResult {
  bool ok = false;
  std::string error;
};

// Opens the store page or a "mailto:" link with the desktop's handler.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual OpenUrlResult Open(const std::string& url) = 0;
};

// Only http, https and mailto links are accepted, without control characters or blanks, so a
// text from data can never start another kind of handler. Launch mode runs "xdg-open" with
// the link as its one argument (spawned directly, never through a shell) and does not wait for
// it; record mode only remembers the link, for headless runs and tests.
class SystemUrlOpener final : public UrlOpener {
 public:
  enum class Mode { Launch, RecordOnly };

  explicit SystemUrlOpener(Mode mode) : mode_(mode) {}

  OpenUrlResult Open(const std::string& url) override;

  // The last link accepted, in either mode.
  std::string LastUrl() const;

  // Empty when the link may be opened, else why not.
  static std::string CheckUrl(std::string_view url);

 private:
  Mode mode_;
  mutable std::mutex mutex_;
  std::string lastUrl_;
};

}  // namespace services
