/*
 * Checks that map tree data reads into the same TreeMap from its binary and XML forms, and how the
 * readers treat odd, damaged or cut-off input. Tests build a binary body with LcfBuilder or an XML
 * fragment, and the read helpers wrap it in the header or document that read_lmt and read_lmt_xml
 * take. A binary body has a fixed order: node list, tree order count and ids, active node, then
 * start chunks. Expected error offsets count the header's 11 bytes, so a change to the header
 * shifts them.
 */
#include "lcf/map/map_tree.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "lcf/limits.hpp"
#include "lcf/map/map_file.hpp"
#include "lcf/text/unicode.hpp"
#include "support/base/allocation_counter.hpp"
#include "support/lcf/lcf_builder.hpp"

namespace corvalen::lcf {
namespace {

using test::AllocationCounter;
using test::LcfBuilder;

// An integer field of a record: chunk id, XML element, member, value.
template <typename Record>
struct IntField {
  std::uint32_t id;
  std::string_view name;
  // A pointer to member lets one table fill both input forms and the expected record.
  std::int32_t Record::*member;
  std::int32_t value;
};

// Writes the fields in both forms and into the expected record.
template <typename Record>
void add_int_fields(std::span<const IntField<Record>> fields, LcfBuilder& lcf, std::string& xml, Record& expected) {
  for (const auto& field : fields) {
    lcf.int_chunk(field.id, field.value);
    xml += fmt::format("<{0}>{1}</{0}>", field.name, field.value);
    // Parsed as expected.*(field.member), since member access binds tighter than the
    // pointer-to-member operator.
    expected.*field.member = field.value;
  }
}

// Four little-endian 32-bit values, as an area chunk holds them.
LcfBuilder area_bytes(std::uint32_t l, std::uint32_t t, std::uint32_t r, std::uint32_t b) {
  return LcfBuilder().le32({l, t, r, b});
}

// The header is a length byte of 10 and ten letters, so the first byte of `body` sits at offset 11
// of the data. The offsets in the error checks below are worked out from that.
LcfResult<TreeMap> read_lcf_tree(const LcfBuilder& body) {
  return read_lmt(LcfBuilder().header("LcfMapTree").raw(body).bytes(), "");
}

LcfResult<TreeMap> read_xml_tree(std::string_view tree_children) {
  const auto document = fmt::format("<?xml version=\"1.0\"?>\n<LMT><TreeMap>{}</TreeMap></LMT>", tree_children);
  return read_lmt_xml(as_bytes(document));
}

// A body holding only `node`'s chunks as its single node (id 1).
LcfResult<TreeMap> read_lcf_node(const LcfBuilder& node_chunks) {
  // After the list come a tree order count of 0 and active node 0. The data ends there, so a node
  // test also relies on missing start chunks being accepted.
  return read_lcf_tree(LcfBuilder().list({{1, node_chunks}}).ber(0).ber(0));
}

// Streamed after an assertion, where gtest evaluates it only if the check fails, so the success
// branch is just a fallback that keeps error() from being called on a good result.
std::string error_of(const auto& result) { return result ? "no error" : result.error().format_message(); }

// The values for type and encounter_steps differ from their defaults of -1 and 25, so a reader
// that missed those chunks would fail the comparison. A new entry needs a value away from its
// default for the same reason.
constexpr IntField<MapInfo> kNodeInts[] = {
    {2, "parent_map", &MapInfo::parent_map, 1},
    {3, "indentation", &MapInfo::indentation, 2},
    {4, "type", &MapInfo::type, 2},
    {5, "scrollbar_x", &MapInfo::scrollbar_x, 40},
    {6, "scrollbar_y", &MapInfo::scrollbar_y, -3},
    {11, "music_type", &MapInfo::music_type, 2},
    {21, "background_type", &MapInfo::background_type, 2},
    {31, "teleport", &MapInfo::teleport, 1},
    {32, "escape", &MapInfo::escape, 2},
    {33, "save", &MapInfo::save, 1},
    {44, "encounter_steps", &MapInfo::encounter_steps, 40},
};

// The values differ from one another, so two swapped fields show up as a mismatch. 200 needs two
// BER bytes and -12 needs five, which covers more than the one-byte case.
constexpr IntField<Start> kStartInts[] = {
    {1, "party_map_id", &Start::party_map_id, 2},    {2, "party_x", &Start::party_x, 3},
    {3, "party_y", &Start::party_y, 4},              {11, "boat_map_id", &Start::boat_map_id, 5},
    {12, "boat_x", &Start::boat_x, 6},               {13, "boat_y", &Start::boat_y, 7},
    {21, "ship_map_id", &Start::ship_map_id, 8},     {22, "ship_x", &Start::ship_x, 9},
    {23, "ship_y", &Start::ship_y, 10},              {31, "airship_map_id", &Start::airship_map_id, 11},
    {32, "airship_x", &Start::airship_x, 200},       {33, "airship_y", &Start::airship_y, -12},
};

TEST(TreeMap, EveryFieldReadsEqualFromLcfAndXml) {
  TreeMap expected;

  // Node 7 carries every field, node 2 only its id: the data's order stands.
  MapInfo node;
  node.id = 7;
  LcfBuilder node_lcf;
  std::string node_xml;
  // The integer chunks, ids 2 to 44, go in first, and chunks 1, 7, 22, 12, 41 and 51 follow. The
  // reader therefore has to accept chunks that are not in ascending id order.
  add_int_fields<MapInfo>(kNodeInts, node_lcf, node_xml, node);
  node_lcf.text_chunk(1, "Forest \xE6\xA3\xAE").flag_chunk(7, true).text_chunk(22, "Grass");
  node_xml +=
      "<name>Forest \xE6\xA3\xAE</name><expanded_node>T</expanded_node><background_name>Grass</background_name>";
  node.name = "Forest \xE6\xA3\xAE";
  node.expanded_node = true;
  node.background_name = "Grass";
  node_lcf.record_chunk(12, LcfBuilder().text_chunk(1, "Field").int_chunk(2, 500).int_chunk(3, 80).int_chunk(4, 90)
                                .int_chunk(5, 30));
  node_xml += "<music><Music><name>Field</name><fadein>500</fadein><volume>80</volume><tempo>90</tempo>"
              "<balance>30</balance></Music></music>";
  node.music = {.name = "Field", .fadein = 500, .volume = 80, .tempo = 90, .balance = 30};
  node_lcf.list_chunk(41, {{1, LcfBuilder().int_chunk(1, 12)}, {3, LcfBuilder().int_chunk(1, 4)}});
  node_xml += "<encounters><Encounter id=\"1\"><troop_id>12</troop_id></Encounter>"
              "<Encounter id=\"3\"><troop_id>4</troop_id></Encounter></encounters>";
  node.encounters = {{.id = 1, .troop_id = 12}, {.id = 3, .troop_id = 4}};
  // The third value has all 32 bits set, so reading it as a signed number would give -1 instead of
  // 4294967295.
  node_lcf.chunk(51, area_bytes(2, 3, 4294967295u, 8));
  node_xml += "<area_rect><Rect><l>2</l><t>3</t><r>4294967295</r><b>8</b></Rect></area_rect>";
  node.area_rect = {.l = 2, .t = 3, .r = 4294967295u, .b = 8};
  expected.maps = {node, MapInfo{.id = 2}};

  LcfBuilder start_lcf;
  std::string start_xml;
  add_int_fields<Start>(kStartInts, start_lcf, start_xml, expected.start);

  // No node has id 200: the tree order is kept as read, without being matched against the node
  // list. It is also the entry that takes two BER bytes, 0x81 0x48.
  expected.tree_order = {2, 7, 200};
  expected.active_node = 7;

  // Two nodes in the order 7, 2, then a tree order count of 3 with its ids, the active node 7, and
  // the start chunks as a record.
  const auto body = LcfBuilder()
                        .list({{7, node_lcf}, {2, LcfBuilder()}})
                        .ber(3).ber(2).ber(7).ber(200)
                        .ber(7)
                        .record(start_lcf);
  auto from_lcf = read_lcf_tree(body);
  ASSERT_TRUE(from_lcf) << error_of(from_lcf);
  EXPECT_EQ(from_lcf->header, "LcfMapTree");
  // The XML form has no header text, so it is checked separately and cleared. After that one
  // expected value serves both reads.
  from_lcf->header.clear();
  EXPECT_EQ(*from_lcf, expected);

  const auto from_xml = read_xml_tree(fmt::format(
      "<maps><MapInfo id=\"7\">{}</MapInfo><MapInfo id=\"2\"/></maps><tree_order>2 7 200</tree_order>"
      "<active_node>7</active_node><start><Start>{}</Start></start>",
      node_xml, start_xml));
  ASSERT_TRUE(from_xml) << error_of(from_xml);
  EXPECT_EQ(*from_xml, expected);
}

TEST(TreeMap, FixedBodyEdgeCases) {
  // Three zeros: no nodes, no tree order, active node 0, no start chunks.
  const auto zeros = read_lcf_tree(LcfBuilder().raw({0, 0, 0}));
  ASSERT_TRUE(zeros) << error_of(zeros);
  EXPECT_EQ(*zeros, TreeMap{.header = "LcfMapTree"});

  // The data ends after the active node; counts of 2^31 and more read as none.
  const auto without_start = read_lcf_tree(LcfBuilder().ber(0x80000000).ber(0xFFFFFFFF).ber(5));
  ASSERT_TRUE(without_start) << error_of(without_start);
  EXPECT_EQ(*without_start, (TreeMap{.header = "LcfMapTree", .active_node = 5}));

  // Whatever follows the start positions' id 0 is not read.
  const auto trailing = read_lcf_tree(LcfBuilder().ber(0).ber(0).ber(0).int_chunk(1, 4).ber(0).raw({0x81}));
  ASSERT_TRUE(trailing) << error_of(trailing);
  EXPECT_EQ(trailing->start, Start{.party_map_id = 4});

  // A BER cut off in the tree order or the active node.
  EXPECT_EQ(read_lcf_tree(LcfBuilder().ber(0).ber(2).ber(1).raw({0x85})), std::unexpected(LcfError{LcfError::Ber{15}}));
  EXPECT_EQ(read_lcf_tree(LcfBuilder().ber(0).ber(0).raw({0xFF})), std::unexpected(LcfError{LcfError::Ber{14}}));
}

TEST(TreeMap, DamagedCountsCostOnlyWhatTheDataHolds) {
  constexpr std::uint32_t kHuge = 0x7FFFFFFF;
  {
    // A tree order of 2^31-1 entries with three in the data.
    const AllocationCounter counter;
    // Reserving space for the full count would take about 8 GiB of 32-bit values, so the limit of
    // 1 MiB below fails if the reader trusts the count.
    const auto tree = read_lcf_tree(LcfBuilder().ber(0).ber(kHuge).ber(4).ber(5).ber(6));
    EXPECT_LT(counter.allocated_bytes(), 1024u * 1024);
    ASSERT_TRUE(tree) << error_of(tree);
    // The three real entries are followed by a limited number of default ones, of which the fourth
    // element, 0, is the first. The rest of the declared count is dropped.
    ASSERT_EQ(tree->tree_order.size(), 3 + limits::kDefaultElementsPastEnd);
    EXPECT_EQ((std::vector<std::int32_t>(tree->tree_order.begin(), tree->tree_order.begin() + 4)),
              (std::vector<std::int32_t>{4, 5, 6, 0}));
  }
  {
    // 2^31-1 nodes and, inside the one node, 2^31-1 encounters: one
    // allowance of default elements serves the whole read.
    const AllocationCounter counter;
    // The node count is huge, the node's id is 1, and its chunk 41 claims 2^31-1 bytes while
    // holding a huge encounter count and a single encounter.
    const auto tree = read_lcf_tree(
        LcfBuilder().ber(kHuge).ber(1).chunk_sized(41, kHuge, LcfBuilder().ber(kHuge).ber(1).int_chunk(1, 9)));
    EXPECT_LT(counter.allocated_bytes(), 4u * 1024 * 1024);
    ASSERT_TRUE(tree) << error_of(tree);
    // The encounters have used up the allowance by the time the node list runs past the data, so
    // no default nodes are added. An allowance per list would make this larger than 1.
    ASSERT_EQ(tree->maps.size(), 1u);
    ASSERT_EQ(tree->maps[0].encounters.size(), 1 + limits::kDefaultElementsPastEnd);
    EXPECT_EQ(tree->maps[0].encounters[0], (Encounter{.id = 1, .troop_id = 9}));
    EXPECT_TRUE(tree->tree_order.empty());
  }
}

TEST(MapInfo, AreaIsExactlySixteenBytes) {
  const auto whole = read_lcf_node(LcfBuilder().chunk(51, area_bytes(2, 3, 10, 8)));
  ASSERT_TRUE(whole) << error_of(whole);
  EXPECT_EQ(whole->maps[0].area_rect, (Rect{.l = 2, .t = 3, .r = 10, .b = 8}));

  // Chunks of 12 and 20 bytes, one value short and one value over. Neither is read in part, so the
  // rectangle stays at its default.
  for (const auto& other_size : {LcfBuilder().le32({2, 3, 10}), LcfBuilder().le32({2, 3, 10, 8, 1})}) {
    // The parent_map chunk behind the area proves that the reader moved on by the chunk's stated
    // size.
    const auto skipped = read_lcf_node(LcfBuilder().chunk(51, other_size).int_chunk(2, 6));
    ASSERT_TRUE(skipped) << error_of(skipped);
    EXPECT_EQ(skipped->maps[0].area_rect, Rect{});
    EXPECT_EQ(skipped->maps[0].parent_map, 6);
  }

  // The data ends inside the third value: the error names that value.
  const auto cut = read_lcf_tree(LcfBuilder().ber(1).ber(1).chunk_sized(51, 16, LcfBuilder().le32({2, 3}).raw({1})));
  EXPECT_EQ(cut, std::unexpected(LcfError{LcfError::Eof{23, 4}}));
}

TEST(MapInfo, FieldsTheDataLeavesOutKeepTheirDefaults) {
  const auto six_byte_troop = LcfBuilder().chunk(1, LcfBuilder().raw({1, 2, 3, 4, 5, 6}));
  const auto tree = read_lcf_node(LcfBuilder().list_chunk(41, {{4, six_byte_troop}}));
  ASSERT_TRUE(tree) << error_of(tree);
  const auto& node = tree->maps[0];
  EXPECT_EQ(node.type, -1);
  EXPECT_EQ(node.encounter_steps, 25);
  EXPECT_EQ(node.music, (Music{.name = "(OFF)", .fadein = 0, .volume = 100, .tempo = 100, .balance = 50}));
  // A troop chunk of six bytes is no integer.
  EXPECT_EQ(node.encounters, (std::vector<Encounter>{{.id = 4, .troop_id = 0}}));

  // Troop is not an Encounter element and is skipped. The last Encounter has no id and a troop_id
  // that is no number, yet it still adds an element, with default values.
  const auto xml = read_xml_tree("<maps><MapInfo id=\"1\"><encounters><Encounter id=\"2\"/><Troop id=\"5\"/>"
                                 "<Encounter><troop_id>x</troop_id></Encounter></encounters></MapInfo></maps>");
  ASSERT_TRUE(xml) << error_of(xml);
  EXPECT_EQ(xml->maps, (std::vector<MapInfo>{{.id = 1, .encounters = {{.id = 2}, {}}}}));
}

TEST(TreeMap, XmlValuesThatDoNotParse) {
  // The order and active node come before the maps here, unlike in the binary form. In the first
  // Rect, -1 and 4294967296 (2^32) fall outside the unsigned 32-bit range and set nothing, while
  // spaces around 5 and the plus sign of +7 are accepted. The unknown z and the Other element are
  // skipped, and the second Rect supplies b.
  const auto tree = read_xml_tree(
      "<tree_order>1 2 x 4</tree_order><active_node>none</active_node>"
      "<maps><MapInfo><type>area</type><area_rect><Rect><l>-1</l><t> 5 </t><r>+7</r><z>3</z><b>4294967296</b></Rect>"
      "<Other><l>9</l></Other><Rect><b>6</b></Rect></area_rect></MapInfo></maps>");
  ASSERT_TRUE(tree) << error_of(tree);
  // An entry that does not parse becomes 0 instead of being dropped, so the entries after it keep
  // their positions.
  EXPECT_EQ(tree->tree_order, (std::vector<std::int32_t>{1, 2, 0, 4}));
  EXPECT_EQ(tree->active_node, 0);
  ASSERT_EQ(tree->maps.size(), 1u);
  EXPECT_EQ(tree->maps[0].type, -1);
  // Every Rect child reads into the same rectangle.
  EXPECT_EQ(tree->maps[0].area_rect, (Rect{.l = 0, .t = 5, .r = 7, .b = 6}));
}

}  // namespace
}  // namespace corvalen::lcf
