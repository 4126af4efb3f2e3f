#pragma once

namespace engine {

// A flip-book: frames shown one after another at a fixed rate. Which sprite a frame index
// stands for is up to whoever draws it.
struct Flipbook {
  int frameCount = 1;
  float fps = 10.0f;
  bool loop = true;

  double Duration() const;
  // The frame shown after `seconds`; a one-shot holds its last frame.
  int FrameAt(double seconds) const;
};

class FlipbookPlayer {
 public:
  explicit FlipbookPlayer(Flipbook book = {}) : book_(book) {}

  const Flipbook& Book() const { return book_; }
  void SetBook(Flipbook book);
  // Starts from the first frame.
  void Play();
  void Stop() { playing_ = false; }
  bool IsPlaying() const { return playing_; }
  // A one-shot that has shown its last frame for its full time.
  bool IsFinished() const;
  int Frame() const { return frame_; }

  // True when the frame to show changed.
  bool Update(float dt);

 private:
  Flipbook book_;
  double time_ = 0.0;
  int frame_ = 0;
  bool playing_ = false;
};

}  // namespace engine
