/*
 * Checks a link, remembers it and, in launch mode, passes it to xdg-open as a child process. A
 * refused link returns before it is remembered or launched. The mutex guards only the remembered
 * link, and is released before the process is started.
 */
#include "services/url_opener.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "engine/log/log.h"

extern char** environ;

namespace services {
namespace {

// A mail body with a few lines of device facts stays far below this; a link longer than this
// is not one of ours.
constexpr std::size_t kMaxUrlLength = 8 * 1024;

// Lower-cased so that "HTTPS:" and "https:" pass the same test; a text without a colon has no
// scheme and gives an empty string.
std::string LowerScheme(std::string_view url) {
  const auto colon = url.find(':');
  if (colon == std::string_view::npos)
    return {};
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return scheme;
}

}  // namespace

std::string SystemUrlOpener::CheckUrl(std::string_view url) {
  if (url.empty())
    return "the link is empty";
  if (url.size() > kMaxUrlLength)
    return "the link is too long";
  for (const char c : url) {
    // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass for a control
    // character; the cast prevents that.
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7f)
      return "the link holds a blank or a control character";
  }
  const std::string scheme = LowerScheme(url);
  // "mailto:" alone is 7 characters, 6 + 1, so at least one more must follow.
  if (scheme == "mailto")
    return url.size() > scheme.size() + 1 ? "" : "the mail link names no address";
  if (scheme == "http" || scheme == "https") {
    const std::string_view rest = url.substr(scheme.size() + 1);
    if (rest.size() <= 2 || rest.substr(0, 2) != "//")
      return "the web link names no host";
    return {};
  }
  return "only http, https and mailto links are opened";
}

OpenUrlResult SystemUrlOpener::Open(const std::string& url) {
  if (const std::string why = CheckUrl(url); !why.empty()) {
    engine::Log().warn("url: refused to open a link: {}", why);
    return {false, why};
  }
  {
    std::lock_guard lock(mutex_);
    lastUrl_ = url;
  }
  if (mode_ == Mode::RecordOnly) {
    engine::Log().info("url: would open \"{}\"", url);
    return {true, {}};
  }

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads end of file from its standard input and cannot take input from the game's
  // terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // argv needs writable char pointers, so the program name and link are copied into local strings
  // that outlive the spawn call.
  std::string program = "xdg-open";
  std::string argument = url;
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  // posix_spawnp returns the error number itself, so that value is used for the message and not
  // errno.
  const int error = posix_spawnp(&child, "xdg-open", &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) {
    const std::string why = fmt::format("cannot start xdg-open: {}", std::strerror(error));
    engine::Log().warn("url: {}", why);
    return {false, why};
  }
  // The handler may keep running for a while; reap it off the caller's thread so it neither
  // blocks the frame nor lingers as a zombie.
  std::thread([child] {
    // Only the child's id is captured, by value, so this thread may outlive the opener. A wait
    // broken by a signal is repeated.
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  engine::Log().info("url: opened \"{}\"", url);
  return {true, {}};
}

std::string SystemUrlOpener::LastUrl() const {
  std::lock_guard lock(mutex_);
  return lastUrl_;
}

}  // namespace services
