#pragma once

// The progress popups the HUD opens, each in its feature's folder.
#include "ui/screens/account/popup_data_save.h"
#include "ui/screens/helper/popup_helped_offline.h"
#include "ui/screens/helper/popup_helper.h"
#include "ui/screens/helper/popup_helper_info.h"
