#pragma once

// The event screens the HUD opens, in the event folder.
#include "ui/screens/event/event_popups.h"
#include "ui/screens/event/page_event_map.h"
#include "ui/screens/event/page_season_pass.h"
#include "ui/screens/event/popup_rapid_cat.h"
