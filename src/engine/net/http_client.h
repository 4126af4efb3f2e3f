#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

namespace engine {

struct HttpOptions {
  // Non-positive values fall back to these defaults, so a request can never hang for good.
  long connectTimeoutMs = 10'000;
  long totalTimeoutMs = 30'000;
  // A longer body fails the request instead of filling memory.
  std::size_t maxBodyBytes = 8 * 1024 * 1024;
};

struct HttpResponse {
  // True only for a 2xx answer. A non-2xx answer still fills status, headers and body; a
  // request without a complete answer (bad URL, DNS, refused, time-out, body too long) has
  // status 0 and nothing but the error.
  bool ok = false;
  long status = 0;
  // Names in lower case; repeated headers joined with ", ". After redirects these are the
  // final answer's headers.
  std::map<std::string, std::string> headers;
  std::string body;
  std::string error;
};

// A blocking GET of an http or https URL (other schemes are refused, also as redirect targets).
// Never throws; every failure comes back as ok=false with an error text.
HttpResponse HttpGet(const std::string& url, const HttpOptions& options = {});

// Hands a task to the thread that should run it; the game passes its main-thread queue.
using PostTask = std::function<void(std::function<void()>)>;

// Runs HttpGet on a worker thread, then calls post once with a task that calls done with the
// response, so done runs wherever post puts it. post is called from the worker thread and must
// stay usable until then.
void HttpGetAsync(std::string url, HttpOptions options, PostTask post,
                  std::function<void(HttpResponse)> done);

}  // namespace engine
