#pragma once

class InGameRestaurantStage;

// Everything that shows the floor to the player, put onto the stage's object: its widgets, its
// sprites, its customer groups and the sounds and effects of what happens on it.
void AttachFloorPresentation(InGameRestaurantStage& stage);
