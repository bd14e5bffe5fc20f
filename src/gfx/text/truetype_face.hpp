// One TrueType or OpenType face loaded into FreeType from memory, at a
// fixed pixel size. Glyphs are measured and rasterised from unhinted
// outlines (anti-aliased), so pixels never depend on a hinting engine.
// The face is owned by one font and used on one thread at a time.
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {

// A rasterised glyph relative to the pen on the baseline.
struct FaceGlyph {
  std::shared_ptr<Bitmap> coverage;  // white, alpha = coverage
  std::int32_t left = 0;             // left bearing (xmin)
  std::int32_t top = 0;              // top of the bitmap above the baseline
};

class TrueTypeFace {
 public:
  // Face 0 of the bytes (copied), its outlines prepared at the pixel size
  // (at least 1). The error is FreeType's own message for the failure.
  static std::expected<std::unique_ptr<TrueTypeFace>, std::string> load(std::span<const std::uint8_t> bytes,
                                                                          std::int32_t pixel_size);
  ~TrueTypeFace();
  TrueTypeFace(const TrueTypeFace&) = delete;
  TrueTypeFace& operator=(const TrueTypeFace&) = delete;

  // The family names (name id 1) in table order, up to the first record of
  // a platform above 4: Unicode records and Windows records of encodings 0
  // and 1, decoded from UTF-16BE (an odd length or a lone surrogate gives
  // U+FFFD).
  std::vector<std::string> family_names() const;
  std::uint16_t units_per_em() const;
  std::int16_t ascender() const;
  std::int16_t descender() const;

  // 0 when the face does not map the code point.
  std::uint32_t glyph_index(char32_t code_point) const;
  // The glyph's advance width at the pixel size, to the nearest whole
  // number (halves away from zero).
  std::int32_t advance(std::uint32_t glyph) const;
  FaceGlyph render(std::uint32_t glyph) const;

 private:
  struct Impl;
  explicit TrueTypeFace(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace corvalen::gfx
