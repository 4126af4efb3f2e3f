// The suitcase half of the costume rules: odds, the guarantee, paying and opening.

#include <fmt/format.h>

#include <cmath>
#include <memory>

#include "core/project_utility_rewards.h"
#include "core/root/game_root.h"
#include "engine/log/log.h"
#include "masterdata/costume_tables.h"
#include "masterdata/define.h"
#include "masterdata/shop_tables.h"
#include "masterdata/tables.h"
#include "platform/analytics_catalogue.h"
#include "platform/plugin_system.h"
#include "platform/vh_analytics_prop.h"
#include "playerdata/records/costume_data.h"
#include "playerdata/records/item_data.h"
#include "playerdata/records/stage_data.h"
#include "playerdata/user_data_mode.h"
#include "playerdata/user_data_system.h"
#include "systems/shop_system.h"
#include "ui/screens/collection/costume_system.h"

namespace {

using Varnholt::Tables;

// Counted per shop offer, not per suitcase row. This number drives both the guarantee and the ad
// steps, and the AddRecordCount calls below move it on.
int Openings(const UserDataSystem& user, int shopBoxIdx) {
  return user.GetRecordCount(Config::RecordCountKeys::OpenSuitCase, shopBoxIdx);
}

// Takes the shop offer's id; BoxOf below takes the id of the suitcase row that the offer opens.
// The two are not interchangeable.
const Varnholt::ShopSuitCaseData* OfferOf(const Tables& tables, int shopBoxIdx) {
  const auto* offers = tables.GetTable<Varnholt::ShopSuitCase>();
  return offers != nullptr ? offers->GetData(shopBoxIdx) : nullptr;
}

const Varnholt::SuitcaseData* BoxOf(const Tables& tables, int boxIdx) {
  const auto* boxes = tables.GetTable<Varnholt::Suitcase>();
  return boxes != nullptr ? boxes->GetData(boxIdx) : nullptr;
}

bool HasCostume(const Tables& tables, int costumeIdx) {
  const auto* infos = tables.GetTable<Varnholt::CostumeInfo>();
  return infos != nullptr && infos->GetData(costumeIdx) != nullptr;
}

// Neither takes payment nor counts an opening; callers do both, where they apply, before they come
// here.
std::shared_ptr<CostumeData> Add(UserDataSystem& user, const Varnholt::DrawnCostume& drawn) {
  auto costume =
      std::make_shared<CostumeData>(0, drawn.CostumeIdx, drawn.CostumeGrade, drawn.CostumeLevel);
  user.AddCostume(costume);
  return costume;
}

// Offer 102's first retries give the starter costume, when the table has it.
std::optional<Varnholt::DrawnCostume> RetryDraw(const Tables& tables, int shopBoxIdx,
                                                int openingsBefore, int boxIdx, int fixedGrade,
                                                engine::Random& random) {
  // The count is read before this opening is added. After one bought opening it is 1, and after
  // the first retry 2, so both of those retries give the gift; at 3 the normal draw takes over.
  // The gift goes ahead of any fixed grade.
  if (shopBoxIdx == CostumeSystem::kStarterOfferIdx &&
      openingsBefore <= CostumeSystem::kStarterRetryOpenings) {
    if (HasCostume(tables, CostumeSystem::kStarterRetryCostume)) {
      return Varnholt::DrawnCostume{CostumeSystem::kStarterRetryCostume,
                                    CostumeSystem::kStarterRetryGrade, 1};
    }
    // A missing gift costume is logged and the retry falls through to the normal draw, so it can
    // still give something.
    engine::Log().error("CostumeInfo has no costume {}, the starter suitcase's retry gift",
                        CostumeSystem::kStarterRetryCostume);
  }
  return CostumeSystem::Draw(tables, boxIdx, fixedGrade, random);
}

}  // namespace

int CostumeSystem::GuaranteeRemaining(int fixedCount, int openings) {
  if (fixedCount <= 0) {
    return 0;
  }
  // In C++ the remainder of a negative number is negative, so adding fixedCount and reducing again
  // keeps h within 0 to fixedCount - 1. With a fixedCount of 10, 0 openings leave 10, 9 leave 1,
  // and 10 start the next round at 10.
  const int h = ((openings % fixedCount) + fixedCount) % fixedCount;
  return fixedCount - h;
}

int CostumeSystem::NextFixedGrade(const Varnholt::SuitcaseData& box, int openings) {
  // A remainder of 1 means the coming opening is the guaranteed one: with a fixed count of 10 that
  // is the tenth, after 9 openings. A suitcase without a guarantee yields 0 and so never matches.
  return GuaranteeRemaining(box.fixed_count(), openings) == 1 ? box.fixed_grade() : -1;
}

std::vector<CostumeSystem::GradeOdds> CostumeSystem::Odds(const Varnholt::SuitcaseData& box) {
  long long sum = 0;
  for (int grade = 1; grade <= Varnholt::SuitcaseData::kGradeCount; ++grade) {
    // Negative weights count as 0 here and are left out of the list below, so the shares still add
    // up to about 100.
    sum += std::max(box.GradeRatio(grade), 0);
  }
  std::vector<GradeOdds> odds;
  // An empty list tells Draw that the suitcase has no weights, and it avoids dividing by zero.
  if (sum <= 0) {
    return odds;
  }
  for (int grade = 1; grade <= Varnholt::SuitcaseData::kGradeCount; ++grade) {
    const int weight = box.GradeRatio(grade);
    if (weight >= 1) {
      // Weights of 150 and 850 sum to 1000 and give 15 and 85 percent.
      odds.push_back({grade, static_cast<float>(weight) / static_cast<float>(sum) * 100.0f});
    }
  }
  return odds;
}

std::string CostumeSystem::PercentText(float percent) {
  // A share like 150 of 1000 comes out of float arithmetic a hair off the whole number; what
  // would show as ".0" is a whole number to the player.
  const float whole = std::round(percent);
  // Below 0.05 from a whole number, one decimal would round to ".0". So 33.3 stays "33.3%", while
  // 14.99999 becomes "15%" and 12.97 becomes "13%".
  if (std::fabs(percent - whole) >= 0.05f) {
    return fmt::format("{:.1f}%", percent);
  }
  return fmt::format("{}%", static_cast<int>(whole));
}

std::optional<int> CostumeSystem::OpenBoxIdx(const Varnholt::ShopSuitCaseData& offer,
                                             int openings) {
  if (offer.price_type() != kAdPriceType) {
    return offer.suitcase_idx();
  }
  // The step counts from 0 but the define names count from 1: after 4 openings the step is 1,
  // which reads "shop_ad_suitcase_idx2".
  return Varnholt::DefineValue("shop_ad_suitcase_idx" + std::to_string(AdStep(openings) + 1));
}

// Returns the count of the first matching item and does not add up further entries with the same
// id.
int CostumeSystem::KeyCount(const UserDataSystem& user, int keyIdx) {
  for (const auto& item : user.ItemData) {
    if (item && item->ItemIdx == keyIdx) {
      return item->ItemCount;
    }
  }
  return 0;
}

std::optional<Varnholt::DrawnCostume> CostumeSystem::Draw(const Tables& tables, int boxIdx,
                                                          int fixedGrade, engine::Random& random) {
  const auto* boxes = tables.GetTable<Varnholt::Suitcase>();
  const auto* infos = tables.GetTable<Varnholt::CostumeInfo>();
  if (infos == nullptr || infos->DataList().empty()) {
    engine::Log().error("CostumeInfo has no costume: suitcase {} gives nothing", boxIdx);
    return std::nullopt;
  }
  const Varnholt::SuitcaseData* box = BoxOf(tables, boxIdx);
  // Zero or less means no guaranteed grade, so the row and its weights matter here. A fixed grade
  // skips these checks.
  if (fixedGrade <= 0) {
    if (box == nullptr || boxes == nullptr) {
      engine::Log().error("Suitcase {} has no row: nothing is drawn", boxIdx);
      return std::nullopt;
    }
    // Logs and carries on; the draw below still takes place.
    if (Odds(*box).empty()) {
      engine::Log().error("Suitcase {} has no grade weight: it gives grade 1", boxIdx);
    }
  }
  // A null table gets this far only with a fixed grade, since the branch above has already
  // returned without one.
  if (boxes == nullptr) {
    return std::nullopt;
  }
  return Varnholt::SuitcaseExtention::RandomBoxGacha(*boxes, *infos, boxIdx, fixedGrade, random);
}

CostumeSystem::BuyPlan CostumeSystem::PlanBuy(const UserDataSystem& user, const Tables& tables,
                                              int shopBoxIdx) {
  // The plan starts as Broken, so the early returns below report a configuration error without
  // setting a step.
  BuyPlan plan;
  const Varnholt::ShopSuitCaseData* offer = OfferOf(tables, shopBoxIdx);
  if (offer == nullptr) {
    engine::Log().error("ShopSuitCase has no offer {}", shopBoxIdx);
    return plan;
  }
  const int openings = Openings(user, shopBoxIdx);
  const std::optional<int> boxIdx = OpenBoxIdx(*offer, openings);
  const Varnholt::SuitcaseData* box = boxIdx ? BoxOf(tables, *boxIdx) : nullptr;
  if (box == nullptr) {
    engine::Log().error("ShopSuitCase offer {} opens no Suitcase row", shopBoxIdx);
    return plan;
  }
  plan.openBoxIdx = *boxIdx;
  // The length of the round comes from the suitcase row, but the openings are those of the offer.
  plan.nextFixedGrade = NextFixedGrade(*box, openings);
  plan.price = offer->price();
  const bool event = offer->type() == kEventOfferType;
  if (offer->price_type() == kAdPriceType) {
    // With 0 or 1 openings the step is free, with 2 it needs the ad, and with 3 the cycle is back
    // at a free one.
    plan.step =
        AdStep(openings) == kAdWatchedStep ? BuyPlan::Step::NeedsAd : BuyPlan::Step::OpenFree;
    plan.buyType = 0;
  } else if (KeyCount(user, offer->key_idx()) > 0) {
    // A key is used ahead of gems, whatever the balance.
    plan.step = BuyPlan::Step::PayKey;
    plan.buyType = 1;
  } else if (user.Cash.Value() < offer->price()) {
    plan.step = BuyPlan::Step::ShortOfGems;
    // Leaves buyType and amount at 0, since nothing is going to be paid, but price and openBoxIdx
    // are already filled in for the caller.
    return plan;
  } else {
    plan.step = BuyPlan::Step::PayGems;
    plan.buyType = 2;
  }
  // Replaces the type for the purchase event alone; step still says how the opening is paid.
  if (event) {
    plan.buyType = 3;
  }
  // For a price of 300, gems report 300 and a key reports 1. Free, ad and event openings report 0,
  // the last because their type has just become 3.
  plan.amount = plan.buyType == 2 ? plan.price : plan.buyType == 1 ? 1 : 0;
  return plan;
}

std::shared_ptr<CostumeData> CostumeSystem::Buy(UserDataSystem& user, const Tables& tables,
                                                int shopBoxIdx, const BuyPlan& plan,
                                                engine::Random& random) {
  // The offer is read again because the plan carries neither the key's id nor a binding price: the
  // gem branch charges the offer's own price, not plan.price.
  const Varnholt::ShopSuitCaseData* offer = OfferOf(tables, shopBoxIdx);
  if (offer == nullptr ||
      (plan.step != BuyPlan::Step::PayKey && plan.step != BuyPlan::Step::PayGems)) {
    return nullptr;
  }
  // Drawn first: a suitcase that cannot give a costume takes nothing.
  const std::optional<Varnholt::DrawnCostume> drawn =
      Draw(tables, plan.openBoxIdx, plan.nextFixedGrade, random);
  if (!drawn) {
    return nullptr;
  }
  if (plan.step == BuyPlan::Step::PayKey) {
    // The plan may be older than the player's current items, so the key is counted again. A
    // refusal has used up a random draw but leaves the count and the costumes as they were.
    if (KeyCount(user, offer->key_idx()) < 1 ||
        !user.SetReward(static_cast<int>(Config::RewardType::Item), offer->key_idx(),
                        engine::BigInteger(-1), true)) {
      return nullptr;
    }
  } else {
    if (user.Cash.Value() < offer->price() ||
        !user.SetReward(static_cast<int>(Config::RewardType::Currency),
                        static_cast<int>(Config::CurrencyID::Cash),
                        engine::BigInteger(-offer->price()), true)) {
      return nullptr;
    }
    const auto usetype = shopBoxIdx == kStarterOfferIdx
                             ? VhAnalyticsProp::LogCostCashType::OpenSuitcase_1
                             : VhAnalyticsProp::LogCostCashType::OpenSuitcase_2;
    // Logged after the gems are gone, so a refused payment leaves no spending entry.
    ProjectUtility::ConsumeCashLog(offer->price(), static_cast<int>(usetype));
  }
  // Counted after payment, so a refused purchase does not bring the guarantee closer.
  user.AddRecordCount(Config::RecordCountKeys::OpenSuitCase, 1, shopBoxIdx);
  return Add(user, *drawn);
}

void CostumeSystem::BuyAdSuitcase(int shopBoxIdx, int nextFixedGrade,
                                  std::function<void(std::shared_ptr<CostumeData>)> opened) {
  GameRoot* root = GameRoot::Existing();
  if (root == nullptr) {
    return;
  }
  // The shop may call back after an ad, when the root could already be gone. The handle lets the
  // callback find that out, where a raw pointer would dangle.
  const engine::Handle<GameRoot> handle(root);
  root->ShopSystem().OpenAdSuitcase(
      shopBoxIdx, [handle, nextFixedGrade, opened = std::move(opened)](int suitcaseIdx) {
        GameRoot* live = handle.Get();
        const Tables* tables = Tables::Instance();
        if (live == nullptr || tables == nullptr) {
          return;
        }
        // Uses GiveCostume rather than OpenBox because the shop's cycle counts the opening;
        // OpenBox would count it twice. The suitcase row comes from the shop, while the fixed
        // grade is the one captured when the purchase began.
        std::shared_ptr<CostumeData> costume = GiveCostume(live->UserData(), *tables, suitcaseIdx,
                                                           nextFixedGrade, engine::GameRandom());
        // The costume already belongs to the player at this point, so an empty callback loses just
        // the notification.
        if (costume && opened) {
          opened(std::move(costume));
        }
      });
}

void CostumeSystem::SendBuyEvent(const UserDataSystem& user, int shopBoxIdx, const BuyPlan& plan) {
  GameRoot* root = GameRoot::Existing();
  VhAnalyticsProp* analytics = root != nullptr ? root->PluginSystem().AnalyticsProp.get() : nullptr;
  if (analytics == nullptr) {
    return;
  }
  const int stage = user.CurMode != nullptr ? user.CurMode->GetStageData().StageIdx : 0;
  // The plan's -1 for no guaranteed grade is sent as 0.
  const AnalyticsEvent event =
      analytics_catalogue::SuitcaseBuy(stage, shopBoxIdx, plan.buyType, plan.amount,
                                       plan.nextFixedGrade < 0 ? 0 : plan.nextFixedGrade);
  analytics->AllEvent(IngameEventType::None, event.name, event.args);
}

std::shared_ptr<CostumeData> CostumeSystem::GiveCostume(UserDataSystem& user, const Tables& tables,
                                                        int boxIdx, int fixedGrade,
                                                        engine::Random& random) {
  const std::optional<Varnholt::DrawnCostume> drawn = Draw(tables, boxIdx, fixedGrade, random);
  return drawn ? Add(user, *drawn) : nullptr;
}

std::shared_ptr<CostumeData> CostumeSystem::OpenBox(UserDataSystem& user, const Tables& tables,
                                                    int shopBoxIdx, int boxIdx, int fixedGrade,
                                                    engine::Random& random) {
  const std::optional<Varnholt::DrawnCostume> drawn = Draw(tables, boxIdx, fixedGrade, random);
  if (!drawn) {
    return nullptr;
  }
  // Draws from boxIdx but counts on shopBoxIdx, as the guarantee follows the offer. Payment is
  // left to the caller.
  user.AddRecordCount(Config::RecordCountKeys::OpenSuitCase, 1, shopBoxIdx);
  return Add(user, *drawn);
}

std::shared_ptr<CostumeData> CostumeSystem::Retry(UserDataSystem& user, const Tables& tables,
                                                  int shopBoxIdx, int nextFixedGrade,
                                                  engine::Random& random) {
  const Varnholt::ShopSuitCaseData* offer = OfferOf(tables, shopBoxIdx);
  if (offer == nullptr || offer->price_type() == kAdPriceType) {
    return nullptr;
  }
  // Read before this retry is counted, as RetryDraw expects the number of earlier openings.
  const int openings = Openings(user, shopBoxIdx);
  const std::optional<Varnholt::DrawnCostume> drawn =
      RetryDraw(tables, shopBoxIdx, openings, offer->suitcase_idx(), nextFixedGrade, random);
  if (!drawn) {
    return nullptr;
  }
  // A player who holds a key pays with it, and if taking it fails the retry ends here instead of
  // turning to gems.
  if (KeyCount(user, offer->key_idx()) > 0) {
    if (!user.SetReward(static_cast<int>(Config::RewardType::Item), offer->key_idx(),
                        engine::BigInteger(-1), true)) {
      return nullptr;
    }
  } else if (user.Cash.Value() < offer->price() ||
             !user.SetReward(static_cast<int>(Config::RewardType::Currency),
                             static_cast<int>(Config::CurrencyID::Cash),
                             engine::BigInteger(-offer->price()), true)) {
    return nullptr;
  }
  // A retry counts like a bought opening, so it moves the guarantee on and uses up the starter
  // offer's gift retries.
  user.AddRecordCount(Config::RecordCountKeys::OpenSuitCase, 1, shopBoxIdx);
  return Add(user, *drawn);
}
