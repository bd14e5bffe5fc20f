/*
 * Tests reading a whole map or map tree, from LCF bytes and from XML, by building small inputs and
 * comparing the returned record or error. An LCF read goes through steps that the tests follow in
 * order: the encoding name is resolved, the header is checked, then the body is read. A failure at
 * one step ends the read, and Eof and Ber errors carry offsets counted from the start of the file.
 */
#include "lcf/map/map_file.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "lcf/text/unicode.hpp"
#include "support/lcf/lcf_builder.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;

// Returns "no error" for a successful read because error() may only be called on a failed one; a
// comparison with an expected message then fails with readable text.
std::string error_of(const auto& result) { return result ? "no error" : result.error().format_message(); }

// Both file kinds run every header case.
template <typename Record>
void check_header_errors(LcfResult<Record> (*read_file)(std::span<const std::uint8_t>, std::string_view),
                         std::string_view header, std::string_view other_header) {
  const auto header_error = [&](std::string_view found) {
    return LcfError{LcfError::Header{std::string(header), std::string(found)}};
  };
  struct Case {
    std::vector<std::uint8_t> bytes;
    LcfError error;
  };
  // The first three cases report an empty found name, even where text follows a length of 0 and
  // where the length is 0xFFFFFFFF, which gives no Eof. Letter case counts, so "lcfmapunit" is
  // refused. In the last case 0x8A has its continuation bit set, so the number fails at offset 1,
  // where its next byte would be.
  const Case cases[] = {
      // An empty file reads its header length as 0.
      {{}, header_error("")},
      {LcfBuilder().ber(0).text(header).bytes(), header_error("")},
      {LcfBuilder().ber(0xFFFFFFFF).bytes(), header_error("")},
      {LcfBuilder().header(other_header).bytes(), header_error(other_header)},
      {LcfBuilder().header("LcfDataBase").bytes(), header_error("LcfDataBase")},
      {LcfBuilder().header("lcfmapunit").bytes(), header_error("lcfmapunit")},
      // 200 bytes announced, 50 there: the length's BER took two bytes.
      {LcfBuilder().ber(200).raw(std::vector<std::uint8_t>(50, 'x')).bytes(), LcfError{LcfError::Eof{2, 200}}},
      {LcfBuilder().raw({0x8A}).bytes(), LcfError{LcfError::Ber{1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    const auto read = read_file(c.bytes, "");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), c.error) << read.error().format_message();
  }
}

TEST(MapFile, HeaderErrors) {
  check_header_errors(read_lmu, "LcfMapUnit", "LcfMapTree");
  check_header_errors(read_lmt, "LcfMapTree", "LcfMapUnit");
  EXPECT_EQ(error_of(read_lmu(LcfBuilder().header("LcfMapTree").bytes(), "")),
            "invalid LCF header: expected LcfMapUnit, got LcfMapTree");
}

TEST(MapFile, UnrecognisedEncodingFailsBeforeReading) {
  // Even an empty file: nothing is read.
  for (const auto& bytes : {std::vector<std::uint8_t>{}, LcfBuilder().header("LcfMapUnit").bytes()}) {
    // With an empty encoding name these empty bytes would give a header error, so this message
    // shows which check comes first. The name is echoed as passed, leading blank included.
    EXPECT_EQ(error_of(read_lmu(bytes, " windows-1252x")), "encoding error: unsupported encoding:  windows-1252x");
    EXPECT_EQ(error_of(read_lmt(bytes, "cp-nothing")), "encoding error: unsupported encoding: cp-nothing");
  }
}

TEST(MapFile, HeaderOnlyFilesGiveTheDefaults) {
  const auto map = read_lmu(LcfBuilder().header("LcfMapUnit").bytes(), "utf-8");
  ASSERT_TRUE(map) << error_of(map);
  EXPECT_EQ(*map, Map{.header = "LcfMapUnit"});
  // Spelled out because the comparison with Map above holds for whatever defaults the type has.
  EXPECT_EQ(std::tuple(map->width, map->height, map->chipset_id), std::tuple(20, 15, 1));

  const auto tree = read_lmt(LcfBuilder().header("LcfMapTree").bytes(), "");
  ASSERT_TRUE(tree) << error_of(tree);
  EXPECT_EQ(*tree, TreeMap{.header = "LcfMapTree"});

  // The same from XML, with an empty header; an empty record element reads
  // nothing.
  for (const std::string_view document :
       {"<LMU><Map></Map></LMU>", "<?xml version=\"1.0\"?><LMU><Map/></LMU>", "<LMU></LMU>"}) {
    const auto from_xml = read_lmu_xml(as_bytes(document));
    ASSERT_TRUE(from_xml) << error_of(from_xml);
    EXPECT_EQ(*from_xml, Map{});
  }
  const auto tree_xml = read_lmt_xml(as_bytes("<LMT><TreeMap/></LMT>"));
  ASSERT_TRUE(tree_xml) << error_of(tree_xml);
  EXPECT_EQ(*tree_xml, TreeMap{});
}

TEST(MapFile, TextsAreDecodedWithTheGivenEncoding) {
  // "テスト" in Shift_JIS.
  const std::string_view shift_jis = "\x83\x65\x83\x58\x83\x67";
  const auto map_bytes = LcfBuilder().header("LcfMapUnit").text_chunk(32, shift_jis).bytes();
  const auto map = read_lmu(map_bytes, "932");
  ASSERT_TRUE(map) << error_of(map);
  // Six Shift_JIS bytes become three characters of three UTF-8 bytes each.
  EXPECT_EQ(map->parallax_name, "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88");

  const auto tree = read_lmt(
      LcfBuilder().header("LcfMapTree").list({{1, LcfBuilder().text_chunk(1, shift_jis)}}).ber(0).ber(0).bytes(),
      "Shift_JIS");
  ASSERT_TRUE(tree) << error_of(tree);
  EXPECT_EQ(tree->maps.at(0).name, "\xE3\x83\x86\xE3\x82\xB9\xE3\x83\x88");

  // A raw reader keeps one character per byte, the header included.
  auto raw = LcfReader::raw(map_bytes);
  const auto raw_map = read_lmu_from_reader(raw);
  ASSERT_TRUE(raw_map) << error_of(raw_map);
  EXPECT_EQ(raw_map->header, "LcfMapUnit");
  EXPECT_EQ(to_latin1_bytes(raw_map->parallax_name), (Bytes(shift_jis.begin(), shift_jis.end())));
}

TEST(MapFile, XmlRootAndRecordElements) {
  // Several Map elements read into one map; other children are skipped.
  const auto map = read_lmu_xml(as_bytes(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LMU>\n  <Map><width>30</width><height>9</height></Map>\n"
      "  <Other><width>1</width></Other>\n  <Map><height>12</height><unknown>x</unknown></Map>\n</LMU>\n"));
  ASSERT_TRUE(map) << error_of(map);
  // The second Map element replaces height 9 with 12 and, naming no width, leaves the 30 of the
  // first.
  EXPECT_EQ(*map, (Map{.width = 30, .height = 12}));

  const auto tree = read_lmt_xml(as_bytes("<LMT><Map><active_node>3</active_node></Map>"
                                          "<TreeMap><active_node>4</active_node></TreeMap></LMT>"));
  ASSERT_TRUE(tree) << error_of(tree);
  EXPECT_EQ(*tree, TreeMap{.active_node = 4});

  // Checks only the kind of error, so the parser's wording and position stay free to change. The
  // success test comes first because error() needs a failed result.
  const auto is_xml_error = [](const auto& result) {
    return !result && std::holds_alternative<LcfError::Xml>(result.error().value);
  };
  EXPECT_TRUE(is_xml_error(read_lmu_xml(as_bytes("<LMT><TreeMap/></LMT>"))));
  EXPECT_TRUE(is_xml_error(read_lmt_xml(as_bytes("<LMU><Map/></LMU>"))));
  EXPECT_TRUE(is_xml_error(read_lmu_xml(as_bytes(""))));
  EXPECT_TRUE(is_xml_error(read_lmu_xml(as_bytes("<LMU><Map><width>1</height></Map></LMU>"))));
  EXPECT_TRUE(is_xml_error(
      read_lmt_xml(as_bytes("<LMT><TreeMap><maps><MapInfo><name>\xFF</name></MapInfo></maps></TreeMap></LMT>"))));
}

TEST(MapFile, BodyErrorsEndTheRead) {
  // The header takes 11 bytes, a length and ten letters. Chunk id 32 and size 9 sit at offsets 11
  // and 12, so the text starts at 13, where 9 bytes are needed and 3 remain.
  EXPECT_EQ(read_lmu(LcfBuilder().header("LcfMapUnit").chunk_sized(32, 9, LcfBuilder().text("Sky")).bytes(), ""),
            std::unexpected(LcfError{LcfError::Eof{13, 9}}));
  // The list count and map id follow the header without a chunk around them, at offsets 11 and 12.
  // The name chunk's id and size are at 13 and 14, so its text would start at 15.
  EXPECT_EQ(read_lmt(LcfBuilder().header("LcfMapTree").ber(1).ber(1).chunk_sized(1, 9, LcfBuilder()).bytes(), ""),
            std::unexpected(LcfError{LcfError::Eof{15, 9}}));
}

}  // namespace
}  // namespace corvalen::lcf
