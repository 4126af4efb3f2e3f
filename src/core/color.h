#pragma once

#include "engine/ui/ui_types.h"

// A colour of texts and images, channels 0-1: the UI's own colour, so screens use config
// colours as they are. Defaults to opaque white, the colour a missing key falls back to.
using Color = engine::UiColor;
