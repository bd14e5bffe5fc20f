/*
 * Checks the LCF and XML forms of two save records, SaveTitle and SaveScreen: the exact bytes
 * written, the defaults left out, and how odd or damaged input is read. A record is a run of
 * chunks, each an id, a size and a body, closed by a 0 byte. Expected bytes are mostly spelled out
 * by hand, so a mistake shared by reader and writer does not cancel out. Reals get extra care,
 * since NaN and negative zero behave differently under comparison by value and by bits.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

#include "lcf/save/save_screen.hpp"
#include "lcf/save/save_title.hpp"
#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/save/save_system_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;
using test::write_save_record;

// The 8 little-endian bytes of a double.
LcfBuilder real_bytes(double value) {
  // Going through the integer keeps the sign of zero and a NaN's payload, and the shifts give the
  // low byte first on any host.
  const auto bits = std::bit_cast<std::uint64_t>(value);
  LcfBuilder bytes;
  for (int shift = 0; shift < 64; shift += 8) bytes.raw({static_cast<std::uint8_t>(bits >> shift)});
  return bytes;
}

template <typename Record>
LcfResult<Record> read_lcf(const LcfBuilder& chunks) {
  return test::read_lcf_fixture<Record>(chunks.bytes());
}

template <typename Record>
std::optional<LcfError> read_error(const LcfBuilder& chunks) {
  const auto read = read_lcf<Record>(chunks);
  // A read that succeeds gives nullopt, which equals no expected error, so a case that should fail
  // but reads cleanly is reported.
  if (read) return std::nullopt;
  return read.error();
}

TEST(SaveTitleScreenTest, EveryFieldReadsEqualFromLcfAndXml) {
  test::expect_fixture_reads_equal<SaveTitle>(test::save_title_fields());
  test::expect_fixture_reads_equal<SaveScreen>(test::save_screen_fields());
}

// The fixtures are laid out as the writers lay them out; neither record
// has a field that depends on the 2003 setting.
TEST(SaveTitleScreenTest, WritersGiveTheFixtureBytesBack) {
  for (const bool engine_2003 : {false, true}) {
    SCOPED_TRACE(engine_2003);
    EXPECT_EQ(write_save_record(test::nondefault_save_title(), engine_2003),
              test::record_fixture(test::save_title_fields()).lcf);
    EXPECT_EQ(write_save_record(test::nondefault_save_screen(), engine_2003),
              test::record_fixture(test::save_screen_fields()).lcf);
  }
}

TEST(SaveTitleScreenTest, WriterLeavesOutDefaultsByValue) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    std::string_view label;
    Bytes written;
    LcfBuilder expected;
  };
  // Reals are compared with their default by value: -0.0 equals 0.0 and is left out, while NaN
  // equals nothing and is written. A tint target of 0 is written because 0 is not that field's
  // default. The flash of -1 takes five BER bytes, 0x8F 0xFF 0xFF 0xFF 0x7F: 4 bits and then four
  // times 7 bits, all set, make the 32 bits of -1.
  const Case cases[] = {
      {"default title", write_save_record(SaveTitle{}, false), LcfBuilder().ber(0)},
      {"default screen", write_save_record(SaveScreen{}, false), LcfBuilder().ber(0)},
      {"hero level", write_save_record(SaveTitle{.hero_level = 12}, false), LcfBuilder().raw({0x0C, 0x01, 0x0C, 0x00})},
      {"timestamp", write_save_record(SaveTitle{.timestamp = 45000.5}, false),
       LcfBuilder().raw({0x01, 0x08}).raw(real_bytes(45000.5)).ber(0)},
      {"negative zero timestamp", write_save_record(SaveTitle{.timestamp = -0.0}, false), LcfBuilder().ber(0)},
      {"NaN timestamp", write_save_record(SaveTitle{.timestamp = nan}, false),
       LcfBuilder().raw({0x01, 0x08}).raw(real_bytes(nan)).ber(0)},
      {"tint at its default", write_save_record(SaveScreen{.tint_current_red = 100.0}, false), LcfBuilder().ber(0)},
      {"tint", write_save_record(SaveScreen{.tint_current_red = 99.5}, false),
       LcfBuilder().raw({0x0B, 0x08}).raw(real_bytes(99.5)).ber(0)},
      {"NaN tint", write_save_record(SaveScreen{.tint_current_sat = nan}, false),
       LcfBuilder().raw({0x0E, 0x08}).raw(real_bytes(nan)).ber(0)},
      {"tint target 0", write_save_record(SaveScreen{.tint_finish_red = 0}, false),
       LcfBuilder().raw({0x01, 0x01, 0x00, 0x00})},
      {"negative flash", write_save_record(SaveScreen{.flash_red = -1}, false),
       LcfBuilder().raw({0x15, 0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x00})},
      {"flag", write_save_record(SaveScreen{.battleanim_global = true}, false),
       LcfBuilder().raw({0x2F, 0x01, 0x01, 0x00})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.written, c.expected.bytes());
  }
}

TEST(SaveTitleScreenTest, RealsRoundTripBitForBit) {
  // A quiet NaN with extra low bits set, which would be lost if a real were replaced by a standard
  // NaN on the way.
  const double payload_nan = std::bit_cast<double>(std::uint64_t{0x7FF8'0000'0000'1234});
  for (const double value : {payload_nan, -0.5, std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::infinity()}) {
    const auto screen = read_lcf<SaveScreen>(
        LcfBuilder().raw(write_save_record(SaveScreen{.flash_current_level = value}, false)));
    ASSERT_TRUE(screen);
    // Compared as bits because a NaN is not equal to itself, so comparing the doubles would fail
    // even after a perfect round trip.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(screen->flash_current_level), std::bit_cast<std::uint64_t>(value));
  }
}

TEST(SaveTitleScreenTest, LcfReadingOfRealsAndFlags) {
  // A real takes the 8 bytes at its chunk's start whatever the size, and
  // reading goes on at the chunk's end: here inside the real's bytes, whose
  // last four hold a hero level chunk and the end.
  const LcfBuilder inner = LcfBuilder().raw({0x00, 0x00, 0x20, 0x40, 0x0C, 0x01, 0x05, 0x00});
  // The chunk claims 4 bytes, although 8 follow its header.
  const auto title = read_lcf<SaveTitle>(LcfBuilder().chunk_sized(1, 4, inner));
  ASSERT_TRUE(title) << title.error().format_message();
  // All 8 bytes count, low byte first: 00 00 20 40 0C 01 05 00 gives 0x0005010C40200000.
  EXPECT_EQ(std::bit_cast<std::uint64_t>(title->timestamp), 0x0005'010C'4020'0000u);
  // Reading resumes 4 bytes into the real, at 0C 01 05: chunk 12, size 1, value 5. The 00 after it
  // ends the record.
  EXPECT_EQ(title->hero_level, 5);

  const auto flags = read_lcf<SaveScreen>(LcfBuilder()
                                              .flag_chunk(20, true)
                                              .chunk(20, LcfBuilder())
                                              .int_chunk(46, 3)
                                              .int_chunk(47, -1)
                                              .chunk(16, LcfBuilder().raw({0x01})));
  ASSERT_TRUE(flags) << flags.error().format_message();
  // The whole record is compared, so battleanim_active must be the only field away from its
  // default. Chunk 47 is battleanim_global, and its -1 has to read as false.
  EXPECT_EQ(*flags, (SaveScreen{.battleanim_active = true}));

  struct Case {
    std::string_view label;
    std::optional<LcfError> found;
    LcfError expected;
  };
  // Eof holds the offset where the value starts and the bytes it wanted: after a one-byte id and a
  // one-byte size that offset is 2. In the last case both bytes of the integer have the
  // continuation bit set, so the number is still open when the data ends at offset 4.
  const Case cases[] = {
      {"real past the end", read_error<SaveTitle>(LcfBuilder().raw({0x01, 0x08, 0x00, 0x00})), {LcfError::Eof{2, 8}}},
      {"screen real past the end", read_error<SaveScreen>(LcfBuilder().raw({0x18, 0x08, 0x00})),
       {LcfError::Eof{2, 8}}},
      {"text past the end", read_error<SaveTitle>(LcfBuilder().chunk_sized(11, 6, LcfBuilder().text("Al"))),
       {LcfError::Eof{2, 6}}},
      {"integer cut off", read_error<SaveTitle>(LcfBuilder().raw({0x0D, 0x02, 0x81, 0x81})), {LcfError::Ber{4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(c.found, c.expected);
  }
}

TEST(SaveTitleScreenTest, XmlValueForms) {
  const auto title = test::read_xml_fixture<SaveTitle>(
      "<timestamp> 45000.25 </timestamp><timestamp>soon</timestamp>"
      "<hero_name>Alex</hero_name><hero_name/><hero_level>x</hero_level><unknown>1</unknown>");
  ASSERT_TRUE(title) << title.error().format_message();
  // Spaces around a real are accepted. A value that does not parse, such as "soon" or "x", and an
  // empty hero_name leave the field as it was, so the earlier timestamp and name survive; the
  // unknown element is passed over.
  EXPECT_EQ(*title, (SaveTitle{.timestamp = 45000.25, .hero_name = "Alex"}));

  const auto screen = test::read_xml_fixture<SaveScreen>(
      "<battleanim_global>T</battleanim_global><battleanim_global>t</battleanim_global>"
      "<battleanim_active>T</battleanim_active><tint_current_red>1e2x</tint_current_red>"
      "<tint_current_blue>-0.5</tint_current_blue><flash_red>-1</flash_red>");
  ASSERT_TRUE(screen) << screen.error().format_message();
  // Only a capital T means true: the later "t" sets battleanim_global back to false, so the last
  // element wins here.
  EXPECT_EQ(*screen, (SaveScreen{.tint_current_blue = -0.5, .flash_red = -1, .battleanim_active = true}));
}

}  // namespace
}  // namespace corvalen::lcf
