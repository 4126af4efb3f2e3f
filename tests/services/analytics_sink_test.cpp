/*
 * Checks that JsonLinesAnalyticsSink turns each event into one line of JSON at the end of its
 * file, and that trouble with the file goes to the log instead of to the caller. The fixture's
 * tests send events and then read the file back, parsed or as raw text; the other two place their
 * sinks on unusable paths and search the captured log. A fake clock keeps the time stamp fixed.
 */
#include "services/analytics_sink.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/time/clock.h"
#include "engine/time/date_time.h"
#include "services/test_support.h"

namespace services {
namespace {

using testing::LogCapture;
using testing::ReadText;
using testing::TempFolder;
using testing::TestFifo;

// Parses line by line, so a half-written or blank line throws and fails the test. The newline at
// the end of the file adds no extra entry.
std::vector<nlohmann::json> Lines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(ReadText(file));
  for (std::string line; std::getline(in, line);)
    lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class AnalyticsSinkTest : public ::testing::Test {
 protected:
  // 2026-03-03 10:00:00 UTC.
  engine::FakeClock clock{engine::DateTime::FromUnixSeconds(1772532000).Ticks()};
  TempFolder folder;
  JsonLinesAnalyticsSink sink{folder.Path() / "analytics.jsonl", clock};
};

TEST_F(AnalyticsSinkTest, NoParametersAndAnEmptyListAreDifferentLines) {
  // std::nullopt leaves the field out altogether, while an empty list is written as [] and an
  // empty attribution map as {}.
  sink.UsageEvent("install", std::nullopt);
  sink.UsageEvent("m_chapter_clear_1_3", std::vector<AnalyticsParameter>{});
  sink.AttributionEvent("install", std::nullopt);
  sink.AttributionEvent("m_chapter_clear_1_3", AttributionValues{});

  const auto lines = Lines(sink.FilePath());
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_FALSE(lines[0].contains("parameters"));
  EXPECT_EQ(lines[1]["parameters"], nlohmann::json::array());
  EXPECT_FALSE(lines[2].contains("values"));
  EXPECT_EQ(lines[3]["values"], nlohmann::json::object());
  EXPECT_EQ(lines[0]["time_utc"], "2026-03-03 10:00:00");
  EXPECT_EQ(lines[0]["service"], "usage");
  EXPECT_EQ(lines[2]["service"], "attribution");
}

TEST_F(AnalyticsSinkTest, ParametersKeepTheirTypeAndOrder) {
  sink.UsageEvent("ad_impression", std::vector<AnalyticsParameter>{
                                       {"ad_source", std::string("Local")},
                                       {"value", 0.0123},
                                       {"stage", std::int64_t{3}},
                                       {"mission", std::string()},
                                   });
  const auto line = Lines(sink.FilePath()).at(0);
  const auto& p = line["parameters"];
  ASSERT_EQ(p.size(), 4u);
  // The second field's name carries the type: text, double or int. An empty string is still
  // written, as an empty text.
  EXPECT_EQ(p[0], nlohmann::json({{"key", "ad_source"}, {"text", "Local"}}));
  EXPECT_EQ(p[1], nlohmann::json({{"key", "value"}, {"double", 0.0123}}));
  EXPECT_EQ(p[2], nlohmann::json({{"key", "stage"}, {"int", 3}}));
  EXPECT_EQ(p[3], nlohmann::json({{"key", "mission"}, {"text", ""}}));
}

TEST_F(AnalyticsSinkTest, AttributionMapKeepsTheSendersOrder) {
  sink.AttributionEvent("m_use_gem", AttributionValues{{"lv", "4"}, {"usegem", "50"}, {"a", ""}});
  // Compared as raw text because nlohmann::json sorts object keys when it parses, which would hide
  // the order. Sorted, "a" would come first; here it has to stay last.
  const std::string text = ReadText(sink.FilePath());
  EXPECT_NE(text.find(R"("values":{"lv":"4","usegem":"50","a":""})"), std::string::npos) << text;
}

TEST_F(AnalyticsSinkTest, PurchaseEventCarriesTheCurrencySetBeforeIt) {
  sink.SetAttributionCurrency("KRW");
  sink.AttributionPurchaseEvent({"gem_pack_1", "InApp", "KRW", "1", "LOCAL.1", "1200.00"});
  const auto line = Lines(sink.FilePath()).at(0);
  EXPECT_EQ(line["event"], "purchase");
  // The currency set on the sink gets a field of its own beside values. The amount stays text, so
  // 1200.00 keeps its two zeros.
  EXPECT_EQ(line["service_currency"], "KRW");
  EXPECT_EQ(line["values"]["content_id"], "gem_pack_1");
  EXPECT_EQ(line["values"]["revenue"], "1200.00");
  EXPECT_EQ(line["values"]["order_id"], "LOCAL.1");
}

TEST_F(AnalyticsSinkTest, EveryLineReachesTheFileAtOnceAndOldLinesStay) {
  sink.UsageEvent("launch", std::nullopt);
  EXPECT_EQ(Lines(sink.FilePath()).size(), 1u);
  // A second sink on the same path has to append: truncating would leave one line here, not two.
  JsonLinesAnalyticsSink again(sink.FilePath(), clock);
  again.UsageEvent("launch", std::nullopt);
  EXPECT_EQ(Lines(sink.FilePath()).size(), 2u);
}

TEST(AnalyticsSink, WriteFailureIsLoggedOnceAndNeverThrown) {
  engine::FakeClock clock;
  TempFolder folder;
  JsonLinesAnalyticsSink sink(folder.Path() / "missing-folder" / "analytics.jsonl", clock);
  LogCapture log;
  EXPECT_NO_THROW({
    sink.UsageEvent("launch", std::nullopt);
    sink.UsageEvent("launch", std::nullopt);
    sink.AttributionEvent("launch", std::nullopt);
  });
  // Three failed writes, of both event kinds, may log just one message. The second search starts
  // one character past the first hit, so it finds only a repeat.
  const std::string text = log.Text();
  const auto first = text.find("cannot append");
  ASSERT_NE(first, std::string::npos);
  EXPECT_EQ(text.find("cannot append", first + 1), std::string::npos) << text;
}

TEST(AnalyticsSink, SomethingOtherThanAFileInItsPlaceIsNeitherWaitedOnNorWritten) {
  engine::FakeClock clock;
  TempFolder folder;
  const auto file = folder.Path() / "analytics.jsonl";
  // Writing to a FIFO would wait for a reader, for good.
  const TestFifo fifo(file);
  ASSERT_TRUE(fifo.Made());
  JsonLinesAnalyticsSink sink(file, clock);
  LogCapture log;
  EXPECT_TRUE(fifo.RunsWithoutBlocking([&] {
    sink.UsageEvent("launch", std::nullopt);
    sink.UsageEvent("launch", std::nullopt);
  }));
  EXPECT_TRUE(log.Contains("\"" + file.string() + "\" is a FIFO, not a regular file"))
      << log.Text();

  const auto device = folder.Path() / "device.jsonl";
  // Writes through this link would succeed and vanish, so only a check of what the link leads to
  // can notice. The message names the character device, not the link.
  std::filesystem::create_symlink("/dev/null", device);
  JsonLinesAnalyticsSink onDevice(device, clock);
  onDevice.UsageEvent("launch", std::nullopt);
  EXPECT_TRUE(log.Contains("is a character device, not a regular file")) << log.Text();
}

}  // namespace
}  // namespace services
