#pragma once

#include <functional>

#include "engine/math/big_integer.h"
#include "engine/reactive/subscription.h"
#include "systems/buff_system.h"

// What buffs, boosts and abilities do to the floor, read in one place. Without a game root
// (a bare floor in a test) every value is its neutral one.
namespace FloorModifiers {

// A finished dish's value: the machine's value times the all-staff portion-value factor, and
// for a critical dish times "costume_ability403_value" / 100.
engine::BigInteger DishValue(const engine::BigInteger& objectValue, bool critical,
                             int criticalPercent);
// What serving a dish pays: its value times the boost multiplier plus the customer-price bonus.
engine::BigInteger SalePrice(const engine::BigInteger& dishValue);
// The customer-speed value as a percentage of the base speed; 1 or below leaves the base.
float CustomerSpeedValue();
// Whole-percent chance that a customer's tip is critical.
int TipCriticalRatio();
// A cat's production-speed divisor (1 without buffs) and move-speed fraction (0 without); an
// event cat adds the rapid-cat ability in whole steps.
float StaffProductionFactor(int staffType, bool isSelf, bool isHelper);
float StaffMoveSpeedBonus(int staffType, bool isSelf, bool isHelper, bool isEventStaff);
// Percent chances of a cat: a critical portion and a direct make (own and helper cat only).
int StaffCriticalRatio(bool isSelf, bool isHelper);
int StaffDirectMakeRatio(bool isSelf, bool isHelper);

// Calls onChange with the type of every buff added to or removed from the buff store while the
// subscriptions put into `into` live; nothing without a game root.
void WatchBuffs(engine::SubscriptionGroup& into,
                std::function<void(BuffSystem::BuffType)> onChange);

}  // namespace FloorModifiers
