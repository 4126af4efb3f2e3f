#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/big_integer.h"
#include "engine/math/vector.h"
#include "engine/reactive/subscription.h"

namespace engine {
class SceneObject;
}
class CarCustomer;
class ICustomer;
class IStaff;
class InGameFloatingUI;
class InGameItemValue;
class InGameOpenSlot;
class InGameOrderUI;
class InGamePriceUp;
class InGameProgress;
class InGameRapidCatUI;
class InGameRapidProgress;
class InGameRestaurantPassSection;
class Tip;
class InGameRestaurantDesk;
class InGameRestaurantSlot;
class InGameRestaurantSlotGroup;
class InGameRestaurant;
class InGameRestaurantStage;
class InGameUpgradeUI;

// The widgets of one loaded floor and the floor objects they stand on: a panel per installed
// machine line and the install panel for the closed ones (both answer taps on the lines), an
// order bubble over each guest, a bar over each working cat and regrowing machine copy, the
// rapid-cat offer notice and part-time bars in event play, and the value pop-ups of the seats. Each
// actor's widget follows an anchor object moved to the actor after every step; when the actor
// leaves the floor the anchor goes and the widget returns to a free list for the next actor.
// Everything goes with the floor's object.
class FloorWidgets : public engine::Component {
 public:
  // Where the widgets stand above their actors, in world units.
  static constexpr float kGuestHead = 0.35f;
  // A seated walk-in whose cashier stands over its head (the order spot above the seat) has its
  // bubble beside it, to its left, so the bubble never hides the cat; every bubble goes the same
  // way, so neighbours at one table or the next do not meet.
  static constexpr engine::Vec3 kGuestBeside{-1.0f, kGuestHead - 0.1f, 0.0f};
  static constexpr float kCatHead = 0.35f;
  // A car's four bubbles stand at its sides, one per order line, clear of the car: an upper
  // pair, and a lower pair with their tails turned up (a bubble is drawn about a cell above its
  // anchor).
  static constexpr float kCarBubbleSide = 1.15f;
  static constexpr float kCarBubbleAbove = 0.0f;
  static constexpr float kCarBubbleBelow = -1.6f;
  // The value of a counter's portion hangs under the counter like a price tag, clear of the
  // dish drawn on the counter and of the cats behind it (a label is drawn half a cell above its
  // anchor).
  static constexpr float kCounterLabel = -1.75f;
  // A carried dish is drawn over the cat's head; its value stands above the dish.
  static constexpr float kCarriedLabel = kCatHead + 0.45f;

  void Build(InGameRestaurantStage& stage);

  // A tap on a machine line: its panel, the install offer, or its waiting boxes opened.
  void ClickSlot(InGameRestaurantSlotGroup& line);
  // Shows the install panel over the closed line (hiding it when it is already up there).
  void OpenSlotUI(int slotGroup, std::function<void()> callback);
  // Loads the line's panel once it has a copy and none yet.
  void LoadUpgradeUI(InGameRestaurantSlotGroup& line);

  InGameUpgradeUI* UpgradeUIOf(int slotGroup) const;
  InGameOpenSlot* OpenSlot() const { return openSlot_.Get(); }
  InGameOrderUI* OrderUIOf(const ICustomer& customer) const;
  InGameProgress* ProgressOf(const IStaff& staff) const;
  // The part-time bar over a hired event cat with an end time; null for any other cat.
  InGameRapidProgress* RapidProgressOf(const IStaff& staff) const;
  // A car's bubble for its order line (0 to 3), once loaded.
  InGameOrderUI* CarBubbleOf(const CarCustomer& car, int line) const;
  // The label over a cat with the value of the dish it carries.
  InGameItemValue* CarriedValueOf(const IStaff& staff) const;
  // The value of the portion a counter shows.
  InGameItemValue* CounterValueOf(const InGameRestaurantPassSection& section) const;
  // The sum in a tip jar.
  InGameItemValue* TipValueOf(const Tip& jar) const;
  // The notice over the offer cat.
  InGameRapidCatUI* OfferNoticeOf(const IStaff& staff) const;
  engine::SceneObject* LineAnchor(int slotGroup) const;
  // Widgets waiting in the free lists for the next actor.
  std::size_t FreeOrderUIs() const { return freeOrders_.size(); }
  std::size_t FreeProgresses() const { return freeProgress_.size(); }
  std::size_t FreeRapidProgresses() const { return freeRapid_.size(); }

 protected:
  void LateUpdate(float deltaTime) override;
  void OnDestroy() override;

 private:
  // The restaurant of the floor the widgets stand on; null once the floor is gone.
  InGameRestaurant* Restaurant() const;
  template <class W>
  struct ActorEntry {
    const void* actor = nullptr;
    std::uint64_t id = 0;
    engine::Handle<engine::SceneObject> anchor;
    engine::Handle<W> widget;
    bool seen = false;
    int shown = -1;            // the last figure written, to write texts only on a change
    engine::BigInteger value;  // the last value written, for the money labels
  };
  struct LineEntry {
    InGameRestaurantSlotGroup* line = nullptr;
    engine::Handle<engine::SceneObject> anchor;
    engine::Handle<InGameUpgradeUI> widget;
    bool loading = false;
  };
  struct SeatAnchor {
    const InGameRestaurantDesk* desk = nullptr;
    int seat = 0;
    engine::Handle<engine::SceneObject> anchor;
  };

  void BuildLine(InGameRestaurantSlotGroup& line);
  void UpdateGuests();
  void UpdateCats();
  void UpdateCopies();
  void UpdateCar(const CarCustomer& car, std::size_t hint);
  void UpdateCarried();
  void UpdateCounters();
  void UpdateTipJars();
  void UpdateTipJar(Tip& jar, std::size_t hint);
  void UpdateOfferNotices();
  // A money label that stays up while its value is there: written on a change, shown, and
  // popped away (its hide) when the value has gone.
  void ShowLabel(ActorEntry<InGameItemValue>& entry, const engine::BigInteger* value, bool critical,
                 bool shortText);
  void ShowValue(const InGameRestaurantDesk& desk, int seat, const engine::BigInteger& price);
  // The sale's figure over the anchor, and the price-up mark while a customer-price buff runs.
  void ShowSale(const engine::Handle<engine::SceneObject>& anchor, const engine::BigInteger& price);
  // Plays a free pop-up of the pool, the oldest when all are busy and the pool is full, or a
  // new one once it has loaded.
  template <class W>
  void PopUp(std::vector<engine::Handle<W>>& pool, std::function<void(W&)> play);
  engine::SceneObject& MakeAnchor(const char* name, engine::Vec3 position);
  engine::Handle<engine::SceneObject> SeatAnchorOf(const InGameRestaurantDesk& desk, int seat);

  template <class W>
  ActorEntry<W>& Track(std::vector<ActorEntry<W>>& entries, std::size_t hint, const void* actor,
                       engine::Vec3 position, std::vector<engine::Handle<W>>& free);
  template <class W>
  void Sweep(std::vector<ActorEntry<W>>& entries, std::vector<engine::Handle<W>>& free);
  template <class W>
  void Attach(std::vector<ActorEntry<W>>& entries, ActorEntry<W>& entry, W& widget,
              std::vector<engine::Handle<W>>& free);

  engine::Handle<InGameRestaurantStage> stage_;
  std::vector<LineEntry> lines_;
  engine::Handle<InGameOpenSlot> openSlot_;
  int openSlotGroup_ = 0;
  std::vector<ActorEntry<InGameOrderUI>> orders_;
  std::vector<ActorEntry<InGameProgress>> progress_;
  std::vector<ActorEntry<InGameProgress>> copies_;
  std::vector<ActorEntry<InGameRapidProgress>> rapid_;
  std::vector<ActorEntry<InGameOrderUI>> carBubbles_;
  std::vector<ActorEntry<InGameItemValue>> carried_;
  std::vector<ActorEntry<InGameItemValue>> counters_;
  std::vector<ActorEntry<InGameItemValue>> tipJars_;
  std::vector<ActorEntry<InGameRapidCatUI>> offers_;
  std::vector<engine::Handle<InGameItemValue>> freeLabels_;
  std::vector<engine::Handle<InGameRapidCatUI>> freeOffers_;
  std::vector<engine::Handle<InGameOrderUI>> freeOrders_;
  std::vector<engine::Handle<InGameProgress>> freeProgress_;
  std::vector<engine::Handle<InGameRapidProgress>> freeRapid_;
  std::vector<engine::Handle<InGameItemValue>> values_;
  std::vector<engine::Handle<InGamePriceUp>> priceUps_;
  std::vector<SeatAnchor> seats_;
  // The window's anchor, where its sales pop up.
  engine::Handle<engine::SceneObject> window_;
  // Jars just emptied, with the text of what they paid: it pops up over them once.
  std::vector<std::pair<const Tip*, std::string>> paidJars_;
  engine::SubscriptionGroup subscriptions_;
  std::uint64_t nextId_ = 1;
};
