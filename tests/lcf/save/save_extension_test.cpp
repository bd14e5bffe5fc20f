/*
 * Checks the extension data of a save, in which data holds windows and windows hold texts. The
 * helpers write a record, compare its announced size and bytes, and read it back, to show that
 * fields at their defaults are left out without being lost. Further tests cover the fixtures in
 * both forms, the odd cases of reading, damaged or huge input, and XML.
 */
#include "lcf/save/save_extension.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/lcf/fixture_fields.hpp"
#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/save/save_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;

template <typename Record>
Bytes written(const Record& record, bool engine_2003 = false, std::string_view encoding = "") {
  LcfWriter writer(engine_2003, encoding);
  record.write_lcf(writer);
  Bytes bytes = std::move(writer).into_bytes();
  // A record inside another one is preceded by its size, so lcf_size has to agree with what
  // write_lcf gives. Checking it here covers the records that go through this helper.
  EXPECT_EQ(record.lcf_size(LcfWriter(engine_2003, encoding)), bytes.size());
  return bytes;
}

template <typename Record>
void expect_writes(const Record& record, const Bytes& bytes) {
  EXPECT_EQ(written(record), bytes);
  // Neither flags record has a 2003-only flag.
  EXPECT_EQ(written(record, true), bytes);
  const auto read = test::read_lcf_fixture<Record>(bytes);
  ASSERT_TRUE(read) << read.error().format_message();
  EXPECT_EQ(*read, record);
}

// The closing 0 is written even when no field is. 810 is 6 times 128 plus 42, hence 86 2A, and 932
// is 7 times 128 plus 36, hence 87 24.
TEST(SaveCExtData, WritesOnlyWhatDiffersFromTheDefaults) {
  expect_writes(SaveCExtData{}, {0x00});
  expect_writes(SaveCExtData{.version = 810}, {0x01, 0x02, 0x86, 0x2A, 0x00});
  expect_writes(SaveCExtData{.codepage = 932}, {0x02, 0x02, 0x87, 0x24, 0x00});
  // A default window numbered 3: count, number, its closing 0.
  expect_writes(SaveCExtData{.windows = {{.id = 3}}}, {0x64, 0x03, 0x01, 0x03, 0x00, 0x00});
}

// A default window has both flags set, so a flags byte of 00 differs from the default and must be
// written. Left out, it would read back as both set.
TEST(SaveCExtWindow, WritesOnlyWhatDiffersFromTheDefaults) {
  expect_writes(SaveCExtWindow{}, {0x00});
  expect_writes(SaveCExtWindow{.flags = {true, false}}, {0x06, 0x01, 0x01, 0x00});
  expect_writes(SaveCExtWindow{.flags = {false, false}}, {0x06, 0x01, 0x00, 0x00});
  // Texts carry no element id: count 2, then two default texts.
  expect_writes(SaveCExtWindow{.texts = {{}, {}}}, {0x01, 0x03, 0x02, 0x00, 0x00, 0x00});
  expect_writes(SaveCExtWindow{.width = 320, .system_name = "Sys"},
                {0x02, 0x02, 0x82, 0x40, 0x04, 0x03, 'S', 'y', 's', 0x00});
}

TEST(SaveCExtText, WritesOnlyWhatDiffersFromTheDefaults) {
  expect_writes(SaveCExtText{}, {0x00});
  expect_writes(SaveCExtText{.flags = {true, true, true, false}}, {0x08, 0x01, 0x07, 0x00});
  expect_writes(SaveCExtText{.flags = {false, false, false, false}}, {0x08, 0x01, 0x00, 0x00});
  // 12 and 4 are the defaults of the size and the line spacing; 0 is not.
  expect_writes(SaveCExtText{.font_size = 12, .line_spacing = 4}, {0x00});
  // A size of 0 needs its chunk, since a missing one reads back as 12.
  expect_writes(SaveCExtText{.font_size = 0}, {0x05, 0x01, 0x00, 0x00});
  expect_writes(SaveCExtText{.text = "a", .position_x = -1},
                {0x01, 0x01, 'a', 0x02, 0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x00});
}

TEST(SaveCExtData, EveryFieldRoundTripsInBothForms) {
  test::expect_fixture_reads_equal<SaveCExtText>(test::save_cext_text_fields());
  test::expect_fixture_reads_equal<SaveCExtWindow>(test::save_cext_window_fields());
  test::expect_fixture_reads_equal<SaveCExtData>(test::save_cext_data_fields());

  // The tables are laid out as the writer lays the record out.
  const SaveCExtData data = test::nondefault_save_cext_data();
  EXPECT_EQ(test::read_lcf_fixture<SaveCExtData>(test::record_fixture(test::save_cext_data_fields()).lcf), data);
  EXPECT_EQ(written(data), test::record_fixture(test::save_cext_data_fields()).lcf);

  // Texts are measured after encoding.
  const Bytes shift_jis = written(data, false, "932");
  LcfReader reader(shift_jis, "932");
  SaveCExtData read;
  ASSERT_TRUE(read_lcf_chunks(read, &SaveCExtData::read_lcf_field, reader));
  EXPECT_EQ(read, data);
  // The closing 0 was the last byte read, so the sizes measured in 932 match the bytes written.
  EXPECT_TRUE(reader.at_end());
}

TEST(SaveCExtData, ReadingQuirks) {
  // The windows below start with this text, so a case shows whether its chunk replaced the texts
  // or left them alone.
  const std::vector<SaveCExtText> old = {{.text = "old"}};
  struct Case {
    const char* name;
    LcfBuilder chunks;
    SaveCExtWindow window;
  };
  // The count FFFFFFFF is -1 as a signed 32-bit number and empties the list. A flags chunk of size
  // 0 clears the flags, unlike a missing chunk, which leaves them as they were. FE is 1111 1110,
  // so the first flag is cleared and the second set; the higher bits and the second byte have no
  // effect.
  const Case cases[] = {
      // The zero bytes are two texts, not element ids.
      {"texts without ids", LcfBuilder().chunk(1, LcfBuilder().ber(2).raw({0x00, 0x00})), {.texts = {{}, {}}}},
      {"a count of 0 or less empties the texts", LcfBuilder().chunk(1, LcfBuilder().ber(0xFFFFFFFF)), {}},
      {"window flags of size 0 are both cleared", LcfBuilder().chunk(6, LcfBuilder()),
       {.texts = old, .flags = {false, false}}},
      {"text flags of size 0 are all cleared", LcfBuilder().chunk(1, LcfBuilder().ber(1).raw({0x08, 0x00, 0x00})),
       {.texts = {{.flags = {false, false, false, false}}}}},
      {"only the low bits of a flags byte count", LcfBuilder().chunk(6, LcfBuilder().raw({0xFE, 0xFF})),
       {.texts = old, .flags = {false, true}}},
      {"unknown chunks are skipped", LcfBuilder().chunk(9, LcfBuilder().raw({1, 2, 3})).int_chunk(2, 5),
       {.texts = old, .width = 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes bytes = LcfBuilder().raw(c.chunks).ber(0).bytes();
    SaveCExtWindow window{.texts = old};
    LcfReader reader(bytes, "");
    ASSERT_TRUE(read_lcf_chunks(window, &SaveCExtWindow::read_lcf_field, reader));
    EXPECT_EQ(window, c.window);
  }
}

// Offsets run on through nested records. In the first case the chunk, size, count, window id,
// inner chunk and inner size fill offsets 0 to 5, so the name starts at 6.
TEST(SaveCExtData, DamagedChunksFailOrStayBounded) {
  const auto error_of = [](const LcfBuilder& chunks) {
    const auto read = test::read_lcf_fixture<SaveCExtData>(chunks.bytes());
    return read ? std::string("no error") : read.error().format_message();
  };
  // A window's system name that runs past the data.
  EXPECT_EQ(error_of(LcfBuilder().raw({0x64, 0x09, 0x01, 0x01, 0x04, 0x05, 'a'})), "unexpected EOF at offset 6");
  // A window flags chunk with no byte left.
  EXPECT_EQ(error_of(LcfBuilder().raw({0x64, 0x05, 0x01, 0x01, 0x06, 0x01})), "unexpected EOF at offset 6");
  // A cut-off BER.
  EXPECT_EQ(error_of(LcfBuilder().raw({0x01, 0x02, 0x86})), "malformed BER/VLQ integer at offset 3");

  // Huge counts cost only what the data holds plus the capped defaults.
  const auto huge = test::read_lcf_fixture<SaveCExtData>(
      LcfBuilder().raw({0x64, 0x07}).ber(0x7FFFFFFF).raw({0x01, 0x01, 0x03}).ber(0x7FFFFFFF).bytes());
  ASSERT_TRUE(huge) << huge.error().format_message();
  ASSERT_FALSE(huge->windows.empty());
  // A huge window count holds a huge text count. The bound is on the sum of both lists, so the
  // inner list does not get a full allowance on top of the outer one.
  EXPECT_LE(huge->windows.size() + huge->windows[0].texts.size(), 4096u + 2u);
}

TEST(SaveCExtData, XmlReading) {
  const auto data = test::read_xml_fixture<SaveCExtData>(
      "<version>810</version><codepage>x</codepage><unknown><a/></unknown>"
      "<windows><SaveCExtWindow id=\"2\"><texts><SaveCExtText id=\"5\"><text>hi</text></SaveCExtText>"
      "<Other/><SaveCExtText/></texts><flags><SaveCExtWindow_Flags><border_margin>F</border_margin>"
      "</SaveCExtWindow_Flags></flags></SaveCExtWindow><Other/><SaveCExtWindow/></windows>");
  ASSERT_TRUE(data) << data.error().format_message();
  // The code page x is unreadable and leaves the default. The id of a text is dropped, while a
  // window keeps its own. Only border_margin is named among the flags, so the other one stays set.
  const SaveCExtData expected{
      .version = 810,
      .windows = {{.id = 2, .texts = {{.text = "hi"}, {}}, .flags = {true, false}}, {}},
  };
  EXPECT_EQ(*data, expected);
}

}  // namespace
}  // namespace corvalen::lcf
