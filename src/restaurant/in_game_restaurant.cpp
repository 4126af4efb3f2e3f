/*
 * Records each request for a guest, car or staff member in the mode's lists and counters, and
 * answers the car and staff requests through work posted to the runtime. A request is stored at
 * once, but its arrival is noted and its callback run only in the posted step, so the requests can
 * be ahead of the arrivals.
 */
#include "restaurant/in_game_restaurant.h"

#include <utility>

#include "core/sound/sound_player.h"
#include "engine/core/runtime.h"
#include "engine/log/log.h"

namespace {

// Runs the hand-over at the start of the next frame, as a pooled or loaded object would
// arrive; a mode released by then hands nothing over.
void HandOverNextFrame(engine::Handle<InGameRestaurant> mode,
                       std::function<void(InGameRestaurant&)> handOver) {
  engine::Runtime* runtime = engine::Runtime::Current();
  // The request stays recorded in this case, but it never counts as arrived and its callback is
  // not called.
  if (runtime == nullptr) {
    engine::Log().warn("No runtime to hand a restaurant object over on");
    return;
  }
  runtime->Post([mode = std::move(mode), handOver = std::move(handOver)] {
    // The handle is resolved when the step runs, not when it is posted; a bare pointer could
    // outlive the mode here.
    if (InGameRestaurant* alive = mode.Get()) {
      handOver(*alive);
    }
  });
}

}  // namespace

void InGameRestaurant::CreateCustomer(int order, int group,
                                      std::function<void(Customer*)> loadComp) {
  static_cast<void>(loadComp);
  CustomerRequests.push_back({order, group});
}

void InGameRestaurant::CreateCar(int order, std::function<void(int)> loadComp) {
  CarRequests.push_back(order);
  HandOverNextFrame(engine::Handle<InGameRestaurant>(this),
                    [order, loadComp = std::move(loadComp)](InGameRestaurant& mode) {
                      // Noted before the callback, so a loadComp that reads ArrivedCars already
                      // finds its own order there.
                      mode.ArrivedCars.push_back(order);
                      if (loadComp) {
                        loadComp(order);
                      }
                    });
}

void InGameRestaurant::MoveCar() {
  ++MoveCarCount;
}

void InGameRestaurant::CreateStaff(Config::StaffType type, int index, int eventstaffIdx,
                                   bool isSelf, bool isClosed, bool isHelper,
                                   std::function<void()> loadComp) {
  StaffRequests.push_back({type, index, eventstaffIdx, isSelf, isClosed, isHelper});
  HandOverNextFrame(engine::Handle<InGameRestaurant>(this),
                    [loadComp = std::move(loadComp)](InGameRestaurant& mode) {
                      ++mode.ArrivedStaffCount;
                      if (loadComp) {
                        loadComp();
                      }
                    });
}

void InGameRestaurant::ActionNextStaff() {
  ++ActionNextStaffCount;
}

void InGameRestaurant::UnLoad() {
  InGameMode::UnLoad();
  if (SoundPlayer* sound = SoundPlayer::Instance()) {
    sound->Init();
  }
}
