/*
 * Checks reading of chipsets, whose main content is three arrays: terrain numbers of 16 bits and
 * two sets of passability bytes. A new chipset starts with the arrays at full size, and input
 * replaces an array as a whole without padding it back to that size. The tests compare the LCF
 * form, where the chunk size gives the length, with the XML form, where the number of tokens does.
 */
#include "lcf/database/chipset.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/terrain_animation_battle_chipset_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;
using test::read_lcf_fixture;
using test::read_xml_fixture;

TEST(Chipset, DefaultsHoldFullSizeArrays) {
  const Chipset chipset;
  EXPECT_EQ(chipset.terrain_data, std::vector<std::int16_t>(162, 1));
  EXPECT_EQ(chipset.passable_data_lower, Bytes(162, 15));
  // Only the first upper entry differs from the rest, so a plain fill with 15 would not do as the
  // default.
  Bytes upper(144, 15);
  upper[0] = 31;
  EXPECT_EQ(chipset.passable_data_upper, upper);
  EXPECT_EQ(chipset.animation_type, 0);
  EXPECT_EQ(chipset.animation_speed, 0);
}

TEST(Chipset, EveryFieldReadsEqualFromLcfAndXml) {
  test::expect_fixture_reads_equal<Chipset>(test::chipset_fields());
}

TEST(Chipset, TableReadsChipsetElements) {
  const auto chipsets =
      test::read_xml_list_fixture<Chipset>("<Chipset id='2'><animation_speed>1</animation_speed></Chipset><chipset/>");
  ASSERT_TRUE(chipsets);
  EXPECT_EQ(*chipsets, (std::vector{Chipset{.id = 2, .animation_speed = 1}}));
}

// An array chunk replaces the array with what it holds, at any length.
TEST(Chipset, LcfArraysTakeTheLengthOfTheirChunk) {
  // Five terrain bytes make two entries, and the odd fifth byte ends the array as a 0 and not as
  // 7. The empty chunk 5 clears its array instead of keeping the default. Chunk 12 comes twice:
  // its 3 is overwritten with 0, since six bytes are too long for an integer.
  const auto chipset = read_lcf_fixture<Chipset>(LcfBuilder()
                                                     .chunk(3, LcfBuilder().raw({0x01, 0x00, 0x02, 0x00, 0x07}))
                                                     .chunk(4, LcfBuilder().raw({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}))
                                                     .chunk(5, LcfBuilder())
                                                     .int_chunk(11, 3)
                                                     .int_chunk(12, 3)
                                                     .chunk(12, LcfBuilder().raw({1, 2, 3, 4, 5, 6}))
                                                     .ber(0)
                                                     .bytes());
  ASSERT_TRUE(chipset) << chipset.error().format_message();
  EXPECT_EQ(*chipset, (Chipset{.terrain_data = {1, 2, 0},
                               .passable_data_lower = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                               .passable_data_upper = {},
                               .animation_type = 3,
                               .animation_speed = 0}));

  const auto negative = read_lcf_fixture<Chipset>(LcfBuilder().chunk(3, LcfBuilder().raw({0xFF, 0xFF})).ber(0).bytes());
  ASSERT_TRUE(negative);
  EXPECT_EQ(negative->terrain_data, (std::vector<std::int16_t>{-1}));
}

// The two kinds of array fail at different places. A byte array is asked for in one piece, 10
// bytes at offset 2. Terrain is read entry by entry, so the first entry succeeds and the error
// names the second: 2 bytes at offset 4.
TEST(Chipset, LcfArraysPastTheDataEndTheRead) {
  const auto bytes = read_lcf_fixture<Chipset>(LcfBuilder().chunk_sized(5, 10, LcfBuilder().raw({1, 2, 3})).bytes());
  ASSERT_FALSE(bytes);
  EXPECT_EQ(bytes.error(), (LcfError{LcfError::Eof{2, 10}}));

  const auto terrain = read_lcf_fixture<Chipset>(LcfBuilder().chunk_sized(3, 6, LcfBuilder().raw({1, 0, 2})).bytes());
  ASSERT_FALSE(terrain);
  EXPECT_EQ(terrain.error(), (LcfError{LcfError::Eof{4, 2}}));
}

TEST(Chipset, XmlArraysTakeOneEntryPerToken) {
  struct Case {
    std::string_view children;
    std::vector<std::int16_t> terrain_data;
    Bytes passable_data_upper;
  };
  const Chipset defaults;
  // Terrain entries that do not fit 16 bits become 0, but passability entries keep their low 8
  // bits: -1 gives 255 and 300 gives 300 - 256 = 44. Only a number too large for 32 bits, such as
  // 2147483648, becomes 0 there. The self-closing form keeps the defaults; an element with no text
  // or just a blank empties the array.
  const Case cases[] = {
      {"<terrain_data>1 2\n x\t4</terrain_data><passable_data_upper>31 15 -1 300</passable_data_upper>",
       {1, 2, 0, 4},
       {31, 15, 255, 44}},
      {"<terrain_data>-32768 32768</terrain_data><passable_data_upper>2147483648 7</passable_data_upper>",
       {-32768, 0},
       {0, 7}},
      {"<terrain_data/><passable_data_upper/>", defaults.terrain_data, defaults.passable_data_upper},
      {"<terrain_data></terrain_data><passable_data_upper> </passable_data_upper>", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.children);
    const auto chipset = read_xml_fixture<Chipset>(c.children);
    ASSERT_TRUE(chipset) << chipset.error().format_message();
    // Comparing the whole chipset also shows that the lower passability array, absent from the
    // input, keeps its default.
    EXPECT_EQ(*chipset,
              (Chipset{.terrain_data = c.terrain_data, .passable_data_upper = c.passable_data_upper}));
  }
}

}  // namespace
}  // namespace corvalen::lcf
