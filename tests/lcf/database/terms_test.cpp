/*
 * Checks the Terms record: its default texts, its reading from LCF chunks and XML elements, and
 * the lookup that swaps a placeholder for a fallback. Extension terms that the data does not set
 * hold kDefaultTerm, which term_or_default later replaces with the text its caller supplies. An
 * empty term is a value of its own and passes through that lookup unchanged, so the two states
 * must not be merged.
 */
#include "lcf/database/terms.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/lcf/database_fixtures.hpp"
#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/terrain_animation_battle_chipset_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;
using test::read_lcf_fixture;
using test::read_xml_fixture;

TEST(TermsTest, DefaultsLeaveExtensionTermsToTheEngine) {
  const Terms terms;
  EXPECT_EQ(terms.encounter, "");
  EXPECT_EQ(terms.gold_recieved_a, "");
  EXPECT_EQ(terms.maniac_skill_learned_a, "");
  // A pointer to member lets one loop check many fields, with the expected text beside each.
  struct Extension {
    std::string Terms::*member;
    std::string_view value;
  };
  // corvalen_battle2k3_special_combat_back is the one entry here that starts out empty and not as
  // the placeholder.
  const Extension extensions[] = {
      {&Terms::cext_item_number_separator, kDefaultTerm},
      {&Terms::cext_skill_cost_separator, kDefaultTerm},
      {&Terms::cext_equipment_arrow, kDefaultTerm},
      {&Terms::cext_status_scene_name, kDefaultTerm},
      {&Terms::cext_status_scene_class, kDefaultTerm},
      {&Terms::cext_status_scene_title, kDefaultTerm},
      {&Terms::cext_status_scene_condition, kDefaultTerm},
      {&Terms::cext_status_scene_front, kDefaultTerm},
      {&Terms::cext_status_scene_back, kDefaultTerm},
      {&Terms::cext_order_scene_confirm, kDefaultTerm},
      {&Terms::cext_order_scene_redo, kDefaultTerm},
      {&Terms::corvalen_battle2k3_double_attack, kDefaultTerm},
      {&Terms::corvalen_battle2k3_defend, kDefaultTerm},
      {&Terms::corvalen_battle2k3_observe, kDefaultTerm},
      {&Terms::corvalen_battle2k3_charge, kDefaultTerm},
      {&Terms::corvalen_battle2k3_selfdestruct, kDefaultTerm},
      {&Terms::corvalen_battle2k3_escape, kDefaultTerm},
      {&Terms::corvalen_battle2k3_special_combat_back, ""},
      {&Terms::corvalen_battle2k3_skill, kDefaultTerm},
      {&Terms::corvalen_battle2k3_item, kDefaultTerm},
  };
  for (const auto& [member, value] : extensions) EXPECT_EQ(terms.*member, value);
}

// Every term holds its own name as text, so a chunk id or element name that
// leads to another term's field shows as a mismatch.
TEST(TermsTest, EveryTermReadsEqualFromLcfAndXml) {
  const auto fixture = test::terms_fixture();
  // Guards the comparisons below: were the fixture equal to a default record, a reader that stored
  // nothing would pass them.
  EXPECT_NE(fixture.record, Terms{});
  const auto from_lcf = read_lcf_fixture<Terms>(fixture.lcf);
  const auto from_xml = read_xml_fixture<Terms>(fixture.xml);
  ASSERT_TRUE(from_lcf) << from_lcf.error().format_message();
  ASSERT_TRUE(from_xml) << from_xml.error().format_message();
  EXPECT_EQ(*from_lcf, fixture.record);
  EXPECT_EQ(*from_xml, fixture.record);
}

// Chunks 40 and 220 are stepped over by their size, which is what lets gold from chunk 95 still be
// found after them. Terms that no chunk names must equal those of a default record.
TEST(TermsTest, LcfSkipsIdsThatAreNotTermsAndKeepsUnsetTerms) {
  const auto chunks = LcfBuilder()
                          .text_chunk(1, "Enemies!")
                          .text_chunk(40, "not a term")
                          .text_chunk(220, "not a term either")
                          .text_chunk(95, "G")
                          .chunk(36, LcfBuilder())
                          .ber(0)
                          .bytes();
  Terms expected;
  expected.encounter = "Enemies!";
  expected.gold = "G";
  expected.level_up = "";
  EXPECT_EQ(read_lcf_fixture<Terms>(chunks), expected);
}

TEST(TermsTest, LcfTermRunningPastTheDataFails) {
  const auto chunks = LcfBuilder().text_chunk(1, "ok").chunk_sized(2, 50, LcfBuilder().text("short")).bytes();
  const auto terms = read_lcf_fixture<Terms>(chunks);
  ASSERT_FALSE(terms);
  // The first chunk fills offsets 0 to 3 and the second's id and size take 4 and 5. Its text
  // therefore starts at 6 and wants 50 bytes, of which only the five of "short" exist.
  EXPECT_EQ(terms.error(), (LcfError{LcfError::Eof{6, 50}}));
}

TEST(TermsTest, XmlKeepsTextUntrimmedAndMapsTheFamilyPrefix) {
  const auto terms = read_xml_fixture<Terms>(
      "<gold> G \n</gold>"
      "<loamkin_item_number_separator>x</loamkin_item_number_separator>"
      "<Gold>case differs</Gold>"
      "<cext_battle2k3_item>wrong prefix</cext_battle2k3_item>"
      "<corvalen_battle2k3_skill>Skill</corvalen_battle2k3_skill>");
  ASSERT_TRUE(terms) << terms.error().format_message();
  // Only three of the five elements land in a field. The loamkin_ spelling reaches the cext_
  // member, whereas a cext_ prefix on a battle2k3 name matches nothing, and element names are
  // case-sensitive.
  Terms expected;
  expected.gold = " G \n";
  expected.cext_item_number_separator = "x";
  expected.corvalen_battle2k3_skill = "Skill";
  EXPECT_EQ(*terms, expected);
}

TEST(TermsTest, TermOrDefaultReplacesOnlyTheExactPlaceholder) {
  struct Case {
    std::string_view term;
    std::string_view expected;
  };
  // One capital letter, a trailing space or a lost last letter is enough to make the text an
  // ordinary term, which comes back unchanged.
  const Case cases[] = {
      {"default_term", ":"},
      {"Default_term", "Default_term"},
      {"default_term ", "default_term "},
      {"default_ter", "default_ter"},
      {"", ""},
      {"x", "x"},
  };
  for (const auto& [term, expected] : cases) EXPECT_EQ(term_or_default(term, ":"), expected) << term;
}

}  // namespace
}  // namespace corvalen::lcf
