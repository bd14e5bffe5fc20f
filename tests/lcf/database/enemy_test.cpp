/*
 * Checks how enemies, their actions, troops and troop pages are read from LCF chunks and from XML
 * elements. The fixture helpers read one bare record without a file around it, so an LCF record
 * here is just its chunks and a closing 0, and error offsets count from its first byte. The cases
 * go from the defaults and a full comparison of both forms to the rules of single chunk kinds,
 * then to nested records and lists. Many LCF cases put a plain integer or text chunk behind the
 * unusual one, which reads correctly only if the reader stopped at the right byte.
 */
#include "lcf/database/enemy.hpp"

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

using Flags = TroopPageCondition::Flags;

TEST(EnemyRecord, DefaultsHoldTheOddValues) {
  // A lone 0 ends the record at once, so no chunk sets a field and the result must equal a
  // default-constructed Enemy.
  const auto enemy = read_lcf_fixture<Enemy>(LcfBuilder().ber(0).bytes());
  ASSERT_TRUE(enemy);
  EXPECT_EQ(*enemy, Enemy{});
  for (const auto stat : {enemy->max_hp, enemy->max_sp, enemy->attack, enemy->defense, enemy->spirit,
                          enemy->agility}) {
    EXPECT_EQ(stat, 10);
  }
  EXPECT_EQ(enemy->drop_prob, 100);
  EXPECT_EQ(enemy->maniac_unarmed_animation, 1);
  EXPECT_EQ(enemy->critical_hit_chance, 30);
  // For these two fields -1 is the default, so a value of 0 differs from a field that was not set.
  EXPECT_EQ(enemy->cext_enemyai, -1);
  EXPECT_EQ(enemy->cext_hit, -1);

  // Ids and basic start at 1 and the rating at 50. The record's own id is not named in the
  // initializer and stays 0.
  EXPECT_EQ(EnemyAction{}, (EnemyAction{.basic = 1, .skill_id = 1, .enemy_id = 1, .switch_id = 1,
                                        .switch_on_id = 1, .switch_off_id = 1, .rating = 50}));
  EXPECT_EQ(TroopMember{}, (TroopMember{.enemy_id = 1}));

  // A page without a condition chunk keeps these.
  const auto page = read_lcf_fixture<TroopPage>(LcfBuilder().ber(0).bytes());
  ASSERT_TRUE(page);
  const TroopPageCondition& condition = page->condition;
  EXPECT_EQ(condition.flags, Flags{});
  EXPECT_EQ(condition.switch_a_id, 1);
  EXPECT_EQ(condition.switch_b_id, 1);
  EXPECT_EQ(condition.variable_id, 1);
  EXPECT_EQ(condition.fatigue_min, 0);
  EXPECT_EQ(condition.fatigue_max, 100);
  EXPECT_EQ(condition.enemy_hp_max, 100);
  EXPECT_EQ(condition.actor_hp_max, 100);
  // The two enemy fields start at 0, while the actor fields below start at 1.
  EXPECT_EQ(condition.enemy_id, 0);
  EXPECT_EQ(condition.turn_enemy_id, 0);
  EXPECT_EQ(condition.actor_id, 1);
  EXPECT_EQ(condition.turn_actor_id, 1);
  EXPECT_EQ(condition.command_actor_id, 1);
  EXPECT_EQ(condition.command_id, 1);
}

TEST(EnemyRecord, EveryFieldReadsEqualFromLcfAndXml) {
  // Each fixture's fields are read in both forms and the results must be equal. Troop also brings
  // in its members and pages.
  test::expect_fixture_reads_equal<Enemy>(test::enemy_fields());
  test::expect_fixture_reads_equal<Troop>(test::troop_fields());
}

TEST(EnemyLcf, IntegerAndFlagChunksFollowTheirSize) {
  // Chunk 4 is max_hp with default 10, chunk 10 is the transparent flag. An absent chunk keeps the
  // default, but a chunk of size 0 or 6 sets 0, because an integer takes 1 to 5 bytes. With 05 00
  // the number ends at its first byte and the second is skipped. A flag is true only for a value
  // above 0, so 2 sets it and -1 does not, and an empty flag chunk clears an earlier 1.
  const struct {
    const char* name;
    LcfBuilder chunk;
    std::int32_t max_hp;
    bool transparent;
  } cases[] = {
      {"absent", LcfBuilder(), 10, false},
      {"int size 0", LcfBuilder().chunk(4, LcfBuilder()), 0, false},
      {"int size 6", LcfBuilder().chunk(4, LcfBuilder().raw({0x81, 0x80, 0x80, 0x80, 0x80, 0x01})), 0, false},
      {"int size 2", LcfBuilder().chunk(4, LcfBuilder().raw({0x05, 0x00})), 5, false},
      {"flag 2", LcfBuilder().chunk(10, LcfBuilder().ber(2)), 10, true},
      {"flag -1", LcfBuilder().int_chunk(10, -1), 10, false},
      {"flag size 0 after 1", LcfBuilder().flag_chunk(10, true).chunk(10, LcfBuilder()), 10, false},
  };
  for (const auto& c : cases) {
    // The exp chunk follows directly, so the 7 checked below shows that the chunk before it was
    // left at its end, even when the value used fewer bytes than the size.
    const auto enemy = read_lcf_fixture<Enemy>(LcfBuilder().raw(c.chunk).int_chunk(11, 7).ber(0).bytes());
    ASSERT_TRUE(enemy) << c.name;
    EXPECT_EQ(enemy->max_hp, c.max_hp) << c.name;
    EXPECT_EQ(enemy->transparent, c.transparent) << c.name;
    EXPECT_EQ(enemy->exp, 7) << c.name;
  }
}

TEST(EnemyLcf, CountChunksDoNotDecideArrayLengths) {
  // Chunk 31 announces 5 ranks, but chunk 32 holds 3 bytes, and the chunk's own size decides.
  const auto enemy = read_lcf_fixture<Enemy>(
      LcfBuilder().int_chunk(31, 5).chunk(32, LcfBuilder().raw({4, 0, 2})).ber(0).bytes());
  ASSERT_TRUE(enemy);
  EXPECT_EQ(enemy->state_ranks, (Bytes{4, 0, 2}));
}

TEST(EnemyLcf, ActionListIsReplacedByEachChunk) {
  // Two actions, the first with rating 9. The second has no chunks and keeps the default rating of
  // 50.
  const LcfBuilder two = LcfBuilder().list_chunk(42, {{1, LcfBuilder().int_chunk(13, 9)}, {2, LcfBuilder()}});
  const auto listed = read_lcf_fixture<Enemy>(LcfBuilder().raw(two).ber(0).bytes());
  ASSERT_TRUE(listed);
  EXPECT_EQ(listed->actions, (std::vector<EnemyAction>{EnemyAction{.id = 1, .rating = 9}, EnemyAction{.id = 2}}));

  // The second list chunk has the count -3. It empties the list like a count of 0 instead of
  // leaving the two earlier actions.
  const auto emptied = read_lcf_fixture<Enemy>(
      LcfBuilder().raw(two).chunk(42, LcfBuilder().ber(static_cast<std::uint32_t>(-3))).ber(0).bytes());
  ASSERT_TRUE(emptied);
  EXPECT_TRUE(emptied->actions.empty());
}

// Builds the expected flags from names. Names without a line here set nothing, so a case that
// needs another flag must add it.
Flags flags_from(std::initializer_list<const char*> names) {
  Flags flags;
  // Each name is copied into a string so that == compares the text; on the plain pointers it would
  // compare addresses.
  for (const std::string name : names) {
    if (name == "switch_a") flags.switch_a = true;
    if (name == "turn_enemy") flags.turn_enemy = true;
    if (name == "turn_actor") flags.turn_actor = true;
    if (name == "command_actor") flags.command_actor = true;
    if (name == "variable") flags.variable = true;
  }
  return flags;
}

// The flags chunk: bits of the first byte, then bits 0 and 1 of the second;
// missing bytes clear their flags, bytes after the second are skipped.
TEST(EnemyLcf, ConditionFlagsAreBitsOfTwoBytes) {
  // 0x81 has bits 0 and 7 set, which are switch_a and turn_enemy; 0x04 is bit 2, variable. In the
  // second byte 0x03 sets turn_actor and command_actor, while 0xFC has only bits 2 to 7, which
  // belong to no flag.
  const struct {
    const char* name;
    LcfBuilder data;
    Flags expected;
  } cases[] = {
      {"size 0", LcfBuilder(), Flags{}},
      {"one byte", LcfBuilder().raw({0x81}), flags_from({"switch_a", "turn_enemy"})},
      {"two bytes", LcfBuilder().raw({0x00, 0x03}), flags_from({"turn_actor", "command_actor"})},
      {"high bits", LcfBuilder().raw({0x04, 0xFC}), flags_from({"variable"})},
      {"three bytes", LcfBuilder().raw({0x01, 0x02, 0xFF}), flags_from({"switch_a", "command_actor"})},
  };
  for (const auto& c : cases) {
    // Every flag is set first, so the chunk must clear what it does not set.
    const auto condition = read_lcf_fixture<TroopPageCondition>(LcfBuilder()
                                                                    .chunk(1, LcfBuilder().raw({0xFF, 0x03}))
                                                                    .chunk(1, c.data)
                                                                    .int_chunk(23, 4)
                                                                    .ber(0)
                                                                    .bytes());
    ASSERT_TRUE(condition) << c.name;
    EXPECT_EQ(condition->flags, c.expected) << c.name;
    // The command id comes from the chunk behind the flags, so it also shows that a third flag
    // byte was skipped and not taken for a chunk id.
    EXPECT_EQ(condition->command_id, 4) << c.name;
  }

  // The chunk announces 2 bytes but the data ends after one. Id, size and that byte fill offsets 0
  // to 2, so the second flag byte is missed at offset 3, with 1 byte asked for. Flag bytes left
  // out by the size are fine; bytes the size promises are not.
  const auto cut = read_lcf_fixture<TroopPageCondition>(LcfBuilder().chunk_sized(1, 2, LcfBuilder().raw({1})).bytes());
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error(), (LcfError{LcfError::Eof{3, 1}}));
}

TEST(EnemyLcf, PageConditionIsANestedRecordAndCommandsComeFromTheirChunk) {
  // The condition is itself a chunk holding a record: chunk 9 sets fatigue_max, and 0x10 is bit 4,
  // the fatigue flag. The command length 999 in chunk 11 plays no part. The single command has one
  // parameter, 3, and the list ends with four zero bytes.
  const auto troop = read_lcf_fixture<Troop>(
      LcfBuilder()
          .list_chunk(11, {{7, LcfBuilder()
                                   .record_chunk(2, LcfBuilder().int_chunk(9, 80).chunk(1, LcfBuilder().raw({0x10})))
                                   .int_chunk(11, 999)
                                   .chunk(12, LcfBuilder()
                                                  .ber(10110)
                                                  .ber(0)
                                                  .ber(2)
                                                  .text("Hi")
                                                  .ber(1)
                                                  .ber(3)
                                                  .raw({0, 0, 0, 0}))}})
          .text_chunk(1, "Bats")
          .ber(0)
          .bytes());
  ASSERT_TRUE(troop);
  ASSERT_EQ(troop->pages.size(), 1u);
  const TroopPage& page = troop->pages[0];
  EXPECT_EQ(page.id, 7);
  EXPECT_EQ(page.condition.fatigue_max, 80);
  EXPECT_TRUE(page.condition.flags.fatigue);
  EXPECT_EQ(page.event_commands, (std::vector<EventCommand>{{10110, 0, "Hi", {3}}}));
  // The name was written behind the pages, so it reads only if the nested records ended where they
  // should.
  EXPECT_EQ(troop->name, "Bats");
}

TEST(EnemyXml, FlagsAreSetOnlyByT) {
  const struct {
    const char* text;
    bool expected;
  } cases[] = {{"T", true}, {" T ", true}, {"true", false}, {"1", false}, {"", false}};
  for (const auto& c : cases) {
    // The flag is false by default, so the false cases show that the text did not set it, and that
    // it is not an error either.
    const auto enemy = read_xml_fixture<Enemy>(std::string("<transparent>") + c.text + "</transparent>");
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->transparent, c.expected) << c.text;
  }
}

TEST(EnemyXml, ListItemsTakeTheirIdAttribute) {
  const auto troop = read_xml_fixture<Troop>(
      "<members><TroopMember><x>5</x></TroopMember><TroopMember id=\"3\"/><Member id=\"4\"/></members>"
      "<pages><TroopPage id=\"2\"><event_commands><EventCommand><code>10</code></EventCommand>"
      "</event_commands></TroopPage></pages>");
  ASSERT_TRUE(troop) << troop.error().format_message();
  // A member without an id attribute gets 0 and is still kept. The Member element has the wrong
  // name for this list and is dropped despite its id.
  EXPECT_EQ(troop->members, (std::vector<TroopMember>{{.id = 0, .x = 5}, {.id = 3}}));
  ASSERT_EQ(troop->pages.size(), 1u);
  EXPECT_EQ(troop->pages[0].id, 2);
  EXPECT_EQ(troop->pages[0].event_commands, (std::vector<EventCommand>{{10, 0, "", {}}}));
}

// Several condition elements update one condition, and several flags
// elements change only the flags they name.
TEST(EnemyXml, PageConditionIsUpdatedInPlace) {
  const auto page = read_xml_fixture<TroopPage>(
      "<condition><TroopPageCondition><turn_a>3</turn_a><flags><TroopPageCondition_Flags>"
      "<switch_a>T</switch_a><turn>T</turn><bogus>T</bogus></TroopPageCondition_Flags></flags>"
      "</TroopPageCondition><Other><turn_b>9</turn_b></Other>"
      "<TroopPageCondition><turn_b>4</turn_b><flags><TroopPageCondition_Flags><turn>F</turn>"
      "<command_actor> T </command_actor><switch_b/></TroopPageCondition_Flags></flags>"
      "</TroopPageCondition></condition>");
  ASSERT_TRUE(page) << page.error().format_message();
  // turn_a comes from the first TroopPageCondition and survives the second. The turn_b of 9 sits
  // in an Other element and is ignored, so 4 is the only value applied.
  EXPECT_EQ(page->condition.turn_a, 3);
  EXPECT_EQ(page->condition.turn_b, 4);
  // switch_a keeps its T from the first element. F in the second clears turn, the T with spaces
  // sets command_actor, and the empty switch_b stays false. The bogus element matches no flag and
  // is passed over.
  EXPECT_EQ(page->condition.flags, (Flags{.switch_a = true, .command_actor = true}));
}

}  // namespace
}  // namespace corvalen::lcf
