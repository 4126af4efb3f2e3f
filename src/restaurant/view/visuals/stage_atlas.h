#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Assets;
}  // namespace engine
namespace Varnholt {
class Tables;
}  // namespace Varnholt
struct SpriteAtlas;

// The atlas of one stage, "Atlas_Stage_{idx}": the floor's drawings (floor, walls, desks,
// counters, machines, windows, boxes, order frames), the dishes its machines make and the looks
// of its guests and cars. Where the stage's region (or event theme) has its own drawing of a
// floor sprite ("Desk_Region2"), the atlas gives that drawing under the plain name.
namespace StageAtlas {

std::string Address(int stageIdx);

// Built from the names of the drawings there are; a stage the tables lack gets the shared
// floor drawings only.
std::shared_ptr<SpriteAtlas> Build(int stageIdx, const std::vector<std::string>& drawnSprites,
                                   const Varnholt::Tables* tables);

// Makes the stage's atlas loadable at its address: built from the art folder and the loaded
// tables when it is first loaded.
void Register(engine::Assets& assets, int stageIdx);

}  // namespace StageAtlas
