/*
 * Counts instead of drawing: BeginFrame zeroes the command count, each Submit adds its list's
 * size, and EndFrame adds one to the frame total and reports success.
 */
#include "engine/render/headless_renderer.h"

#include "engine/render/draw_list.h"

namespace engine {

void HeadlessRenderer::BeginFrame(Color) {
  commandsThisFrame_ = 0;
}

void HeadlessRenderer::Submit(const DrawList& list) {
  commandsThisFrame_ += list.Size();
}

RenderStatus HeadlessRenderer::EndFrame() {
  ++framesPresented_;
  return RenderStatus::Ok();
}

RenderStatus HeadlessRenderer::RequestScreenshot(std::string path) {
  return RenderStatus::Failure("the headless renderer draws nothing, so it cannot save " + path);
}

}  // namespace engine
