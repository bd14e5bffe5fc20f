/*
 * Checks reading of battle animations, whose records nest: an animation holds timings, each with a
 * sound, and frames, each with cells. Two helpers read input that must succeed and hand back a
 * plain animation to compare. The error test reads its bytes directly, since there the failure and
 * its offset are the result. The inputs show when a list is replaced, emptied or kept, and what an
 * element missing from the data looks like.
 */
#include "lcf/database/animation.hpp"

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

// Closes a copy of the chunks with the 0 that ends a record. A function that returns a value
// cannot use ASSERT_TRUE, so a failed read is reported by EXPECT_TRUE and a default animation is
// returned in its place.
Animation read_lcf_ok(const LcfBuilder& chunks) {
  const auto animation = read_lcf_fixture<Animation>(LcfBuilder(chunks).ber(0).bytes());
  EXPECT_TRUE(animation) << animation.error().format_message();
  return animation.value_or(Animation{});
}

// The XML counterpart takes only the child elements and reports a failed read in the same way.
Animation read_xml_ok(std::string_view children) {
  const auto animation = read_xml_fixture<Animation>(children);
  EXPECT_TRUE(animation) << animation.error().format_message();
  return animation.value_or(Animation{});
}

TEST(Animation, DefaultsKeepTheirOddValues) {
  const Animation animation;
  EXPECT_EQ(animation.scope, 0);
  EXPECT_EQ(animation.position, 2);

  const AnimationTiming timing;
  EXPECT_EQ(timing.se, (Sound{.name = "(OFF)", .volume = 100, .tempo = 100, .balance = 50}));
  EXPECT_EQ((std::vector{timing.flash_red, timing.flash_green, timing.flash_blue, timing.flash_power}),
            (std::vector{31, 31, 31, 31}));

  const AnimationCellData cell;
  EXPECT_EQ(cell.valid, 1);
  EXPECT_EQ((std::vector{cell.zoom, cell.tone_red, cell.tone_green, cell.tone_blue, cell.tone_gray}),
            (std::vector{100, 100, 100, 100, 100}));
}

TEST(Animation, EveryFieldReadsEqualFromLcfAndXml) {
  test::expect_fixture_reads_equal<Animation>(test::animation_fields());
}

// The table reader picks items by element name, so the AnimationFrame beside the Animation adds
// nothing.
TEST(Animation, TableReadsAnimationElements) {
  const auto animations =
      test::read_xml_list_fixture<Animation>("<Animation id='3'><scope>1</scope></Animation><AnimationFrame/>");
  ASSERT_TRUE(animations);
  EXPECT_EQ(*animations, (std::vector{Animation{.id = 3, .scope = 1}}));
}

// valid is a number in both forms: a flag reader would turn 5 into true
// and "T" into a value.
TEST(Animation, CellValidIsAnInteger) {
  // Chunk ids are counted anew inside each record: 12 is the frame list of the animation, 1 the
  // cell list of the frame, and the innermost 1 the valid field of the cell.
  const auto from_lcf = read_lcf_ok(
      LcfBuilder().list_chunk(12, {LcfElement{1, LcfBuilder().list_chunk(1, {LcfElement{1, LcfBuilder().int_chunk(1, 5)}})}}));
  ASSERT_EQ(from_lcf.frames.size(), 1u);
  EXPECT_EQ(from_lcf.frames[0].cells, (std::vector{AnimationCellData{.id = 1, .valid = 5}}));

  const auto from_xml = read_xml_ok(
      "<frames><AnimationFrame><cells><AnimationCellData><valid>T</valid></AnimationCellData>"
      "<AnimationCellData><valid>5</valid></AnimationCellData></cells></AnimationFrame></frames>");
  ASSERT_EQ(from_xml.frames.size(), 1u);
  // T is not a number, so the first cell keeps its default of 1.
  EXPECT_EQ(from_xml.frames[0].cells, (std::vector{AnimationCellData{.valid = 1}, AnimationCellData{.valid = 5}}));
}

TEST(Animation, LcfListsFollowTheirCount) {
  // The data ends after the first of three cues: the others are defaults.
  const auto cut = read_lcf_ok(LcfBuilder().ber(6).ber(40).ber(3).ber(5).record(LcfBuilder().int_chunk(1, 4)));
  // The declared size of 40 is also far past the data, yet the read succeeds: the count of 3 sets
  // the length of the list.
  EXPECT_EQ(cut.timings, (std::vector{AnimationTiming{.id = 5, .frame = 4}, AnimationTiming{}, AnimationTiming{}}));

  // A repeated list chunk replaces the list; a count of -1 empties it.
  const auto replaced = read_lcf_ok(LcfBuilder()
                                        .list_chunk(6, {LcfElement{1, {}}, LcfElement{2, {}}})
                                        .list_chunk(6, {LcfElement{7, LcfBuilder().int_chunk(8, 2)}})
                                        .list_chunk(12, {LcfElement{1, {}}})
                                        .chunk(12, LcfBuilder().raw({0x8F, 0xFF, 0xFF, 0xFF, 0x7F})));
  // The five bytes after the second chunk 12 spell 32 one bits in BER, 4 from the first byte and 7
  // from each of the others, which is -1 as a signed count.
  EXPECT_EQ(replaced.timings, (std::vector{AnimationTiming{.id = 7, .screen_shake = 2}}));
  EXPECT_TRUE(replaced.frames.empty());
}

// A second timings element replaces the first, and an open and close pair counts as an empty list,
// but the self-closing form leaves the list as it was. Item names are case-sensitive, so
// animationTiming makes no item.
TEST(Animation, XmlListsFollowTheListRules) {
  struct Case {
    std::string_view children;
    std::vector<AnimationTiming> timings;
  };
  const Case cases[] = {
      {"<timings><AnimationTiming id='4'/><AnimationTiming><frame>6</frame></AnimationTiming></timings>",
       {AnimationTiming{.id = 4}, AnimationTiming{.frame = 6}}},
      {"<timings><AnimationTiming id='1'/></timings><timings><AnimationTiming id='2'/></timings>",
       {AnimationTiming{.id = 2}}},
      {"<timings><AnimationTiming id='1'/></timings><timings/>", {AnimationTiming{.id = 1}}},
      {"<timings><AnimationTiming id='1'/></timings><timings></timings>", {}},
      {"<timings><animationTiming id='1'><frame>3</frame></animationTiming><Sound/></timings>", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.children);
    EXPECT_EQ(read_xml_ok(c.children).timings, c.timings);
  }
}

TEST(Animation, LcfErrorsOfNestedRecordsEndTheRead) {
  struct Case {
    std::string_view name;
    LcfBuilder bytes;
    LcfError error;
  };
  // Chunk 12 (frames): one frame whose chunk 1 (cells) holds one cell.
  const auto cell_chunk = [](const LcfBuilder& cell_data) {
    // These eight one-byte numbers are, in order, chunk id, size and count of the frames, the
    // frame's id, the same three for the cells, and the cell's id. The cell's own data therefore
    // starts at offset 8.
    return LcfBuilder().ber(12).ber(20).ber(1).ber(1).ber(1).ber(20).ber(1).ber(1).raw(cell_data);
  };
  // In the first case the cell adds an id, a size and the byte 0x81 at offset 10, so the number
  // breaks off at 11. In the second, eight bytes come before the name, which asks for 30 bytes at
  // offset 8. In the third, the name asks for 6 bytes right after its 2-byte header.
  const Case cases[] = {
      {"cell integer cut off", cell_chunk(LcfBuilder().ber(2).ber(2).raw({0x81})), LcfError{LcfError::Ber{11}}},
      {"cue sound name past the end",
       LcfBuilder().ber(6).ber(20).ber(1).ber(1).ber(2).ber(20).ber(1).ber(30).text("Hit"),
       LcfError{LcfError::Eof{8, 30}}},
      {"name past the end", LcfBuilder().chunk_sized(1, 6, LcfBuilder().text("Bolt")), LcfError{LcfError::Eof{2, 6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // read_lcf_ok would not do here: the 0 it appends would complete the cut-off number, as 0x81
    // 0x00 is a valid BER 128.
    const auto animation = read_lcf_fixture<Animation>(c.bytes.bytes());
    ASSERT_FALSE(animation);
    EXPECT_EQ(animation.error(), c.error);
  }
}

}  // namespace
}  // namespace corvalen::lcf
