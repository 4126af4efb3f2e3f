#pragma once

// Every table class of the master data, for code that needs the whole set.
#include "masterdata/costume_tables.h"
#include "masterdata/define.h"
#include "masterdata/event_tables.h"
#include "masterdata/general_tables.h"
#include "masterdata/localize.h"
#include "masterdata/shop_tables.h"
#include "masterdata/stage_tables.h"
