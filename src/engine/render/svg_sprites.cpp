#include "engine/render/svg_sprites.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <numbers>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/log/log.h"
#include "engine/render/sprite_geometry.h"

namespace engine {
namespace {

constexpr int kPageSide = 2048;
// Empty pixels around each drawing so filtering never bleeds a neighbour in.
constexpr int kPadding = 2;
constexpr int kMinArtPixels = 32;
// A sharper raster is one texture of its own; this keeps it within what renderers accept.
constexpr int kMaxSharperSide = 2048;
// Threads that rasterise the drawings not shown yet, at most; the game's own thread rasterises
// what it draws.
constexpr unsigned kRasterThreads = 3;
// Part of the cache key: a change to how drawings are packed or rasterised here changes it.
constexpr std::string_view kPackingVersion = "shelf-tallest-first/2px/1";
// Drawings from the cache unpacked at each frame's start once the first frame is up: a few
// milliseconds' work, so the frames keep their pace.
constexpr std::size_t kUnpackPerFrame = 24;
// How much larger than its view box size a rasterised drawing may come out.
constexpr int kSizeSlack = 1;

// Where a screen point of the sprite sits in its image (u, v in 0..1), undoing rotation and
// flips: the inverse of SpritePointToScreen.
Vec2 ScreenToSpritePoint(const SpriteCommand& s, Vec2 p) {
  float dx = p.x - (s.dest.x + s.dest.width * 0.5f);
  float dy = p.y - (s.dest.y + s.dest.height * 0.5f);
  if (s.rotationDegrees != 0.0f) {
    const float radians = s.rotationDegrees * std::numbers::pi_v<float> / 180.0f;
    const float cosA = std::cos(radians);
    const float sinA = std::sin(radians);
    const float rx = dx * cosA + dy * sinA;
    const float ry = -dx * sinA + dy * cosA;
    dx = rx;
    dy = ry;
  }
  float u = dx / s.dest.width + 0.5f;
  float v = dy / s.dest.height + 0.5f;
  if (s.flipX) {
    u = 1.0f - u;
  }
  if (s.flipY) {
    v = 1.0f - v;
  }
  return {u, v};
}

// The fraction of a whole number of pictures, in 0..1.
float WrapUnit(float value) {
  const float wrapped = value - std::floor(value);
  return wrapped >= 1.0f ? 0.0f : wrapped;
}

// Keeps the part of a convex polygon (image points) on one side of the line where the axis
// coordinate equals seam: below it when before, else at or above it.
void ClipPiece(std::vector<Vec2>& polygon, int axis, float seam, bool before) {
  if (polygon.empty()) {
    return;
  }
  const auto coordinate = [axis](Vec2 p) { return axis == 0 ? p.x : p.y; };
  const auto inside = [&](Vec2 p) { return before ? coordinate(p) < seam : coordinate(p) >= seam; };
  // At most one more point than it had: a convex polygon crosses a line twice.
  std::array<Vec2, 16> kept{};
  std::size_t count = 0;
  for (std::size_t i = 0; i < polygon.size() && count + 2 <= kept.size(); ++i) {
    const Vec2 from = polygon[(i + polygon.size() - 1) % polygon.size()];
    const Vec2 to = polygon[i];
    const bool toIn = inside(to);
    if (toIn != inside(from)) {
      const float t = (seam - coordinate(from)) / (coordinate(to) - coordinate(from));
      kept[count++] = Vec2::Lerp(from, to, t);
    }
    if (toIn) {
      kept[count++] = to;
    }
  }
  polygon.assign(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace

int ArtPixelsForScreenHeight(int screenHeight) {
  const int pixels = static_cast<int>(std::lround(static_cast<double>(kArtPixelsAtReferenceHeight) *
                                                  screenHeight / kArtReferenceScreenHeight));
  return std::clamp(pixels, kMinArtPixels, kPageSide - 2 * kPadding);
}

struct SvgSpriteTextures::Made {
  std::size_t index = 0;
  ArtResult<RasterImage> raster;
  std::vector<std::uint8_t> runs;  // the stored form, when a cache file is kept
};

struct SvgSpriteTextures::Work {
  const SvgArt* art = nullptr;
  int longestSide = 0;
  bool squeeze = false;
  std::vector<std::string> names;
  std::mutex mutex;
  std::condition_variable finishedOne;
  // Per drawing: taken by a thread (or this one), so each is rasterised once.
  std::vector<std::uint8_t> taken;
  std::size_t cursor = 0;
  std::vector<Made> finished;
  bool stop = false;

  Made Rasterise(std::size_t index) const {
    Made made;
    made.index = index;
    made.raster = art->Rasterise(names[index], longestSide);
    if (squeeze && made.raster.ok()) {
      made.runs = art_atlas_cache::Squeeze(made.raster.value->argb);
    }
    return made;
  }
  // The next drawing nobody has taken, taken; none once all are.
  std::optional<std::size_t> TakeNext() {
    while (cursor < taken.size() && taken[cursor] != 0) {
      ++cursor;
    }
    if (stop || cursor == taken.size()) {
      return std::nullopt;
    }
    taken[cursor] = 1;
    return cursor;
  }
  void Run() {
    // Below the game's thread: on a machine with one core the frames come first.
    SDL_SetThreadPriority(SDL_THREAD_PRIORITY_LOW);
    for (;;) {
      std::optional<std::size_t> index;
      {
        const std::lock_guard lock(mutex);
        index = TakeNext();
      }
      if (!index) {
        return;
      }
      Made made = Rasterise(*index);
      {
        const std::lock_guard lock(mutex);
        finished.push_back(std::move(made));
      }
      finishedOne.notify_all();
    }
  }
};

SvgSpriteTextures::SvgSpriteTextures(SDL_Renderer* renderer, const SvgArt& art, int longestSide,
                                     std::filesystem::path cacheFile)
    : renderer_(renderer),
      art_(art),
      longestSide_(longestSide),
      cacheFile_(std::move(cacheFile)),
      work_(std::make_unique<Work>()) {
  work_->art = &art_;
  work_->longestSide = longestSide;
  work_->squeeze = !cacheFile_.empty();
  work_->names = art_.Names();
  work_->taken.assign(work_->names.size(), 0);

  // The key covers every drawing's text with its colours filled in, so a changed drawing or
  // palette, an added or removed drawing, or another pixel size makes another key.
  art_atlas_cache::Hasher key;
  key.Add(kPackingVersion);
  key.Add(static_cast<std::uint64_t>(longestSide));
  std::vector<std::optional<RasterSize>> sizes;
  sizes.reserve(work_->names.size());
  for (std::size_t i = 0; i < work_->names.size(); ++i) {
    const std::string& name = work_->names[i];
    key.Add(name);
    ArtResult<std::string> source = art_.Source(name);
    key.Add(source.ok() ? *source.value : "!" + source.error);
    Placed& placed = sprites_[name];
    placed.index = i;
    byIndex_.push_back(&placed);
    sizes.push_back(source.ok() ? SvgArt::SizeOf(*source.value, longestSide) : std::nullopt);
    if (!sizes.back()) {
      // Known without rasterising: no source, or no size to rasterise it at.
      const std::string error =
          source.ok() ? art_.Rasterise(name, longestSide).error : source.error;
      Log().warn("Sprite \"{}\" is drawn as a placeholder: {}", name, error);
      reported_.insert(name);
      placed.state = State::Failed;
      work_->taken[i] = 1;
      ++settledCount_;
      toCache_.failed.push_back({name, error});
    } else {
      placed.w = sizes.back()->width;
      placed.h = sizes.back()->height;
      placed.slotW = placed.w + kSizeSlack;
      placed.slotH = placed.h + kSizeSlack;
    }
  }
  cacheKey_ = key.Value();

  if (!cacheFile_.empty()) {
    std::string why;
    if (std::optional<art_atlas_cache::Content> content =
            art_atlas_cache::Read(cacheFile_, cacheKey_, &why)) {
      fromCache_ = FillFromCache(*content);
      if (!fromCache_) {
        why = "\"" + cacheFile_.string() + "\" does not match the drawings";
      }
    }
    if (fromCache_) {
      cacheDone_ = true;
      Log().info("Art: {} drawings at {} px read from {} into {} atlas page(s)", cachedLeft_,
                 longestSide, cacheFile_.string(), pages_.size());
      return;
    }
    Log().info("Art: the drawings are rasterised as they are shown ({})", why);
  }
  LayOut();
}

// The pages laid out from the stored sizes and filled from the stored pixels. False, with
// nothing kept, when the file does not hold exactly the drawings of the folder.
bool SvgSpriteTextures::FillFromCache(art_atlas_cache::Content& content) {
  std::size_t matched = 0;
  for (const art_atlas_cache::PackedDrawing& drawing : content.drawings) {
    const auto found = sprites_.find(drawing.name);
    if (found == sprites_.end() || found->second.state != State::Waiting ||
        drawing.width > found->second.slotW || drawing.height > found->second.slotH) {
      return false;
    }
    ++matched;
  }
  std::size_t failedHere = 0;
  for (const auto& [name, placed] : sprites_) {
    failedHere += placed.state == State::Failed ? 1 : 0;
  }
  if (matched + failedHere + content.failed.size() != sprites_.size()) {
    return false;
  }
  for (const art_atlas_cache::FailedDrawing& entry : content.failed) {
    const auto found = sprites_.find(entry.name);
    if (found == sprites_.end() || found->second.state != State::Waiting) {
      return false;
    }
  }
  for (const art_atlas_cache::FailedDrawing& entry : content.failed) {
    Placed& placed = sprites_.find(entry.name)->second;
    Log().warn("Sprite \"{}\" is drawn as a placeholder: {}", entry.name, entry.error);
    reported_.insert(entry.name);
    placed.state = State::Failed;
    work_->taken[placed.index] = 1;
    ++settledCount_;
  }
  // The stored sizes are the rasterised ones: the pages need no room beyond them.
  for (const art_atlas_cache::PackedDrawing& drawing : content.drawings) {
    Placed& placed = sprites_.find(drawing.name)->second;
    placed.w = placed.slotW = drawing.width;
    placed.h = placed.slotH = drawing.height;
  }
  LayOut();
  // Unpacked when first drawn, and the rest a few a frame: the first frame waits only for what
  // it shows.
  for (std::size_t i = 0; i < content.drawings.size(); ++i) {
    Placed& placed = sprites_.find(content.drawings[i].name)->second;
    placed.cached = static_cast<int>(i);
    work_->taken[placed.index] = 1;
  }
  cachedLeft_ = content.drawings.size();
  cached_ = std::move(content);
  toCache_ = {};
  return true;
}

void SvgSpriteTextures::Unpack(Placed& placed) {
  art_atlas_cache::PackedDrawing& drawing =
      cached_.drawings[static_cast<std::size_t>(placed.cached)];
  placed.cached = -1;
  unpackScratch_.resize(static_cast<std::size_t>(drawing.width) *
                        static_cast<std::size_t>(drawing.height));
  const bool unpacked = art_atlas_cache::Unsqueeze(drawing.runs, unpackScratch_);
  drawing.runs = {};
  if (--cachedLeft_ == 0) {
    cached_ = {};
  }
  if (!unpacked) {
    // The checksum held, so the file was written wrong: the drawing is made again instead.
    Log().warn("Sprite \"{}\" in {} cannot be unpacked; rasterised again",
               work_->names[placed.index], cacheFile_.string());
    Take(work_->Rasterise(placed.index));
    return;
  }
  Upload(placed, unpackScratch_.data(), placed.w);
  placed.state = State::Ready;
  ++readyCount_;
  ++settledCount_;
}

// Shelf packing, tallest first: rows of drawings left to right, a new page when one is full;
// each page is made as tall as its rows.
void SvgSpriteTextures::LayOut() {
  std::vector<Placed*> order;
  for (auto& [name, placed] : sprites_) {
    if (placed.state != State::Failed) {
      order.push_back(&placed);
    }
  }
  std::sort(order.begin(), order.end(), [this](const Placed* a, const Placed* b) {
    return a->slotH != b->slotH ? a->slotH > b->slotH
                                : work_->names[a->index] < work_->names[b->index];
  });
  std::vector<int> heights;
  int x = 0;
  int y = 0;
  int rowHeight = 0;
  for (Placed* placed : order) {
    const int w = placed->slotW + kPadding;
    const int h = placed->slotH + kPadding;
    if (heights.empty() || x + w > kPageSide) {
      x = 0;
      y += rowHeight;
      rowHeight = 0;
    }
    if (heights.empty() || y + h > kPageSide) {
      heights.push_back(1);
      x = 0;
      y = 0;
      rowHeight = 0;
    }
    placed->page = static_cast<int>(heights.size()) - 1;
    placed->x = x;
    placed->y = y;
    heights.back() = std::max(heights.back(), std::min(y + h, kPageSide));
    x += w;
    rowHeight = std::max(rowHeight, h);
  }
  for (const int height : heights) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STATIC, kPageSide, height);
    if (texture == nullptr) {
      Log().error("Cannot make an art atlas page: {}", SDL_GetError());
    } else {
      SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    }
    pages_.push_back(Page{texture, kPageSide, height});
  }
}

// The drawing with the rest of its room and its padding cleared, so filtering at its edges
// reads empty pixels whatever the texture held before.
void SvgSpriteTextures::Upload(const Placed& placed, const std::uint32_t* argb, int stride) {
  const Page& page = pages_[static_cast<std::size_t>(placed.page)];
  if (page.texture == nullptr) {
    return;
  }
  const int w = std::min(placed.slotW + kPadding, page.width - placed.x);
  const int h = std::min(placed.slotH + kPadding, page.height - placed.y);
  uploadScratch_.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), 0u);
  for (int row = 0; row < std::min(placed.h, h); ++row) {
    std::memcpy(&uploadScratch_[static_cast<std::size_t>(row) * static_cast<std::size_t>(w)],
                argb + static_cast<std::size_t>(row) * static_cast<std::size_t>(stride),
                static_cast<std::size_t>(std::min(placed.w, w)) * sizeof(std::uint32_t));
  }
  const SDL_Rect rect{placed.x, placed.y, w, h};
  SDL_UpdateTexture(page.texture, &rect, uploadScratch_.data(),
                    w * static_cast<int>(sizeof(std::uint32_t)));
}

void SvgSpriteTextures::Take(Made made) {
  Placed& placed = *byIndex_[made.index];
  if (placed.state != State::Waiting) {
    return;
  }
  const std::string& name = work_->names[made.index];
  ++settledCount_;
  if (!made.raster.ok()) {
    Log().warn("Sprite \"{}\" is drawn as a placeholder: {}", name, made.raster.error);
    reported_.insert(name);
    placed.state = State::Failed;
    if (!cacheFile_.empty()) {
      toCache_.failed.push_back({name, std::move(made.raster.error)});
    }
  } else {
    const RasterImage& image = *made.raster.value;
    if (image.width > placed.slotW || image.height > placed.slotH) {
      // Kept inside its room: beyond it lie its neighbours.
      Log().warn("Sprite \"{}\" rasterised at {}x{}, larger than the {}x{} kept for it; cut", name,
                 image.width, image.height, placed.slotW, placed.slotH);
    }
    placed.w = std::min(image.width, placed.slotW);
    placed.h = std::min(image.height, placed.slotH);
    Upload(placed, image.argb.data(), image.width);
    placed.state = State::Ready;
    ++readyCount_;
    if (!cacheFile_.empty()) {
      if (placed.w != image.width || placed.h != image.height) {
        std::vector<std::uint32_t> cut;
        cut.reserve(static_cast<std::size_t>(placed.w) * static_cast<std::size_t>(placed.h));
        for (int row = 0; row < placed.h; ++row) {
          const auto* from = image.argb.data() + static_cast<std::size_t>(row) * image.width;
          cut.insert(cut.end(), from, from + placed.w);
        }
        made.runs = art_atlas_cache::Squeeze(cut);
      }
      toCache_.drawings.push_back({name, placed.w, placed.h, std::move(made.runs)});
    }
  }
  WriteCacheOnceComplete();
}

void SvgSpriteTextures::TakeFinished() {
  std::vector<Made> finished;
  {
    const std::lock_guard lock(work_->mutex);
    finished.swap(work_->finished);
  }
  for (Made& made : finished) {
    Take(std::move(made));
  }
}

bool SvgSpriteTextures::MakeReady(Placed& placed) {
  if (placed.state == State::Waiting && placed.cached >= 0) {
    Unpack(placed);
  } else if (placed.state == State::Waiting) {
    std::unique_lock lock(work_->mutex);
    if (work_->taken[placed.index] == 0) {
      work_->taken[placed.index] = 1;
      lock.unlock();
      Take(work_->Rasterise(placed.index));
    } else {
      // A thread has it: wait for that one rather than rasterise it twice.
      work_->finishedOne.wait(lock, [this, &placed] {
        return std::any_of(work_->finished.begin(), work_->finished.end(),
                           [&placed](const Made& made) { return made.index == placed.index; });
      });
      lock.unlock();
      TakeFinished();
    }
  }
  return placed.state == State::Ready;
}

void SvgSpriteTextures::StartThreads() {
  // From the cache, every drawing is unpacked here; none is left for a thread.
  if (!threads_.empty() || fromCache_ || settledCount_ == sprites_.size()) {
    return;
  }
  const unsigned count =
      std::clamp(std::thread::hardware_concurrency(), 2u, kRasterThreads + 1) - 1;
  try {
    for (unsigned i = 0; i < count; ++i) {
      threads_.emplace_back([work = work_.get()] { work->Run(); });
    }
  } catch (const std::system_error& error) {
    // No thread to spare: the drawings are rasterised as they are shown.
    Log().debug("Rasterising on fewer threads: {}", error.what());
  }
}

void SvgSpriteTextures::StopThreads() {
  {
    const std::lock_guard lock(work_->mutex);
    work_->stop = true;
  }
  for (std::thread& thread : threads_) {
    thread.join();
  }
  threads_.clear();
  const std::lock_guard lock(work_->mutex);
  work_->stop = false;
}

void SvgSpriteTextures::WriteCacheOnceComplete() {
  if (settledCount_ != sprites_.size() || cacheDone_) {
    return;
  }
  cacheDone_ = true;
  Log().info("Art: {} drawings rasterised at {} px into {} atlas page(s)", readyCount_,
             longestSide_, pages_.size());
  if (cacheFile_.empty()) {
    return;
  }
  std::string why;
  if (!art_atlas_cache::Write(cacheFile_, cacheKey_, toCache_, &why)) {
    Log().warn("The packed art is not kept for the next start: {}", why);
  }
  toCache_ = {};
}

void SvgSpriteTextures::BeginFrame() {
  if (!threads_.empty()) {
    TakeFinished();
  }
  for (std::size_t n = 0; framesSeen_ && n < kUnpackPerFrame && cachedLeft_ > 0; ++n) {
    while (byIndex_[unpackCursor_]->cached < 0) {
      ++unpackCursor_;
    }
    Unpack(*byIndex_[unpackCursor_]);
  }
}

void SvgSpriteTextures::EndFrame() {
  if (!framesSeen_) {
    framesSeen_ = true;
    StartThreads();
  }
}

void SvgSpriteTextures::Finish() {
  StartThreads();
  for (Placed* placed : byIndex_) {
    MakeReady(*placed);
  }
  TakeFinished();
}

SvgSpriteTextures::~SvgSpriteTextures() {
  StopThreads();
  for (const Page& page : pages_) {
    if (page.texture != nullptr) {
      SDL_DestroyTexture(page.texture);
    }
  }
  for (const auto& [name, placed] : sprites_) {
    for (const Sharper& sharper : placed.sharper) {
      if (sharper.texture != nullptr) {
        SDL_DestroyTexture(sharper.texture);
      }
    }
  }
}

std::size_t SvgSpriteTextures::SharperRasterCount() const {
  std::size_t count = 0;
  for (const auto& [name, placed] : sprites_) {
    count += placed.sharper.size();
  }
  return count;
}

const SvgSpriteTextures::Sharper& SvgSpriteTextures::SharperRaster(const std::string& name,
                                                                   Placed& placed,
                                                                   int longestSide) {
  for (const Sharper& sharper : placed.sharper) {
    if (sharper.longestSide == longestSide) {
      return sharper;
    }
  }
  Sharper made{longestSide, nullptr, 0, 0};
  ArtResult<RasterImage> raster = art_.Rasterise(name, longestSide);
  if (!raster.ok()) {
    Log().warn("Sprite \"{}\" cannot be rasterised at {} px: {}", name, longestSide, raster.error);
  } else {
    made.w = raster.value->width;
    made.h = raster.value->height;
    made.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     made.w, made.h);
    if (made.texture == nullptr) {
      Log().warn("Cannot make a {} px texture for sprite \"{}\": {}", longestSide, name,
                 SDL_GetError());
    } else {
      SDL_UpdateTexture(made.texture, nullptr, raster.value->argb.data(),
                        made.w * static_cast<int>(sizeof(std::uint32_t)));
      SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
      Log().debug("Sprite \"{}\" rasterised again at {} px for its size on screen", name,
                  longestSide);
    }
  }
  placed.sharper.push_back(made);
  return placed.sharper.back();
}

SvgSpriteTextures::Source SvgSpriteTextures::SourceFor(const std::string& name, Placed& placed,
                                                       const SpriteCommand& command) {
  const float scale = std::max(command.dest.width / static_cast<float>(placed.w),
                               command.dest.height / static_cast<float>(placed.h));
  const int packedSide = std::max(placed.w, placed.h);
  if (scale > kSharperRasterAbove) {
    // Powers of two of the packed size, so a sprite that grows in a tween makes few rasters.
    int side = packedSide;
    while (static_cast<float>(side) < scale * static_cast<float>(packedSide) &&
           side < kMaxSharperSide) {
      side *= 2;
    }
    side = std::min(side, kMaxSharperSide);
    if (side > packedSide) {
      const Sharper& sharper = SharperRaster(name, placed, side);
      if (sharper.texture != nullptr) {
        return Source{sharper.texture, 0.0f, 0.0f, 1.0f, 1.0f};
      }
    }
  }
  const Page& page = pages_[placed.page];
  const float pw = static_cast<float>(page.width);
  const float ph = static_cast<float>(page.height);
  return Source{page.texture, static_cast<float>(placed.x) / pw, static_cast<float>(placed.y) / ph,
                static_cast<float>(placed.x + placed.w) / pw,
                static_cast<float>(placed.y + placed.h) / ph};
}

void SvgSpriteTextures::AddVertex(const SpriteCommand& command, const Source& source,
                                  Vec2 imagePoint, Vec2 texturePoint) {
  const Color::Bytes bytes = command.tint.ToBytes();
  const Vec2 screen = SpritePointToScreen(command, imagePoint.x, imagePoint.y);
  const float u = std::clamp(texturePoint.x, 0.0f, 1.0f);
  const float v = std::clamp(texturePoint.y, 0.0f, 1.0f);
  vertices_.push_back(SDL_Vertex{SDL_FPoint{screen.x, screen.y},
                                 SDL_Color{bytes.r, bytes.g, bytes.b, bytes.a},
                                 SDL_FPoint{source.u0 + u * (source.u1 - source.u0),
                                            source.v0 + v * (source.v1 - source.v0)}});
}

bool SvgSpriteTextures::Draw(const SpriteCommand& command) {
  const auto found = sprites_.find(command.sprite);
  if (found == sprites_.end() || !MakeReady(found->second) ||
      pages_[static_cast<std::size_t>(found->second.page)].texture == nullptr) {
    if (reported_.insert(command.sprite).second) {
      Log().warn("Sprite \"{}\" has no drawing; drawn as a placeholder", command.sprite);
    }
    return false;
  }
  const PlaceholderGeometry geometry = BuildPlaceholderGeometry(command);
  if (geometry.body.empty()) {
    return true;
  }
  const Source source = SourceFor(found->first, found->second, command);
  // The picture moves by minus the texture offset and wraps inside the sprite's box: image
  // point (u, v) shows the picture's point (u + x, v - y), each wrapped into 0..1. The seams
  // where the wrap happens split the body into pieces, each drawn from one stretch of the
  // picture.
  const float seamU = WrapUnit(-command.textureOffset.x);
  const float seamV = WrapUnit(command.textureOffset.y);
  vertices_.clear();
  for (std::size_t t = 0; t + 2 < geometry.body.size(); t += 3) {
    const std::array<Vec2, 3> triangle{ScreenToSpritePoint(command, geometry.body[t]),
                                       ScreenToSpritePoint(command, geometry.body[t + 1]),
                                       ScreenToSpritePoint(command, geometry.body[t + 2])};
    for (const bool beforeSeamU : {false, true}) {
      if (beforeSeamU && seamU <= 0.0f) {
        continue;
      }
      for (const bool beforeSeamV : {false, true}) {
        if (beforeSeamV && seamV <= 0.0f) {
          continue;
        }
        pieces_.assign(triangle.begin(), triangle.end());
        ClipPiece(pieces_, 0, seamU, beforeSeamU);
        ClipPiece(pieces_, 1, seamV, beforeSeamV);
        const Vec2 shift{beforeSeamU ? 1.0f - seamU : -seamU, beforeSeamV ? 1.0f - seamV : -seamV};
        for (std::size_t i = 2; i < pieces_.size(); ++i) {
          for (const Vec2& p : {pieces_[0], pieces_[i - 1], pieces_[i]}) {
            AddVertex(command, source, p, p + shift);
          }
        }
      }
    }
  }
  if (!vertices_.empty()) {
    SDL_RenderGeometry(renderer_, source.texture, vertices_.data(),
                       static_cast<int>(vertices_.size()), nullptr, 0);
  }
  return true;
}

}  // namespace engine
