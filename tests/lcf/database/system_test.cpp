/*
 * Checks how a System record is filled from LCF chunk bytes and from XML, and what an untouched
 * record holds. Tests build chunks with LcfBuilder or write child elements, pass them through
 * read_lcf_system or read_xml_system, and compare the outcome. Fields the input does not name keep
 * their defaults, so comparing a whole record with a default one changed in a few places also
 * proves that nothing else moved. The case that expects an error calls the fixture reader
 * directly, because the two helpers report a failed read as a test failure.
 */
#include "lcf/database/system.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/lcf/database_fixtures.hpp"
#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/terrain_animation_battle_chipset_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;
using test::read_lcf_fixture;
using test::read_xml_fixture;

// Uses EXPECT_TRUE because the ASSERT macros return void and cannot stand in a function that
// returns a value. After a failed read the caller gets a default System and its own checks still
// run.
System read_lcf_system(const LcfBuilder& chunks) {
  const auto system = read_lcf_fixture<System>(chunks.bytes());
  EXPECT_TRUE(system) << system.error().format_message();
  return system.value_or(System{});
}

System read_xml_system(std::string_view children) {
  const auto system = read_xml_fixture<System>(children);
  EXPECT_TRUE(system) << system.error().format_message();
  return system.value_or(System{});
}

TEST(SystemTest, DefaultsHoldTheUnusualValues) {
  const System system;
  EXPECT_EQ(system.ldb_id, 0);
  EXPECT_EQ(system.party, std::vector<std::int16_t>{1});
  EXPECT_EQ(system.menu_commands, std::vector<std::int16_t>{1});
  // The extra parentheses keep the commas inside the braces from splitting the macro's arguments;
  // the one-element vectors above need none.
  EXPECT_EQ(system.corvalen_battle_options, (std::vector<std::int16_t>{0, 1, 2}));
  EXPECT_TRUE(system.show_title);
  EXPECT_FALSE(system.show_frame);
  EXPECT_EQ(system.battletest_alt_terrain, -1);
  EXPECT_EQ(system.cext_max_savefiles, 15);
  EXPECT_EQ(system.cext_max_level, -1);
  EXPECT_EQ(system.cext_default_enemyai, -1);
  EXPECT_EQ(system.cext_variable_max_value, 0);
  EXPECT_EQ(system.title_music, Music{});
  EXPECT_EQ(system.item_se, Sound{});
  EXPECT_EQ(system.title_music.name, "(OFF)");
  EXPECT_TRUE(system.battletest_data.empty());
  // Fields left out of the initialiser take their own defaults, so this pins just id, actor_id and
  // level.
  EXPECT_EQ(TestBattler{}, (TestBattler{.id = 0, .actor_id = 1, .level = 1}));
}

TEST(SystemTest, EveryFieldReadsEqualFromLcfAndXml) {
  const auto fixture = test::system_fixture();
  const auto from_lcf = read_lcf_fixture<System>(fixture.lcf);
  const auto from_xml = read_xml_fixture<System>(fixture.xml);
  // Both results are asserted before the dereferences below, which need a value to be present.
  ASSERT_TRUE(from_lcf) << from_lcf.error().format_message();
  ASSERT_TRUE(from_xml) << from_xml.error().format_message();
  EXPECT_EQ(*from_lcf, fixture.record);
  EXPECT_EQ(*from_xml, fixture.record);
}

TEST(SystemTest, LcfChunkSizesDecideArraysAndZeroSizes) {
  EXPECT_EQ(read_lcf_system(LcfBuilder().chunk(22, LcfBuilder().le16({1, 2, 3}))).party,
            (std::vector<std::int16_t>{1, 2, 3}));
  // Three bytes give two values: 05 00 is 5 in little-endian order, while the lone 07 still takes
  // a slot but reads as 0.
  EXPECT_EQ(read_lcf_system(LcfBuilder().chunk(201, LcfBuilder().raw({0x05, 0x00, 0x07}))).corvalen_battle_options,
            (std::vector<std::int16_t>{5, 0}));
  // A chunk of size 0 differs from an absent one. Party, show_title, cext_max_savefiles and
  // battletest_alt_terrain have nonzero or non-empty defaults, and here they end up empty, false
  // or 0.
  const System zero_sizes = read_lcf_system(LcfBuilder()
                                                .chunk(22, LcfBuilder())
                                                .chunk(111, LcfBuilder())
                                                .chunk(207, LcfBuilder())
                                                .chunk(98, LcfBuilder())
                                                .chunk(11, LcfBuilder()));
  EXPECT_TRUE(zero_sizes.party.empty());
  EXPECT_FALSE(zero_sizes.show_title);
  EXPECT_EQ(zero_sizes.cext_max_savefiles, 0);
  EXPECT_EQ(zero_sizes.battletest_alt_terrain, 0);
  EXPECT_EQ(zero_sizes.boat_name, "");
}

TEST(SystemTest, LcfDropsTheCountChunksAndUnknownIds) {
  // Chunk 10 comes last, so ldb_id is right only if the reader stays in step across the four
  // dropped integers.
  const System system = read_lcf_system(LcfBuilder()
                                            .int_chunk(21, 77)
                                            .int_chunk(26, -1)
                                            .int_chunk(23, 5)
                                            .int_chunk(220, 5)
                                            .int_chunk(10, 2003));
  System expected;
  expected.ldb_id = 2003;
  EXPECT_EQ(system, expected);

  // The dropped integer is still read: cut off, it fails.
  const auto cut = read_lcf_fixture<System>(LcfBuilder().ber(26).ber(1).raw({0x81}).bytes());
  ASSERT_FALSE(cut);
  // Bytes 0 to 2 are the id 26, the size 1 and 81, whose high bit promises another byte. The error
  // holds 3, the offset where that byte would be.
  EXPECT_EQ(cut.error(), (LcfError{LcfError::Ber{3}}));
}

// The second chunk 32 sets the volume to 80 and keeps the name from the first, so repeated chunks
// add up. In the sound, sub-chunk 2 with 500 changes nothing.
TEST(SystemTest, LcfMusicAndSoundOverlayTheirDefaults) {
  const System system =
      read_lcf_system(LcfBuilder()
                          .record_chunk(32, LcfBuilder().text_chunk(1, "Battle1"))
                          .record_chunk(32, LcfBuilder().int_chunk(3, 80))
                          .record_chunk(41, LcfBuilder().text_chunk(1, "Cursor").int_chunk(2, 500)));
  EXPECT_EQ(system.battle_music, (Music{.name = "Battle1", .volume = 80}));
  EXPECT_EQ(system.cursor_se, Sound{.name = "Cursor"});
}

TEST(SystemTest, LcfTestBattlersPastTheEndAreDefaults) {
  // Sub-chunk 16 of the first item leaves no mark: its fields other than id, actor_id and armor_id
  // must equal the defaults.
  const System listed = read_lcf_system(LcfBuilder().list_chunk(
      85, {{3, LcfBuilder().int_chunk(1, 4).int_chunk(13, 9).int_chunk(16, 1)}, {1, LcfBuilder()}}));
  EXPECT_EQ(listed.battletest_data,
            (std::vector<TestBattler>{{.id = 3, .actor_id = 4, .armor_id = 9}, {.id = 1}}));

  // The chunk announces two items and then the data ends. Both are still made, with default
  // fields, and the read succeeds.
  const System cut = read_lcf_system(LcfBuilder().ber(85).ber(1).ber(2));
  EXPECT_EQ(cut.battletest_data, (std::vector<TestBattler>{{}, {}}));
}

TEST(SystemTest, XmlFieldsFollowTheValueRules) {
  const System system = read_xml_system(
      "<corvalen_battle_options> 2\n0 </corvalen_battle_options>"
      "<cext_battle_options>1</cext_battle_options>"
      "<show_title/>"
      "<show_frame> T </show_frame>"
      "<invert_animations>true</invert_animations>"
      "<cext_max_level>many</cext_max_level>"
      "<party>4 99999 x</party>"
      "<title_name> Title </title_name>"
      "<inn_music><Music><name>Inn</name></Music><Sound><name>no</name></Sound></inn_music>"
      "<ldb_id>2003</ldb_id>");
  // Flags and numbers ignore surrounding blanks, while title_name keeps them. The empty show_title
  // leaves the default true, the word "true" does not set invert_animations, and the Sound inside
  // inn_music is passed over.
  System expected;
  expected.corvalen_battle_options = {2, 0};
  expected.show_frame = true;
  // 99999 does not fit in 16 bits and x is no number; each becomes 0 and keeps its place in the
  // list.
  expected.party = {4, 0, 0};
  expected.title_name = " Title ";
  expected.inn_music.name = "Inn";
  expected.ldb_id = 2003;
  EXPECT_EQ(system, expected);

  EXPECT_FALSE(read_xml_system("<show_title>F</show_title>").show_title);
}

TEST(SystemTest, XmlTestBattlersAreListItems) {
  const System system = read_xml_system(
      "<battletest_data>"
      "<TestBattler id=\"2\"><actor_id>4</actor_id></TestBattler>"
      "<TestBattler><Equipment><weapon_id>3</weapon_id></Equipment><shield_id>6</shield_id></TestBattler>"
      "<Other id=\"9\"/>"
      "<TestBattler id=\"7\"/>"
      "</battletest_data>");
  // Other takes no slot, an item without an id attribute gets 0, and the weapon_id nested in
  // Equipment is not picked up.
  EXPECT_EQ(system.battletest_data,
            (std::vector<TestBattler>{{.id = 2, .actor_id = 4}, {.shield_id = 6}, {.id = 7}}));
}

TEST(SystemTest, XmlSystemElementsOverlayOneRecord) {
  XmlPullReader reader(std::string_view(
      "<system><System><ldb_id>2003</ldb_id><save_count>3</save_count></System><Other/>"
      "<System/><System><save_count>4</save_count></System></system>"));
  // The root has to be consumed first, since read_xml starts from inside it.
  ASSERT_TRUE(expect_xml_root(reader, "system"));
  System system;
  ASSERT_TRUE(system.read_xml(reader));
  // The value from the first System element survives the empty second one and the third, which
  // names only save_count.
  EXPECT_EQ(system.ldb_id, 2003);
  EXPECT_EQ(system.save_count, 4);
}

}  // namespace
}  // namespace corvalen::lcf
