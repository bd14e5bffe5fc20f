/*
 * Checks how skills and items are read from LCF chunks and XML elements, together with the sounds,
 * flag sets and animation lists nested in them. Records are read on their own, without a file
 * header, so error offsets count from the record's first byte. Defaults come first and serve the
 * later cases, where a field that must not be touched is recognised by still holding its default.
 * The last XML cases cover which element names reach a field and how repeated or foreign elements
 * inside nested records behave.
 */
#include "lcf/database/skill.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/lcf/actor_skill_enemy_fixtures.hpp"
#include "support/lcf/lcf_builder.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;
using test::read_lcf_fixture;
using test::read_xml_fixture;

// Builds a flag set in which the first value is flag 0. Its length is part of the comparison, so
// trailing false flags count.
FlagSet flags(std::initializer_list<bool> values) {
  FlagSet set;
  for (const bool value : values) set.push_back(value);
  return set;
}

TEST(SkillRecord, DefaultsHoldTheOddValues) {
  const auto skill = read_lcf_fixture<Skill>(LcfBuilder().ber(0).bytes());
  ASSERT_TRUE(skill);
  EXPECT_EQ(*skill, Skill{});
  EXPECT_TRUE(skill->occasion_field);
  EXPECT_EQ(skill->switch_id, 1);
  EXPECT_EQ(skill->animation_id, 1);
  EXPECT_EQ(skill->magical_rate, 3);
  EXPECT_EQ(skill->variance, 4);
  EXPECT_EQ(skill->hit, 100);
  EXPECT_EQ(skill->battler_animation, -1);
  EXPECT_EQ(skill->cext_state_hit, -1);
  EXPECT_EQ(skill->cext_attribute_hit, -1);
  EXPECT_EQ(skill->corvalen_battle2k3_message, "default_message");
  // The values are name, volume, tempo and a fourth number; the name is the text (OFF), not an
  // empty string.
  EXPECT_EQ(skill->sound_effect, (Sound{"(OFF)", 100, 100, 50}));

  // Built directly instead of read, so these are the values an item keeps for chunks that are
  // absent.
  const Item item;
  EXPECT_EQ(item.uses, 1);
  EXPECT_EQ(item.hit, 90);
  EXPECT_EQ(item.animation_id, 1);
  EXPECT_EQ(item.skill_id, 1);
  EXPECT_EQ(item.switch_id, 1);
  EXPECT_EQ(item.weapon_animation, -1);
  EXPECT_TRUE(item.occasion_field2);
  EXPECT_EQ(item.cext_using_message, "default_message");
  EXPECT_EQ(item.cext_max_count, -1);

  const BattlerAnimationItemSkill entry;
  EXPECT_EQ(entry.battle_animation_id, 1);
  EXPECT_EQ(entry.pose, 3);
  EXPECT_EQ(entry, (BattlerAnimationItemSkill{.battle_animation_id = 1, .pose = 3}));
}

TEST(SkillRecord, EveryFieldReadsEqualFromLcfAndXml) {
  test::expect_fixture_reads_equal<Skill>(test::skill_fields());
  test::expect_fixture_reads_equal<Item>(test::item_fields());
}

// Ids the tables lack are skipped whatever their size, and the chunks after
// them still read.
TEST(SkillLcf, UnknownChunksAreSkipped) {
  // The first two bytes have the BER continuation bit set. Were the junk taken for chunks instead
  // of being stepped over by its size, the integer chunk behind it would not read as expected.
  const LcfBuilder junk = LcfBuilder().raw({0x85, 0x81, 0x01, 0x02});
  const auto item = read_lcf_fixture<Item>(
      LcfBuilder().chunk(4, junk).chunk(74, junk).chunk(300, junk).int_chunk(5, 12).ber(0).bytes());
  ASSERT_TRUE(item);
  Item expected;
  expected.price = 12;
  EXPECT_EQ(*item, expected);

  const auto skill = read_lcf_fixture<Skill>(
      LcfBuilder().chunk(5, junk).chunk(17, junk).chunk(46, junk).int_chunk(7, 2).ber(0).bytes());
  ASSERT_TRUE(skill);
  EXPECT_EQ(skill->failure_message, 2);
  EXPECT_EQ(skill->occasion_field, true);
}

TEST(SkillLcf, FlagSetsTakeOneFlagPerByte) {
  // Chunk 41 announces 9 flags, but chunk 42 holds 5 bytes and gives 5 flags. A byte other than 0
  // sets its flag, as the 0x02 shows.
  const auto skill = read_lcf_fixture<Skill>(
      LcfBuilder().int_chunk(41, 9).chunk(42, LcfBuilder().raw({0x01, 0x00, 0x00, 0x02, 0x00})).ber(0).bytes());
  ASSERT_TRUE(skill);
  EXPECT_EQ(skill->state_effects, flags({true, false, false, true, false}));
}

TEST(SkillLcf, FieldsPastTheDataFail) {
  // Text and flag-set chunks whose size reaches past the data, or is
  // negative, fail at the chunk start.
  for (const std::uint32_t size : {9u, 0x80000000u}) {
    for (const std::uint32_t id : {1u, 201u, 42u}) {
      const auto skill =
          read_lcf_fixture<Skill>(LcfBuilder().chunk_sized(id, size, LcfBuilder().text("abc")).bytes());
      ASSERT_FALSE(skill) << id;
      // The expected offset is the length of the id and size in front of the data. Id 201 takes
      // two bytes and size 0x80000000 takes five, so the offset runs from 2 for id 1 with size 9
      // up to 7 for id 201 with the negative size.
      EXPECT_EQ(skill.error(), (LcfError{LcfError::Eof{LcfBuilder().ber(id).ber(size).size(), size}})) << id;
    }
  }
  // The sound's chunks and the entries of a list read on past their chunk.
  const auto sound = read_lcf_fixture<Skill>(LcfBuilder().chunk(16, LcfBuilder().ber(1).ber(4).text("ab")).bytes());
  ASSERT_FALSE(sound);
  // Id, size, inner id and inner length fill offsets 0 to 3. The name should start at 4 with 4
  // bytes, but only 2 are left.
  EXPECT_EQ(sound.error(), (LcfError{LcfError::Eof{4, 4}}));
  const auto entries = read_lcf_fixture<Item>(LcfBuilder().chunk(70, LcfBuilder().ber(1).ber(1).raw({0x81})).bytes());
  ASSERT_FALSE(entries);
  // Offsets 0 to 4 hold id, size, count, entry id and 0x81, whose continuation bit asks for a byte
  // at 5.
  EXPECT_EQ(entries.error(), (LcfError{LcfError::Ber{5}}));
}

TEST(SkillLcf, SoundAndAnimationListAreNested) {
  const auto skill = read_lcf_fixture<Skill>(
      LcfBuilder()
          .record_chunk(16, LcfBuilder().text_chunk(1, "Ice").chunk(2, LcfBuilder().ber(9)).int_chunk(3, 70))
          .list_chunk(50, {{4, LcfBuilder().int_chunk(13, 8)}, {2, LcfBuilder()}})
          .int_chunk(49, 5)
          .ber(0)
          .bytes());
  ASSERT_TRUE(skill);
  // Chunk 2 is no field of a sound and is skipped, so only name and volume differ from the
  // default.
  EXPECT_EQ(skill->sound_effect, (Sound{"Ice", 70, 100, 50}));
  // Entries stay in data order, 4 before 2, and the entry without chunks keeps animation 1 and
  // pose 3.
  EXPECT_EQ(skill->battler_animation_data,
            (std::vector<BattlerAnimationItemSkill>{{.id = 4, .battle_animation_id = 8}, {.id = 2}}));
  EXPECT_EQ(skill->battler_animation, 5);
}

TEST(SkillXml, FlagSetsTakeOneFlagPerToken) {
  // Tokens are split at runs of whitespace, so the double space adds no flag. A token other than T
  // still takes its place in the set, as false.
  const auto skill = read_xml_fixture<Skill>("<state_effects>T F\nT  x</state_effects>");
  ASSERT_TRUE(skill);
  EXPECT_EQ(skill->state_effects, flags({true, false, true, false}));
}

// The battle message keeps the engine's own name: a cext_ element, or one
// with the engine family's prefix, is no field of a skill.
TEST(SkillXml, BattleMessageIsReadOnlyUnderItsOwnName) {
  const auto own = read_xml_fixture<Skill>("<corvalen_battle2k3_message>Zap</corvalen_battle2k3_message>");
  ASSERT_TRUE(own);
  EXPECT_EQ(own->corvalen_battle2k3_message, "Zap");

  const std::string family = std::string(kEngineFamilyPrefix) + "_battle2k3_message";
  // Both elements carry the message under another prefix. Nothing may be stored, so the whole
  // skill must equal the default.
  const auto other = read_xml_fixture<Skill>("<cext_battle2k3_message>Zap</cext_battle2k3_message><" + family +
                                             ">Zap</" + family + ">");
  ASSERT_TRUE(other);
  EXPECT_EQ(*other, Skill{});

  // For other fields the family prefix is accepted and stands for cext_, so this element fills
  // cext_state_hit. The battle message is the exception to that mapping.
  const std::string hit = std::string(kEngineFamilyPrefix) + "_state_hit";
  const auto mapped = read_xml_fixture<Skill>("<" + hit + ">40</" + hit + ">");
  ASSERT_TRUE(mapped);
  EXPECT_EQ(mapped->cext_state_hit, 40);
}

TEST(SkillXml, NestedSoundAndAnimationList) {
  // The list keeps an entry without an id as a default record, drops the Other element and ignores
  // the unknown fadein. Text keeps its spaces, and x is no number, so uses stays 1.
  const auto item = read_xml_fixture<Item>(
      "<animation_data><BattlerAnimationItemSkill id=\"3\"><pose>5</pose><fadein>1</fadein>"
      "</BattlerAnimationItemSkill><Other/><BattlerAnimationItemSkill/></animation_data>"
      "<cext_using_message> Strikes </cext_using_message><uses>x</uses>");
  ASSERT_TRUE(item);
  EXPECT_EQ(item->animation_data,
            (std::vector<BattlerAnimationItemSkill>{{.id = 3, .pose = 5}, BattlerAnimationItemSkill{}}));
  EXPECT_EQ(item->cext_using_message, " Strikes ");
  EXPECT_EQ(item->uses, 1);

  // The two Sound elements fill one record: the second sets the tempo and leaves the name Ice. The
  // volume of 5 belongs to a Music element and is not taken over.
  const auto skill = read_xml_fixture<Skill>(
      "<sound_effect><Sound><name>Ice</name></Sound><Music><volume>5</volume></Music>"
      "<Sound><tempo>90</tempo></Sound></sound_effect>");
  ASSERT_TRUE(skill);
  EXPECT_EQ(skill->sound_effect, (Sound{"Ice", 100, 90, 50}));
}

}  // namespace
}  // namespace corvalen::lcf
