/*
 * Checks how actor and class records are read from LCF chunks and from XML, and how unset actor
 * values are filled in afterwards. The LCF tests build bytes chunk by chunk, read one record and
 * compare either its fields or the exact error with its offset. The XML tests pass the child
 * elements of one record as text. The fixup tests skip reading: they put actors into a database
 * and run the fixup on it. An expected value that equals the field's default proves little, so
 * many inputs are chosen to differ from it.
 */
#include "lcf/database/actor.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "lcf/database/database.hpp"
#include "support/lcf/actor_skill_enemy_fixtures.hpp"
#include "support/lcf/lcf_builder.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;
using test::read_lcf_fixture;
using test::read_xml_fixture;

using Curve = std::vector<std::int16_t>;

// Builds the expected error of a read past the data: the offset where the failing read began and
// the number of bytes it asked for.
LcfError eof(std::uint64_t offset, std::uint64_t wanted) { return LcfError{LcfError::Eof{offset, wanted}}; }

TEST(ActorRecord, DefaultsHoldTheOddValues) {
  // A lone 0 closes the record before any chunk, so what comes back is the default state.
  const auto actor = read_lcf_fixture<Actor>(LcfBuilder().ber(0).bytes());
  ASSERT_TRUE(actor);
  EXPECT_EQ(*actor, Actor{});
  EXPECT_EQ(actor->initial_level, 1);
  EXPECT_EQ(actor->final_level, -1);
  EXPECT_TRUE(actor->critical_hit);
  EXPECT_EQ(actor->critical_hit_chance, 30);
  EXPECT_EQ(actor->exp_base, -1);
  EXPECT_EQ(actor->exp_inflation, -1);
  EXPECT_EQ(actor->unarmed_animation, 1);
  EXPECT_EQ(actor->battle_x, 220);
  EXPECT_EQ(actor->battle_y, 120);
  EXPECT_EQ(actor->battler_animation, 1);
  EXPECT_EQ(actor->cext_actorai, -1);
  EXPECT_EQ(actor->cext_unarmed_hit, -1);
  EXPECT_EQ(actor->parameters, Parameters{});
  EXPECT_TRUE(actor->parameters.maxhp.empty());
  EXPECT_EQ(actor->initial_equipment, Equipment{});

  // A class starts with real experience values where an actor starts with -1, the mark for unset
  // that the fixups below replace.
  const Class job;
  EXPECT_EQ(job.exp_base, 300);
  EXPECT_EQ(job.exp_inflation, 300);
  EXPECT_EQ(job.battler_animation, 0);
  EXPECT_EQ(Learning{}, (Learning{.id = 0, .level = 1, .skill_id = 1}));
}

TEST(ActorRecord, EveryFieldReadsEqualFromLcfAndXml) {
  test::expect_fixture_reads_equal<Actor>(test::actor_fields());
  test::expect_fixture_reads_equal<Class>(test::class_fields());
}

// Chunk 7 is present but empty, which still counts as a write: initial_level goes from its default
// 1 to 0. Leaving the chunk out would keep the 1.
TEST(ActorLcf, IntegerChunkOfSizeZeroGivesZeroNotTheDefault) {
  const auto actor = read_lcf_fixture<Actor>(LcfBuilder().chunk(7, LcfBuilder()).ber(0).bytes());
  ASSERT_TRUE(actor);
  EXPECT_EQ(actor->initial_level, 0);
}

// The chunk is split into six runs of floor(size / 6) bytes; an odd run
// ends its curve with an extra 0, and the bytes left over are passed over
// (the chunk after it still reads).
TEST(ActorLcf, ParametersSplitTheChunkIntoSixCurves) {
  // The sizes cover no run at all (0 and 5), a run of one byte (6), an odd run (18), full curves
  // of 50 and 99 values (600 and 1188) and one byte left over (601).
  for (const std::size_t size : {0u, 5u, 6u, 18u, 600u, 601u, 1188u}) {
    SCOPED_TRACE(size);
    LcfBuilder data;
    // Byte i holds the low 8 bits of i, so the expected values below can be worked out from
    // offsets alone.
    for (std::size_t i = 0; i < size; ++i) data.raw({static_cast<std::uint8_t>(i)});
    const auto actor = read_lcf_fixture<Actor>(LcfBuilder().chunk(31, data).int_chunk(57, 4).ber(0).bytes());
    ASSERT_TRUE(actor);
    const std::size_t run = size / 6;
    const auto& p = actor->parameters;
    const Curve* curves[] = {&p.maxhp, &p.maxsp, &p.attack, &p.defense, &p.spirit, &p.agility};
    for (std::size_t c = 0; c < 6; ++c) {
      Curve expected;
      // Values are little-endian pairs, and k + 1 < run stops before a lone last byte. With size
      // 18 each run has 3 bytes: curve 1 starts at offset 3, takes bytes 3 and 4 as 3 + 4 * 256 =
      // 1027, and then gets the extra 0.
      for (std::size_t k = 0; k + 1 < run; k += 2) {
        const std::size_t offset = c * run + k;
        expected.push_back(static_cast<std::int16_t>((offset & 0xFF) | (((offset + 1) & 0xFF) << 8)));
      }
      if (run % 2 == 1) expected.push_back(0);
      EXPECT_EQ(*curves[c], expected) << "curve " << c;
    }
    // Chunk 57 follows the curves, so its value arrives only if the reader stopped exactly at the
    // end of chunk 31.
    EXPECT_EQ(actor->class_id, 4);
  }
}

TEST(ActorLcf, ParametersPastTheDataFail) {
  // A negative size fails at the chunk start before any curve changes.
  const auto negative = read_lcf_fixture<Actor>(LcfBuilder().chunk_sized(31, 0xFFFFFFFF, LcfBuilder()).bytes());
  ASSERT_FALSE(negative);
  // The chunk id takes 1 byte and the size 5 bytes in BER, so the data would start at offset 6.
  EXPECT_EQ(negative.error(), eof(6, 0xFFFFFFFF));

  // Runs of 2 bytes: maxhp and maxsp fit, attack does not.
  const auto cut = read_lcf_fixture<Actor>(LcfBuilder().chunk_sized(31, 12, LcfBuilder().le16({1, 2})).bytes());
  ASSERT_FALSE(cut);
  // The 2 header bytes and two runs of 2 bytes put the third run at offset 6, where nothing is
  // left.
  EXPECT_EQ(cut.error(), eof(2 + 4, 2));
}

// The size must be exactly ten, five slots of 2 bytes: 8 bytes and 12 bytes are both passed over
// whole, with the equipment left at its defaults. The class_id after them shows that the reader is
// still in step.
TEST(ActorLcf, EquipmentReadsOnlyFromTenBytes) {
  for (const auto& data : {LcfBuilder().le16({1, 2, 3, 4}), LcfBuilder().le16({1, 2, 3, 4, 5, 6})}) {
    const auto skipped = read_lcf_fixture<Actor>(LcfBuilder().chunk(51, data).int_chunk(57, 6).ber(0).bytes());
    ASSERT_TRUE(skipped);
    EXPECT_EQ(skipped->initial_equipment, Equipment{}) << data.size();
    EXPECT_EQ(skipped->class_id, 6);
  }

  // No closing 0 follows here; a record whose data simply ends after a complete chunk reads
  // without error. The -2 shows that slots are signed.
  const auto ten = read_lcf_fixture<Actor>(LcfBuilder().chunk(51, LcfBuilder().le16({1, -2, 3, 4, 5})).bytes());
  ASSERT_TRUE(ten);
  EXPECT_EQ(ten->initial_equipment, (Equipment{1, -2, 3, 4, 5}));

  // The third slot runs past the data.
  const auto cut = read_lcf_fixture<Actor>(
      LcfBuilder().chunk_sized(51, 10, LcfBuilder().le16({7, 8}).raw({9})).bytes());
  ASSERT_FALSE(cut);
  // Two slots fill 4 bytes after the 2-byte header; the third wants 2 bytes at offset 6 and finds
  // one.
  EXPECT_EQ(cut.error(), eof(2 + 4, 2));
}

// Count chunks are read and dropped, but a cut-off BER in them still fails;
// the array chunk alone decides the length. A negative size sends array and
// flag-set chunks past the data.
TEST(ActorLcf, CountAndArrayChunks) {
  // The count chunk says 5 but the array holds 3 bytes, and 3 entries come out.
  const auto ranks = read_lcf_fixture<Actor>(
      LcfBuilder().int_chunk(71, 5).chunk(72, LcfBuilder().raw({1, 2, 3})).ber(0).bytes());
  ASSERT_TRUE(ranks);
  EXPECT_EQ(ranks->state_ranks, (Bytes{1, 2, 3}));

  // The byte 0x81 has its top bit set, which promises another BER byte that never comes. The error
  // carries the offset where the data ends; it is taken from the built bytes because ids above
  // 127, such as 207, need two bytes.
  for (const std::uint32_t id : {71u, 73u, 207u, 210u}) {
    const auto bytes = LcfBuilder().chunk(id, LcfBuilder().raw({0x81})).bytes();
    const auto cut = read_lcf_fixture<Actor>(bytes);
    ASSERT_FALSE(cut) << id;
    EXPECT_EQ(cut.error(), (LcfError{LcfError::Ber{bytes.size()}})) << id;
  }
  for (const std::uint32_t id : {72u, 74u, 80u, 208u, 211u}) {
    const auto negative = read_lcf_fixture<Actor>(LcfBuilder().chunk_sized(id, 0xFFFFFFFE, LcfBuilder()).bytes());
    ASSERT_FALSE(negative) << id;
    // The offset is the length of id and size together: 1 + 5 = 6 for id 72, but 2 + 5 = 7 for id
    // 208.
    EXPECT_EQ(negative.error(), eof(LcfBuilder().ber(id).ber(0xFFFFFFFE).size(), 0xFFFFFFFE)) << id;
  }
}

// Chunks 1 and 2 of a learning are level and skill. The first item has no level chunk and keeps 1;
// the second has an empty one and gets 0. Chunks 5 and 3 are unknown here and change nothing.
TEST(ActorLcf, LearningsReadLevelAndSkillAndSkipOtherChunks) {
  const auto job = read_lcf_fixture<Class>(
      LcfBuilder()
          .list_chunk(63, {{3, LcfBuilder().int_chunk(2, 9).int_chunk(5, 77)},
                           {1, LcfBuilder().chunk(1, LcfBuilder()).text_chunk(3, "x")}})
          .ber(0)
          .bytes());
  ASSERT_TRUE(job);
  EXPECT_EQ(job->skills, (std::vector<Learning>{{.id = 3, .level = 1, .skill_id = 9},
                                                {.id = 1, .level = 0, .skill_id = 1}}));
}

// These ids set the level, class and equipment of an actor. In a class they must be skipped like
// unknown chunks, leaving the record equal to a default one.
TEST(ActorLcf, ClassLacksTheActorOnlyChunks) {
  const auto job = read_lcf_fixture<Class>(
      LcfBuilder().int_chunk(7, 5).int_chunk(57, 2).chunk(51, LcfBuilder().le16({1, 2, 3, 4, 5})).ber(0).bytes());
  ASSERT_TRUE(job);
  EXPECT_EQ(*job, Class{});
}

// A later block adds to an earlier one: maxsp keeps 1 2 because <maxsp/> changes nothing, whereas
// the open and close pair empties attack. A token that is no number, or does not fit 16 bits such
// as 70000, becomes 0 but keeps its place, so later levels do not shift. Curves inside Junk are
// ignored.
TEST(ActorXml, CurvesTakeOneValuePerToken) {
  const auto actor = read_xml_fixture<Actor>(
      "<parameters><Parameters><maxsp>1 2</maxsp><attack>3</attack></Parameters></parameters>"
      "<parameters><Junk><maxhp>9</maxhp></Junk><Parameters/>"
      "<Parameters><maxhp> 100 120 x 140 </maxhp><maxsp/><attack></attack><defense>70000 -5 +</defense>"
      "<other>1</other></Parameters></parameters>");
  ASSERT_TRUE(actor) << actor.error().format_message();
  EXPECT_EQ(actor->parameters.maxhp, (Curve{100, 120, 0, 140}));
  EXPECT_EQ(actor->parameters.maxsp, (Curve{1, 2}));
  EXPECT_EQ(actor->parameters.attack, Curve{});
  EXPECT_EQ(actor->parameters.defense, (Curve{0, -5, 0}));
}

// Unlike a curve token, a bad slot value is dropped and not turned into 0: the shield stays 3
// after x, and the helmet stays 4 because 40000 does not fit 16 bits.
TEST(ActorXml, EquipmentSlotsThatDoNotParseKeepTheirValues) {
  const auto actor = read_xml_fixture<Actor>(
      "<initial_equipment><Equipment><shield_id>3</shield_id><helmet_id>4</helmet_id></Equipment>"
      "<Equipment><weapon_id>5</weapon_id><shield_id>x</shield_id><helmet_id>40000</helmet_id>"
      "<ring>9</ring></Equipment></initial_equipment>");
  ASSERT_TRUE(actor) << actor.error().format_message();
  EXPECT_EQ(actor->initial_equipment, (Equipment{5, 3, 0, 4, 0}));
}

// The default is true, so the false cases show that the text was read and written, not ignored.
// Blanks around the T do not matter, its case does.
TEST(ActorXml, FlagsAreSetOnlyByT) {
  const struct {
    const char* text;
    bool expected;
  } cases[] = {{"T", true}, {" T ", true}, {"F", false}, {"true", false}, {"1", false}, {"t", false}};
  for (const auto& c : cases) {
    const auto actor = read_xml_fixture<Actor>(std::string("<critical_hit>") + c.text + "</critical_hit>");
    ASSERT_TRUE(actor);
    EXPECT_EQ(actor->critical_hit, c.expected) << c.text;
  }
}

// The second list replaces the first, so level 2 is gone. An empty Learning still makes an item,
// Other makes none, and the unreadable skill_id leaves the default 1.
TEST(ActorXml, SkillsListItemsStartFromLearningDefaults) {
  const auto job = read_xml_fixture<Class>(
      "<skills><Learning><level>2</level></Learning></skills>"
      "<skills><Learning/><Other id=\"9\"><level>5</level></Other>"
      "<Learning id=\"4\"><level>7</level><skill_id>x</skill_id></Learning></skills>");
  ASSERT_TRUE(job) << job.error().format_message();
  EXPECT_EQ(job->skills, (std::vector<Learning>{{.id = 0, .level = 1, .skill_id = 1},
                                                {.id = 4, .level = 7, .skill_id = 1}}));
}

// Builds an actor for the fixup cases. The name is set so that comparing whole records also shows
// that the fixup leaves unrelated fields alone.
Actor actor_with(std::int32_t final_level, std::int32_t exp_base, std::int32_t exp_inflation, Parameters parameters) {
  Actor actor;
  actor.name = "Hero";
  actor.final_level = final_level;
  actor.exp_base = exp_base;
  actor.exp_inflation = exp_inflation;
  actor.parameters = std::move(parameters);
  return actor;
}

// Gives all six curves one length; maxsp has a value of its own because it is padded with 0 where
// the others are padded with 1.
Parameters filled(std::size_t length, std::int16_t value, std::int16_t sp_value) {
  const Curve curve(length, value);
  return {curve, Curve(length, sp_value), curve, curve, curve, curve};
}

// Only -1 means unset: 0, -2 and -3 stay as they are. The curve length comes from the engine
// version and not from final_level, so an actor with final level 99 under 2000 still gets 50
// values. Version 0 behaves like 2000, and curves that are already longer are not cut.
TEST(ActorFixups, FillUnsetValuesFromTheEngineVersion) {
  const struct {
    const char* name;
    std::int32_t ldb_id;
    Actor before;
    Actor after;
  } cases[] = {
      {"2003 defaults", 2003, actor_with(-1, -1, -1, {}), actor_with(99, 300, 300, filled(99, 1, 0))},
      {"2000 defaults", 2000, actor_with(-1, -1, -1, {}), actor_with(50, 30, 30, filled(50, 1, 0))},
      {"no version", 0, actor_with(-1, -1, -1, {}), actor_with(50, 30, 30, filled(50, 1, 0))},
      {"own final level", 2000, actor_with(99, -1, 7, {}), actor_with(99, 30, 7, filled(50, 1, 0))},
      {"other negatives", 2003, actor_with(0, -2, -3, {}), actor_with(0, -2, -3, filled(99, 1, 0))},
      {"long curves", 2000, actor_with(-1, 5, -1, filled(120, 8, 9)), actor_with(50, 5, 30, filled(120, 8, 9))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Database database;
    database.system.ldb_id = c.ldb_id;
    // Two equal actors show that the fixup goes on past the first record.
    database.actors = {c.before, c.before};
    database.classes = {Class{}};
    apply_actor_fixups(database);
    EXPECT_EQ(database.actors, (std::vector<Actor>{c.after, c.after}));
    EXPECT_EQ(database.classes, std::vector<Class>{Class{}});
  }
}

TEST(ActorFixups, PadShortCurvesWithTheirFillValue) {
  Parameters parameters{{5}, {6, 7}, {}, {1, 2, 3}, {4}, {}};
  parameters.pad_curves(3);
  EXPECT_EQ(parameters, (Parameters{{5, 1, 1}, {6, 7, 0}, {1, 1, 1}, {1, 2, 3}, {4, 1, 1}, {1, 1, 1}}));
  // A negative length must leave the curves alone; taken as an unsigned size it would ask for a
  // huge one.
  parameters.pad_curves(-4);
  EXPECT_EQ(parameters.maxhp.size(), 3u);
}

}  // namespace
}  // namespace corvalen::lcf
