#pragma once

#include <string>

#include "engine/core/scene_object.h"
#include "ui/framework/screen_builder.h"

class ItemArticle;

// A reward cell on a card: the icon over its count, or the costume card with its info button.
ItemArticle& BuildRewardCell(Varnholt::ScreenBuilder& b, engine::SceneObject& parent,
                             const std::string& name, const Varnholt::RectSpec& rect,
                             float iconSize, float font);
