#include <cstddef>

#include "gfx/image/png.hpp"
#include "gfx/image/png_guard.hpp"

namespace corvalen::gfx {
namespace {

// Appends to the output vector. A failed allocation becomes a libpng
// error, raised only after the catch block has ended.
void append_bytes(png_structp png, png_bytep data, png_size_t count) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  bool failed = false;
  try {
    out->insert(out->end(), data, data + count);
  } catch (...) {
    failed = true;
  }
  if (failed) png_error(png, "insufficient memory");
}

void flush_nothing(png_structp) {}

struct PngHeader {
  std::uint32_t width;
  std::uint32_t height;
  int colour_type;
};

void write_header(png_structp png, png_infop info, void* context) {
  const auto* header = static_cast<const PngHeader*>(context);
  png_set_IHDR(png, info, header->width, header->height, 8, header->colour_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
}

void write_rows(png_structp png, png_infop, void* rows) { png_write_image(png, static_cast<png_bytepp>(rows)); }

void write_end(png_structp png, png_infop info, void*) { png_write_end(png, info); }

}  // namespace

ImageResult<std::vector<std::uint8_t>> encode_png(std::uint32_t width, std::uint32_t height,
                                                  std::span<const Pixel> pixels, bool with_alpha) {
  if (pixels.size() != std::uint64_t{width} * height)
    return std::unexpected(ImageError::decode("PNG pixel slice does not match dimensions"));
  PngSession writer(PngDirection::Write);
  if (!writer.ready()) return std::unexpected(ImageError::decode("PNG write header error: insufficient memory"));
  std::vector<std::uint8_t> out;
  png_set_write_fn(writer.png, &out, append_bytes, flush_nothing);
  PngHeader header{width, height, with_alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB};
  if (!writer.run(write_header, &header))
    return std::unexpected(ImageError::decode(fmt::format("PNG write header error: {}", writer.error.str())));

  // With alpha the pixel words are written as they lie in memory (red,
  // green, blue, alpha); without it as packed red, green, blue.
  std::vector<std::uint8_t> rgb;
  const std::uint8_t* base = reinterpret_cast<const std::uint8_t*>(pixels.data());
  std::size_t stride = std::size_t{width} * 4;
  if (!with_alpha) {
    rgb.reserve(pixels.size() * 3);
    for (const Pixel p : pixels) rgb.insert(rgb.end(), {static_cast<std::uint8_t>(red(p)),
                                                        static_cast<std::uint8_t>(green(p)),
                                                        static_cast<std::uint8_t>(blue(p))});
    base = rgb.data();
    stride = std::size_t{width} * 3;
  }
  std::vector<png_bytep> rows(height);
  // libpng takes rows as mutable but only reads them.
  for (std::uint32_t y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(base + std::size_t{y} * stride);
  if (!writer.run(write_rows, rows.data()))
    return std::unexpected(ImageError::decode(fmt::format("PNG write data error: {}", writer.error.str())));
  // A failure while finishing is ignored.
  (void)writer.run(write_end, nullptr);
  return out;
}

}  // namespace corvalen::gfx
