// What the font and text tests draw with: the built-in System graphic and
// ExFont sheet, and font files read from disk.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/image/builtin_bitmaps.hpp"
#include "gfx/text/font.hpp"
#include "support/base/file_bytes.hpp"
#include "support/base/test_paths.hpp"

namespace corvalen::gfx::test_text {

inline std::shared_ptr<Bitmap> system_graphic() { return builtin_system_graphic(); }
inline std::shared_ptr<Bitmap> exfont_sheet() { return builtin_exfont(); }

// A file that can't be read marks the test as failed but does not stop it: the caller gets an
// empty vector.
inline std::vector<std::uint8_t> file(const std::filesystem::path& path) {
  auto bytes = test::read_whole_file(path);
  EXPECT_TRUE(bytes.has_value()) << path;
  return bytes.value_or(std::vector<std::uint8_t>{});
}

inline std::filesystem::path test_font(const char* name) { return test::test_data_dir() / "fonts" / name; }
// This font comes from the system, not from the test data, so tests that use it need it installed
// at this path.
inline const std::filesystem::path kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Returns null after reporting the parse error, so callers should assert on the result before they
// use it. The font's name is the file name without its extension.
inline SharedFont truetype(const std::filesystem::path& path, std::int32_t size, SharedFont fallback = nullptr) {
  auto font = Font::from_truetype(file(path), size, std::move(fallback), path.stem().string());
  EXPECT_TRUE(font.has_value()) << (font ? "" : font.error());
  return font.value_or(nullptr);
}

}  // namespace corvalen::gfx::test_text
