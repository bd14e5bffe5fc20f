/*
 * Tests the field kinds beyond plain integers and texts: eight-byte reals, single bytes, flags
 * packed or stored one per byte, BER numbers of up to 63 bits, and text lists that skip runs of
 * empty entries. Written bytes are compared with literal tables and with the matching size
 * functions. The readers are also given sizes that disagree with the data, to pin down both the
 * resulting value and the position where the reader stops. That position matters because reading
 * goes on from there.
 */
#include "lcf/record/field_kinds.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "lcf/limits.hpp"
#include "support/lcf/lcf_builder.hpp"

namespace corvalen::lcf {
namespace {

using test::LcfBuilder;

// Runs the callback on a fresh writer whose engine flag is fixed to false, then moves the bytes
// out, which ends the writer's use.
Bytes written(std::string_view encoding, const std::function<void(LcfWriter&)>& write) {
  LcfWriter writer(false, encoding);
  write(writer);
  return std::move(writer).into_bytes();
}

TEST(SaveRealField, WritesEightLittleEndianBytesAndReadsThemBack) {
  struct Case {
    std::uint32_t id;
    double value;
    Bytes bytes;
  };
  // 1.5 has the bit pattern 3FF8 followed by zeros, so its last two bytes are F8 3F. Negative zero
  // differs from zero in the top bit alone, the final 80. Id 131 is 1 * 128 + 3 and takes two
  // bytes, 81 03.
  const Case cases[] = {
      {3, 1.5, {0x03, 0x08, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
      {1, -0.0, {0x01, 0x08, 0, 0, 0, 0, 0, 0, 0, 0x80}},
      {131, 25569.0, {0x81, 0x03, 0x08, 0, 0, 0, 0, 0x40, 0xF8, 0xD8, 0x40}},
      // A NaN keeps its payload.
      {2, std::bit_cast<double>(std::uint64_t{0x7FF8000000000123}),
       {0x02, 0x08, 0x23, 0x01, 0, 0, 0, 0, 0xF8, 0x7F}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const Bytes bytes = written("", [&](LcfWriter& w) { write_real_chunk(w, c.id, c.value); });
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(real_chunk_size(c.id), bytes.size());

    // Field readers start at the body, so the id and the length have to be read off first.
    LcfReader reader(bytes, "");
    (void)reader.read_ber();
    (void)reader.read_ber();
    double read = 0.0;
    ASSERT_TRUE(read_lcf_real_field(read, reader, 8));
    // Compared as bits, because a NaN is unequal to itself and -0.0 equals 0.0, which would hide a
    // lost sign.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(c.value));
    EXPECT_TRUE(reader.at_end());
  }
}

TEST(SaveRealField, TakesEightBytesAtTheChunkStartWhateverTheSize) {
  const Bytes data = LcfBuilder().raw({0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0xAA, 0xBB}).bytes();
  struct Case {
    std::int64_t size;
    std::size_t end;
  };
  // The value comes from eight bytes whatever the size says, and the size then decides the final
  // position. Size 4 still yields 1.0 but leaves the reader at 4, size 10 skips the two extra
  // bytes, and -1 ends at the end of the data.
  for (const Case c : {Case{8, 8}, Case{10, 10}, Case{4, 4}, Case{0, 0}, Case{-1, 10}}) {
    SCOPED_TRACE(c.size);
    LcfReader reader(data, "");
    double field = 0.0;
    ASSERT_TRUE(read_lcf_real_field(field, reader, c.size));
    EXPECT_EQ(field, 1.0);
    EXPECT_EQ(reader.position(), c.end);
  }

  // Fewer than eight bytes left fails at the chunk start; the field keeps
  // its value.
  const Bytes short_reader_data = LcfBuilder().raw({9, 1, 2, 3}).bytes();
  LcfReader short_reader(short_reader_data, "");
  (void)short_reader.read_ber();
  double field = 2.0;
  // The error carries the position where the read began, 1, and the number of bytes wanted, 8.
  EXPECT_EQ(read_lcf_real_field(field, short_reader, 8).error(), (LcfError{LcfError::Eof{1, 8}}));
  EXPECT_EQ(field, 2.0);
}

TEST(SaveRealField, DiffersByValueAndNaNAlways) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double value;
    double default_value;
    bool differs;
  };
  // Differing follows floating-point comparison, not bits: the two zeros count as equal, while a
  // NaN differs even from a NaN default.
  const Case cases[] = {
      {0.0, 0.0, false}, {-0.0, 0.0, false}, {0.0, -0.0, false}, {100.0, 100.0, false},
      {1.0, 0.0, true},  {0.0, 1.0, true},   {nan, 0.0, true},    {nan, nan, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.value << " vs " << c.default_value);
    EXPECT_EQ(real_differs(c.value, c.default_value), c.differs);
  }
}

TEST(SaveByteField, OneByteAtTheChunkStart) {
  // The body is the raw byte, not a BER number, which would turn 255 into 81 7F and need a length
  // of 2.
  EXPECT_EQ(written("", [](LcfWriter& w) { write_byte_chunk(w, 111, 255); }), (Bytes{0x6F, 0x01, 0xFF}));
  EXPECT_EQ(byte_chunk_size(111), 3u);
  EXPECT_EQ(byte_chunk_size(131), 4u);

  const Bytes data = {0x2C, 0x01, 0x02};
  struct Case {
    std::int64_t size;
    std::size_t end;
  };
  // The field is the first byte even for size 0, where the reader still ends at 0. A negative size
  // runs to the end of the data, here 3.
  for (const Case c : {Case{1, 1}, Case{3, 3}, Case{0, 0}, Case{-5, 3}}) {
    SCOPED_TRACE(c.size);
    LcfReader reader(data, "");
    std::uint8_t field = 0;
    ASSERT_TRUE(read_lcf_byte_field(field, reader, c.size));
    EXPECT_EQ(field, 0x2C);
    EXPECT_EQ(reader.position(), c.end);
  }

  // Reading the lone byte as a number puts the reader at the end of the data, so the field has
  // nothing left to take.
  const Bytes empty_data{0x05};
  LcfReader empty(empty_data, "");
  (void)empty.read_ber();
  std::uint8_t field = 7;
  EXPECT_EQ(read_lcf_byte_field(field, empty, 1).error(), (LcfError{LcfError::Eof{1, 1}}));
  EXPECT_EQ(field, 7);
}

TEST(SaveFlagsRecord, ReplacesEveryFlagFromThePackedBytes) {
  struct Case {
    const char* name;
    Bytes data;
    std::int64_t size;
    std::array<bool, 10> flags;
    std::size_t end;
  };
  // Flags fill each byte from the lowest bit, so 81 sets flags 0 and 7, and ten flags need two
  // bytes. In the second byte just bits 0 and 1 count: FE has bit 0 clear and bit 1 set, which
  // leaves flag 8 false and flag 9 true. Unlike the real and byte fields, size 0 here takes no
  // value from the data.
  const Case cases[] = {
      {"size 0 clears", {0xFF}, 0, {}, 0},
      {"one byte: later flags cleared, no second byte", {0x81, 0xFF}, 1,
       {true, false, false, false, false, false, false, true, false, false}, 1},
      {"two bytes, unused bits ignored", {0x02, 0xFE}, 2,
       {false, true, false, false, false, false, false, false, false, true}, 2},
      {"bytes beyond the record skipped", {0x00, 0x01, 0xFF, 0xFF}, 4,
       {false, false, false, false, false, false, false, false, true, false}, 4},
      {"a size past the data takes what the record needs", {0x01, 0x00}, -1,
       {true, false, false, false, false, false, false, false, false, false}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LcfReader reader(c.data, "");
    std::array<bool, 10> flags;
    // Starting from true makes visible that flags without a stored byte are cleared and not merely
    // left alone.
    flags.fill(true);
    ASSERT_TRUE(read_lcf_flags_record_field(flags, reader, c.size));
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(reader.position(), c.end);
  }

  // No byte left: an error, and the flags keep their values.
  const Bytes reader_data{0x1B, 0x01};
  LcfReader reader(reader_data, "");
  reader.seek(2);
  std::array<bool, 7> flags{true, false, false, false, false, true, true};
  const auto before = flags;
  EXPECT_EQ(read_lcf_flags_record_field(flags, reader, 1).error(), (LcfError{LcfError::Eof{2, 1}}));
  EXPECT_EQ(flags, before);
}

TEST(SaveFlagList, OneByteOfZeroOrOnePerFlag) {
  FlagSet switches;
  for (bool on : {true, false, true}) switches.push_back(on);
  // One whole byte per flag, not packed bits: three flags make a body of 3, and id 32 and the
  // length add a byte each, which gives the 5 below.
  EXPECT_EQ(written("", [&](LcfWriter& w) { write_flag_list_chunk(w, 32, switches); }),
            (Bytes{0x20, 0x03, 0x01, 0x00, 0x01}));
  EXPECT_EQ(flag_list_chunk_size(32, switches), 5u);
  EXPECT_EQ(written("", [](LcfWriter& w) { write_flag_list_chunk(w, 32, FlagSet{}); }), (Bytes{0x20, 0x00}));
  EXPECT_EQ(flag_list_chunk_size(32, FlagSet{}), 2u);
}

TEST(SaveBer64, RoundTripsUpToSixtyThreeBits) {
  constexpr std::uint64_t kTop = (std::uint64_t{1} << 63) - 1;
  // The values lie around the steps in length and the 32-bit limit. 2^35 - 1 fills five groups of
  // seven bits, and the largest, 2^63 - 1, fills nine.
  for (std::uint64_t value : {std::uint64_t{0}, std::uint64_t{127}, std::uint64_t{128}, std::uint64_t{0xFFFFFFFF},
                              std::uint64_t{1} << 32, (std::uint64_t{1} << 35) - 1, kTop}) {
    SCOPED_TRACE(value);
    const Bytes bytes = written("", [&](LcfWriter& w) { write_ber64(w, value); });
    EXPECT_EQ(bytes.size(), ber64_length(value));
    // Within 32 bits both length functions must agree; larger values would be cut by the cast.
    if (value <= 0xFFFFFFFF) {
      EXPECT_EQ(ber64_length(value), ber_length(static_cast<std::uint32_t>(value)));
    }
    LcfReader reader(bytes, "");
    // The result has two layers: an outer error for a number that is cut off, and an inner
    // optional that is empty for one that is too long.
    EXPECT_EQ(read_ber64(reader).value(), std::optional(value));
    EXPECT_TRUE(reader.at_end());
  }
  EXPECT_EQ(ber64_length(kTop), 9u);
  EXPECT_EQ(written("", [](LcfWriter& w) { write_ber64(w, (std::uint64_t{1} << 35) - 1); }),
            (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x7F}));
}

TEST(SaveBer64, OverLongRunsAreConsumedAndCutOffNumbersFail) {
  // Ten bytes: nine with the continuation bit, consumed with the last.
  const Bytes overlong_data{0x81, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x05};
  LcfReader overlong(overlong_data, "");
  EXPECT_EQ(read_ber64(overlong).value(), std::nullopt);
  EXPECT_EQ(overlong.position(), 10u);
  // The over-long run was consumed whole, so the next number is read from its proper start.
  EXPECT_EQ(read_ber64(overlong).value(), std::optional<std::uint64_t>(5));

  // A run of continuation bytes to the end of the data, too long for a
  // number, is consumed; a shorter one is cut off.
  const Bytes to_end_data = Bytes(12, 0x80);
  LcfReader to_end(to_end_data, "");
  EXPECT_EQ(read_ber64(to_end).value(), std::nullopt);
  EXPECT_TRUE(to_end.at_end());
  const Bytes cut_data{0x01, 0xFF, 0xFF};
  LcfReader cut(cut_data, "");
  (void)cut.read_ber();
  // The number starts at 1 and still asks for more when the data ends, so the error reports
  // position 3.
  EXPECT_EQ(read_ber64(cut).error(), (LcfError{LcfError::Ber{3}}));
}

std::vector<std::string> texts_of(std::initializer_list<const char*> list) { return {list.begin(), list.end()}; }

TEST(SaveSparseTextList, WritesSkipMarkersAndNoTrailingEmptyTexts) {
  struct Case {
    std::vector<std::string> texts;
    Bytes body;
  };
  // 130 no longer fits in seven bits, so the marker changes in its last two bytes, not just in the
  // last one.
  const std::vector<std::string> empty_130(130);
  std::vector<std::string> after_130 = empty_130;
  after_130.push_back("z");
  // A text is stored as its length and its bytes, and a run of n empty texts before it as the
  // number 2^35 - n. Two empty texts give FF FF FF FF 7E, one gives 7F at the end, and 130 give FE
  // 7E. Trailing empty texts leave nothing behind, so a list of empty texts has an empty body.
  const Case cases[] = {
      {texts_of({"a", "", "", "b", ""}), {0x01, 0x61, 0xFF, 0xFF, 0xFF, 0xFF, 0x7E, 0x01, 0x62}},
      {texts_of({"", "x"}), {0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x01, 0x78}},
      {after_130, {0xFF, 0xFF, 0xFF, 0xFE, 0x7E, 0x01, 0x7A}},
      {texts_of({"", ""}), {}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.texts));
    const Bytes chunk = written("", [&](LcfWriter& w) { write_sparse_text_list_chunk(w, 36, c.texts); });
    Bytes expected = {0x24, static_cast<std::uint8_t>(c.body.size())};
    expected.insert(expected.end(), c.body.begin(), c.body.end());
    EXPECT_EQ(chunk, expected);
    LcfWriter writer(false, "");
    EXPECT_EQ(sparse_text_list_chunk_size(writer, 36, c.texts), chunk.size());
    EXPECT_EQ(sparse_text_list_lcf_size(writer, c.texts), c.body.size());

    // Read back: the same texts without the trailing empty ones.
    std::vector<std::string> read = texts_of({"old"});
    LcfReader reader(c.body, "");
    ASSERT_TRUE(read_lcf_sparse_text_list(read, reader, static_cast<std::int64_t>(c.body.size())));
    std::vector<std::string> expected_texts = c.texts;
    while (!expected_texts.empty() && expected_texts.back().empty()) expected_texts.pop_back();
    EXPECT_EQ(read, expected_texts);
  }
}

TEST(SaveSparseTextList, LengthsAreMeasuredAfterEncoding) {
  const std::vector<std::string> texts = texts_of({"", "\xE3\x81\x82"});  // HIRAGANA A
  // The character is three bytes in UTF-8 but two in 932, so the stored length must be 2. Sizing
  // with a writer of another encoding would give a different body size.
  const Bytes body = written("932", [&](LcfWriter& w) { write_sparse_text_list(w, texts); });
  EXPECT_EQ(body, (Bytes{0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0x02, 0x82, 0xA0}));
  EXPECT_EQ(sparse_text_list_lcf_size(LcfWriter(false, "932"), texts), body.size());

  std::vector<std::string> read;
  LcfReader reader(body, "932");
  ASSERT_TRUE(read_lcf_sparse_text_list(read, reader, static_cast<std::int64_t>(body.size())));
  EXPECT_EQ(read, texts);
}

TEST(SaveSparseTextList, ReadingDamagedLists) {
  constexpr std::size_t kCap = limits::kMaxIndexedStrings;
  struct Case {
    const char* name;
    Bytes data;
    std::int64_t size;
    std::vector<std::string> texts;
    std::size_t end;
  };
  // The expected result for the huge skip: the first text followed by empty ones up to the cap.
  std::vector<std::string> capped(kCap);
  capped[0] = "a";
  // 82 80 80 80 80 00 is 2 * 2^35, above the marker range, so it adds no entry. The next row has
  // ten continuation bytes, too many for a number, and adds one empty text. In the last row 90 80
  // 80 80 00 is 2^32, which asks for 2^35 - 2^32 empty texts.
  const Case cases[] = {
      {"a length of 0 is an empty text", {0x00, 0x01, 0x62}, 3, texts_of({"", "b"}), 3},
      {"numbers above 2^35 add nothing", {0x82, 0x80, 0x80, 0x80, 0x80, 0x00, 0x01, 0x62}, 8, texts_of({"b"}), 8},
      {"an over-long number adds one empty text",
       {0x81, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00, 0x01, 0x62}, 13, texts_of({"", "b"}), 13},
      {"stops at the chunk's end", {0x01, 0x61, 0x01, 0x62}, 2, texts_of({"a"}), 2},
      {"a size past the data stops at its end", {0x01, 0x61}, 100, texts_of({"a"}), 2},
      // 2^35 - 2^32 empty texts asked for: the list stops at the cap, and
      // entries beyond it are dropped.
      {"a huge skip is capped", {0x01, 0x61, 0x90, 0x80, 0x80, 0x80, 0x00, 0x01, 0x62}, 9, capped, 9},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LcfReader reader(c.data, "");
    std::vector<std::string> texts;
    ASSERT_TRUE(read_lcf_sparse_text_list(texts, reader, c.size));
    EXPECT_EQ(texts, c.texts);
    // The reader must end at the chunk's end, or at the data's end if that comes first, even where
    // entries were dropped.
    EXPECT_EQ(reader.position(), c.end);
  }

  // A text or a number cut off by the end of the data fails.
  const Bytes past_data{0x01, 0x61, 0x05, 0x62};
  LcfReader past(past_data, "");
  std::vector<std::string> texts;
  // The second length asks for 5 bytes at position 3, where one is left.
  EXPECT_EQ(read_lcf_sparse_text_list(texts, past, 4).error(), (LcfError{LcfError::Eof{3, 5}}));
  const Bytes cut_data{0x01, 0x61, 0xFF};
  LcfReader cut(cut_data, "");
  EXPECT_EQ(read_lcf_sparse_text_list(texts, cut, 3).error(), (LcfError{LcfError::Ber{3}}));
}

}  // namespace
}  // namespace corvalen::lcf
