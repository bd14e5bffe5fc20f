/*
 * Turns the bytes of a BMP file into RGBA pixels stored from the top row down. `decode_bmp` reads
 * the header, settles the row order, checks the size and format, and builds the palette;
 * run-length data then goes to the decoders in `bmp_rle.hpp`, the rest to `decode_rows`. The order
 * matters, since later steps rely on the dimensions and depths that earlier ones let through.
 * Header fields and the palette are addressed from the start of the file, pixel rows from the data
 * offset. Both paths also report one band of rows that hold a single colour.
 */
#include "gfx/image/bmp.hpp"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <vector>

#include "gfx/image/bmp_rle.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::uint32_t kCompressionNone = 0;
constexpr std::uint32_t kCompressionRle8 = 1;
constexpr std::uint32_t kCompressionRle4 = 2;
constexpr std::uint32_t kCompressionBitFields = 3;

// Little-endian fields; offsets are 64-bit and a field that does not fit
// in the file reads as 0.
std::uint32_t read_le(std::span<const std::uint8_t> bytes, std::uint64_t offset, int size) {
  // The offset is compared first so that the subtraction cannot wrap below zero. In a 26-byte file
  // a 2-byte field at 24 is read, and one at 25 gives 0.
  if (offset > bytes.size() || bytes.size() - offset < static_cast<std::uint64_t>(size)) return 0;
  std::uint32_t value = 0;
  // Goes from the last byte to the first: 34 12 in the file becomes 0x12, then 0x1234.
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[offset + static_cast<std::size_t>(i)];
  return value;
}
std::uint32_t u16_at(std::span<const std::uint8_t> bytes, std::uint64_t offset) { return read_le(bytes, offset, 2); }
std::uint32_t u32_at(std::span<const std::uint8_t> bytes, std::uint64_t offset) { return read_le(bytes, offset, 4); }

struct BitFields {
  std::uint32_t red = 0;
  std::uint32_t green = 0;
  std::uint32_t blue = 0;
  std::uint32_t alpha = 0;
};

// The layouts used when the file brings no masks. The 16-bit one has no alpha field, so those
// pixels come out opaque.
constexpr BitFields kRgb555{0x7C00, 0x03E0, 0x001F, 0};
constexpr BitFields kArgb8888{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};

// A masked field scaled to 8 bits: fields of 8 bits or more keep their top
// 8, shorter ones repeat their bits downwards.
std::uint32_t channel(std::uint32_t value, std::uint32_t mask) {
  // Besides giving an absent field the value 0, this keeps the shift below in range: an empty mask
  // has 32 trailing zeros, too many for a 32-bit shift.
  if (mask == 0) return 0;
  const std::uint32_t v = (value & mask) >> std::countr_zero(mask);
  const int n = std::popcount(mask);
  if (n >= 8) return (v >> (n - 8)) & 0xFF;
  // A 5-bit 22 gives 22 << 3 = 176 and 22 >> 2 = 5, together 181, and 31 gives 255. Under 4 bits
  // 2n − 8 would be negative, so 0 is used: a 3-bit 7 becomes 224 | 7 = 231.
  const int down = 2 * n < 8 ? 0 : 2 * n - 8;
  return ((v << (8 - n)) | (v >> down)) & 0xFF;
}

// An alpha mask of 0 would read as alpha 0, so `decode_rows` sets `alpha_counts` only where the
// layout has an alpha field.
Pixel masked_pixel(std::uint32_t value, const BitFields& fields, bool alpha_counts) {
  return rgba(channel(value, fields.red), channel(value, fields.green), channel(value, fields.blue),
              alpha_counts ? channel(value, fields.alpha) : 255);
}

struct BmpHeader {
  std::uint32_t header_size = 0;
  // Signed 64-bit, so that the magnitude of the lowest 32-bit height, −2147483648, can still be
  // taken. A negative height means top-down rows.
  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t planes = 0;
  std::uint32_t bpp = 0;
  std::uint32_t compression = kCompressionNone;
  // Bytes per palette entry: 3 (blue, green, red) or 4 (and one unused).
  std::uint32_t entry_size = 4;
  // At most 256, the length of `BmpPalette::colours`; 0 above 8 bits per pixel.
  std::uint32_t palette_size = 0;
  BitFields masks;
};

// Fields cut off by the end of the file read as 0 and need no checks of their own: a missing plane
// count or width fails the tests at the end.
ImageResult<BmpHeader> read_header(std::span<const std::uint8_t> bytes) {
  BmpHeader header;
  header.header_size = u32_at(bytes, 14);
  // The 12-byte header has unsigned 16-bit dimensions, so its rows are bottom-up.
  if (header.header_size == 12) {
    header.width = u16_at(bytes, 18);
    header.height = u16_at(bytes, 20);
    header.planes = u16_at(bytes, 22);
    header.bpp = u16_at(bytes, 24);
    header.entry_size = 3;
    header.palette_size = header.bpp <= 8 ? 1u << header.bpp : 0;
  } else if (header.header_size >= 40) {
    // The cast to 32 signed bits comes before the widening to keep the sign: 0xFFFFFFF0 as a
    // height is −16, sixteen rows stored from the top.
    header.width = static_cast<std::int32_t>(u32_at(bytes, 18));
    header.height = static_cast<std::int32_t>(u32_at(bytes, 22));
    header.planes = u16_at(bytes, 26);
    header.bpp = u16_at(bytes, 28);
    header.compression = u32_at(bytes, 30);
    const std::uint32_t colours_used = u32_at(bytes, 46);
    // A count of 0 stands for the full palette, 16 entries at 4 bits. The cap of 256 keeps
    // `read_palette` inside its array.
    if (header.bpp <= 8) header.palette_size = colours_used != 0 ? std::min(colours_used, 256u) : 1u << header.bpp;
    if (header.compression == kCompressionBitFields) {
      // Offset 54 is 14 + 40, so the masks are found at the same place whether they follow a
      // 40-byte header or are part of a longer one.
      header.masks = {u32_at(bytes, 54), u32_at(bytes, 58), u32_at(bytes, 62), 0};
      // The alpha mask ends at byte 70 = 14 + 56; with a shorter header those bytes belong to
      // whatever comes next.
      if (header.header_size >= 56 && bytes.size() >= 70) header.masks.alpha = u32_at(bytes, 66);
    }
  } else {
    return std::unexpected(ImageError::decode(fmt::format("unsupported BMP DIB header size: {}", header.header_size)));
  }
  if (header.planes != 1)
    return std::unexpected(ImageError::decode(fmt::format("BMP planes is not 1: {}", header.planes)));
  if (header.width <= 0 || header.height == 0)
    return std::unexpected(ImageError::invalid_dimensions(static_cast<std::uint32_t>(std::max<std::int64_t>(header.width, 0)),
                                                          static_cast<std::uint32_t>(std::abs(header.height))));
  return header;
}

// Entries equal to entry 0 get their blue's lowest bit flipped, so a colour
// key on entry 0's colour keys out only index 0.
BmpPalette read_palette(std::span<const std::uint8_t> bytes, const BmpHeader& header, bool transparent) {
  BmpPalette palette;
  palette.size = header.palette_size;
  palette.transparent = transparent;
  const auto rgb = [](Pixel p) { return p & 0x00FFFFFFu; };
  for (std::uint32_t i = 0; i < palette.size; ++i) {
    // The palette follows the header directly: entry 2 after a 40-byte header is at 14 + 40 + 8 =
    // 62.
    const std::uint64_t at = 14 + std::uint64_t{header.header_size} + std::uint64_t{i} * header.entry_size;
    // An entry cut off by the end of the file becomes opaque black.
    palette.colours[i] = at + 2 < bytes.size() ? rgba(bytes[at + 2], bytes[at + 1], bytes[at], 255) : rgba(0, 0, 0, 255);
    // Applied with or without transparency. If entries 0 and 5 are both white, entry 5 gets blue
    // 254.
    if (i > 0 && rgb(palette.colours[i]) == rgb(palette.colours[0]))
      palette.colours[i] = palette.colours[0] ^ (std::uint32_t{1} << 16);
  }
  return palette;
}

// `decode_rows` relies on this check: a depth of 0 would make its row size 0, by which it divides.
// It also ties each run-length form to its own index depth.
bool supported(std::uint32_t bpp, std::uint32_t compression) {
  switch (bpp) {
    case 1: case 24: return compression == kCompressionNone;
    case 4: return compression == kCompressionNone || compression == kCompressionRle4;
    case 8: return compression == kCompressionNone || compression == kCompressionRle8;
    case 16: case 32: return compression == kCompressionNone || compression == kCompressionBitFields;
    default: return false;
  }
}

// The index of pixel x in a row of 1-, 4- or 8-bit indexes, the most
// significant bits first.
std::uint32_t index_at(std::span<const std::uint8_t> row, std::uint32_t x, std::uint32_t bpp) {
  const std::uint64_t bit = std::uint64_t{x} * bpp;
  // At 4 bits, pixel 2 starts at bit 8 and is shifted by 4 (high half of byte 1); pixel 3 starts
  // at bit 12 and is shifted by 0.
  const std::uint32_t shift = 8 - bpp - static_cast<std::uint32_t>(bit % 8);
  return (row[bit / 8] >> shift) & ((1u << bpp) - 1);
}

// A 32-bit file without bit fields whose fourth bytes are all 0 leaves its
// alpha unused.
bool any_fourth_byte_set(std::span<const std::uint8_t> data, std::uint64_t pixel_count) {
  // Bounded by the pixel count, so bytes trailing the image have no say.
  const std::uint64_t groups = std::min<std::uint64_t>(pixel_count, data.size() / 4);
  for (std::uint64_t i = 0; i < groups; ++i)
    if (data[i * 4 + 3] != 0) return true;
  return false;
}

// Appends the image's pixels to `pixels` in image order, each written
// once, and gives the band of missing rows.
UniformRows decode_rows(std::span<const std::uint8_t> data, const BmpHeader& header, const BmpPalette& palette,
                        const BmpRowOrder& order, bool transparent, std::vector<Pixel>& pixels) {
  const std::uint32_t bpp = header.bpp;
  // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4 words, 16
  // bytes.
  const std::uint64_t row_bytes = 4 * ((std::uint64_t{order.width} * bpp + 31) / 32);
  BitFields fields = header.compression == kCompressionBitFields ? header.masks : bpp == 16 ? kRgb555 : kArgb8888;
  bool alpha_counts = transparent && fields.alpha != 0;
  if (bpp == 32 && header.compression == kCompressionNone)
    alpha_counts = transparent && any_fourth_byte_set(data, std::uint64_t{order.width} * order.height);

  // The rows the data holds come first; every row after them is missing.
  const std::uint64_t present_rows = std::min<std::uint64_t>(order.height, data.size() / row_bytes);
  const auto append_present = [&] {
    for (std::uint64_t i = 0; i < present_rows; ++i) {
      // Bottom-up, the last present row is the highest in the image. With 6 of 10 rows present,
      // stored row 5 is appended first and lands in image row 4, after the 4 missing ones.
      const std::uint64_t stored = order.top_down ? i : present_rows - 1 - i;
      const std::span<const std::uint8_t> row = data.subspan(stored * row_bytes, row_bytes);
      pixels.resize(pixels.size() + order.width);
      // Taken after the resize, which may move the storage.
      Pixel* out = pixels.data() + pixels.size() - order.width;
      for (std::uint32_t x = 0; x < order.width; ++x) {
        switch (bpp) {
          case 1: case 4: case 8: out[x] = palette.pixel(index_at(row, x, bpp)); break;
          case 16: out[x] = masked_pixel(u16_at(row, std::uint64_t{x} * 2), fields, alpha_counts); break;
          case 24: out[x] = rgba(row[x * 3 + 2], row[x * 3 + 1], row[x * 3], 255); break;
          default: out[x] = masked_pixel(u32_at(row, std::uint64_t{x} * 4), fields, alpha_counts); break;
        }
      }
    }
  };

  // A missing row reads as all zero bits: one colour for all of them
  // (transparent black at 24 bpp). They lie together in the image, above
  // the present rows when stored bottom-up and below them when top-down.
  const Pixel missing = bpp <= 8 ? palette.pixel(0) : bpp == 24 ? Pixel{0} : masked_pixel(0, fields, alpha_counts);
  const std::size_t missing_pixels = (order.height - present_rows) * order.width;
  if (order.top_down) {
    append_present();
    pixels.insert(pixels.end(), missing_pixels, missing);
  } else {
    pixels.insert(pixels.end(), missing_pixels, missing);
    append_present();
  }
  // The band has to match the fill above, since analysis may skip these rows.
  return order.rows_from(present_rows, missing);
}

}  // namespace

ImageResult<DecodedImage> decode_bmp(std::span<const std::uint8_t> bytes, bool transparent) {
  // 26 bytes are the 14-byte file header and the shortest info header, 12 bytes.
  if (bytes.size() < 26 || bytes[0] != 'B' || bytes[1] != 'M')
    return std::unexpected(ImageError::decode("not a valid BMP file"));
  const std::uint32_t data_offset = u32_at(bytes, 10);
  CORVALEN_ASSIGN_OR_RETURN(const BmpHeader header, read_header(bytes));
  const BmpRowOrder order{static_cast<std::uint32_t>(header.width), static_cast<std::uint32_t>(std::abs(header.height)),
                          header.height < 0};
  // An offset equal to the file size passes and leaves no data, so uncompressed images get nothing
  // but missing rows.
  if (data_offset > bytes.size()) return std::unexpected(ImageError::decode("BMP pixel offset past end of file"));
  const std::span<const std::uint8_t> data = bytes.subspan(data_offset);

  // Comes before the pixel storage is allocated, because the dimensions are merely what the file
  // claims.
  CORVALEN_RETURN_IF_ERROR(check_decoded_size(order.width, order.height));
  if (!supported(header.bpp, header.compression))
    return std::unexpected(
        ImageError::decode(fmt::format("unsupported BMP format: {} bpp, compression {}", header.bpp, header.compression)));
  const BmpPalette palette = read_palette(bytes, header, transparent);
  const std::size_t pixel_count = std::size_t{order.width} * order.height;

  DecodedImage image{{}, order.width, order.height, {}};
  if (header.compression == kCompressionRle8 || header.compression == kCompressionRle4) {
    // Run-length data may leave any pixel unwritten.
    image.pixels.assign(pixel_count, 0);
    image.uniform = header.compression == kCompressionRle8 ? decode_rle8(data, palette, order, image.pixels)
                                                           : decode_rle4(data, palette, order, image.pixels);
  } else {
    // Only reserved, as `decode_rows` appends; the run-length decoders write by position and need
    // the full size beforehand.
    image.pixels.reserve(pixel_count);
    image.uniform = decode_rows(data, header, palette, order, transparent, image.pixels);
  }
  return image;
}

}  // namespace corvalen::gfx
