/*
 * Walks two SaveState objects in step and collects one line of text for each compared field whose
 * values differ, so an empty result means no difference was found. Of names the top-level fields
 * and passes nested ones to helpers, which extend the path text and end up in Value, the one place
 * that appends to out_. List and Optional take a callback that compares a pair of elements and
 * receives the path built so far. Fields are listed by hand: one that has no line here is not
 * compared, so a new save field needs its own.
 */
#pragma once

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "playerdata/save/save_state.h"

// Field-by-field comparison of two save states, naming every field that differs, so a failed
// round trip says exactly what was lost ("eventdata.rapidstaffs[1].endtime: 5 != 0").
class SaveStateDiff {
 public:
  static std::vector<std::string> Of(const SaveState& a, const SaveState& b) {
    SaveStateDiff d;
    d.Mode("main", a.main, b.main);
    d.Value("cash", a.cash, b.cash);
    d.Texts("buyinappids", a.buyinappids, b.buyinappids);
    d.Texts("tutorial", a.tutorial, b.tutorial);
    d.Value("boostendtime", a.boostendtime, b.boostendtime);
    // p arrives as a string of its own, such as "abilitydatas[0]", while x and y bind to the const
    // elements without copying. The callback captures d, so its lines land in the same result.
    d.List("abilitydatas", a.abilitydatas, b.abilitydatas, [&](auto p, auto& x, auto& y) {
      d.Value(p + ".index", x.index, y.index);
      d.Value(p + ".level", x.level, y.level);
    });
    d.List("packagedatas", a.packagedatas, b.packagedatas, [&](auto p, auto& x, auto& y) {
      d.Value(p + ".index", x.index, y.index);
      d.Value(p + ".rewardgroup", x.rewardgroup, y.rewardgroup);
      d.Value(p + ".starttime", x.starttime, y.starttime);
      d.Value(p + ".buycount", x.buycount, y.buycount);
    });
    d.Value("optiondata.language", a.optiondata.language, b.optiondata.language);
    d.Value("optiondata.bgm", a.optiondata.bgm, b.optiondata.bgm);
    d.Value("optiondata.effect", a.optiondata.effect, b.optiondata.effect);
    d.Value("optiondata.slowgraphic", a.optiondata.slowgraphic, b.optiondata.slowgraphic);
    d.Value("optiondata.vibration", a.optiondata.vibration, b.optiondata.vibration);
    d.Records("recordcount", a.recordcount, b.recordcount);
    d.Texts("gamenotifications", a.gamenotifications, b.gamenotifications);
    d.Costumes("costumedatas", a.costumedatas, b.costumedatas);
    d.Ints("equipcostumes", a.equipcostumes, b.equipcostumes);
    d.List("itemdatas", a.itemdatas, b.itemdatas, [&](auto p, auto& x, auto& y) {
      d.Value(p + ".itemidx", x.itemidx, y.itemidx);
      d.Value(p + ".itemcount", x.itemcount, y.itemcount);
    });
    d.Optional("shopdatas", a.shopdatas, b.shopdatas, [&](auto p, auto& x, auto& y) {
      d.Value(p + ".freeopentime", x.freeopentime, y.freeopentime);
      d.Value(p + ".lastpurchasepackage", x.lastpurchasepackage, y.lastpurchasepackage);
      d.Ints(p + ".purchasedpackages", x.purchasedpackages, y.purchasedpackages);
      d.Value(p + ".dailybuytime", x.dailybuytime, y.dailybuytime);
      d.Value(p + ".loginshowpopuptime", x.loginshowpopuptime, y.loginshowpopuptime);
      d.Value(p + ".loginshowpopuplastidx", x.loginshowpopuplastidx, y.loginshowpopuplastidx);
    });
    d.List("tokendata", a.tokendata, b.tokendata, [&](auto p, auto& x, auto& y) {
      d.Value(p + ".tokeidx", x.tokeidx, y.tokeidx);
      d.Value(p + ".endtime", x.endtime, y.endtime);
    });
    d.Records("recordvalue", a.recordvalue, b.recordvalue);
    d.Value("piggycash", a.piggycash, b.piggycash);
    d.Optional("eventdata", a.eventdata, b.eventdata, [&](auto p, auto& x, auto& y) {
      d.Value(p + ".idx", x.idx, y.idx);
      d.Value(p + ".premiumpass", x.premiumpass, y.premiumpass);
      d.Value(p + ".missionorder", x.missionorder, y.missionorder);
      // The mode's fields hang directly under the event's path: x.mode.money is reported as
      // "eventdata.money", with no ".mode" between.
      d.Mode(p, x.mode, y.mode);
      d.Value(p + ".theme", x.theme, y.theme);
      // Paths nest through the callbacks: p is "eventdata", so q becomes
      // "eventdata.rapidstaffs[1]" for the second entry.
      d.List(p + ".rapidstaffs", x.rapidstaffs, y.rapidstaffs, [&](auto q, auto& u, auto& v) {
        d.Value(q + ".idx", u.idx, v.idx);
        d.Value(q + ".endtime", u.endtime, v.endtime);
      });
      d.Value(p + ".rapidstaffshowtime", x.rapidstaffshowtime, y.rapidstaffshowtime);
      d.Value(p + ".rapidstaffhidetime", x.rapidstaffhidetime, y.rapidstaffhidetime);
    });
    d.Value("lastmode", a.lastmode, b.lastmode);
    d.Optional("invitedata", a.invitedata, b.invitedata, [&](auto p, auto& x, auto& y) {
      d.Value(p + ".idx", x.idx, y.idx);
      d.Value(p + ".resettime", x.resettime, y.resettime);
      d.List(p + ".helperlist", x.helperlist, y.helperlist, [&](auto q, auto& u, auto& v) {
        d.Value(q + ".idx", u.idx, v.idx);
        d.Costumes(q + ".costumedatas", u.costumedatas, v.costumedatas);
      });
    });
    d.Value("lasthelpedtime", a.lasthelpedtime, b.lasthelpedtime);
    return d.out_;
  }

 private:
  // Both sides share one T, which needs operator== and a form that Show can hand to a stream.
  template <typename T>
  void Value(const std::string& path, const T& a, const T& b) {
    // Floats are compared exactly, with no tolerance, since a round trip has to give back the same
    // value.
    bool same = a == b;
    // The constexpr test also keeps std::isnan from being compiled for strings and BigInteger,
    // which it does not accept.
    if constexpr (std::is_floating_point_v<T>) {
      same = same || (std::isnan(a) && std::isnan(b));  // a stored NaN comes back as NaN
    }
    if (!same) {
      std::ostringstream s;
      s << path << ": " << Show(a) << " != " << Show(b);
      out_.push_back(s.str());
    }
  }
  // The return type is deduced anew for each T. That works because if constexpr drops the branches
  // not taken; with a plain if, the differing return types would not compile. The quotes around
  // strings make an empty text visible, as in "" != "a".
  template <typename T>
  static auto Show(const T& v) {
    if constexpr (std::is_same_v<T, engine::BigInteger>) {
      return v.ToString();
    } else if constexpr (std::is_same_v<T, std::string>) {
      return "\"" + v + "\"";
    } else {
      return v;
    }
  }
  // Elements are paired by position, so order counts, and one lost from the middle makes those
  // after it differ too. With 3 against 2 elements the result has "path.size: 3 != 2" and then
  // whatever differs in elements 0 and 1; the third is known by the size line alone.
  template <typename T, typename Each>
  void List(const std::string& path, const std::vector<T>& a, const std::vector<T>& b, Each each) {
    Value(path + ".size", a.size(), b.size());
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
      each(path + "[" + std::to_string(i) + "]", a[i], b[i]);
    }
  }
  // Presence is compared first and prints as a number, as in "eventdata present: 1 != 0". The
  // contents are compared when both sides have them; two empty optionals give no line.
  template <typename T, typename Each>
  void Optional(const std::string& path, const std::optional<T>& a, const std::optional<T>& b,
                Each each) {
    Value(path + " present", a.has_value(), b.has_value());
    if (a && b) {
      each(path, *a, *b);
    }
  }
  void Texts(const std::string& path, const std::vector<std::string>& a,
             const std::vector<std::string>& b) {
    List(path, a, b, [&](auto p, auto& x, auto& y) { Value(p, x, y); });
  }
  void Ints(const std::string& path, const std::vector<int>& a, const std::vector<int>& b) {
    List(path, a, b, [&](auto p, auto& x, auto& y) { Value(p, x, y); });
  }
  // Records are matched by position and not by idx, so the same records in another order count as
  // a difference.
  void Records(const std::string& path, const std::vector<SaveState::Record>& a,
               const std::vector<SaveState::Record>& b) {
    List(path, a, b, [&](auto p, auto& x, auto& y) {
      Value(p + ".idx", x.idx, y.idx);
      Value(p + ".value", x.value, y.value);
    });
  }
  // Serves both the player's own costumes and those of the invited helpers; the path tells them
  // apart.
  void Costumes(const std::string& path, const std::vector<SaveState::Costume>& a,
                const std::vector<SaveState::Costume>& b) {
    List(path, a, b, [&](auto p, auto& x, auto& y) {
      Value(p + ".costumeidx", x.costumeidx, y.costumeidx);
      Value(p + ".costumegrade", x.costumegrade, y.costumegrade);
      Value(p + ".costumelevel", x.costumelevel, y.costumelevel);
      Value(p + ".idx", x.idx, y.idx);
    });
  }
  // Serves the main stage and the event stage; p is "main" or "eventdata" and becomes the prefix
  // of all lines from here.
  void Mode(const std::string& p, const SaveState::Mode& a, const SaveState::Mode& b) {
    Value(p + ".money", a.money, b.money);
    Value(p + ".stageidx", a.stageidx, b.stageidx);
    List(p + ".slotdatas", a.slotdatas, b.slotdatas, [&](auto q, auto& x, auto& y) {
      Value(q + ".index", x.index, y.index);
      Value(q + ".openslot", x.openslot, y.openslot);
      Value(q + ".level", x.level, y.level);
      Value(q + ".cooltime", x.cooltime, y.cooltime);
      Value(q + ".buffvalue", x.buffvalue, y.buffvalue);
    });
    List(p + ".staffdatas", a.staffdatas, b.staffdatas, [&](auto q, auto& x, auto& y) {
      Value(q + ".type", x.type, y.type);
      Value(q + ".count", x.count, y.count);
      Value(q + ".speed", x.speed, y.speed);
    });
    Value(p + ".guestcount", a.guestcount, b.guestcount);
    Value(p + ".carcount", a.carcount, b.carcount);
    Value(p + ".groupcount", a.groupcount, b.groupcount);
    Value(p + ".opendeskcount", a.opendeskcount, b.opendeskcount);
    Value(p + ".lastlogintime", a.lastlogintime, b.lastlogintime);
    Ints(p + ".updatedata", a.updatedata, b.updatedata);
    Optional(p + ".mainfooddata", a.mainfooddata, b.mainfooddata, [&](auto q, auto& x, auto& y) {
      Value(q + ".foodslotidx", x.foodslotidx, y.foodslotidx);
      Value(q + ".resettime", x.resettime, y.resettime);
    });
  }

  // Lines stand in the order of the comparisons in Of, not sorted by path.
  std::vector<std::string> out_;
};
