/*
 * Runs HttpGet and HttpGetAsync against servers on the loopback address and checks what counts as
 * ok and what is kept of the status, headers, body and error text. A LocalHttpServer sends the raw
 * bytes its lambda returns, so each test writes the exact reply it needs, while a LocalSocket
 * gives a port that stays silent or refuses. The asynchronous test hands its results through a
 * MainQueue, which runs the callbacks on the test's own thread.
 */
#include "engine/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/device/test_files.h"
#include "engine/net/local_http_server.h"
#include "engine/net/main_queue.h"
#include "engine/time/date_time.h"

namespace engine {
namespace {

using engine::testing::LocalHttpServer;
using engine::testing::LocalSocket;

// Carries its own line end, because Response joins the header text directly to the Content-Length
// line.
constexpr const char* kDateLine = "Date: Tue, 03 Mar 2026 10:00:00 GMT\r\n";

// Requests go straight to 127.0.0.1 whatever proxy the machine is set up with.
class HttpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Both spellings are listed because environment names are case-sensitive on POSIX systems.
    for (const char* name :
         {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
      env_.Set(name, nullptr);
  }

  // Bounds the connection and the whole request to 300 ms each, so that a server that never
  // answers costs a test a fraction of a second.
  static HttpOptions Short() {
    HttpOptions options;
    options.connectTimeoutMs = 300;
    options.totalTimeoutMs = 300;
    return options;
  }

 private:
  // A member and not a local of SetUp, so it lives on through the test body.
  engine::testing::ScopedEnv env_;
};

TEST_F(HttpTest, ReadsStatusHeadersAndBody) {
  LocalHttpServer server([](const std::string&) {
    return LocalHttpServer::Response(
        "200 OK",
        std::string(kDateLine) + "Content-Type: text/plain\r\nX-Cat:  tabby \r\nX-Cat: calico\r\n",
        "hello");
  });
  const auto response = HttpGet(server.Url("/time"));
  ASSERT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.status, 200);
  EXPECT_EQ(response.body, "hello");
  EXPECT_TRUE(response.error.empty());
  // Header names are looked up in lower case, however the server wrote them.
  EXPECT_EQ(response.headers.at("content-type"), "text/plain");
  // Repeated headers are joined with a comma in the order they came, after the blanks around each
  // value are trimmed.
  EXPECT_EQ(response.headers.at("x-cat"), "tabby, calico");
  ASSERT_TRUE(response.headers.count("date"));
  const auto date = DateTime::ParseHttpDate(response.headers.at("date"));
  ASSERT_TRUE(date);
  EXPECT_EQ(date->ToLogText(), "2026-03-03 10:00:00");
  // The server records the path before it replies, so the list is complete once HttpGet has
  // returned.
  EXPECT_EQ(server.Paths(), std::vector<std::string>{"/time"});
}

TEST_F(HttpTest, ErrorStatusIsNotOkButKeepsTheAnswer) {
  LocalHttpServer server([](const std::string&) {
    return LocalHttpServer::Response("404 Not Found", kDateLine, "no such page");
  });
  const auto response = HttpGet(server.Url("/missing"));
  // An error status makes the result not ok, but status, body and headers are still filled in, and
  // the error text names the code.
  EXPECT_FALSE(response.ok);
  EXPECT_EQ(response.status, 404);
  EXPECT_NE(response.error.find("404"), std::string::npos) << response.error;
  EXPECT_EQ(response.body, "no such page");
  EXPECT_TRUE(response.headers.count("date"));
}

TEST_F(HttpTest, FollowsRedirectsAndKeepsOnlyTheFinalHeaders) {
  LocalHttpServer server([](const std::string& path) {
    if (path == "/start")
      return LocalHttpServer::Response("302 Found", "Location: /final\r\nX-First: yes\r\n", "");
    return LocalHttpServer::Response("200 OK", kDateLine, "final");
  });
  const auto response = HttpGet(server.Url("/start"));
  ASSERT_TRUE(response.ok) << response.error;
  EXPECT_EQ(response.body, "final");
  // Headers of the redirect itself are dropped; what remains belongs to the last answer.
  EXPECT_FALSE(response.headers.count("x-first"));
  EXPECT_FALSE(response.headers.count("location"));
  EXPECT_TRUE(response.headers.count("date"));
  EXPECT_EQ(server.Paths(), (std::vector<std::string>{"/start", "/final"}));
}

TEST_F(HttpTest, RedirectToAnotherSchemeIsRefused) {
  LocalHttpServer server([](const std::string&) {
    return LocalHttpServer::Response("302 Found", "Location: file:///etc/passwd\r\n", "");
  });
  const auto response = HttpGet(server.Url("/"));
  EXPECT_FALSE(response.ok);
  // The server did answer 302, yet the refused redirect is reported like a request without an
  // answer: status 0 and an empty body.
  EXPECT_EQ(response.status, 0);
  EXPECT_FALSE(response.error.empty());
  EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpTest, OversizedBodyFailsInsteadOfFillingMemory) {
  LocalHttpServer server([](const std::string&) {
    return LocalHttpServer::Response("200 OK", "", std::string(5000, 'x'));
  });
  HttpOptions options;
  // The reply is 5000 bytes long. The body is discarded as a whole rather than cut to 1000, and
  // the error text names the limit.
  options.maxBodyBytes = 1000;
  const auto response = HttpGet(server.Url("/"), options);
  EXPECT_FALSE(response.ok);
  EXPECT_NE(response.error.find("1000"), std::string::npos) << response.error;
  EXPECT_TRUE(response.body.empty());
}

TEST_F(HttpTest, UnreachableServersFailWithAnErrorText) {
  // Never answers: the connection is queued by the kernel but nobody reads or replies.
  LocalSocket silent(true);
  // Bound but not listening: connecting is refused.
  LocalSocket refused(false);
  // Accepts and hangs up without a word.
  LocalHttpServer hangUp([](const std::string&) { return std::string(); });

  struct Case {
    const char* what;
    std::string url;
  };
  const Case cases[] = {
      {"time-out", silent.Url("/")},
      {"refused", refused.Url("/")},
      {"empty reply", hangUp.Url("/")},
  };
  // A time-out, a refusal and an empty reply look alike to the caller: status 0, no headers and
  // some error text.
  for (const auto& c : cases) {
    const auto response = HttpGet(c.url, Short());
    EXPECT_FALSE(response.ok) << c.what;
    EXPECT_EQ(response.status, 0) << c.what;
    EXPECT_FALSE(response.error.empty()) << c.what;
    EXPECT_TRUE(response.headers.empty()) << c.what;
  }
}

TEST_F(HttpTest, RejectsUrlsBeforeAnyRequest) {
  // Covers empty text, other schemes, a missing scheme, a missing host, and a blank or line break
  // inside the address. No server is started for this test.
  const char* urls[] = {
      "",
      "ftp://127.0.0.1/file",
      "file:///etc/passwd",
      "gopher://127.0.0.1/",
      "127.0.0.1/time",
      "http://",
      "http://127.0.0.1/a b",
      "http://127.0.0.1/\r\nX-Injected: 1",
      "https://",
  };
  for (const char* url : urls) {
    const auto response = HttpGet(url, Short());
    EXPECT_FALSE(response.ok) << url;
    EXPECT_EQ(response.status, 0) << url;
    EXPECT_FALSE(response.error.empty()) << url;
  }
}

TEST_F(HttpTest, SchemeIsCaseInsensitive) {
  LocalHttpServer server(
      [](const std::string&) { return LocalHttpServer::Response("200 OK", "", "ok"); });
  std::string url = server.Url("/");
  // Url begins with "http", so replacing four characters changes the scheme and leaves the rest as
  // it was.
  url.replace(0, 4, "HTTP");
  EXPECT_TRUE(HttpGet(url, Short()).ok);
}

using engine::testing::MainQueue;

TEST_F(HttpTest, AsyncDeliversOnceThroughThePostedTask) {
  LocalHttpServer server(
      [](const std::string&) { return LocalHttpServer::Response("200 OK", kDateLine, "async"); });
  LocalSocket refused(false);
  MainQueue queue;

  // What one callback saw: how often it ran, on which thread, and with which response.
  struct Delivery {
    int calls = 0;
    std::thread::id thread;
    HttpResponse response;
  };
  Delivery good;
  Delivery bad;
  // The callback keeps a reference to its Delivery, so good and bad must outlive both posted
  // tasks.
  const auto recorder = [](Delivery& into) {
    return [&into](HttpResponse response) {
      ++into.calls;
      into.thread = std::this_thread::get_id();
      into.response = std::move(response);
    };
  };
  // Either request may finish first. Each has its own Delivery, so the two RunNext calls need not
  // know whose task they run.
  HttpGetAsync(server.Url("/"), Short(), queue.Poster(), recorder(good));
  HttpGetAsync(refused.Url("/"), Short(), queue.Poster(), recorder(bad));

  // Nothing is applied until the queue's owner runs the tasks.
  EXPECT_EQ(good.calls + bad.calls, 0);
  ASSERT_TRUE(queue.RunNext());
  ASSERT_TRUE(queue.RunNext());
  // Two tasks were run and none is left, so each request posted exactly one.
  EXPECT_EQ(queue.Pending(), 0u);

  EXPECT_EQ(good.calls, 1);
  // The callback ran on the thread that called RunNext, not on one belonging to the request.
  EXPECT_EQ(good.thread, std::this_thread::get_id());
  EXPECT_TRUE(good.response.ok) << good.response.error;
  EXPECT_EQ(good.response.body, "async");

  EXPECT_EQ(bad.calls, 1);
  EXPECT_EQ(bad.thread, std::this_thread::get_id());
  EXPECT_FALSE(bad.response.ok);
  EXPECT_FALSE(bad.response.error.empty());
}

}  // namespace
}  // namespace engine
