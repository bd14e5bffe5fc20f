// Writes the seed files of the image fuzz harnesses into
// fuzz/corpus/{bmp,xyz,png}/: small files in every form the readers
// accept, made by the tests' writers. Run by hand: corvalen-image-fuzz-seeds
#include <fmt/format.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "support/base/file_bytes.hpp"
#include "support/image/bmp_writer.hpp"
#include "support/image/png.hpp"

namespace {

using namespace corvalen;

const std::filesystem::path kCorpusDir = std::filesystem::path(CORVALEN_SOURCE_DIR) / "fuzz" / "corpus";

// Ends the program with status 1 on the first failed write; seeds written before it stay on disk.
void write_seed(const std::string& harness, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  if (auto written = test::write_whole_file(kCorpusDir / harness / ("seed-" + name), bytes); !written) {
    fmt::print(stderr, "corvalen-image-fuzz-seeds: {}\n", written.error());
    std::exit(1);
  }
}

// A 5 x 3 image's pixel values for a depth: indexes below the palette, or
// words with every channel in use.
std::vector<std::uint32_t> values(int bpp) {
  std::vector<std::uint32_t> out;
  // Taking the remainder keeps indexes inside the depth: 1 bit alternates 0 and 1, while 4 and 8
  // bits simply count from 0 to 14.
  for (std::uint32_t i = 0; i < 15; ++i) out.push_back(bpp <= 8 ? i % (1u << bpp) : i * 0x01234567u);
  return out;
}

// Uncompressed and bit-field forms come from the table, one file for each row; the two run-length
// forms follow with pixel data written out by hand.
void bmp_seeds() {
  struct Form {
    const char* name;
    std::uint32_t header_size;
    int bpp;
    std::uint32_t compression;
    std::int32_t height;
  };
  // A negative height marks rows stored from the top down. Compression 3 means that the channel
  // masks are given explicitly.
  for (const Form f : {Form{"core-1", 12, 1, 0, 3}, Form{"info-4", 40, 4, 0, 3}, Form{"info-8-top-down", 40, 8, 0, -3},
                       Form{"info-16", 40, 16, 0, 3}, Form{"v3-16-fields", 56, 16, 3, 3}, Form{"info-24", 40, 24, 0, 3},
                       Form{"info-32", 40, 32, 0, 3}, Form{"v4-32-fields", 108, 32, 3, 3}}) {
    test::BmpSpec spec;
    spec.header_size = f.header_size;
    spec.width = 5;
    spec.height = f.height;
    spec.bpp = static_cast<std::uint16_t>(f.bpp);
    spec.compression = f.compression;
    // Gives 2 entries at 1 bit and 16 at 4 bits. At 8 bits it stops at 16 as well, which is enough
    // because values() goes no higher than index 14.
    if (f.bpp <= 8)
      for (std::uint32_t i = 0; i < (1u << f.bpp) && i < 16; ++i) spec.palette.push_back(i * 0x111111u);
    // The same four 16-bit masks serve both field forms, so in the 32-bit file the upper half of
    // each pixel belongs to no channel.
    if (f.compression == 3) spec.masks = std::array<std::uint32_t, 4>{0x7C00, 0x03E0, 0x001F, 0x8000};
    spec.pixel_data = test::bmp_rows(5, f.bpp, values(f.bpp));
    write_seed("bmp", f.name, test::write_bmp(spec));
  }
  test::BmpSpec rle;
  rle.width = 6;
  rle.height = 4;
  rle.bpp = 8;
  rle.compression = 1;
  rle.palette = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  rle.pixel_data = {0x03, 0x01, 0x00, 0x03, 0x02, 0x03, 0x01, 0x00, 0x00, 0x00, 0x02, 0x02, 0x01, 0x01,
                    0x00, 0x00, 0x09, 0x03, 0x00, 0x01};
  write_seed("bmp", "rle8", test::write_bmp(rle));
  // The spec is reused: width, height and palette carry over from the 8-bit form, and only depth,
  // compression and data change.
  rle.bpp = 4;
  rle.compression = 2;
  rle.pixel_data = {0x05, 0x12, 0x00, 0x00, 0x00, 0x05, 0x31, 0x20, 0x10, 0x00, 0x00, 0x02, 0x01, 0x01,
                    0x02, 0x33, 0x00, 0x01};
  write_seed("bmp", "rle4", test::write_bmp(rle));
}

void xyz_seeds() {
  std::vector<std::uint32_t> palette;
  // The multiplication binds before the mask. The mask matters only for the last entry, where 255
  // * 0x010203 passes 24 bits and is cut to 0x0100FD.
  for (std::uint32_t i = 0; i < 256; ++i) palette.push_back(i * 0x010203u & 0xFFFFFF);
  std::vector<std::uint8_t> indexes;
  // The cast keeps the low byte, so i = 7 gives 259 - 256 = 3. As 37 is odd, the 108 indexes are
  // all different.
  for (std::uint32_t i = 0; i < 12 * 9; ++i) indexes.push_back(static_cast<std::uint8_t>(i * 37));
  write_seed("xyz", "12x9", test::write_xyz(12, 9, test::xyz_payload(palette, indexes)));
  // A width of zero with a height of 4 has no pixels, so the payload carries the palette and no
  // indexes.
  write_seed("xyz", "empty", test::write_xyz(0, 4, test::xyz_payload(palette, {})));
}

// Covers the five colour types at assorted depths, some interlaced. The width of 7 leaves the last
// byte of a row partly filled at depths below 8.
void png_seeds() {
  struct Form {
    const char* name;
    test::PngColour colour;
    int depth;
    bool interlaced;
  };
  for (const Form f : {Form{"grey-1", test::PngColour::Grey, 1, false}, Form{"grey-4", test::PngColour::Grey, 4, true},
                       Form{"grey-16", test::PngColour::Grey, 16, false}, Form{"rgb-8", test::PngColour::Rgb, 8, false},
                       Form{"indexed-2", test::PngColour::Indexed, 2, false},
                       Form{"indexed-8-trns", test::PngColour::Indexed, 8, true},
                       Form{"grey-alpha-8", test::PngColour::GreyAlpha, 8, false},
                       Form{"rgba-16", test::PngColour::Rgba, 16, true}}) {
    test::PngImage image;
    image.width = 7;
    image.height = 5;
    image.colour = f.colour;
    image.bit_depth = f.depth;
    image.interlaced = f.interlaced;
    // Indexed samples stop at 3 whatever the depth, because the palette below has four entries.
    // Other types use the full range, up to 65535 at 16 bits.
    const std::uint32_t max = f.colour == test::PngColour::Indexed ? 3 : (1u << f.depth) - 1;
    // One sample for each channel of each pixel, so RGBA needs 140. The product wraps at 32 bits
    // and the remainder keeps its low bits: i = 1 gives 1 at 4 bits and 177 at 8.
    for (std::uint32_t i = 0; i < 7 * 5 * static_cast<std::uint32_t>(test::png_channels(f.colour)); ++i)
      image.samples.push_back(static_cast<std::uint16_t>(i * 2654435761u % (max + 1)));
    if (f.colour == test::PngColour::Indexed) image.palette = {0xFF0000FF, 0x80FF00FF, 0xFFFFFFFF, 0x40000000};
    auto bytes = test::encode_png(image);
    // An encoding failure ends the run before this seed's file is touched, and the message names
    // the form.
    if (!bytes) {
      fmt::print(stderr, "corvalen-image-fuzz-seeds: {}: {}\n", f.name, bytes.error());
      std::exit(1);
    }
    write_seed("png", f.name, *bytes);
  }
}

}  // namespace

// The helpers exit on failure, so the closing message appears only once every seed has been
// written.
int main() {
  bmp_seeds();
  xyz_seeds();
  png_seeds();
  fmt::print("seeds written to {}\n", kCorpusDir.string());
  return 0;
}
