#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/singleton_data_asset.h"

// A material named by its asset; effects keep this until the renderer resolves it.
struct MaterialRef {
  std::string name;

  friend bool operator==(const MaterialRef&, const MaterialRef&) = default;
};

// The named materials of effects ("effectGetCash", "effectGetCashEvent", "GrayScaleFacility").
class Materials : public Varnholt::SingletonDataAsset<Materials>, public Varnholt::ILoader {
 public:
  struct MaterialData {
    std::string materialKey;
    MaterialRef Material;
  };

  // Stored in the asset.
  std::vector<MaterialData> materialDatas;

  const std::vector<MaterialData>& MaterialDataList() const { return materialDatas; }

  // Builds the key map; false (and an empty map) when a key repeats.
  bool Load() override;

  std::optional<MaterialRef> GetMaterial(std::string_view key) const;

 private:
  std::map<std::string, MaterialRef, std::less<>> materialDataDic;
};
