/*
 * Works out where the floor's camera may stand and holds the player's panning inside those limits.
 * FrameForPlay picks the opening view from the stage layout and the HUD's bars, and Build turns
 * that framing into a zoom range, a resting point and the first bounds. After that, LateUpdate
 * runs ApplyBounds, which compares the mode's stage rectangle and the camera's size with those
 * last applied and recalculates only after a change. PositionBounds does the arithmetic for both
 * the opening and the running view. Until Build has run, the camera handle is empty and
 * ApplyBounds does nothing.
 */
#include "restaurant/view/camera/floor_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/scene/camera_component.h"
#include "restaurant/floor/in_game_mode.h"
#include "restaurant/floor/stage_layout.h"
#include "restaurant/view/floor_view.h"
#include "ui/hud/hud_layout.h"

namespace {

// The HUD's bands, in the screen's pixels: they scale with its height, as the HUD's canvas does.
struct Bands {
  float width;
  float height;
  float top;
  float bottom;
  // At least one pixel, so bars that fill the screen cannot give an empty or negative band. On a
  // height of 1000 with a top bar of 100 and a bottom bar of 200, the band is 700 and its middle
  // lies at 550, which is 50 above the screen's.
  float Band() const { return std::max(1.0f, height - top - bottom); }
  // How far the band's middle lies above the screen's, in pixels (the bottom bar is taller).
  float BandMiddleAbove() const { return bottom + Band() / 2.0f - height / 2.0f; }
};

Bands BandsOf(bool eventPlay, engine::ScreenSize screen) {
  // A zero or negative size counts as one pixel, which keeps the scale and later divisions usable.
  const float width = static_cast<float>(std::max(1, screen.width));
  const float height = static_cast<float>(std::max(1, screen.height));
  const float scale = height / static_cast<float>(engine::kDefaultScreenSize.height);
  return {width, height, HudLayout::TopBand(eventPlay) * scale, HudLayout::kBottomBand * scale};
}

void AddCell(engine::Rect& area, bool& any, engine::Vec3 centre, float half) {
  const engine::Rect cell = engine::Rect::FromMinMax({centre.x - half, centre.y - half},
                                                     {centre.x + half, centre.y + half});
  // The first cell replaces the area outright, so the rectangle the caller started with does not
  // join the union.
  if (!any) {
    area = cell;
    any = true;
    return;
  }
  area = engine::Rect::FromMinMax(
      {std::min(area.x, cell.x), std::min(area.y, cell.y)},
      {std::max(area.XMax(), cell.XMax()), std::max(area.YMax(), cell.YMax())});
}

}  // namespace

// Joins whole cells rather than centres: each one reaches half a cell out from its world point. A
// layout that yields no cell falls back to the whole used area.
engine::Rect FloorCamera::KitchenAndDesks(const StageLayout& layout) {
  engine::Rect area;
  bool any = false;
  const float half = layout.cellSize / 2.0f;
  const auto add = [&](engine::GridCell c) { AddCell(area, any, layout.WorldOf(c), half); };
  for (const StageLayout::MachineLine& line : layout.machineLines) {
    for (const StageLayout::MachineCopy& copy : line.copies) {
      add(copy.cell);
      add(copy.workSpot);
    }
  }
  for (const StageLayout::PassSection& section : layout.passSections) {
    add(section.cell);
    add(section.chefSpot);
    add(section.cashierSpot);
  }
  for (const StageLayout::Desk& desk : layout.desks) {
    add(desk.cell);
    for (const engine::GridCell c : desk.seats) {
      add(c);
    }
    for (const engine::GridCell c : desk.orderSpots) {
      add(c);
    }
  }
  return any ? area : FloorView::UsedArea(layout);
}

// The framing shows twice its halfHeight over the full screen height: 1280 pixels at a halfHeight
// of 16 give 40 pixels per unit. A halfHeight of zero has no meaning here.
float FloorCamera::PixelsPerUnit(const Framing& framing, engine::ScreenSize screen) {
  return static_cast<float>(std::max(1, screen.height)) / (2.0f * framing.halfHeight);
}

FloorCamera::Framing FloorCamera::FrameForPlay(const StageLayout& layout, bool eventPlay,
                                               engine::ScreenSize screen) {
  const FloorView::Framing whole = FloorView::FrameUsedArea(layout, eventPlay, screen);
  const Bands bands = BandsOf(eventPlay, screen);
  const float scale = bands.height / static_cast<float>(engine::kDefaultScreenSize.height);
  // The furthest zoom allowed, in pixels per world unit. With one-unit cells it is 57 / 1.3, about
  // 43.8, at scale 1 and about 21.9 at scale 0.5, so a cat keeps the same share of the screen's
  // height.
  const float smallest = kMinCatPixels * scale / (kCatHeightCells * layout.cellSize);
  const Framing fitted{whole.centre, whole.halfHeight};
  if (PixelsPerUnit(fitted, screen) >= smallest) {
    return fitted;
  }
  // Too far out: the kitchen and the desks in the band's middle at the smallest zoom allowed.
  // Wider than the screen, they show from their left, where the first machine and the first
  // desks stand.
  const engine::Rect kitchen = KitchenAndDesks(layout);
  const float halfWidth = bands.width / 2.0f / smallest;
  // With a halfWidth of 8, a kitchen from 2 to 22 is wider than the 16 units shown, so x becomes
  // 10 and the view runs from 2 to 18.
  const float x = kitchen.width > 2.0f * halfWidth ? kitchen.x + halfWidth : kitchen.Center().x;
  // Looking below the kitchen's middle by the band's offset raises the kitchen on screen into the
  // band. This halfHeight makes PixelsPerUnit come out at exactly the smallest zoom, give or take
  // rounding.
  Framing framing{{x, kitchen.Center().y - bands.BandMiddleAbove() / smallest},
                  bands.height / 2.0f / smallest};
  const engine::Rect stageBounds = engine::Rect::FromMinMax({layout.cameraMinX, layout.cameraMinY},
                                                            {layout.cameraMaxX, layout.cameraMaxY});
  // Along an axis the band shows whole, the stage sits in the band's middle.
  const engine::Vec2 middle{stageBounds.Center().x,
                            stageBounds.Center().y - bands.BandMiddleAbove() / smallest};
  const engine::Rect allowed =
      PositionBounds(stageBounds, framing.halfHeight, middle, eventPlay, screen);
  framing.centre = {std::clamp(framing.centre.x, allowed.x, allowed.XMax()),
                    std::clamp(framing.centre.y, allowed.y, allowed.YMax())};
  return framing;
}

engine::Rect FloorCamera::PositionBounds(const engine::Rect& stageBounds, float halfHeight,
                                         engine::Vec2 rest, bool eventPlay,
                                         engine::ScreenSize screen) {
  const Bands bands = BandsOf(eventPlay, screen);
  // The floor on halfHeight keeps the division finite for a camera of size zero.
  const float ppu = bands.height / (2.0f * std::max(halfHeight, 1e-3f));
  const float halfWidth = bands.width / 2.0f / ppu;
  const float halfBand = bands.Band() / 2.0f / ppu;
  const float bandAbove = bands.BandMiddleAbove() / ppu;
  float loX = stageBounds.x + halfWidth;
  float hiX = stageBounds.XMax() - halfWidth;
  // The camera looks at the screen's middle, not the band's, so both limits shift by the offset. A
  // stage from 0 to 30 with a halfBand of 10 and an offset of 1 lets the camera go from 9 to 19,
  // while the band's middle goes from 10 to 20.
  float loY = stageBounds.y + halfBand - bandAbove;
  float hiY = stageBounds.YMax() - halfBand - bandAbove;
  // The whole stage already shows along that axis: nothing to drag there.
  if (loX > hiX) {
    // A stage from 0 to 20 with a halfWidth of 12 gives limits of 12 and 8, which cross, so both
    // become rest.x. This also keeps low at or below high, as std::clamp in FrameForPlay requires.
    loX = hiX = rest.x;
  }
  if (loY > hiY) {
    loY = hiY = rest.y;
  }
  return engine::Rect::FromMinMax({loX, loY}, {hiX, hiY});
}

void FloorCamera::Build(engine::CameraComponent& camera, InGameMode* mode, const Framing& framing,
                        bool eventPlay) {
  camera_ = engine::Handle<engine::CameraComponent>(&camera);
  mode_ = engine::Handle<InGameMode>(mode);
  rest_ = framing.centre;
  eventPlay_ = eventPlay;
  engine::PanZoomSettings settings;
  // The start is also the furthest zoom out. A smaller size is closer: a halfHeight of 16 lets the
  // player go in to 12.
  settings.zoomOutSize = framing.halfHeight;
  settings.zoomInSize = framing.halfHeight * kZoomInShare;
  engine::PanZoomCamera* control = camera.EnablePanZoom(settings);
  if (control == nullptr) {
    return;
  }
  // Uses the size the camera has at this moment. If the focus below changes it, the next
  // LateUpdate notices and recalculates.
  ApplyBounds();
  control->FocusImmediately(framing.centre, framing.halfHeight);
  camera.Sync();
  if (mode != nullptr) {
    // The page navigator and the event HUD move the view through the mode's camera.
    mode->MainCamera = camera_;
  }
}

void FloorCamera::ApplyBounds() {
  engine::CameraComponent* camera = camera_.Get();
  engine::PanZoomCamera* control = camera == nullptr ? nullptr : camera->PanZoom();
  if (control == nullptr) {
    return;
  }
  const InGameMode* mode = mode_.Get();
  const float size = control->Camera().OrthographicSize();
  // Without a live mode there is no stage rectangle, so a huge one around the start leaves panning
  // practically free.
  const engine::Rect stageBounds =
      mode == nullptr ? engine::Rect::FromCenter(rest_, {1e6f, 1e6f})
                      : engine::Rect::FromMinMax({mode->CameraMinX, mode->CameraMinY},
                                                 {mode->CameraMaxX, mode->CameraMaxY});
  // Exact float comparison is enough, because appliedSize_ is a stored copy of an earlier reading
  // and not a computed value.
  if (stageBounds == applied_ && size == appliedSize_) {
    return;
  }
  applied_ = stageBounds;
  appliedSize_ = size;
  const engine::Rect allowed = PositionBounds(stageBounds, size, rest_, eventPlay_);
  control->SetBounds(allowed.x, allowed.y, allowed.XMax(), allowed.YMax());
}

void FloorCamera::LateUpdate(float deltaTime) {
  static_cast<void>(deltaTime);
  ApplyBounds();
}
