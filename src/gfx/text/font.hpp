// A font turns code points into glyph bitmaps and metrics. Three kinds:
// the built-in 12-pixel bitmap fonts (tables in read-only data), the
// ExFont (a sheet of 12 x 12 icon cells) and TrueType/OpenType faces that
// the host supplies. Fonts are immutable once built and shared among the
// graphics context, windows and overlays.
//
// Nothing here fails on text: an unmapped code point gets the replacement
// glyph (built-in), an empty cell (ExFont) or the fallback chain's empty
// glyph (TrueType).
#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <variant>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {

namespace builtin {
class GlyphRecord;
}

class TrueTypeFace;
class Font;
using SharedFont = std::shared_ptr<const Font>;

// First code of the ExFont cells addressed directly: 0xFF0000 + row x 256
// + column ("$" escapes produce them).
inline constexpr char32_t kExFontCodeBase = 0xFF0000;

struct GlyphMetrics {
  std::int32_t advance = 0;
  std::int32_t height = 0;
  friend bool operator==(const GlyphMetrics&, const GlyphMetrics&) = default;
};

// The size a painted glyph or text took.
struct DrawnSize {
  std::int32_t width = 0;
  std::int32_t height = 0;
  friend bool operator==(const DrawnSize&, const DrawnSize&) = default;
};

struct RenderedGlyph {
  // White pixels whose alpha is the coverage, or an ExFont cell's own
  // colours; never null, possibly 0 x 0. Built-in glyphs are shared with
  // the font's cache.
  std::shared_ptr<const Bitmap> bitmap;
  std::int32_t advance = 0;
  // 0: the font's size applies.
  std::int32_t line_height = 0;
  // The bitmap's top-left corner lies at (pen x + x_offset, line top -
  // y_offset).
  std::int32_t x_offset = 0;
  std::int32_t y_offset = 0;
  // An ExFont cell with colours other than black and white.
  bool coloured = false;
};

class Font {
 public:
  struct Builtin {
    std::uint8_t selector = 0;  // the glyph table, 0..5
    bool simplified_chinese = false;
  };
  struct ExFont {
    std::shared_ptr<const Bitmap> sheet;  // 13 x 4 cells of 12 x 12
  };
  struct TrueType {
    std::shared_ptr<const TrueTypeFace> face;
    SharedFont fallback;
    std::int32_t baseline = 0;  // pixels from a line's top to the baseline
    bool fixed_advance = false;  // every mapped glyph advances by 6
  };
  using Kind = std::variant<Builtin, ExFont, TrueType>;

  Font(std::string name, std::uint32_t size, Kind kind);

  // A built-in font named after its table (an unknown selector searches as
  // selector 0 and has no name).
  static SharedFont builtin(std::uint8_t selector, bool simplified_chinese, std::uint32_t size);
  // The ExFont font "exfont" over a glyph sheet, size 12.
  static SharedFont exfont(std::shared_ptr<const Bitmap> sheet);
  // A TrueType or OpenType face (face 0) from the file's bytes, or the
  // error "TTF/OTF parse failed: {}" with the rasteriser's message.
  static std::expected<SharedFont, std::string> from_truetype(std::span<const std::uint8_t> bytes,
                                                               std::int32_t size, SharedFont fallback,
                                                               std::string name);

  const std::string& name() const { return name_; }
  std::uint32_t size() const { return size_; }
  // The size every computation uses: at least 1.
  std::int32_t pixel_size() const;
  const Kind& kind() const { return kind_; }

  GlyphMetrics glyph_metrics(char32_t code_point) const;
  RenderedGlyph render_glyph(char32_t code_point) const;

  // Paints the glyph in a plain colour with its top line at y. Code points
  // below 32 and 127 paint nothing and give (0, 0); otherwise the result
  // is (advance, line height).
  DrawnSize draw_glyph(Bitmap& destination, std::int32_t x, std::int32_t y, Pixel colour,
                       char32_t code_point) const;

  // Paints the glyph in text colour `colour` of a System graphic (index
  // mod 20; -1 is the shadow colour without a shadow), with the graphic's
  // gradient and drop shadow.
  DrawnSize draw_glyph_system_color(Bitmap& destination, std::int32_t x, std::int32_t y, const Bitmap& system,
                                    std::int32_t colour, char32_t code_point) const;

 private:
  // A built-in glyph scaled to the font's size, made once: text is drawn
  // again every time a window's contents are refreshed.
  std::shared_ptr<const Bitmap> builtin_glyph(builtin::GlyphRecord record, char32_t code_point) const;

  std::string name_;
  std::uint32_t size_;
  Kind kind_;
  // Glyph bitmaps by code point; the font is otherwise immutable, and only
  // the game thread draws text.
  mutable std::unordered_map<char32_t, std::shared_ptr<const Bitmap>> builtin_glyphs_;
};

}  // namespace corvalen::gfx
