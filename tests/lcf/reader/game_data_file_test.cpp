// The raw readers of the database, map tree and maps, and the repair of map
// names that did not decode.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/database/database.hpp"
#include "lcf/map/map_file.hpp"
#include "lcf/reader/data_file.hpp"
#include "lcf/text/encoding_detection.hpp"
#include "lcf/text/unicode.hpp"
#include "support/lcf/lcf_builder.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;

// "テスト" in Shift_JIS and in UTF-8.
constexpr std::string_view kShiftJis = "\x83\x65\x83\x58\x83\x67";
constexpr std::string_view kShiftJisAsUtf8 = "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88";

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

std::string error_of(const auto& result) { return result ? "no error" : result.error().format_message(); }

// A map tree whose nodes carry these names (ids 1, 2, ...) and whose first
// node has `background` as its battle background.
Bytes tree_file(const std::vector<std::string_view>& names, std::string_view background = "") {
  LcfBuilder nodes;
  nodes.ber(static_cast<std::uint32_t>(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    LcfBuilder node;
    node.text_chunk(1, names[i]);
    if (i == 0 && !background.empty()) node.text_chunk(22, background);
    nodes.ber(static_cast<std::uint32_t>(i + 1)).raw(node).ber(0);
  }
  return LcfBuilder().header(kMapTreeHeader).raw(nodes).ber(0).ber(0).bytes();
}

std::vector<std::string> names_of(const TreeMap& tree) {
  std::vector<std::string> names;
  for (const auto& node : tree.maps) names.push_back(node.name);
  return names;
}

TEST(RawDataFiles, TextsKeepTheirStoredBytes) {
  const auto database = read_ldb_raw(
      LcfBuilder().header(kDatabaseHeader).list_chunk(11, {{1, LcfBuilder().text_chunk(1, kShiftJis)}}).bytes());
  ASSERT_TRUE(database) << error_of(database);
  EXPECT_EQ(database->header, kDatabaseHeader);
  EXPECT_EQ(to_latin1_bytes(database->actors.at(0).name), bytes_of(kShiftJis));

  const auto tree = read_lmt_raw(tree_file({kShiftJis}));
  ASSERT_TRUE(tree) << error_of(tree);
  EXPECT_EQ(to_latin1_bytes(tree->maps.at(0).name), bytes_of(kShiftJis));

  const auto map = read_lmu_raw(LcfBuilder().header(kMapUnitHeader).text_chunk(32, kShiftJis).bytes());
  ASSERT_TRUE(map) << error_of(map);
  EXPECT_EQ(to_latin1_bytes(map->parallax_name), bytes_of(kShiftJis));
}

TEST(RawDataFiles, FailAsTheDecodingReaders) {
  EXPECT_EQ(error_of(read_ldb_raw({})), "invalid LCF header: expected LcfDataBase, got ");
  EXPECT_EQ(error_of(read_lmt_raw(LcfBuilder().header(kMapUnitHeader).bytes())),
            "invalid LCF header: expected LcfMapTree, got LcfMapUnit");
  EXPECT_EQ(error_of(read_lmu_raw(LcfBuilder().header(kMapUnitHeader).chunk_sized(32, 9, LcfBuilder()).bytes())),
            "unexpected EOF at offset 13");
}

TEST(MapNameRepair, NamesInAnotherEncodingAreDecodedAgain) {
  struct Case {
    const char* what;
    std::string_view stored;
    std::string_view encoding;
    std::string_view expected;
  };
  const Case cases[] = {
      {"Shift_JIS name in a UTF-8 game", kShiftJis, "", kShiftJisAsUtf8},
      {"Western name in a Japanese game", "caf\xE9", "932", "caf\xC3\xA9"},
      {"clean names stay", "Town", "932", "Town"},
      // Decodes cleanly as half-width katakana: not repaired.
      {"Latin-1 name that Shift_JIS takes", "\xC3\xA9t\xC3\xA9", "932",
       "\xEF\xBE\x83\xEF\xBD\xA9t\xEF\xBE\x83\xEF\xBD\xA9"},
      {"UTF-8 name in a Japanese game", "\xE6\x9D\x91", "932", "\xE6\x9D\x91"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto tree = read_lmt(tree_file({"Field", c.stored}), c.encoding);
    ASSERT_TRUE(tree) << error_of(tree);
    EXPECT_EQ(names_of(*tree), (std::vector<std::string>{"Field", std::string(c.expected)}));
  }
}

TEST(MapNameRepair, LeavesOtherTextsAndUndecodableNames) {
  // After a UTF-8 byte-order mark every candidate decodes as UTF-8, so the
  // broken byte after it stays broken; the battle background is not a name
  // and is never repaired.
  const auto tree = read_lmt(tree_file({kShiftJis,
                                        "\xEF\xBB\xBF"
                                        "Cave\xFF"},
                                       kShiftJis),
                             "");
  ASSERT_TRUE(tree) << error_of(tree);
  EXPECT_EQ(tree->maps.at(0).name, kShiftJisAsUtf8);
  EXPECT_TRUE(contains_replacement_char(tree->maps.at(0).background_name));
  EXPECT_TRUE(contains_replacement_char(tree->maps.at(1).name)) << tree->maps.at(1).name;
}

}  // namespace
}  // namespace corvalen::lcf
