#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/config.h"
#include "engine/random/random.h"
#include "masterdata/derived/suitcase_extention.h"

namespace Varnholt {
class Tables;
struct ShopSuitCaseData;
struct SuitcaseData;
}  // namespace Varnholt
class CostumeData;
class UserDataSystem;

// The costume rules every costume screen calls: grade names and steps, the level curve and its
// refunds, merging, worn totals and special abilities, and suitcases (odds, guarantee, the ad
// suitcase's steps, payment and opening). It keeps no state: the player's costumes live in
// UserDataSystem, the curves in the master data. The actions change the player only through
// UserDataSystem and the costume records, and each one either happens whole or not at all.
class CostumeSystem {
 public:
  // Special abilities 1 to 4 open at these grades.
  static constexpr std::array<int, 4> kAbilityOpenGrades{3, 4, 7, 11};
  // A merge card row holds the target and at most this many ingredients.
  static constexpr int kMergeIngredientSlots = 2;
  static constexpr int kAdSuitcaseSteps = 3;
  // The ad step that needs a rewarded ad; the ones before it are free.
  static constexpr int kAdWatchedStep = 2;
  static constexpr int kAdPriceType = 2;
  static constexpr int kEventOfferType = 2;
  static constexpr int kAdOfferIdx = 101;
  // The starter offer: its first retries give a fixed uncommon costume.
  static constexpr int kStarterOfferIdx = 102;
  static constexpr int kStarterRetryOpenings = 2;
  static constexpr int kStarterRetryCostume = 205;
  static constexpr int kStarterRetryGrade = 2;

  // Called after the player data is loaded, and again after a cloud load; nothing to set up.
  void Init();
  // Equipping goes through UserDataSystem::EquipCostume; this stays for its callers' sake.
  void EquipCostume(int parts, int costumeIdx);

  // ---- grades ----
  // The largest named grade not above grade (Common for anything below 1).
  static Config::CostumeGrade NamedGrade(int grade);
  // Stars shown over Epic and Legendary (grade minus the named grade), 0 for other names.
  static int StarCount(int grade);
  // The one frame of a star step (0..2), -1 when the grade has no star.
  static int FrameIndex(int grade);
  // "CostumeBg_" and the named grade's name: the colour of its backgrounds and names.
  static std::string GradeColorKey(int grade);
  // "str_grade{0}" with the grade.
  static std::string GradeNameKey(int grade);
  // Grades from Epic on show the costume's second look.
  static bool UsesRevolutionIcon(int grade) { return grade >= 4; }

  // ---- the level curve ----
  // The bonus in whole percent at (grade, level); 0 when the curve has no such entry.
  static int BuffValue(const Varnholt::Tables& tables, int grade, int level);
  // Gems from level to level + 1; -1 when the curve has no such entry.
  static int LevelPrice(const Varnholt::Tables& tables, int grade, int level);
  // 0 for a grade without a curve.
  static int MaxLevel(const Varnholt::Tables& tables, int grade);
  // Every gem paid for levels 1 .. level - 1 of a costume of that grade.
  static long long SpentOnLevels(const Varnholt::Tables& tables, int grade, int level);
  // "+" and the percent, thousands-separated, and "%".
  static std::string BonusText(long long percent);

  // ---- merging ----
  struct MergeRecipe {
    int ingredientType = 2;  // 1: the same costume, anything else: the same part
    int ingredientGrade = 0;
    int count = 0;  // ingredients besides the target
  };
  // The step from grade to grade + 1; empty when the grade has no row, is the top grade or asks
  // for a number of ingredients the card row cannot hold.
  static std::optional<MergeRecipe> Recipe(const Varnholt::Tables& tables, int grade);
  // Whether candidate may be an ingredient of target under recipe.
  static bool Fits(const Varnholt::Tables& tables, const MergeRecipe& recipe,
                   const CostumeData& target, const CostumeData& candidate);
  // The player owns enough fitting costumes to merge this one now.
  static bool CanMerge(const UserDataSystem& user, const Varnholt::Tables& tables,
                       const CostumeData& costume);
  // The gems spent on the levels of every costume listed.
  static long long MergeRefund(const Varnholt::Tables& tables,
                               const std::vector<std::shared_ptr<CostumeData>>& chosen);
  // Merges target (first) with its ingredients: the level gems come back, the target grades
  // up, the ingredients are taken off and removed. Returns the refund; empty, and nothing
  // changed, when the selection is not a complete recipe of owned costumes.
  static std::optional<long long> ApplyMerge(UserDataSystem& user, const Varnholt::Tables& tables,
                                             const std::vector<int>& selection);

  // ---- levels ----
  enum class LevelUpResult { Done, ShortOfGems, AtMax, Missing };
  // Pays the next level's price and levels the owned costume up.
  static LevelUpResult LevelUp(UserDataSystem& user, const Varnholt::Tables& tables, int idx);
  // Back to level 1 with every level gem returned; the refund, or empty (nothing changed) when
  // the costume is missing or at level 1.
  static std::optional<long long> ResetLevel(UserDataSystem& user, const Varnholt::Tables& tables,
                                             int idx);

  // ---- worn costumes ----
  // The owned id worn in that part (the last one listed), -1 when none.
  static int WornInPart(const UserDataSystem& user, const Varnholt::Tables& tables, int parts);
  // The basic bonus of every worn costume, summed.
  static long long TotalBuff(const UserDataSystem& user, const Varnholt::Tables& tables);
  // Whether a card of this costume deserves the recommendation mark: nothing worn in its part,
  // or the worn one is of a lower grade, or of the same grade and a lower level.
  static bool Recommended(const UserDataSystem& user, const Varnholt::Tables& tables,
                          const CostumeData& costume);
  struct AbilityRow {
    int grade = 0;  // the opening grade
    int type = 0;
    int value = 0;
    int targetIdx = -1;  // the owned id, for the type that repeats the basic bonus
  };
  // The open special abilities of the worn costumes, equal (grade, type) rows summed, the
  // highest opening grade first.
  static std::vector<AbilityRow> OpenAbilities(const UserDataSystem& user,
                                               const Varnholt::Tables& tables);

  // ---- suitcases ----
  static int AdStep(int openings) {
    return ((openings % kAdSuitcaseSteps) + kAdSuitcaseSteps) % kAdSuitcaseSteps;
  }
  // Openings left up to and including the guaranteed one (1..fixedCount); 0 without a guarantee.
  static int GuaranteeRemaining(int fixedCount, int openings);
  // The grade the next opening must give, -1 when it is not the guaranteed one.
  static int NextFixedGrade(const Varnholt::SuitcaseData& box, int openings);
  struct GradeOdds {
    int grade = 0;
    float percent = 0.0f;
  };
  // One entry per grade with a weight, in ascending grade order.
  static std::vector<GradeOdds> Odds(const Varnholt::SuitcaseData& box);
  // "{0:F1}%" when the chance has a fraction, else the whole number and "%".
  static std::string PercentText(float percent);
  // The suitcase row an opening of the offer draws from at this count of openings: the ad
  // suitcase's step row, else the offer's own. Empty when the row is not configured.
  static std::optional<int> OpenBoxIdx(const Varnholt::ShopSuitCaseData& offer, int openings);
  static int KeyCount(const UserDataSystem& user, int keyIdx);
  // The costume an opening gives. A suitcase without weights gives grade 1; no suitcase row or
  // no costume at all gives nothing. Both are configuration errors and logged.
  static std::optional<Varnholt::DrawnCostume> Draw(const Varnholt::Tables& tables, int boxIdx,
                                                    int fixedGrade, engine::Random& random);

  struct BuyPlan {
    enum class Step { OpenFree, NeedsAd, PayKey, PayGems, ShortOfGems, Broken };
    Step step = Step::Broken;
    int openBoxIdx = -1;
    int nextFixedGrade = -1;
    int price = 0;
    int buyType = 0;  // as the purchase event reports it
    int amount = 0;
  };
  // How the next opening of the offer is paid, read from the player's keys and gems.
  static BuyPlan PlanBuy(const UserDataSystem& user, const Varnholt::Tables& tables,
                         int shopBoxIdx);
  // Pays with a key or gems as planned and opens the suitcase. Null, and nothing taken, when
  // the plan is no key or gem plan or cannot be carried out (the key or the gems are gone, the
  // suitcase cannot give a costume).
  static std::shared_ptr<CostumeData> Buy(UserDataSystem& user, const Varnholt::Tables& tables,
                                          int shopBoxIdx, const BuyPlan& plan,
                                          engine::Random& random = engine::GameRandom());
  // The ad suitcase through the shop's cycle (free steps at once, the ad step after a watched
  // ad, the cooldown restarted and the opening counted); opened gets the costume it gave.
  static void BuyAdSuitcase(int shopBoxIdx, int nextFixedGrade,
                            std::function<void(std::shared_ptr<CostumeData>)> opened);
  // "m_suitcase_buy" for a plan that was taken.
  static void SendBuyEvent(const UserDataSystem& user, int shopBoxIdx, const BuyPlan& plan);
  // Draws and adds a costume, without counting an opening. Null when the draw gives nothing.
  static std::shared_ptr<CostumeData> GiveCostume(UserDataSystem& user,
                                                  const Varnholt::Tables& tables, int boxIdx,
                                                  int fixedGrade, engine::Random& random);
  // The opening itself: draws, counts the opening and adds the costume. Null, and nothing
  // counted, when the draw gives nothing.
  static std::shared_ptr<CostumeData> OpenBox(UserDataSystem& user, const Varnholt::Tables& tables,
                                              int shopBoxIdx, int boxIdx, int fixedGrade,
                                              engine::Random& random = engine::GameRandom());
  // The opening page's retry: pays with a key, else with gems, and opens the offer's own
  // suitcase again. Null, and nothing taken, when neither pays or the offer is the ad one.
  static std::shared_ptr<CostumeData> Retry(UserDataSystem& user, const Varnholt::Tables& tables,
                                            int shopBoxIdx, int nextFixedGrade,
                                            engine::Random& random = engine::GameRandom());
};
