/*
 * Checks the system record of a save in both directions. read_lcf_system and read_xml_system turn
 * hand-made input into a record, write_save_record turns a record into bytes, and written_chunk
 * cuts one chunk out of those bytes so that a case can look at a single field. Whole records are
 * compared with fixtures and whole save files with golden files of both editions. The rest covers
 * text encodings, sparse string lists, odd values and the offsets reported for damaged chunks.
 */
#include "lcf/save/save_system.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "lcf/save/lsd.hpp"
#include "support/base/golden.hpp"
#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/save/save_system_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;
using test::write_save_record;

// Reads chunks without needing a closing 0. A failed read is reported, and the fields read up to
// then are returned, so the caller's comparison still runs.
SaveSystem read_lcf_system(const LcfBuilder& chunks, std::string_view encoding = "") {
  LcfReader reader(chunks.bytes(), encoding);
  SaveSystem system;
  const auto read = read_lcf_chunks(system, &SaveSystem::read_lcf_field, reader);
  EXPECT_TRUE(read) << read.error().format_message();
  return system;
}

SaveSystem read_xml_system(std::string_view children) {
  const auto system = test::read_xml_fixture<SaveSystem>(children);
  EXPECT_TRUE(system) << system.error().format_message();
  return system.value_or(SaveSystem{});
}

// The chunk with the given id of a written record, id and size included;
// none when the writer left it out.
std::optional<Bytes> written_chunk(const Bytes& record, std::uint32_t wanted) {
  LcfReader reader(record, "");
  while (!reader.at_end()) {
    const std::size_t start = reader.position();
    const auto id = reader.read_ber();
    if (!id || *id == 0) break;
    const auto size = reader.read_ber();
    // Steps over the contents before the id is compared, so position() is the chunk's end on a
    // match. Nested records are passed over unopened, so an id inside a music or sound setting is
    // not taken for one of the record's own.
    if (!size || !reader.read_bytes(*size)) break;
    if (*id == wanted) return Bytes(record.data() + start, record.data() + reader.position());
  }
  return std::nullopt;
}

TEST(SaveSystemTest, DefaultIsWrittenAsItsAlwaysWrittenChunks) {
  LcfBuilder expected;
  // Chunk 1 holds 0, and the switch and variable lists, 0x20 and 0x22, are written with size 0.
  // The counts that go with the lists are absent when these are empty.
  expected.raw({0x01, 0x01, 0x00, 0x20, 0x00, 0x22, 0x00});
  for (std::uint8_t id = 71; id <= 82; ++id) {
    // The music playing, before a vehicle, before a battle and memorised.
    if (id >= 75 && id <= 78) {
      // The nested record takes 8 bytes: 01 05, the five characters of the name and its closing 0.
      // With an empty name it is 01 00 00, 3 bytes.
      expected.raw({id, 0x08, 0x01, 0x05}).text("(OFF)").raw({0x00});
    } else {
      expected.raw({id, 0x03, 0x01, 0x00, 0x00});
    }
  }
  for (std::uint8_t id = 91; id <= 102; ++id) expected.raw({id, 0x03, 0x01, 0x00, 0x00});
  // A raw byte, not an integer in 7-bit groups, in which 255 would be 81 7F.
  for (std::uint8_t id = 111; id <= 116; ++id) expected.raw({id, 0x01, 0xFF});
  expected.raw({0x00});

  for (const bool engine_2003 : {false, true}) {
    SCOPED_TRACE(engine_2003);
    const Bytes bytes = write_save_record(SaveSystem{}, engine_2003);
    EXPECT_EQ(bytes, expected.bytes());
    EXPECT_EQ(read_lcf_system(LcfBuilder().raw(bytes)), SaveSystem{});
  }
}

TEST(SaveSystemTest, EveryFieldReadsEqualFromLcfAndXml) {
  test::expect_fixture_reads_equal<SaveSystem>(test::save_system_fields());
}

// The fixture is laid out as the writer lays it out, so the writer must
// give its bytes back; without the 2003 setting the battle mode is left out
// and reads back as 0.
TEST(SaveSystemTest, WriterGivesTheFixtureBytesBack) {
  const SaveSystem system = test::nondefault_save_system();
  const auto fields = test::save_system_fields();
  EXPECT_EQ(write_save_record(system, true), test::record_fixture(fields).lcf);

  std::vector<test::FixtureField> without_2003;
  for (const auto& field : fields) {
    if (field.chunk_id != 140) without_2003.push_back(field);
  }
  const Bytes bytes = write_save_record(system, false);
  EXPECT_EQ(bytes, test::record_fixture(without_2003).lcf);
  SaveSystem expected = system;
  expected.atb_mode = 0;
  EXPECT_EQ(read_lcf_system(LcfBuilder().raw(bytes)), expected);
}

// A whole save file of each edition around the record with every field
// set pins the writer's bytes; the file, and the record's XML form, read
// back to the record that was written.
TEST(SaveSystemTest, AllFieldsSaveFilesMatchTheirGoldensAndReadBack) {
  const SaveSystem full = test::nondefault_save_system();
  // Wraps the fixture's elements as a full XML save, so the record is also reached through
  // read_lsd_xml.
  const std::string xml = fmt::format("<LSD><Save><system><SaveSystem>{}</SaveSystem></system></Save></LSD>",
                                      test::record_fixture(test::save_system_fields()).xml);
  const auto from_xml = read_lsd_xml(Bytes(xml.begin(), xml.end()));
  ASSERT_TRUE(from_xml) << from_xml.error().format_message();
  EXPECT_EQ(from_xml->system, full);

  for (const bool engine_2003 : {false, true}) {
    SCOPED_TRACE(engine_2003);
    Save save;
    save.system = full;
    const auto bytes = write_lsd(save, engine_2003, "");
    ASSERT_TRUE(bytes) << bytes.error().format_message();
    EXPECT_TRUE(test::matches_golden_file(
        "lcf", engine_2003 ? "SaveSystemAllFields2003.lsd" : "SaveSystemAllFields2000.lsd", *bytes));

    // The battle mode exists only in RPG Maker 2003 saves.
    Save expected = save;
    if (!engine_2003) expected.system.atb_mode = 0;
    const auto read = read_lsd(*bytes, "");
    ASSERT_TRUE(read) << read.error().format_message();
    EXPECT_EQ(*read, expected);
  }
}

TEST(SaveSystemTest, TextsAreMeasuredInTheWritersEncoding) {
  SaveSystem system;
  system.graphics_name = "\u30b7\u30b9\u30c6\u30e0";
  system.maniac_strings = {"", "\u540d\u524d", "", "x"};
  system.current_music.name = "\u66f2";
  const Bytes bytes = write_save_record(system, false, "932");
  // Four characters of 2 bytes each in code page 932 give size 8; in UTF-8 they would take 12.
  EXPECT_EQ(written_chunk(bytes, 21), (Bytes{0x15, 0x08, 0x83, 0x56, 0x83, 0x58, 0x83, 0x65, 0x83, 0x80}));
  // FF FF FF FF 7F is -1 and stands for one empty string. Size 0x11 = 17 is 5 for that run, 1 + 4
  // for the first text, 5 for the second run and 1 + 1 for x.
  EXPECT_EQ(written_chunk(bytes, 36),
            (Bytes{0x24, 0x11, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x04, 0x96, 0xBC, 0x91, 0x4F, 0xFF, 0xFF, 0xFF, 0xFF,
                   0x7F, 0x01, 'x'}));
  EXPECT_EQ(read_lcf_system(LcfBuilder().raw(bytes), "932"), system);
}

TEST(SaveSystemTest, WrittenChunksOfSingleFields) {
  struct Case {
    std::string_view label;
    std::function<void(SaveSystem&)> change;
    bool engine_2003;
    std::uint32_t id;
    std::optional<Bytes> chunk;
  };
  // Switches take one byte each, so setting 0 and 2 of three gives 01 00 01.
  const auto three_switches = [](SaveSystem& s) {
    s.switches = FlagSet(3);
    s.switches.set(0, true);
    s.switches.set(2, true);
  };
  const auto two_variables = [](SaveSystem& s) { s.variables = {1, -1}; };
  // These two flags are bits 1 and 3, so the byte is 2 + 8 = 0x0A.
  const auto hook_flags = [](SaveSystem& s) {
    s.maniac_message_hook_flags.create_window = true;
    s.maniac_message_hook_flags.text_rendering = true;
  };
  const auto atb_mode = [](SaveSystem& s) { s.atb_mode = 1; };
  // A run of n empty strings is written as the single integer -n. All 130 fit in one run of 5
  // bytes, FF FF FF FE 7E, and x takes 2, which makes the size 7.
  const auto run_of_130 = [](SaveSystem& s) {
    s.maniac_strings.assign(130, "");
    s.maniac_strings.push_back("x");
  };
  // std::nullopt means no chunk, which differs from a chunk of size 0: an empty string list writes
  // nothing, while a list of empty strings only writes 24 00. In the sparse case a takes 2 bytes,
  // the run of two 5 and b 2, size 9; the empty string at the end is dropped. Ids from 128 up take
  // two bytes, 140 being 81 0C. The sound's volume of 0 follows its empty name inside the nested
  // record.
  const Case cases[] = {
      {"switch count", three_switches, false, 31, Bytes{0x1F, 0x01, 0x03}},
      {"switches", three_switches, false, 32, Bytes{0x20, 0x03, 0x01, 0x00, 0x01}},
      {"variable count", two_variables, false, 33, Bytes{0x21, 0x01, 0x02}},
      {"variables", two_variables, false, 34, Bytes{0x22, 0x08, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"no strings", [](SaveSystem&) {}, false, 36, std::nullopt},
      {"sparse strings", [](SaveSystem& s) { s.maniac_strings = {"a", "", "", "b", ""}; }, false, 36,
       Bytes{0x24, 0x09, 0x01, 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0x7E, 0x01, 'b'}},
      {"empty strings only", [](SaveSystem& s) { s.maniac_strings = {"", ""}; }, false, 36, Bytes{0x24, 0x00}},
      {"a run of 130 empty strings", run_of_130, false, 36, Bytes{0x24, 0x07, 0xFF, 0xFF, 0xFF, 0xFE, 0x7E, 0x01, 'x'}},
      {"hook flags", hook_flags, false, 50, Bytes{0x32, 0x01, 0x0A}},
      {"hook flags with 2003", hook_flags, true, 50, Bytes{0x32, 0x01, 0x0A}},
      {"save forbidden", [](SaveSystem& s) { s.save_allowed = false; }, false, 123, Bytes{0x7B, 0x01, 0x00}},
      {"face on the right", [](SaveSystem& s) { s.face_right = true; }, false, 53, Bytes{0x35, 0x01, 0x01}},
      {"transition", [](SaveSystem& s) { s.transition_in = 3; }, false, 112, Bytes{0x70, 0x01, 0x03}},
      {"battle mode with 2003", atb_mode, true, 140, Bytes{0x81, 0x0C, 0x01, 0x01}},
      {"battle mode without 2003", atb_mode, false, 140, std::nullopt},
      {"options", [](SaveSystem& s) { s.maniac_options = {0, 9}; }, false, 138, Bytes{0x81, 0x0A, 0x02, 0x00, 0x09}},
      {"default save slot", [](SaveSystem&) {}, false, 132, std::nullopt},
      {"sound volume", [](SaveSystem& s) { s.item_se.volume = 0; }, false, 102,
       Bytes{0x66, 0x06, 0x01, 0x00, 0x03, 0x01, 0x00, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    SaveSystem system;
    c.change(system);
    const Bytes bytes = write_save_record(system, c.engine_2003);
    EXPECT_EQ(written_chunk(bytes, c.id), c.chunk);
  }
}

TEST(SaveSystemTest, LcfReadingRulesOfItsOwnFields) {
  const SaveSystem system = read_lcf_system(
      LcfBuilder()
          // Counts are dropped: the lists take their length from their chunks.
          .int_chunk(1, 5)
          .int_chunk(31, 99)
          .chunk(32, LcfBuilder().raw({0x00, 0x07}))
          .int_chunk(33, 0)
          .chunk(34, LcfBuilder().le32({5}).raw({0x01}))
          .chunk(36, LcfBuilder().raw({0x01, 'a', 0xFF, 0xFF, 0xFF, 0xFF, 0x7E, 0x01, 'b'}))
          // Bits above the four flags are ignored.
          .chunk(50, LcfBuilder().raw({0xF5}))
          // A nested setting keeps the fields its chunk leaves out.
          .record_chunk(75, LcfBuilder().int_chunk(3, 80))
          // A byte is taken from the chunk's start, the rest passed over.
          .chunk(111, LcfBuilder().raw({0x07, 0x08, 0x09}))
          .chunk(121, LcfBuilder())
          .chunk(138, LcfBuilder().raw({0x01, 0x02}))
          .int_chunk(140, 2)
          // Ids the record does not have.
          .int_chunk(2, 1)
          .int_chunk(35, 1)
          .int_chunk(141, 1)
          .chunk(1, LcfBuilder().raw({0x81, 0x01, 0x00, 0x00, 0x00, 0x00})));
  SaveSystem expected;
  // Two bytes give two switches whatever the count of 99 says, and any byte other than 0, here 7,
  // turns a switch on.
  expected.switches = FlagSet(2);
  expected.switches.set(1, true);
  // Five bytes hold one full value and one stray byte; the incomplete second value reads as 0.
  expected.variables = {5, 0};
  // FF FF FF FF 7E is -2, so two empty strings stand between a and b.
  expected.maniac_strings = {"a", "", "", "b"};
  expected.maniac_message_hook_flags = {.user_event = true, .destroy_window = true};
  expected.current_music.volume = 80;
  expected.transition_out = 7;
  // An integer chunk of size 0 reads as 0, which here means false.
  expected.teleport_allowed = false;
  expected.maniac_options = {0x01, 0x02};
  expected.atb_mode = 2;
  // An integer chunk of size 6 reads as 0.
  expected.scene = 0;
  // The first chunk 1 set the scene to 5, so a 0 here shows that the later, oversized one replaced
  // it.
  EXPECT_EQ(system, expected);

  // An empty hook chunk clears the flags read before it.
  EXPECT_EQ(read_lcf_system(LcfBuilder().chunk(50, LcfBuilder().raw({0x0F})).chunk(50, LcfBuilder()))
                .maniac_message_hook_flags,
            SaveSystemManiacMessageHookFlags{});
  // A run at the end of the chunk still adds its strings on reading, although the writer drops
  // empty strings at the end.
  EXPECT_EQ(read_lcf_system(LcfBuilder().chunk(36, LcfBuilder().raw({0xFF, 0xFF, 0xFF, 0xFF, 0x7E}))).maniac_strings,
            std::vector<std::string>(2));
}

TEST(SaveSystemTest, DamagedChunksFailWithTheirOffsets) {
  struct Case {
    std::string_view label;
    LcfBuilder chunks;
    LcfError error;
  };
  // chunk_sized declares more bytes than it supplies. A text or switch list is asked for whole at
  // offset 2, whereas variables are read one at a time: the first fills offsets 2 to 5 and the
  // second fails at 6, wanting 4. Chunk 139 has a two-byte id, so its data begins at 3. The sound
  // fails inside its nested record, after 5B 04 01 05, at offset 4.
  const Case cases[] = {
      {"text past the end", LcfBuilder().chunk_sized(21, 9, LcfBuilder().text("abcd")), {LcfError::Eof{2, 9}}},
      {"switches past the end", LcfBuilder().chunk_sized(32, 5, LcfBuilder().raw({1, 0})), {LcfError::Eof{2, 5}}},
      {"variables past the end", LcfBuilder().chunk_sized(34, 8, LcfBuilder().le32({1})), {LcfError::Eof{6, 4}}},
      {"byte list past the end", LcfBuilder().chunk_sized(139, 3, LcfBuilder().raw({1})), {LcfError::Eof{3, 3}}},
      {"transition without its byte", LcfBuilder().chunk_sized(113, 1, LcfBuilder()), {LcfError::Eof{2, 1}}},
      {"hook flags without their byte", LcfBuilder().chunk_sized(50, 1, LcfBuilder()), {LcfError::Eof{2, 1}}},
      {"string past the end", LcfBuilder().chunk_sized(36, 5, LcfBuilder().raw({0x04, 'a', 'b'})),
       {LcfError::Eof{3, 4}}},
      {"integer cut off", LcfBuilder().chunk_sized(1, 2, LcfBuilder().raw({0x81})), {LcfError::Ber{3}}},
      {"sound cut off", LcfBuilder().chunk_sized(91, 4, LcfBuilder().raw({0x01, 0x05, 'S'})),
       {LcfError::Eof{4, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Reads directly, as read_lcf_system would report the expected error as a failure.
    LcfReader reader(c.chunks.bytes(), "");
    SaveSystem system;
    const auto read = read_lcf_chunks(system, &SaveSystem::read_lcf_field, reader);
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), c.error) << read.error().format_message();
  }
}

TEST(SaveSystemTest, XmlValueForms) {
  const SaveSystem system = read_xml_system(
      "<transition_out>-2</transition_out>"
      "<transition_in>5</transition_in><transition_in>soon</transition_in>"
      "<switches> T F x\n T </switches>"
      "<variables>3 x -4</variables>"
      "<maniac_strings><item id=\"3\">c</item><item id=\"1\"/><item id=\"0\">zero</item><item>none</item>"
      "<other id=\"2\">b</other></maniac_strings>"
      "<maniac_options>300 -1 z</maniac_options>"
      "<maniac_message_hook_flags><SaveSystem_ManiacMessageHook_Flags>"
      "<destroy_window>T</destroy_window><user_event>F</user_event>"
      "</SaveSystem_ManiacMessageHook_Flags></maniac_message_hook_flags>"
      "<current_music><Music><volume>80</volume></Music></current_music>"
      "<cursor_se><Sound><name>Cursor1</name></Sound></cursor_se>"
      "<save_allowed>F</save_allowed>"
      "<menu_allowed>T</menu_allowed>"
      "<save_slot>x</save_slot>"
      "<face_right>T</face_right>"
      "<atb_mode>1</atb_mode>");
  SaveSystem expected;
  // The byte keeps the low 8 bits of the number: -2 becomes 256 - 2 = 254.
  expected.transition_out = 254;
  // The second element does not parse as a number, so the first value stays.
  expected.transition_in = 5;
  // Four words make four switches, and x counts as off but keeps its place.
  expected.switches = FlagSet(4);
  expected.switches.set(0, true);
  expected.switches.set(3, true);
  expected.variables = {3, 0, -4};
  // Ids start at 1, so id 3 fills index 2 and makes the list 3 long. Items with id 0 or no id are
  // ignored, as is the element that is not an item, although its id 2 would fit.
  expected.maniac_strings = {"", "", "c"};
  // 300 gives 300 - 256 = 44, -1 gives 255, and z gives 0 and still takes a place.
  expected.maniac_options = {44, 255, 0};
  expected.maniac_message_hook_flags.destroy_window = true;
  expected.current_music.volume = 80;
  expected.cursor_se.name = "Cursor1";
  expected.save_allowed = false;
  expected.face_right = true;
  expected.atb_mode = 1;
  EXPECT_EQ(system, expected);
}

}  // namespace
}  // namespace corvalen::lcf
