#pragma once

#include <functional>

class IUserDataMode;

// Buying a stage upgrade, the same whether the popup's row or the HUD's tooltip was tapped.
namespace StageUpgradePurchase {

// Whether the running mode has bought the upgrade `order` already.
bool Bought(IUserDataMode& mode, int order);

// Pays for the current stage's upgrade `order`, records it, reports "m_upgrade_clear" and applies
// its effect. Buys nothing and returns false without a game, a row, enough money, or when the
// order was bought already (a second tap before the row hides must not pay for the effect again).
// `before_pay` runs once the purchase is sure, before anything is paid.
bool Buy(int order, const std::function<void()>& before_pay = {});

}  // namespace StageUpgradePurchase
