// Regenerates the built-in glyph tables from the installed fonts and the
// hand-drawn files beside this program, and writes a contact sheet of each
// table into the build tree. Run by hand (see the README, "Built-in glyphs
// and images"):
//   corvalen-glyph-tables                 write src/gfx/builtin/glyph_tables.cpp
//   corvalen-glyph-tables --seed-rmg2000  restart the RMG2000-compatible file
//                                         from the Gothic and ttyp0 glyphs
#include <fmt/format.h>

#include <array>
#include <filesystem>
#include <string_view>

#include "contact_sheet.hpp"
#include "font_tables.hpp"
#include "glyph_text.hpp"
#include "hand_drawn.hpp"
#include "table_source.hpp"
#include "text_files.hpp"

namespace {

using namespace corvalen::tools;
using namespace corvalen::tools::glyphs;

const std::filesystem::path kSourceDir = CORVALEN_SOURCE_DIR;
const std::filesystem::path kToolDir = kSourceDir / "tools/glyph-tables";
const std::filesystem::path kSheetDir = CORVALEN_CONTACT_SHEET_DIR;

template <typename T>
T checked(std::expected<T, std::string> value) {
  if (!value) {
    fmt::print(stderr, "corvalen-glyph-tables: {}\n", value.error());
    std::exit(1);
  }
  return std::move(*value);
}

void checked(std::expected<void, std::string> done) {
  if (!done) {
    fmt::print(stderr, "corvalen-glyph-tables: {}\n", done.error());
    std::exit(1);
  }
}

int seed_rmg2000() {
  const Table seed = glyphs::seed_rmg2000(checked(shinonome_gothic()), checked(ttyp0()));
  const auto file = kToolDir / "rmg2000-compatible.txt";
  checked(write_text_file(file, format_glyph_text(seed)));
  fmt::print("wrote {} ({} glyphs)\n", file.string(), seed.size());
  return 0;
}

int generate() {
  std::array<Table, 6> tables;
  tables[0] = checked(shinonome_gothic());
  tables[1] = checked(shinonome_mincho(tables[0]));
  tables[2] = checked(load_rmg2000(kToolDir / "rmg2000-compatible.txt"));
  tables[3] = checked(ttyp0());
  tables[4] = checked(baekmuk());
  tables[5] = checked(wenquanyi());
  const Glyph replacement = checked(load_replacement(kToolDir / "replacement.txt"));

  const auto output = kSourceDir / "src/gfx/builtin/glyph_tables.cpp";
  checked(write_text_file(output, glyph_tables_source(tables, replacement)));
  fmt::print("wrote {}\n", output.string());
  for (std::size_t i = 0; i < tables.size(); ++i) {
    const auto sheet = kSheetDir / fmt::format("glyph-table-{}.png", i);
    checked(write_contact_sheet(sheet, tables[i]));
    fmt::print("table {}: {} records; contact sheet {}\n", i, tables[i].size(), sheet.string());
  }
  const auto sheet = kSheetDir / "glyph-replacement.png";
  checked(write_contact_sheet(sheet, {replacement}));
  fmt::print("replacement: contact sheet {}\n", sheet.string());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "--seed-rmg2000" && argc == 2) return seed_rmg2000();
  if (argc == 1) return generate();
  fmt::print(stderr, "usage: corvalen-glyph-tables [--seed-rmg2000]\n");
  return 2;
}
