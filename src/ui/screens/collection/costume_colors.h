#pragma once

class Config;

// The colours of the costume grades (backgrounds and grade names) and of the suitcase opening
// page, added to the configuration's colour lists before they are loaded.
void AddCostumeColors(Config& config);
