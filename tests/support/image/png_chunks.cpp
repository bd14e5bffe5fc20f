/*
 * Walks the chunks of a PNG held in memory to find the first one of a given type, then copies out
 * its data or rebuilds the file around it. Both public functions share that search, and an offset
 * equal to the file's size means not found.
 */
#include "support/image/png_chunks.hpp"

#include <zlib.h>

#include <cstddef>

namespace corvalen::test {
namespace {

constexpr std::size_t kSignatureBytes = 8;

// Each byte is widened before its shift, as a plain int would overflow for a top byte of 0x80 or
// more.
std::uint32_t be32(std::span<const std::uint8_t> bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

void put_be32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The offset of the first chunk of `type`, or the file's size.
std::size_t find_chunk(std::span<const std::uint8_t> png, std::string_view type) {
  std::size_t at = kSignatureBytes;
  // Length, type and CRC take 12 bytes besides the data.
  while (at + 12 <= png.size()) {
    const std::uint32_t length = be32(png, at);
    if (std::string_view(reinterpret_cast<const char*>(png.data() + at + 4), 4) == type) return at;
    at += 12 + std::size_t{length};
  }
  return png.size();
}

}  // namespace

std::vector<std::uint8_t> replace_png_chunk(std::span<const std::uint8_t> png, std::string_view type,
                                            std::optional<std::vector<std::uint8_t>> data) {
  const std::size_t at = find_chunk(png, type);
  if (at == png.size()) return {png.begin(), png.end()};
  const std::size_t end = at + 12 + be32(png, at);
  std::vector<std::uint8_t> out(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(at));
  // An engaged but empty vector still writes a chunk, of length 0; nullopt alone removes it.
  if (data) {
    put_be32(out, static_cast<std::uint32_t>(data->size()));
    const std::size_t body = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), data->begin(), data->end());
    // The CRC covers type and data but not the length field.
    put_be32(out, static_cast<std::uint32_t>(crc32(0, out.data() + body, static_cast<uInt>(out.size() - body))));
  }
  out.insert(out.end(), png.begin() + static_cast<std::ptrdiff_t>(end), png.end());
  return out;
}

std::vector<std::uint8_t> png_chunk_data(std::span<const std::uint8_t> png, std::string_view type) {
  const std::size_t at = find_chunk(png, type);
  if (at == png.size()) return {};
  const auto data = png.subspan(at + 8, be32(png, at));
  return {data.begin(), data.end()};
}

}  // namespace corvalen::test
