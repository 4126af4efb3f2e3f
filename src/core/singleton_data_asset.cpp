#include "core/singleton_data_asset.h"

#include "engine/routine/awaitables.h"

namespace Varnholt::detail {

engine::Routine WaitForDataAssetLoad(std::function<void(std::function<void()> finished)> start) {
  // Shared with the load, which may end after this routine was stopped.
  auto done = std::make_shared<bool>(false);
  start([done] { *done = true; });
  co_await engine::WaitUntil([done] { return *done; });
}

}  // namespace Varnholt::detail
