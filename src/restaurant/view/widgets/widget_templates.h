#pragma once

namespace engine {
class Assets;
}

// Registers the templates of the floor's widgets at their addresses: the machine panel, the
// install panel, the value pop-up and price mark, the order bubble and the progress bars.
// Laid out in pixels of the reference zoom (see InGameFloatingUI::WorldScale).
void RegisterFloorWidgetTemplates(engine::Assets& assets);
