/*
 * Checks the codec that turns a save state into a FlatBuffers file and back. Expected states are
 * written out by hand and compared through SaveStateDiff, which gives an empty list when two
 * states agree. A stored golden file and files put together with the schema's own builders give
 * the reader input that the codec's writer did not make. Decode reports a refusal as an empty
 * result with an error text, while DecodeInto returns that text itself, empty on success. Two
 * fields are read but never written, so round trips start from a state without them.
 */
#include "playerdata/save/save_codec.h"

#include <flatbuffers/flatbuffers.h>
#include <flatbuffers/idl.h>
#include <flatbuffers/reflection.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "playerdata/save/save_state_diff.h"
#include "user_data_bfbs_generated.h"
#include "user_data_generated.h"

namespace {

namespace data = Varnholt::Data;
using Bytes = std::vector<std::uint8_t>;
using ::testing::IsEmpty;

// The last 100 ns tick of the year 9999, counted from the start of year 1: 3,652,059 days of
// 864,000,000,000 ticks each, less one.
constexpr std::int64_t kLastTick = 3'155'378'975'999'999'999;

// A missing file comes back empty and not as an error, so callers have to check for that.
Bytes ReadTestFile(const std::string& name) {
  std::ifstream in(std::string(WHISKER_TEST_DATA_DIR) + "/save/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The state golden.json describes, as the loader must see it.
SaveState GoldenState() {
  // Has to be kept in step with the golden file by hand. Values mostly differ from the defaults,
  // so that a field the reader skipped would show up as a difference.
  SaveState s;
  // Too large for 64 bits, so reading the text through a built-in integer would lose it.
  s.main.money = *engine::BigInteger::Parse("98765432109876543210");
  s.main.stageidx = 4;
  s.main.slotdatas = {{1, 3, 57, 2.5f, 2}, {2, 1, 1, 4.0f, 1}, {9, 2, 5, 0.0f, 1}};
  s.main.staffdatas = {{1, 4, 1.5f}, {2, 3, 1.0f}};
  s.main.guestcount = 12;
  s.main.carcount = 3;
  s.main.groupcount = 2;
  s.main.opendeskcount = 2;
  s.main.lastlogintime = 639000000000000000;
  s.main.updatedata = {1, 2, 5};
  s.main.mainfooddata = SaveState::MainFood{0, 639000001000000000};
  s.cash = 1234;
  s.buyinappids = {"plumet_package_12_noads", "gem_pack_1"};
  s.tutorial = {"1", "2", "3"};
  s.boostendtime = 639000036000000000;
  s.abilitydatas = {{2, 7}, {5, 1}};
  s.packagedatas = {{4, 0, 0, 1}};
  s.optiondata = {"ptbr", false, true, false, false};
  s.recordcount = {{"OpenSuitCase_101", 9}, {"EventJoinCnt", 2}};
  // The empty middle item must survive the text form, which is "n1;;n3".
  s.gamenotifications = {"n1", "", "n3"};
  s.costumedatas = {{1001, 3, 4, 1}, {2002, 11, 1, 2}, {3003, 1, 1, 2}};
  s.equipcostumes = {2, 1};
  s.itemdatas = {{1, 5}, {2, 0}};
  s.shopdatas = SaveState::Shop{638999990000000000, -1, {7, 8}, 0, 0, 3};
  s.tokendata = {{2, 639000072000000000}};
  s.recordvalue = {{"SeasonalMissionClear_1", 6}};
  s.piggycash = 40;
  s.lastmode = 1;
  s.lasthelpedtime = 638999500000000000;
  SaveState::Invite invite;
  invite.resettime = 639000002000000000;
  // One helper with an entry and one with an empty list, so both shapes are read.
  invite.helperlist = {{5, {{1001, 2, 3, 0}}}, {6, {}}};
  s.invitedata = invite;
  SaveState::Event event;
  event.idx = 3;
  event.premiumpass = true;
  event.missionorder = 4;
  event.mode.money = engine::BigInteger(-5);
  event.mode.stageidx = 1001;
  event.mode.slotdatas = {{1, 1, 3, 1.25f, 1}};
  event.mode.staffdatas = {{1, 2, 1.0f}};
  event.mode.guestcount = 4;
  event.mode.carcount = 1;
  event.mode.groupcount = 1;
  event.mode.lastlogintime = 638999000000000000;
  event.mode.updatedata = {3};
  event.mode.mainfooddata = SaveState::MainFood{-1, 0};
  event.theme = 2;
  event.rapidstaffs = {{1, 0}, {2, 639000050000000000}};
  event.rapidstaffshowtime = 639000020000000000;
  event.rapidstaffhidetime = 639000030000000000;
  s.eventdata = event;
  return s;
}

// What the writer stores of GoldenState: the two fields it never writes are gone.
SaveState WritableGoldenState() {
  // Sets both fields to what the reader gives when they are absent, an empty list and 0, so that a
  // round trip can compare equal. The event can be dereferenced because GoldenState always sets
  // it.
  SaveState s = GoldenState();
  s.gamenotifications.clear();
  s.eventdata->rapidstaffhidetime = 0;
  return s;
}

// Every scalar at its schema default, with the strings and tables the writer always stores.
SaveState AllDefaultsState() {
  SaveState s;
  s.main.mainfooddata = SaveState::MainFood{};
  // The language cannot stay empty, since the reader refuses a file without a known one.
  s.optiondata.language = "en";
  s.shopdatas = SaveState::Shop{};
  s.invitedata = SaveState::Invite{};
  SaveState::Event event;
  event.mode.mainfooddata = SaveState::MainFood{};
  s.eventdata = event;
  return s;
}

// For bytes that ought to be accepted. A refusal fails the test with the reader's message and
// returns an empty state, so the caller can go on without touching a missing result.
SaveState Decoded(const Bytes& bytes) {
  auto result = save_codec::Decode(bytes);
  EXPECT_TRUE(result) << result.error;
  return result ? *result.state : SaveState{};
}

const reflection::Schema& Schema() {
  // Points into the schema bytes compiled into the program, so there is nothing to free and the
  // reference stays valid.
  return *reflection::GetSchema(data::UserDataBinarySchema::data());
}

// Names of the fields a table actually stores, found through the binary schema rather than the
// generated accessors, so the check shares no code with the writer.
std::set<std::string> StoredFields(const flatbuffers::Table& table, const char* typeName) {
  // The full name with its namespace is needed, as in "Varnholt.Data.UserData"; the lookup gives
  // null for a name the schema does not have.
  const auto* object = Schema().objects()->LookupByKey(typeName);
  std::set<std::string> names;
  for (const auto* field : *object->fields()) {
    // The offset is 0 when the table has no entry for the field. This tells an absent field from
    // one stored with its default value, which a generated accessor would show alike.
    if (table.GetOptionalFieldOffset(field->offset()) != 0) {
      names.insert(field->name()->str());
    }
  }
  return names;
}

// `slot` is the field's position in the schema. Field offsets start after two 16-bit sizes and
// take two bytes each, so slot 13 is at 4 + 2 * 13 = 30. The child must be present, because the
// pointer is dereferenced unchecked.
const flatbuffers::Table& Child(const flatbuffers::Table& parent, int slot) {
  return *parent.GetPointer<const flatbuffers::Table*>(
      static_cast<flatbuffers::voffset_t>(4 + 2 * slot));
}

TEST(SaveCodecTest, GoldenFileFromAnIndependentBuilderDecodesToTheExpectedState) {
  const Bytes golden = ReadTestFile("golden.dat");
  // Without this a missing file would show up as a puzzling decode error.
  ASSERT_FALSE(golden.empty());
  EXPECT_THAT(SaveStateDiff::Of(Decoded(golden), GoldenState()), IsEmpty());
}

TEST(SaveCodecTest, LateGameStateComesBackFieldForField) {
  const SaveState state = WritableGoldenState();
  const Bytes bytes = save_codec::Encode(state);
  EXPECT_THAT(SaveStateDiff::Of(Decoded(bytes), state), IsEmpty());
  // Writing what was read gives the same file again.
  EXPECT_EQ(save_codec::Encode(Decoded(bytes)), bytes);
}

TEST(SaveCodecTest, SameStateGivesByteIdenticalFiles) {
  // Each side is built and encoded separately. Tests that compare encoded bytes rely on this.
  EXPECT_EQ(save_codec::Encode(WritableGoldenState()), save_codec::Encode(WritableGoldenState()));
  EXPECT_EQ(save_codec::Encode(AllDefaultsState()), save_codec::Encode(AllDefaultsState()));
}

TEST(SaveCodecTest, AllDefaultsFileHoldsOnlyTheAlwaysWrittenFields) {
  // FlatBuffers leaves out a scalar that equals its schema default, but strings, vectors and
  // tables are stored whenever they are added. So updatedata and equipcostumes appear although
  // they are empty, while empty record lists such as slotdatas are left out by the writer.
  const Bytes bytes = save_codec::Encode(AllDefaultsState());
  const auto& root = *flatbuffers::GetRoot<flatbuffers::Table>(bytes.data());
  EXPECT_EQ(StoredFields(root, "Varnholt.Data.UserData"),
            (std::set<std::string>{"money", "buyinappids", "tutorial", "optiondata", "updatedata",
                                   "equipcostumes", "mainfooddata", "shopdatas", "eventdata",
                                   "invitedata"}));
  EXPECT_EQ(StoredFields(Child(root, 13), "Varnholt.Data.OptionData"),
            std::set<std::string>{"language"});
  // A table with no fields still counts: its presence is what tells a default record from no
  // record at all.
  EXPECT_EQ(StoredFields(Child(root, 20), "Varnholt.Data.MainFoodData"), std::set<std::string>{});
  EXPECT_EQ(StoredFields(Child(root, 22), "Varnholt.Data.ShopData"),
            std::set<std::string>{"purchasedpackages"});
  EXPECT_EQ(StoredFields(Child(root, 27), "Varnholt.Data.EventData"),
            (std::set<std::string>{"money", "updatedata", "mainfooddata"}));
  EXPECT_EQ(StoredFields(Child(root, 29), "Varnholt.Data.InviteData"), std::set<std::string>{});

  const auto* user = data::GetUserData(bytes.data());
  // Zero money is written as the text "0", not as an empty string, which the reader would refuse.
  EXPECT_EQ(user->money()->str(), "0");
  EXPECT_EQ(user->eventdata()->money()->str(), "0");
  EXPECT_EQ(user->buyinappids()->str(), "");
  EXPECT_EQ(user->updatedata()->size(), 0u);
}

TEST(SaveCodecTest, NeverWrittenFieldsAreLeftOutEvenWhenTheStateHasThem) {
  // GoldenState has other than default values in both fields, so their absence cannot come from
  // the skipping of defaults.
  const Bytes bytes = save_codec::Encode(GoldenState());
  const auto& root = *flatbuffers::GetRoot<flatbuffers::Table>(bytes.data());
  EXPECT_EQ(StoredFields(root, "Varnholt.Data.UserData").count("gamenotifications"), 0u);
  EXPECT_EQ(StoredFields(Child(root, 27), "Varnholt.Data.EventData").count("rapidstaffhidetime"),
            0u);
}

// A minimal file made by hand: only the fields the loader needs, every child table empty.
Bytes MinimalFileWithEmptyChildren() {
  // FlatBuffers does not allow a string, vector or table to be started while another table is
  // open, so all children are finished before the UserDataBuilder is created.
  flatbuffers::FlatBufferBuilder b;
  const auto slot = data::CreateSlotData(b);  // every field absent
  const auto staff = data::CreateStaffData(b);
  const auto costume = data::CreateCostumeData(b);
  const auto ability = data::CreateAbilityData(b);
  const auto helper = data::CreateHelperData(b);
  // Event money is given because the reader refuses an event without it.
  const auto event = data::CreateEventDataDirect(b, 0, false, 0, "0");
  // Child tables are attached through the explicit builder so every other field stays absent.
  const auto slots = b.CreateVector(std::vector{slot});
  const auto staffs = b.CreateVector(std::vector{staff});
  const auto costumes = b.CreateVector(std::vector{costume});
  const auto abilities = b.CreateVector(std::vector{ability});
  const auto helpers = b.CreateVector(std::vector{helper});
  const auto invite = data::CreateInviteData(b, 0, 0, helpers);
  const auto food = data::CreateMainFoodData(b);
  const auto shop = data::CreateShopData(b);
  // Money and a known language are the other two things the reader insists on.
  const auto money = b.CreateString("0");
  const auto language = b.CreateString("en");
  const auto options = data::CreateOptionData(b, language);
  data::UserDataBuilder u(b);
  u.add_money(money);
  u.add_optiondata(options);
  u.add_slotdatas(slots);
  u.add_staffdatas(staffs);
  u.add_costumedatas(costumes);
  u.add_abilitydatas(abilities);
  u.add_invitedata(invite);
  u.add_mainfooddata(food);
  u.add_shopdatas(shop);
  u.add_eventdata(event);
  b.Finish(u.Finish());
  // Copies the bytes out, since the builder frees its buffer on return.
  return {b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize()};
}

TEST(SaveCodecTest, AbsentFieldsReadAsTheSchemaDefaultsNotTheRecordDefaults) {
  const SaveState s = Decoded(MinimalFileWithEmptyChildren());
  // Where the records start otherwise (music on, no dish -1, no helper -1, grade and level 1,
  // one guest and one car), an absent field still reads as the schema's default.
  EXPECT_FALSE(s.optiondata.bgm);
  EXPECT_FALSE(s.optiondata.effect);
  EXPECT_FALSE(s.optiondata.slowgraphic);
  // Schema defaults are not all zero, so filling absent fields with zeros would fail here and at
  // the slot, staff and ability records below.
  EXPECT_TRUE(s.optiondata.vibration);
  ASSERT_TRUE(s.main.mainfooddata);
  EXPECT_EQ(s.main.mainfooddata->foodslotidx, 0);
  ASSERT_TRUE(s.invitedata);
  EXPECT_EQ(s.invitedata->idx, 0);
  ASSERT_EQ(s.invitedata->helperlist.size(), 1u);
  EXPECT_EQ(s.invitedata->helperlist[0].idx, 0);
  ASSERT_EQ(s.costumedatas.size(), 1u);
  // Differs from a new record, which starts with grade and level 1.
  EXPECT_EQ(s.costumedatas[0], (SaveState::Costume{0, 0, 0, 0}));
  EXPECT_EQ(s.main.stageidx, 0);
  EXPECT_EQ(s.main.guestcount, 0);
  EXPECT_EQ(s.main.carcount, 0);
  EXPECT_EQ(s.main.groupcount, 0);
  ASSERT_EQ(s.main.slotdatas.size(), 1u);
  EXPECT_EQ(s.main.slotdatas[0], (SaveState::Slot{-1, 0, 1, 0.0f, 1}));
  ASSERT_EQ(s.main.staffdatas.size(), 1u);
  EXPECT_EQ(s.main.staffdatas[0], (SaveState::Staff{0, 0, 1.0f}));
  ASSERT_EQ(s.abilitydatas.size(), 1u);
  EXPECT_EQ(s.abilitydatas[0], (SaveState::Ability{-1, 0}));
  ASSERT_TRUE(s.shopdatas);
  EXPECT_EQ(s.shopdatas->lastpurchasepackage, -1);
  EXPECT_TRUE(s.shopdatas->purchasedpackages.empty());
  EXPECT_TRUE(s.buyinappids.empty());
  EXPECT_TRUE(s.tutorial.empty());
  EXPECT_EQ(s.lastmode, 0);
  ASSERT_TRUE(s.eventdata);
  EXPECT_EQ(s.eventdata->mode.stageidx, 0);
  // This table was never added to the event, so it stays missing, whereas the main one was stored
  // empty and reads as a record of defaults.
  EXPECT_FALSE(s.eventdata->mode.mainfooddata);
}

TEST(SaveCodecTest, MissingChildTablesStayMissing) {
  // Stores money and options and nothing else. The absent tables must come back as empty optionals
  // and not as records full of defaults, which later code could not tell from real ones.
  flatbuffers::FlatBufferBuilder b;
  const auto options = data::CreateOptionDataDirect(b, "ko");
  const auto money = b.CreateString("7");
  data::UserDataBuilder u(b);
  u.add_money(money);
  u.add_optiondata(options);
  b.Finish(u.Finish());
  const SaveState s = Decoded({b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize()});
  EXPECT_EQ(s.main.money, engine::BigInteger(7));
  EXPECT_FALSE(s.main.mainfooddata);
  EXPECT_FALSE(s.shopdatas);
  EXPECT_FALSE(s.invitedata);
  EXPECT_FALSE(s.eventdata);
}

TEST(SaveCodecTest, TextListsJoinAndSplitOnEverySemicolon) {
  // Each pair is checked in both directions. Text with n semicolons gives n + 1 items, so ";" is
  // two empty items and "a;" ends with one. Empty text is the exception and gives no items.
  struct Case {
    std::string text;
    std::vector<std::string> items;
  };
  const Case cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a;b", {"a", "b"}},
      {";", {"", ""}},
      {"a;;b", {"a", "", "b"}},
      {"a;", {"a", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(save_codec::SplitTextList(c.text), c.items);
    EXPECT_EQ(save_codec::JoinTextList(c.items), c.text);
  }
  // What cannot come back as it was: the lone empty item, and an item holding the separator.
  EXPECT_TRUE(save_codec::SplitTextList(save_codec::JoinTextList({""})).empty());
  EXPECT_EQ(save_codec::SplitTextList(save_codec::JoinTextList({"x;y"})),
            (std::vector<std::string>{"x", "y"}));
}

TEST(SaveCodecTest, MoneyIsPlainDecimalText) {
  // The last two do not fit in 64 bits.
  const struct {
    const char* text;
  } cases[] = {{"0"}, {"-5"}, {"123456789012345678901234567890"}, {"-98765432109876543210"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    SaveState s = AllDefaultsState();
    s.main.money = *engine::BigInteger::Parse(c.text);
    const Bytes bytes = save_codec::Encode(s);
    // Looks at the stored text itself; comparing the decoded value alone would also accept another
    // spelling of the same number.
    EXPECT_EQ(data::GetUserData(bytes.data())->money()->str(), c.text);
    EXPECT_EQ(Decoded(bytes).main.money, s.main.money);
  }
}

// A file built by hand with a chosen money text, language and event money.
struct RawFile {
  // nullopt leaves the field out of the file, while "" stores an empty text; the reader has to
  // refuse both for money and language. Left as they are, the defaults make a file that is
  // accepted, so each case below spoils one thing.
  std::optional<std::string> money = "0";
  bool options = true;
  std::optional<std::string> language = "en";
  bool event = true;
  std::optional<std::string> eventMoney = "0";
  std::optional<std::string> notifications = std::nullopt;
};

Bytes Build(const RawFile& f) {
  flatbuffers::FlatBufferBuilder b;
  // An offset of 0 stands for no table, and adding it further down stores nothing.
  flatbuffers::Offset<data::OptionData> options = 0;
  if (f.options) {
    // The string has to be finished before the table's builder is opened, so the presence test
    // appears twice: once to create the text and once to attach it.
    const auto language = f.language ? b.CreateString(*f.language) : 0;
    data::OptionDataBuilder o(b);
    if (f.language) {
      o.add_language(language);
    }
    options = o.Finish();
  }
  flatbuffers::Offset<data::EventData> event = 0;
  if (f.event) {
    const auto money = f.eventMoney ? b.CreateString(*f.eventMoney) : 0;
    data::EventDataBuilder e(b);
    if (f.eventMoney) {
      e.add_money(money);
    }
    event = e.Finish();
  }
  // Created after both child tables are finished and before the root is opened, for the same
  // reason.
  const auto money = f.money ? b.CreateString(*f.money) : 0;
  const auto notifications = f.notifications ? b.CreateString(*f.notifications) : 0;
  data::UserDataBuilder u(b);
  if (f.money) {
    u.add_money(money);
  }
  if (f.notifications) {
    u.add_gamenotifications(notifications);
  }
  u.add_optiondata(options);
  u.add_eventdata(event);
  b.Finish(u.Finish());
  return {b.GetBufferPointer(), b.GetBufferPointer() + b.GetSize()};
}

TEST(SaveCodecTest, RefusesFilesTheStoreCannotUse) {
  // Money is an optional minus sign and digits, with no plus, spaces, fraction or unit. Languages
  // must match a known code exactly, so "EN" and "pt-br" fail where "en" and "ptbr" pass. An event
  // may be missing, but one that is there needs valid money. Notifications are checked for valid
  // text although the writer never stores them.
  const struct Case {
    const char* name;
    RawFile file;
  } cases[] = {
      {"no money", {.money = std::nullopt}},
      {"empty money", {.money = ""}},
      {"money with a plus", {.money = "+5"}},
      {"money with a space", {.money = " 5"}},
      {"money with letters", {.money = "12a"}},
      {"money with units", {.money = "1.5K"}},
      {"money with two minus signs", {.money = "--1"}},
      {"no options", {.options = false}},
      {"no language", {.language = std::nullopt}},
      {"upper-case language", {.language = "EN"}},
      {"other spelling of a language", {.language = "pt-br"}},
      {"empty language", {.language = ""}},
      {"language as a number", {.language = "1"}},
      {"event without money", {.eventMoney = std::nullopt}},
      {"event money not a number", {.eventMoney = "x"}},
      // Texts the game's own dump tool could not print.
      {"notifications not UTF-8", {.notifications = "n1;\x80"}},
      {"language not UTF-8", {.language = "e\xffn"}},
      {"event money not UTF-8", {.eventMoney = "1\xc3"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = save_codec::Decode(Build(c.file));
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
  }
  // The accepted files show that the refusals above come from the one changed field. The last has
  // two-byte letters and a four-byte symbol, so text beyond plain ASCII is allowed.
  EXPECT_TRUE(save_codec::Decode(Build({})));
  EXPECT_TRUE(save_codec::Decode(Build({.language = "ptbr"})));
  EXPECT_TRUE(save_codec::Decode(Build({.event = false})));
  EXPECT_TRUE(save_codec::Decode(Build({.notifications = "\xc3\xa9t\xc3\xa9;\xf0\x9f\x90\x88"})));
}

TEST(SaveCodecTest, Utf8IsCheckedToTheLetter) {
  // The valid and refused entries sit on either side of a limit. ED 9F BF is U+D7FF, while ED A0
  // 80 would be U+D800, the first surrogate. F4 8F BF BF is U+10FFFF, and F4 90 80 80 would be one
  // more. C0 80 and E0 80 AF spell 0 and 0x2F in more bytes than needed, which is refused although
  // the value itself is fine.
  const struct Case {
    std::string_view text;
    bool valid;
  } cases[] = {
      {"", true},
      {"plain", true},
      {"\xc3\xa9", true},           // é
      {"\xed\x9f\xbf", true},       // U+D7FF, just below the surrogates
      {"\xf4\x8f\xbf\xbf", true},   // U+10FFFF, the last code point
      {"\xc3", false},              // cut short
      {"\xa9", false},              // a continuation byte alone
      {"\xc0\x80", false},          // overlong NUL
      {"\xe0\x80\xaf", false},      // overlong '/'
      {"\xed\xa0\x80", false},      // a surrogate
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"\xff", false},
      // Past the first eight plain letters, which are checked together.
      {"abcdefgh\xff", false},
      {"abcdefghijklmno\xc3", false},
      {"12345678\xc3\xa9 and more plain text", true},
      {"SeasonalMissionClear_12\xed\xa0\x80", false},
  };
  // The longer texts move the special bytes around the groups of eight. After eight letters they
  // open the second group, after fifteen the cut sequence is the last byte of the second, and
  // after "SeasonalMissionClear_12", 23 letters long, the surrogate starts at the end of the third
  // and runs past it.
  for (const Case& c : cases) {
    EXPECT_EQ(save_codec::IsValidUtf8(c.text), c.valid) << testing::PrintToString(c.text);
  }
}

// A reload decodes into the state of the one before: whatever that held, the result is the one a
// fresh decode gives, with nothing left over from the earlier save.
TEST(SaveCodecTest, DecodingIntoAnEarlierStateGivesTheSameState) {
  // Shorter than the other state in each way that could leave something behind: fewer records, a
  // shorter key, and one list emptied.
  SaveState fewer = WritableGoldenState();
  fewer.recordcount.resize(1);
  fewer.recordcount[0].idx = "a";
  fewer.recordvalue.clear();
  fewer.costumedatas.resize(1);
  SaveState more = WritableGoldenState();
  for (int i = 0; i < 40; ++i) {
    // The numbers keep the keys distinct from each other and from "OpenSuitCase_101"; a repeated
    // counter would make the reader refuse the file.
    more.recordcount.push_back({"OpenSuitCase_" + std::to_string(1000 + i), i});
    more.costumedatas.push_back({1001, 2, 3, 500 + i});
  }
  // Without the optional tables, so that loading it must clear the ones an earlier save has set.
  SaveState bare = AllDefaultsState();
  bare.eventdata.reset();
  bare.shopdatas.reset();
  bare.invitedata.reset();
  bare.main.mainfooddata.reset();
  const struct Case {
    const char* name;
    const SaveState* first;
    const SaveState* second;
  } cases[] = {
      {"late game, then fewer and shorter records", &more, &fewer},
      {"few, then many", &fewer, &more},
      {"late game, then the optional tables gone", &more, &bare},
      {"nothing, then the late game", &bare, &more},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts empty for each case and is then decoded into twice; the second result is compared
    // with a fresh decode of the same bytes.
    SaveState reused;
    ASSERT_EQ(save_codec::DecodeInto(save_codec::Encode(*c.first), reused), "");
    const Bytes second = save_codec::Encode(*c.second);
    ASSERT_EQ(save_codec::DecodeInto(second, reused), "");
    EXPECT_THAT(SaveStateDiff::Of(reused, Decoded(second)), IsEmpty());
    // Encoding again also catches leftovers that the comparison of states might not look at.
    EXPECT_EQ(save_codec::Encode(reused), second);
  }
  // A refused save in between leaves nothing behind for the next one either.
  SaveState repeated = more;
  // The writer stores the repeated key without complaint, and the reader is the one to refuse it.
  // What `reused` holds after the refusal is not checked, only that the next load into it matches
  // a fresh one.
  repeated.recordvalue.push_back(repeated.recordvalue.front());
  SaveState reused;
  EXPECT_NE(save_codec::DecodeInto(save_codec::Encode(repeated), reused), "");
  const Bytes after = save_codec::Encode(fewer);
  ASSERT_EQ(save_codec::DecodeInto(after, reused), "");
  EXPECT_THAT(SaveStateDiff::Of(reused, Decoded(after)), IsEmpty());
}

TEST(SaveCodecTest, RefusesRepeatedKeysAndDatesOutOfRange) {
  using Edit = void (*)(SaveState&);
  // Each edit breaks one rule in an otherwise good state. The lambdas capture nothing, so they
  // convert to the plain function pointer. Times are valid from 0 to kLastTick with both ends
  // included, which is why -1 and kLastTick + 1 are the usual probes.
  const struct Case {
    const char* name;
    Edit edit;
  } cases[] = {
      {"repeated record counter",
       [](SaveState& s) { s.recordcount.push_back(s.recordcount.front()); }},
      {"repeated record value",
       [](SaveState& s) { s.recordvalue.push_back(s.recordvalue.front()); }},
      {"repeated main staff type",
       [](SaveState& s) {
         // Type 1 is already in the list with other values, so the repeated key alone is enough
         // for a refusal.
         s.main.staffdatas.push_back({1, 9, 2.0f});
       }},
      {"repeated event staff type",
       [](SaveState& s) {
         // The event has a staff list of its own, with its own type 1, and is checked apart from
         // the main one.
         s.eventdata->mode.staffdatas.push_back({1, 9, 2.0f});
       }},
      {"negative last login", [](SaveState& s) { s.main.lastlogintime = -1; }},
      {"boost end past the year 9999", [](SaveState& s) { s.boostendtime = kLastTick + 1; }},
      {"last helped time", [](SaveState& s) { s.lasthelpedtime = INT64_MIN; }},
      {"featured dish reset", [](SaveState& s) { s.main.mainfooddata->resettime = -5; }},
      {"shop ad time", [](SaveState& s) { s.shopdatas->freeopentime = INT64_MAX; }},
      {"shop daily time", [](SaveState& s) { s.shopdatas->dailybuytime = -1; }},
      {"shop popup time", [](SaveState& s) { s.shopdatas->loginshowpopuptime = -1; }},
      {"token end", [](SaveState& s) { s.tokendata[0].endtime = -1; }},
      {"invite reset", [](SaveState& s) { s.invitedata->resettime = kLastTick + 1; }},
      {"event last login", [](SaveState& s) { s.eventdata->mode.lastlogintime = -1; }},
      {"rapid cat end", [](SaveState& s) { s.eventdata->rapidstaffs[1].endtime = -1; }},
      {"rapid cat show time", [](SaveState& s) { s.eventdata->rapidstaffshowtime = -1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy each time, with every optional table set, so the edits may dereference them.
    SaveState s = GoldenState();
    c.edit(s);
    // Encoding does not check these rules; it writes the bad value, and decoding turns it away.
    EXPECT_FALSE(save_codec::Decode(save_codec::Encode(s)));
  }
  // The very ends of the calendar are fine, and a repeated slot or costume is the loader's
  // repair to make, not a reason to refuse the file.
  SaveState edge = GoldenState();
  edge.main.lastlogintime = 0;
  edge.boostendtime = kLastTick;
  // An exact copy of the first slot, so its index appears twice.
  edge.main.slotdatas.push_back(edge.main.slotdatas.front());
  EXPECT_TRUE(save_codec::Decode(save_codec::Encode(edge)));
}

TEST(SaveCodecTest, RefusesWhatIsNotASaveBuffer) {
  const Bytes valid = save_codec::Encode(GoldenState());
  // A buffer starts with a four-byte little-endian offset to its root table. Three bytes are too
  // few to hold it, FF FF 00 00 points to 65535 in a buffer of eight bytes, and the first letters
  // of the text read as an offset far past the end. The last case is one byte over the size limit.
  const struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"three bytes", {1, 2, 3}},
      {"root offset past the end", {0xff, 0xff, 0, 0, 0, 0, 0, 0}},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
      {"too large", Bytes(save_codec::kMaxSaveBytes + 1, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = save_codec::Decode(c.bytes);
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(SaveCodecTest, DamagedFilesNeverCrashTheReader) {
  const Bytes valid = save_codec::Encode(GoldenState());
  // Tries every length short of the whole file. The result is ignored, because what counts is that
  // the reader returns.
  for (std::size_t length = 0; length < valid.size(); ++length) {
    const Bytes cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(length));
    (void)save_codec::Decode(cut);
  }
  // A fixed seed repeats the same damage on every run, so a failing round can be found again.
  std::mt19937 random(20260303);
  for (int round = 0; round < 3000; ++round) {
    Bytes damaged = valid;
    // One to four flipped bits. Two flips may hit the same bit and cancel out, so a round can also
    // end up with the intact file.
    const int flips = 1 + static_cast<int>(random() % 4);
    for (int i = 0; i < flips; ++i) {
      damaged[random() % damaged.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
    }
    const auto result = save_codec::Decode(damaged);
    // Being accepted is no error: a flip may merely turn one valid value, such as a count, into
    // another.
    if (result) {
      // Whatever was accepted must be a state the writer can store and read again.
      EXPECT_THAT(SaveStateDiff::Of(Decoded(save_codec::Encode(*result.state)),
                                    [&] {
                                      // Drops the two fields the writer leaves out, as
                                      // WritableGoldenState does, since damage does not remove
                                      // them from the decoded state. The event is tested first
                                      // because a flip may have made the file lose it.
                                      SaveState s = *result.state;
                                      s.gamenotifications.clear();
                                      if (s.eventdata) {
                                        s.eventdata->rapidstaffhidetime = 0;
                                      }
                                      return s;
                                    }()),
                  IsEmpty());
    }
  }
}

TEST(SaveCodecTest, WrittenFileReadsBackThroughTheSchemaAlone) {
  // A program that knows nothing but the schema prints our file to JSON and builds a buffer
  // from that JSON again; the game reads the result as the state it wrote.
  const SaveState state = WritableGoldenState();
  const Bytes bytes = save_codec::Encode(state);
  flatbuffers::IDLOptions options;
  // Strict JSON puts field names in quotes, as standard JSON requires.
  options.strict_json = true;
  flatbuffers::Parser parser(options);
  // The parser learns the types from the binary schema alone, without the generated classes.
  ASSERT_TRUE(
      parser.Deserialize(data::UserDataBinarySchema::data(), data::UserDataBinarySchema::size()));
  std::string json;
  ASSERT_TRUE(flatbuffers::GenerateText(parser, bytes.data(), &json));
  // A second parser, so nothing but the JSON text carries over from the first.
  flatbuffers::Parser rebuild(options);
  ASSERT_TRUE(
      rebuild.Deserialize(data::UserDataBinarySchema::data(), data::UserDataBinarySchema::size()));
  ASSERT_TRUE(rebuild.ParseJson(json.c_str())) << rebuild.error_;
  // Copied out because the parser owns its builder's buffer. The bytes are not compared with the
  // first file, since another builder may lay out the same data differently; the decoded states
  // have to agree instead.
  const Bytes again(rebuild.builder_.GetBufferPointer(),
                    rebuild.builder_.GetBufferPointer() + rebuild.builder_.GetSize());
  EXPECT_THAT(SaveStateDiff::Of(Decoded(again), state), IsEmpty());
}

}  // namespace
