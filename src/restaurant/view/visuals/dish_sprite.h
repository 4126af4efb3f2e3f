#pragma once

#include <string>

// The drawing of the dish a machine line of a stage makes: its menu's icon. Empty when the
// tables do not know the line, so nothing is drawn rather than a wrong dish.
std::string DishSprite(int stageIdx, int machineLine);
