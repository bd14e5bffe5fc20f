/*
 * Assembles BMP and XYZ files in byte vectors, with header fields placed at fixed offsets by
 * put_le. The BMP writer lays down header, masks, palette and pixel data in that order and patches
 * the two offsets that depend on the sizes. Field values are not checked against each other, so a
 * contradictory header comes out as asked.
 */
#include "support/image/bmp_writer.hpp"

#include <zlib.h>

#include <algorithm>
#include <string_view>

namespace corvalen::test {
namespace {

// Grows the buffer with zeros when the field ends past it, so the same call can append at the end
// or patch an earlier offset.
void put_le(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t value, int bytes) {
  if (out.size() < at + static_cast<std::size_t>(bytes)) out.resize(at + static_cast<std::size_t>(bytes));
  for (int i = 0; i < bytes; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

std::vector<std::uint8_t> write_bmp(const BmpSpec& spec) {
  std::vector<std::uint8_t> out(14 + spec.header_size, 0);
  out[0] = 'B';
  out[1] = 'M';
  put_le(out, 14, spec.header_size, 4);
  if (spec.header_size == 12) {
    put_le(out, 18, static_cast<std::uint32_t>(spec.width), 2);
    put_le(out, 20, static_cast<std::uint32_t>(spec.height), 2);
    put_le(out, 22, spec.planes, 2);
    put_le(out, 24, spec.bpp, 2);
  } else {
    put_le(out, 18, static_cast<std::uint32_t>(spec.width), 4);
    put_le(out, 22, static_cast<std::uint32_t>(spec.height), 4);
    put_le(out, 26, spec.planes, 2);
    put_le(out, 28, spec.bpp, 2);
    put_le(out, 30, spec.compression, 4);
    put_le(out, 46, spec.colours_used, 4);
  }
  // After a 40-byte header these 16 bytes extend the file from 54 to 70; in a 108-byte header they
  // overwrite zeros already there.
  if (spec.masks) {
    for (std::size_t i = 0; i < 4; ++i) put_le(out, 54 + i * 4, (*spec.masks)[i], 4);
  }
  const std::size_t entry = spec.header_size == 12 ? 3 : 4;
  // Starts after whichever reaches further, the declared header or the masks.
  std::size_t at = std::max(out.size(), std::size_t{14} + spec.header_size);
  for (const std::uint32_t colour : spec.palette) {
    put_le(out, at, colour & 0xFFFFFF, static_cast<int>(entry));
    at += entry;
  }
  // Must run before the pixel data is appended: the current size is where the pixels begin. The
  // file size at offset 2 has to wait until after.
  put_le(out, 10, static_cast<std::uint32_t>(out.size()), 4);
  out.insert(out.end(), spec.pixel_data.begin(), spec.pixel_data.end());
  put_le(out, 2, static_cast<std::uint32_t>(out.size()), 4);
  return out;
}

std::vector<std::uint8_t> bmp_rows(std::uint32_t width, int bpp, std::span<const std::uint32_t> values) {
  // Rounds up to whole 32-bit words: 5 pixels of 4 bits are 20 bits, giving 4 bytes.
  const std::size_t row_bytes = (std::size_t{width} * static_cast<std::size_t>(bpp) + 31) / 32 * 4;
  const std::size_t rows = width == 0 ? 0 : (values.size() + width - 1) / width;
  std::vector<std::uint8_t> out(rows * row_bytes, 0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t row = i / width;
    const std::size_t x = i % width;
    std::uint8_t* line = out.data() + row * row_bytes;
    if (bpp < 8) {
      const std::size_t bit = x * static_cast<std::size_t>(bpp);
      // The leftmost pixel takes the highest bits: at 4 bits, x = 0 shifts by 4 and x = 1 by 0.
      line[bit / 8] |= static_cast<std::uint8_t>(values[i] << (8 - bpp - static_cast<int>(bit % 8)));
    } else {
      for (int b = 0; b < bpp / 8; ++b)
        line[x * static_cast<std::size_t>(bpp / 8) + static_cast<std::size_t>(b)] =
            static_cast<std::uint8_t>(values[i] >> (8 * b));
    }
  }
  return out;
}

std::vector<std::uint8_t> write_xyz(std::uint16_t width, std::uint16_t height, std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> out = {'X', 'Y', 'Z', '1'};
  put_le(out, 4, width, 2);
  put_le(out, 6, height, 2);
  // Goes in as the capacity of the buffer and comes back as the compressed length, so only that
  // many bytes are appended.
  uLongf packed = compressBound(static_cast<uLong>(payload.size()));
  std::vector<std::uint8_t> stream(packed);
  compress2(stream.data(), &packed, payload.data(), static_cast<uLong>(payload.size()), Z_BEST_COMPRESSION);
  out.insert(out.end(), stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(packed));
  return out;
}

std::vector<std::uint8_t> xyz_payload(std::span<const std::uint32_t> palette, std::span<const std::uint8_t> indexes) {
  // The palette part is a fixed 256 x 3 bytes; entries past 256 are dropped.
  std::vector<std::uint8_t> out(768, 0);
  for (std::size_t i = 0; i < std::min<std::size_t>(palette.size(), 256); ++i) {
    out[i * 3] = static_cast<std::uint8_t>(palette[i] >> 16);
    out[i * 3 + 1] = static_cast<std::uint8_t>(palette[i] >> 8);
    out[i * 3 + 2] = static_cast<std::uint8_t>(palette[i]);
  }
  out.insert(out.end(), indexes.begin(), indexes.end());
  return out;
}

}  // namespace corvalen::test
