/*
 * Turns the asset's list of keyed materials into a lookup map and answers queries from it; until
 * Load has succeeded, GetMaterial finds nothing.
 */
#include "core/materials.h"

#include "engine/log/log.h"

bool Materials::Load() {
  materialDataDic.clear();
  for (const auto& data : materialDatas) {
    if (!materialDataDic.emplace(data.materialKey, data.Material).second) {
      engine::Log().error("Materials: key '{}' is defined twice", data.materialKey);
      // Drops the half-filled map, so lookups see either the whole list or nothing.
      materialDataDic.clear();
      return false;
    }
  }
  return true;
}

std::optional<MaterialRef> Materials::GetMaterial(std::string_view key) const {
  const auto it = materialDataDic.find(key);
  if (it == materialDataDic.end())
    return std::nullopt;
  return it->second;
}
