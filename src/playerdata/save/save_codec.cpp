/*
 * Turns a SaveState into FlatBuffers bytes and back. Encode wraps the state in StateSource, a
 * read-only view handed to EncodeFrom, and copies the finished buffer out. Decode runs DecodeInto
 * on a fresh state: the size limit comes first, then the FlatBuffers verifier, then a
 * field-by-field copy during which a Checker keeps the first problem found. An empty error string
 * means success throughout. CheckAgainstTables is a separate step for a decoded state, because it
 * needs the game's tables.
 */
#include "playerdata/save/save_codec.h"

#include <flatbuffers/flatbuffers.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <span>
#include <utility>

#include "core/config.h"
#include "engine/time/date_time.h"
#include "masterdata/stage_tables.h"
#include "masterdata/tables.h"
#include "playerdata/save/save_encoder.h"
#include "user_data_generated.h"

namespace save_codec {
namespace fb = flatbuffers;
namespace data = Varnholt::Data;

namespace {

// Deep enough for the format's nesting (root, invite, helper, costume) with room to spare; the
// verifier's own default would let a hostile file recurse far deeper.
constexpr fb::uoffset_t kMaxVerifierDepth = 16;
// The verifier counts each table it visits against this limit, so a file whose many offsets lead
// to the same table cannot keep the check running without end.
constexpr fb::uoffset_t kMaxVerifierTables = 1'000'000;

// ---- reading ----

bool DateInRange(std::int64_t ticks) {
  // Both ends are valid: 0 and kMaxTicks pass, -1 fails.
  return ticks >= 0 && ticks <= engine::DateTime::kMaxTicks;
}

}  // namespace

// Walks the text from character to character and stops at the first one that breaks the encoding;
// an empty text is valid. Each pass starts with p on the first byte of a character, which the
// lead-byte tests rely on.
bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    // Eight plain ASCII letters at a time: save texts are mostly ids and digits.
    if (end - p >= 8) {
      std::uint64_t word = 0;
      // Copied with memcpy because p may not be aligned for a 64-bit read. Byte order does not
      // matter, since the mask tests the same top bit in each of the eight bytes.
      std::memcpy(&word, p, sizeof word);
      if ((word & 0x8080808080808080ULL) == 0) {
        p += 8;
        continue;
      }
    }
    // Reached when fewer than eight bytes are left or one of the eight is 0x80 or above. Only one
    // character is taken here, then the next pass tries a whole block again.
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;  // the common case: save texts are mostly ids and digits
    }
    int length = 0;
    std::uint32_t code = 0;
    // The top bits of the lead byte give the length of the sequence and its low bits start the
    // code point: 0xE2 is 1110 0010, so length is 3 and code starts as 0x02.
    if ((c & 0xE0) == 0xC0) {
      length = 2;
      code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      length = 3;
      code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      length = 4;
      code = c & 0x07;
    } else {
      // A continuation byte with no lead before it (0x80 to 0xBF) or a byte from 0xF8 up cannot
      // start a character.
      return false;
    }
    // Must come before the loop, which reads up to p[length - 1]: a text cut off inside a
    // character would otherwise be read past its end.
    if (end - p < length) {
      return false;
    }
    for (int i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) {
        return false;
      }
      // Each continuation byte adds six bits: for E2 82 AC the code goes from 0x02 to 0x82 to
      // 0x20AC, the euro sign.
      code = (code << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8.
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // kSmallest is indexed by length. C0 AF decodes to 0x2F, below the 0x80 that a two-byte form
    // must reach, so it fails; ED A0 80 gives the surrogate 0xD800 and F4 90 80 80 gives 0x110000,
    // which fail too.
    if (code < kSmallest[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      return false;
    }
    p += length;
  }
  return true;
}

namespace {

// Collects the first problem found; later checks are skipped once one failed.
class Checker {
 public:
  bool Ok() const { return error_.empty(); }
  const std::string& Error() const { return error_; }

  // Decoding goes on after a failure, so a later message must not replace the first. The text
  // passed in must not be empty, because an empty error_ counts as success.
  void Fail(std::string what) {
    if (error_.empty()) {
      error_ = std::move(what);
    }
  }
  // Every text of a save is UTF-8: anything else could not be printed or sent as it was read.
  // The field's name is given in two parts (table, field) and joined only for a failure.
  void Text(std::string_view field, const fb::String* text) { Text(field, {}, text); }
  // An absent text passes; where a field is required, as money and the language are, the caller
  // tests for null itself.
  void Text(std::string_view table, std::string_view field, const fb::String* text) {
    if (text != nullptr && !IsValidUtf8(text->string_view())) {
      Fail(Name(table, field) + ": not valid UTF-8 text");
    }
  }
  void Date(std::string_view field, std::int64_t ticks) { Date(field, {}, ticks); }
  void Date(std::string_view table, std::string_view field, std::int64_t ticks) {
    if (!DateInRange(ticks)) {
      Fail(Name(table, field) + ": date out of range (" + std::to_string(ticks) + ")");
    }
  }
  // The two parts are joined as they are, so the dot belongs to the second: "eventdata" and
  // ".money" give "eventdata.money". Fields named in one part come with an empty second one.
  static std::string Name(std::string_view table, std::string_view field) {
    std::string name(table);
    name += field;
    return name;
  }

 private:
  std::string error_;
};

std::vector<int> ReadInts(const fb::Vector<std::int32_t>* ints) {
  // FlatBuffers returns null for a vector that was not written, so an absent list and an empty one
  // read the same.
  if (ints == nullptr) {
    return {};
  }
  return {ints->begin(), ints->end()};
}

std::optional<engine::BigInteger> ReadMoney(const fb::String* text) {
  // A missing text gives no value, just as an unreadable one does; readMode looks at the pointer
  // again to word the two errors differently.
  if (text == nullptr) {
    return std::nullopt;
  }
  return engine::BigInteger::Parse(text->string_view());
}

std::vector<SaveState::Slot> ReadSlots(const fb::Vector<fb::Offset<data::SlotData>>* slots) {
  std::vector<SaveState::Slot> out;
  if (slots == nullptr) {
    return out;
  }
  out.reserve(slots->size());
  for (const auto* slot : *slots) {
    out.push_back(
        {slot->index(), slot->openslot(), slot->level(), slot->cooltime(), slot->buffvalue()});
  }
  return out;
}

std::vector<SaveState::Staff> ReadStaff(const fb::Vector<fb::Offset<data::StaffData>>* staff,
                                        std::string_view table, Checker& check) {
  std::vector<SaveState::Staff> out;
  if (staff == nullptr) {
    return out;
  }
  out.reserve(staff->size());
  for (const auto* entry : *staff) {
    // A handful of staff types: a look back over the ones read is the cheap check.
    if (std::any_of(out.begin(), out.end(),
                    [entry](const SaveState::Staff& seen) { return seen.type == entry->type(); })) {
      // The repeated entry is still appended below. That does no harm in Decode, which hands out
      // no state once an error is recorded.
      check.Fail(Checker::Name(table, ".staffdatas") + ": staff type " +
                 std::to_string(entry->type()) + " appears twice");
    }
    out.push_back({entry->type(), entry->count(), entry->speed()});
  }
  return out;
}

std::optional<SaveState::MainFood> ReadMainFood(const data::MainFoodData* food,
                                                std::string_view table, Checker& check) {
  // Main food is optional: its absence is kept as an empty optional and is not an error.
  if (food == nullptr) {
    return std::nullopt;
  }
  check.Date(table, ".mainfooddata.resettime", food->resettime());
  return SaveState::MainFood{food->foodslotidx(), food->resettime()};
}

inline SaveState::Costume ReadCostume(const data::CostumeData& costume) {
  return {costume.costumeidx(), costume.costumegrade(), costume.costumelevel(), costume.idx()};
}

// Into `out`, whose entries are written over in place: their key texts keep their room.
template <typename RecordTable, typename GetValue>
void ReadRecords(const fb::Vector<fb::Offset<RecordTable>>* records, std::string_view field,
                 GetValue getValue, Checker& check, std::vector<SaveState::Record>& out) {
  if (records == nullptr) {
    // Without this, entries left from an earlier read would pass for this file's records.
    out.clear();
    return;
  }
  out.reserve(records->size());
  // Entries before this index belong to the current file, those from it on are leftovers. With
  // three old entries and two records, two are written over and the resize drops the third; with
  // five records, two are pushed.
  std::size_t filled = 0;
  // Hashes of the keys, sorted: equal keys have equal hashes, and comparing numbers is cheaper
  // than comparing texts; only equal hashes are compared as texts. A save's usual few dozen
  // keys are sorted on the stack.
  using Key = std::pair<std::size_t, std::string_view>;
  constexpr std::size_t kOnStack = 128;
  std::array<Key, kOnStack> stackKeys;
  std::vector<Key> heapKeys;
  // Exactly 128 records still fit on the stack. The heap vector gets its full size here because
  // `room` points into its storage, so it must not grow afterwards.
  if (records->size() > kOnStack) {
    heapKeys.resize(records->size());
  }
  const std::span<Key> room =
      heapKeys.empty() ? std::span<Key>(stackKeys) : std::span<Key>(heapKeys);
  std::size_t keyCount = 0;
  for (const auto* record : *records) {
    if (record->idx() == nullptr) {
      check.Fail(std::string(field) + ": an entry has no key");
      continue;
    }
    check.Text(field, record->idx());
    const std::string_view key = record->idx()->string_view();
    // The view points into the file's bytes and not into `out`, so it stays valid while entries
    // there are rewritten or added. Entries without a key take no place in `room`, hence the
    // separate keyCount.
    room[keyCount++] = {std::hash<std::string_view>{}(key), key};
    if (filled < out.size()) {
      out[filled].idx.assign(key);
      out[filled].value = getValue(*record);
    } else {
      out.push_back({std::string(key), getValue(*record)});
    }
    ++filled;
  }
  out.resize(filled);
  const std::span<Key> keys = room.first(keyCount);
  std::sort(keys.begin(), keys.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 1; i < keys.size(); ++i) {
    // Walks back through the run of equal hashes before i, since different keys may share a hash
    // and sit between two equal ones. For hashes 5, 7, 7, 9 only the two sevens are compared as
    // texts.
    for (std::size_t j = i; j > 0 && keys[j - 1].first == keys[i].first; --j) {
      if (keys[j - 1].second == keys[i].second) {
        check.Fail(std::string(field) + ": key \"" + std::string(keys[i].second) +
                   "\" appears twice");
        return;
      }
    }
  }
}

}  // namespace

// Puts ';' between items, so {"a", "b"} becomes "a;b". An item must not contain ';' itself, or
// SplitTextList would return it as two.
std::string JoinTextList(const std::vector<std::string>& items) {
  std::string joined;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      joined += ';';
    }
    joined += items[i];
  }
  return joined;
}

std::vector<std::string> SplitTextList(std::string_view text) {
  std::vector<std::string> items;
  // Needed because the loop below would turn an empty text into a list of one empty item instead
  // of no items.
  if (text.empty()) {
    return items;
  }
  std::size_t start = 0;
  while (true) {
    // Cutting at this byte cannot split a UTF-8 character, because the bytes of longer sequences
    // are all 0x80 or above.
    const std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) {
      // The rest after the last ';' is an item even when it is empty: "a;;b" gives "a", "", "b",
      // and "a;" gives "a", "".
      items.emplace_back(text.substr(start));
      return items;
    }
    items.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
}

bool IsLanguageName(std::string_view name) {
  return Config::ParseEnum<Config::Language>(name).has_value();
}

namespace {

// A SaveState as the writer's source.
class StateSource {
 public:
  // Holds a reference and not a copy, so the state must outlive the source. Methods with an
  // `event` parameter read the event's mode when it is true and the main mode otherwise.
  explicit StateSource(const SaveState& state) : s_(state) {}

  void Money(bool event, std::string& out) const { out = Of(event).money.ToString(); }
  ModeFields Mode(bool event) const {
    const SaveState::Mode& m = Of(event);
    return {m.stageidx,      m.guestcount,    m.carcount,    m.groupcount,
            m.opendeskcount, m.lastlogintime, m.mainfooddata};
  }
  template <typename F>
  void ForEachSlot(bool event, F&& f) const {
    for (const auto& slot : Of(event).slotdatas)
      f(slot);
  }
  template <typename F>
  void ForEachStaff(bool event, F&& f) const {
    for (const auto& staff : Of(event).staffdatas)
      f(staff);
  }
  template <typename F>
  void ForEachUpdate(bool event, F&& f) const {
    for (const int order : Of(event).updatedata)
      f(order);
  }
  int Cash() const { return s_.cash; }
  std::int64_t BoostEndTime() const { return s_.boostendtime; }
  int PiggyCash() const { return s_.piggycash; }
  int LastMode() const { return s_.lastmode; }
  std::int64_t LastHelpedTime() const { return s_.lasthelpedtime; }
  bool StageClearKeysFilled() const { return s_.stageclearkeysfilled; }
  const std::vector<std::string>& BuyInappIds() const { return s_.buyinappids; }
  const std::vector<std::string>& GrantedPurchases() const { return s_.grantedpurchases; }
  const std::vector<std::string>& Tutorial() const { return s_.tutorial; }
  template <typename F>
  void ForEachAbility(F&& f) const {
    for (const auto& ability : s_.abilitydatas)
      f(ability);
  }
  template <typename F>
  void ForEachPackage(F&& f) const {
    for (const auto& package : s_.packagedatas)
      f(package);
  }
  OptionFields Options() const {
    const SaveState::Options& o = s_.optiondata;
    return {o.language, o.bgm, o.effect, o.slowgraphic, o.vibration};
  }
  template <typename F>
  void ForEachRecordCount(F&& f) const {
    for (const auto& record : s_.recordcount)
      f(std::string_view(record.idx), record.value);
  }
  template <typename F>
  void ForEachRecordValue(F&& f) const {
    for (const auto& record : s_.recordvalue)
      f(std::string_view(record.idx), record.value);
  }
  template <typename F>
  void ForEachCostume(F&& f) const {
    for (const auto& costume : s_.costumedatas)
      f(costume);
  }
  template <typename F>
  void ForEachEquip(F&& f) const {
    for (const int idx : s_.equipcostumes)
      f(idx);
  }
  template <typename F>
  void ForEachItem(F&& f) const {
    for (const auto& item : s_.itemdatas)
      f(item);
  }
  template <typename F>
  void ForEachToken(F&& f) const {
    for (const auto& token : s_.tokendata)
      f(token);
  }
  bool HasShop() const { return s_.shopdatas.has_value(); }
  ShopFields Shop() const {
    // Reads the optional without a test, so HasShop must be true before this or
    // ForEachPurchasedPackage is called. The invite and event getters follow the same rule with
    // HasInvite and HasEvent.
    const SaveState::Shop& shop = *s_.shopdatas;
    return {shop.freeopentime, shop.lastpurchasepackage, shop.dailybuytime, shop.loginshowpopuptime,
            shop.loginshowpopuplastidx};
  }
  template <typename F>
  void ForEachPurchasedPackage(F&& f) const {
    for (const int idx : s_.shopdatas->purchasedpackages)
      f(idx);
  }
  bool HasInvite() const { return s_.invitedata.has_value(); }
  InviteFields Invite() const { return {s_.invitedata->idx, s_.invitedata->resettime}; }
  template <typename F>
  void ForEachHelper(F&& f) const {
    for (const auto& helper : s_.invitedata->helperlist) {
      // The helper's costumes are passed as a function that visits them, so f can walk them while
      // it handles this helper. It refers to the loop's current helper and must not be kept after
      // f returns.
      f(helper.idx, [&helper](const auto& g) {
        for (const auto& costume : helper.costumedatas)
          g(costume);
      });
    }
  }
  bool HasEvent() const { return s_.eventdata.has_value(); }
  EventFields Event() const {
    const SaveState::Event& e = *s_.eventdata;
    return {e.idx, e.premiumpass, e.missionorder, e.theme, e.rapidstaffshowtime};
  }
  template <typename F>
  void ForEachRapidStaff(F&& f) const {
    for (const auto& cat : s_.eventdata->rapidstaffs)
      f(cat);
  }

 private:
  // A state without event data is written without it; the event mode is asked for only then.
  const SaveState::Mode& Of(bool event) const { return event ? s_.eventdata->mode : s_.main; }
  const SaveState& s_;
};

}  // namespace

std::vector<std::uint8_t> Encode(const SaveState& state) {
  fb::FlatBufferBuilder builder;
  EncodeScratch scratch;
  EncodeFrom(StateSource(state), builder, scratch);
  // FlatBuffers builds from the end of its storage towards the front, so this pointer is the start
  // of the finished data. The bytes are copied out because the builder frees them on return.
  const std::uint8_t* begin = builder.GetBufferPointer();
  return {begin, begin + builder.GetSize()};
}

// Decodes into a local state and moves it to the result only on success, so a caller never
// receives a half-read one.
DecodeResult Decode(std::span<const std::uint8_t> bytes) {
  DecodeResult result;
  SaveState state;
  result.error = DecodeInto(bytes, state);
  if (result.error.empty()) {
    result.state = std::move(state);
  }
  return result;
}

// Returns the first problem, or an empty string on success. A file refused for its size or by the
// verifier leaves `state` untouched; after a later error it holds whatever was read, so it must
// not be used then.
std::string DecodeInto(std::span<const std::uint8_t> bytes, SaveState& state) {
  if (bytes.size() > kMaxSaveBytes) {
    return "file too large (" + std::to_string(bytes.size()) + " bytes)";
  }
  fb::Verifier verifier(bytes.data(), bytes.size(), kMaxVerifierDepth, kMaxVerifierTables);
  // Has to pass before the root is read, because the generated accessors follow offsets without
  // bounds checks. It covers the buffer's structure only; the meaning of the values is checked
  // field by field below.
  if (!data::VerifyUserDataBuffer(verifier)) {
    return "not a valid save buffer";
  }
  const data::UserData* root = data::GetUserData(bytes.data());
  Checker check;
  {
    // Everything starts from its default as in a new state; only the largest lists keep their
    // room (and the record entries their key texts).
    std::vector<SaveState::Record> recordcount = std::move(state.recordcount);
    std::vector<SaveState::Record> recordvalue = std::move(state.recordvalue);
    std::vector<SaveState::Costume> costumedatas = std::move(state.costumedatas);
    // This replaces every member, which is why the three lists were moved out beforehand.
    state = SaveState{};
    // The record lists go back with their old entries, because ReadRecords writes over them and
    // cuts off the rest. Costumes are appended further down, so theirs must be cleared first.
    state.recordcount = std::move(recordcount);
    state.recordvalue = std::move(recordvalue);
    costumedatas.clear();
    state.costumedatas = std::move(costumedatas);
  }

  // Shared by the root table and the event table, which are different types with the same accessor
  // names, hence the generic `source`. `table` is the prefix that tells the two apart in messages,
  // as in "eventdata.money: missing".
  auto readMode = [&check](std::string_view table, SaveState::Mode& mode, const fb::String* money,
                           const auto& source) {
    // Runs before the parsing so that broken UTF-8 is reported as such; the Checker then ignores a
    // "not a money text" that follows.
    check.Text(table, ".money", money);
    if (auto value = ReadMoney(money)) {
      mode.money = std::move(*value);
    } else {
      check.Fail(std::string(table) +
                 ".money: " + (money == nullptr ? "missing" : "not a money text"));
    }
    mode.stageidx = source.stageidx();
    mode.slotdatas = ReadSlots(source.slotdatas());
    mode.staffdatas = ReadStaff(source.staffdatas(), table, check);
    mode.guestcount = source.guestcount();
    mode.carcount = source.carcount();
    mode.groupcount = source.groupcount();
    mode.opendeskcount = source.opendeskcount();
    mode.lastlogintime = source.lastlogintime();
    check.Date(table, ".lastlogintime", mode.lastlogintime);
    mode.updatedata = ReadInts(source.updatedata());
    mode.mainfooddata = ReadMainFood(source.mainfooddata(), table, check);
  };

  readMode("userdata", state.main, root->money(), *root);
  check.Text("buyinappids", root->buyinappids());
  check.Text("tutorial", root->tutorial());
  check.Text("gamenotifications", root->gamenotifications());
  check.Text("grantedpurchases", root->grantedpurchases());
  state.cash = root->cash();
  // An absent field is read as an empty text and gives an empty list, so neither is an error.
  state.buyinappids = SplitTextList(root->buyinappids() ? root->buyinappids()->string_view() : "");
  state.grantedpurchases =
      SplitTextList(root->grantedpurchases() ? root->grantedpurchases()->string_view() : "");
  state.tutorial = SplitTextList(root->tutorial() ? root->tutorial()->string_view() : "");
  state.boostendtime = root->boostendtime();
  check.Date("boostendtime", state.boostendtime);

  if (const auto* abilities = root->abilitydatas()) {
    for (const auto* ability : *abilities) {
      state.abilitydatas.push_back({ability->index(), ability->level()});
    }
  }
  if (const auto* packages = root->packagedatas()) {
    for (const auto* package : *packages) {
      state.packagedatas.push_back(
          {package->index(), package->rewardgroup(), package->starttime(), package->buycount()});
    }
  }

  if (const auto* options = root->optiondata()) {
    check.Text("optiondata.language", options->language());
    // Tested before the name is looked at, as the next branch reads through the pointer. In both
    // error cases the state keeps its default language.
    if (options->language() == nullptr) {
      check.Fail("optiondata.language: missing");
    } else if (!IsLanguageName(options->language()->string_view())) {
      check.Fail("optiondata.language: unknown language \"" + options->language()->str() + "\"");
    } else {
      state.optiondata.language = options->language()->str();
    }
    state.optiondata.bgm = options->bgm();
    state.optiondata.effect = options->effect();
    state.optiondata.slowgraphic = options->slowgraphic();
    state.optiondata.vibration = options->vibration();
  } else {
    // The options are required, unlike the shop, invite and event tables, which may be absent.
    check.Fail("optiondata: missing");
  }

  ReadRecords(
      root->recordcount(), "recordcount",
      [](const data::RecordCount& record) { return record.count(); }, check, state.recordcount);
  state.gamenotifications =
      SplitTextList(root->gamenotifications() ? root->gamenotifications()->string_view() : "");

  if (const auto* costumes = root->costumedatas()) {
    state.costumedatas.reserve(costumes->size());
    for (const auto* costume : *costumes) {
      state.costumedatas.push_back(ReadCostume(*costume));
    }
  }
  state.equipcostumes = ReadInts(root->equipcostumes());

  if (const auto* items = root->itemdatas()) {
    for (const auto* item : *items) {
      state.itemdatas.push_back({item->itemidx(), item->itemcount()});
    }
  }

  // Without this table the optional stays empty, and HasShop reports false if the state is encoded
  // again. A table holding only default values still counts as a shop.
  if (const auto* shop = root->shopdatas()) {
    SaveState::Shop out;
    out.freeopentime = shop->freeopentime();
    out.lastpurchasepackage = shop->lastpurchasepackage();
    out.purchasedpackages = ReadInts(shop->purchasedpackages());
    out.dailybuytime = shop->dailybuytime();
    out.loginshowpopuptime = shop->loginshowpopuptime();
    out.loginshowpopuplastidx = shop->loginshowpopuplastidx();
    check.Date("shopdatas.freeopentime", out.freeopentime);
    check.Date("shopdatas.dailybuytime", out.dailybuytime);
    check.Date("shopdatas.loginshowpopuptime", out.loginshowpopuptime);
    state.shopdatas = std::move(out);
  }

  if (const auto* tokens = root->tokendata()) {
    for (const auto* token : *tokens) {
      check.Date("tokendata.endtime", token->endtime());
      state.tokendata.push_back({token->tokeidx(), token->endtime()});
    }
  }
  ReadRecords(
      root->recordvalue(), "recordvalue",
      [](const data::RecordValue& record) { return record.value(); }, check, state.recordvalue);
  state.piggycash = root->piggycash();
  state.lastmode = root->lastmode();
  state.lasthelpedtime = root->lasthelpedtime();
  check.Date("lasthelpedtime", state.lasthelpedtime);
  state.stageclearkeysfilled = root->stageclearkeysfilled();

  if (const auto* invite = root->invitedata()) {
    SaveState::Invite out;
    out.idx = invite->idx();
    out.resettime = invite->resettime();
    check.Date("invitedata.resettime", out.resettime);
    if (const auto* helpers = invite->helperlist()) {
      for (const auto* helper : *helpers) {
        SaveState::Helper entry;
        entry.idx = helper->idx();
        if (const auto* worn = helper->costumedatas()) {
          for (const auto* costume : *worn) {
            entry.costumedatas.push_back(ReadCostume(*costume));
          }
        }
        out.helperlist.push_back(std::move(entry));
      }
    }
    state.invitedata = std::move(out);
  }

  if (const auto* event = root->eventdata()) {
    SaveState::Event out;
    out.idx = event->idx();
    out.premiumpass = event->premiumpass();
    out.missionorder = event->missionorder();
    // Takes the event's own money, slots, staff and counts through the same checks as the main
    // mode, with its messages prefixed "eventdata".
    readMode("eventdata", out.mode, event->money(), *event);
    out.theme = event->theme();
    if (const auto* cats = event->rapidstaffs()) {
      for (const auto* cat : *cats) {
        check.Date("eventdata.rapidstaffs.endtime", cat->endtime());
        out.rapidstaffs.push_back({cat->idx(), cat->endtime()});
      }
    }
    out.rapidstaffshowtime = event->rapidstaffshowtime();
    check.Date("eventdata.rapidstaffshowtime", out.rapidstaffshowtime);
    out.rapidstaffhidetime = event->rapidstaffhidetime();
    state.eventdata = std::move(out);
  }

  return check.Error();
}

// Checks what the bytes alone cannot show: that the stages exist in the loaded tables and that
// staff types are known. Returns the first problem, or an empty string.
std::string CheckAgainstTables(const SaveState& state, const Varnholt::Tables& tables) {
  const auto* stages = tables.GetTable<Varnholt::StageSet>();
  const auto checkMode = [stages](std::string_view table, const SaveState::Mode& mode) {
    // With no StageSet table loaded the stage test is skipped, while the staff types are still
    // checked.
    if (stages != nullptr && stages->GetData(mode.stageidx) == nullptr) {
      return fmt::format("{}.stageidx: stage {} is not in the StageSet table", table,
                         mode.stageidx);
    }
    for (const auto& staff : mode.staffdatas) {
      // Cashier and Chef are the accepted types, so a new staff type has to be added here or saves
      // holding it are refused.
      if (staff.type != static_cast<int>(Config::StaffType::Cashier) &&
          staff.type != static_cast<int>(Config::StaffType::Chef)) {
        return fmt::format("{}.staffdatas: {} is no staff type", table, staff.type);
      }
    }
    return std::string();
  };
  // The main mode goes first, so its error hides one in the event; the event is checked only when
  // the save has one.
  if (std::string error = checkMode("userdata", state.main); !error.empty()) {
    return error;
  }
  if (state.eventdata) {
    return checkMode("eventdata", state.eventdata->mode);
  }
  return {};
}

}  // namespace save_codec
