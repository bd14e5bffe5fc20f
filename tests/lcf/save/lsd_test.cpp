/*
 * Exercises whole save files: reading them from bytes or XML into a Save, writing a Save back, and
 * the error texts of both directions. Tests put sections together with LcfBuilder, hand the bytes
 * to read_lsd and compare the Save or the formatted error; write_lsd output is compared with
 * expected bytes or read again. The flag of write_lsd decides whether 2003-only fields are
 * written. The encoding argument governs the texts when the save stores no code page above 0.
 */
#include "lcf/save/lsd.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/text/unicode.hpp"
#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/save/save_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;

// Takes read and write results alike. A success becomes a text of its own, so a case that should
// have failed shows as a text mismatch and error() is not called on a result that holds a value.
std::string error_of(const auto& result) { return result ? "no error" : result.error().format_message(); }

// A save file: the header and the given sections.
Bytes save_file(const LcfBuilder& sections) { return LcfBuilder().header("LcfSaveData").raw(sections).bytes(); }

Save save_with_hero(std::string_view name, std::int32_t codepage) {
  Save save;
  save.title.hero_name = std::string(name);
  save.cext_data.codepage = codepage;
  return save;
}

bool contains(const Bytes& bytes, std::initializer_list<std::uint8_t> run) {
  return std::ranges::search(bytes, run).begin() != bytes.end();
}

// A header is a BER length and that many letters. Empty input and a length of 0 both count as an
// empty name, so nothing follows "got". 8B announces another byte that is not there and fails as a
// BER at offset 1. The last case is empty too, yet it reports the encoding and not the header.
TEST(Lsd, HeaderAndEncodingErrors) {
  struct Case {
    Bytes bytes;
    std::string_view encoding;
    std::string error;
  };
  const Case cases[] = {
      {{}, "", "invalid LCF header: expected LcfSaveData, got "},
      {LcfBuilder().ber(0).text("LcfSaveData").bytes(), "", "invalid LCF header: expected LcfSaveData, got "},
      {LcfBuilder().header("LcfDataBase").bytes(), "", "invalid LCF header: expected LcfSaveData, got LcfDataBase"},
      {LcfBuilder().header("LcfSave").bytes(), "", "invalid LCF header: expected LcfSaveData, got LcfSave"},
      // 200 bytes announced, 50 there: the length's BER took two bytes.
      {LcfBuilder().ber(200).raw(std::vector<std::uint8_t>(50, 'x')).bytes(), "", "unexpected EOF at offset 2"},
      {{0x8B}, "", "malformed BER/VLQ integer at offset 1"},
      // An encoding that is not understood fails before anything is read.
      {save_file(LcfBuilder()), "cp-nothing", "encoding error: unsupported encoding: cp-nothing"},
      {{}, " windows-1252x", "encoding error: unsupported encoding:  windows-1252x"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(error_of(read_lsd(c.bytes, c.encoding)), c.error);
  }
}

// The sections need no closing mark: a file may end right after its header, and absent sections
// leave their defaults.
TEST(Lsd, HeaderOnlyFileReadsAsTheDefaultSave) {
  for (const std::string_view encoding : {"", "utf-8", "932", "windows-1252"}) {
    const auto save = read_lsd(save_file(LcfBuilder()), encoding);
    ASSERT_TRUE(save) << error_of(save);
    EXPECT_EQ(*save, Save{});
  }
}

TEST(Lsd, DefaultSaveIsTheHeaderAndTheAlwaysWrittenSections) {
  const auto bytes = write_lsd(Save{}, false, "");
  ASSERT_TRUE(bytes) << error_of(bytes);
  const Bytes header = LcfBuilder().header("LcfSaveData").bytes();
  ASSERT_GT(bytes->size(), header.size());
  EXPECT_TRUE(std::ranges::equal(std::span(*bytes).first(header.size()), header));
  // Section 101 follows the header directly: no title section.
  EXPECT_EQ((*bytes)[header.size()], 101);
  EXPECT_EQ(read_lsd(*bytes, "").value(), Save{});
}

TEST(Lsd, EveryFieldOfEverySectionInBothForms) {
  const Save save = test::nondefault_save();
  const Bytes file = test::nondefault_save_lsd();

  const auto from_lcf = read_lsd(file, "");
  ASSERT_TRUE(from_lcf) << error_of(from_lcf);
  EXPECT_EQ(*from_lcf, save);
  const std::string xml = test::nondefault_save_xml();
  const auto from_xml = read_lsd_xml(as_bytes(xml));
  ASSERT_TRUE(from_xml) << error_of(from_xml);
  EXPECT_EQ(*from_xml, save);

  // With the 2003 setting the writer gives the fixture's bytes, and they
  // read back to the same save.
  EXPECT_EQ(write_lsd(save, true, "").value(), file);
  EXPECT_EQ(write_lsd(*from_lcf, true, "").value(), file);
}

TEST(Lsd, WithoutThe2003SettingOnly2003OnlyFieldsAreLost) {
  const Save save = test::nondefault_save();
  const Bytes bytes = write_lsd(save, false, "").value();
  EXPECT_LT(bytes.size(), write_lsd(save, true, "").value().size());
  const auto read = read_lsd(bytes, "");
  ASSERT_TRUE(read) << error_of(read);
  EXPECT_EQ(read->system.atb_mode, 0);
  // What the 2000 form drops is gone after the first write, so writing what was read gives the
  // same bytes again.
  EXPECT_EQ(write_lsd(*read, false, "").value(), bytes);

  // Everything but the 2003-only fields survives: putting back the records
  // that hold them (the battle mode, the pictures, the heroes' battle
  // settings) gives the save itself.
  Save restored = *read;
  // Pictures and actors are copied as whole records, so the comparison below speaks for the fields
  // outside them. The actor fields have their own check in save_actor_test.cpp.
  restored.system.atb_mode = save.system.atb_mode;
  restored.pictures = save.pictures;
  restored.actors = save.actors;
  EXPECT_EQ(write_lsd(restored, true, "").value(), write_lsd(save, true, "").value());
}

// The expected pair shows how the list is taken apart: 80 00 is the whole first command, 0A 0 0 0
// is the second with code 10, and the last four zeros end the list. A plain 00 in first place
// would end the list at once.
TEST(Lsd, ACommandWithCode0EndsASavedListOnceWrittenAndTheWriteIsStableFromThere) {
  // The main interpreter's one frame runs a list whose first command has
  // code 0 written in two bytes (80 00), so that it reads as a command.
  const LcfBuilder commands = LcfBuilder().raw({0x80, 0x00, 0x0A, 0, 0, 0, 0, 0, 0, 0});
  const Bytes file =
      save_file(LcfBuilder().record_chunk(113, LcfBuilder().list_chunk(1, {{1, LcfBuilder().chunk(2, commands)}})));
  const auto save = read_lsd(file, "");
  ASSERT_TRUE(save) << error_of(save);
  ASSERT_EQ(save->foreground_event_execstate.stack.size(), 1u);
  EXPECT_EQ(save->foreground_event_execstate.stack[0].commands, (std::vector<EventCommand>{{}, {10, 0, "", {}}}));

  // Every command is written, the code 0 in one byte, which ends the list
  // when it is read back.
  const Bytes written = write_lsd(*save, true, "").value();
  // The size 0C is 12 bytes, three groups of four: the command with code 0, the command with code
  // 10 and the end of the list.
  EXPECT_TRUE(contains(written, {0x02, 0x0C, 0, 0, 0, 0, 0x0A, 0, 0, 0, 0, 0, 0, 0}));
  const auto again = read_lsd(written, "");
  ASSERT_TRUE(again) << error_of(again);
  ASSERT_EQ(again->foreground_event_execstate.stack.size(), 1u);
  EXPECT_TRUE(again->foreground_event_execstate.stack[0].commands.empty());

  // Cut at its code 0, the list writes as it reads back.
  Save cut = *save;
  cut.foreground_event_execstate.stack[0].commands.clear();
  const Bytes rewritten = write_lsd(*again, true, "").value();
  EXPECT_EQ(rewritten, write_lsd(cut, true, "").value());
  EXPECT_EQ(write_lsd(read_lsd(rewritten, "").value(), true, "").value(), rewritten);
}

TEST(Lsd, StoredCodePageGovernsTheTexts) {
  // HIRAGANA LETTER A: 82 A0 in code page 932.
  const Save save = save_with_hero("\u3042", 932);
  for (const std::string_view writer_encoding : {"", "windows-1252", "no-such-encoding"}) {
    SCOPED_TRACE(writer_encoding);
    const auto bytes = write_lsd(save, false, writer_encoding);
    ASSERT_TRUE(bytes) << error_of(bytes);
    EXPECT_TRUE(contains(*bytes, {0x0B, 0x02, 0x82, 0xA0}));
    // These differ from the stored 932 but are known encodings, because read_lsd refuses an
    // unknown one before it gets to the stored code page. The writer does not look at its argument
    // once a code page is stored.
    for (const std::string_view reader_encoding : {"windows-1252", "", "936"}) {
      const auto read = read_lsd(*bytes, reader_encoding);
      ASSERT_TRUE(read) << error_of(read);
      EXPECT_EQ(*read, save);
    }
  }

  // Without a stored code page the caller's encoding decides.
  const auto latin = write_lsd(save_with_hero("\u00e9", 0), false, "windows-1252");
  ASSERT_TRUE(latin);
  // In windows-1252 the letter is the single byte E9, hence the size 1. The file stores no code
  // page, so the reader must be given the same encoding to get the letter back.
  EXPECT_TRUE(contains(*latin, {0x0B, 0x01, 0xE9}));
  EXPECT_EQ(read_lsd(*latin, "windows-1252").value().title.hero_name, "\u00e9");
  EXPECT_EQ(error_of(write_lsd(Save{}, false, "no-such-encoding")),
            "encoding error: unsupported encoding: no-such-encoding");
}

// A stored code page above 0 without a codec is an error even where there is nothing to convert:
// the name written here is plain ASCII, and the file read below holds no text.
TEST(Lsd, StoredCodePageWithoutCodecFails) {
  EXPECT_EQ(error_of(write_lsd(save_with_hero("a", 12345), true, "")),
            "encoding error: unsupported encoding: 12345");
  // A file storing it is read once, then refused.
  const Bytes file = save_file(LcfBuilder().record_chunk(200, LcfBuilder().int_chunk(2, 12345)));
  EXPECT_EQ(error_of(read_lsd(file, "")), "encoding error: unsupported encoding: 12345");
  // A code page of 0 or below stores none.
  const Bytes negative = save_file(LcfBuilder().record_chunk(200, LcfBuilder().int_chunk(2, -932)));
  EXPECT_EQ(read_lsd(negative, "").value().cext_data.codepage, -932);
}

// Offsets count from the start of the file, whose header takes 12 bytes, a length and 11 letters.
// In the first case 64 05 0B 09 fill offsets 12 to 15, so the text starts at 16 and is refused as
// a whole. The 32-bit list reads its first value at 16 and fails on the second at 20. A cut-off
// integer reports the offset after its last byte.
TEST(Lsd, DamagedSectionsGiveTheFieldsErrors) {
  struct Case {
    const char* name;
    LcfBuilder sections;
    std::string error;
  };
  const Case cases[] = {
      {"text past the end", LcfBuilder().raw({0x64, 0x05, 0x0B, 0x09, 'a'}), "unexpected EOF at offset 16"},
      {"real past the end", LcfBuilder().raw({0x64, 0x0A, 0x01, 0x08, 0, 0, 0}), "unexpected EOF at offset 16"},
      {"32-bit list past the end", LcfBuilder().raw({0x65, 0x08, 0x22, 0x08, 1, 0, 0, 0, 2}),
       "unexpected EOF at offset 20"},
      {"flag list past the end", LcfBuilder().raw({0x65, 0x08, 0x20, 0x05, 1}), "unexpected EOF at offset 16"},
      {"byte with no byte left", LcfBuilder().raw({0x65, 0x02, 0x6F, 0x01}), "unexpected EOF at offset 16"},
      {"list count cut off", LcfBuilder().raw({0x67, 0x02, 0x81}), "malformed BER/VLQ integer at offset 15"},
      {"section size cut off", LcfBuilder().raw({0x65, 0x88}), "malformed BER/VLQ integer at offset 14"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(error_of(read_lsd(save_file(c.sections), "")), c.error);
  }

  // Unknown sections and chunks are skipped.
  const Bytes unknown = save_file(LcfBuilder()
                                      .chunk(150, LcfBuilder().raw({1, 2, 3, 4, 5}))
                                      .record_chunk(101, LcfBuilder().chunk(2, LcfBuilder().raw({9, 9})).int_chunk(1, 3))
                                      .record_chunk(102, LcfBuilder()));
  // The scene is chunk 1 of section 101. It comes after an unknown section and an unknown chunk,
  // so it is found only if both were skipped by their sizes.
  EXPECT_EQ(read_lsd(unknown, "").value().system.scene, 3);
}

TEST(Lsd, XmlForm) {
  const auto error_of_xml = [](std::string_view xml) { return error_of(read_lsd_xml(as_bytes(xml))); };
  EXPECT_EQ(error_of_xml("<LDB><Save/></LDB>"), "XML error: expected root <LSD>, got <LDB>");
  EXPECT_EQ(error_of_xml(""), "XML error: unexpected EOF waiting for root <LSD>");

  // Elements count only in their own place: the SaveTitle inside unknown_section and the title
  // outside Save are passed over. The second Save element adds its targets to what the first one
  // gave.
  const auto save = read_lsd_xml(as_bytes(
      "<LSD><Other><title/></Other><Save><unknown_section><SaveTitle><hero_name>x</hero_name></SaveTitle>"
      "</unknown_section><title><SaveTitle><hero_name/><hero_level>4</hero_level></SaveTitle></title>"
      "<pictures/><loamkin_data><SaveCExtData><version>7</version><codepage>932</codepage></SaveCExtData>"
      "</loamkin_data></Save><Save><targets><SaveTarget id=\"3\"/></targets></Save></LSD>"));
  ASSERT_TRUE(save) << error_of(save);
  Save expected;
  expected.title.hero_level = 4;
  expected.cext_data.version = 7;
  expected.cext_data.codepage = 932;
  expected.targets = {SaveTarget{.id = 3}};
  EXPECT_EQ(*save, expected);
}

}  // namespace
}  // namespace corvalen::lcf
