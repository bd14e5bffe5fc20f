/*
 * Converts between PNG bytes and PngImage through libpng, working in memory. Encoding packs the
 * samples into rows, splits the palette into colours and alphas and passes both to write_image;
 * decoding reads the header, then the rows, and unpacks them. One PngIo per run is shared with the
 * callbacks and carries the input cursor or output buffer and the error text. A libpng error
 * during these phases jumps to the setjmp of the running phase, which returns false, and the
 * caller turns the stored message into an unexpected result.
 */
#include "support/image/png.hpp"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "lcf/propagate.hpp"
#include "support/base/file_bytes.hpp"

namespace corvalen::test {
namespace {

// libpng reports errors by a long jump back into the function that set it
// up. The functions holding a jump point below keep only trivially
// destructible locals, so no C++ destructor is ever jumped over.
struct PngIo {
  std::span<const std::uint8_t> input;
  // Never exceeds input.size(), which keeps the subtraction in on_read from wrapping.
  std::size_t position = 0;
  std::vector<std::uint8_t>* output = nullptr;
  // Lives outside libpng's own structures, so the text can still be read after they are destroyed.
  char message[256] = {};
};

// libpng requires that an error handler does not return. The text is copied first, cut to 255
// characters if longer, because the jump abandons the frames that hold it.
void on_error(png_structp png, png_const_charp text) {
  auto* io = static_cast<PngIo*>(png_get_error_ptr(png));
  std::snprintf(io->message, sizeof io->message, "%s", text);
  png_longjmp(png, 1);
}

// Warnings are dropped and do not make a read or write fail.
void on_warning(png_structp, png_const_charp) {}

void on_read(png_structp png, png_bytep out, std::size_t count) {
  auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
  // png_error does not return, so the copy below is reached only when enough input is left.
  if (io->input.size() - io->position < count) png_error(png, "data ends early");
  std::memcpy(out, io->input.data() + io->position, count);
  io->position += count;
}

void on_write(png_structp png, png_bytep data, std::size_t count) {
  auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
  io->output->insert(io->output->end(), data, data + count);
}

// Output goes straight into a vector, so there is nothing to flush; the callback exists to be
// passed to png_set_write_fn.
void on_flush(png_structp) {}

// The pointers refer to storage owned by libpng's read structures and are valid only until those
// are destroyed. The defaults stay in place when a file has no palette or transparency chunk.
struct Header {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bit_depth = 0;
  int colour = 0;
  int interlace = 0;
  png_colorp palette = nullptr;
  int palette_size = 0;
  png_bytep trns_alpha = nullptr;
  int trns_count = 0;
  png_color_16p trns_colour = nullptr;
};

// A jump point is valid only while the function that set it is active, so each phase sets its own.
// Results go out through a pointer, which leaves no local whose value would matter after a jump.
bool read_header(png_structp png, png_infop info, Header* header) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_info(png, info);
  png_get_IHDR(png, info, &header->width, &header->height, &header->bit_depth, &header->colour, &header->interlace,
               nullptr, nullptr);
  if (png_get_valid(png, info, PNG_INFO_PLTE)) png_get_PLTE(png, info, &header->palette, &header->palette_size);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) {
    png_get_tRNS(png, info, &header->trns_alpha, &header->trns_count, &header->trns_colour);
  }
  // Has to come before png_read_update_info, which fixes the row layout. No depth or palette
  // conversion is requested, so the rows arrive in their stored form, as unpack_sample expects.
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  return true;
}

bool read_rows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_read_image(png, rows);
  // Reads on to the end chunk, so a file cut off after its pixels is also reported as an error.
  png_read_end(png, nullptr);
  return true;
}

// Borrows everything it points to: the palette, alphas, key and rows belong to encode_png and must
// outlive the write_image call.
struct WriteArgs {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  int bit_depth = 0;
  int colour = 0;
  bool interlaced = false;
  png_colorp palette = nullptr;
  int palette_size = 0;
  png_bytep trns_alpha = nullptr;
  int trns_count = 0;
  png_color_16p trns_colour = nullptr;
  png_bytepp rows = nullptr;
};

bool write_image(png_structp png, png_infop info, const WriteArgs* args) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, args->width, args->height, args->bit_depth, args->colour,
               args->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (args->palette_size > 0) png_set_PLTE(png, info, args->palette, args->palette_size);
  // The chunk has two forms: a list of alphas for an indexed image, or a single transparent colour
  // for grey and RGB. Either one is enough to write it.
  if (args->trns_count > 0 || args->trns_colour != nullptr) {
    png_set_tRNS(png, info, args->trns_alpha, args->trns_count, args->trns_colour);
  }
  png_set_compression_level(png, 9);
  png_write_info(png, info);
  png_write_image(png, args->rows);
  png_write_end(png, info);
  return true;
}

// Rounds up to whole bytes: 5 one-channel samples of 2 bits are 10 bits, giving 2 bytes.
std::size_t row_bytes(std::uint32_t width, int channels, int bit_depth) {
  return (std::size_t{width} * static_cast<std::size_t>(channels) * static_cast<std::size_t>(bit_depth) + 7) / 8;
}

// Sample i of a stored row: big-endian 16-bit values, smaller depths packed
// from the most significant bit.
std::uint16_t unpack_sample(const std::uint8_t* row, std::size_t i, int bit_depth) {
  if (bit_depth == 16) return static_cast<std::uint16_t>(row[2 * i] << 8 | row[2 * i + 1]);
  if (bit_depth == 8) return row[i];
  const std::size_t bit = i * static_cast<std::size_t>(bit_depth);
  // At 2 bits, sample 1 starts at bit 2, so the shift is 8 - 2 - 2 = 4 and the mask keeps 2 bits.
  const int shift = 8 - bit_depth - static_cast<int>(bit % 8);
  return static_cast<std::uint16_t>((row[bit / 8] >> shift) & ((1 << bit_depth) - 1));
}

// The inverse of unpack_sample. Depths below 8 are merged with OR, so the row must start out
// zeroed and each sample be written once. A value too wide for the depth loses its high bits.
void pack_sample(std::uint8_t* row, std::size_t i, int bit_depth, std::uint16_t value) {
  if (bit_depth == 16) {
    row[2 * i] = static_cast<std::uint8_t>(value >> 8);
    row[2 * i + 1] = static_cast<std::uint8_t>(value);
    return;
  }
  const unsigned mask = (1u << bit_depth) - 1;
  if (bit_depth == 8) {
    row[i] = static_cast<std::uint8_t>(value & mask);
    return;
  }
  const std::size_t bit = i * static_cast<std::size_t>(bit_depth);
  const int shift = 8 - bit_depth - static_cast<int>(bit % 8);
  row[bit / 8] = static_cast<std::uint8_t>(row[bit / 8] | ((value & mask) << shift));
}

// Adding half the divisor rounds 16-bit values to nearest: 32768 becomes 128. Smaller depths need
// no rounding, because their maxima 1, 3, 15 and 255 all divide 255: the 2-bit value 2 becomes
// 170.
std::uint32_t to_8_bits(std::uint32_t value, int bit_depth) {
  if (bit_depth == 16) return (value * 255 + 32767) / 65535;
  return value * 255 / ((1u << bit_depth) - 1);
}

// Each part must be within 0..255, or it spills into the channel above.
std::uint32_t rgba_pixel(std::uint32_t r, std::uint32_t g, std::uint32_t b, std::uint32_t a) {
  return r | g << 8 | b << 16 | a << 24;
}

}  // namespace

int png_channels(PngColour colour) {
  switch (colour) {
    case PngColour::Grey:
    case PngColour::Indexed: return 1;
    case PngColour::GreyAlpha: return 2;
    case PngColour::Rgb: return 3;
    case PngColour::Rgba: return 4;
  }
  // Reached only with a value outside the enumerators.
  return 1;
}

PngImage rgba_png(std::uint32_t width, std::uint32_t height, std::span<const std::uint32_t> pixels) {
  PngImage image;
  image.width = width;
  image.height = height;
  image.samples.reserve(pixels.size() * 4);
  for (const std::uint32_t p : pixels) {
    // Takes the low byte first, which yields the red, green, blue, alpha order of samples:
    // 0x80030201 becomes 1, 2, 3, 128. The colour type and depth stay at their defaults, Rgba and
    // 8, which is what these samples need.
    for (int shift = 0; shift < 32; shift += 8) {
      image.samples.push_back(static_cast<std::uint16_t>((p >> shift) & 0xff));
    }
  }
  return image;
}

// Reads width x height x channels samples without checking, so the image must hold that many.
RgbaImage to_rgba(const PngImage& image) {
  RgbaImage out{.width = image.width, .height = image.height, .pixels = {}};
  const int channels = png_channels(image.colour);
  const std::size_t count = std::size_t{image.width} * image.height;
  out.pixels.reserve(count);
  const auto scale = [&](std::uint16_t v) { return to_8_bits(v, image.bit_depth); };
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint16_t* s = image.samples.data() + i * static_cast<std::size_t>(channels);
    // The key is compared with the raw samples, before scaling. The 16-bit greys 256 and 257 both
    // scale to 1, yet only the one that equals the key turns transparent.
    const auto& key = image.transparent_colour;
    switch (image.colour) {
      case PngColour::Grey: {
        const std::uint32_t g = scale(s[0]);
        out.pixels.push_back(rgba_pixel(g, g, g, key && (*key)[0] == s[0] ? 0 : 255));
        break;
      }
      case PngColour::Rgb: {
        const bool keyed = key && (*key)[0] == s[0] && (*key)[1] == s[1] && (*key)[2] == s[2];
        out.pixels.push_back(rgba_pixel(scale(s[0]), scale(s[1]), scale(s[2]), keyed ? 0 : 255));
        break;
      }
      case PngColour::Indexed:
        // An index past the end of the palette gives opaque black instead of a read outside the
        // vector.
        out.pixels.push_back(s[0] < image.palette.size() ? image.palette[s[0]] : 0xff000000u);
        break;
      case PngColour::GreyAlpha: {
        const std::uint32_t g = scale(s[0]);
        out.pixels.push_back(rgba_pixel(g, g, g, scale(s[1])));
        break;
      }
      case PngColour::Rgba:
        out.pixels.push_back(rgba_pixel(scale(s[0]), scale(s[1]), scale(s[2]), scale(s[3])));
        break;
    }
  }
  return out;
}

std::expected<std::vector<std::uint8_t>, std::string> encode_png(const PngImage& image) {
  const int channels = png_channels(image.colour);
  const std::size_t per_row = std::size_t{image.width} * static_cast<std::size_t>(channels);
  // Checked before packing, since the loop below indexes samples by row and column without further
  // tests.
  if (image.samples.size() != per_row * image.height) {
    return std::unexpected(std::string("sample count does not match the size"));
  }
  const std::size_t stride = row_bytes(image.width, channels, image.bit_depth);
  std::vector<std::uint8_t> data(stride * image.height, 0);
  std::vector<png_bytep> rows(image.height);
  for (std::uint32_t y = 0; y < image.height; ++y) {
    rows[y] = data.data() + stride * y;
    for (std::size_t i = 0; i < per_row; ++i) pack_sample(rows[y], i, image.bit_depth, image.samples[per_row * y + i]);
  }
  std::vector<png_color> palette;
  std::vector<png_byte> palette_alpha;
  for (const std::uint32_t entry : image.palette) {
    // The entries hold red in the lowest byte; the PNG palette has no alpha, so that goes into a
    // parallel list.
    palette.push_back(png_color{static_cast<png_byte>(entry), static_cast<png_byte>(entry >> 8),
                                static_cast<png_byte>(entry >> 16)});
    palette_alpha.push_back(static_cast<png_byte>(entry >> 24));
  }
  // The transparency chunk ends at the last entry that is not opaque.
  while (!palette_alpha.empty() && palette_alpha.back() == 255) palette_alpha.pop_back();
  png_color_16 key{};
  // An indexed image expresses transparency through its palette alphas instead.
  const bool has_key = image.transparent_colour && image.colour != PngColour::Indexed;
  if (has_key) {
    const auto& k = *image.transparent_colour;
    // The fields are index, red, green, blue, grey. The first key entry fills both red and grey,
    // so the same value serves Rgb and Grey images.
    key = png_color_16{0, k[0], k[1], k[2], k[0]};
  }

  std::vector<std::uint8_t> out;
  PngIo io;
  io.output = &out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Covers a failure of either create call; the destroy function accepts a null png.
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return std::unexpected(std::string("libpng could not start"));
  }
  png_set_write_fn(png, &io, on_write, on_flush);
  const WriteArgs args{.width = image.width,
                       .height = image.height,
                       .bit_depth = image.bit_depth,
                       .colour = static_cast<int>(image.colour),
                       .interlaced = image.interlaced,
                       .palette = palette.empty() ? nullptr : palette.data(),
                       .palette_size = static_cast<int>(palette.size()),
                       .trns_alpha = palette_alpha.empty() ? nullptr : palette_alpha.data(),
                       .trns_count = static_cast<int>(palette_alpha.size()),
                       .trns_colour = has_key ? &key : nullptr,
                       .rows = rows.data()};
  const bool written = write_image(png, info, &args);
  // Runs whether or not the write worked, so both returns below leave nothing allocated. The
  // message is in io and survives this.
  png_destroy_write_struct(&png, &info);
  if (!written) return std::unexpected(std::string(io.message));
  return out;
}

std::expected<PngImage, std::string> decode_png(std::span<const std::uint8_t> bytes) {
  PngIo io;
  io.input = bytes;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, on_error, on_warning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return std::unexpected(std::string("libpng could not start"));
  }
  // Frees the read structures on every return below. The jumps land inside read_header and
  // read_rows, never across this frame, so the destructor is not skipped.
  struct Guard {
    png_structp png;
    png_infop info;
    ~Guard() { png_destroy_read_struct(&png, &info, nullptr); }
  } guard{png, info};
  png_set_read_fn(png, &io, on_read);

  Header header;
  if (!read_header(png, info, &header)) return std::unexpected(std::string(io.message));
  PngImage image;
  image.width = header.width;
  image.height = header.height;
  // The enumerators carry PNG's own colour type numbers, so the header value converts directly.
  image.colour = static_cast<PngColour>(header.colour);
  image.bit_depth = header.bit_depth;
  image.interlaced = header.interlace != PNG_INTERLACE_NONE;
  const int channels = png_channels(image.colour);
  const std::size_t per_row = std::size_t{image.width} * static_cast<std::size_t>(channels);
  // Test images are small; a damaged size must not ask for gigabytes.
  if (per_row * image.height > (std::size_t{1} << 28)) {
    return std::unexpected(std::string("image too large for a test"));
  }
  // Must match the row size libpng writes, because png_read_image fills these rows with no
  // knowledge of the buffer's size.
  const std::size_t stride = row_bytes(image.width, channels, image.bit_depth);
  std::vector<std::uint8_t> data(stride * image.height);
  std::vector<png_bytep> rows(image.height);
  for (std::uint32_t y = 0; y < image.height; ++y) rows[y] = data.data() + stride * y;
  if (!read_rows(png, rows.data())) return std::unexpected(std::string(io.message));

  image.samples.resize(per_row * image.height);
  for (std::uint32_t y = 0; y < image.height; ++y) {
    for (std::size_t i = 0; i < per_row; ++i) {
      image.samples[per_row * y + i] = unpack_sample(rows[y], i, image.bit_depth);
    }
  }
  // Copies the colours out while the guard still keeps libpng's palette alive.
  for (int i = 0; i < header.palette_size; ++i) {
    const png_color& c = header.palette[i];
    const std::uint32_t a = i < header.trns_count ? header.trns_alpha[i] : 255;
    image.palette.push_back(rgba_pixel(c.red, c.green, c.blue, a));
  }
  // An indexed image already has its transparency in the palette alphas, so a colour pointer is
  // ignored there.
  if (header.trns_colour != nullptr && image.colour != PngColour::Indexed) {
    const png_color_16& k = *header.trns_colour;
    image.transparent_colour = image.colour == PngColour::Grey ? std::array<std::uint16_t, 3>{k.gray, 0, 0}
                                                                : std::array<std::uint16_t, 3>{k.red, k.green, k.blue};
  }
  return image;
}

std::expected<RgbaImage, std::string> read_png_rgba(const std::filesystem::path& file) {
  CORVALEN_ASSIGN_OR_RETURN(const auto bytes, read_whole_file(file));
  auto image = decode_png(bytes);
  // Puts the path in front, since the decoder sees only bytes and cannot say which file failed.
  if (!image) return std::unexpected(file.string() + ": " + image.error());
  return to_rgba(*image);
}

std::expected<void, std::string> write_png_rgba(const std::filesystem::path& file, const RgbaImage& image) {
  // The whole PNG is encoded before the file is touched, so an image that cannot be encoded writes
  // nothing.
  CORVALEN_ASSIGN_OR_RETURN(const auto bytes, encode_png(rgba_png(image.width, image.height, image.pixels)));
  return write_whole_file(file, bytes);
}

}  // namespace corvalen::test
