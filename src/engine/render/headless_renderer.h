#pragma once

#include <cstdint>

#include "engine/render/renderer.h"
#include "engine/render/text_measurer.h"

namespace engine {

// The renderer of headless runs and tests: takes every list and draws nothing. Texts are
// measured with the fixed-advance metrics, so layouts still have sizes.
class HeadlessRenderer : public Renderer {
 public:
  explicit HeadlessRenderer(ScreenSize size = kDefaultScreenSize) : size_(size) {}

  void BeginFrame(Color clear) override;
  void Submit(const DrawList& list) override;
  RenderStatus EndFrame() override;

  ScreenSize GetScreenSize() const override { return size_; }
  void SetScreenSize(ScreenSize size) { size_ = size; }
  const TextMeasurer& Measurer() const override { return measurer_; }

  RenderStatus RequestScreenshot(std::string path) override;

  std::uint64_t FramesPresented() const { return framesPresented_; }
  // Commands submitted since the last BeginFrame.
  std::size_t CommandsThisFrame() const { return commandsThisFrame_; }

 private:
  ScreenSize size_;
  FixedAdvanceTextMeasurer measurer_;
  std::uint64_t framesPresented_ = 0;
  std::size_t commandsThisFrame_ = 0;
};

}  // namespace engine
