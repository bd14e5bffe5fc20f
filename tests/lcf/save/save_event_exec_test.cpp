/*
 * Checks the saved state of running events: a common event holds a state, a state holds a stack of
 * frames, and a frame holds its commands. Fixture tables and nondefault records check reading and
 * writing against each other, and golden bytes fix the exact layout. Hand-built chunks and XML
 * then cover the rules of single fields, damaged data and huge counts. The small helpers at the
 * top build expected errors, flags and ids for these tests.
 */
#include "lcf/save/save_event_exec.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "lcf/limits.hpp"
#include "support/lcf/lcf_builder.hpp"
#include "support/lcf/save/save_event_fixtures.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;
using test::read_lcf_fixture;
using test::read_xml_fixture;
using test::record_fixture;
using test::written_lcf;
using Flag = SaveEventExecStateRuntimeFlag;

// The offset is where the failed read began, and wanted is the number of bytes it asked for, not
// the number missing.
LcfError eof(std::uint64_t offset, std::uint64_t wanted) { return LcfError{LcfError::Eof{offset, wanted}}; }
// The offset is the one after the last byte of the cut-off integer.
LcfError ber(std::uint64_t offset) { return LcfError{LcfError::Ber{offset}}; }

// The value of a flag is its index in the array, and that index also decides its bit in the
// written chunk.
SaveEventExecState with_flags(std::initializer_list<Flag> flags) {
  SaveEventExecState state;
  for (const Flag flag : flags) state.corvalen_runtime_flags[static_cast<std::size_t>(flag)] = true;
  return state;
}

// In binary the id stands in front of a list element and not among its chunks, so a record read
// alone has id 0. The fixture's copy is set to the same before comparing.
template <typename Record>
Record with_id(Record record, std::int32_t id) {
  record.id = id;
  return record;
}

TEST(SaveEventExecRecords, EveryFieldReadsFromLcfAndXmlAsTheFixtureRecord) {
  test::expect_fixture_reads_equal<SaveEventExecFrame>(test::save_event_exec_frame_fields());
  test::expect_fixture_reads_equal<SaveEventExecState>(test::save_event_exec_state_fields());
  test::expect_fixture_reads_equal<SaveCommonEvent>(test::save_common_event_fields());

  const auto frame = record_fixture(test::save_event_exec_frame_fields());
  // A failed read turns into a default record, which differs from the nondefault one, so the
  // failure shows up as a mismatch.
  EXPECT_EQ(read_lcf_fixture<SaveEventExecFrame>(frame.lcf).value_or(SaveEventExecFrame{}),
            with_id(test::nondefault_save_event_exec_frame(), 0));
  const auto state = record_fixture(test::save_event_exec_state_fields());
  EXPECT_EQ(read_lcf_fixture<SaveEventExecState>(state.lcf).value_or(SaveEventExecState{}),
            test::nondefault_save_event_exec_state());
  EXPECT_EQ(read_xml_fixture<SaveEventExecState>(state.xml).value_or(SaveEventExecState{}),
            test::nondefault_save_event_exec_state());
  const auto common_event = record_fixture(test::save_common_event_fields());
  EXPECT_EQ(read_lcf_fixture<SaveCommonEvent>(common_event.lcf).value_or(SaveCommonEvent{}),
            with_id(test::nondefault_save_common_event(), 0));
}

// These records have no 2003-only field, so both settings must give the same bytes.
TEST(SaveEventExecWriter, NondefaultRecordsWriteTheFixtureBytesWithEitherEngine) {
  for (const bool engine_2003 : {false, true}) {
    SCOPED_TRACE(engine_2003);
    EXPECT_EQ(written_lcf(test::nondefault_save_event_exec_frame(), engine_2003),
              record_fixture(test::save_event_exec_frame_fields()).lcf);
    EXPECT_EQ(written_lcf(test::nondefault_save_event_exec_state(), engine_2003),
              record_fixture(test::save_event_exec_state_fields()).lcf);
    EXPECT_EQ(written_lcf(test::nondefault_save_common_event(), engine_2003),
              record_fixture(test::save_common_event_fields()).lcf);
  }
}

// A chunk's size must be that of the encoded text. If it were measured before encoding, it would
// be too large for 932 and the reader would lose its place in the chunks that follow.
TEST(SaveEventExecWriter, TextsAreMeasuredAndWrittenInTheWritersEncoding) {
  const SaveEventExecState state = test::nondefault_save_event_exec_state();
  const Bytes shift_jis = written_lcf(state, false, "932");
  EXPECT_LT(shift_jis.size(), written_lcf(state).size());
  LcfReader reader(shift_jis, "932");
  SaveEventExecState read;
  ASSERT_TRUE(read_lcf_exec_state(read, reader));
  EXPECT_EQ(read, state);
}

struct GoldenCase {
  std::string_view name;
  // A function and not a record, so that states, frames and common events fit in one table.
  std::function<Bytes()> write;
  Bytes expected;
};

// The sizes of nested records add up from the inside. An empty frame takes 12 bytes, of which
// chunk 1 gives the size 4 of the command list and chunk 2 holds that list, just its four closing
// zeros. In a stack it is preceded by a count and an id, so the stack's size is 0E, or 14. The id
// 9 of the common event does not appear, since only a list writes it.
TEST(SaveEventExecWriter, GoldenBytes) {
  // The inner lambda holds its own copy of the state, because the parameter is gone by the time
  // the case is run.
  const auto state_bytes = [](SaveEventExecState state) { return [state] { return written_lcf(state); }; };
  SaveEventExecState key_variable;
  key_variable.keyinput_variable = 200;
  SaveEventExecState operators;
  operators.keyinput_2kdown_2k3operators = -1;
  // 81 4C is chunk 204 as a BER: 1 times 128 plus 76. Its three bytes hold the flags from the
  // lowest bit up, so patch_maniac_on, flag 8, is bit 0 of the second byte and flag 19 is bit 3 of
  // the third. The value 200 is the plain byte C8, where a BER would be 81 48. The -1 is written
  // as its 32 bits in groups of seven, which takes five bytes.
  const GoldenCase cases[] = {
      {"default state", state_bytes({}), {0x01, 0x01, 0x00, 0x00}},
      {"patch_maniac_on", state_bytes(with_flags({Flag::patch_maniac_on})),
       {0x01, 0x01, 0x00, 0x81, 0x4C, 0x03, 0x00, 0x01, 0x00, 0x00}},
      {"conf_override_active and patch_maniac_off",
       state_bytes(with_flags({Flag::conf_override_active, Flag::patch_maniac_off})),
       {0x01, 0x01, 0x00, 0x81, 0x4C, 0x03, 0x01, 0x02, 0x00, 0x00}},
      {"use_rpg2k_battle_system_off is bit 3 of the third byte",
       state_bytes(with_flags({Flag::use_rpg2k_battle_system_off})),
       {0x01, 0x01, 0x00, 0x81, 0x4C, 0x03, 0x00, 0x00, 0x08, 0x00}},
      {"keyinput_variable is one byte", state_bytes(key_variable), {0x01, 0x01, 0x00, 0x16, 0x01, 0xC8, 0x00}},
      {"negative integer", state_bytes(operators),
       {0x01, 0x01, 0x00, 0x1B, 0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x00}},
      {"empty frame", [] { return written_lcf(SaveEventExecFrame{}); },
       {0x01, 0x01, 0x04, 0x02, 0x04, 0x00, 0x00, 0x00, 0x00, 0x16, 0x00, 0x00}},
      {"common event at its defaults", [] { return written_lcf(SaveCommonEvent{.id = 9}); },
       {0x01, 0x04, 0x01, 0x01, 0x00, 0x00, 0x00}},
      {"stack of one frame with id 1",
       [] { return written_lcf(SaveEventExecState{.stack = {SaveEventExecFrame{.id = 1}}}); },
       {0x01, 0x0E, 0x01, 0x01, 0x01, 0x01, 0x04, 0x02, 0x04, 0x00, 0x00, 0x00, 0x00, 0x16, 0x00, 0x00, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.write(), c.expected);
  }
  // The state cases read back as written.
  for (const auto& state : {SaveEventExecState{}, with_flags({Flag::patch_maniac_on}), key_variable, operators}) {
    const Bytes bytes = written_lcf(state);
    EXPECT_EQ(read_lcf_fixture<SaveEventExecState>(bytes).value_or(SaveEventExecState{}), state);
  }
}

TEST(SaveEventExecLcf, RuntimeFlagsUnpackFromTheBytesPresent) {
  // Starting with the flags set makes it visible which ones a chunk clears.
  SaveEventExecStateRuntimeFlags all{};
  all.fill(true);
  struct Case {
    std::string_view name;
    LcfBuilder chunk;
    std::uint32_t expected_bits;  // bit n: flag n
  };
  // A5 is 1010 0101 and sets flags 0, 2, 5 and 7. In the last case 01 sets flag 0, 02 sets flag 9,
  // and the third byte sets flags 16 to 19, which gives F0201.
  const Case cases[] = {
      {"size 0 clears all", LcfBuilder(), 0},
      {"one byte sets flags 0 to 7 and clears the rest", LcfBuilder().raw({0xA5}), 0xA5},
      {"bytes beyond the third are skipped", LcfBuilder().raw({0x01, 0x02, 0xFF, 0xFF}), 0xF0201},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SaveEventExecState state;
    state.corvalen_runtime_flags = all;
    LcfBuilder chunks;
    chunks.chunk(204, c.chunk).int_chunk(31, 5).ber(0);
    LcfReader reader(chunks.bytes(), "");
    ASSERT_TRUE(read_lcf_exec_state(state, reader));
    for (std::size_t i = 0; i < kSaveEventExecStateRuntimeFlagCount; ++i) {
      EXPECT_EQ(state.corvalen_runtime_flags[i], ((c.expected_bits >> i) & 1) != 0) << i;
    }
    // The wait time comes after the flags chunk, so a right value shows that the surplus bytes
    // were skipped by the chunk's size.
    EXPECT_EQ(state.wait_time, 5);
  }
}

TEST(SaveEventExecLcf, FieldRules) {
  // keyinput_variable is one byte at the chunk start, not a BER.
  const auto state = read_lcf_fixture<SaveEventExecState>(
      LcfBuilder().chunk(22, LcfBuilder().raw({0xC8, 0x7F})).int_chunk(24, 2).ber(0).bytes());
  ASSERT_TRUE(state);
  // Read as a BER, C8 7F would be 72 times 128 plus 127, or 9343. Only the first byte counts, and
  // the second is skipped.
  EXPECT_EQ(state->keyinput_variable, 200);
  EXPECT_EQ(state->keyinput_decision, 2);

  // The length chunks of a frame are dropped: the list and the path give
  // their own lengths.
  const LcfBuilder one_command = LcfBuilder().ber(10110).ber(0).ber(0).ber(0).raw({0, 0, 0, 0});
  const auto frame = read_lcf_fixture<SaveEventExecFrame>(LcfBuilder()
                                                              .int_chunk(1, 99)
                                                              .chunk(2, one_command)
                                                              .int_chunk(21, 7)
                                                              .chunk(22, LcfBuilder().raw({1, 255}))
                                                              .ber(0)
                                                              .bytes());
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->commands, (std::vector<EventCommand>{{10110, 0, "", {}}}));
  EXPECT_EQ(frame->subcommand_path, (Bytes{1, 255}));

  // A common event reads its state from chunk 1 only.
  const auto common_event = read_lcf_fixture<SaveCommonEvent>(LcfBuilder()
                                                                 .record_chunk(2, LcfBuilder().int_chunk(31, 4))
                                                                 .record_chunk(1, LcfBuilder().int_chunk(31, 6))
                                                                 .ber(0)
                                                                 .bytes());
  ASSERT_TRUE(common_event);
  EXPECT_EQ(common_event->parallel_event_execstate.wait_time, 6);
}

// Offsets count from the start of the data, also inside nested records: in the last case the
// chunk, size, count, id, path chunk and path size fill offsets 0 to 5, so the path fails at 6.
// Texts, paths and flags ask for their full size at once. A 32-bit list asks for one value at a
// time and fails on its second, at 7.
TEST(SaveEventExecLcf, DataEndingInsideAFieldFails) {
  struct Case {
    std::string_view name;
    LcfBuilder bytes;
    LcfError expected;
  };
  const Case cases[] = {
      {"byte with no byte left", LcfBuilder().raw({0x16, 0x01}), eof(2, 1)},
      {"text past the end", LcfBuilder().raw({0x81, 0x4A, 0x05}).text("ab"), eof(3, 5)},
      {"32-bit list past the end", LcfBuilder().raw({0x81, 0x4B, 0x08, 0x01, 0x00, 0x00, 0x00, 0x02}), eof(7, 4)},
      {"flags record past the end", LcfBuilder().raw({0x81, 0x4C, 0x03, 0x01}), eof(3, 3)},
      {"integer cut off", LcfBuilder().raw({0x18, 0x02, 0x81}), ber(3)},
      {"frame path past the end", LcfBuilder().raw({0x01, 0x06, 0x01, 0x01, 0x16, 0x05, 0xFF, 0xFF}), eof(6, 5)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto read = read_lcf_fixture<SaveEventExecState>(c.bytes.bytes());
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error(), c.expected) << read.error().format_message();
  }
}

// The five bytes of the chunk are used up by the count, so no frame has data. Reading still
// succeeds, and the limit caps how many default frames may be added past the end.
TEST(SaveEventExecLcf, AHugeFrameCountCostsOnlyWhatTheDataHolds) {
  const auto state = read_lcf_fixture<SaveEventExecState>(LcfBuilder().raw({0x01, 0x05}).ber(0x7FFFFFFF).bytes());
  ASSERT_TRUE(state);
  EXPECT_LE(state->stack.size(), limits::kDefaultElementsPastEnd);
}

TEST(SaveEventExecXml, ListsStacksAndRepeatedStates) {
  const std::string document =
      "<parallel_event_execstate>"
      "<SaveEventExecState><wait_time>4</wait_time>"
      "<stack><SaveEventExecFrame id=\"3\"><maniac_loop_info> 3 x 7 </maniac_loop_info></SaveEventExecFrame>"
      "<Other/><SaveEventExecFrame/></stack>"
      "<corvalen_runtime_flags><SaveEventExecState_CExtStateRuntime_Flags><patch_maniac_on>T</patch_maniac_on>"
      "</SaveEventExecState_CExtStateRuntime_Flags></corvalen_runtime_flags>"
      "<unknown>5</unknown></SaveEventExecState>"
      "<Unrelated><wait_time>9</wait_time></Unrelated>"
      "<SaveEventExecState><keyinput_variable>300</keyinput_variable><cext_string> a </cext_string>"
      "</SaveEventExecState>"
      "</parallel_event_execstate>";
  XmlPullReader reader(document);
  ASSERT_TRUE(expect_xml_root(reader, "parallel_event_execstate"));
  SaveEventExecState state;
  // Set beforehand to show that XML changes only the flags it names. The binary chunk, in
  // contrast, sets or clears them all.
  state.corvalen_runtime_flags[static_cast<std::size_t>(Flag::reserved_2)] = true;
  ASSERT_TRUE(read_xml_exec_state(state, reader));

  SaveEventExecState expected;
  expected.wait_time = 4;
  // The unreadable x becomes 0 and keeps its place, so 7 stays the third value.
  expected.stack = {SaveEventExecFrame{.id = 3, .maniac_loop_info = {3, 0, 7}}, SaveEventExecFrame{}};
  expected.corvalen_runtime_flags[static_cast<std::size_t>(Flag::reserved_2)] = true;
  expected.corvalen_runtime_flags[static_cast<std::size_t>(Flag::patch_maniac_on)] = true;
  // 300 minus 256 is 44. It comes from the second SaveEventExecState, which adds to the state of
  // the first and does not reset it: wait_time is still 4.
  expected.keyinput_variable = 44;  // low 8 bits
  expected.cext_string = " a ";
  EXPECT_EQ(state, expected);
}

TEST(SaveEventExecXml, CommonEventsTakeTheirIdAndState) {
  const auto list = test::read_xml_list_fixture<SaveCommonEvent>(
      "<SaveCommonEvent id=\"4\"><parallel_event_execstate><SaveEventExecState><wait_time>2</wait_time>"
      "</SaveEventExecState></parallel_event_execstate></SaveCommonEvent><SaveCommonEvent id=\"5\"/>");
  ASSERT_TRUE(list);
  SaveCommonEvent waiting{.id = 4};
  waiting.parallel_event_execstate.wait_time = 2;
  EXPECT_EQ(*list, (std::vector<SaveCommonEvent>{waiting, SaveCommonEvent{.id = 5}}));
}

}  // namespace
}  // namespace corvalen::lcf
