// The PNG reader and decode_image on any bytes; what decodes is written
// again and must read back as the same pixels.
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
  const auto image = gfx::decode_png(bytes, true);
  if (!image || image->pixels.empty()) return 0;
  const auto written = gfx::encode_png(image->width, image->height, image->pixels, true);
  require(written.has_value());
  const auto again = gfx::decode_png(*written, true);
  require(again.has_value() && again->pixels == image->pixels);
  return 0;
}
