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
#include "user_data_generated.h"

namespace save_codec {
namespace fb = flatbuffers;
namespace data = Varnholt::Data;

namespace {

// Deep enough for the format's nesting (root, invite, helper, costume) with room to spare; the
// verifier's own default would let a hostile file recurse far deeper.
constexpr fb::uoffset_t kMaxVerifierDepth = 16;
constexpr fb::uoffset_t kMaxVerifierTables = 1'000'000;

using SlotOffsets = fb::Offset<fb::Vector<fb::Offset<data::SlotData>>>;
using StaffOffsets = fb::Offset<fb::Vector<fb::Offset<data::StaffData>>>;

// A vector is left out when the collection is empty; the parent then keeps the field absent.
template <typename T>
fb::Offset<fb::Vector<fb::Offset<T>>> TableVectorOrNone(fb::FlatBufferBuilder& builder,
                                                        const std::vector<fb::Offset<T>>& items) {
  if (items.empty()) {
    return 0;
  }
  return builder.CreateVector(items);
}

SlotOffsets BuildSlots(fb::FlatBufferBuilder& builder, const std::vector<SaveState::Slot>& slots) {
  std::vector<fb::Offset<data::SlotData>> offsets;
  offsets.reserve(slots.size());
  for (const auto& slot : slots) {
    data::SlotDataBuilder table(builder);
    table.add_index(slot.index);
    table.add_openslot(slot.openslot);
    table.add_level(slot.level);
    table.add_cooltime(slot.cooltime);
    table.add_buffvalue(slot.buffvalue);
    offsets.push_back(table.Finish());
  }
  return TableVectorOrNone(builder, offsets);
}

StaffOffsets BuildStaff(fb::FlatBufferBuilder& builder,
                        const std::vector<SaveState::Staff>& staff) {
  std::vector<fb::Offset<data::StaffData>> offsets;
  offsets.reserve(staff.size());
  for (const auto& entry : staff) {
    data::StaffDataBuilder table(builder);
    table.add_type(entry.type);
    table.add_count(entry.count);
    table.add_speed(entry.speed);
    offsets.push_back(table.Finish());
  }
  return TableVectorOrNone(builder, offsets);
}

fb::Offset<data::CostumeData> BuildCostume(fb::FlatBufferBuilder& builder,
                                           const SaveState::Costume& costume) {
  data::CostumeDataBuilder table(builder);
  table.add_costumeidx(costume.costumeidx);
  table.add_costumegrade(costume.costumegrade);
  table.add_costumelevel(costume.costumelevel);
  table.add_idx(costume.idx);
  return table.Finish();
}

fb::Offset<data::MainFoodData> BuildMainFood(fb::FlatBufferBuilder& builder,
                                             const std::optional<SaveState::MainFood>& food) {
  if (!food) {
    return 0;
  }
  data::MainFoodDataBuilder table(builder);
  table.add_foodslotidx(food->foodslotidx);
  table.add_resettime(food->resettime);
  return table.Finish();
}

template <typename RecordTable, typename RecordBuilder, typename AddValue>
fb::Offset<fb::Vector<fb::Offset<RecordTable>>> BuildRecords(
    fb::FlatBufferBuilder& builder, const std::vector<SaveState::Record>& records,
    AddValue addValue) {
  std::vector<fb::Offset<RecordTable>> offsets;
  offsets.reserve(records.size());
  for (const auto& record : records) {
    const auto key = builder.CreateString(record.idx);
    RecordBuilder table(builder);
    table.add_idx(key);
    addValue(table, record.value);
    offsets.push_back(table.Finish());
  }
  return TableVectorOrNone(builder, offsets);
}

// ---- reading ----

bool DateInRange(std::int64_t ticks) {
  return ticks >= 0 && ticks <= engine::DateTime::kMaxTicks;
}

}  // namespace

bool IsValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* end = p + text.size();
  while (p < end) {
    // Eight plain ASCII letters at a time: save texts are mostly ids and digits.
    if (end - p >= 8) {
      std::uint64_t word = 0;
      std::memcpy(&word, p, sizeof word);
      if ((word & 0x8080808080808080ULL) == 0) {
        p += 8;
        continue;
      }
    }
    const unsigned char c = *p;
    if (c < 0x80) {
      ++p;
      continue;  // the common case: save texts are mostly ids and digits
    }
    int length = 0;
    std::uint32_t code = 0;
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
      return false;
    }
    if (end - p < length) {
      return false;
    }
    for (int i = 1; i < length; ++i) {
      if ((p[i] & 0xC0) != 0x80) {
        return false;
      }
      code = (code << 6) | (p[i] & 0x3F);
    }
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are not UTF-8.
    constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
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

  void Fail(std::string what) {
    if (error_.empty()) {
      error_ = std::move(what);
    }
  }
  // Every text of a save is UTF-8: anything else could not be printed or sent as it was read.
  // The field's name is given in two parts (table, field) and joined only for a failure.
  void Text(std::string_view field, const fb::String* text) { Text(field, {}, text); }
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
  static std::string Name(std::string_view table, std::string_view field) {
    std::string name(table);
    name += field;
    return name;
  }

 private:
  std::string error_;
};

std::vector<int> ReadInts(const fb::Vector<std::int32_t>* ints) {
  if (ints == nullptr) {
    return {};
  }
  return {ints->begin(), ints->end()};
}

std::optional<engine::BigInteger> ReadMoney(const fb::String* text) {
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
      check.Fail(Checker::Name(table, ".staffdatas") + ": staff type " +
                 std::to_string(entry->type()) + " appears twice");
    }
    out.push_back({entry->type(), entry->count(), entry->speed()});
  }
  return out;
}

std::optional<SaveState::MainFood> ReadMainFood(const data::MainFoodData* food,
                                                std::string_view table, Checker& check) {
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
    out.clear();
    return;
  }
  out.reserve(records->size());
  std::size_t filled = 0;
  // Hashes of the keys, sorted: equal keys have equal hashes, and comparing numbers is cheaper
  // than comparing texts; only equal hashes are compared as texts. A save's usual few dozen
  // keys are sorted on the stack.
  using Key = std::pair<std::size_t, std::string_view>;
  constexpr std::size_t kOnStack = 128;
  std::array<Key, kOnStack> stackKeys;
  std::vector<Key> heapKeys;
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
  if (text.empty()) {
    return items;
  }
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(';', start);
    if (end == std::string_view::npos) {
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

std::vector<std::uint8_t> Encode(const SaveState& state) {
  // Starts at one byte and grows by doubling, like every save before it: the size of the
  // result does not depend on it, only the number of reallocations.
  fb::FlatBufferBuilder builder(1);

  const auto money = builder.CreateString(state.main.money.ToString());
  const auto buyinappids = builder.CreateString(JoinTextList(state.buyinappids));
  // Written only while a purchase awaits its store confirmation, so other saves keep their bytes.
  const auto grantedpurchases = state.grantedpurchases.empty()
                                    ? fb::Offset<fb::String>()
                                    : builder.CreateString(JoinTextList(state.grantedpurchases));
  const auto tutorial = builder.CreateString(JoinTextList(state.tutorial));
  const auto slotdatas = BuildSlots(builder, state.main.slotdatas);
  const auto staffdatas = BuildStaff(builder, state.main.staffdatas);
  const auto recordcount = BuildRecords<data::RecordCount, data::RecordCountBuilder>(
      builder, state.recordcount,
      [](data::RecordCountBuilder& table, int value) { table.add_count(value); });

  std::vector<fb::Offset<data::PackageData>> packageOffsets;
  for (const auto& package : state.packagedatas) {
    data::PackageDataBuilder table(builder);
    table.add_index(package.index);
    table.add_rewardgroup(package.rewardgroup);
    table.add_starttime(package.starttime);
    table.add_buycount(package.buycount);
    packageOffsets.push_back(table.Finish());
  }
  const auto packagedatas = TableVectorOrNone(builder, packageOffsets);

  std::vector<fb::Offset<data::AbilityData>> abilityOffsets;
  for (const auto& ability : state.abilitydatas) {
    data::AbilityDataBuilder table(builder);
    table.add_index(ability.index);
    table.add_level(ability.level);
    abilityOffsets.push_back(table.Finish());
  }
  const auto abilitydatas = TableVectorOrNone(builder, abilityOffsets);

  std::vector<fb::Offset<data::CostumeData>> costumeOffsets;
  for (const auto& costume : state.costumedatas) {
    costumeOffsets.push_back(BuildCostume(builder, costume));
  }
  const auto costumedatas = TableVectorOrNone(builder, costumeOffsets);
  const auto equipcostumes = builder.CreateVector(state.equipcostumes);
  const auto mainfooddata = BuildMainFood(builder, state.main.mainfooddata);

  const auto language = builder.CreateString(state.optiondata.language);
  data::OptionDataBuilder options(builder);
  options.add_language(language);
  options.add_bgm(state.optiondata.bgm);
  options.add_effect(state.optiondata.effect);
  options.add_slowgraphic(state.optiondata.slowgraphic);
  options.add_vibration(state.optiondata.vibration);
  const auto optiondata = options.Finish();

  const auto updatedata = builder.CreateVector(state.main.updatedata);

  std::vector<fb::Offset<data::ItemData>> itemOffsets;
  for (const auto& item : state.itemdatas) {
    data::ItemDataBuilder table(builder);
    table.add_itemidx(item.itemidx);
    table.add_itemcount(item.itemcount);
    itemOffsets.push_back(table.Finish());
  }
  const auto itemdatas = TableVectorOrNone(builder, itemOffsets);

  fb::Offset<data::ShopData> shopdatas = 0;
  if (state.shopdatas) {
    const auto& shop = *state.shopdatas;
    const auto purchased = builder.CreateVector(shop.purchasedpackages);
    data::ShopDataBuilder table(builder);
    table.add_freeopentime(shop.freeopentime);
    table.add_lastpurchasepackage(shop.lastpurchasepackage);
    table.add_purchasedpackages(purchased);
    table.add_dailybuytime(shop.dailybuytime);
    table.add_loginshowpopuptime(shop.loginshowpopuptime);
    table.add_loginshowpopuplastidx(shop.loginshowpopuplastidx);
    shopdatas = table.Finish();
  }

  std::vector<fb::Offset<data::BoostTokenData>> tokenOffsets;
  for (const auto& token : state.tokendata) {
    data::BoostTokenDataBuilder table(builder);
    table.add_tokeidx(token.tokeidx);
    table.add_endtime(token.endtime);
    tokenOffsets.push_back(table.Finish());
  }
  const auto tokendata = TableVectorOrNone(builder, tokenOffsets);

  const auto recordvalue = BuildRecords<data::RecordValue, data::RecordValueBuilder>(
      builder, state.recordvalue,
      [](data::RecordValueBuilder& table, int value) { table.add_value(value); });

  fb::Offset<data::InviteData> invitedata = 0;
  if (state.invitedata) {
    const auto& invite = *state.invitedata;
    std::vector<fb::Offset<data::HelperData>> helperOffsets;
    for (const auto& helper : invite.helperlist) {
      std::vector<fb::Offset<data::CostumeData>> worn;
      for (const auto& costume : helper.costumedatas) {
        worn.push_back(BuildCostume(builder, costume));
      }
      const auto wornVector = TableVectorOrNone(builder, worn);
      data::HelperDataBuilder table(builder);
      table.add_idx(helper.idx);
      table.add_costumedatas(wornVector);
      helperOffsets.push_back(table.Finish());
    }
    const auto helperlist = TableVectorOrNone(builder, helperOffsets);
    data::InviteDataBuilder table(builder);
    table.add_idx(invite.idx);
    table.add_resettime(invite.resettime);
    table.add_helperlist(helperlist);
    invitedata = table.Finish();
  }

  fb::Offset<data::EventData> eventdata = 0;
  if (state.eventdata) {
    const auto& event = *state.eventdata;
    const auto eventMoney = builder.CreateString(event.mode.money.ToString());
    const auto eventSlots = BuildSlots(builder, event.mode.slotdatas);
    const auto eventStaff = BuildStaff(builder, event.mode.staffdatas);
    const auto eventUpdates = builder.CreateVector(event.mode.updatedata);
    const auto eventFood = BuildMainFood(builder, event.mode.mainfooddata);
    std::vector<fb::Offset<data::EventStaffData>> rapidOffsets;
    for (const auto& cat : event.rapidstaffs) {
      data::EventStaffDataBuilder table(builder);
      table.add_idx(cat.idx);
      table.add_endtime(cat.endtime);
      rapidOffsets.push_back(table.Finish());
    }
    const auto rapidstaffs = TableVectorOrNone(builder, rapidOffsets);

    data::EventDataBuilder table(builder);
    table.add_idx(event.idx);
    table.add_premiumpass(event.premiumpass);
    table.add_missionorder(event.missionorder);
    table.add_money(eventMoney);
    table.add_stageidx(event.mode.stageidx);
    table.add_slotdatas(eventSlots);
    table.add_staffdatas(eventStaff);
    table.add_guestcount(event.mode.guestcount);
    table.add_carcount(event.mode.carcount);
    table.add_groupcount(event.mode.groupcount);
    table.add_lastlogintime(event.mode.lastlogintime);
    table.add_updatedata(eventUpdates);
    table.add_opendeskcount(event.mode.opendeskcount);
    table.add_mainfooddata(eventFood);
    table.add_theme(event.theme);
    table.add_rapidstaffs(rapidstaffs);
    table.add_rapidstaffshowtime(event.rapidstaffshowtime);
    eventdata = table.Finish();
  }

  data::UserDataBuilder root(builder);
  root.add_money(money);
  root.add_cash(state.cash);
  root.add_stageidx(state.main.stageidx);
  root.add_slotdatas(slotdatas);
  root.add_staffdatas(staffdatas);
  root.add_guestcount(state.main.guestcount);
  root.add_carcount(state.main.carcount);
  root.add_buyinappids(buyinappids);
  root.add_tutorial(tutorial);
  root.add_lastlogintime(state.main.lastlogintime);
  root.add_boostendtime(state.boostendtime);
  root.add_abilitydatas(abilitydatas);
  root.add_packagedatas(packagedatas);
  root.add_optiondata(optiondata);
  root.add_recordcount(recordcount);
  root.add_updatedata(updatedata);
  root.add_opendeskcount(state.main.opendeskcount);
  root.add_costumedatas(costumedatas);
  root.add_equipcostumes(equipcostumes);
  root.add_mainfooddata(mainfooddata);
  root.add_itemdatas(itemdatas);
  root.add_shopdatas(shopdatas);
  root.add_tokendata(tokendata);
  root.add_recordvalue(recordvalue);
  root.add_piggycash(state.piggycash);
  root.add_groupcount(state.main.groupcount);
  root.add_eventdata(eventdata);
  root.add_lastmode(state.lastmode);
  root.add_invitedata(invitedata);
  root.add_lasthelpedtime(state.lasthelpedtime);
  if (!grantedpurchases.IsNull()) {
    root.add_grantedpurchases(grantedpurchases);
  }
  root.add_stageclearkeysfilled(state.stageclearkeysfilled);
  builder.Finish(root.Finish());

  const std::uint8_t* begin = builder.GetBufferPointer();
  return {begin, begin + builder.GetSize()};
}

DecodeResult Decode(std::span<const std::uint8_t> bytes) {
  DecodeResult result;
  SaveState state;
  result.error = DecodeInto(bytes, state);
  if (result.error.empty()) {
    result.state = std::move(state);
  }
  return result;
}

std::string DecodeInto(std::span<const std::uint8_t> bytes, SaveState& state) {
  if (bytes.size() > kMaxSaveBytes) {
    return "file too large (" + std::to_string(bytes.size()) + " bytes)";
  }
  fb::Verifier verifier(bytes.data(), bytes.size(), kMaxVerifierDepth, kMaxVerifierTables);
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
    state = SaveState{};
    state.recordcount = std::move(recordcount);
    state.recordvalue = std::move(recordvalue);
    costumedatas.clear();
    state.costumedatas = std::move(costumedatas);
  }

  auto readMode = [&check](std::string_view table, SaveState::Mode& mode, const fb::String* money,
                           const auto& source) {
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

std::string CheckAgainstTables(const SaveState& state, const Varnholt::Tables& tables) {
  const auto* stages = tables.GetTable<Varnholt::StageSet>();
  const auto checkMode = [stages](std::string_view table, const SaveState::Mode& mode) {
    if (stages != nullptr && stages->GetData(mode.stageidx) == nullptr) {
      return fmt::format("{}.stageidx: stage {} is not in the StageSet table", table,
                         mode.stageidx);
    }
    for (const auto& staff : mode.staffdatas) {
      if (staff.type != static_cast<int>(Config::StaffType::Cashier) &&
          staff.type != static_cast<int>(Config::StaffType::Chef)) {
        return fmt::format("{}.staffdatas: {} is no staff type", table, staff.type);
      }
    }
    return std::string();
  };
  if (std::string error = checkMode("userdata", state.main); !error.empty()) {
    return error;
  }
  if (state.eventdata) {
    return checkMode("eventdata", state.eventdata->mode);
  }
  return {};
}

}  // namespace save_codec
