/*
 * Checks the Terrain, Attribute and State records: defaults, full reads from both formats, lists
 * of records, and input that is damaged or odd. Each format's rules are exercised through
 * whichever record has a field of that kind: a bit field and nested sound in Terrain, integer
 * rates in Attribute, flags and a flag set in State. Reads start from default records, so a test
 * names only the fields its input changes. Error cases go through read_lcf, which throws the
 * record away and keeps just the outcome.
 */
#include "lcf/database/terrain.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/propagate.hpp"
#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/terrain_animation_battle_chipset_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;
using test::read_lcf_fixture;
using test::read_xml_fixture;

// The argument order is the bit order of the LCF byte, from bit 0 for back_party to bit 3 for
// lateral_enemies. With four bools in a row, swapped arguments would still compile.
TerrainSpecialFlags flags(bool back_party, bool back_enemies, bool lateral_party, bool lateral_enemies) {
  return {back_party, back_enemies, lateral_party, lateral_enemies};
}

// Dropping the record gives reads of different record types one common result type, so Terrain and
// State cases can share a table.
template <typename Record>
LcfResult<void> read_lcf(const LcfBuilder& chunks) {
  CORVALEN_RETURN_IF_ERROR(read_lcf_fixture<Record>(chunks.bytes()));
  return {};
}

TEST(TerrainAttributeState, DefaultsKeepTheirOddValues) {
  const Terrain terrain;
  EXPECT_EQ(terrain.encounter_rate, 100);
  EXPECT_TRUE(terrain.airship_pass);
  EXPECT_TRUE(terrain.airship_land);
  EXPECT_FALSE(terrain.boat_pass);
  EXPECT_EQ(terrain.footstep, (Sound{.name = "(OFF)", .volume = 100, .tempo = 100, .balance = 50}));
  EXPECT_EQ(terrain.special_flags, flags(false, false, false, false));
  EXPECT_EQ(terrain.special_back_party, 15);
  EXPECT_EQ(terrain.special_back_enemies, 10);
  EXPECT_EQ(terrain.special_lateral_party, 10);
  EXPECT_EQ(terrain.special_lateral_enemies, 5);
  EXPECT_EQ(terrain.grid_top_y, 120);
  EXPECT_EQ(terrain.grid_elongation, 392);
  EXPECT_EQ(terrain.grid_inclination, 1000);

  const Attribute attribute;
  // Gathering the rates into one vector makes a failure print all five together.
  EXPECT_EQ((std::vector{attribute.a_rate, attribute.b_rate, attribute.c_rate, attribute.d_rate, attribute.e_rate}),
            (std::vector{300, 200, 100, 50, 0}));

  const State state;
  EXPECT_EQ(state.color, 6);
  EXPECT_EQ(state.priority, 50);
  EXPECT_EQ((std::vector{state.a_rate, state.b_rate, state.c_rate, state.d_rate, state.e_rate}),
            (std::vector{100, 80, 60, 30, 0}));
  EXPECT_EQ(state.reduce_hit_ratio, 100);
  EXPECT_EQ(state.battler_animation_id, 100);
  EXPECT_TRUE(state.cext_immune_states.empty());
}

TEST(TerrainAttributeState, EveryFieldReadsEqualFromLcfAndXml) {
  {
    // The trace lasts until the end of its block, so a failure inside the shared helper names the
    // record it belongs to.
    SCOPED_TRACE("Terrain");
    test::expect_fixture_reads_equal<Terrain>(test::terrain_fields());
  }
  {
    SCOPED_TRACE("Attribute");
    test::expect_fixture_reads_equal<Attribute>(test::attribute_fields());
  }
  {
    SCOPED_TRACE("State");
    test::expect_fixture_reads_equal<State>(test::state_fields());
  }
}

TEST(TerrainAttributeState, TablesReadTheirItemElements) {
  // Only elements spelled exactly Terrain become items: the lower-case terrain and the Attribute
  // are passed over. The last one has no id or children and equals a default record.
  const auto terrains = test::read_xml_list_fixture<Terrain>(
      "<Terrain id='4'><damage>3</damage></Terrain><terrain id='5'/><Attribute/><Terrain/>");
  ASSERT_TRUE(terrains);
  // Must stop the test on a wrong size, since both items are indexed next.
  ASSERT_EQ(terrains->size(), 2u);
  EXPECT_EQ((*terrains)[0].id, 4);
  EXPECT_EQ((*terrains)[0].damage, 3);
  EXPECT_EQ((*terrains)[1], Terrain{});

  const auto attributes = test::read_xml_list_fixture<Attribute>("<Terrain/><Attribute id='2'/>");
  ASSERT_TRUE(attributes);
  EXPECT_EQ(*attributes, (std::vector{Attribute{.id = 2}}));

  const auto states = test::read_xml_list_fixture<State>("<State id='9'><cursed>T</cursed></State><Attribute/>");
  ASSERT_TRUE(states);
  EXPECT_EQ(*states, (std::vector{State{.id = 9, .cursed = true}}));
}

// Chunk 40 is one byte whatever its size; the rest of the chunk is skipped.
TEST(TerrainSpecialFlags, LcfByteGivesBitsZeroToThree) {
  struct Case {
    std::string_view name;
    LcfBuilder chunks;
    TerrainSpecialFlags expected;
    std::int32_t damage = 0;
  };
  // F5 has bits 0 and 2 set in its low half, giving back_party and lateral_party. In the second
  // case 0F sets all four flags and the empty chunk then clears them, so a size of 0 does not mean
  // "keep". In the third, 0A sets bits 1 and 3, and damage is read as 7 only if the two bytes
  // after it are skipped.
  const Case cases[] = {
      {"bits 4 to 7 ignored", LcfBuilder().chunk(40, LcfBuilder().raw({0xF5})), flags(true, false, true, false)},
      {"size 0 clears", LcfBuilder().chunk(40, LcfBuilder().raw({0x0F})).chunk(40, LcfBuilder()),
       flags(false, false, false, false)},
      {"longer chunk", LcfBuilder().chunk(40, LcfBuilder().raw({0x0A, 0x05, 0x05})).int_chunk(2, 7),
       flags(false, true, false, true), 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases are const, so the closing zero id is appended to a copy of the builder.
    const auto terrain = read_lcf_fixture<Terrain>(LcfBuilder(c.chunks).ber(0).bytes());
    ASSERT_TRUE(terrain) << terrain.error().format_message();
    EXPECT_EQ(terrain->special_flags, c.expected);
    EXPECT_EQ(terrain->damage, c.damage);
  }
}

TEST(TerrainSpecialFlags, XmlSetsOnlyTheFlagsItNames) {
  const auto terrain = read_xml_fixture<Terrain>(
      "<special_flags><Terrain_Flags><back_party>T</back_party><back_enemies>T</back_enemies>"
      "<lateral_party>T</lateral_party><lateral_enemies>T</lateral_enemies></Terrain_Flags></special_flags>"
      "<special_flags><other><back_party>F</back_party></other>"
      "<Terrain_Flags><back_enemies>true</back_enemies><back_party/><front_party>F</front_party></Terrain_Flags>"
      "<Terrain_Flags><lateral_party> F </lateral_party></Terrain_Flags></special_flags>");
  ASSERT_TRUE(terrain) << terrain.error().format_message();
  // All four flags start true. The word "true" then clears back_enemies and F clears
  // lateral_party, while the empty back_party and the one inside other change nothing. Flags
  // therefore carry over between repeated special_flags elements.
  EXPECT_EQ(terrain->special_flags, flags(true, false, false, true));
}

TEST(Terrain, FootstepKeepsTheSoundFieldsTheDataLacks) {
  const auto from_lcf = read_lcf_fixture<Terrain>(
      LcfBuilder().record_chunk(15, LcfBuilder().text_chunk(1, "step").int_chunk(4, 90)).int_chunk(2, 5).ber(0).bytes());
  const auto from_xml =
      read_xml_fixture<Terrain>("<footstep><Sound><name>step</name><tempo>90</tempo></Sound></footstep><damage>5</damage>");
  // Volume and balance are not in the data and must keep their defaults. Damage follows the
  // footstep in both inputs, which shows that the nested record is left at its proper end.
  const Terrain expected{.damage = 5, .footstep = {.name = "step", .tempo = 90}};
  EXPECT_EQ(from_lcf, expected);
  EXPECT_EQ(from_xml, expected);
}

TEST(Attribute, IntegerChunkOutsideOneToFiveBytesStoresZero) {
  const auto attribute = read_lcf_fixture<Attribute>(LcfBuilder()
                                                         .chunk(11, LcfBuilder())
                                                         .chunk(12, LcfBuilder().raw({1, 2, 3, 4, 5, 6}))
                                                         .int_chunk(13, 7)
                                                         .ber(0)
                                                         .bytes());
  ASSERT_TRUE(attribute);
  // The defaults are 300, 200 and 100, so the zeros come from the chunks: one of 0 bytes and one
  // of 6. The reader still reaches chunk 13 after both.
  EXPECT_EQ(*attribute, (Attribute{.a_rate = 0, .b_rate = 0, .c_rate = 7}));
}

TEST(State, CountChunkIsDroppedAndTheFlagSetGivesTheLength) {
  const auto state = read_lcf_fixture<State>(
      LcfBuilder().int_chunk(200, 7).chunk(201, LcfBuilder().raw({1, 0, 1})).ber(0).bytes());
  ASSERT_TRUE(state) << state.error().format_message();
  // Chunk 200 claims 7 flags, yet the three bytes of chunk 201 make a set of 3. The size is
  // asserted first because get is called up to index 2.
  ASSERT_EQ(state->cext_immune_states.size(), 3u);
  EXPECT_TRUE(state->cext_immune_states.get(0));
  EXPECT_FALSE(state->cext_immune_states.get(1));
  EXPECT_TRUE(state->cext_immune_states.get(2));

  const auto from_xml = read_xml_fixture<State>("<cext_immune_states>T F T</cext_immune_states>");
  EXPECT_EQ(from_xml, state);
}

TEST(State, XmlFlagIsTrueOnlyForT) {
  struct Case {
    std::string_view children;
    bool cursed;
  };
  // Blanks around T are ignored. A later F overrides an earlier T, but an empty element keeps it;
  // any other text, such as 1 or a small t, gives false.
  const Case cases[] = {
      {"", false},
      {"<cursed>T</cursed>", true},
      {"<cursed>\n T\t</cursed>", true},
      {"<cursed>T</cursed><cursed>F</cursed>", false},
      {"<cursed>T</cursed><cursed/>", true},
      {"<cursed>true</cursed>", false},
      {"<cursed>1</cursed>", false},
      {"<cursed>t</cursed>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.children);
    const auto state = read_xml_fixture<State>(c.children);
    ASSERT_TRUE(state) << state.error().format_message();
    EXPECT_EQ(state->cursed, c.cursed);
  }
}

TEST(TerrainAttributeState, LcfErrorsEndTheRead) {
  struct Case {
    std::string_view name;
    LcfResult<void> read;
    LcfError error;
  };
  // The offset counts from the start of the data to the first byte of the item that did not fit;
  // wanted is that item's full length, not the shortfall.
  const auto eof = [](std::uint64_t offset, std::uint64_t wanted) { return LcfError{LcfError::Eof{offset, wanted}}; };
  // Ids 200 and 201 take two bytes each, so with a one-byte size their contents start at offset 3.
  // The cut count has its single byte 81 there and fails at 4. The footstep name starts at 4,
  // after two header bytes for the chunk and two for the name. The reads run while this array is
  // built; the loop only inspects their results.
  const Case cases[] = {
      {"special flags at the end", read_lcf<Terrain>(LcfBuilder().chunk_sized(40, 1, LcfBuilder())), eof(2, 1)},
      {"footstep name past the end",
       read_lcf<Terrain>(LcfBuilder().chunk_sized(15, 4, LcfBuilder().ber(1).ber(9).text("ab"))), eof(4, 9)},
      {"count cut off", read_lcf<State>(LcfBuilder().chunk_sized(200, 1, LcfBuilder().raw({0x81}))),
       LcfError{LcfError::Ber{4}}},
      {"immune states past the end", read_lcf<State>(LcfBuilder().chunk_sized(201, 4, LcfBuilder().raw({1, 0}))),
       eof(3, 4)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.read);
    EXPECT_EQ(c.read.error(), c.error);
  }
}

}  // namespace
}  // namespace corvalen::lcf
