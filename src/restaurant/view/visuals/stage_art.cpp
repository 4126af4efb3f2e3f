/*
 * Resolves sprite names against the current stage's atlas through Config. Sprite does the lookup;
 * CachedSprite keeps its answers in function-local statics until the atlas address changes, and
 * GuestFrame tries several names in turn.
 */
#include "restaurant/view/visuals/stage_art.h"

#include <map>

#include "core/config.h"
#include "masterdata/stage_tables.h"
#include "restaurant/floor/floor_data.h"

namespace StageArt {

std::string Sprite(std::string_view name) {
  Config* config = Config::Instance();
  if (config == nullptr || config->CurrentStageAtlas() == nullptr) {
    return std::string(name);
  }
  const std::optional<SpriteRef> sprite = config->GetStageImg(name);
  // A sprite the atlas lacks gives an empty string, which GuestFrame takes as the cue to try its
  // next name.
  return sprite ? sprite->name : std::string();
}

const std::string& CachedSprite(std::string_view name) {
  // A stage's atlas is built from the stage alone, so its address names its answers.
  static std::string cachedFor;
  static std::map<std::string, std::string, std::less<>> cache;
  const Config* config = Config::Instance();
  const SpriteAtlas* atlas = config == nullptr ? nullptr : config->CurrentStageAtlas();
  const std::string_view address = atlas == nullptr ? std::string_view() : atlas->name;
  // Without an atlas the address is empty, so names echoed back in that time are dropped once an
  // atlas with an address arrives. Map entries stay put as the map grows, so a returned reference
  // holds until this clear.
  if (address != cachedFor) {
    cache.clear();
    cachedFor = std::string(address);
  }
  auto found = cache.find(name);
  if (found == cache.end()) {
    found = cache.emplace(std::string(name), Sprite(name)).first;
  }
  return found->second;
}

std::string GuestFrame(std::string_view look, std::string_view pose) {
  if (!look.empty()) {
    std::string frame = Sprite(std::string(look) + "_" + std::string(pose));
    if (!frame.empty()) {
      return frame;
    }
  }
  std::string shared = Sprite("Customer_" + std::string(pose));
  // If even the shared frame is missing, its name is returned as it is, so the result is never
  // empty.
  return shared.empty() ? "Customer_" + std::string(pose) : shared;
}

int RegionOf(int stageIdx) {
  const Varnholt::StageSetData* row = FloorData::StageRow(stageIdx);
  return row == nullptr ? 0 : row->region();
}

}  // namespace StageArt
