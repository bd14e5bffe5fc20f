// The XYZ reader: palette and colour key, the payload's length, and the
// zlib stream's failures.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/image/xyz.hpp"
#include "gfx/image_test_helpers.hpp"
#include "support/image/bmp_writer.hpp"

namespace corvalen::gfx {
namespace {

using test::write_xyz;
using test::xyz_payload;

// Entries are written as 0xRRGGBB, so 0x102030 is red 0x10, green 0x20, blue 0x30.
const std::vector<std::uint32_t> kPalette = {0x102030, 0xFF8000, 0x00FFFF};

TEST(XyzTest, IndexesTakeThePaletteAndIndexZeroIsTheKey) {
  const auto bytes = write_xyz(2, 2, xyz_payload(kPalette, std::vector<std::uint8_t>{0, 1, 2, 1}));
  auto keyed = decode_xyz(bytes, true);
  ASSERT_TRUE(keyed) << error_text(keyed);
  EXPECT_EQ(keyed->width, 2u);
  EXPECT_EQ(keyed->height, 2u);
  EXPECT_EQ(keyed->pixels, (std::vector<Pixel>{rgba(0x10, 0x20, 0x30, 0), rgba(0xFF, 0x80, 0, 255),
                                               rgba(0, 0xFF, 0xFF, 255), rgba(0xFF, 0x80, 0, 255)}));
  auto plain = decode_xyz(bytes, false);
  ASSERT_TRUE(plain) << error_text(plain);
  // Only the first pixel uses index 0, so it is the one whose alpha depends on the flag; its
  // colour is the same either way.
  EXPECT_EQ(plain->pixels[0], rgba(0x10, 0x20, 0x30, 255));
}

TEST(XyzTest, PayloadLengthAndZeroSizes) {
  // 2 x 2 needs 772 bytes; bytes past them are ignored.
  std::vector<std::uint8_t> payload(771, 1);
  // The palette always takes 256 x 3 = 768 bytes, and four one-byte indexes make 772.
  EXPECT_EQ(error_text(decode_xyz(write_xyz(2, 2, payload), false)),
            decode_text("XYZ decompressed payload too short: got 771, expected 772"));
  payload.resize(5000, 2);
  EXPECT_TRUE(decode_xyz(write_xyz(2, 2, payload), false));
  // A width of 0 needs no indexes, so the palette alone is a complete payload and the result is an
  // image without pixels.
  auto empty = decode_xyz(write_xyz(0, 9, std::vector<std::uint8_t>(768)), false);
  ASSERT_TRUE(empty) << error_text(empty);
  EXPECT_TRUE(empty->pixels.empty());
}

TEST(XyzTest, BrokenFilesGiveTheirErrors) {
  const auto good = write_xyz(2, 2, xyz_payload(kPalette, std::vector<std::uint8_t>{0, 1, 2, 1}));
  auto corrupt = good;
  // The magic takes 4 bytes and the two sizes 2 each, so offset 8 is the first byte of the zlib
  // stream. Its low four bits must be 8 for deflate.
  corrupt[8] = 0x00;  // not a zlib header
  auto cut = good;
  // A zlib stream ends in a 4-byte checksum, so removing 6 bytes also takes 2 of the compressed
  // data.
  cut.resize(cut.size() - 6);  // inside the deflate data
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
    std::string error;
  };
  // "short" has 7 bytes, one less than the header. "no stream" has exactly 8, so it passes the
  // header check and fails on the empty stream instead. "wrong magic" is long enough, so only its
  // fourth byte can be the reason.
  const Case cases[] = {
      {"short", {'X', 'Y', 'Z', '1', 1, 0, 1}, decode_text("not a valid XYZ1 file")},
      {"wrong magic", {'X', 'Y', 'Z', '2', 1, 0, 1, 0, 0}, decode_text("not a valid XYZ1 file")},
      {"corrupt", corrupt, decode_text("XYZ zlib decompress failed: corrupt deflate stream")},
      {"truncated", cut, decode_text("XYZ zlib decompress failed: incomplete deflate stream")},
      {"no stream", {'X', 'Y', 'Z', '1', 1, 0, 1, 0}, decode_text("XYZ zlib decompress failed: incomplete deflate stream")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(error_text(decode_xyz(c.bytes, true)), c.error);
  }
}

}  // namespace
}  // namespace corvalen::gfx
