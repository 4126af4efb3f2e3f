/*
 * Turns a player's save into one finished FlatBuffers buffer, pulling each value and list from the
 * source it is given. EncodeFrom drives the work: it asks the source for a list, the helpers turn
 * the entries into child tables, and the resulting offsets wait until their parent table is
 * opened. FlatBuffers allows no string, vector or table to be started inside an open table, so
 * children come first and the root last. The scratch lists are shared by these steps in turn, so
 * each must be empty again before the next list starts. The finished bytes stay in the builder for
 * the caller.
 */
#pragma once

#include <flatbuffers/flatbuffers.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "playerdata/save/save_state.h"
#include "user_data_generated.h"

// The one writer of the save buffer, reading its content from a source in one pass: the player
// store saves straight from its records, and a SaveState (tests, tools, fuzzers) through the
// same code, so both give the same bytes for the same content.
//
// A Source offers, with `event` choosing the main mode (false) or the event mode (true):
//   void Money(bool event, std::string& out)          the money as decimal text
//   ModeFields Mode(bool event)
//   ForEachSlot(event, f(const SaveState::Slot&)), ForEachStaff(event, f(const SaveState::Staff&)),
//   ForEachUpdate(event, f(int))
//   int Cash(); BoostEndTime(), PiggyCash(), LastMode(), LastHelpedTime(), StageClearKeysFilled()
//   const std::vector<std::string>& BuyInappIds(), GrantedPurchases(), Tutorial()
//   ForEachAbility(f(const SaveState::Ability&)), ForEachPackage(f(const SaveState::Package&))
//   OptionFields Options()
//   ForEachRecordCount(f(std::string_view, int)), ForEachRecordValue(f(std::string_view, int))
//   ForEachCostume(f(const SaveState::Costume&)), ForEachEquip(f(int)),
//   ForEachItem(f(const SaveState::Item&)), ForEachToken(f(const SaveState::BoostToken&))
//   bool HasShop(); ShopFields Shop(); ForEachPurchasedPackage(f(int))
//   bool HasInvite(); InviteFields Invite();
//   ForEachHelper(f(int idx, g)), where g(h) calls h(const SaveState::Costume&) for each worn piece
//   bool HasEvent(); EventFields Event(); ForEachRapidStaff(f(const SaveState::EventStaff&))
namespace save_codec {

// The single values of one mode, fetched in one call. The mode's money and its slot, staff and
// update lists come through the source's other calls, with the same event flag.
struct ModeFields {
  int stageidx = 0;
  int guestcount = 0;
  int carcount = 0;
  int groupcount = 0;
  int opendeskcount = 0;
  std::int64_t lastlogintime = 0;
  // Empty leaves the child table out of the save. A value whose numbers are both 0 still writes a
  // table, so the two cases stay distinct.
  std::optional<SaveState::MainFood> mainfooddata;
};
struct OptionFields {
  // A view, not a copy: the source's text must stay alive until EncodeFrom has copied it into the
  // builder.
  std::string_view language;
  bool bgm = false;
  bool effect = false;
  bool slowgraphic = false;
  // Starts as true, unlike the other flags, so a source that does not set it saves vibration as
  // on.
  bool vibration = true;
};
// Asked for only when HasShop is true. The purchased packages are not here; they come through
// ForEachPurchasedPackage.
struct ShopFields {
  std::int64_t freeopentime = 0;
  int lastpurchasepackage = -1;
  std::int64_t dailybuytime = 0;
  std::int64_t loginshowpopuptime = 0;
  int loginshowpopuplastidx = 0;
};
struct InviteFields {
  int idx = 0;
  std::int64_t resettime = 0;
};
// What an event has beyond an ordinary mode. Its stage, counts and login time come from
// Mode(true), and EncodeFrom merges both into one EventData table.
struct EventFields {
  int idx = 0;
  bool premiumpass = false;
  int missionorder = 0;
  int theme = 0;
  std::int64_t rapidstaffshowtime = 0;
};

// Room the writer reuses from save to save, so a save allocates little once it has grown.
struct EncodeScratch {
  // Holds one text at a time. CreateString copies it into the builder, so the next text may
  // overwrite it at once.
  std::string text;
  // Not emptied after use, so each user clears it before filling it.
  std::vector<int> ints;
  // Finished child tables waiting for their vector. TableVector empties it, and each list relies
  // on finding it empty.
  std::vector<flatbuffers::uoffset_t> offsets;
  // A second list for the costumes of one helper, needed because offsets is collecting the helpers
  // themselves at that time.
  std::vector<flatbuffers::uoffset_t> inner;
};

namespace encoder_detail {

namespace fb = flatbuffers;
namespace data = Varnholt::Data;

// The offsets collected as a vector of tables; none (the parent leaves the field absent) when
// there are none. The list is emptied for the next one.
template <typename T>
fb::Offset<fb::Vector<fb::Offset<T>>> TableVector(fb::FlatBufferBuilder& builder,
                                                  std::vector<fb::uoffset_t>& offsets) {
  // Offset 0 is the null offset in FlatBuffers, and adding it to a table writes no field.
  if (offsets.empty()) {
    return 0;
  }
  // Nothing else may be built between StartVector and EndVector, which is why the tables were
  // finished beforehand and only their offsets are pushed here.
  builder.StartVector(offsets.size(), sizeof(fb::uoffset_t));
  // The builder fills its buffer from the end towards the front, so the element pushed last is
  // read first. Offsets a, b, c are pushed as c, b, a and read back as a, b, c, the order of the
  // source.
  for (auto it = offsets.rbegin(); it != offsets.rend(); ++it) {
    // The typed Offset matters: PushElement turns it into a distance from the element's own
    // position. A bare integer would be stored as it is and point to the wrong place.
    builder.PushElement(fb::Offset<T>(*it));
  }
  const auto vector = fb::Offset<fb::Vector<fb::Offset<T>>>(builder.EndVector(offsets.size()));
  offsets.clear();
  return vector;
}

// Joins "a" and "b" to "a;b". No items give an empty text, which is still written as a string. An
// item must not contain ";" itself, because reading splits there.
inline fb::Offset<fb::String> JoinedText(fb::FlatBufferBuilder& builder,
                                         const std::vector<std::string>& items, std::string& text) {
  text.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      text += ';';
    }
    text += items[i];
  }
  return builder.CreateString(text);
}

// The text is cleared before the source gets it, so a source may append to it or assign it with
// the same result.
template <typename Source>
fb::Offset<fb::String> Money(fb::FlatBufferBuilder& builder, const Source& source, bool event,
                             std::string& text) {
  text.clear();
  source.Money(event, text);
  return builder.CreateString(text);
}

// Each slot becomes a finished table before the source hands over the next, so no two tables are
// ever open together. The order of the add calls shapes the table's layout, so changing it changes
// the bytes of an unchanged save.
template <typename Source>
fb::Offset<fb::Vector<fb::Offset<data::SlotData>>> Slots(fb::FlatBufferBuilder& builder,
                                                         const Source& source, bool event,
                                                         EncodeScratch& scratch) {
  source.ForEachSlot(event, [&](const SaveState::Slot& slot) {
    data::SlotDataBuilder table(builder);
    table.add_index(slot.index);
    table.add_openslot(slot.openslot);
    table.add_level(slot.level);
    table.add_cooltime(slot.cooltime);
    table.add_buffvalue(slot.buffvalue);
    scratch.offsets.push_back(table.Finish().o);
  });
  return TableVector<data::SlotData>(builder, scratch.offsets);
}

// Works like Slots, with the event flag choosing whose staff is listed. No staff gives the null
// offset, so the field is absent rather than an empty vector.
template <typename Source>
fb::Offset<fb::Vector<fb::Offset<data::StaffData>>> Staff(fb::FlatBufferBuilder& builder,
                                                          const Source& source, bool event,
                                                          EncodeScratch& scratch) {
  source.ForEachStaff(event, [&](const SaveState::Staff& entry) {
    data::StaffDataBuilder table(builder);
    table.add_type(entry.type);
    table.add_count(entry.count);
    table.add_speed(entry.speed);
    scratch.offsets.push_back(table.Finish().o);
  });
  return TableVector<data::StaffData>(builder, scratch.offsets);
}

// Unlike TableVector, an empty list here still gives a real vector of length 0, so the field is
// present in every save that has the mode.
template <typename Source>
fb::Offset<fb::Vector<std::int32_t>> Updates(fb::FlatBufferBuilder& builder, const Source& source,
                                             bool event, EncodeScratch& scratch) {
  scratch.ints.clear();
  source.ForEachUpdate(event, [&](int order) { scratch.ints.push_back(order); });
  return builder.CreateVector(scratch.ints);
}

inline fb::Offset<data::MainFoodData> MainFood(fb::FlatBufferBuilder& builder,
                                               const std::optional<SaveState::MainFood>& food) {
  if (!food) {
    return 0;
  }
  data::MainFoodDataBuilder table(builder);
  table.add_foodslotidx(food->foodslotidx);
  table.add_resettime(food->resettime);
  return table.Finish();
}

// Gives the bare offset so that the caller picks the list it joins: offsets for the costumes the
// player owns, inner for those a helper wears.
inline fb::uoffset_t Costume(fb::FlatBufferBuilder& builder, const SaveState::Costume& costume) {
  data::CostumeDataBuilder table(builder);
  table.add_costumeidx(costume.costumeidx);
  table.add_costumegrade(costume.costumegrade);
  table.add_costumelevel(costume.costumelevel);
  table.add_idx(costume.idx);
  return table.Finish().o;
}

}  // namespace encoder_detail

// Builds the whole save into builder (cleared first) and finishes it. Scalars equal to their
// schema default are left out; the strings, vectors and child tables the format always carries
// are always written.
template <typename Source>
void EncodeFrom(const Source& s, flatbuffers::FlatBufferBuilder& builder, EncodeScratch& scratch) {
  namespace fb = flatbuffers;
  namespace data = Varnholt::Data;
  using namespace encoder_detail;
  // Drops the previous save and the builder's finished state; without this a second save could not
  // be built in the same builder.
  builder.Clear();
  // Normally empty already. Offsets left by an encode that was cut short would point into the
  // buffer just cleared.
  scratch.offsets.clear();
  scratch.inner.clear();

  // From here to the root table the order of the calls decides where each piece lies in the
  // buffer. Another order could still be read, but the same save would give different bytes.
  const auto money = Money(builder, s, false, scratch.text);
  const auto buyinappids = JoinedText(builder, s.BuyInappIds(), scratch.text);
  // Written only while a purchase awaits its store confirmation, so other saves keep their bytes.
  const auto grantedpurchases = s.GrantedPurchases().empty()
                                    ? fb::Offset<fb::String>()
                                    : JoinedText(builder, s.GrantedPurchases(), scratch.text);
  const auto tutorial = JoinedText(builder, s.Tutorial(), scratch.text);
  const auto slotdatas = Slots(builder, s, false, scratch);
  const auto staffdatas = Staff(builder, s, false, scratch);
  s.ForEachRecordCount([&](std::string_view key, int value) {
    // The key string must be complete before its table is opened. Its length is passed along
    // because a string_view need not end in a zero byte.
    const auto text = builder.CreateString(key.data(), key.size());
    data::RecordCountBuilder table(builder);
    table.add_idx(text);
    table.add_count(value);
    scratch.offsets.push_back(table.Finish().o);
  });
  const auto recordcount = TableVector<data::RecordCount>(builder, scratch.offsets);

  s.ForEachPackage([&](const SaveState::Package& package) {
    data::PackageDataBuilder table(builder);
    table.add_index(package.index);
    table.add_rewardgroup(package.rewardgroup);
    table.add_starttime(package.starttime);
    table.add_buycount(package.buycount);
    scratch.offsets.push_back(table.Finish().o);
  });
  const auto packagedatas = TableVector<data::PackageData>(builder, scratch.offsets);

  s.ForEachAbility([&](const SaveState::Ability& ability) {
    data::AbilityDataBuilder table(builder);
    table.add_index(ability.index);
    table.add_level(ability.level);
    scratch.offsets.push_back(table.Finish().o);
  });
  const auto abilitydatas = TableVector<data::AbilityData>(builder, scratch.offsets);

  s.ForEachCostume([&](const SaveState::Costume& costume) {
    scratch.offsets.push_back(Costume(builder, costume));
  });
  const auto costumedatas = TableVector<data::CostumeData>(builder, scratch.offsets);
  scratch.ints.clear();
  s.ForEachEquip([&](int idx) { scratch.ints.push_back(idx); });
  const auto equipcostumes = builder.CreateVector(scratch.ints);
  // Fetched once and kept: the food table is built now, while the counts and times wait for the
  // root table at the end.
  const ModeFields main = s.Mode(false);
  const auto mainfooddata = MainFood(builder, main.mainfooddata);

  const OptionFields option = s.Options();
  // Copied before the options table opens, since creating a string inside an open table is not
  // allowed.
  const auto language = builder.CreateString(option.language.data(), option.language.size());
  data::OptionDataBuilder options(builder);
  options.add_language(language);
  options.add_bgm(option.bgm);
  options.add_effect(option.effect);
  options.add_slowgraphic(option.slowgraphic);
  options.add_vibration(option.vibration);
  const auto optiondata = options.Finish();

  const auto updatedata = Updates(builder, s, false, scratch);

  s.ForEachItem([&](const SaveState::Item& item) {
    data::ItemDataBuilder table(builder);
    table.add_itemidx(item.itemidx);
    table.add_itemcount(item.itemcount);
    scratch.offsets.push_back(table.Finish().o);
  });
  const auto itemdatas = TableVector<data::ItemData>(builder, scratch.offsets);

  // Stays null when there is no shop, and the root then has no shop field. A shop with nothing
  // purchased still gets its table, with an empty package list.
  fb::Offset<data::ShopData> shopdatas = 0;
  if (s.HasShop()) {
    const ShopFields shop = s.Shop();
    // The list still holds the main mode's update numbers from Updates, which would otherwise be
    // saved as purchased packages.
    scratch.ints.clear();
    s.ForEachPurchasedPackage([&](int idx) { scratch.ints.push_back(idx); });
    const auto purchased = builder.CreateVector(scratch.ints);
    data::ShopDataBuilder table(builder);
    table.add_freeopentime(shop.freeopentime);
    table.add_lastpurchasepackage(shop.lastpurchasepackage);
    table.add_purchasedpackages(purchased);
    table.add_dailybuytime(shop.dailybuytime);
    table.add_loginshowpopuptime(shop.loginshowpopuptime);
    table.add_loginshowpopuplastidx(shop.loginshowpopuplastidx);
    shopdatas = table.Finish();
  }

  s.ForEachToken([&](const SaveState::BoostToken& token) {
    data::BoostTokenDataBuilder table(builder);
    table.add_tokeidx(token.tokeidx);
    table.add_endtime(token.endtime);
    scratch.offsets.push_back(table.Finish().o);
  });
  const auto tokendata = TableVector<data::BoostTokenData>(builder, scratch.offsets);

  s.ForEachRecordValue([&](std::string_view key, int value) {
    const auto text = builder.CreateString(key.data(), key.size());
    data::RecordValueBuilder table(builder);
    table.add_idx(text);
    table.add_value(value);
    scratch.offsets.push_back(table.Finish().o);
  });
  const auto recordvalue = TableVector<data::RecordValue>(builder, scratch.offsets);

  fb::Offset<data::InviteData> invitedata = 0;
  if (s.HasInvite()) {
    const InviteFields invite = s.Invite();
    // Two lists grow at once here. For a helper with two costumes, inner gets two offsets,
    // TableVector turns them into a vector and empties inner, and then one helper offset goes into
    // offsets. A helper wearing nothing gets no costume field.
    s.ForEachHelper([&](int idx, const auto& forEachWorn) {
      forEachWorn([&](const SaveState::Costume& costume) {
        scratch.inner.push_back(Costume(builder, costume));
      });
      const auto worn = TableVector<data::CostumeData>(builder, scratch.inner);
      data::HelperDataBuilder table(builder);
      table.add_idx(idx);
      table.add_costumedatas(worn);
      scratch.offsets.push_back(table.Finish().o);
    });
    const auto helperlist = TableVector<data::HelperData>(builder, scratch.offsets);
    data::InviteDataBuilder table(builder);
    table.add_idx(invite.idx);
    table.add_resettime(invite.resettime);
    table.add_helperlist(helperlist);
    invitedata = table.Finish();
  }

  // Null without an event. The source is asked for event data only inside this block, so it need
  // not answer those calls when HasEvent is false.
  fb::Offset<data::EventData> eventdata = 0;
  if (s.HasEvent()) {
    const EventFields event = s.Event();
    const ModeFields mode = s.Mode(true);
    const auto eventMoney = Money(builder, s, true, scratch.text);
    const auto eventSlots = Slots(builder, s, true, scratch);
    const auto eventStaff = Staff(builder, s, true, scratch);
    const auto eventUpdates = Updates(builder, s, true, scratch);
    const auto eventFood = MainFood(builder, mode.mainfooddata);
    s.ForEachRapidStaff([&](const SaveState::EventStaff& cat) {
      data::EventStaffDataBuilder table(builder);
      table.add_idx(cat.idx);
      table.add_endtime(cat.endtime);
      scratch.offsets.push_back(table.Finish().o);
    });
    const auto rapidstaffs = TableVector<data::EventStaffData>(builder, scratch.offsets);

    // All the event's strings, vectors and tables are finished by now, so only their offsets and
    // plain values remain to be added.
    data::EventDataBuilder table(builder);
    table.add_idx(event.idx);
    table.add_premiumpass(event.premiumpass);
    table.add_missionorder(event.missionorder);
    table.add_money(eventMoney);
    table.add_stageidx(mode.stageidx);
    table.add_slotdatas(eventSlots);
    table.add_staffdatas(eventStaff);
    table.add_guestcount(mode.guestcount);
    table.add_carcount(mode.carcount);
    table.add_groupcount(mode.groupcount);
    table.add_lastlogintime(mode.lastlogintime);
    table.add_updatedata(eventUpdates);
    table.add_opendeskcount(mode.opendeskcount);
    table.add_mainfooddata(eventFood);
    table.add_theme(event.theme);
    table.add_rapidstaffs(rapidstaffs);
    table.add_rapidstaffshowtime(event.rapidstaffshowtime);
    eventdata = table.Finish();
  }

  // Opened last, when every child is complete. From here to its Finish only plain values and
  // offsets may be added.
  data::UserDataBuilder root(builder);
  root.add_money(money);
  root.add_cash(s.Cash());
  root.add_stageidx(main.stageidx);
  root.add_slotdatas(slotdatas);
  root.add_staffdatas(staffdatas);
  root.add_guestcount(main.guestcount);
  root.add_carcount(main.carcount);
  root.add_buyinappids(buyinappids);
  root.add_tutorial(tutorial);
  root.add_lastlogintime(main.lastlogintime);
  root.add_boostendtime(s.BoostEndTime());
  root.add_abilitydatas(abilitydatas);
  root.add_packagedatas(packagedatas);
  root.add_optiondata(optiondata);
  root.add_recordcount(recordcount);
  root.add_updatedata(updatedata);
  root.add_opendeskcount(main.opendeskcount);
  root.add_costumedatas(costumedatas);
  root.add_equipcostumes(equipcostumes);
  root.add_mainfooddata(mainfooddata);
  root.add_itemdatas(itemdatas);
  root.add_shopdatas(shopdatas);
  root.add_tokendata(tokendata);
  root.add_recordvalue(recordvalue);
  root.add_piggycash(s.PiggyCash());
  root.add_groupcount(main.groupcount);
  root.add_eventdata(eventdata);
  root.add_lastmode(s.LastMode());
  root.add_invitedata(invitedata);
  root.add_lasthelpedtime(s.LastHelpedTime());
  if (!grantedpurchases.IsNull()) {
    root.add_grantedpurchases(grantedpurchases);
  }
  root.add_stageclearkeysfilled(s.StageClearKeysFilled());
  // The inner Finish closes the root table, the outer one writes the offset that leads to it. The
  // bytes can then be taken from the builder until its next Clear.
  builder.Finish(root.Finish());
}

}  // namespace save_codec
