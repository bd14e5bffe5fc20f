#include "gfx/text/font.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "gfx/builtin/glyph_table.hpp"
#include "gfx/text/builtin_font.hpp"
#include "gfx/text/exfont_cell.hpp"
#include "gfx/text/truetype_face.hpp"
#include "lcf/arith.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::gfx {
namespace {

constexpr std::int32_t kFixedAdvance = 6;

bool paints_nothing(char32_t code_point) { return code_point < 32 || code_point == 127; }

// Surrogates and values beyond Unicode as a face sees them.
char32_t face_code_point(char32_t code_point) {
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  return surrogate || code_point > 0x10FFFF ? lcf::kReplacementCharacter : code_point;
}

// A built-in glyph already made for the code point, with its advance: the
// bitmap is made exactly as wide as the advance, so it answers both without
// the table search, which costs more than drawing the glyph. A bitmap left
// empty (a size past the bitmap cap) does not tell its width: nothing then.
std::optional<RenderedGlyph> made_builtin_glyph(
    const std::unordered_map<char32_t, std::shared_ptr<const Bitmap>>& made, char32_t code_point) {
  const auto found = made.find(code_point);
  if (found == made.end() || found->second->empty()) return std::nullopt;
  return RenderedGlyph{found->second, static_cast<std::int32_t>(found->second->width()), 0, 0, 0, false};
}

bool is_fixed_advance_family(const std::vector<std::string>& names) {
  return std::any_of(names.begin(), names.end(),
                     [](const std::string& name) { return name == "RMG2000" || name == "RM2000"; });
}

}  // namespace

Font::Font(std::string name, std::uint32_t size, Kind kind)
    : name_(std::move(name)), size_(size), kind_(std::move(kind)) {}

SharedFont Font::builtin(std::uint8_t selector, bool simplified_chinese, std::uint32_t size) {
  const auto& names = builtin::glyph_table_names();
  std::string name = selector < names.size() ? std::string(names[selector]) : std::string();
  return std::make_shared<const Font>(std::move(name), size, Builtin{selector, simplified_chinese});
}

SharedFont Font::exfont(std::shared_ptr<const Bitmap> sheet) {
  return std::make_shared<const Font>("exfont", 12, ExFont{std::move(sheet)});
}

std::expected<SharedFont, std::string> Font::from_truetype(std::span<const std::uint8_t> bytes, std::int32_t size,
                                                            SharedFont fallback, std::string name) {
  TrueType kind;
  kind.fallback = std::move(fallback);
  kind.baseline = lcf::saturating_cast<std::int32_t>(static_cast<double>(size) * 5.0 / 6.0);
  auto face = TrueTypeFace::load(bytes, size);
  if (!face) return std::unexpected("TTF/OTF parse failed: " + face.error());
  const TrueTypeFace& loaded = **face;
  kind.fixed_advance = is_fixed_advance_family(loaded.family_names());
  if (loaded.units_per_em() != 0) {
    const double ascender = loaded.ascender();
    const double span = std::max(ascender - loaded.descender(), 1.0);
    kind.baseline = lcf::saturating_cast<std::int32_t>(std::round(ascender / span * size));
  }
  // A rasteriser other than the parser may lose glyphs that the face's
  // character maps name, and would need the face loaded again with glyph
  // substitutions on. FreeType's loaded face is the parsed face, so its
  // character map and glyphs are the parsed ones and nothing can be lost.
  kind.face = std::move(*face);
  return std::make_shared<const Font>(std::move(name), lcf::saturating_cast<std::uint32_t>(std::max(size, 0)),
                                      std::move(kind));
}

std::int32_t Font::pixel_size() const { return lcf::saturating_cast<std::int32_t>(std::max<std::uint32_t>(size_, 1)); }

GlyphMetrics Font::glyph_metrics(char32_t code_point) const {
  // The fallback chain, walked without recursion.
  const Font* font = this;
  for (;;) {
    const std::int32_t size = font->pixel_size();
    if (const auto* b = std::get_if<Builtin>(&font->kind_)) {
      if (const auto made = made_builtin_glyph(font->builtin_glyphs_, code_point)) return {made->advance, size};
      const auto record = find_builtin_glyph(b->selector, code_point, b->simplified_chinese);
      return {builtin_glyph_width(record, size), size};
    }
    if (std::holds_alternative<ExFont>(font->kind_)) return {kExFontCell, kExFontCell};
    const auto& t = std::get<TrueType>(font->kind_);
    const std::uint32_t glyph = t.face->glyph_index(face_code_point(code_point));
    if (glyph != 0) return {t.fixed_advance ? kFixedAdvance : t.face->advance(glyph), size};
    if (!t.fallback) return {0, size};
    font = t.fallback.get();
  }
}

RenderedGlyph Font::render_glyph(char32_t code_point) const {
  const Font* font = this;
  for (;;) {
    const std::int32_t size = font->pixel_size();
    if (const auto* b = std::get_if<Builtin>(&font->kind_)) {
      if (auto made = made_builtin_glyph(font->builtin_glyphs_, code_point)) return std::move(*made);
      const auto record = find_builtin_glyph(b->selector, code_point, b->simplified_chinese);
      return RenderedGlyph{font->builtin_glyph(record, code_point), builtin_glyph_width(record, size), 0, 0, 0, false};
    }
    if (const auto* e = std::get_if<ExFont>(&font->kind_)) {
      return e->sheet ? render_exfont_cell(*e->sheet, code_point)
                      : RenderedGlyph{Bitmap::create(kExFontCell, kExFontCell, true), kExFontCell, 0, 0, 0, false};
    }
    const auto& t = std::get<TrueType>(font->kind_);
    const std::uint32_t glyph = t.face->glyph_index(face_code_point(code_point));
    if (glyph == 0) {
      if (t.fallback) {
        font = t.fallback.get();
        continue;
      }
      return RenderedGlyph{Bitmap::create(0, 0, true), 0, 0, 0, 0, false};
    }
    FaceGlyph rendered = t.face->render(glyph);
    const auto height = static_cast<std::int32_t>(rendered.coverage->height());
    const std::int32_t ymin = rendered.top - height;
    return RenderedGlyph{std::move(rendered.coverage),
                         t.fixed_advance ? kFixedAdvance : t.face->advance(glyph),
                         0,
                         rendered.left,
                         lcf::saturating_add(height, ymin) - t.baseline,
                         false};
  }
}

std::shared_ptr<const Bitmap> Font::builtin_glyph(builtin::GlyphRecord record, char32_t code_point) const {
  // Bounded by the table's size; cleared whole if a game somehow passes it.
  constexpr std::size_t kMaxCachedGlyphs = 8192;
  if (const auto found = builtin_glyphs_.find(code_point); found != builtin_glyphs_.end()) return found->second;
  if (builtin_glyphs_.size() >= kMaxCachedGlyphs) builtin_glyphs_.clear();
  std::shared_ptr<const Bitmap> bitmap = builtin_glyph_bitmap(record, pixel_size());
  builtin_glyphs_.emplace(code_point, bitmap);
  return bitmap;
}

DrawnSize Font::draw_glyph(Bitmap& destination, std::int32_t x, std::int32_t y, Pixel colour,
                           char32_t code_point) const {
  if (paints_nothing(code_point)) return {};
  const RenderedGlyph glyph = render_glyph(code_point);
  const Bitmap& mask = *glyph.bitmap;
  if (mask.width() >= 1 && mask.height() >= 1) {
    const PixelRect box{lcf::saturating_add(x, glyph.x_offset), lcf::saturating_sub(y, glyph.y_offset),
                        static_cast<std::int32_t>(mask.width()), static_cast<std::int32_t>(mask.height())};
    destination.fill_masked(box, mask, 0, 0, colour);
  }
  return {glyph.advance, glyph.line_height};
}

}  // namespace corvalen::gfx
