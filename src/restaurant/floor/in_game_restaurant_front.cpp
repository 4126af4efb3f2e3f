/*
 * Feeds the drive-through window of a floor with its places, lanes and sales. Setup turns layout
 * cells into world positions, and Init then hangs the tip jar at those positions, so Setup has to
 * run first. The lanes arrive one by one through the path setters, and the car count stays 0 until
 * they are all there. Sales and tips raise events on the floor when one was set.
 */
#include "restaurant/floor/in_game_restaurant_front.h"

#include <cmath>
#include <utility>

#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/in_game_restaurant_stage.h"
#include "restaurant/floor/tip.h"

InGameRestaurantFront::InGameRestaurantFront() = default;
InGameRestaurantFront::~InGameRestaurantFront() = default;

void InGameRestaurantFront::Setup(InGameRestaurantStage* floor,
                                  const StageLayout::DriveThrough& front,
                                  const StageLayout& layout) {
  floor_ = floor;
  Position = layout.WorldOf(front.cell);
  ValueEffectTrans = layout.WorldOf(front.valueEffect);
  OrderTrans = layout.WorldOf(front.orderStop);
  ReceiveTrans = layout.WorldOf(front.receiveStop);
  StaffTrans = layout.WorldOf(front.staffSpot);
  ReceiveStaffTrans = layout.WorldOf(front.receiveStaffSpot);
}

void InGameRestaurantFront::Init() {
  shownPrice = engine::BigInteger(0);
  shownCount = 0;
  servedCars = 0;
  Tip = std::make_unique<::Tip>();
  Tip->Create(ValueEffectTrans);
  Tip->SetParent(floor_, Position);
  Tip->AddPrice(engine::BigInteger(0), false);
}

void InGameRestaurantFront::SetEnterPath(InGamePath path) {
  EnterPath = std::move(path);
  hasEnter_ = true;
}

void InGameRestaurantFront::SetOrderPath(InGamePath path) {
  // The curve is taken out, given its spacing and put back before the path is stored, so OrderPath
  // holds the tightened curve from the start.
  engine::SmoothPath curve = path.MainPath();
  curve.SetControlSpacing(kOrderPathControlSpacing);
  path.SetPath(std::move(curve));
  OrderPath = std::move(path);
  hasOrder_ = true;
}

void InGameRestaurantFront::SetExitPath(InGamePath path) {
  ExitPath = std::move(path);
  hasExit_ = true;
}

int InGameRestaurantFront::CarPlaces(float enterDuration, float orderDuration) {
  // Written as a negated comparison so that NaN is refused along with negative durations; NaN
  // fails every ordered comparison and would otherwise reach the cast to int.
  if (!(enterDuration >= 0.0f) || !(orderDuration >= 0.0f)) {
    return 0;
  }
  // Car i waits i spacings before the end of its lane; a place before the lane's start is no
  // place. The first car stands at the end itself.
  const int enter = static_cast<int>(std::floor(enterDuration / kEnterSpacing)) + 1;
  // An order lane of 7 s gives floor(7 / 3.25) + 1 = 3 places, and an entry lane of 7 s gives
  // floor(7 / 4) + 1 = 2, so that pair holds 2 cars.
  const int order = static_cast<int>(std::floor(orderDuration / kOrderSpacing)) + 1;
  return enter < order ? enter : order;
}

int InGameRestaurantFront::CarPlaces() const {
  if (!IsReady()) {
    return 0;
  }
  return CarPlaces(EnterPath.TotalDuration(), OrderPath.TotalDuration());
}

void InGameRestaurantFront::ShowValueEffect(const engine::BigInteger& price) {
  shownPrice = price;
  ++shownCount;
  if (floor_ != nullptr) {
    floor_->Events().Raise(SaleMade{nullptr, this, 0});
  }
}

void InGameRestaurantFront::AddTip(const engine::BigInteger& tipPrice, bool critical) {
  // The event goes out before the amount is added, so a listener that reads the jar while handling
  // it finds the sum without this tip.
  if (floor_ != nullptr) {
    floor_->Events().Raise(TipThrown{this, Tip.get(), Position, critical});
  }
  // A tip before Init has no jar to land in; Init always comes first on a loaded floor.
  if (Tip) {
    Tip->AddPrice(tipPrice, critical);
  }
}
