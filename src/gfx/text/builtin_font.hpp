// The built-in bitmap fonts over the glyph tables: which tables a selector
// searches and in what order, and a record made into a glyph bitmap at any
// pixel size.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "gfx/bitmap/bitmap.hpp"
#include "gfx/builtin/glyph_table.hpp"

namespace corvalen::gfx {

// The record of a code point for a selector: its tables in search order
// (with the simplified-Chinese flag table 5 comes first for selectors 0
// and 1), then the replacement record. Never fails; a code point above
// U+FFFF always gives the replacement.
builtin::GlyphRecord find_builtin_glyph(std::uint8_t selector, char32_t code_point, bool simplified_chinese);

// The selector of a table name ("Shinonome Gothic" .. "WenQuanYi"), with
// which a host rebuilds a built-in font at another size.
std::optional<std::uint8_t> builtin_selector_by_name(std::string_view name);

// A record's width at a pixel size (at least 1): 6 or 12 at size 12, else
// scaled to the nearest whole number, at least 1.
std::int32_t builtin_glyph_width(builtin::GlyphRecord record, std::int32_t size);

// The record as opaque white on transparent, scaled by nearest neighbour
// to builtin_glyph_width x size.
std::shared_ptr<Bitmap> builtin_glyph_bitmap(builtin::GlyphRecord record, std::int32_t size);

}  // namespace corvalen::gfx
