// BMP and XYZ files for tests and fuzz seeds, in every form the image
// readers accept and in broken ones: the caller states the header fields
// and the raw pixel data (stored rows, or a run-length stream) and may cut
// or change the bytes afterwards.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace corvalen::test {

struct BmpSpec {
  // 12 (core), 40 (info), 56 or 108; other values are written as given.
  std::uint32_t header_size = 40;
  // Negative height: rows stored top-down (info headers only).
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::uint16_t planes = 1;
  std::uint16_t bpp = 24;
  std::uint32_t compression = 0;
  std::uint32_t colours_used = 0;
  // Palette entries as 0xRRGGBB, written in the header's entry size.
  std::vector<std::uint32_t> palette;
  // Red, green, blue and alpha masks, written from offset 54 (after a
  // 40-byte header, or inside a longer one).
  std::optional<std::array<std::uint32_t, 4>> masks;
  // Stored rows or a run-length stream, placed after the palette.
  std::vector<std::uint8_t> pixel_data;
};

std::vector<std::uint8_t> write_bmp(const BmpSpec& spec);

// Rows of pixel values (indexes for 1, 4 and 8 bits, else little-endian
// words of bpp / 8 bytes), each padded to 4 bytes, in the order given.
std::vector<std::uint8_t> bmp_rows(std::uint32_t width, int bpp, std::span<const std::uint32_t> values);

// An "XYZ1" file whose zlib stream holds `payload` (a 768-byte palette and
// then the indexes, or anything else a test needs).
std::vector<std::uint8_t> write_xyz(std::uint16_t width, std::uint16_t height, std::span<const std::uint8_t> payload);

// The payload of an XYZ file: palette entries 0xRRGGBB (missing ones
// black), then the indexes.
std::vector<std::uint8_t> xyz_payload(std::span<const std::uint32_t> palette, std::span<const std::uint8_t> indexes);

}  // namespace corvalen::test
