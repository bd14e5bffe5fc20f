// The PNG reader and decode_image on any bytes; what decodes (of up to
// the pixels image_checks.hpp decodes both ways) is written again and must
// read back as the same pixels.
#include <cstddef>
#include <cstdint>

#include "gfx/image/png.hpp"
#include "image_checks.hpp"

namespace {

namespace gfx = corvalen::gfx;
using corvalen::fuzz::require;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  corvalen::fuzz::check_image_reader(bytes, gfx::decode_png);
  // The sides of the header chunk, big-endian after the signature, the
  // chunk's length and type: a larger image is not decoded a third time.
  if (bytes.size() < 24) return 0;
  const auto side = [&](std::size_t at) {
    return std::uint64_t{bytes[at]} << 24 | std::uint64_t{bytes[at + 1]} << 16 | std::uint64_t{bytes[at + 2]} << 8 |
           bytes[at + 3];
  };
  if (side(16) * side(20) > corvalen::fuzz::kBothWaysPixels) return 0;
  const auto image = gfx::decode_png(bytes, true);
  if (!image || image->pixels.empty()) return 0;
  const auto written = gfx::encode_png(image->width, image->height, image->pixels, true);
  require(written.has_value());
  const auto again = gfx::decode_png(*written, true);
  require(again.has_value() && again->pixels == image->pixels);
  return 0;
}
