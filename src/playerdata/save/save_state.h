#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/big_integer.h"

// The content of one save file in plain values, field for field as the file stores it, with
// money parsed and text lists split. The loader fills one from a buffer and hands it to the
// player store only when every part of it checked out; the writer builds one from the store.
struct SaveState {
  struct Slot {
    int index = -1;
    int openslot = 0;
    int level = 1;
    float cooltime = 0.0f;
    int buffvalue = 1;
    friend bool operator==(const Slot&, const Slot&) = default;
  };
  struct Staff {
    int type = 0;
    int count = 0;
    float speed = 1.0f;
    friend bool operator==(const Staff&, const Staff&) = default;
  };
  struct Ability {
    int index = -1;
    int level = 0;
    friend bool operator==(const Ability&, const Ability&) = default;
  };
  struct Package {
    int index = -1;
    int rewardgroup = 0;
    std::int64_t starttime = 0;
    int buycount = 0;
    friend bool operator==(const Package&, const Package&) = default;
  };
  struct Costume {
    int costumeidx = 0;
    int costumegrade = 0;
    int costumelevel = 0;
    int idx = 0;
    friend bool operator==(const Costume&, const Costume&) = default;
  };
  struct MainFood {
    int foodslotidx = 0;
    std::int64_t resettime = 0;
    friend bool operator==(const MainFood&, const MainFood&) = default;
  };
  struct Item {
    int itemidx = 0;
    int itemcount = 0;
    friend bool operator==(const Item&, const Item&) = default;
  };
  struct Shop {
    std::int64_t freeopentime = 0;
    int lastpurchasepackage = -1;
    std::vector<int> purchasedpackages;
    std::int64_t dailybuytime = 0;
    std::int64_t loginshowpopuptime = 0;
    int loginshowpopuplastidx = 0;
    friend bool operator==(const Shop&, const Shop&) = default;
  };
  struct BoostToken {
    int tokeidx = 0;
    std::int64_t endtime = 0;
    friend bool operator==(const BoostToken&, const BoostToken&) = default;
  };
  struct EventStaff {
    int idx = 0;
    std::int64_t endtime = 0;
    friend bool operator==(const EventStaff&, const EventStaff&) = default;
  };
  struct Helper {
    int idx = 0;
    std::vector<Costume> costumedatas;
    friend bool operator==(const Helper&, const Helper&) = default;
  };
  struct Invite {
    int idx = 0;
    std::int64_t resettime = 0;
    std::vector<Helper> helperlist;
    friend bool operator==(const Invite&, const Invite&) = default;
  };
  struct Record {
    std::string idx;
    int value = 0;
    friend bool operator==(const Record&, const Record&) = default;
  };
  struct Options {
    std::string language;  // one of the language names
    bool bgm = false;
    bool effect = false;
    bool slowgraphic = false;
    bool vibration = true;
    friend bool operator==(const Options&, const Options&) = default;
  };
  // What one play mode keeps; the main mode lies in the root table, the event mode in the event
  // table.
  struct Mode {
    engine::BigInteger money;
    int stageidx = 0;
    std::vector<Slot> slotdatas;
    std::vector<Staff> staffdatas;
    int guestcount = 0;
    int carcount = 0;
    int groupcount = 0;
    int opendeskcount = 0;
    std::int64_t lastlogintime = 0;
    std::vector<int> updatedata;
    std::optional<MainFood> mainfooddata;
    friend bool operator==(const Mode&, const Mode&) = default;
  };
  struct Event {
    int idx = 0;
    bool premiumpass = false;
    int missionorder = 0;
    Mode mode;
    int theme = 0;
    std::vector<EventStaff> rapidstaffs;
    std::int64_t rapidstaffshowtime = 0;
    std::int64_t rapidstaffhidetime = 0;  // never written, never used
    friend bool operator==(const Event&, const Event&) = default;
  };

  Mode main;
  int cash = 0;
  std::vector<std::string> buyinappids;
  std::vector<std::string> grantedpurchases;
  std::vector<std::string> tutorial;
  std::int64_t boostendtime = 0;
  std::vector<Ability> abilitydatas;
  std::vector<Package> packagedatas;
  Options optiondata;
  std::vector<Record> recordcount;
  std::vector<std::string> gamenotifications;  // read only: the writer never stores it
  std::vector<Costume> costumedatas;
  std::vector<int> equipcostumes;
  std::vector<Item> itemdatas;
  std::optional<Shop> shopdatas;
  std::vector<BoostToken> tokendata;
  std::vector<Record> recordvalue;
  int piggycash = 0;
  std::optional<Event> eventdata;
  int lastmode = 0;
  std::optional<Invite> invitedata;
  std::int64_t lasthelpedtime = 0;
  bool stageclearkeysfilled = false;

  friend bool operator==(const SaveState&, const SaveState&) = default;
};
