#pragma once

#include "engine/render/color.h"

// The game's colour of texts, images and sprites is the engine's one colour (channels 0-1),
// so screens and the floor use config colours as they are. Defaults to opaque white, the
// colour a missing key falls back to.
using Color = engine::Color;
