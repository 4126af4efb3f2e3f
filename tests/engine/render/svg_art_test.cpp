/*
 * Tests SVG drawings from the folder on disk to the pixels on screen. SvgArt is checked directly
 * first: it fills palette colours into a drawing's text, rasterises it, and reports failures by
 * file name. The renderer tests then write drawings to a temporary folder, open an offscreen
 * SdlRenderer on it, draw a frame and probe single pixels of the screenshot. Between them they
 * cover placeholders for absent or broken drawings, rasterising on first use, the packed cache
 * file, flips, turns, scrolling and sharper rasters for large sprites. The last test runs the
 * game's own art folder through the same path.
 */
#include "engine/render/svg_art.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "../core/log_capture.h"
#include "../device/test_files.h"
#include "engine/render/draw_list.h"
#include "engine/render/placeholder_style.h"
#include "engine/render/sdl_renderer.h"
#include "engine/render/svg_sprites.h"
#include "support/screen_picture.h"

namespace engine {
namespace {

using screentest::Near;
using screentest::Picture;
using screentest::ShotPath;
using testing::LogCapture;
using testing::TempFolder;
using testing::WriteText;

// The background must differ clearly from every drawing colour used here, so that a pixel where
// nothing was drawn can be told apart.
constexpr Color kClear = Color::FromBytes(20, 20, 24, 255);
constexpr Color kDrawn =
    Color::FromBytes(16, 160, 64, 255);  // "#10A040", the test palette's "leaf"

// The rectangle covers the whole viewBox, so any probe inside the sprite's box sees the fill. The
// fill is pasted in as is, which lets a test pass a palette name in double braces or deliberately
// broken text.
std::string Square(const std::string& fill) {
  return R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"><rect x="0" y="0" )"
         R"(width="10" height="10" fill=")" +
         fill + R"("/></svg>)";
}

// GoogleTest makes a new fixture for each test, so files a test overwrites or adds don't reach the
// next one. Leaf_Tile counts as one drawing in every DrawingCount expectation below.
class ArtFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteText(folder_.Path() / "palette.json", R"({"leaf": "#10A040", "ink": "#202020"})");
    WriteText(folder_.Path() / "Leaf_Tile.svg", Square("{{leaf}}"));
  }
  TempFolder folder_;
};

TEST_F(ArtFolder, SourceTakesItsColoursFromThePalette) {
  const SvgArt art = SvgArt::Open(folder_.Path());
  ASSERT_TRUE(art.Has("Leaf_Tile"));
  // The palette sits in the same folder but must not be listed as a drawing.
  EXPECT_FALSE(art.Has("palette"));
  const ArtResult<std::string> source = art.Source("Leaf_Tile");
  ASSERT_TRUE(source.ok()) << source.error;
  EXPECT_NE(source.value->find("fill=\"#10A040\""), std::string::npos);
  EXPECT_EQ(source.value->find("{{"), std::string::npos);
}

// Each case needs two things in the error: the name of the drawing's file and the reason. The
// files of earlier cases stay in the folder, so the message must also pick out the right one among
// several bad drawings.
TEST_F(ArtFolder, BadDrawingsFailNamingTheFile) {
  struct Case {
    const char* name;
    std::string text;
    const char* says;
  };
  const Case cases[] = {
      {"Unknown_Colour", Square("{{sky}}"), "\"sky\" is not in the palette"},
      {"Unclosed", Square("{{leaf"), "never closed"},
      {"Not_Svg", "just some words", "not an SVG"},
      {"Empty_Svg", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10"></svg>)",
       "draws nothing"},
      {"Broken_Svg", "<svg <<<< garbage", "cannot be rasterised"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteText(folder_.Path() / (std::string(c.name) + ".svg"), c.text);
    // Opened inside the loop, after the case's file is written, so that the folder is read with
    // that file in it.
    const SvgArt art = SvgArt::Open(folder_.Path());
    const ArtResult<RasterImage> raster = art.Rasterise(c.name, 16);
    ASSERT_FALSE(raster.ok());
    EXPECT_NE(raster.error.find(std::string(c.name) + ".svg"), std::string::npos) << raster.error;
    EXPECT_NE(raster.error.find(c.says), std::string::npos) << raster.error;
  }
}

// "green" is not a hex colour, so the palette as a whole is unusable. The capture has to exist
// before Open, since that is when the line is logged. The later error must point at the palette
// and not only at the drawing, because that is the file to mend.
TEST_F(ArtFolder, BadPaletteIsLoggedAndNamedByEveryDrawingThatNeedsIt) {
  WriteText(folder_.Path() / "palette.json", R"({"leaf": "green"})");
  LogCapture log;
  const SvgArt art = SvgArt::Open(folder_.Path());
  EXPECT_TRUE(log.Contains("palette.json"));
  const ArtResult<std::string> source = art.Source("Leaf_Tile");
  ASSERT_FALSE(source.ok());
  EXPECT_NE(source.error.find("palette.json"), std::string::npos) << source.error;
}

// The requested size goes to the longer side, here the width, and the other side follows the
// viewBox: 64 * 10 / 40 = 16.
TEST_F(ArtFolder, RasterKeepsTheViewBoxProportions) {
  WriteText(folder_.Path() / "Wide.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 40 10">)"
            R"(<rect width="40" height="10" fill="{{ink}}"/></svg>)");
  const SvgArt art = SvgArt::Open(folder_.Path());
  const ArtResult<RasterImage> raster = art.Rasterise("Wide", 64);
  ASSERT_TRUE(raster.ok()) << raster.error;
  EXPECT_EQ(raster.value->width, 64);
  EXPECT_EQ(raster.value->height, 16);
}

// The size is a tenth of the window height with a floor of 32 pixels. The default test window is
// 100 high, which would give 10, so those tests work with 32-pixel rasters.
TEST(ArtScale, DrawingsFollowTheWindowHeight) {
  EXPECT_EQ(ArtPixelsForScreenHeight(1280), 128);
  EXPECT_EQ(ArtPixelsForScreenHeight(2560), 256);
  EXPECT_EQ(ArtPixelsForScreenHeight(10), 32);  // never unreadably small
}

class ArtInTheRenderer : public ArtFolder {
 protected:
  // The override hides the base SetUp, which must still run to write the palette and Leaf_Tile.
  // SDL reads the driver variable when its video part starts, so it is set before any renderer is
  // created; the last argument replaces a value already in the environment.
  void SetUp() override {
    ArtFolder::SetUp();
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
  }

  // Uses EXPECT because ASSERT can't be used in a function that returns a value. On failure the
  // caller gets a null pointer, so tests assert on the result before using it.
  std::unique_ptr<SdlRenderer> Open(int height = 100) {
    SdlRendererOptions options;
    options.size = {200, height};
    options.artFolder = folder_.Path().string();
    options.artCacheFolder = cacheFolder_.empty() ? std::string() : cacheFolder_.string();
    RenderStatus status = RenderStatus::Ok();
    auto renderer = SdlRenderer::Create(options, status);
    EXPECT_TRUE(renderer != nullptr) << status.error();
    return renderer;
  }

  // The boxes span x 10..90 and 110..190, both y 10..90. Their centres are (50, 50) and (150, 50),
  // the points most tests probe.
  static DrawList TwoSprites(const std::string& left, const std::string& right) {
    DrawList list;
    SpriteCommand a;
    a.sprite = left;
    a.dest = {10, 10, 80, 80};
    list.AddSprite({}, a);
    SpriteCommand b;
    b.sprite = right;
    b.dest = {110, 10, 80, 80};
    list.AddSprite({}, b);
    return list;
  }

  // The screenshot is requested before the frame starts and read back only after EndFrame has
  // returned. Drawing goes through the full BeginFrame, Submit, EndFrame order, so each call also
  // counts as one frame for the lazy loading of drawings.
  static Picture Frame(SdlRenderer& renderer, const DrawList& list, const std::string& name) {
    const std::string path = ShotPath(name);
    EXPECT_TRUE(renderer.RequestScreenshot(path).ok());
    renderer.BeginFrame(kClear);
    renderer.Submit(list);
    EXPECT_TRUE(renderer.EndFrame().ok());
    return Picture(path);
  }

  // Read on each call of Open, so a cache test sets it before its first renderer.
  std::filesystem::path cacheFolder_;
};

TEST_F(ArtInTheRenderer, DrawingIsUsedAndMissingOneFallsBackWithOneLogLine) {
  LogCapture log;
  auto renderer = Open();
  ASSERT_TRUE(renderer);
  const DrawList list = TwoSprites("Leaf_Tile", "Nowhere_Drawn");
  Frame(*renderer, list, "svg_art_first");
  // Two sprites were shown but only one has a drawing; the placeholder doesn't count.
  EXPECT_EQ(renderer->DrawingCount(), 1u);
  const Picture picture = Frame(*renderer, list, "svg_art_second");
  ASSERT_TRUE(picture.Loaded());
  // The drawing's colour fills its box (the placeholder would be the name's hashed colour).
  EXPECT_TRUE(Near(picture.At(50, 50), kDrawn));
  // A second probe near the box's bottom-left corner shows that the drawing fills the box and not
  // just its middle.
  EXPECT_TRUE(Near(picture.At(20, 80), kDrawn));
  // Guards the probes above: if the hashed placeholder colour were close to the drawing's, they
  // would pass without any drawing. The wide tolerance of 20 keeps the two well apart.
  EXPECT_FALSE(Near(PlaceholderColor("Leaf_Tile").ToBytes(), kDrawn, 20));
  // The missing one is today's placeholder, its body near the bottom-right corner.
  EXPECT_TRUE(Near(picture.At(180, 80), PlaceholderColor("Nowhere_Drawn")));
  EXPECT_TRUE(log.Contains("\"Nowhere_Drawn\" has no drawing"));
}

// Two sprites over three frames ask for the same name six times, and one line is expected. The
// capture starts after Open so that lines logged at startup don't enter the count.
TEST_F(ArtInTheRenderer, MissingSpriteIsLoggedOnceOverManyFrames) {
  auto renderer = Open();
  ASSERT_TRUE(renderer);
  LogCapture log;
  const DrawList list = TwoSprites("Nowhere_Drawn", "Nowhere_Drawn");
  for (int frame = 0; frame < 3; ++frame) {
    renderer->BeginFrame(kClear);
    renderer->Submit(list);
    renderer->EndFrame();
  }
  EXPECT_EQ(log.Count(), 1u);
  EXPECT_TRUE(log.Contains("Nowhere_Drawn"));
}

TEST_F(ArtInTheRenderer, BadDrawingFallsBackWithAMessageNamingTheFile) {
  WriteText(folder_.Path() / "Broken.svg", "<svg <<<< garbage");
  LogCapture log;
  auto renderer = Open();
  ASSERT_TRUE(renderer);
  EXPECT_TRUE(log.Contains("Broken.svg"));
  // Finishes all loading before the count is taken, so that any line logged later must come from
  // drawing the frame.
  renderer->FinishDrawings();
  const std::size_t linesAtLoad = log.Count();
  const Picture picture = Frame(*renderer, TwoSprites("Broken", "Leaf_Tile"), "svg_art_broken");
  ASSERT_TRUE(picture.Loaded());
  // Probed near the bottom-right, away from the marker in the placeholder's top-left corner.
  EXPECT_TRUE(Near(picture.At(80, 80), PlaceholderColor("Broken")));
  EXPECT_TRUE(Near(picture.At(150, 50), kDrawn));
  // Already reported at load: drawing it adds no second line.
  EXPECT_EQ(log.Count(), linesAtLoad);
}

// A drawing is rasterised when it is first shown: the first frame waits for its own drawings
// only, and the rest come in behind it.
TEST_F(ArtInTheRenderer, TheFirstFrameRasterisesWhatItShows) {
  for (const char* name : {"Other_A", "Other_B", "Other_C"}) {
    WriteText(folder_.Path() / (std::string(name) + ".svg"), Square("{{ink}}"));
  }
  auto renderer = Open();
  ASSERT_TRUE(renderer);
  // Opening the renderer alone rasterises nothing.
  EXPECT_EQ(renderer->DrawingCount(), 0u);
  const Picture picture = Frame(*renderer, TwoSprites("Leaf_Tile", "Other_B"), "svg_art_lazy");
  EXPECT_EQ(renderer->DrawingCount(), 2u);
  EXPECT_TRUE(Near(picture.At(50, 50), kDrawn));
  EXPECT_TRUE(Near(picture.At(150, 50), Color::FromBytes(32, 32, 32, 255)));
  renderer->FinishDrawings();
  // Leaf_Tile and the three Other drawings.
  EXPECT_EQ(renderer->DrawingCount(), 4u);
}

// The packed drawings are kept in the data folder: a second start reads them instead of
// rasterising, and draws the same picture.
TEST_F(ArtInTheRenderer, ASecondStartReadsThePackedDrawings) {
  TempFolder data;
  cacheFolder_ = data.Path();
  WriteText(folder_.Path() / "Ink_Dot.svg", Square("{{ink}}"));
  {
    // The block destroys the first renderer before the cache file is looked for and before the
    // folder changes.
    auto first = Open();
    ASSERT_TRUE(first);
    first->FinishDrawings();
  }
  const std::filesystem::path cache = data.Path() / kArtAtlasCacheFile;
  ASSERT_TRUE(std::filesystem::exists(cache));

  // One added file is enough to make the packed drawings out of date, so the next start must not
  // use them.
  WriteText(folder_.Path() / "Unseen.svg", Square("{{ink}}"));
  {
    // The new drawing makes a new cache; this start leaves it complete.
    auto remade = Open();
    EXPECT_FALSE(remade->DrawingsFromCache());
    remade->FinishDrawings();
  }
  // Nothing in the folder has changed since the remade cache, so this start may take everything
  // from it. There are three drawings by now: Leaf_Tile, Ink_Dot and Unseen.
  auto second = Open();
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->DrawingsFromCache());
  const Picture picture = Frame(*second, TwoSprites("Leaf_Tile", "Ink_Dot"), "svg_art_cached");
  EXPECT_TRUE(Near(picture.At(50, 50), kDrawn));
  EXPECT_TRUE(Near(picture.At(150, 50), Color::FromBytes(32, 32, 32, 255)));
  // The drawing not shown comes in behind the first frame, unpacked, not rasterised.
  EXPECT_EQ(second->DrawingCount(), 2u);
  // An empty list shows nothing, yet the frame still brings in the drawing that was waiting,
  // taking the count from 2 to 3.
  Frame(*second, DrawList(), "svg_art_cached_later");
  EXPECT_EQ(second->DrawingCount(), 3u);
}

// The cache is made again when the drawings or the window's size change, or when it is damaged;
// the picture always follows the drawings as they are now.
TEST_F(ArtInTheRenderer, APackedAtlasOfOtherDrawingsOrDamagedIsMadeAgain) {
  TempFolder data;
  cacheFolder_ = data.Path();
  const std::filesystem::path cache = data.Path() / kArtAtlasCacheFile;
  constexpr Color kSky = Color::FromBytes(48, 96, 224, 255);
  // change runs once a valid cache is known to exist. height is the window height for the start
  // that follows, and leaf is the colour Leaf_Tile must then show, which proves that stale pixels
  // were not reused.
  struct Case {
    const char* name;
    std::function<void()> change;
    int height;
    Color leaf;
  };
  const Case cases[] = {
      {"a colour of the palette changed",
       [this] {
         WriteText(folder_.Path() / "palette.json", R"({"leaf": "#3060E0", "ink": "#202020"})");
       },
       100, kSky},
      {"a drawing changed",
       [this] { WriteText(folder_.Path() / "Leaf_Tile.svg", Square("{{ink}}")); }, 100,
       Color::FromBytes(32, 32, 32, 255)},
      {"a drawing added", [this] { WriteText(folder_.Path() / "New_One.svg", Square("{{leaf}}")); },
       100, kDrawn},
      {"another window height", [] {}, 600, kDrawn},
      {"the file damaged",
       [&cache] {
         // Opening for both reading and writing keeps the contents; writing alone would empty the
         // file. One byte near the end is overwritten, so the length stays the same and only a
         // look at the contents can reveal the damage.
         std::fstream file(cache, std::ios::in | std::ios::out | std::ios::binary);
         file.seekp(-7, std::ios::end);
         file.put('\x5a');
       },
       100, kDrawn},
      {"the file cut short",
       [&cache] { std::filesystem::resize_file(cache, std::filesystem::file_size(cache) / 2); },
       100, kDrawn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the folder back to its starting state, undoing the previous case. Removing New_One.svg
    // is harmless when it isn't there.
    WriteText(folder_.Path() / "palette.json", R"({"leaf": "#10A040", "ink": "#202020"})");
    WriteText(folder_.Path() / "Leaf_Tile.svg", Square("{{leaf}}"));
    std::filesystem::remove(folder_.Path() / "New_One.svg");
    // The unnamed renderer lives only until the end of the statement, so it is gone before the
    // next line opens another.
    Open()->FinishDrawings();
    // The later check that nothing came from the cache means something only if the cache was
    // usable just before the change.
    ASSERT_TRUE(Open()->DrawingsFromCache()) << "the unchanged art reads from the file";

    c.change();
    // Starts after the change, so the line naming the cache file must come from the start that
    // rejects it.
    LogCapture log;
    auto renderer = Open(c.height);
    ASSERT_TRUE(renderer);
    EXPECT_FALSE(renderer->DrawingsFromCache()) << "nothing is taken from the file";
    EXPECT_TRUE(log.Contains(cache.string()));
    SpriteCommand sprite;
    sprite.sprite = "Leaf_Tile";
    sprite.dest = {10, 10, 80, 80};
    DrawList list;
    list.AddSprite({}, sprite);
    const Picture picture = Frame(*renderer, list, "svg_art_remade");
    EXPECT_TRUE(Near(picture.At(50, 50), c.leaf, 6));
    // All drawings have to be finished and the renderer destroyed before the next start is tested.
    // That start uses the same height, since a cache made for another window size is refused.
    renderer->FinishDrawings();
    renderer.reset();
    EXPECT_TRUE(Open(c.height)->DrawingsFromCache()) << "made again for the next start";
  }
}

// The drawing turns and flips with the sprite: its left half is red, its right half leaf.
TEST_F(ArtInTheRenderer, DrawingFollowsFlipAndRotation) {
  WriteText(folder_.Path() / "palette.json", R"({"leaf": "#10A040", "red": "#E01E1E"})");
  WriteText(folder_.Path() / "Halves.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
            R"(<rect width="5" height="10" fill="{{red}}"/>)"
            R"(<rect x="5" width="5" height="10" fill="{{leaf}}"/></svg>)");
  constexpr Color kRed = Color::FromBytes(224, 30, 30, 255);
  // In the clockwise quarter turn the left edge becomes the top one, so the red half is expected
  // at y 25 and the leaf half at y 75.
  struct Case {
    const char* name;
    bool flipX;
    float rotation;
    int redX, redY, leafX, leafY;  // points inside the 80x80 box at (10, 10)
  };
  const Case cases[] = {
      {"plain", false, 0.0f, 25, 50, 75, 50},
      {"flipped", true, 0.0f, 75, 50, 25, 50},
      {"turned a quarter clockwise", false, 90.0f, 50, 25, 50, 75},
  };
  auto renderer = Open();
  ASSERT_TRUE(renderer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList list;
    SpriteCommand sprite;
    sprite.sprite = "Halves";
    sprite.dest = {10, 10, 80, 80};
    sprite.flipX = c.flipX;
    sprite.rotationDegrees = c.rotation;
    list.AddSprite({}, sprite);
    const Picture picture = Frame(*renderer, list, "svg_art_halves");
    ASSERT_TRUE(picture.Loaded());
    EXPECT_TRUE(Near(picture.At(c.redX, c.redY), kRed, 6));
    EXPECT_TRUE(Near(picture.At(c.leafX, c.leafY), kDrawn, 6));
  }
}

// A scrolled texture: the picture moves by minus the offset and wraps inside the box. Halves
// is red on the left and leaf on the right; Bands is red on top and leaf below.
TEST_F(ArtInTheRenderer, DrawingFollowsTheTextureOffset) {
  WriteText(folder_.Path() / "palette.json", R"({"leaf": "#10A040", "red": "#E01E1E"})");
  WriteText(folder_.Path() / "Halves.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
            R"(<rect width="5" height="10" fill="{{red}}"/>)"
            R"(<rect x="5" width="5" height="10" fill="{{leaf}}"/></svg>)");
  WriteText(folder_.Path() / "Bands.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 10">)"
            R"(<rect width="10" height="5" fill="{{red}}"/>)"
            R"(<rect y="5" width="10" height="5" fill="{{leaf}}"/></svg>)");
  constexpr Color kRed = Color::FromBytes(224, 30, 30, 255);
  // Probe columns translate to picture positions as (x - 10) / 80. Column 50 is the first one
  // right of the middle, so unscrolled it already shows leaf.
  struct Probe {
    int x, y;  // inside the 80x80 box at (10, 10)
    bool red;
  };
  struct Case {
    const char* name;
    const char* sprite;
    Vec2 offset;
    float fill;
    Probe probes[3];
  };
  // The colour at a probe is the picture's colour at its position plus the offset, wrapped to
  // 0..1. With an offset of 0.25, x 84 is at 0.925, which becomes 1.175 and wraps to 0.175, red.
  // Vertically the offset is subtracted, as y counts up: y 16 is at 0.075, which becomes -0.175
  // and wraps to 0.825, leaf. The half-filled case cuts the picture instead of squeezing it: x 45
  // gives 0.4375 + 0.5, leaf, while a squeezed picture would show red there.
  const Case cases[] = {
      {"no offset",
       "Halves",
       {0.0f, 0.0f},
       1.0f,
       {{20, 50, true}, {50, 50, false}, {80, 50, false}}},
      {"half a picture right swaps the halves",
       "Halves",
       {0.5f, 0.0f},
       1.0f,
       {{20, 50, false}, {45, 50, false}, {80, 50, true}}},
      {"a quarter: the seam sits a quarter in",
       "Halves",
       {0.25f, 0.0f},
       1.0f,
       {{16, 50, true}, {50, 50, false}, {84, 50, true}}},
      {"whole pictures change nothing",
       "Halves",
       {2.0f, -1.0f},
       1.0f,
       {{20, 50, true}, {50, 50, false}, {80, 50, false}}},
      {"negative offsets wrap the other way",
       "Halves",
       {-0.25f, 0.0f},
       1.0f,
       {{16, 50, false}, {40, 50, true}, {84, 50, false}}},
      {"up by a quarter: y counts up",
       "Bands",
       {0.0f, 0.25f},
       1.0f,
       {{50, 16, false}, {50, 50, true}, {50, 84, false}}},
      {"a half-filled image still scrolls",
       "Halves",
       {0.5f, 0.0f},
       0.5f,
       {{20, 50, false}, {30, 50, false}, {45, 50, false}}},
  };
  auto renderer = Open();
  ASSERT_TRUE(renderer);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawList list;
    SpriteCommand sprite;
    sprite.sprite = c.sprite;
    sprite.dest = {10, 10, 80, 80};
    sprite.textureOffset = c.offset;
    sprite.fillAmount = c.fill;
    list.AddSprite({}, sprite);
    const Picture picture = Frame(*renderer, list, "svg_art_offset");
    ASSERT_TRUE(picture.Loaded());
    for (const Probe& p : c.probes) {
      SCOPED_TRACE(::testing::Message() << "at " << p.x << "," << p.y);
      EXPECT_TRUE(Near(picture.At(p.x, p.y), p.red ? kRed : kDrawn, 6));
    }
  }
  // Where the half fill ends, nothing is drawn.
  DrawList list;
  SpriteCommand sprite;
  sprite.sprite = "Halves";
  sprite.dest = {10, 10, 80, 80};
  sprite.textureOffset = {0.5f, 0.0f};
  sprite.fillAmount = 0.5f;
  list.AddSprite({}, sprite);
  const Picture picture = Frame(*renderer, list, "svg_art_offset");
  EXPECT_TRUE(Near(picture.At(80, 50), kClear, 6));
}

// A sprite shown much larger than the packed raster is drawn from a raster made for its size:
// a thin red line one 32nd of the picture wide stays fully red when shown three times larger
// than the packed 32 pixels (stretched, it would be a blurred half-tone).
TEST_F(ArtInTheRenderer, LargeSpritesAreRasterisedAtTheirShownSize) {
  WriteText(folder_.Path() / "palette.json", R"({"leaf": "#10A040", "red": "#E01E1E"})");
  WriteText(folder_.Path() / "Line.svg",
            R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">)"
            R"(<rect width="64" height="64" fill="{{leaf}}"/>)"
            R"(<rect x="31" width="2" height="64" fill="{{red}}"/></svg>)");
  constexpr Color kRed = Color::FromBytes(224, 30, 30, 255);
  auto renderer = Open();  // a 100-pixel-tall window packs drawings at 32 pixels
  ASSERT_TRUE(renderer);
  const auto draw = [&](float side) {
    DrawList list;
    SpriteCommand sprite;
    sprite.sprite = "Line";
    sprite.dest = {0, 0, side, side};
    list.AddSprite({}, sprite);
    return Frame(*renderer, list, "svg_art_sharp");
  };
  // At 32 pixels the packed raster fits exactly, so this draw must not make a sharper one; the
  // count at the end would show it. The line itself isn't probed here: it covers 15.5 to 16.5,
  // half of each of two pixels.
  const Picture small = draw(32.0f);
  EXPECT_TRUE(Near(small.At(4, 4), kDrawn, 6));
  const Picture large = draw(96.0f);
  ASSERT_TRUE(large.Loaded());
  // At 96 pixels the line covers 31 * 1.5 = 46.5 to 49.5, so pixel 48 lies fully inside it and
  // must be plain red. Pixel 40 is well to its left.
  EXPECT_TRUE(Near(large.At(48, 40), kRed, 12));
  EXPECT_TRUE(Near(large.At(40, 40), kDrawn, 6));
  // One sharper raster, made once and kept: drawing it again makes no other.
  draw(96.0f);
  // A slightly smaller size is served by the raster made for 96, so sizes that vary a little don't
  // each add one.
  draw(90.0f);
  EXPECT_EQ(renderer->SharperRasterCount(), 1u);
}

// The game's own drawings: each one rasterises, and all of them land on a contact sheet PNG
// next to the test program for a person to look over.
TEST(GameArt, EveryDrawingRasterisesAndShowsOnTheContactSheet) {
  const std::filesystem::path folder = std::filesystem::path(WHISKER_SOURCE_DIR) / "assets/art";
  const SvgArt art = SvgArt::Open(folder);
  // Without this an empty or misplaced folder would let the loop below pass without checking
  // anything.
  ASSERT_GT(art.Count(), 0u);
  for (const std::string& name : art.Names()) {
    const ArtResult<RasterImage> raster = art.Rasterise(name, 128);
    // EXPECT lets the loop go on, so one run lists every drawing that fails.
    EXPECT_TRUE(raster.ok()) << raster.error;
  }

  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  constexpr int kCell = 112;
  constexpr int kColumns = 10;
  // Rounds up so that a part-filled last row still gets its space: 23 drawings give (23 + 9) / 10
  // = 3 rows.
  const int rows = static_cast<int>((art.Count() + kColumns - 1) / kColumns);
  SdlRendererOptions options;
  options.size = {kCell * kColumns, kCell * rows};
  options.artFolder = folder.string();
  RenderStatus status = RenderStatus::Ok();
  auto renderer = SdlRenderer::Create(options, status);
  ASSERT_TRUE(renderer != nullptr) << status.error();
  renderer->FinishDrawings();
  // A drawing that fails inside the renderer would be missing from this count even if it
  // rasterised above.
  EXPECT_EQ(renderer->DrawingCount(), art.Count());
  DrawList list;
  int index = 0;
  for (const std::string& name : art.Names()) {
    // Rasterised again only to learn its proportions, so that the sprite's box matches the drawing
    // and doesn't stretch it.
    const ArtResult<RasterImage> raster = art.Rasterise(name, 96);
    ASSERT_TRUE(raster.ok());
    const float w = static_cast<float>(raster.value->width);
    const float h = static_cast<float>(raster.value->height);
    const float x = static_cast<float>((index % kColumns) * kCell);
    const float y = static_cast<float>((index / kColumns) * kCell);
    SpriteCommand sprite;
    sprite.sprite = name;
    // Centres the drawing in a 96-pixel square that starts 4 pixels below the cell's top. A 96 x
    // 24 drawing gets (112 - 96) / 2 = 8 pixels on each side and starts 4 + 36 = 40 pixels down.
    sprite.dest = {x + (kCell - w) / 2, y + 4 + (96 - h) / 2, w, h};
    list.AddSprite({}, sprite);
    TextCommand label;
    label.text = name;
    label.fontSize = 9;
    label.rect = {x, y + kCell - 13, static_cast<float>(kCell), 12};
    label.horizontal = HorizontalAlign::Center;
    list.AddText({}, label);
    ++index;
  }
  const std::string path = ShotPath("art_contact_sheet");
  ASSERT_TRUE(renderer->RequestScreenshot(path).ok());
  renderer->BeginFrame(Color::FromBytes(90, 80, 100, 255));
  renderer->Submit(list);
  ASSERT_TRUE(renderer->EndFrame().ok());
  EXPECT_TRUE(Picture(path).Loaded());
}

}  // namespace
}  // namespace engine
