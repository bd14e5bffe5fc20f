/*
 * Checks how LCF data is decoded, from single BER integers up to nested records and lists, with
 * small record types that stand for the game's own. Bytes built by LcfBuilder go through an
 * LcfReader into read_lcf_chunks, which hands each chunk to a field function; that function may
 * start another chunk loop or list on the same reader. The reader's position is the state they all
 * share, so many cases check where a read stops as well as what it yields. The last tests feed
 * damaged sizes and counts and bound the repeated reading and the memory they cause.
 */
#include "lcf/propagate.hpp"
#include "lcf/reader/lcf_reader.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "support/base/allocation_counter.hpp"
#include "support/lcf/lcf_builder.hpp"

namespace corvalen::lcf {
namespace {

using test::AllocationCounter;
using test::LcfBuilder;

// The largest count that is still positive as a signed 32-bit number. One more would read as
// negative, and a negative count gives an empty list instead of a long one.
constexpr std::uint32_t kMaxCount = 0x7FFFFFFF;

// For a cut-off integer the offset is where the data ended, not where the integer began: the
// single byte 0x81 gives offset 1.
LcfError ber_error(std::uint64_t offset) { return LcfError{LcfError::Ber{offset}}; }
// `wanted` is the number of bytes asked for at `offset`. The message leaves it out, so comparing
// whole errors checks more than comparing their texts.
LcfError eof_error(std::uint64_t offset, std::uint64_t wanted) { return LcfError{LcfError::Eof{offset, wanted}}; }

// Records shaped like the game's: a list element with an id, and a record
// holding every field kind, a nested record and lists.
struct Item {
  // Filled by the list reader through &Item::id and not by read_item_field, so an Item read as a
  // nested record keeps 0.
  std::int32_t id = 0;
  // The default differs from 0, so a level that was never stored can be told from one stored in a
  // chunk of size 0, which reads as 0.
  std::int32_t level = 1;
  std::string name{};
  friend bool operator==(const Item&, const Item&) = default;
};

// The result has three outcomes: true for a field that was read, false for an id the record does
// not know, whose chunk the loop then skips, and an error that ends the whole read.
LcfResult<bool> read_item_field(Item& item, std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_int_field(item.level, reader, size); break;
    case 2: read = read_lcf_string_field(item.name, reader, size); break;
    default: return false;
  }
  CORVALEN_RETURN_IF_ERROR(read);
  return true;
}

struct Group {
  std::int32_t id = 0;
  std::vector<Item> items{};
  friend bool operator==(const Group&, const Group&) = default;
};

// The size goes unused because a list is measured by its own count. A list can therefore read
// beyond its chunk, and the calling loop has to move the position back to the chunk's end
// afterwards.
LcfResult<bool> read_group_field(Group& group, std::int32_t id, std::int64_t, LcfReader& reader) {
  if (id != 1) return false;
  // &Item::id tells the list where to store the id written before each element; the element's
  // remaining chunks go to read_item_field.
  CORVALEN_RETURN_IF_ERROR(read_lcf_record_list(group.items, &Item::id, read_item_field, reader));
  return true;
}

struct Record {
  // Not 0, so that a record without chunk 1 (7) differs from one whose chunk 1 is empty (0).
  std::int32_t number = 7;
  bool enabled = false;
  std::string name{};
  Bytes blob{};
  std::vector<std::int16_t> shorts{};
  std::vector<std::int32_t> ints{};
  FlagSet flags{};
  Item nested{};
  std::vector<Item> items{};
  std::vector<Group> groups{};
  friend bool operator==(const Record&, const Record&) = default;
};

// Ids 1 to 7 pass the chunk size on because their readers depend on it. Ids 8 to 10 drop it:
// nested records end at an id 0 or at the end of the data, lists after their count.
LcfResult<bool> read_record_field(Record& record, std::int32_t id, std::int64_t size, LcfReader& reader) {
  LcfResult<void> read;
  switch (id) {
    case 1: read = read_lcf_int_field(record.number, reader, size); break;
    case 2: read = read_lcf_bool_field(record.enabled, reader, size); break;
    case 3: read = read_lcf_string_field(record.name, reader, size); break;
    case 4: read = read_lcf_bytes_field(record.blob, reader, size); break;
    case 5: read = read_lcf_i16_array_field(record.shorts, reader, size); break;
    case 6: read = read_lcf_i32_array_field(record.ints, reader, size); break;
    case 7: read = read_lcf_flag_set_field(record.flags, reader, size); break;
    // The nested loop runs on the same reader and is not told where its chunk ends. Without an id
    // 0 of its own it goes on into the chunks that follow.
    case 8: read = read_lcf_chunks(record.nested, read_item_field, reader); break;
    case 9: read = read_lcf_record_list(record.items, &Item::id, read_item_field, reader); break;
    case 10: read = read_lcf_record_list(record.groups, &Group::id, read_group_field, reader); break;
    default: return false;
  }
  CORVALEN_RETURN_IF_ERROR(read);
  return true;
}

// Keeps the record and the position next to the result, so a test can look at what was filled in
// and where reading stopped.
struct RecordRead {
  LcfResult<void> result;
  Record record;
  std::size_t position = 0;
};

// The record passed in holds the values from before the read. Tests hand over a filled one to show
// that stored lists replace old elements rather than add to them.
RecordRead read_record(const Bytes& data, Record record = {}) {
  LcfReader reader(data, "");
  auto result = read_lcf_chunks(record, read_record_field, reader);
  return {std::move(result), std::move(record), reader.position()};
}

// Builds the expected value by appending, so flag 0 is the first in the list. The constants 0 and
// 1 work as well as false and true.
FlagSet flags_of(std::initializer_list<bool> values) {
  FlagSet flags{};
  for (bool value : values) flags.push_back(value);
  return flags;
}

// The expected bytes are spelled out here because the other tests build their input with this
// class. A plain chunk leaves its record open, hence the ber(0), while a list closes each element
// with a 0 itself. The id 200 takes two bytes, 1 * 128 + 72, or 0x81 0x48, and -1 is written as
// the five bytes of 2^32-1.
TEST(LcfBuilder, WritesTheContainerForms) {
  EXPECT_EQ(LcfBuilder().chunk(1, LcfBuilder().text("Town")).ber(0).bytes(),
            (Bytes{0x01, 0x04, 'T', 'o', 'w', 'n', 0x00}));
  EXPECT_EQ(LcfBuilder().list({{5, LcfBuilder().int_chunk(1, -1)}, {200, {}}}).bytes(),
            (Bytes{0x02, 0x05, 0x01, 0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x81, 0x48, 0x00}));
  EXPECT_EQ(LcfBuilder().header("LcfX").le16({-2}).le32({0x01020304}).bytes(),
            (Bytes{0x04, 'L', 'c', 'f', 'X', 0xFE, 0xFF, 0x04, 0x03, 0x02, 0x01}));
}

// The end-of-data case asks for 300 bytes but its message names offset 9 alone. Tests elsewhere
// compare these texts, so a change of wording shows up there too.
TEST(LcfErrorMessage, EveryVariant) {
  struct Case {
    LcfError error;
    std::string_view message;
  };
  const Case cases[] = {
      {LcfError{LcfError::Io{"No such file or directory"}}, "I/O error: No such file or directory"},
      {LcfError{LcfError::Header{"LcfDataBase", "LcfMapUnit"}},
       "invalid LCF header: expected LcfDataBase, got LcfMapUnit"},
      {ber_error(17), "malformed BER/VLQ integer at offset 17"},
      {eof_error(9, 300), "unexpected EOF at offset 9"},
      {LcfError{LcfError::Xml{"unclosed tag"}}, "XML error: unclosed tag"},
      {LcfError{LcfError::Encoding{"unsupported encoding: x"}}, "encoding error: unsupported encoding: x"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.error.format_message(), c.message);
}

TEST(LcfReaderBer, Values) {
  struct Case {
    Bytes data;
    LcfResult<std::uint32_t> value;
    std::size_t position;
  };
  const auto ber = [](std::uint64_t offset) { return std::unexpected(ber_error(offset)); };
  // Each byte adds seven bits, high bits first, and a set top bit means that another byte follows:
  // 0x81 0x80 0x00 is 1 * 128 * 128 = 16384. Runs of more than five bytes are consumed up to their
  // last byte and give 0. The limit matters when the data ends inside a run: five continuation
  // bytes are an error, six are an over-long run and read as 0.
  const Case cases[] = {
      {{}, 0, 0},  // the end of the data reads as 0
      {{0x00}, 0, 1},
      {{0x7F, 0x01}, 127, 1},
      {{0x81, 0x00}, 128, 2},
      {{0xFF, 0x7F}, 16383, 2},
      {{0x81, 0x80, 0x00}, 16384, 3},
      {{0x80, 0x80, 0x05}, 5, 3},  // not the shortest form, still read
      {{0x8F, 0xFF, 0xFF, 0xFF, 0x7F}, 4294967295u, 5},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 4294967295u, 5},  // bits past 32 are lost
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x05}, 0, 6},
      {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x05, 0x05}, 0, 8},
      {{0x80, 0x80, 0x80, 0x80, 0x80, 0x80}, 0, 6},  // an over-long run may end the data
      {{0x80, 0x80, 0x80, 0x80, 0x80}, ber(5), 5},
      {{0x81}, ber(1), 1},
      {{0xFF, 0xFF, 0xFF}, ber(3), 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.data));
    LcfReader reader(c.data, "");
    EXPECT_EQ(reader.read_ber(), c.value);
    // Checked for failures too: a cut-off integer leaves the reader at the end of the data, so a
    // further read returns 0 instead of failing again.
    EXPECT_EQ(reader.position(), c.position);
  }
}

// The last integer starts at offset 3 and lacks its second byte, yet the error names offset 4, the
// length of the data.
TEST(LcfReaderBer, ReadsInSequenceAndCutOffShowsTheDataLength) {
  const Bytes data = {0x05, 0x81, 0x00, 0x81};
  LcfReader reader(data, "");
  EXPECT_EQ(reader.read_ber(), 5u);
  EXPECT_EQ(reader.read_ber(), 128u);
  const auto cut = reader.read_ber();
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error().format_message(), "malformed BER/VLQ integer at offset 4");
  EXPECT_EQ(reader.read_ber(), 0u);  // now at the end
}

TEST(LcfReaderFlagSet, OneBytePerFlagAndRefusesWhatRunsPast) {
  const Bytes data = {0xAA, 0x00, 0x01, 0xFF, 0x00};
  LcfReader reader(data, "");
  // Starts after the filler byte 0xAA, so the offsets in the errors are seen to count from the
  // start of the data and not from where the read began.
  reader.seek(1);
  EXPECT_EQ(reader.read_flag_set(3), flags_of({false, true, true}));
  EXPECT_EQ(reader.position(), 4u);
  // One byte is left and two are wanted. The refused read takes nothing, which the position check
  // further down confirms.
  EXPECT_EQ(reader.read_flag_set(2), std::unexpected(eof_error(4, 2)));
  // Adding this count to position 4 would wrap round to 3 and look as if it fitted into the five
  // bytes. The bounds check has to compare the count with the bytes that remain.
  EXPECT_EQ(reader.read_flag_set(std::numeric_limits<std::uint64_t>::max()),
            std::unexpected(eof_error(4, std::numeric_limits<std::uint64_t>::max())));
  EXPECT_EQ(reader.position(), 4u);
  EXPECT_EQ(reader.read_flag_set(0), FlagSet{});

  // Flags past the first eight go on into the next packed byte.
  const Bytes ten = {0x00, 0x02, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x01};
  // The bytes 0x02, 0x80 and 0x01 stand at indexes 1, 8 and 9. Each is one flag that is set
  // because it is not 0; their separate bits mean nothing.
  LcfReader ten_reader(ten, "");
  EXPECT_EQ(ten_reader.read_flag_set(ten.size()),
            flags_of({false, true, false, false, false, false, false, false, true, true}));
}

// chunk_end(start, size) is start + size, cut to the data's length: 2 + 3 is 5, while 2 + 9 would
// be 11 and gives 10. A negative size also gives the end of the data, and the largest 64-bit size
// must not overflow in the sum.
TEST(LcfReader, ChunkEndSaturates) {
  const Bytes data(10);
  const LcfReader reader(data, "");
  EXPECT_EQ(reader.chunk_end(2, 3), 5u);
  EXPECT_EQ(reader.chunk_end(2, 8), 10u);
  EXPECT_EQ(reader.chunk_end(2, 9), 10u);
  EXPECT_EQ(reader.chunk_end(2, -1), 10u);
  EXPECT_EQ(reader.chunk_end(2, std::numeric_limits<std::int64_t>::max()), 10u);
  EXPECT_EQ(reader.chunk_end(10, 0), 10u);
}

// A field reader is called with the chunk's data at `kStart` (after two
// bytes that belong to something else); offsets below are from the chunk
// start, positions afterwards too.
constexpr std::size_t kStart = 2;

// `chunk` holds the bytes that exist and `size` what the chunk claims, and the two may differ on
// purpose. `expected` is compared after failures as well, so it also states what a failed read
// leaves in the field; `end` counts only when no error is expected.
template <typename Field>
struct FieldCase {
  const char* label;
  Bytes chunk;
  std::int64_t size;
  Field expected;
  std::size_t end;
  std::optional<LcfError> error = std::nullopt;
};

// Moves an error written from the chunk start to where the reader reports it, from the start of
// the data. ber_error(1) becomes offset 3: two filler bytes and one byte of chunk. The wanted
// count is a length and stays as it is, and errors without an offset pass through unchanged.
LcfError shifted(LcfError error) {
  if (auto* e = std::get_if<LcfError::Ber>(&error.value)) e->offset += kStart;
  if (auto* e = std::get_if<LcfError::Eof>(&error.value)) e->offset += kStart;
  return error;
}

// Runs each case on a new reader and a new copy of `initial`, so no case sees what an earlier one
// left behind. `initial` should differ from the expected results, or a reader that never writes
// the field would pass.
template <typename Field, typename Read>
void check_field_cases(Read read, const Field& initial, std::initializer_list<FieldCase<Field>> cases,
                       std::string_view encoding = "") {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    Bytes data = {0xEE, 0xEE};
    data.insert(data.end(), c.chunk.begin(), c.chunk.end());
    LcfReader reader(data, encoding);
    reader.seek(kStart);
    Field field = initial;
    const LcfResult<void> result = read(field, reader, c.size);
    if (c.error) {
      EXPECT_EQ(result, std::unexpected(shifted(*c.error)));
    } else {
      EXPECT_TRUE(result) << result.error().format_message();
      EXPECT_EQ(reader.position(), kStart + c.end);
    }
    // Outside the branch on purpose: a failed read must leave the field as the case says, which is
    // mostly the initial value but for arrays can be the values read before the data ran out.
    EXPECT_EQ(field, c.expected);
  }
}

// Size 0 stores 0 and consumes nothing. In the cases from 1 to 5 one BER is read whatever its own
// length, so size 1 with 0x81 0x00 gives 128 and ends at 2, beyond the chunk. Sizes 6 and 7 and a
// negative size store 0 and skip to the chunk's end. Only the cut-off BER keeps the old 42.
TEST(LcfFieldReader, Integer) {
  const auto read = [](std::int32_t& f, LcfReader& r, std::int64_t s) { return read_lcf_int_field(f, r, s); };
  check_field_cases<std::int32_t>(
      read, 42,
      {
          {"size 0", {0x05}, 0, 0, 0},
          {"one byte", {0x05}, 1, 5, 1},
          {"padded: only the BER is consumed", {0x05, 0x00}, 2, 5, 1},
          {"five bytes of -1", {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}, 5, -1, 5},
          {"BER longer than the chunk", {0x81, 0x00}, 1, 128, 2},
          {"size 6 is skipped", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}, 6, 0, 6},
          {"size 7 is skipped", {1, 2, 3, 4, 5, 6, 7, 8}, 7, 0, 7},
          {"negative size skips to the end", {0x05, 0x06}, -1, 0, 2},
          {"size past the data is still read", {0x05}, 4, 5, 1},
          {"cut-off BER", {0x81}, 1, 42, 0, ber_error(1)},
      });
}

// The BER is taken as a signed 32-bit number and the flag is set when that is greater than 0, so
// 2^31-1 sets it while 2^31 and -1 do not. Unlike the integer reader, this one has no sizes that
// it skips apart from 0, and it ends at the chunk's end instead of after the BER: size 3 with one
// byte read ends at 3.
TEST(LcfFieldReader, Flag) {
  const auto read = [](bool& f, LcfReader& r, std::int64_t s) { return read_lcf_bool_field(f, r, s); };
  check_field_cases<bool>(read, true,
                          {
                              {"size 0", {0x01}, 0, false, 0},
                              {"zero", {0x00}, 1, false, 1},
                              {"two", {0x02}, 1, true, 1},
                              {"-1 is not greater than 0", {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}, 5, false, 5},
                              {"2^31 is negative", {0x88, 0x80, 0x80, 0x80, 0x00}, 5, false, 5},
                              {"2^31-1", {0x87, 0xFF, 0xFF, 0xFF, 0x7F}, 5, true, 5},
                              {"any size reads one BER", {0x01, 0x09, 0x09}, 3, true, 3},
                              {"size 7 reads one BER too", {0x81, 0x00, 0, 0, 0, 0, 0}, 7, true, 7},
                              {"negative size", {0x01, 0x09}, -1, true, 2},
                              {"cut-off BER", {0x80}, 1, true, 0, ber_error(1)},
                          });
}

// A size of 0 empties the text. A size that exceeds the data fails and keeps the old text instead
// of storing the part that is there. A negative size is reported as an unsigned 32-bit number, so
// -1 shows up as a request for 0xFFFFFFFF bytes.
TEST(LcfFieldReader, Text) {
  const auto read = [](std::string& f, LcfReader& r, std::int64_t s) { return read_lcf_string_field(f, r, s); };
  check_field_cases<std::string>(read, "old",
                                 {
                                     {"size 0", {'a'}, 0, "", 0},
                                     {"bytes of the chunk", {'T', 'o', 'w', 'n', '!'}, 4, "Town", 4},
                                     {"runs past the data", {'a', 'b', 'c'}, 4, "old", 0, eof_error(0, 4)},
                                     {"negative size", {'a'}, -1, "old", 0, eof_error(0, 0xFFFFFFFF)},
                                 });
  // Measured in bytes of the file's encoding; "あ" in Shift_JIS.
  check_field_cases<std::string>(read, "old", {{"Shift_JIS", {0x82, 0xA0, 0x41}, 2, "\u3042", 2}}, "932");
  check_field_cases<std::string>(read, "old", {{"UTF-8", {0xE3, 0x81, 0x82}, 3, "\u3042", 3}}, "utf-8");
  check_field_cases<std::string>(read, "old", {{"unknown name: lossy UTF-8", {0x82, 0x41}, 2, "\uFFFDA", 2}},
                                 "no-such-encoding");
}

// Raw mode turns each byte into the code point of the same number. 0x82 and 0xA0 take two bytes
// each in UTF-8, 0x00 and 0x41 one, which makes six. The length is given explicitly because the
// zero byte would otherwise end the literal early.
TEST(LcfFieldReader, RawReaderKeepsEveryByte) {
  const Bytes data = {0x82, 0xA0, 0x00, 0x41};
  auto reader = LcfReader::raw(data);
  EXPECT_TRUE(reader.encoding().raw_bytes);
  std::string text;
  ASSERT_TRUE(read_lcf_string_field(text, reader, 4));
  EXPECT_EQ(text, std::string("\u0082\u00A0\0A", 6));
  EXPECT_EQ(to_latin1_bytes(text), data);
}

TEST(LcfFieldReader, CountsTextsThatDecodeDoubtfully) {
  // Four texts of two bytes each: "あ" in Shift_JIS, a pair Shift_JIS
  // leaves undecodable, Big5's "，" (a private-use character in GBK) and
  // the GBK hanzi "啊".
  const Bytes data = {0x82, 0xA0, 0x85, 0x40, 0xA1, 0x41, 0xB0, 0xA1};
  // The number is how many of the four texts count as doubtful under that encoding. Under 932 it
  // is the undecodable pair, under windows-936-2000 the private-use character, so a text can be
  // doubtful without a failed decode. Under 1252 every one of these bytes is a character and
  // nothing is counted.
  const std::pair<std::string_view, std::size_t> cases[] = {
      {"932", 1}, {"windows-936-2000", 1}, {"", 4}, {"1252", 0}};
  for (const auto& [encoding, doubtful] : cases) {
    LcfReader reader(data, encoding);
    reader.count_doubtful_texts();
    for (int i = 0; i < 4; ++i) {
      std::string text;
      ASSERT_TRUE(read_lcf_string_field(text, reader, 2));
    }
    EXPECT_EQ(reader.doubtful_texts(), doubtful) << encoding;
  }
  // Raw decoding cannot fail, as every byte has a code point, so the count stays at 0 even with
  // counting turned on.
  auto raw = LcfReader::raw(data);
  raw.count_doubtful_texts();
  EXPECT_EQ(to_latin1_bytes(raw.decode_text(data)), data);
  EXPECT_EQ(raw.doubtful_texts(), 0u);
}

// A zero byte is an ordinary value here and does not end the array. As with texts, data that is
// too short keeps the old bytes, and -2 is reported as 0xFFFFFFFE.
TEST(LcfFieldReader, Bytes) {
  const auto read = [](Bytes& f, LcfReader& r, std::int64_t s) { return read_lcf_bytes_field(f, r, s); };
  check_field_cases<Bytes>(read, {9},
                           {
                               {"size 0", {1}, 0, {}, 0},
                               {"bytes of the chunk", {1, 0, 2, 3}, 3, {1, 0, 2}, 3},
                               {"runs past the data", {1, 2}, 3, {9}, 0, eof_error(0, 3)},
                               {"negative size", {1, 2}, -2, {9}, 0, eof_error(0, 0xFFFFFFFE)},
                           });
}

TEST(LcfFieldReader, SixteenBitArray) {
  using Values = std::vector<std::int16_t>;
  const auto read = [](Values& f, LcfReader& r, std::int64_t s) { return read_lcf_i16_array_field(f, r, s); };
  // A size of 5 makes two values and then a 0 for the odd byte, whose own value 9 is dropped; that
  // byte may even be absent. A whole value that is absent is an error at its own offset: size 6
  // over three bytes stores {1} and fails at 2. Here the old values are already gone, while a
  // negative size fails before anything is changed.
  check_field_cases<Values>(read, {7, 7, 7},
                            {
                                {"size 0", {1, 0}, 0, {}, 0},
                                {"odd last byte adds a 0", {0x01, 0x00, 0x02, 0x00, 0x09}, 5, {1, 2, 0}, 5},
                                {"signed", {0xFF, 0xFF, 0x00, 0x80}, 4, {-1, -32768}, 4},
                                {"odd byte past the data", {0x01, 0x00}, 3, {1, 0}, 2},
                                {"values past the data", {0x01, 0x00, 0x02}, 6, {1}, 2, eof_error(2, 2)},
                                {"negative size", {0x01, 0x00}, -1, {7, 7, 7}, 0, eof_error(0, 0xFFFFFFFF)},
                            });
  // The same function fills unsigned elements: 0xFF 0xFF is 65535 here and -1 in the signed case
  // above.
  std::vector<std::uint16_t> unsigned_values;
  const Bytes data = {0xFF, 0xFF};
  LcfReader reader(data, "");
  ASSERT_TRUE(read_lcf_i16_array_field(unsigned_values, reader, 2));
  EXPECT_EQ(unsigned_values, std::vector<std::uint16_t>{65535});
}

TEST(LcfFieldReader, ThirtyTwoBitArray) {
  using Values = std::vector<std::int32_t>;
  const auto read = [](Values& f, LcfReader& r, std::int64_t s) { return read_lcf_i32_array_field(f, r, s); };
  // Follows the 16-bit rules with four-byte steps: size 7 is one value plus a single 0 for the
  // three bytes left over. With size 12 over seven bytes the second value starts at offset 4 and
  // finds three bytes, so the error asks for 4 there and the first value stays.
  check_field_cases<Values>(
      read, {7},
      {
          {"size 0", {1, 0, 0, 0}, 0, {}, 0},
          {"values", {0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF}, 8, {1, -1}, 8},
          {"1 to 3 trailing bytes add a 0", {0x04, 0x03, 0x02, 0x01, 0x09, 0x09, 0x09}, 7, {0x01020304, 0}, 7},
          {"only trailing bytes", {0x09}, 1, {0}, 1},
          {"values past the data", {1, 0, 0, 0, 2, 0, 0}, 12, {1}, 4, eof_error(4, 4)},
          {"negative size", {1, 0, 0, 0}, -4, {7}, 0, eof_error(0, 0xFFFFFFFC)},
      });
}

TEST(LcfFieldReader, FlagSet) {
  const auto read = [](FlagSet& f, LcfReader& r, std::int64_t s) { return read_lcf_flag_set_field(f, r, s); };
  const FlagSet old = flags_of({true});
  // Old flags are replaced once all the bytes are known to be there; a short chunk keeps them. The
  // ninth flag checks that more than eight are read correctly.
  check_field_cases<FlagSet>(
      read, old,
      {
          {"size 0", {1}, 0, {}, 0},
          {"one byte per flag", {0, 1, 2, 0, 0, 0, 0, 0, 0xFF}, 9, flags_of({0, 1, 1, 0, 0, 0, 0, 0, 1}), 9},
          {"runs past the data", {1, 1}, 3, old, 0, eof_error(0, 3)},
          {"negative size", {1}, -1, old, 0, eof_error(0, 0xFFFFFFFF)},
      });
}

TEST(LcfChunkLoop, ReadsEveryFieldKind) {
  // record_chunk closes its record with an id 0, which a plain chunk would not do. Without it the
  // nested record would read on into the list chunk.
  const auto data = LcfBuilder()
                        .int_chunk(1, -5)
                        .flag_chunk(2, true)
                        .text_chunk(3, "Town")
                        .chunk(4, LcfBuilder().raw({0, 1, 2}))
                        .chunk(5, LcfBuilder().le16({1, -2}))
                        .chunk(6, LcfBuilder().le32({100000, -7}))
                        .chunk(7, LcfBuilder().raw({1, 0, 1}))
                        .record_chunk(8, LcfBuilder().int_chunk(1, 3).text_chunk(2, "in"))
                        .list_chunk(9, {{4, LcfBuilder().int_chunk(1, 2)}})
                        .ber(0)
                        .bytes();
  const auto read = read_record(data);
  ASSERT_TRUE(read.result);
  // The nested item keeps id 0 because a record chunk carries no id, while the list element gets
  // its 4 from the id written before it.
  EXPECT_EQ(read.record, (Record{.number = -5,
                                 .enabled = true,
                                 .name = "Town",
                                 .blob = {0, 1, 2},
                                 .shorts = {1, -2},
                                 .ints = {100000, -7},
                                 .flags = flags_of({1, 0, 1}),
                                 .nested = {.id = 0, .level = 3, .name = "in"},
                                 .items = {{.id = 4, .level = 2}}}));
  EXPECT_EQ(read.position, data.size());
}

TEST(LcfChunkLoop, Layouts) {
  struct Case {
    const char* label;
    LcfBuilder data;
    Record expected;
    std::size_t position;  // SIZE_MAX: the end of the data
    std::optional<LcfError> error = std::nullopt;
  };
  // No position in such small data can have this value, so it can stand for the end without each
  // row having to count its bytes.
  constexpr std::size_t kEnd = SIZE_MAX;
  // Whatever a field function consumed, the loop goes on at the chunk's end. With the bytes 01 01
  // 81 00 the integer reads 128 up to offset 4, the loop returns to 3, takes the 00 as id 0 and
  // ends at 4. In the deep error, two bytes of chunk header, a count, an id, a chunk id with a
  // five-byte size, a count, an id and two more header bytes put the failing text at offset 14.
  const Case cases[] = {
      {"ends at id 0; what follows is not read", LcfBuilder().int_chunk(1, 5).ber(0).int_chunk(1, 6), {.number = 5}, 4},
      {"ends at the end of the data without id 0", LcfBuilder().int_chunk(1, 5), {.number = 5}, kEnd},
      {"empty data", LcfBuilder(), {}, 0},
      {"unknown ids are skipped", LcfBuilder().chunk(50, LcfBuilder().raw({1, 1, 9})).chunk(200, {}).int_chunk(1, 5),
       {.number = 5}, kEnd},
      {"any order; a repeated chunk replaces",
       LcfBuilder().text_chunk(3, "a").int_chunk(1, 4).text_chunk(3, "b").chunk(5, LcfBuilder().le16({1}))
           .chunk(5, LcfBuilder().le16({2})),
       {.number = 4, .name = "b", .shorts = {2}}, kEnd},
      {"padding after an integer is passed over", LcfBuilder().chunk(1, LcfBuilder().raw({5, 0})).text_chunk(3, "x"),
       {.number = 5, .name = "x"}, kEnd},
      {"an integer BER longer than its chunk, then back to the chunk end",
       LcfBuilder().chunk_sized(1, 1, LcfBuilder().raw({0x81, 0x00})), {.number = 128}, 4},
      {"integer chunks of size 0 and 7", LcfBuilder().chunk(1, {}).chunk(1, LcfBuilder().raw({1, 2, 3, 4, 5, 6, 7}))
           .text_chunk(3, "y"), {.number = 0, .name = "y"}, kEnd},
      {"an integer chunk past the data ends the record", LcfBuilder().chunk_sized(1, 3, LcfBuilder().raw({5})),
       {.number = 5}, kEnd},
      {"an unknown chunk past the data ends the record",
       LcfBuilder().chunk_sized(50, 10, LcfBuilder().raw({1, 1, 9})), {}, kEnd},
      {"a negative size ends the record",
       LcfBuilder().chunk_sized(50, 0xFFFFFFFF, LcfBuilder().int_chunk(1, 5)), {}, kEnd},
      {"a text past the data fails at the chunk start",
       LcfBuilder().int_chunk(1, 2).chunk_sized(3, 10, LcfBuilder().text("abc")), {.number = 2}, 0,
       eof_error(5, 10)},
      {"a nested record ends at its own id 0",
       LcfBuilder().record_chunk(8, LcfBuilder().int_chunk(1, 9)).int_chunk(1, 5),
       {.number = 5, .nested = {.level = 9}}, kEnd},
      // The nested record has no id 0: it reads on into the next chunk, and
      // the loop goes back to its chunk's end and reads that chunk again.
      {"a nested record reads past its chunk",
       LcfBuilder().chunk(8, LcfBuilder().int_chunk(1, 9)).int_chunk(1, 5),
       {.number = 5, .nested = {.level = 5}}, kEnd},
      // Only the count is inside the list's chunk; the element after it is
      // read by the list and then again as the record's chunks 2 and 6.
      {"a list reads past its chunk",
       LcfBuilder().chunk_sized(9, 1, LcfBuilder().list({{2, LcfBuilder().int_chunk(1, 6)}})),
       {.enabled = true, .items = {{.id = 2, .level = 6}}}, kEnd},
      {"cut-off id", LcfBuilder().int_chunk(1, 5).raw({0x81}), {.number = 5}, 0, ber_error(4)},
      {"cut-off size", LcfBuilder().raw({0x01, 0x81}), {}, 0, ber_error(2)},
      {"an error deep inside travels up unchanged",
       LcfBuilder().list_chunk(10, {{1, LcfBuilder().chunk_sized(1, 0xFFFFFFFF,
                                                                   LcfBuilder().ber(1).ber(3).chunk_sized(2, 9, {}))}}),
       {}, 0, eof_error(14, 9)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto read = read_record(c.data.bytes());
    // Rows with an error are checked for that error alone; their record and position are not
    // compared.
    if (c.error) {
      EXPECT_EQ(read.result, std::unexpected(*c.error));
      continue;
    }
    ASSERT_TRUE(read.result) << read.result.error().format_message();
    EXPECT_EQ(read.record, c.expected);
    EXPECT_EQ(read.position, c.position == kEnd ? c.data.size() : c.position);
  }
}

TEST(LcfChunkLoop, PassesIdSizeAndPositionAndMovesToTheChunkEnd) {
  struct Call {
    std::int32_t id;
    std::int64_t size;
    std::size_t position;
    bool operator==(const Call&) const = default;
  };
  // Each call reads one BER whatever the chunk size, so the loop has to put
  // the position right; chunk 3 claims 2 and holds 1 + 1 byte of padding.
  const auto data = LcfBuilder()
                        .chunk(3, LcfBuilder().raw({7, 8}))
                        .chunk(300, LcfBuilder().raw({0x81, 0x00, 0x09}))
                        .chunk_sized(1, 0x80000000, LcfBuilder().raw({1, 2}))
                        .bytes();
  std::vector<Call> calls;
  // Any callable works as the field function, here with a plain int as the record. It returns true
  // for id 3 and false for the others, so the test covers the move to the chunk's end both for
  // fields that were read and for ids that are unknown.
  const auto record_calls = [&calls](int&, std::int32_t id, std::int64_t size, LcfReader& reader) -> LcfResult<bool> {
    calls.push_back({id, size, reader.position()});
    CORVALEN_RETURN_IF_ERROR(reader.read_ber());
    return id == 3;
  };
  LcfReader reader(data, "");
  int record = 0;
  ASSERT_TRUE(read_lcf_chunks(record, record_calls, reader));
  // Id 300 takes two bytes and its size one, which puts its data at 7. The size 0x80000000 arrives
  // as the lowest signed 32-bit number, and being negative it sends the loop to the end of the
  // data. Without the move after chunk 3, its padding byte 8 would be read as the next id.
  EXPECT_EQ(calls, (std::vector<Call>{{3, 2, 2}, {300, 3, 7}, {1, std::numeric_limits<std::int32_t>::min(), 16}}));
  EXPECT_EQ(reader.position(), data.size());
}

TEST(LcfRecordList, ElementsKeepTheirIdsAsWritten) {
  const auto data = LcfBuilder()
                        .list_chunk(9, {{3, LcfBuilder().int_chunk(1, 4)},
                                        {3, LcfBuilder().text_chunk(2, "b")},
                                        {0x80000000, {}}})
                        .bytes();
  Record old;
  // Four old elements against three stored ones: leftovers, or a merge by id, would show in the
  // result.
  old.items = {{.id = 1}, {.id = 2}, {.id = 3}, {.id = 4}};
  const auto read = read_record(data, old);
  ASSERT_TRUE(read.result);
  // Both elements with id 3 stay, in stored order, and the second has the default level and not
  // the 4 of the first. The last id is 0x80000000 read as signed, written as a difference because
  // 2147483648 does not fit an int.
  EXPECT_EQ(read.record.items,
            (std::vector<Item>{{.id = 3, .level = 4}, {.id = 3, .name = "b"}, {.id = -2147483647 - 1}}));
}

TEST(LcfRecordList, CountsOfZeroOrLessGiveAnEmptyList) {
  // Read as signed numbers these are 0, -1 and the lowest 32-bit value. The old element must go in
  // each case, and the id and 0 after the count are passed over with the rest of the chunk.
  for (std::uint32_t count : {0u, 0xFFFFFFFFu, 0x80000000u}) {
    SCOPED_TRACE(count);
    Record old;
    old.items = {{.id = 1}};
    const auto read = read_record(LcfBuilder().chunk(9, LcfBuilder().ber(count).ber(1).ber(0)).bytes(), old);
    ASSERT_TRUE(read.result);
    EXPECT_TRUE(read.record.items.empty());
  }
}

TEST(LcfRecordList, ElementsPastTheEndOfTheDataAreDefaultsWithIdZero) {
  // Count 3, one whole element, then the data ends.
  const auto whole = LcfBuilder().chunk(9, LcfBuilder().ber(3).ber(4).record(LcfBuilder().int_chunk(1, 8))).bytes();
  auto read = read_record(whole);
  ASSERT_TRUE(read.result);
  // At the end of the data an integer reads as 0, so each further element gets id 0 and its chunk
  // loop ends at once, leaving the defaults.
  EXPECT_EQ(read.record.items, (std::vector<Item>{{.id = 4, .level = 8}, {}, {}}));

  // The data ends right after the first element's id.
  read = read_record(LcfBuilder().chunk(9, LcfBuilder().ber(2).ber(5)).bytes());
  ASSERT_TRUE(read.result);
  EXPECT_EQ(read.record.items, (std::vector<Item>{{.id = 5}, {}}));

  // A damaged count makes a bounded number of them, and all the lists of
  // one read share that allowance: the second group is never made.
  read = read_record(LcfBuilder().chunk(10, LcfBuilder().ber(2).ber(1).chunk(1, LcfBuilder().ber(kMaxCount))).bytes());
  ASSERT_TRUE(read.result);
  ASSERT_EQ(read.record.groups.size(), 1u);
  // The group's own id is in the data, so making the group costs none of the allowance, and its
  // items can use all of it.
  EXPECT_EQ(read.record.groups[0].items.size(), limits::kDefaultElementsPastEnd);
}

TEST(LcfRecordList, DefaultsAndIdsThroughCallables) {
  struct Entry {
    std::uint32_t number = 0;
    std::int32_t level = 0;
    LcfResult<bool> read_field(std::int32_t id, std::int64_t size, LcfReader& reader) {
      if (id != 1) return false;
      CORVALEN_RETURN_IF_ERROR(read_lcf_int_field(level, reader, size));
      return true;
    }
  };
  const auto data = LcfBuilder().list({{7, LcfBuilder().int_chunk(1, 3)}, {9, LcfBuilder()}}).ber(0xFFFFFFFF).bytes();
  LcfReader reader(data, "");
  std::vector<Entry> entries;
  // The list accepts a callable that returns a reference to the id, a member function as the field
  // reader and a factory for new elements. Entry 9 has no chunk 1 and so shows the factory's 99,
  // not the 0 from the struct.
  const auto result = read_lcf_record_list(
      entries, [](Entry& entry) -> std::uint32_t& { return entry.number; }, &Entry::read_field, reader,
      [] { return Entry{.level = 99}; });
  ASSERT_TRUE(result);
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].number, 7u);
  EXPECT_EQ(entries[0].level, 3);
  EXPECT_EQ(entries[1].number, 9u);
  EXPECT_EQ(entries[1].level, 99);
  EXPECT_EQ(reader.read_ber(), 0xFFFFFFFFu);  // the list stops after its count
}

TEST(LcfRecordList, CutOffIdFails) {
  const auto read = read_record(LcfBuilder().chunk(9, LcfBuilder().ber(2).ber(1).ber(0).raw({0x81})).bytes());
  // The count stands at offset 2, the first element at 3 and 4 and the cut-off id at 5, so the
  // error names 6. Data that ends inside an id is an error, whereas data that ends before one
  // gives default elements.
  EXPECT_EQ(read.result, std::unexpected(ber_error(6)));
}

// The first step back, from 10 to 2, uses 8. Going forward is free and stops at the data's end.
// From 10 to 7 would need 3 more, 11 in all, so the reader stays at the end.
TEST(LcfReaderBounds, GoingBackCoversAtMostTheDataLength) {
  const Bytes data(10);
  LcfReader reader(data, "");
  reader.seek(10);
  reader.seek(2);
  EXPECT_EQ(reader.position(), 2u);
  reader.seek(12);
  EXPECT_EQ(reader.position(), 10u);
  reader.seek(7);  // 8 of 10 already used
  EXPECT_EQ(reader.position(), 10u);
}

TEST(LcfReaderBounds, DamagedNestedRecordsDoNotReadTheDataOverAndOver) {
  // Each nested record lacks its id 0 and reads on to the end of the data;
  // reading them all would take time quadratic in the data. Once the reader
  // has gone back over the data's length it counts the data as exhausted.
  LcfBuilder data;
  for (int i = 0; i < 100; ++i) data.chunk(8, LcfBuilder().int_chunk(1, 9));
  data.int_chunk(1, 5);
  const auto read = read_record(data.bytes());
  ASSERT_TRUE(read.result);
  // The data is 100 * 5 + 3 = 503 bytes. The first nested record reads to the end, and going back
  // to offset 5 uses 498 of the allowance. The second reads to the end again, but going back to 10
  // would take 493 more, so the loop finds no more data and the number keeps its default 7.
  EXPECT_EQ(read.record, (Record{.nested = {.level = 5}}));  // the last chunk was only read as nested
  EXPECT_EQ(read.position, data.size());
}

// Every count in these files is 2^31-1. Memory must follow the bytes that
// are there, not the counts.
TEST(LcfReaderBounds, HugeCountsCostOnlyWhatTheDataHolds) {
  constexpr std::size_t kFileSize = 1024 * 1024;
  // Far above what one mebibyte of data needs, and far below what trusting a count would take: at
  // one byte for each counted value that is already 2 GiB.
  constexpr std::uint64_t kBudget = 32 * 1024 * 1024;
  // `head`, then `repeated` until the file has at least 1 MiB.
  const auto one_mebibyte = [](LcfBuilder head, const LcfBuilder& repeated) {
    while (head.size() < kFileSize) head.raw(repeated);
    return std::move(head).bytes();
  };
  // Nested lists: a list of groups whose first group's list of items runs
  // to the end of the file.
  const auto head = LcfBuilder().chunk_sized(
      10, kMaxCount, LcfBuilder().ber(kMaxCount).ber(1).chunk_sized(1, kMaxCount, LcfBuilder().ber(kMaxCount)));
  const auto item = LcfBuilder().ber(1).record(LcfBuilder().int_chunk(1, 1000000).text_chunk(2, "x"));
  const auto nested_lists = one_mebibyte(head, item);
  {
    // Created after the file is built, so that only the allocations of the read are measured.
    const AllocationCounter counter;
    const auto read = read_record(nested_lists);
    EXPECT_LT(counter.allocated_bytes(), kBudget);
    ASSERT_TRUE(read.result);
    ASSERT_EQ(read.record.groups.size(), 1u);
    const auto& items = read.record.groups[0].items;
    // The builder was copied into the helper, so `head` still has its original size and the
    // difference is the repeated items alone. Elements made after the data ran out come on top, up
    // to the allowance.
    ASSERT_EQ(items.size(), (nested_lists.size() - head.size()) / item.size() + limits::kDefaultElementsPastEnd);
    EXPECT_EQ(items.front(), (Item{.id = 1, .level = 1000000, .name = "x"}));
    EXPECT_EQ(items.back(), Item{});
  }

  // Each unit is a group whose list of items sits in a chunk of size 1, so
  // the list reads on to the end of the file, taking every later unit as
  // one item; the loop then goes back to the chunk's end. Read again for
  // every group, the file would give a number of items quadratic in its
  // size.
  const auto unit = LcfBuilder().ber(1).chunk_sized(1, 1, LcfBuilder().ber(kMaxCount)).ber(0).ber(0);
  // Read as an item, a unit has an integer chunk of size 1 with a five-byte BER. The loop steps
  // back four bytes, takes the rest of the BER as an unknown id and the first 0 as its size, and
  // the second 0 ends the item.
  const auto rereading_lists = one_mebibyte(LcfBuilder().chunk_sized(10, kMaxCount, LcfBuilder().ber(kMaxCount)), unit);
  {
    const AllocationCounter counter;
    const auto read = read_record(rereading_lists);
    EXPECT_LT(counter.allocated_bytes(), kBudget);
    ASSERT_TRUE(read.result);
    ASSERT_FALSE(read.record.groups.empty());
    // Shows that the first group did read across the later units; otherwise the small memory use
    // would prove nothing.
    EXPECT_GT(read.record.groups[0].items.size(), rereading_lists.size() / unit.size());
  }

  struct Case {
    const char* label;
    std::uint32_t chunk_id;
    LcfError error;
  };
  // Chunk header: id and a 5-byte size, 6 bytes; the values that fit come
  // before the error.
  const Case chunk_cases[] = {
      {"text", 3, eof_error(6, kMaxCount)},
      {"byte array", 4, eof_error(6, kMaxCount)},
      {"16-bit array", 5, eof_error(kFileSize, 2)},
      {"32-bit array", 6, eof_error(6 + (kFileSize - 6) / 4 * 4, 4)},
      {"flag set", 7, eof_error(6, kMaxCount)},
  };
  // The 16-bit array uses up all 1048570 bytes after the header and fails at the very end. The
  // 32-bit one fits 262142 values, leaves two bytes and fails at 1048574. Texts, byte arrays and
  // flag sets are refused at the chunk start.
  for (const auto& c : chunk_cases) {
    SCOPED_TRACE(c.label);
    const auto data = LcfBuilder().ber(c.chunk_id).ber(kMaxCount).raw(Bytes(kFileSize - 6, 1)).bytes();
    const AllocationCounter counter;
    const auto read = read_record(data);
    EXPECT_LT(counter.allocated_bytes(), kBudget);
    EXPECT_EQ(read.result, std::unexpected(c.error));
  }
}

}  // namespace
}  // namespace corvalen::lcf
