/*
 * Records what a floor raises, in order of arrival, so that a test can compare it afterwards. The
 * constructor subscribes to the stage's events; from then on the handlers fill the lists or raise
 * the counters.
 */
#pragma once

#include <vector>

#include "engine/reactive/subscription.h"
#include "restaurant/floor/floor_events.h"
#include "restaurant/floor/in_game_restaurant_stage.h"

namespace floor_testing {

// What a floor raised while the log watched it, for tests that follow the floor the way its
// view does.
struct FloorEventLog {
  explicit FloorEventLog(InGameRestaurantStage& stage) {
    FloorEvents& events = stage.Events();
    // The handlers capture this, so a log must stay where it was built: a copy or a move would
    // leave them writing to the old object.
    watches.Add(
        events.Watch<GuestAsked>([this](const GuestAsked& e) { guestsAsked.push_back(e); }));
    watches.Add(
        events.Watch<CarAsked>([this](const CarAsked& e) { carsAsked.push_back(e.order); }));
    watches.Add(
        events.Watch<CarArrived>([this](const CarArrived& e) { carsArrived.push_back(e.order); }));
    watches.Add(events.Watch<CarQueueMoved>([this](const CarQueueMoved&) { ++queueMoves; }));
    watches.Add(events.Watch<CatAsked>([this](const CatAsked& e) { catsAsked.push_back(e); }));
    watches.Add(events.Watch<CatArrived>([this](const CatArrived&) { ++catsArrived; }));
    watches.Add(events.Watch<TipPaid>([this](const TipPaid& e) { tipsPaid.push_back(e.paid); }));
  }

  std::vector<GuestAsked> guestsAsked;
  std::vector<int> carsAsked;
  std::vector<int> carsArrived;
  int queueMoves = 0;
  std::vector<CatAsked> catsAsked;
  int catsArrived = 0;
  std::vector<engine::BigInteger> tipsPaid;
  // Declared last and so destroyed first, before the lists that the handlers write to.
  engine::SubscriptionGroup watches;
};

}  // namespace floor_testing
