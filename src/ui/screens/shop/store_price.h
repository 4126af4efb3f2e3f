#pragma once

#include <optional>
#include <string>

#include "services/store/store_service.h"

// What the store says of a product: nothing for an empty id, a store that is not there or a
// product it does not list.
std::optional<services::StoreProduct> StoreProductOf(const std::string& productId);
// The store's price text of a product; empty when the store does not know it.
std::string StorePriceText(const std::string& productId);
