#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/color.h"
#include "core/singleton_data_asset.h"
#include "core/sprite_atlas.h"
#include "engine/math/big_integer.h"

// The game's shared configuration: the game-wide enums and small records, the named colours
// of texts and images, and the interface's sprite atlases with a sprite cache per atlas.
class Config : public Varnholt::SingletonDataAsset<Config>, public Varnholt::ILoader {
 public:
  enum class Language : std::int32_t { en = 0, ko = 1, ja = 2, es = 3, ptbr = 4 };
  enum class FloatingUIDepth : std::int32_t {
    OrderUI = 1,
    ItemValue = 2,
    PriceUp = 3,
    Progress = 4,
    RapidUI = 5,
    AddMachine = 6,
    UpgradeUI = 7,
  };
  // Member names are storage keys of the player's records: keep the spelling.
  enum class RecordKeys : std::int32_t {
    HalfPriceUser = 0,
    SeasonalMissionClear = 1,
    SeasonalMapOpen = 2,
  };
  enum class RecordCountKeys : std::int32_t {
    BuyInAppCountTotal = 95,
    PromotionPurchased = 96,
    EventJoinCnt = 97,
    OpenSuitCase = 98,
    ViewPackagePopup = 99,
    PurchaseNoAdsRefundAbility7 = 100,
  };
  enum class EventType : std::int32_t { StageMap = 1 };
  enum class RewardType : std::int32_t { Currency = 1, Item = 2, Costume = 3, NoAds = 99 };
  enum class ItemType : std::int32_t { SilverKey = 1, GoldKey = 2, EventKey = 3 };
  enum class CardType : std::int32_t {
    ADPack = 100001,
    SilverPack = 100002,
    GoldPack = 100003,
    DeliveryPack = 100004,
    nocturnalPack = 100005,
    diurnalPack = 100006,
    EventADPack = 1100001,
    EventSilverPack = 1100002,
    EventGoldPack = 1100003,
    EventDeliveryPack = 1100004,
    EventNocturnalPack = 1100005,
    EventDiurnalPack = 1100006,
  };
  enum class StaffType : std::int32_t { Cashier = 1, Chef = 2 };
  enum class StageType : std::int32_t { Diner = 1, Restaurant = 2, DriveThru = 3 };
  enum class CostumeParts : std::int32_t { Hair = 1, Body = 2, Hand = 3 };
  // Grades run from 1 to 11; only these have names.
  enum class CostumeGrade : std::int32_t {
    Common = 1,
    UnCommon = 2,
    Rare = 3,
    Epic = 4,
    Legendary = 7,
    Mystic = 11,
  };
  enum class CurrencyID : std::int32_t { Money = 1, Cash = 2 };
  enum class ContentsOpenType : std::int32_t {
    ability = 1,
    costume = 2,
    hitmenu = 3,
    boost = 4,
    adsupply = 5,
    shop = 6,
    package = 7,
    helper = 8,
    review = 9,
    eventopen = 10,
    eventmap = 11,
    eventpackage = 12,
  };
  enum class EventPassRewardType : std::int32_t { Card = 1 };

  // The member name of an enum value; a value without a name gives its number ("5").
  template <typename E>
  static std::string EnumName(E value);
  // The value of a member name, spelled exactly.
  template <typename E>
  static std::optional<E> ParseEnum(std::string_view name);

  struct RewardItemData {
    int rewardType = 0;  // a RewardType
    int rewardIdx = 0;
    engine::BigInteger rewardValue;

    RewardItemData() = default;
    RewardItemData(int type, int idx, engine::BigInteger count)
        : rewardType(type), rewardIdx(idx), rewardValue(std::move(count)) {}
  };

  // One portion on a serving list.
  struct FoodInfo {
    int itemIdx = 0;  // the machine number it came from
    engine::BigInteger itemValue;
    bool isCritical = false;
  };

  struct ColorDefine {
    std::string key_string;
    Color color;
  };

  static constexpr int Slot_MAX = 3;
  // Set by the first stage-atlas load.
  static inline bool initStageImg = false;

  // Stored in the asset. A key may appear once across a normal list and its event list.
  std::vector<ColorDefine> _textColorDefines;
  std::vector<ColorDefine> _eventTextColorDefines;
  std::vector<ColorDefine> _imageColorDefines;
  std::vector<ColorDefine> _eventImgaeColorDefines;

  // Set in the asset; the stage atlas is loaded per stage instead.
  std::shared_ptr<const SpriteAtlas> DynamicAtlas;
  std::shared_ptr<const SpriteAtlas> DynamicShopAtlas;
  std::shared_ptr<const SpriteAtlas> CommonAtlas;
  std::shared_ptr<const SpriteAtlas> RenovateAtlas;
  std::shared_ptr<const SpriteAtlas> AbilityAtlas;
  std::shared_ptr<const SpriteAtlas> CostumeAtlas;
  std::shared_ptr<const SpriteAtlas> BoxAtlas;
  std::shared_ptr<const SpriteAtlas> EventAtlas;

  const std::vector<ColorDefine>& TextColorDefines() const { return _textColorDefines; }
  const std::vector<ColorDefine>& EventTextColorDefines() const { return _eventTextColorDefines; }
  const std::vector<ColorDefine>& ImageColorDefines() const { return _imageColorDefines; }
  const std::vector<ColorDefine>& EventImageColorDefines() const { return _eventImgaeColorDefines; }

  // Builds the colour maps; false (and nothing usable) when a key repeats.
  bool Load() override;

  // Opaque white when the key is absent.
  Color GetTextColor(std::string_view key) const;
  // The same, or nothing when the key is absent (for callers with a colour of their own).
  std::optional<Color> FindTextColor(std::string_view key) const;
  Color GetImageColor(std::string_view key) const;
  std::optional<Color> FindImageColor(std::string_view key) const;

  // Each getter asks its atlas once per name and remembers the answer, a miss included.
  std::optional<SpriteRef> GetDynamicImg(std::string_view name);
  std::optional<SpriteRef> GetDynamicShop(std::string_view name);
  std::optional<SpriteRef> GetCommonImg(std::string_view name);
  std::optional<SpriteRef> GetRenovateImg(std::string_view name);
  std::optional<SpriteRef> GetAilityImg(std::string_view name);
  std::optional<SpriteRef> GetCostumeImg(std::string_view name);
  std::optional<SpriteRef> GetBoxImage(std::string_view name);
  std::optional<SpriteRef> GetEventImage(std::string_view name);
  // Empty, and nothing remembered, while no stage atlas is loaded.
  std::optional<SpriteRef> GetStageImg(std::string_view name);
  // The stage atlas loaded last; null before it has loaded and from the next stage start on.
  const SpriteAtlas* CurrentStageAtlas() const { return StageAtlas.get(); }
  // The dynamic atlas's sprite, else the common atlas's.
  std::optional<SpriteRef> GetImgAll(std::string_view name);

  // Starts using the atlas at address ("Atlas_Stage_{0}" of the stage index): forgets the
  // stage sprites and the previous stage atlas at once, then loads the new one and calls
  // onComplete on a later frame.
  void LoadStageAtlas(const std::string& address, std::function<void()> onComplete);

  std::optional<SpriteRef> GetPartsImage(CostumeParts parts);
  std::optional<SpriteRef> GetCurrencyImg(CurrencyID id, bool isEvent);
  std::optional<SpriteRef> GetNotiCardPackImage(int cardidx);

 private:
  using SpriteCache = std::map<std::string, std::optional<SpriteRef>, std::less<>>;
  using ColorMap = std::map<std::string, Color, std::less<>>;

  static std::optional<SpriteRef> Cached(SpriteCache& cache, const SpriteAtlas* atlas,
                                         std::string_view name);

  ColorMap _textColorDefinesDic;
  ColorMap _imageColorDefinesDic;

  std::shared_ptr<const SpriteAtlas> StageAtlas;

  SpriteCache DynamicAtlasDic;
  SpriteCache DynamicShopAtlasDic;
  SpriteCache StageAtlasDic;
  SpriteCache CommonAtlasDic;
  SpriteCache RenovateAtlasDic;
  SpriteCache AbilityAtlasDic;
  SpriteCache CostumeAtlasDic;
  SpriteCache BoxAtlasDic;
  SpriteCache EventAtlasDic;
};
