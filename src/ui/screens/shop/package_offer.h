#pragma once

#include <functional>

#include "engine/time/date_time.h"

class GameRoot;
namespace Varnholt {
struct ShopPackageData;
}

// The once-a-day package offer, one rule for the HUD and the start of play.
namespace package_offer {

// The package to offer now: with the package feature open, the first package on sale (by
// order) that is marked for the offer, unless that same package was offered today already.
// Null when there is none to make.
const Varnholt::ShopPackageData* OfferToMake(GameRoot& root, engine::DateTime now);

// Opens the package page on idx. The offer counts as made (its day and package stamped, the
// view counted) only once the page has loaded; a page that cannot open stamps nothing. When
// the page closes the HUD's package area is shown, at once when something was bought before,
// else when the package's icon has flown to it; closed runs then without waiting for the
// flight (at once when the page cannot open).
void Open(GameRoot& root, int idx, std::function<void()> closed);

}  // namespace package_offer
