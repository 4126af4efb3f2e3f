/*
 * Turns stored configuration into quick look-ups: enum values to and from their names, colour keys
 * to colours, and sprite names to sprites. Load builds the two colour maps from the stored lists,
 * and the colour getters read only those maps, so it has to run before them. Sprite getters go
 * through one shared cache routine, each with its own atlas and cache. The stage atlas differs
 * from the others: LoadStageAtlas swaps it while the game runs, and its cache is emptied at each
 * swap.
 */
#include "core/config.h"

#include <span>
#include <utility>

#include "engine/assets/assets.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"

namespace {

template <typename E>
struct EnumEntry {
  E value;
  std::string_view name;
};

// Declared without a body on purpose: only the specialisations below supply a table, so using an
// enum that has none fails the build.
template <typename E>
std::span<const EnumEntry<E>> EnumTable();

// The entries contain commas, so the macro takes them as variadic arguments and puts them back
// together as one initialiser. The array is static because the returned span only points at it and
// must stay valid after the call.
#define WB_ENUM_TABLE(Type, ...)                                         \
  template <>                                                            \
  std::span<const EnumEntry<Config::Type>> EnumTable() {                 \
    using enum Config::Type;                                             \
    static constexpr EnumEntry<Config::Type> kEntries[] = {__VA_ARGS__}; \
    return kEntries;                                                     \
  }

// A new enumerator needs an entry here as well. Without one EnumName gives its number and
// ParseEnum does not recognise its name.
WB_ENUM_TABLE(Language, {en, "en"}, {ko, "ko"}, {ja, "ja"}, {es, "es"}, {ptbr, "ptbr"})
WB_ENUM_TABLE(FloatingUIDepth, {OrderUI, "OrderUI"}, {ItemValue, "ItemValue"}, {PriceUp, "PriceUp"},
              {Progress, "Progress"}, {RapidUI, "RapidUI"}, {AddMachine, "AddMachine"},
              {UpgradeUI, "UpgradeUI"})
WB_ENUM_TABLE(RecordKeys, {HalfPriceUser, "HalfPriceUser"},
              {SeasonalMissionClear, "SeasonalMissionClear"}, {SeasonalMapOpen, "SeasonalMapOpen"})
WB_ENUM_TABLE(RecordCountKeys, {BuyInAppCountTotal, "BuyInAppCountTotal"},
              {PromotionPurchased, "PromotionPurchased"}, {EventJoinCnt, "EventJoinCnt"},
              {OpenSuitCase, "OpenSuitCase"}, {ViewPackagePopup, "ViewPackagePopup"},
              {PurchaseNoAdsRefundAbility7, "PurchaseNoAdsRefundAbility7"})
WB_ENUM_TABLE(EventType, {StageMap, "StageMap"})
WB_ENUM_TABLE(RewardType, {Currency, "Currency"}, {Item, "Item"}, {Costume, "Costume"},
              {NoAds, "NoAds"})
WB_ENUM_TABLE(ItemType, {SilverKey, "SilverKey"}, {GoldKey, "GoldKey"}, {EventKey, "EventKey"})
WB_ENUM_TABLE(CardType, {ADPack, "ADPack"}, {SilverPack, "SilverPack"}, {GoldPack, "GoldPack"},
              {DeliveryPack, "DeliveryPack"}, {nocturnalPack, "nocturnalPack"},
              {diurnalPack, "diurnalPack"}, {EventADPack, "EventADPack"},
              {EventSilverPack, "EventSilverPack"}, {EventGoldPack, "EventGoldPack"},
              {EventDeliveryPack, "EventDeliveryPack"}, {EventNocturnalPack, "EventNocturnalPack"},
              {EventDiurnalPack, "EventDiurnalPack"})
WB_ENUM_TABLE(StaffType, {Cashier, "Cashier"}, {Chef, "Chef"})
WB_ENUM_TABLE(StageType, {Diner, "Diner"}, {Restaurant, "Restaurant"}, {DriveThru, "DriveThru"})
WB_ENUM_TABLE(CostumeParts, {Hair, "Hair"}, {Body, "Body"}, {Hand, "Hand"})
WB_ENUM_TABLE(CostumeGrade, {Common, "Common"}, {UnCommon, "UnCommon"}, {Rare, "Rare"},
              {Epic, "Epic"}, {Legendary, "Legendary"}, {Mystic, "Mystic"})
WB_ENUM_TABLE(CurrencyID, {Money, "Money"}, {Cash, "Cash"})
WB_ENUM_TABLE(ContentsOpenType, {ability, "ability"}, {costume, "costume"}, {hitmenu, "hitmenu"},
              {boost, "boost"}, {adsupply, "adsupply"}, {shop, "shop"}, {package, "package"},
              {helper, "helper"}, {review, "review"}, {eventopen, "eventopen"},
              {eventmap, "eventmap"}, {eventpackage, "eventpackage"})
WB_ENUM_TABLE(EventPassRewardType, {Card, "Card"})

#undef WB_ENUM_TABLE

// Fills one colour map from a normal list and its event list; a repeated key fails.
bool FillColors(std::map<std::string, Color, std::less<>>& map,
                const std::vector<Config::ColorDefine>& normal,
                const std::vector<Config::ColorDefine>& event, std::string_view what) {
  map.clear();
  for (const auto* list : {&normal, &event}) {
    for (const auto& define : *list) {
      // emplace leaves an existing key alone and reports false, which is how a repeat is noticed,
      // whether inside one list or between the normal and the event list.
      if (!map.emplace(define.key_string, define.color).second) {
        engine::Log().error("Config: {} colour key '{}' is defined twice", what, define.key_string);
        // Entries added before the repeat are dropped too, so a failed map is empty rather than
        // half filled.
        map.clear();
        return false;
      }
    }
  }
  return true;
}

}  // namespace

template <typename E>
std::string Config::EnumName(E value) {
  for (const auto& entry : EnumTable<E>()) {
    if (entry.value == value)
      return std::string(entry.name);
  }
  // CostumeGrade 4 gives "Epic", while grade 5 has no entry and gives "5". ParseEnum does not read
  // such numbers back: "5" yields nothing.
  return std::to_string(static_cast<std::int32_t>(value));
}

template <typename E>
std::optional<E> Config::ParseEnum(std::string_view name) {
  for (const auto& entry : EnumTable<E>()) {
    if (entry.name == name)
      return entry.value;
  }
  return std::nullopt;
}

// The template bodies live in this source file, so other files can link only against the versions
// instantiated here. A new enum needs both a table above and a line below.
#define WB_ENUM_INSTANTIATE(Type)                                    \
  template std::string Config::EnumName<Config::Type>(Config::Type); \
  template std::optional<Config::Type> Config::ParseEnum<Config::Type>(std::string_view);

WB_ENUM_INSTANTIATE(Language)
WB_ENUM_INSTANTIATE(FloatingUIDepth)
WB_ENUM_INSTANTIATE(RecordKeys)
WB_ENUM_INSTANTIATE(RecordCountKeys)
WB_ENUM_INSTANTIATE(EventType)
WB_ENUM_INSTANTIATE(RewardType)
WB_ENUM_INSTANTIATE(ItemType)
WB_ENUM_INSTANTIATE(CardType)
WB_ENUM_INSTANTIATE(StaffType)
WB_ENUM_INSTANTIATE(StageType)
WB_ENUM_INSTANTIATE(CostumeParts)
WB_ENUM_INSTANTIATE(CostumeGrade)
WB_ENUM_INSTANTIATE(CurrencyID)
WB_ENUM_INSTANTIATE(ContentsOpenType)
WB_ENUM_INSTANTIATE(EventPassRewardType)

#undef WB_ENUM_INSTANTIATE

bool Config::Load() {
  // Both maps are built before the results are combined, so a repeat among the text colours does
  // not keep the image colours from loading or from reporting their own repeat. The same key may
  // serve once as a text colour and once as an image colour.
  const bool textOk =
      FillColors(_textColorDefinesDic, _textColorDefines, _eventTextColorDefines, "text");
  const bool imageOk =
      FillColors(_imageColorDefinesDic, _imageColorDefines, _eventImgaeColorDefines, "image");
  return textOk && imageOk;
}

Color Config::GetTextColor(std::string_view key) const {
  return FindTextColor(key).value_or(Color{});
}

std::optional<Color> Config::FindTextColor(std::string_view key) const {
  const auto it = _textColorDefinesDic.find(key);
  if (it == _textColorDefinesDic.end()) {
    return std::nullopt;
  }
  return it->second;
}

Color Config::GetImageColor(std::string_view key) const {
  return FindImageColor(key).value_or(Color{});
}

std::optional<Color> Config::FindImageColor(std::string_view key) const {
  const auto it = _imageColorDefinesDic.find(key);
  if (it == _imageColorDefinesDic.end()) {
    return std::nullopt;
  }
  return it->second;
}

// The caches compare with std::less<>, so a look-up by string_view needs no temporary string; one
// is built only when a new name is stored.
std::optional<SpriteRef> Config::Cached(SpriteCache& cache, const SpriteAtlas* atlas,
                                        std::string_view name) {
  if (const auto it = cache.find(name); it != cache.end())
    return it->second;
  // A null atlas counts as a miss, and that miss is stored. An atlas must therefore be set before
  // the first request for its sprites, or the names already asked for stay empty.
  std::optional<SpriteRef> sprite = atlas ? atlas->GetSprite(name) : std::nullopt;
  cache.emplace(std::string(name), sprite);
  return sprite;
}

std::optional<SpriteRef> Config::GetDynamicImg(std::string_view name) {
  return Cached(DynamicAtlasDic, DynamicAtlas.get(), name);
}

std::optional<SpriteRef> Config::GetDynamicShop(std::string_view name) {
  return Cached(DynamicShopAtlasDic, DynamicShopAtlas.get(), name);
}

std::optional<SpriteRef> Config::GetCommonImg(std::string_view name) {
  return Cached(CommonAtlasDic, CommonAtlas.get(), name);
}

std::optional<SpriteRef> Config::GetRenovateImg(std::string_view name) {
  return Cached(RenovateAtlasDic, RenovateAtlas.get(), name);
}

std::optional<SpriteRef> Config::GetAilityImg(std::string_view name) {
  return Cached(AbilityAtlasDic, AbilityAtlas.get(), name);
}

std::optional<SpriteRef> Config::GetCostumeImg(std::string_view name) {
  return Cached(CostumeAtlasDic, CostumeAtlas.get(), name);
}

std::optional<SpriteRef> Config::GetBoxImage(std::string_view name) {
  return Cached(BoxAtlasDic, BoxAtlas.get(), name);
}

std::optional<SpriteRef> Config::GetEventImage(std::string_view name) {
  return Cached(EventAtlasDic, EventAtlas.get(), name);
}

std::optional<SpriteRef> Config::GetStageImg(std::string_view name) {
  // The atlas arrives some time after LoadStageAtlas has cleared the cache. Without this check, a
  // name requested in between would be stored as a miss and stay missing once the atlas is there.
  if (!StageAtlas)
    return std::nullopt;
  return Cached(StageAtlasDic, StageAtlas.get(), name);
}

void Config::LoadStageAtlas(const std::string& address, std::function<void()> onComplete) {
  // The remembered sprites and misses belong to the previous stage; the same name may resolve
  // differently in the next atlas.
  StageAtlasDic.clear();
  if (StageAtlas && initStageImg) {
    // Loaded atlases stay cached by the loader; letting go of ours is what frees the stage.
    StageAtlas.reset();
  } else {
    // Late-bound stage sprites resolve through StageAtlas, so there is nothing to register.
    initStageImg = true;
  }
  engine::Runtime* runtime = engine::Runtime::Current();
  if (runtime == nullptr) {
    engine::Log().error("Stage atlas '{}' requested with no runtime", address);
    // onComplete is not called on this path, and the previous stage atlas has already been let go,
    // so stage look-ups stay empty.
    return;
  }
  runtime->GetAssets().LoadDataAsset<SpriteAtlas>(
      address, [this, onComplete = std::move(onComplete)](std::shared_ptr<SpriteAtlas> atlas) {
        // The atlas is stored before onComplete runs, so the callback can already ask for stage
        // sprites. The lambda holds a plain this pointer, so the Config must still exist when
        // loading finishes.
        StageAtlas = std::move(atlas);
        if (onComplete)
          onComplete();
      });
}

std::optional<SpriteRef> Config::GetImgAll(std::string_view name) {
  // A name found only in the common atlas leaves a remembered miss in the dynamic cache, so later
  // calls reach the common one without asking the dynamic atlas again.
  if (auto sprite = GetDynamicImg(name))
    return sprite;
  return GetCommonImg(name);
}

std::optional<SpriteRef> Config::GetPartsImage(CostumeParts parts) {
  switch (parts) {
    case CostumeParts::Hair:
      return GetDynamicImg("Dynamic_Icon_CostumeType_Head");
    case CostumeParts::Body:
      return GetDynamicImg("Dynamic_Icon_CostumeType_Body");
    case CostumeParts::Hand:
      return GetDynamicImg("Dynamic_Icon_CostumeType_Hand");
  }
  // Reached only by a number cast to CostumeParts that matches none of its members.
  return std::nullopt;
}

std::optional<SpriteRef> Config::GetCurrencyImg(CurrencyID id, bool isEvent) {
  switch (id) {
    case CurrencyID::Cash:
      return GetDynamicImg("Dynamic_Icon_Goods_Gem");
    case CurrencyID::Money:
      // Only Money has a separate event icon; Cash looks the same in both modes.
      return GetDynamicImg(isEvent ? "Dynamic_Icon_Goods_GameMoney_Event"
                                   : "Dynamic_Icon_Goods_GameMoney");
  }
  return std::nullopt;
}

std::optional<SpriteRef> Config::GetNotiCardPackImage(int cardidx) {
  // CardType has a fixed underlying type, so casting any int is well defined and unknown numbers
  // land in default. The event packs land there too: 100001 gives the ads icon, 1100001 gives
  // nothing.
  switch (static_cast<CardType>(cardidx)) {
    case CardType::ADPack:
      return GetDynamicImg("Dynamic_Icon_Cardpack_Ads");
    case CardType::SilverPack:
      return GetDynamicImg("Dynamic_Icon_Cardpack_Silver");
    case CardType::GoldPack:
      return GetDynamicImg("Dynamic_Icon_Cardpack_Gold");
    case CardType::DeliveryPack:
      return GetDynamicImg("Dynamic_Icon_Cardpack_Trade");
    case CardType::nocturnalPack:
      return GetDynamicImg("Dynamic_Icon_Cardpack_Moon");
    case CardType::diurnalPack:
      return GetDynamicImg("Dynamic_Icon_Cardpack_Sun");
    default:
      return std::nullopt;
  }
}
