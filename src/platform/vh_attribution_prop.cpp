/*
 * Converts event parameters into key and value pairs with unique keys and passes them to the sink,
 * while purchases take a separate path with their own record. The event type is ignored here.
 */
#include "platform/vh_attribution_prop.h"

#include <algorithm>

#include "engine/log/log.h"

void VhAttributionProp::Event(IngameEventType, const std::string& eventName,
                              const AnalyticsArgs& args) {
  // No arguments and an empty list are kept apart: the first sends no map, the second an empty
  // one.
  if (!args) {
    sink_.AttributionEvent(eventName, std::nullopt);
    return;
  }
  services::AttributionValues values;
  values.reserve(args->size());
  for (const VhParameter& parameter : *args) {
    auto pair = parameter.ConvertToKeyValuePair();
    // The map takes each key once; a repeat would otherwise replace or reject the first value.
    const bool repeated = std::any_of(values.begin(), values.end(),
                                      [&](const auto& entry) { return entry.first == pair.first; });
    // With "id" = 1 followed by "id" = 2, the sink receives only "id" = 1, and the event itself is
    // still sent.
    if (repeated) {
      engine::Log().warn("analytics: event \"{}\" repeats the parameter \"{}\"; kept the first",
                         eventName, pair.first);
      continue;
    }
    values.push_back(std::move(pair));
  }
  sink_.AttributionEvent(eventName, values);
}

void VhAttributionProp::InAppPurchaseEvent(const InAppPurchaseArgs& args) {
  // The currency is set on the sink before the purchase is sent, and the purchase record carries
  // it too.
  sink_.SetAttributionCurrency(args.currencyCode);
  services::AttributionPurchase purchase;
  purchase.contentId = args.productId;
  purchase.contentType = kPurchaseContentType;
  purchase.currency = args.currencyCode;
  purchase.quantity = kPurchaseQuantity;
  purchase.orderId = args.orderId;
  purchase.revenue = args.priceText;
  sink_.AttributionPurchaseEvent(purchase);
}

void VhAttributionProp::EventWithParameter(const std::string& eventName,
                                           const services::AttributionValues& values) {
  sink_.AttributionEvent(eventName, values);
}
