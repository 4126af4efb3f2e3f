#pragma once

#include <string>

#include "engine/render/color.h"
#include "engine/render/render_status.h"

namespace engine {

class DrawList;
class TextMeasurer;

struct ScreenSize {
  int width = 0;
  int height = 0;

  bool operator==(const ScreenSize&) const = default;
};

// Portrait phone proportions: the screen every layout is designed for.
inline constexpr ScreenSize kDefaultScreenSize{720, 1280};

// Draws frames from draw lists. A frame is BeginFrame, any number of Submit calls (drawn in
// the order submitted, each list in its own sorted order), then EndFrame, which presents.
class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual void BeginFrame(Color clear) = 0;
  virtual void Submit(const DrawList& list) = 0;
  // Presents the frame. Fails only when a requested screenshot could not be written.
  virtual RenderStatus EndFrame() = 0;

  virtual ScreenSize GetScreenSize() const = 0;
  virtual const TextMeasurer& Measurer() const = 0;

  // Asks for a PNG of the next presented frame at path. Fails at once when this renderer
  // cannot take screenshots; a failure to write the file is reported by that EndFrame.
  virtual RenderStatus RequestScreenshot(std::string path) = 0;
};

}  // namespace engine
