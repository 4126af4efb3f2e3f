#pragma once

#include <string>
#include <vector>

namespace Varnholt {
class EventSystem;
struct EventMapData;
struct EventMissionData;
}  // namespace Varnholt
class EventData;
struct AnalyticsEvent;
class GameRoot;

// What the event screens read of the running event, in one place.
namespace event_screen_data {

// The ShopEtc rows of the mission pass and of the rapid-cat hire.
inline constexpr int kPassShopIdx = 100000;
inline constexpr int kRapidCatShopIdx = 100001;

Varnholt::EventSystem* Events();
// The player's event progress; null before the root is up.
EventData* Progress();
// Missions of the played theme the player has cleared.
int MissionOrder();
bool PassOwned();
// The theme now played, -1 when none.
int CurrentTheme();
const Varnholt::EventMapData* ThemeRow(int theme);
// The localised name of a theme; empty when it has no row.
std::string ThemeName(int theme);
// A theme's missions in stored order.
std::vector<const Varnholt::EventMissionData*> Missions(int theme);
// The stage of a theme's restaurant: the first stage of the region named by the theme; -1 when
// there is none.
int ThemeStage(int theme);
// The store's price text of a ShopEtc row's product; empty when the row, its product id or the
// product is missing.
std::string ShopEtcPrice(int idx);
// Sends a catalogue event through the analytics wrapper.
void Send(const AnalyticsEvent& event);
// The record counter of event stages started.
int JoinCount();

}  // namespace event_screen_data
