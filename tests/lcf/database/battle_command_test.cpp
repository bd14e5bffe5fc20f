/*
 * Checks reading of the battle command settings and of battler animations, each from LCF chunks
 * and from XML. Tables of small inputs are read into a fresh record and compared with a whole
 * expected record, so a change to an unrelated field fails too. The cases set out where the two
 * forms differ: an empty LCF chunk writes false or 0, while an empty XML element writes nothing.
 * Lists are tested for counts beyond the data, for items without an id and for being given twice.
 */
#include "lcf/database/battle_command.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/terrain_animation_battle_chipset_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;
using test::LcfElement;
using test::read_lcf_fixture;
using test::read_xml_fixture;

TEST(BattleCommands, DefaultsKeepTheirOddValues) {
  const BattleCommands commands;
  EXPECT_EQ(commands.death_event, 1);
  EXPECT_EQ(commands.death_teleport_id, 1);
  // These two flags start as true, so the cases below can use them to show that a false was really
  // written.
  EXPECT_TRUE(commands.unused_display_normal_parameters);
  EXPECT_TRUE(commands.cext_enable_battle_row_command);
  EXPECT_EQ(BattlerAnimation{}.speed, 20);
  EXPECT_EQ(BattlerAnimationPose{}.battle_animation_id, 1);
}

// Both types go through the same helper, so each block has its own trace to name the type in a
// failure message; the trace ends with the block.
TEST(BattleCommands, EveryFieldReadsEqualFromLcfAndXml) {
  {
    SCOPED_TRACE("BattleCommands");
    test::expect_fixture_reads_equal<BattleCommands>(test::battle_commands_fields());
  }
  {
    SCOPED_TRACE("BattlerAnimation");
    test::expect_fixture_reads_equal<BattlerAnimation>(test::battler_animation_fields());
  }
}

// Element names must match as a whole: BattlerAnimationPose begins with the wanted name but is no
// item of the table.
TEST(BattlerAnimation, TableReadsBattlerAnimationElements) {
  const auto animations = test::read_xml_list_fixture<BattlerAnimation>(
      "<BattlerAnimationPose id='1'/><BattlerAnimation id='2'><speed>9</speed></BattlerAnimation>");
  ASSERT_TRUE(animations);
  EXPECT_EQ(*animations, (std::vector{BattlerAnimation{.id = 2, .speed = 9}}));
}

// Chunks of size 0: a flag reads false and an integer 0, whatever the
// default; an integer chunk longer than 5 bytes reads 0 too.
TEST(BattleCommands, LcfSizesOutsideTheFieldGiveFalseOrZero) {
  // One table row: the chunks to read and the whole record they should give, with the fields not
  // named in it at their defaults.
  struct Case {
    std::string_view name;
    LcfBuilder chunks;
    BattleCommands expected;
  };
  // In the last case the chunk after the oversized integer still gives 4, which shows that all six
  // bytes were passed over. If only five were, the reader would take the 6 for the next chunk id.
  const Case cases[] = {
      {"flag of size 0", LcfBuilder().chunk(9, LcfBuilder()),
       BattleCommands{.unused_display_normal_parameters = false}},
      {"flag holding 0", LcfBuilder().flag_chunk(201, false), BattleCommands{.cext_enable_battle_row_command = false}},
      {"integer of size 0", LcfBuilder().chunk(16, LcfBuilder()), BattleCommands{.death_event = 0}},
      {"integer of size 6", LcfBuilder().chunk(16, LcfBuilder().raw({1, 2, 3, 4, 5, 6})).int_chunk(26, 4),
       BattleCommands{.death_event = 0, .death_teleport_id = 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto commands = read_lcf_fixture<BattleCommands>(LcfBuilder(c.chunks).ber(0).bytes());
    ASSERT_TRUE(commands) << commands.error().format_message();
    EXPECT_EQ(*commands, c.expected);
  }
}

// Several cases first set the flag with T, because its default is already false: only then does a
// false result prove that F, 1 or true overwrote it. Numbers follow another rule, as the
// unreadable x leaves the -3 in place where a flag would turn false.
TEST(BattleCommands, XmlFlagIsTrueOnlyForTAndEmptyElementsChangeNothing) {
  struct Case {
    std::string_view children;
    BattleCommands expected;
  };
  const Case cases[] = {
      {"<death_teleport> T </death_teleport>", BattleCommands{.death_teleport = true}},
      {"<death_teleport>T</death_teleport><death_teleport>F</death_teleport>", BattleCommands{}},
      {"<death_teleport>T</death_teleport><death_teleport>1</death_teleport>", BattleCommands{}},
      {"<death_teleport>T</death_teleport><death_teleport>true</death_teleport>", BattleCommands{}},
      {"<cext_enable_battle_row_command>F</cext_enable_battle_row_command>",
       BattleCommands{.cext_enable_battle_row_command = false}},
      {"<cext_enable_battle_row_command/>", BattleCommands{}},
      {"<death_event>-3</death_event>", BattleCommands{.death_event = -3}},
      {"<death_event>-3</death_event><death_event>x</death_event>", BattleCommands{.death_event = -3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.children);
    const auto commands = read_xml_fixture<BattleCommands>(c.children);
    ASSERT_TRUE(commands) << commands.error().format_message();
    EXPECT_EQ(*commands, c.expected);
  }
}

// The list announces four commands in 30 bytes, but the data stops after two. The two read so far
// are kept and the list is filled up to four with default commands, without an error.
TEST(BattleCommands, CommandsCountPastTheDataGivesDefaultCommands) {
  // The numbers are written one by one because the chunk's size and count must disagree with what
  // follows: chunk 10, size 30, count 4, and then each id with its record.
  const auto commands = read_lcf_fixture<BattleCommands>(LcfBuilder()
                                                             .ber(10)
                                                             .ber(30)
                                                             .ber(4)
                                                             .ber(3)
                                                             .record(LcfBuilder().text_chunk(1, "Fight").int_chunk(2, 1))
                                                             .ber(8)
                                                             .record(LcfBuilder().int_chunk(2, 6))
                                                             .bytes());
  ASSERT_TRUE(commands) << commands.error().format_message();
  EXPECT_EQ(commands->commands, (std::vector{BattleCommand{.id = 3, .name = "Fight", .type = 1},
                                             BattleCommand{.id = 8, .type = 6}, BattleCommand{}, BattleCommand{}}));
}

// An item without the attribute gets id 0. Text fields keep their blanks, so the name stays " Run
// ", although blanks around a flag's T are ignored. The item with the small first letter is
// skipped.
TEST(BattleCommands, XmlCommandsTakeTheirIdAttribute) {
  const auto commands = read_xml_fixture<BattleCommands>(
      "<commands><BattleCommand><name> Run </name><type>3</type></BattleCommand><BattleCommand id='7'/>"
      "<battleCommand id='8'/></commands>");
  ASSERT_TRUE(commands) << commands.error().format_message();
  EXPECT_EQ(commands->commands,
            (std::vector{BattleCommand{.id = 0, .name = " Run ", .type = 3}, BattleCommand{.id = 7}}));
}

// Both forms give each list twice and must end in the same record. The first lists hold more or
// other items than the second, so anything merged or left over would show.
TEST(BattlerAnimation, ListsAreReplacedWhenGivenTwice) {
  const auto from_lcf = read_lcf_fixture<BattlerAnimation>(
      LcfBuilder()
          .list_chunk(10, {LcfElement{1, LcfBuilder().int_chunk(3, 2)}, LcfElement{2, {}}})
          .list_chunk(10, {LcfElement{5, LcfBuilder().text_chunk(2, "hero").int_chunk(5, 9)}})
          .list_chunk(11, {LcfElement{1, {}}})
          .list_chunk(11, {LcfElement{2, LcfBuilder().text_chunk(2, "axe").int_chunk(3, 3)}})
          .ber(0)
          .bytes());
  const auto from_xml = read_xml_fixture<BattlerAnimation>(
      "<poses><BattlerAnimationPose id='1'><battler_index>2</battler_index></BattlerAnimationPose></poses>"
      "<poses><BattlerAnimationPose id='5'><battler_name>hero</battler_name>"
      "<battle_animation_id>9</battle_animation_id></BattlerAnimationPose></poses>"
      "<weapons><BattlerAnimationWeapon id='1'/></weapons>"
      "<weapons><BattlerAnimationWeapon id='2'><weapon_name>axe</weapon_name><weapon_index>3</weapon_index>"
      "</BattlerAnimationWeapon></weapons>");
  // The pose has no battler_index here: the 2 came from the first list and must not carry over
  // into the item that replaced it.
  const BattlerAnimation expected{
      .poses = {BattlerAnimationPose{.id = 5, .battler_name = "hero", .battle_animation_id = 9}},
      .weapons = {BattlerAnimationWeapon{.id = 2, .weapon_name = "axe", .weapon_index = 3}}};
  // The read result itself is compared with the record, so a failed read fails the check as well
  // and needs no separate assertion.
  EXPECT_EQ(from_lcf, expected);
  EXPECT_EQ(from_xml, expected);
}

TEST(BattleCommandsAndBattlerAnimation, LcfErrorsOfListsEndTheRead) {
  const auto command = read_lcf_fixture<BattleCommands>(
      LcfBuilder().ber(10).ber(9).ber(1).ber(1).ber(1).ber(9).text("Fight").bytes());
  ASSERT_FALSE(command);
  // Six one-byte numbers come before the name: chunk id, size, count, item id, name chunk and its
  // size. The name then asks for 9 bytes at offset 6, where only the 5 of Fight are left.
  EXPECT_EQ(command.error(), (LcfError{LcfError::Eof{6, 9}}));

  const auto weapon = read_lcf_fixture<BattlerAnimation>(LcfBuilder().ber(11).ber(9).ber(1).ber(1).ber(3).ber(2).raw({0x81}).bytes());
  ASSERT_FALSE(weapon);
  // The weapon's index breaks off after its only byte at offset 6, so the error stands at 7, the
  // end of the data.
  EXPECT_EQ(weapon.error(), (LcfError{LcfError::Ber{7}}));
}

}  // namespace
}  // namespace corvalen::lcf
