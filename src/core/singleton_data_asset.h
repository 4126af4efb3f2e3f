#pragma once

namespace Varnholt {

// Implemented by a data asset to build its run-time lookups once its stored data is in place.
class ILoader {
 public:
  virtual ~ILoader() = default;
  // False when the stored data is inconsistent (for example a repeated key); the asset is then
  // not used.
  virtual bool Load() = 0;
};

}  // namespace Varnholt
