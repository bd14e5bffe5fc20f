/*
 * Decodes a PNG held in memory into pixels, in two guarded libpng steps. The header step fixes the
 * output form, from which the frame size is computed and checked before the frame is allocated.
 * The frame step fills packed rows, pulling input through a callback, and those rows are then
 * converted according to colour type. A libpng error in either step ends the decode with its
 * message, so no partial image is returned.
 */
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "gfx/image/png.hpp"
#include "gfx/image/png_guard.hpp"
#include "lcf/limits.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::gfx {
namespace {

struct PngInput {
  std::span<const std::uint8_t> bytes;
  std::size_t offset = 0;
};

void read_bytes(png_structp png, png_bytep out, png_size_t count) {
  auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
  // Compared against what is left, since offset + count could wrap; offset never passes the size,
  // so the subtraction cannot. png_error does not return, so the copy below runs only when the
  // bytes exist.
  if (count > input->bytes.size() - input->offset) png_error(png, "unexpected end of PNG data");
  std::memcpy(out, input->bytes.data() + input->offset, count);
  input->offset += count;
}

// The header chunks; afterwards the info reports the output form.
void read_header(png_structp png, png_infop info, void*) {
  png_read_info(png, info);
  // Both settings must precede png_read_update_info, which recomputes the row layout from them.
  // After it a 16-bit file reports a depth of 8, so later code meets only depths 1, 2, 4 and 8.
  png_set_strip_16(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
}

// The whole first frame, de-interlaced, into the rows given.
void read_frame(png_structp png, png_infop, void* rows) { png_read_image(png, static_cast<png_bytepp>(rows)); }

ImageError png_error_text(std::string_view context, const PngErrorText& error) {
  return ImageError::decode(fmt::format("{}: {}", context, error.str()));
}

// The decoded frame: rows of packed samples as libpng delivers them.
struct Frame {
  std::vector<std::uint8_t> data;
  std::size_t row_bytes = 0;
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  int bit_depth = 8;

  std::span<const std::uint8_t> row(std::uint32_t y) const {
    return std::span(data).subspan(std::size_t{y} * row_bytes, row_bytes);
  }
};

struct PngColours {
  png_colorp palette = nullptr;
  int palette_size = 0;
  png_bytep trans_alpha = nullptr;
  int trans_count = 0;
};

std::vector<Pixel> convert(const Frame& frame, int colour_type, const PngColours& colours,
                                        bool transparent) {
  std::vector<Pixel> pixels;
  pixels.reserve(std::size_t{frame.width} * frame.height);
  std::vector<std::uint8_t> samples;
  for (std::uint32_t y = 0; y < frame.height; ++y) {
    const auto row = frame.row(y);
    switch (colour_type) {
      case PNG_COLOR_TYPE_GRAY: {
        samples.clear();
        unpack_samples(row, frame.width, frame.bit_depth, samples);
        // Stretches the largest sample to 255 (1 x 255, 3 x 85, 15 x 17), so a 4-bit sample of 5
        // becomes 85.
        const std::uint32_t scale = frame.bit_depth == 1 ? 255 : frame.bit_depth == 2 ? 85 : frame.bit_depth == 4 ? 17 : 1;
        for (const std::uint8_t sample : samples) {
          const std::uint32_t grey = sample * scale;
          pixels.push_back(transparent && grey == 0 ? 0 : rgba(grey, grey, grey, 255));
        }
        break;
      }
      case PNG_COLOR_TYPE_PALETTE: {
        samples.clear();
        unpack_samples(row, frame.width, frame.bit_depth, samples);
        for (const std::uint8_t index : samples) {
          Pixel colour = rgba(0, 0, 0, 255);
          // An index past the palette stays black instead of reading beyond the table.
          if (index < colours.palette_size) {
            const png_color& entry = colours.palette[index];
            colour = rgba(entry.red, entry.green, entry.blue, 255);
          }
          std::uint32_t alpha = 255;
          // Index 0 is tested first, so its own tRNS alpha is ignored. With three tRNS entries,
          // index 2 takes trans_alpha[2] and index 5 gets 255.
          if (transparent) alpha = index == 0 ? 0 : index < colours.trans_count ? colours.trans_alpha[index] : 255;
          pixels.push_back(with_alpha(colour, alpha));
        }
        break;
      }
      case PNG_COLOR_TYPE_RGB:
        for (std::uint32_t x = 0; x < frame.width; ++x)
          pixels.push_back(rgba(row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 255));
        break;
      case PNG_COLOR_TYPE_GRAY_ALPHA:
        for (std::uint32_t x = 0; x < frame.width; ++x) {
          const std::uint32_t grey = row[x * 2];
          pixels.push_back(rgba(grey, grey, grey, transparent ? row[x * 2 + 1] : 255));
        }
        break;
      // The remaining colour type is RGBA, four bytes a pixel.
      default:
        for (std::uint32_t x = 0; x < frame.width; ++x)
          pixels.push_back(rgba(row[x * 4], row[x * 4 + 1], row[x * 4 + 2], transparent ? row[x * 4 + 3] : 255));
        break;
    }
  }
  return pixels;
}

}  // namespace

void unpack_samples(std::span<const std::uint8_t> row, std::uint32_t pixel_count, int bit_depth,
                    std::vector<std::uint8_t>& out) {
  if (bit_depth == 8) {
    const std::size_t count = std::min<std::size_t>(pixel_count, row.size());
    out.insert(out.end(), row.begin(), row.begin() + static_cast<std::ptrdiff_t>(count));
    return;
  }
  const auto depth = static_cast<std::uint32_t>(bit_depth);
  const std::uint32_t per_byte = 8 / depth;
  const std::uint32_t mask = (1u << depth) - 1;
  for (std::uint32_t i = 0; i < pixel_count; ++i) {
    const std::size_t at = i / per_byte;
    const std::uint32_t byte = at < row.size() ? row[at] : 0;
    // The first pixel sits in the highest bits. At depth 2, pixel 5 is the second in byte 1: the
    // shift is 8 - 2 - 2 x 1 = 4, and the mask 3 keeps two bits.
    out.push_back(static_cast<std::uint8_t>((byte >> (8 - depth - depth * (i % per_byte))) & mask));
  }
}

ImageResult<DecodedImage> decode_png(std::span<const std::uint8_t> bytes, bool transparent) {
  PngSession reader(PngDirection::Read);
  if (!reader.ready()) return std::unexpected(ImageError::decode("PNG header error: insufficient memory"));
  png_set_chunk_malloc_max(reader.png, limits::kDecodedImageBytes);
  // The text chunks carry nothing a game shows, and libpng allocates a text
  // chunk's stated length before reading it, past the cap above: a 100-byte
  // file could ask for a gigabyte. Skipped unread, they cost nothing.
  static constexpr png_byte kTextChunks[] = "iTXt\0tEXt\0zTXt";
  // The count is of names, each four letters and a zero, the last zero being the literal's own
  // terminator. This must be set before the header step, which already reads chunks.
  png_set_keep_unknown_chunks(reader.png, PNG_HANDLE_CHUNK_NEVER, kTextChunks, 3);
  // libpng keeps this object's address, so it must live until the last read step is done.
  PngInput input{bytes};
  png_set_read_fn(reader.png, &input, read_bytes);
  if (!reader.run(read_header, nullptr))
    return std::unexpected(png_error_text("PNG header error", reader.error));

  Frame frame;
  frame.width = png_get_image_width(reader.png, reader.info);
  frame.height = png_get_image_height(reader.png, reader.info);
  frame.bit_depth = png_get_bit_depth(reader.png, reader.info);
  const int colour_type = png_get_color_type(reader.png, reader.info);
  const std::uint64_t channels = png_get_channels(reader.png, reader.info);
  // ceil(width x samples x depth / 8) per row, then the rows; 64 bits hold
  // both steps for every size a PNG header can state.
  std::uint64_t frame_bytes = 0;
  // Adding 7 rounds up to whole bytes: 10 one-bit pixels need (10 + 7) / 8 = 2 bytes.
  frame.row_bytes = static_cast<std::size_t>((std::uint64_t{frame.width} * channels * frame.bit_depth + 7) / 8);
  if (__builtin_mul_overflow(std::uint64_t{frame.row_bytes}, std::uint64_t{frame.height}, &frame_bytes))
    return std::unexpected(ImageError::decode("PNG buffer size overflow"));
  // A packed frame far below the cap can still grow 32-fold into RGBA.
  CORVALEN_RETURN_IF_ERROR(check_decoded_size(frame.width, frame.height));

  PngColours colours;
  if (colour_type == PNG_COLOR_TYPE_PALETTE) {
    // The palette and alpha pointers refer to memory held by the session's structs, so the
    // conversion must finish while `reader` is alive.
    if (png_get_PLTE(reader.png, reader.info, &colours.palette, &colours.palette_size) == 0)
      return std::unexpected(ImageError::decode("Palette PNG without PLTE chunk"));
    // With a count of 0 no index is below it, so the null alpha table is never read.
    if (png_get_tRNS(reader.png, reader.info, &colours.trans_alpha, &colours.trans_count, nullptr) == 0)
      colours.trans_count = 0;
  }

  frame.data.resize(static_cast<std::size_t>(frame_bytes));
  std::vector<png_bytep> rows(frame.height);
  // The pointers lead into frame.data, which must not be resized before the read. Both vectors are
  // built outside the step because a longjmp would skip their destructors.
  for (std::uint32_t y = 0; y < frame.height; ++y) rows[y] = frame.data.data() + std::size_t{y} * frame.row_bytes;
  if (!reader.run(read_frame, rows.data()))
    return std::unexpected(png_error_text("PNG decode error", reader.error));

  return DecodedImage{convert(frame, colour_type, colours, transparent), frame.width, frame.height, {}};
}

}  // namespace corvalen::gfx
