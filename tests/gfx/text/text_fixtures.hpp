// What the font and text tests draw with: the built-in System graphic and
// ExFont sheet decoded by the tests' own PNG reader (colour key: palette
// index 0 and grey 0 see-through), and font files read from disk.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "gfx/bitmap.hpp"
#include "gfx/builtin/images.hpp"
#include "gfx/text/font.hpp"
#include "support/file_bytes.hpp"
#include "support/png.hpp"
#include "support/test_paths.hpp"

namespace corvalen::gfx::test_text {

inline std::shared_ptr<Bitmap> keyed_png(std::span<const std::uint8_t> png) {
  auto image = test::decode_png(png);
  EXPECT_TRUE(image.has_value());
  if (!image) return Bitmap::create(0, 0, true);
  const test::RgbaImage rgba = test::to_rgba(*image);
  auto bitmap = Bitmap::create(rgba.width, rgba.height, true);
  for (std::uint32_t i = 0; i < rgba.pixels.size(); ++i) {
    const bool key = image->colour == test::PngColour::Indexed || image->colour == test::PngColour::Grey
                         ? image->samples[i] == 0
                         : false;
    bitmap->pixels()[i] = key ? 0u : rgba.pixels[i];
  }
  return bitmap;
}

inline std::shared_ptr<Bitmap> system_graphic() { return keyed_png(builtin::builtin_system_graphic_png()); }
inline std::shared_ptr<Bitmap> exfont_sheet() { return keyed_png(builtin::builtin_exfont_png()); }

inline std::vector<std::uint8_t> file(const std::filesystem::path& path) {
  auto bytes = test::read_whole_file(path);
  EXPECT_TRUE(bytes.has_value()) << path;
  return bytes.value_or(std::vector<std::uint8_t>{});
}

inline std::filesystem::path test_font(const char* name) { return test::test_data_dir() / "fonts" / name; }
inline const std::filesystem::path kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline SharedFont truetype(const std::filesystem::path& path, std::int32_t size, SharedFont fallback = nullptr) {
  auto font = Font::from_truetype(file(path), size, std::move(fallback), path.stem().string());
  EXPECT_TRUE(font.has_value()) << (font ? "" : font.error());
  return font.value_or(nullptr);
}

}  // namespace corvalen::gfx::test_text
