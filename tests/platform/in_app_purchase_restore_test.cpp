// Restoring the two permanent products through the purchase component and the local store.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/core/scene_object.h"
#include "engine/device/test_files.h"
#include "platform/in_app_purchase_manager.h"
#include "services/store/local_store.h"
#include "services/support/task_queue.h"

namespace {

using Varnholt::InAppPurchaseManager;

constexpr const char* kNoAds = InAppPurchaseManager::NoAds_productID;
constexpr const char* kRevenue = InAppPurchaseManager::MultiRevenue_productID;

// One row of the table: what the store's ledger holds before start, whether the store is started,
// and the single answer RestorePurchase must give.
struct RestoreCase {
  const char* what;
  bool storeStarted;
  std::vector<std::string> owned;  // confirmed in the store's ledger from an earlier run
  InAppPurchaseManager::Result answer;
};

// A restore succeeds when at least one permanent product is owned, and each owned one is handed to
// the restore handler.
TEST(InAppPurchaseRestore, AnswersOnceAndHandsOverWhatTheStoreHolds) {
  const RestoreCase cases[] = {
      {"store not started", false, {kNoAds}, InAppPurchaseManager::Result::Failed},
      {"nothing owned", true, {}, InAppPurchaseManager::Result::Failed},
      {"no-ads owned", true, {kNoAds}, InAppPurchaseManager::Result::Success},
      {"both owned", true, {kNoAds, kRevenue}, InAppPurchaseManager::Result::Success},
      {"double revenue owned", true, {kRevenue}, InAppPurchaseManager::Result::Success},
  };
  for (const RestoreCase& c : cases) {
    SCOPED_TRACE(c.what);
    engine::testing::TempFolder folder;
    nlohmann::json transactions = nlohmann::json::array();
    for (const std::string& id : c.owned) {
      // Rows are written in the store's own ledger format, so ownership comes from reading the
      // file, as after an earlier run.
      transactions.push_back({{"transaction_id", "local-" + id},
                              {"order_id", "LOCAL.1"},
                              {"product_id", id},
                              {"type", "non_consumable"},
                              {"state", "confirmed"}});
    }
    // The temporary stream closes at the end of this statement, so the file is complete before
    // LocalStore is given its path.
    std::ofstream(folder.Path() / "store_ledger.json")
        << nlohmann::json{{"version", 1}, {"transactions", transactions}}.dump();
    services::TaskQueue queue;
    services::LocalStoreConfig config;
    config.priceListFile = folder.Path() / "store_prices.json";
    config.ledgerFile = folder.Path() / "store_ledger.json";
    services::LocalStore store(config, queue.Poster());

    engine::Runtime runtime;
    auto& manager = runtime.CreateObject("Root").AddComponent<InAppPurchaseManager>();
    manager.SetStore(&store);
    std::vector<std::string> granted;
    manager.SetRestoreHandler([&granted](const std::string& id) { granted.push_back(id); });
    // Without this step the store stays unstarted. The restore must still answer, with Failed, and
    // grant nothing even though the ledger file lists no-ads.
    if (c.storeStarted) {
      manager.InitializePurchasing({{kNoAds, services::ProductType::NonConsumable},
                                    {kRevenue, services::ProductType::NonConsumable},
                                    {"gem_pack_1", services::ProductType::Consumable}});
      // The store posts its work to the queue, where it waits for RunPending. The second round
      // picks up tasks posted by the first.
      queue.RunPending();
      queue.RunPending();
    }

    // A list rather than a single value, so that a second answer would fail the size check below.
    std::vector<InAppPurchaseManager::Result> answers;
    manager.RestorePurchase(
        [&answers](InAppPurchaseManager::Result result) { answers.push_back(result); });
    queue.RunPending();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], c.answer);
    // The comparison includes order: with both owned, no-ads must come before double revenue. The
    // consumable gem pack is in the catalogue but must not appear.
    EXPECT_EQ(granted, c.storeStarted ? c.owned : std::vector<std::string>{});
  }
}

}  // namespace
