// The C++ source of src/gfx/builtin/glyph_tables.cpp: each table one string
// literal of records, one record a line, with its record count and digest.
#pragma once

#include <array>
#include <string>

#include "font_tables.hpp"

namespace corvalen::tools::glyphs {

std::string glyph_tables_source(const std::array<Table, 6>& tables, const Glyph& replacement);

}  // namespace corvalen::tools::glyphs
