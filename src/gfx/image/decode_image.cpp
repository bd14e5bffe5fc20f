#include "gfx/image/decode_image.hpp"

#include <string_view>

#include "gfx/image/bmp.hpp"
#include "gfx/image/png.hpp"
#include "gfx/image/xyz.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::gfx {
namespace {

ImageResult<DecodedImage> read_any(std::span<const std::uint8_t> bytes, bool transparent) {
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  // The BMP reader reports a two-byte "BM" file as not a valid BMP file.
  if (text.starts_with("BM")) return decode_bmp(bytes, transparent);
  if (text.size() >= 4) {
    if (text.starts_with("XYZ1")) return decode_xyz(bytes, transparent);
    // The first byte of a PNG signature is not examined.
    if (text.substr(1, 3) == "PNG") return decode_png(bytes, transparent);
  }
  return std::unexpected(ImageError::decode("unsupported image magic header"));
}

}  // namespace

ImageResult<std::shared_ptr<Bitmap>> decode_image(std::span<const std::uint8_t> bytes, bool transparent,
                                                  std::uint32_t flags) {
  CORVALEN_ASSIGN_OR_RETURN(DecodedImage image, read_any(bytes, transparent));
  return to_bitmap(std::move(image), transparent, flags);
}

std::shared_ptr<Bitmap> to_bitmap(DecodedImage image, bool transparent, std::uint32_t flags) {
  auto bitmap = Bitmap::from_pixels(image.width, image.height, std::move(image.pixels), transparent);
  bitmap->analyze(flags, image.uniform);
  return bitmap;
}

}  // namespace corvalen::gfx
