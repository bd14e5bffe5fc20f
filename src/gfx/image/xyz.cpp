/*
 * Turns an XYZ image into RGBA pixels. decode_xyz checks the header and the size before it
 * allocates anything, inflates palette and indices into one buffer of the exact length, then looks
 * each index up in the palette. inflate_exactly does the zlib work and reports failures as values,
 * with Inflater releasing the stream on each return.
 */
#include "gfx/image/xyz.hpp"

#include <zlib.h>

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string_view>

#include "lcf/propagate.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::size_t kHeaderBytes = 8;
constexpr std::size_t kPaletteBytes = 768;

ImageError inflate_failed(std::string_view reason) {
  return ImageError::decode(fmt::format("XYZ zlib decompress failed: {}", reason));
}

// Ends the inflater on every way out.
struct Inflater {
  // Must be zeroed before inflateInit: null allocator fields select zlib's own, and avail_in 0
  // makes the first loop pass load input.
  z_stream stream{};
  bool ready = false;
  Inflater() { ready = inflateInit(&stream) == Z_OK; }
  // zlib's internal state points back to this z_stream, so a copy would be unusable and would end
  // the same state twice.
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  ~Inflater() {
    if (ready) inflateEnd(&stream);
  }
};

// Inflates `input` into all of `output`; the stream may go on past it.
ImageResult<void> inflate_exactly(std::span<const std::uint8_t> input, std::span<std::uint8_t> output) {
  Inflater inflater;
  if (!inflater.ready) return std::unexpected(inflate_failed("insufficient memory"));
  z_stream& z = inflater.stream;
  z.next_out = output.data();
  // The largest payload, 768 + 65535 x 65535 = 4294836993 bytes, still fits a 32-bit uInt.
  z.avail_out = static_cast<uInt>(output.size());
  std::size_t fed = 0;
  while (z.avail_out > 0) {
    if (z.avail_in == 0 && fed < input.size()) {
      // avail_in is a uInt, so longer input goes in by pieces, each once the last is used up.
      const std::size_t chunk = std::min<std::size_t>(input.size() - fed, std::numeric_limits<uInt>::max());
      // zlib's input pointer is not const; it never writes through it.
      z.next_in = const_cast<Bytef*>(input.data() + fed);
      z.avail_in = static_cast<uInt>(chunk);
      fed += chunk;
    }
    switch (inflate(&z, Z_NO_FLUSH)) {
      case Z_OK:
        break;
      case Z_STREAM_END: {
        const std::size_t got = output.size() - z.avail_out;
        if (got < output.size())
          return std::unexpected(ImageError::decode(
              fmt::format("XYZ decompressed payload too short: got {}, expected {}", got, output.size())));
        return {};
      }
      case Z_BUF_ERROR:
        // No progress: the input ended before the stream did.
        return std::unexpected(inflate_failed("incomplete deflate stream"));
      case Z_MEM_ERROR:
        return std::unexpected(inflate_failed("insufficient memory"));
      default:
        return std::unexpected(inflate_failed("corrupt deflate stream"));
    }
  }
  return {};
}

}  // namespace

ImageResult<DecodedImage> decode_xyz(std::span<const std::uint8_t> bytes, bool transparent) {
  if (bytes.size() < kHeaderBytes || std::string_view(reinterpret_cast<const char*>(bytes.data()), 4) != "XYZ1")
    return std::unexpected(ImageError::decode("not a valid XYZ1 file"));
  // Low byte first: 0x40 0x01 gives 320.
  const std::uint32_t width = bytes[4] | std::uint32_t{bytes[5]} << 8;
  const std::uint32_t height = bytes[6] | std::uint32_t{bytes[7]} << 8;
  CORVALEN_RETURN_IF_ERROR(check_decoded_size(width, height));

  const std::size_t pixel_count = std::size_t{width} * height;
  std::vector<std::uint8_t> payload(kPaletteBytes + pixel_count);
  CORVALEN_RETURN_IF_ERROR(inflate_exactly(bytes.subspan(kHeaderBytes), payload));

  DecodedImage image{std::vector<Pixel>(pixel_count), width, height, {}};
  for (std::size_t i = 0; i < pixel_count; ++i) {
    const std::uint8_t index = payload[kPaletteBytes + i];
    // Index 255 reads bytes 765 to 767, the palette's last, so no index needs a range check.
    const std::uint8_t* entry = payload.data() + std::size_t{index} * 3;
    image.pixels[i] = rgba(entry[0], entry[1], entry[2], transparent && index == 0 ? 0 : 255);
  }
  return image;
}

}  // namespace corvalen::gfx
