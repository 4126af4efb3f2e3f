/*
 * Answers the event screens' questions by going to the game root, the master tables and the store
 * afresh on each call; nothing is cached here. The event system and the player's event record are
 * both reached through the existing root. A missing root, table or row comes back as null, 0,
 * false, -1 or an empty text, so callers can chain these readers without checking each link first.
 */
#include "ui/screens/event/event_screen_data.h"

#include "core/config.h"
#include "core/root/game_root.h"
#include "masterdata/event_tables.h"
#include "masterdata/shop_tables.h"
#include "masterdata/stage_tables.h"
#include "platform/analytics_catalogue.h"
#include "platform/in_app_purchase_manager.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/event_data.h"
#include "playerdata/user_data_system.h"
#include "systems/event_system.h"
#include "ui/framework/components/localize_string.h"

namespace event_screen_data {

Varnholt::EventSystem* Events() {
  GameRoot* root = GameRoot::Existing();
  return root != nullptr ? &root->EventSystem() : nullptr;
}

EventData* Progress() {
  GameRoot* root = GameRoot::Existing();
  return root != nullptr ? &root->UserData().userEventData : nullptr;
}

int MissionOrder() {
  const EventData* data = Progress();
  return data != nullptr ? data->MissionOrderProperty.Value() : 0;
}

// Without a root the pass counts as not owned, so a screen opened that early shows its premium
// rewards locked.
bool PassOwned() {
  const EventData* data = Progress();
  return data != nullptr && data->PremiumPassProperty.Value();
}

int CurrentTheme() {
  const Varnholt::EventSystem* events = Events();
  return events != nullptr ? events->CurOpenedEventTheme : -1;
}

const Varnholt::EventMapData* ThemeRow(int theme) {
  const auto* maps = UiTables::Table<Varnholt::EventMap>();
  return maps != nullptr ? maps->GetData(theme) : nullptr;
}

std::string ThemeName(int theme) {
  const Varnholt::EventMapData* row = ThemeRow(theme);
  return row != nullptr ? UiTables::Text(row->name()) : std::string();
}

// The pointers lead into the table's own rows, so use them at once rather than keep them across a
// reload of the table.
std::vector<const Varnholt::EventMissionData*> Missions(int theme) {
  std::vector<const Varnholt::EventMissionData*> rows;
  if (const auto* missions = UiTables::Table<Varnholt::EventMission>()) {
    for (const Varnholt::EventMissionData& row : missions->DataList()) {
      if (row.theme() == theme) {
        rows.push_back(&row);
      }
    }
  }
  return rows;
}

// The first matching row in stored order wins: if a region has stages 7 and 8 in that order, the
// result is 7.
int ThemeStage(int theme) {
  if (const auto* stages = UiTables::Table<Varnholt::StageSet>()) {
    for (const Varnholt::StageSetData& row : stages->DataList()) {
      if (row.region() == theme) {
        return row.stage();
      }
    }
  }
  return -1;
}

std::string ShopEtcPrice(int idx) {
  const auto* etc = UiTables::Table<Varnholt::ShopEtc>();
  const auto* row = etc != nullptr ? etc->GetData(idx) : nullptr;
  GameRoot* root = GameRoot::Existing();
  Varnholt::InAppPurchaseManager* store =
      root != nullptr ? root->InAppPurchaseManager.Get() : nullptr;
  // The store is asked only once the row, its product id and the store are all known to exist.
  if (row == nullptr || row->product_id().empty() || store == nullptr) {
    return {};
  }
  const auto product = store->GetProduct(row->product_id());
  return product ? product->localizedPriceString : std::string();
}

// Without a root or an analytics wrapper the event is dropped silently; it is neither queued nor
// reported to the caller.
void Send(const AnalyticsEvent& event) {
  GameRoot* root = GameRoot::Existing();
  if (root != nullptr && root->PluginSystem().AnalyticsProp) {
    root->PluginSystem().AnalyticsProp->AllEvent(IngameEventType::None, event.name, event.args);
  }
}

int JoinCount() {
  GameRoot* root = GameRoot::Existing();
  return root != nullptr ? root->UserData().GetRecordCount(Config::RecordCountKeys::EventJoinCnt)
                         : 0;
}

}  // namespace event_screen_data
