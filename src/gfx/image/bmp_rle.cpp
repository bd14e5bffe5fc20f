#include "gfx/image/bmp_rle.hpp"

#include <algorithm>
#include <cstddef>

namespace corvalen::gfx {
namespace {

enum class RleDepth { Four, Eight };

// Byte pairs (count, value): count > 0 is a run of count pixels; count 0
// is a code: 0 end of line, 1 end of bitmap, 2 a delta, 3 and more an
// absolute run of that many pixels, padded to an even byte count.
template <RleDepth kDepth>
UniformRows decode_rle(std::span<const std::uint8_t> data, const BmpPalette& palette, const BmpRowOrder& rows,
                       std::span<Pixel> pixels) {
  std::size_t pos = 0;
  std::uint64_t x = 0;
  std::uint64_t y = 0;
  // Only pixels inside the row are written, and only they advance x: the
  // rest of an over-long run is dropped.
  const auto put = [&](std::uint32_t index) {
    if (x >= rows.width) return;
    pixels[std::size_t{rows.image_row(y)} * rows.width + x] = palette.pixel(index);
    ++x;
  };
  const auto byte_at = [&](std::size_t at) -> std::uint32_t { return at < data.size() ? data[at] : 0; };
  const auto nibble = [](std::uint32_t byte, std::uint32_t i) { return i % 2 == 0 ? byte >> 4 : byte & 0xF; };
  const auto untouched = [&] { return rows.rows_from(std::min<std::uint64_t>(y + 1, rows.height), 0); };

  while (y < rows.height && pos < data.size() && data.size() - pos >= 2) {
    const std::uint32_t count = data[pos];
    const std::uint32_t value = data[pos + 1];
    pos += 2;
    if (count > 0) {
      for (std::uint32_t i = 0; i < count; ++i) put(kDepth == RleDepth::Four ? nibble(value, i) : value);
    } else if (value == 0) {
      x = 0;
      ++y;
    } else if (value == 1) {
      return untouched();
    } else if (value == 2) {
      if (data.size() - pos < 2) return untouched();
      x += data[pos];
      y += data[pos + 1];
      pos += 2;
    } else {
      // Bytes of the run beyond the data read as 0.
      std::size_t bytes = value;
      if constexpr (kDepth == RleDepth::Four) {
        bytes = (value + 1) / 2;
        for (std::uint32_t i = 0; i < value; ++i) put(nibble(byte_at(pos + i / 2), i));
      } else {
        for (std::uint32_t i = 0; i < value; ++i) put(byte_at(pos + i));
      }
      pos += bytes + bytes % 2;
    }
  }
  return untouched();
}

}  // namespace

UniformRows decode_rle8(std::span<const std::uint8_t> data, const BmpPalette& palette, const BmpRowOrder& rows,
                        std::span<Pixel> pixels) {
  return decode_rle<RleDepth::Eight>(data, palette, rows, pixels);
}

UniformRows decode_rle4(std::span<const std::uint8_t> data, const BmpPalette& palette, const BmpRowOrder& rows,
                        std::span<Pixel> pixels) {
  return decode_rle<RleDepth::Four>(data, palette, rows, pixels);
}

}  // namespace corvalen::gfx
