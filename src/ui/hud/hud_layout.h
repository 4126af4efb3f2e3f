#pragma once

// How much of the screen the HUD's bars take, on the 720 × 1280 reference screen. Every button
// and counter of the HUD stands in the top band or the bottom band, and the floor is framed in
// the part between them, so no button ever stands over the edge of the floor.
namespace HudLayout {

inline constexpr float kReferenceWidth = 720.0f;
inline constexpr float kReferenceHeight = 1280.0f;

// The counters, the progress bar, and a row of round buttons under them (tokens, the ad-supply
// bubble, the event entry, the shop).
inline constexpr float kTopBand = 300.0f;
// Event play adds the mission strip under that row.
inline constexpr float kMissionStripHeight = 130.0f;
inline constexpr float kTopBandEvent = kTopBand + kMissionStripHeight + 10.0f;
// The bar of Ability, Upgrades and Costume, and a row above it (boost, helper, featured dish,
// next stage or the way back).
inline constexpr float kBottomBand = 330.0f;

inline constexpr float TopBand(bool eventPlay) {
  return eventPlay ? kTopBandEvent : kTopBand;
}

}  // namespace HudLayout
