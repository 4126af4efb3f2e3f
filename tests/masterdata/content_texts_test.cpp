// The shipped master data: it loads, and every text the screens ask for exists in all five
// languages with the placeholders the code fills in.

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "masterdata/all_tables.h"
#include "masterdata/shipped_tables.h"
#include "masterdata/tables.h"

namespace {

using Varnholt::testing::Shipped;

// Keys the game code asks for by fixed text.
const char* const kFixedKeys[] = {
    "str_booster_desc",
    "str_button_update",
    "str_confirm",
    "str_context_update",
    "str_data_load_complete",
    "str_data_load_confirm",
    "str_data_no_data",
    "str_data_save_complete",
    "str_data_save_confirm",
    "str_data_title",
    "str_desc_costume_merge_unlock",
    "str_desc_event_clear_info",
    "str_desc_event_end",
    "str_desc_event_last_02",
    "str_desc_event_map",
    "str_desc_event_mission_end",
    "str_desc_event_open",
    "str_desc_event_ready",
    "str_desc_goods7_noads",
    "str_dsec_merge1",
    "str_dsec_merge2",
    "str_error",
    "str_event",
    "str_event_last_clear_info",
    "str_event_mission_desc",
    "str_event_mission_title",
    "str_event_nextstage_information",
    "str_event_rapidcat_ad",
    "str_event_rapidcat_leave",
    "str_event_rapidcat_maxcount",
    "str_event_rapidcat_purchase_desc",
    "str_event_remaining_time",
    "str_event_start_time",
    "str_free",
    "str_goto_shop",
    "str_helper_invite_next",
    "str_level",
    "str_max",
    "str_move_region_button",
    "str_move_region_desc",
    "str_multiple2",
    "str_noads",
    "str_noads_refund_gem",
    "str_permanent_revenue",
    "str_permanent_revenue_desc",
    "str_piggybank_desc1",
    "str_piggybank_desc2",
    "str_popup_data_title",
    "str_popup_exit_desc",
    "str_popup_exit_title",
    "str_popup_hitmenu_end_desc2",
    "str_popup_levelreset_title",
    "str_popup_premium_reward_desc",
    "str_popup_premium_reward_title",
    "str_popup_renovate_desc",
    "str_popup_renovate_desc2",
    "str_popup_renovate_upgrade",
    "str_purchase_restore",
    "str_purchase_save",
    "str_remaining_time",
    "str_restore_fail",
    "str_restore_success",
    "str_stage_allclear",
    "str_suitcase_ad_nextin",
    "str_suitcase_fixed_reward",
    "str_suitcase_fixed_reward2",
    "str_title_event_clear_info",
    "str_title_event_open",
    "str_title_update",
    "str_toast_no_ads",
    "str_toast_notenough_gem",
    "str_upgrade_allclear",
    "str_welcome_desc",
    "str_welcome_title",
};

// Keys built at run time from a number or a name.
std::vector<std::string> BuiltKeys(const Varnholt::Tables& tables) {
  std::vector<std::string> keys;
  // The bound is inclusive, so this asks for str_grade1 up to str_grade11. If the game gains a
  // grade 12, the bound has to grow with it, or the new key goes unchecked.
  for (int grade = 1; grade <= 11; ++grade)
    keys.push_back("str_grade" + std::to_string(grade));
  for (int type = 1; type <= 3; ++type)
    keys.push_back("str_name_mission_type" + std::to_string(type));
  for (int i = 1; i <= 10; ++i)
    keys.push_back("str_helped_cat_title" + std::to_string(i));
  // These endings are part of the key, not a choice of language: each of the five keys is itself
  // checked in all five languages.
  for (const char* language : {"en", "ko", "ja", "es", "ptbr"})
    keys.push_back(std::string("str_popup_option_language_") + language);
  for (const auto& costume : tables.GetTable<Varnholt::CostumeInfo>()->DataList()) {
    // The four ability slots are taken without a filter. Type 101 asks for
    // str_name_special_ability101, and a slot holding 0 would ask for str_name_special_ability0,
    // so the text table would need that row too. Costumes that share a type add the same key
    // again, which just repeats the check.
    for (int type : {costume.special_ability1_type(), costume.special_ability2_type(),
                     costume.special_ability3_type(), costume.special_ability4_type()}) {
      keys.push_back("str_name_special_ability" + std::to_string(type));
    }
  }
  return keys;
}

// Text ids the table rows name.
std::vector<std::string> RowKeys(const Varnholt::Tables& tables) {
  std::vector<std::string> keys;
  // Ids are copied as they stand. An empty id is not skipped: it is looked up like the others and
  // fails unless Localize has a row for the empty key, with a message that ends right after "no
  // text for".
  auto add = [&keys](const std::string& key) { keys.push_back(key); };
  for (const auto& r : tables.GetTable<Varnholt::StageSet>()->DataList())
    add(r.stage_name());
  for (const auto& r : tables.GetTable<Varnholt::Region>()->DataList())
    add(r.region_name());
  for (const auto& r : tables.GetTable<Varnholt::StageMachine>()->DataList())
    add(r.name());
  for (const auto& r : tables.GetTable<Varnholt::Menu>()->DataList())
    add(r.name());
  // Title and description are separate ids and both must resolve. Rows that share an id add it
  // once per row, so the list can hold duplicates.
  for (const auto& r : tables.GetTable<Varnholt::StageUpgrade>()->DataList()) {
    add(r.title());
    add(r.desc());
  }
  for (const auto& r : tables.GetTable<Varnholt::EventStageUpgrade>()->DataList()) {
    add(r.title());
    add(r.desc());
  }
  for (const auto& r : tables.GetTable<Varnholt::AbilityInfo>()->DataList())
    add(r.desc());
  for (const auto& r : tables.GetTable<Varnholt::CostumeInfo>()->DataList())
    add(r.name());
  for (const auto& r : tables.GetTable<Varnholt::Currency>()->DataList())
    add(r.name());
  for (const auto& r : tables.GetTable<Varnholt::EventMap>()->DataList())
    add(r.name());
  for (const auto& r : tables.GetTable<Varnholt::Helper>()->DataList())
    add(r.name());
  for (const auto& r : tables.GetTable<Varnholt::LocalPush>()->DataList()) {
    add(r.title());
    add(r.desc());
  }
  for (const auto& r : tables.GetTable<Varnholt::ShopBoost>()->DataList())
    add(r.name());
  for (const auto& r : tables.GetTable<Varnholt::ShopCurrency>()->DataList())
    add(r.name());
  for (const auto& r : tables.GetTable<Varnholt::ShopPackage>()->DataList()) {
    add(r.name());
    add(r.desc());
  }
  for (const auto& r : tables.GetTable<Varnholt::ShopSuitCase>()->DataList())
    add(r.name());
  for (const auto& r : tables.GetTable<Varnholt::Suitcase>()->DataList())
    add(r.name());
  // Nothing here discovers text columns by itself. A new table or column that holds text ids needs
  // its own loop above, otherwise its texts are not checked.
  return keys;
}

// The placeholders of a text, as a sorted multiset: "{0}", "{1}", ... and "[upgrade_object]".
std::multiset<std::string> Placeholders(const std::string& text) {
  // Static, so the pattern is compiled once and not for every text. It takes digits between single
  // braces: "{0}" and "{12}" match, "{x}" and "{0:N0}" do not. In "{{0}}" the inner "{0}" still
  // matches, so an escaped brace pair counts as a placeholder here.
  static const std::regex kPlaceholder(R"(\{[0-9]+\}|\[upgrade_object\])");
  std::multiset<std::string> found;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder);
       it != std::sregex_iterator(); ++it) {
    // A multiset keeps repeats but not positions. "{1} of {0}" equals "{0} / {1}", so a
    // translation may reorder its arguments, while a text using "{0}" twice differs from one using
    // it once.
    found.insert(it->str());
  }
  return found;
}

// Looks the key up once, then holds each language to two rules: the text is not empty, and its
// placeholders equal those of en. It returns void because ASSERT_NE needs that.
void ExpectComplete(const Varnholt::Localize& localize, const std::string& key) {
  const Varnholt::LocalizeData* row = localize.GetData(key);
  // A missing row ends this call but not the caller's loop, so one run reports all the missing
  // keys. The check must come first, as the lines below read through the row.
  ASSERT_NE(row, nullptr) << "no text for " << key;
  const std::pair<const char*, std::string> languages[] = {{"en", row->en()},
                                                           {"ko", row->ko()},
                                                           {"ja", row->ja()},
                                                           {"es", row->es()},
                                                           {"ptbr", row->ptbr()}};
  // English is the reference. Its own turn in the loop compares it with itself, so for en the
  // emptiness check is the one that can fail.
  const auto expected = Placeholders(row->en());
  for (const auto& [language, text] : languages) {
    // EXPECT lets the loop go on, so a key reports problems in several languages at once. An empty
    // translation of a text with placeholders fails both checks.
    EXPECT_FALSE(text.empty()) << key << " has no " << language << " text";
    EXPECT_EQ(Placeholders(text), expected)
        << key << " in " << language << " does not keep the placeholders of en: " << text;
  }
}

TEST(ContentTexts, EveryFixedKeyExistsInAllLanguages) {
  const auto& localize = *Shipped().GetTable<Varnholt::Localize>();
  for (const char* key : kFixedKeys)
    ExpectComplete(localize, key);
}

TEST(ContentTexts, EveryBuiltKeyExistsInAllLanguages) {
  const auto& localize = *Shipped().GetTable<Varnholt::Localize>();
  // The vector returned by BuiltKeys lives until the loop ends, so the key references stay valid.
  for (const std::string& key : BuiltKeys(Shipped()))
    ExpectComplete(localize, key);
}

TEST(ContentTexts, EveryTextNamedByARowExistsInAllLanguages) {
  const auto& localize = *Shipped().GetTable<Varnholt::Localize>();
  for (const std::string& key : RowKeys(Shipped()))
    ExpectComplete(localize, key);
}

// The screens fill these formats with a fixed number of arguments; a text that asks for more
// would show a raw "{n}".
TEST(ContentTexts, FormatsAskForTheArgumentsTheirScreensPass) {
  struct Case {
    const char* key;
    // Compared as a whole set, so a text that drops an argument or repeats one fails too, not just
    // one that asks for more.
    std::multiset<std::string> placeholders;
  };
  // An empty set, as for str_popup_exit_title, means the text must hold no placeholder. The order
  // inside the braces does not matter.
  const Case cases[] = {
      {"str_name_mission_type1", {"{0}"}},
      {"str_name_mission_type2", {"{0}", "{1}"}},
      {"str_name_mission_type3", {"{0}"}},
      {"str_name_special_ability101", {"{0}", "{1}", "{2}"}},
      {"str_dsec_merge1", {"{0}", "{1}"}},
      {"str_suitcase_fixed_reward", {"{0}", "{1}"}},
      {"str_suitcase_fixed_reward2", {"{0}"}},
      {"str_event_rapidcat_maxcount", {"{0}", "{1}"}},
      {"str_welcome_title", {"{0}"}},
      {"str_level", {"{0}"}},
      {"str_helper_invite_next", {"{0}"}},
      {"str_popup_hitmenu_end_desc2", {"{0}"}},
      {"str_multiple2", {"{0}"}},
      {"str_upgrade_desc_101", {"[upgrade_object]", "{0}"}},
      {"str_popup_exit_title", {}},
  };
  const auto& localize = *Shipped().GetTable<Varnholt::Localize>();
  for (const Case& c : cases) {
    const Varnholt::LocalizeData* row = localize.GetData(c.key);
    // Unlike in ExpectComplete, this stands in the test body, so the first missing key ends the
    // whole test and the later cases are not run.
    ASSERT_NE(row, nullptr) << c.key;
    // English alone is compared here. The tests above tie the other languages to the placeholders
    // of en for the keys they visit.
    EXPECT_EQ(Placeholders(row->en()), c.placeholders) << c.key;
  }
}

}  // namespace
