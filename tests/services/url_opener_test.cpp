/*
 * Checks which links the opener accepts, what it remembers of them and what it reports on refusal.
 * Most of this runs in RecordOnly mode, where the accepted link is read back through LastUrl().
 */
#include "services/url_opener.h"

#include <gtest/gtest.h>

#include <string>

namespace services {
namespace {

struct UrlCase {
  std::string url;
  bool accepted;
};

TEST(UrlOpener, AcceptsOnlyWebAndMailLinks) {
  // The refused rows cover other schemes, a missing "//", nothing after the prefix, a space or
  // control character inside, and excessive length.
  const UrlCase cases[] = {
      {"https://store.example/app?id=1", true},
      {"http://example.org", true},
      {"HTTPS://EXAMPLE.ORG/", true},
      {"mailto:help@example.org?subject=Question&body=user%3A1", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org", false},
      {"--help", false},
      {"https:example.org", false},
      {"https://", false},
      {"mailto:", false},
      {"", false},
      {"https://example.org/a b", false},
      {"https://example.org/\nsecond", false},
      {"https://example.org/\x7f", false},
      {"https://example.org/" + std::string(9000, 'a'), false},
  };
  for (const auto& c : cases) {
    // A new opener for each case, so after a refusal LastUrl() is empty and not the link of an
    // earlier row.
    SystemUrlOpener opener(SystemUrlOpener::Mode::RecordOnly);
    const OpenUrlResult result = opener.Open(c.url);
    EXPECT_EQ(result.ok, c.accepted) << c.url.substr(0, 60);
    EXPECT_EQ(opener.LastUrl(), c.accepted ? c.url : "") << c.url.substr(0, 60);
    EXPECT_EQ(result.error.empty(), c.accepted);
  }
}

// A refusal must leave the remembered link alone, neither clearing it nor replacing it.
TEST(UrlOpener, RefusedLinkKeepsTheLastAcceptedOne) {
  SystemUrlOpener opener(SystemUrlOpener::Mode::RecordOnly);
  ASSERT_TRUE(opener.Open("https://store.example/app").ok);
  EXPECT_FALSE(opener.Open("file:///tmp/x").ok);
  EXPECT_EQ(opener.LastUrl(), "https://store.example/app");
}

TEST(UrlOpener, LaunchModeRefusesBadLinksBeforeStartingAnything) {
  // Only a link that must be refused is given in this mode, so a passing run launches nothing.
  SystemUrlOpener opener(SystemUrlOpener::Mode::Launch);
  EXPECT_FALSE(opener.Open("sh -c 'touch /tmp/x'").ok);
  EXPECT_EQ(opener.LastUrl(), "");
}

}  // namespace
}  // namespace services
