/*
 * Runs blocking HTTP GETs through libcurl and, for the asynchronous form, wraps the same call in a
 * detached worker thread. Perform checks the URL before it creates a curl handle, points libcurl
 * at a Transfer on its own stack, and turns the outcome into an HttpResponse. While the transfer
 * runs, OnHeader and OnBody fill that Transfer and can stop it by returning zero. HttpGet converts
 * standard exceptions into failed responses, and HttpGetAsync passes the response to the caller's
 * post function as a task.
 */
#include "engine/net/http_client.h"

#include <curl/curl.h>

#include <cctype>
#include <mutex>
#include <new>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>

#include <fmt/format.h>

#include "engine/log/log.h"

namespace engine {
namespace {

constexpr long kMaxRedirects = 5;
constexpr const char* kAllowedProtocols = "http,https";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size())
    return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
      return false;
  }
  return true;
}

// Spaces and control bytes have no place in a URL and could smuggle extra request lines.
bool HasForbiddenBytes(std::string_view url) {
  for (const char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f)
      return true;
  }
  return false;
}

// Returns a view into the same buffer. Line ends are cut only at the back, because libcurl passes
// header lines with their CR LF still attached.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n'))
    text.remove_suffix(1);
  return text;
}

// What one request gathers across its callbacks; libcurl hands its address back as the user
// pointer, so it must outlive curl_easy_perform.
struct Transfer {
  HttpResponse response;
  std::size_t maxBodyBytes = 0;
  bool bodyTooLarge = false;
  // Lower-case name of the last header stored, which a folded line continues.
  std::string lastHeader;
};

// libcurl calls these from C; an exception must not unwind through it, so any failure stops
// the transfer instead.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  // The limit is checked before appending, and a body of exactly that size passes: with a limit of
  // 10 and 6 bytes held, 4 more fit but 5 stop the transfer.
  if (transfer->response.body.size() + bytes > transfer->maxBodyBytes) {
    transfer->bodyTooLarge = true;
    // A count other than the bytes received makes libcurl fail the transfer; the flag above lets
    // Perform name the cause.
    return 0;
  }
  try {
    transfer->response.body.append(data, bytes);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return bytes;
}

std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  try {
    const std::string_view line(data, bytes);
    auto& headers = transfer->response.headers;
    if (line.rfind("HTTP/", 0) == 0) {
      // A new status line: a redirect or an interim answer; only the last answer's headers count.
      headers.clear();
      transfer->lastHeader.clear();
      return bytes;
    }
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      // An old-style folded continuation of the previous header.
      if (const auto it = headers.find(transfer->lastHeader); it != headers.end())
        it->second += " " + std::string(Trim(line));
      return bytes;
    }
    const auto colon = line.find(':');
    // The blank line that ends the headers has no colon either; it is accepted, as returning less
    // would abort the transfer.
    if (colon == std::string_view::npos)
      return bytes;
    std::string name(Trim(line.substr(0, colon)));
    for (char& c : name)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const std::string_view value = Trim(line.substr(colon + 1));
    // The first occurrence is stored; a repeat leaves the entry alone and is joined to it below,
    // so values "a" and "b" become "a, b".
    auto [it, inserted] = headers.try_emplace(name, value);
    if (!inserted) {
      it->second += ", ";
      it->second += value;
    }
    transfer->lastHeader = std::move(name);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return bytes;
}

// Global setup has to finish before the first handle is made, and call_once keeps requests on
// several threads from running it at once.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse Failure(std::string error) {
  HttpResponse response;
  response.error = std::move(error);
  return response;
}

HttpResponse Perform(const std::string& url, const HttpOptions& options) {
  if (!StartsWithNoCase(url, "http://") && !StartsWithNoCase(url, "https://"))
    return Failure("only http and https URLs are allowed");
  if (HasForbiddenBytes(url))
    return Failure("the URL contains spaces or control characters");

  InitCurlOnce();
  CURL* curl = curl_easy_init();
  if (curl == nullptr)
    return Failure("cannot start an HTTP request");

  const HttpOptions defaults;
  const long connectMs =
      options.connectTimeoutMs > 0 ? options.connectTimeoutMs : defaults.connectTimeoutMs;
  const long totalMs =
      options.totalTimeoutMs > 0 ? options.totalTimeoutMs : defaults.totalTimeoutMs;

  Transfer transfer;
  transfer.maxBodyBytes = options.maxBodyBytes;
  char errorText[CURL_ERROR_SIZE] = {};
  static const std::string userAgent = std::string("WhiskerBistro/") + WHISKER_VERSION;

  // A libcurl that cannot limit the schemes could follow a redirect to file:// or ftp://.
  if (curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, kAllowedProtocols) != CURLE_OK ||
      curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, kAllowedProtocols) != CURLE_OK) {
    curl_easy_cleanup(curl);
    return Failure("this libcurl cannot restrict requests to http and https");
  }
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  // Signals cannot be used for time-outs when requests run on worker threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, totalMs);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent.c_str());
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &transfer);

  const CURLcode code = curl_easy_perform(curl);
  long status = 0;
  // Must be read before the cleanup frees the handle. The status stays 0 when no answer arrived.
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  curl_easy_cleanup(curl);

  HttpResponse response = std::move(transfer.response);
  if (code != CURLE_OK) {
    response.ok = false;
    if (transfer.bodyTooLarge)
      response.error = fmt::format("response body larger than {} bytes", options.maxBodyBytes);
    else
      response.error = errorText[0] != '\0' ? errorText : curl_easy_strerror(code);
    // A cut-off transfer is no answer to rely on.
    response.status = 0;
    response.headers.clear();
    response.body.clear();
    return response;
  }
  response.status = status;
  // Redirects were already followed, so a 3xx that ends up here counts as a failure just like a
  // 404; its headers and body are kept.
  response.ok = status >= 200 && status <= 299;
  if (!response.ok)
    response.error = fmt::format("HTTP status {}", status);
  return response;
}

}  // namespace

HttpResponse HttpGet(const std::string& url, const HttpOptions& options) {
  try {
    return Perform(url, options);
  } catch (const std::exception& e) {
    return Failure(fmt::format("HTTP request failed: {}", e.what()));
  }
}

void HttpGetAsync(std::string url, HttpOptions options, PostTask post,
                  std::function<void(HttpResponse)> done) {
  if (!post) {
    Log().error("http: asynchronous GET without a way to post its result; not started");
    return;
  }
  auto deliver = [](const PostTask& poster, std::function<void(HttpResponse)> callback,
                    HttpResponse response) {
    // The task owns the callback and the response, and mutable lets it move the response out, so
    // it is meant to run once.
    poster([callback = std::move(callback), response = std::move(response)]() mutable {
      if (callback)
        callback(std::move(response));
    });
  };
  try {
    // The thread is detached and may outlive this call, so it holds its own url, options, post and
    // done instead of references to the stack.
    std::thread([url = std::move(url), options, post, done, deliver]() mutable {
      // An exception leaving a thread ends the process; a failing post is logged instead.
      try {
        deliver(post, std::move(done), HttpGet(url, options));
      } catch (const std::exception& e) {
        Log().error("http: posting a result failed: {}", e.what());
      }
    }).detach();
  } catch (const std::system_error& e) {
    Log().error("http: cannot start a worker thread: {}", e.what());
    try {
      // The lambda copied post and done, so both are still intact after the failed start; here the
      // failure is posted from the calling thread.
      deliver(post, std::move(done), Failure("cannot start a worker thread for the request"));
    } catch (const std::exception& postError) {
      Log().error("http: posting a result failed: {}", postError.what());
    }
  }
}

}  // namespace engine
