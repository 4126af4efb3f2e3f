/*
 * Groups the marked pieces under a cat model into items by costume id and grade, then switches
 * pieces on and off so that a part shows the item fitting its costume. InitUserCostume builds the
 * list and puts on the bare look, so it has to run before anything dresses the cat. The player's
 * and the helper's look both end in UpdateCostume, which swaps one part at a time. CostumeList and
 * EquipCostumeList are the shared state: the second holds indices into the first.
 */
#include "restaurant/view/visuals/costume_equip.h"

#include <algorithm>
#include <charconv>
#include <memory>

#include "core/root/game_root.h"
#include "engine/core/scene_object.h"
#include "engine/log/log.h"
#include "masterdata/costume_tables.h"
#include "masterdata/tables.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/helper_data.h"
#include "playerdata/user_data_system.h"
#include "restaurant/floor/floor_data.h"

namespace {

// Ids below this are the bare look of a part (1 hair, 2 body, 3 hand).
constexpr int kFirstCostumeIdx = 100;

// The whole text has to be a number: "101" gives 101, while an empty text or "7a" fails, the
// latter because parsing stops before the end.
int ParseKey(const std::string& text, const char* what, const engine::SceneObject& object) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) {
    engine::Log().warn("Costume piece {}: {} \"{}\" is not a number; read as 0", object.Name(),
                       what, text);
    return 0;
  }
  return value;
}

void SetActiveIfDifferent(engine::SceneObject& object, bool on) {
  if (object.ActiveSelf() != on) {
    object.SetActive(on);
  }
}

}  // namespace

int CostumeSet::CostumeKey() const {
  return ParseKey(keyIdx, "keyIdx", Owner());
}

// "All" becomes 0, the lowest threshold, so such a piece fits a costume of grade 0 and up. A grade
// that cannot be parsed also reads as 0 and behaves the same.
int CostumeSet::CostumeGrade() const {
  return keyGrade == kAllGrades ? 0 : ParseKey(keyGrade, "keyGrade", Owner());
}

void CostumeEquip::OnCreate() {
  InitUserCostume();
}

void CostumeEquip::InitUserCostume() {
  // Both lists go together, since old indices would point at the wrong items in a rebuilt
  // CostumeList.
  CostumeList.clear();
  EquipCostumeList.clear();
  const Varnholt::Tables* tables = FloorData::Tables();
  const Varnholt::CostumeInfo* info =
      tables == nullptr ? nullptr : tables->GetTable<Varnholt::CostumeInfo>();
  for (CostumeSet* piece : Owner().GetComponentsInChildren<CostumeSet>(true)) {
    const int idx = piece->CostumeKey();
    const int grade = piece->CostumeGrade();
    engine::SceneObject& object = piece->Owner();
    auto same = std::find_if(CostumeList.begin(), CostumeList.end(), [&](const CostumeItem& item) {
      return item.costumeIdx == idx && item.costumeGrade == grade;
    });
    // Pieces with the same id and grade share one item, so they appear and disappear together.
    if (same != CostumeList.end()) {
      same->costumeItems.emplace_back(&object);
    } else {
      int parts = idx;
      // A bare id doubles as its part number and needs no table. From 100 up the part comes from
      // the costume's row, so without the table those pieces stay hidden and unlisted while the
      // bare look still works.
      if (idx >= kFirstCostumeIdx) {
        const Varnholt::CostumeInfoData* row = info == nullptr ? nullptr : info->GetData(idx);
        if (row == nullptr) {
          engine::Log().warn("Costume piece {} names costume {}, which has no row; never shown",
                             object.Name(), idx);
          SetActiveIfDifferent(object, false);
          continue;
        }
        parts = row->parts();
      }
      CostumeList.push_back({idx, grade, static_cast<Config::CostumeParts>(parts), {&object}});
    }
    SetActiveIfDifferent(object, false);
  }
  // Every listed piece is hidden by now; this puts on the bare items 1, 2 and 3 at grade 0.
  UpdateCostume(Config::CostumeParts::Hair, 1, 0);
  UpdateCostume(Config::CostumeParts::Body, 2, 0);
  UpdateCostume(Config::CostumeParts::Hand, 3, 0);
}

// Null when the part shows nothing. The pointer goes into CostumeList, so it must not be kept
// across a call to InitUserCostume.
const CostumeEquip::CostumeItem* CostumeEquip::Shown(Config::CostumeParts parts) const {
  for (const std::size_t index : EquipCostumeList) {
    if (CostumeList[index].parts == parts) {
      return &CostumeList[index];
    }
  }
  return nullptr;
}

// The new item is searched by id and grade alone, so parts must be the part that costume belongs
// to; otherwise one part is hidden and another gets a second item.
void CostumeEquip::UpdateCostume(Config::CostumeParts parts, int costumeIdx, int costumeGrade) {
  const auto shown = std::find_if(EquipCostumeList.begin(), EquipCostumeList.end(),
                                  [&](std::size_t i) { return CostumeList[i].parts == parts; });
  if (shown != EquipCostumeList.end()) {
    for (const auto& object : CostumeList[*shown].costumeItems) {
      if (engine::SceneObject* alive = object.Get()) {
        SetActiveIfDifferent(*alive, false);
      }
    }
    EquipCostumeList.erase(shown);
  }
  // The highest grade the costume has reached wins; the first such item on equal grades.
  std::optional<std::size_t> best;
  for (std::size_t i = 0; i < CostumeList.size(); ++i) {
    const CostumeItem& item = CostumeList[i];
    if (item.costumeIdx != costumeIdx || item.costumeGrade > costumeGrade) {
      continue;
    }
    // With items at grades 0 and 7, a costume at grade 5 shows the first, and one at grade 7 or
    // above shows the second.
    if (!best || item.costumeGrade > CostumeList[*best].costumeGrade) {
      best = i;
    }
  }
  // The old item is already hidden here, so a costume without a fitting item leaves the part
  // empty, without even its bare look.
  if (!best) {
    return;
  }
  for (const auto& object : CostumeList[*best].costumeItems) {
    if (engine::SceneObject* alive = object.Get()) {
      SetActiveIfDifferent(*alive, true);
    }
  }
  EquipCostumeList.push_back(*best);
}

// Takes the index of an owned record, not a costume id: the record gives the id and grade, and the
// id's table row gives the part. If any of these is missing, the look stays as it is.
void CostumeEquip::Dress(int ownedIdx, bool equipped) {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  const std::shared_ptr<CostumeData> costume = root->UserData().FindOwnedCostume(ownedIdx);
  if (!costume) {
    return;
  }
  const Varnholt::Tables* tables = FloorData::Tables();
  const Varnholt::CostumeInfo* info =
      tables == nullptr ? nullptr : tables->GetTable<Varnholt::CostumeInfo>();
  const Varnholt::CostumeInfoData* row =
      info == nullptr ? nullptr : info->GetData(costume->CostumeIdx);
  if (row == nullptr) {
    return;
  }
  const auto part = static_cast<Config::CostumeParts>(row->parts());
  if (equipped) {
    UpdateCostume(part, costume->CostumeIdx, costume->CostumeGrade);
  } else {
    // The bare look of that part has the part's own number as its id.
    UpdateCostume(part, row->parts(), 0);
  }
}

void CostumeEquip::InitSelfUser() {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  UserDataSystem& user = root->UserData();
  for (const int owned : user.EquipCostumes) {
    Dress(owned, true);
  }
  // Drops the handlers of an earlier call, so a repeated call does not dress the cat twice per
  // change.
  subscriptions_.Clear();
  // The handlers hold a handle instead of this, so one that fires after the component is gone does
  // nothing.
  const engine::Handle<CostumeEquip> self(this);
  subscriptions_.Add(user.EquipCostumes.ObserveRemove([self](const auto& removed) {
    if (CostumeEquip* equip = self.Get()) {
      equip->Dress(removed.value, false);
    }
  }));
  subscriptions_.Add(user.EquipCostumes.ObserveAdd([self](const auto& added) {
    if (CostumeEquip* equip = self.Get()) {
      equip->Dress(added.value, true);
    }
  }));
}

void CostumeEquip::InitHelperUser() {
  GameRoot* root = GameRoot::Existing();
  const Varnholt::Tables* tables = FloorData::Tables();
  const Varnholt::CostumeInfo* info =
      tables == nullptr ? nullptr : tables->GetTable<Varnholt::CostumeInfo>();
  if (root == nullptr || info == nullptr) {
    return;
  }
  const HelperData& helper = root->UserData().HelperData;
  // The stage spawns the helper from the mirror; the look follows the same value.
  const int invited = helper.InviteHelperProperty.Value();
  const auto entry =
      std::find_if(helper.InviteList.begin(), helper.InviteList.end(),
                   [invited](const HelperInfoData& offered) { return offered.Index == invited; });
  if (entry == helper.InviteList.end()) {
    engine::Log().warn("The helper cat finds no offered helper {}; it keeps its bare look",
                       invited);
    return;
  }
  for (const Config::CostumeParts part :
       {Config::CostumeParts::Hair, Config::CostumeParts::Body, Config::CostumeParts::Hand}) {
    // Null entries and costumes without a row are skipped. The break ends only the search for this
    // part; a part with no match is never updated and keeps what it shows.
    for (const std::shared_ptr<CostumeData>& costume : entry->EquipCostumes) {
      const Varnholt::CostumeInfoData* row =
          costume == nullptr ? nullptr : info->GetData(costume->CostumeIdx);
      if (row != nullptr && row->parts() == static_cast<int>(part)) {
        UpdateCostume(part, costume->CostumeIdx, costume->CostumeGrade);
        break;
      }
    }
  }
}
