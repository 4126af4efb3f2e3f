#pragma once

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace engine::testing {

// Sets or clears environment variables for one test and restores them afterwards.
class ScopedEnv {
 public:
  ScopedEnv() = default;
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second)
        setenv(it->first.c_str(), it->second->c_str(), 1);
      else
        unsetenv(it->first.c_str());
    }
  }

  void Set(const std::string& name, const char* value) {
    const char* old = getenv(name.c_str());
    saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value)
      setenv(name.c_str(), value, 1);
    else
      unsetenv(name.c_str());
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// A fresh folder under the system temp folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "whisker-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
      path_ = pattern;
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  ~TempFolder() {
    std::error_code ignored;
    if (!path_.empty())
      std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The copies of `name` set aside in `folder` as unusable ("<name>.bad-<time>..."), oldest first.
inline std::vector<std::filesystem::path> AsideCopies(const std::filesystem::path& folder,
                                                      const std::string& name) {
  std::vector<std::filesystem::path> copies;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(name + ".bad-", 0) == 0)
      copies.push_back(entry.path());
  }
  // "-2" sorts after the bare name, "-10" is never reached in a test.
  std::sort(copies.begin(), copies.end());
  return copies;
}

// Puts a file at `path` that this process may not read: one without read permission, or for
// root, who may read anything of ours, a link to a kernel file that is write-only even for
// root. False when neither can be had.
inline bool MakeUnreadable(const std::filesystem::path& path) {
  std::error_code error;
  if (::geteuid() == 0) {
    const std::filesystem::path writeOnly = "/proc/sys/vm/compact_memory";
    if (::access(writeOnly.c_str(), F_OK) != 0)
      return false;
    std::filesystem::create_symlink(writeOnly, path, error);
    return !error;
  }
  WriteText(path, "{}");
  std::filesystem::permissions(path, std::filesystem::perms::none, error);
  return !error;
}

// Runs `call`, which may meet the FIFOs at `fifos`. Code that opens one blocking would hang
// the test, so when the call has not come back by the deadline the FIFOs are opened from both
// ends, again and again (which lets a blocked open or read return), and the answer is false.
// The deadline only guards against a hang; a call that does not block returns at once.
inline bool RunsWithoutBlocking(const std::vector<std::filesystem::path>& fifos,
                                const std::function<void()>& call,
                                std::chrono::seconds deadline = std::chrono::seconds(20)) {
  std::promise<void> finished;
  auto done = finished.get_future();
  std::thread worker([&] {
    call();
    finished.set_value();
  });
  const bool onItsOwn = done.wait_for(deadline) == std::future_status::ready;
  if (!onItsOwn) {
    // A blocked writer must not die of SIGPIPE when the read end goes away.
    ::signal(SIGPIPE, SIG_IGN);
    char buffer[4096];
    while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
      for (const auto& fifo : fifos) {
        const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0)
          ::close(writer);  // a blocked reader now sees the end of the file
        if (reader >= 0) {
          while (::read(reader, buffer, sizeof(buffer)) > 0) {
          }
          ::close(reader);
        }
      }
    }
  }
  worker.join();
  return onItsOwn;
}

// A FIFO made at a path for one test; see RunsWithoutBlocking.
class TestFifo {
 public:
  explicit TestFifo(std::filesystem::path path) : path_(std::move(path)) {
    made_ = ::mkfifo(path_.c_str(), 0644) == 0;
  }

  bool Made() const { return made_; }
  const std::filesystem::path& Path() const { return path_; }

  bool RunsWithoutBlocking(const std::function<void()>& call) const {
    return testing::RunsWithoutBlocking({path_}, call);
  }

 private:
  std::filesystem::path path_;
  bool made_ = false;
};

}  // namespace engine::testing
