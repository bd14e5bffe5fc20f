// A table's glyphs laid out on a picture for review: 64 to a row in code
// point order, black on white, each in a 14 x 14 box.
#pragma once

#include <expected>
#include <filesystem>
#include <string>

#include "font_tables.hpp"

namespace corvalen::tools::glyphs {

std::expected<void, std::string> write_contact_sheet(const std::filesystem::path& file, const Table& table);

}  // namespace corvalen::tools::glyphs
