// The image cache over a game folder on disk. A file rewritten after a
// load tells whether the next load read it again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/image/builtin_bitmaps.hpp"
#include "gfx/image/image_cache.hpp"
#include "gfx/image_test_helpers.hpp"
#include "support/base/temp_dir.hpp"
#include "support/image/bmp_writer.hpp"
#include "support/image/png.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::gfx {
namespace {

using test::TempDir;

// A game folder and its file system; images are PNG files filled with one
// colour, so a pixel tells which version of a file was decoded.
class ImageCacheTest : public testing::Test {
 protected:
  // Opens the game view on the folder that write_image fills, which is how files written or
  // rewritten during a test become visible to the loads.
  ImageCacheTest() {
    dir_.make_dir("game");
    auto view = files_.root_view.open_archive_view("file://" + (dir_ / "game"));
    EXPECT_TRUE(view.has_value());
    files_.game_view = *view;
    files_.saves_in_game_dir = true;
  }

  // The path is relative to the game folder and includes the extension, while the loads name the
  // image without one. Writing to the same path again replaces the file, which the tests use to
  // tell a cached image from a fresh read.
  void write_image(const std::string& path, std::uint32_t width, std::uint32_t height, Pixel colour) {
    const std::vector<std::uint32_t> pixels(std::size_t{width} * height, colour);
    const auto bytes = test::encode_png(test::rgba_png(width, height, pixels)).value();
    dir_.write("game/" + path, std::string(bytes.begin(), bytes.end()));
  }

  // For loads that should succeed: a failure is recorded and gives a null pointer. Tests that
  // expect an error call cache.load themselves.
  std::shared_ptr<Bitmap> load(ImageCache& cache, ImageFolder folder, const std::string& name, bool transparent = true) {
    auto bitmap = cache.load(files_, folder, name, transparent);
    EXPECT_TRUE(bitmap) << error_text(bitmap);
    return bitmap.value_or(nullptr);
  }

  // Declared before files_, so it is destroyed after it and the directory outlives the file system
  // opened on it.
  TempDir dir_;
  vfs::GameFileSystem files_;
};

// Red sits in the low byte and alpha in the high one, so a BMP colour of 0x0000FF is expected as
// kBlue.
constexpr Pixel kRed = 0xFF0000FF;
constexpr Pixel kGreen = 0xFF00FF00;
constexpr Pixel kBlue = 0xFFFF0000;

TEST_F(ImageCacheTest, OneDecodePerKeyWithTransparencyInTheKey) {
  // A budget of 16 MiB, so nothing is evicted here.
  ImageCache cache(1u << 24);
  write_image("CharSet/hero.png", 4, 4, kRed);
  const auto first = load(cache, ImageFolder::CharSet, "hero");
  write_image("CharSet/hero.png", 4, 4, kGreen);
  // The file is green by now, and getting the same bitmap back shows that it was not read again.
  EXPECT_EQ(load(cache, ImageFolder::CharSet, "hero"), first);
  const auto opaque = load(cache, ImageFolder::CharSet, "hero", false);
  EXPECT_NE(opaque, first);
  EXPECT_EQ(opaque->pixel(0, 0), kGreen);
  // Two entries of 4 x 4 pixels at four bytes each: the two transparency settings are counted
  // separately.
  EXPECT_EQ(cache.resident_bytes(), 2u * 64u);
  // The folder's flags: ChipSet images get their cell classes.
  write_image("ChipSet/world.png", 32, 16, kRed);
  // 32 x 16 pixels make two cells of 16 x 16.
  EXPECT_EQ(load(cache, ImageFolder::ChipSet, "world")->tile_classes().size(), 2u);
}

TEST_F(ImageCacheTest, OverBudgetImagesLiveOnWhileHeld) {
  // The image needs 16 x 16 x 4 = 1,024 bytes, far above this budget.
  ImageCache cache(100);
  write_image("Picture/big.png", 16, 16, kRed);
  auto held = load(cache, ImageFolder::Picture, "big");
  EXPECT_EQ(cache.resident_bytes(), 0u);  // at once non-resident
  write_image("Picture/big.png", 16, 16, kGreen);
  // The cache gives up its share of the image but can still find it while someone else owns it.
  // Without that, two different bitmaps of one file could be in use at once.
  EXPECT_EQ(load(cache, ImageFolder::Picture, "big"), held);
  EXPECT_EQ(cache.resident_bytes(), 0u);  // revived, and over budget again
  // Drops the last owner. Nothing keeps the bitmap alive after this, so the next load has to read
  // the file, which is green.
  held.reset();
  EXPECT_EQ(load(cache, ImageFolder::Picture, "big")->pixel(0, 0), kGreen);
}

TEST_F(ImageCacheTest, LeastRecentlyUsedLoseTheirPlace) {
  // Three 40 KiB titles in a 100 KiB budget, held by nobody.
  ImageCache cache(100 * 1024);
  for (const char* name : {"a", "b", "c"}) write_image(std::string("Title/") + name + ".png", 128, 80, kRed);
  for (const char* name : {"a", "b", "c"}) load(cache, ImageFolder::Title, name);
  // 128 x 80 x 4 bytes are 40 KiB, so two titles fit and the third pushed out the first.
  EXPECT_EQ(cache.resident_bytes(), 80u * 1024);
  for (const char* name : {"a", "b", "c"}) write_image(std::string("Title/") + name + ".png", 128, 80, kGreen);
  // A was evicted when C came: it is read again, and B, the oldest, goes.
  EXPECT_EQ(load(cache, ImageFolder::Title, "a")->pixel(0, 0), kGreen);
  // Still the old red copy. This load also makes C more recent than A, so the load of B that
  // follows evicts A and not C.
  EXPECT_EQ(load(cache, ImageFolder::Title, "c")->pixel(0, 0), kRed);
  // B lost its place when A was read again, which is why it comes back green.
  EXPECT_EQ(load(cache, ImageFolder::Title, "b")->pixel(0, 0), kGreen);
  EXPECT_EQ(cache.resident_bytes(), 80u * 1024);
}

TEST_F(ImageCacheTest, ClearKeepsWhatOthersHold) {
  ImageCache cache(1u << 24);
  write_image("CharSet/held.png", 4, 4, kRed);
  write_image("CharSet/loose.png", 4, 4, kRed);
  const auto held = load(cache, ImageFolder::CharSet, "held");
  load(cache, ImageFolder::CharSet, "loose");
  // An empty bitmap is enough as the source, since this test compares only which tile object is
  // returned.
  const Bitmap chipset;
  const auto tile = cache.tile_bitmap("set", chipset, 10000);
  cache.clear();
  EXPECT_EQ(cache.resident_bytes(), 0u);
  write_image("CharSet/held.png", 4, 4, kBlue);
  write_image("CharSet/loose.png", 4, 4, kBlue);
  // The file is blue now, but the bitmap still held is found again after the clear, so its holder
  // and later loads go on sharing one object.
  EXPECT_EQ(load(cache, ImageFolder::CharSet, "held"), held);
  // Clearing took the count to zero although the image lived on; finding it again makes it
  // resident and counts its 64 bytes once more.
  EXPECT_EQ(cache.resident_bytes(), 64u);
  EXPECT_EQ(load(cache, ImageFolder::CharSet, "loose")->pixel(0, 0), kBlue);
  // Tiles behave differently from files: the old tile is still held here, and yet a new one is
  // made after the clear.
  EXPECT_NE(cache.tile_bitmap("set", chipset, 10000), tile);
}

TEST_F(ImageCacheTest, FailuresAreReturnedWarnedOnceAndRememberedUntilClear) {
  ImageCache cache(1u << 24);
  std::vector<std::string> warnings;
  cache.set_log_sink([&](lcf::LogLevel level, std::string_view text) {
    EXPECT_EQ(level, lcf::LogLevel::Warning);
    warnings.emplace_back(text);
  });
  // The name resolves to a file, but its first bytes match no supported format. The .bmp extension
  // does not count in the decision.
  dir_.write("game/Picture/bad.bmp", "GIF89a");
  // Three rounds with both settings: every call returns the error, but each path is warned about
  // just once, whichever setting was tried.
  for (const bool transparent : {true, false, true}) {
    EXPECT_EQ(error_text(cache.load(files_, ImageFolder::Picture, "foo", transparent)),
              decode_text("asset not found in VFS: Picture/foo"));
    EXPECT_EQ(error_text(cache.load(files_, ImageFolder::Picture, "bad", transparent)),
              decode_text("unsupported image magic header"));
  }
  EXPECT_EQ(cache.resident_bytes(), 0u);
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "Picture/foo cannot be loaded (image decode error: asset not found in VFS: Picture/foo); it "
                          "is not tried again until the caches are refreshed",
                          "Picture/bad cannot be loaded (image decode error: unsupported image magic header); it is "
                          "not tried again until the caches are refreshed",
                      }));

  // A mended file is read only once the cache is cleared.
  test::BmpSpec spec;
  spec.width = 1;
  spec.height = 1;
  spec.pixel_data = test::bmp_rows(1, 24, std::vector<std::uint32_t>{0x0000FF});
  const auto bmp = test::write_bmp(spec);
  dir_.write("game/Picture/bad.bmp", std::string(bmp.begin(), bmp.end()));
  // The file is valid by now, so this refusal comes from the remembered failure and not from the
  // disk.
  EXPECT_FALSE(cache.load(files_, ImageFolder::Picture, "bad", true));
  cache.clear();
  EXPECT_EQ(load(cache, ImageFolder::Picture, "bad")->pixel(0, 0), kBlue);
  // Neither the remembered refusal nor the successful load added a warning.
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(ImageCacheTest, SystemNamedOneIsTheBuiltInGraphic) {
  ImageCache cache(1u << 24);
  // A decoy: a file with this very name exists in the game folder, and the name must still lead to
  // the built-in graphic.
  write_image("System/\x01.png", 4, 4, kRed);
  EXPECT_EQ(load(cache, ImageFolder::System, "\x01"), cache.system_graphic());
  // Other System images sample their two colours.
  std::vector<std::uint32_t> pixels(17 * 33, kRed);
  // 32 * 17 is the pixel (0, 32), and 16 further on is (16, 32). An image of 17 x 33 is the
  // smallest that holds both sampled places.
  pixels[32 * 17] = kGreen;
  pixels[32 * 17 + 16] = kBlue;
  const auto bytes = test::encode_png(test::rgba_png(17, 33, pixels)).value();
  dir_.write("game/System/skin.png", std::string(bytes.begin(), bytes.end()));
  EXPECT_EQ(load(cache, ImageFolder::System, "skin")->sampled_colours(), (std::array<Pixel, 2>{kGreen, kBlue}));
}

TEST_F(ImageCacheTest, StoredPicturesAreWhatLaterLoadsReturn) {
  ImageCache cache(1u << 24);
  const auto edited = Bitmap::create(3, 3, true);
  // No folder is given: a stored bitmap belongs to Picture, under its name and transparency
  // setting. No such file exists, so the load below can succeed only through the cache.
  cache.store("pic", true, edited);
  EXPECT_EQ(load(cache, ImageFolder::Picture, "pic"), edited);
  EXPECT_EQ(cache.resident_bytes(), 36u);
  // The other setting is another key, so the cache goes to the disk and finds nothing.
  EXPECT_FALSE(cache.load(files_, ImageFolder::Picture, "pic", false));
}

TEST_F(ImageCacheTest, AStoredPictureEvictsOthersFirstAndStaysResident) {
  // 36 bytes of budget: a 3 x 3 picture fits only once the older one is out.
  ImageCache cache(36);
  cache.store("old", true, Bitmap::create(3, 3, true));
  cache.store("edit", true, Bitmap::create(3, 3, true));
  // One picture of 3 x 3 x 4 bytes, not two: room was made by dropping the older one.
  EXPECT_EQ(cache.resident_bytes(), 36u);
  EXPECT_FALSE(cache.load(files_, ImageFolder::Picture, "old", true)) << "evicted, and held by nothing";
  // Alone above the budget, a stored picture is still kept.
  cache.store("big", true, Bitmap::create(4, 4, true));
  // 64 bytes against a budget of 36. Nobody else holds the bitmap and there is no file behind it,
  // so an edit would be lost if the cache let go of it, as it does with loaded images above the
  // budget.
  const auto kept = cache.load(files_, ImageFolder::Picture, "big", true);
  ASSERT_TRUE(kept);
  EXPECT_EQ((*kept)->width(), 4u);
}

TEST(ImageCacheTiles, UpperLayerTilesComeFromTheirCells) {
  // 480 x 256: pixel (x, y) is (x mod 256, y, x / 256).
  auto chipset = Bitmap::create(480, 256, false);
  for (std::uint32_t y = 0; y < 256; ++y)
    for (std::uint32_t x = 0; x < 480; ++x) chipset->set_pixel(x, y, rgba(x % 256, y, x / 256, 255));
  ImageCache cache(1u << 24);
  struct Case {
    std::int32_t id;
    std::int32_t x;
    std::int32_t y;
  };
  // The ids run in rows of six 16-pixel cells. The first 48 start at (288, 128): 10047 is number
  // 47, column 5 and row 7, hence (288 + 80, 128 + 112). The other 96 start at (384, 0): 10143 is
  // number 95 there, column 5 and row 15, hence (464, 240).
  for (const Case c : {Case{10000, 288, 128}, Case{10047, 368, 240}, Case{10048, 384, 0}, Case{10143, 464, 240}}) {
    SCOPED_TRACE(c.id);
    const auto tile = cache.tile_bitmap("world", *chipset, c.id);
    ASSERT_EQ(tile->width(), 16u);
    EXPECT_EQ(tile->pixel(0, 0), chipset->pixel(c.x, c.y));
    // The opposite corner shows that the whole 16 x 16 cell was copied from the right place.
    EXPECT_EQ(tile->pixel(15, 15), chipset->pixel(c.x + 15, c.y + 15));
    EXPECT_EQ(cache.tile_bitmap("world", *chipset, c.id), tile);
  }
  // Ids far from the upper layer copy nothing.
  for (const std::int32_t id : {-2147483647 - 1, 20000})
    EXPECT_EQ(cache.tile_bitmap("world", *chipset, id)->alpha_class(), AlphaClass::Mixed);
  // The tile still exists for such an id, but stays clear. The other id tried above is the
  // smallest 32-bit value, from which 10000 cannot be subtracted without overflow.
  EXPECT_EQ(cache.tile_bitmap("world", *chipset, 20000)->pixel(0, 0), 0u);
}

TEST(ImageCacheBuiltins, BuiltInImagesDecodeWithTheKey) {
  ImageCache cache(1u << 24);
  const Bitmap& system = *cache.system_graphic();
  ASSERT_EQ(system.width(), 160u);
  ASSERT_EQ(system.height(), 80u);
  EXPECT_TRUE(system.transparent());
  // The two colours are sampled at fixed places, (0, 32) and (16, 32), the same as for System
  // images from a game.
  EXPECT_EQ(system.sampled_colours()[0], system.pixel(0, 32));
  EXPECT_EQ(system.sampled_colours()[1], system.pixel(16, 32));
  EXPECT_EQ(alpha(system.sampled_colours()[0]), 255u);
  EXPECT_EQ(system.alpha_class(), AlphaClass::TwoLevel);  // index 0 see-through

  const auto sheet = builtin_exfont();
  ASSERT_EQ(sheet->width(), 156u);
  ASSERT_EQ(sheet->height(), 48u);
  for (const Pixel p : sheet->pixels()) EXPECT_TRUE(p == 0 || p == 0xFFFFFFFF) << std::hex << p;
  EXPECT_EQ(sheet->alpha_class(), AlphaClass::TwoLevel);
  EXPECT_EQ(cache.exfont()->pixels().size(), sheet->pixels().size());
}

// Each call hands out a bitmap of its own: what one holder draws into its
// copy, the next call does not get.
TEST(ImageCacheBuiltins, EachCallGetsItsOwnCopy) {
  for (const auto make : {builtin_exfont, builtin_system_graphic}) {
    const auto first = make();
    // A real copy, taken before the fill below; a view of the same pixels would turn red along
    // with them.
    const std::vector<Pixel> pristine(first->pixels().begin(), first->pixels().end());
    const auto stamp = first->change_stamp();
    std::ranges::fill(first->pixels(), kRed);
    const auto second = make();
    EXPECT_NE(second, first);
    // The ids must differ so that whoever compares stamps does not take the second bitmap for the
    // first.
    EXPECT_NE(second->change_stamp().id, stamp.id);
    EXPECT_TRUE(std::ranges::equal(second->pixels(), pristine));
    EXPECT_EQ(second->alpha_class(), first->alpha_class());
  }
}

TEST(ImageCacheBuiltins, AGameExFontThatFailsLeavesTheSheet) {
  ImageCache cache(1u << 24);
  const auto builtin = cache.exfont();
  EXPECT_EQ(error_text(cache.set_game_exfont(std::vector<std::uint8_t>{'B', 'M'})), decode_text("not a valid BMP file"));
  // The same object as before: a failed replacement leaves the current sheet in place.
  EXPECT_EQ(cache.exfont(), builtin);
  // The same size as the built-in sheet, 156 x 48.
  const std::vector<std::uint32_t> pixels(156 * 48, kRed);
  ASSERT_TRUE(cache.set_game_exfont(test::encode_png(test::rgba_png(156, 48, pixels)).value()));
  EXPECT_EQ(cache.exfont()->pixel(5, 5), kRed);
}

}  // namespace
}  // namespace corvalen::gfx
