/*
 * Checks the bytes that LcfWriter and the free chunk writers produce, and that the size functions
 * predict them. A chunk is a BER id, a BER length and then the body, so the size of a body has to
 * be known before it goes out. Several tests therefore measure first, write second and compare
 * both results with a literal byte table. Two of them also hand the bytes to LcfReader, which is
 * given the same encoding name as the writer.
 */
#include "lcf/propagate.hpp"
#include "lcf/reader/lcf_writer.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "lcf/reader/lcf_reader.hpp"

namespace corvalen::lcf {
namespace {

// Collects what one callback writes on a fresh writer. The bytes are moved out through the rvalue
// call, so the writer is spent afterwards and must not leave this function.
Bytes written(bool engine_2003, std::string_view encoding, const std::function<void(LcfWriter&)>& write) {
  LcfWriter writer(engine_2003, encoding);
  write(writer);
  return std::move(writer).into_bytes();
}

TEST(LcfWriterBer, ShortestForms) {
  struct Case {
    std::uint32_t value;
    Bytes bytes;
  };
  // BER numbers carry seven bits per byte, high group first, with the top bit set on a byte that
  // has a successor. 16384 is 1 * 128 * 128, hence 81 80 00. The values sit on both sides of the
  // steps in length. 32 bits need five bytes, the first holding just the top four bits: 8F.
  const Case cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x81, 0x00}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x81, 0x80, 0x00}},
      {2097151, {0xFF, 0xFF, 0x7F}},
      {2097152, {0x81, 0x80, 0x80, 0x00}},
      {268435455, {0xFF, 0xFF, 0xFF, 0x7F}},
      {268435456, {0x81, 0x80, 0x80, 0x80, 0x00}},
      {4294967295u, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},  // also -1 in a signed field
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const Bytes bytes = written(false, "", [&](LcfWriter& w) { w.write_ber(c.value); });
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(ber_length(c.value), bytes.size());
    LcfReader reader(bytes, "");
    EXPECT_EQ(reader.read_ber(), c.value);
    // A matching value alone would not reveal leftover bytes, so the reader must also stand at the
    // end.
    EXPECT_TRUE(reader.at_end());
  }
}

// A body written first gets its BER length put in front of it, also when
// the length takes several bytes and when bodies nest.
TEST(LcfWriterBer, SizedBodyHasItsLengthInFront) {
  // These lengths need prefixes of one, one, two, two and three bytes, so the room in front of the
  // body differs between runs.
  for (const std::uint32_t length : {0u, 127u, 128u, 16383u, 16384u}) {
    SCOPED_TRACE(length);
    const Bytes body(length, 0xAB);
    const Bytes bytes = written(false, "", [&](LcfWriter& w) {
      w.write_byte(0x11);
      // The outer body holds the inner length, the inner body and the 0x22 byte. The 0x11 written
      // before it must stay in front and is not counted.
      w.write_sized([&] {
        w.write_sized([&] { w.write_bytes(body); });
        w.write_byte(0x22);
      });
    });
    Bytes expected{0x11};
    const auto append_ber = [&](std::uint32_t value) {
      const Bytes ber = written(false, "", [&](LcfWriter& w) { w.write_ber(value); });
      expected.insert(expected.end(), ber.begin(), ber.end());
    };
    // For a length of 128 the inner prefix takes 2 bytes, the body 128 and the 0x22 byte 1. The
    // outer length is then 131, written as 81 03.
    append_ber(ber_length(length) + length + 1);
    append_ber(length);
    expected.insert(expected.end(), body.begin(), body.end());
    expected.push_back(0x22);
    EXPECT_EQ(bytes, expected);
  }
}

// Flags in a plain array: std::vector<bool> is packed and gives no span.
struct Flags {
  // The list may hold at most 16 entries, the room in the array; positions it does not reach stay
  // false. An empty pair of braces in the tables below also lands here and gives size 0.
  Flags(std::initializer_list<bool> list) : size(list.size()) { std::copy(list.begin(), list.end(), values.begin()); }
  // Starts from an empty list and sets the size by hand, so count is bound by the same 16 entries.
  static Flags repeated(std::size_t count, bool value) {
    Flags flags{};
    flags.size = count;
    std::fill_n(flags.values.begin(), count, value);
    return flags;
  }
  // The span points into this object, which therefore has to outlive it.
  std::span<const bool> span() const { return {values.data(), size}; }
  std::array<bool, 16> values{};
  std::size_t size;
};

TEST(LcfWriterFlags, PackingFollowsTheMaskAndTheEngine) {
  struct Case {
    const char* label;
    Flags flags;
    Flags only_2003;
    bool engine_2003;
    Bytes bytes;
  };
  // Sized from the mask constant itself, so the picture rows follow its length.
  // MasksOfTheSavedFlagsRecords pins that length at 7.
  const Flags picture = Flags::repeated(kSavePictureFlags2003Only.size(), true);
  // A true mask entry marks a flag that only a 2003 writer emits, and kept flags are packed from
  // the lowest bit up. With flags 1 0 1 1 and mask 0 1 1 0, the other engine keeps flags 0 and 3,
  // which become bits 0 and 1: 03. The 2003 writer keeps all four and sets bits 0, 2 and 3: 0D.
  const Case cases[] = {
      {"9 flags, mask without 2003-only flags", Flags::repeated(9, true), Flags::repeated(9, false), false, {0xFF, 0x01}},
      {"the same on a 2003 writer", Flags::repeated(9, true), Flags::repeated(9, false), true, {0xFF, 0x01}},
      {"exactly 8 flags make one byte", {1, 0, 0, 0, 0, 0, 0, 1}, Flags::repeated(8, false), false, {0x81}},
      {"no flags", {}, {}, true, {}},
      {"picture flags without 2003", Flags::repeated(7, true), picture, false, {}},
      {"picture flags 0 and 2 on 2003", {1, 0, 1, 0, 0, 0, 0}, picture, true, {0x05}},
      {"2003-only flags are left out and the rest close up", {1, 0, 1, 1}, {0, 1, 1, 0}, false, {0x03}},
      {"2003 writer keeps them", {1, 0, 1, 1}, {0, 1, 1, 0}, true, {0x0D}},
      {"flags beyond the mask are not written", {0, 1, 1}, {0, 0}, true, {0x02}},
      {"mask entries beyond the flags change nothing", {1}, {0, 0, 0}, true, {0x01}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LcfWriter writer(c.engine_2003, "");
    EXPECT_EQ(writer.flag_bits_length(c.flags.span(), c.only_2003.span()), c.bytes.size());
    // Id 3 and a body length below 128 take one byte each, hence the 2. With no flag bytes to
    // write, the header is still counted.
    EXPECT_EQ(flags_chunk_size(writer, 3, c.flags.span(), c.only_2003.span()), 2 + c.bytes.size());
    writer.write_flag_bits(c.flags.span(), c.only_2003.span());
    EXPECT_EQ(std::move(writer).into_bytes(), c.bytes);
  }
}

TEST(LcfWriterFlags, MasksOfTheSavedFlagsRecords) {
  struct Case {
    std::span<const bool> mask;
    std::size_t flags;
    bool only_2003;
  };
  // The picture mask is the one here with true entries, so a writer for the other engine drops all
  // seven picture flags. The remaining masks are false throughout, which lets their flags out on
  // either engine.
  const Case cases[] = {
      {kSavePictureFlags2003Only, 7, true},
      {kSaveSystemManiacMessageHookFlags2003Only, 4, false},
      {kSaveCExtWindowFlags2003Only, 2, false},
      {kSaveCExtTextFlags2003Only, 4, false},
      {kSaveMapEventBaseCExtEventRuntimeFlags2003Only, 1, false},
      {kSaveEventExecFrameCExtFrameRuntimeFlags2003Only, 1, false},
      {kSaveEventExecStateCExtStateRuntimeFlags2003Only, 20, false},
  };
  for (const auto& c : cases) {
    // The length matters as much as the entries: flags beyond the mask are not written, so a mask
    // that is too short would lose flags silently.
    EXPECT_EQ(c.mask.size(), c.flags);
    for (bool entry : c.mask) EXPECT_EQ(entry, c.only_2003);
  }
}

TEST(LcfWriterChunks, MusicRecord) {
  // Name "Town", volume 80; fade-in 0, tempo 100 and balance 50 are the
  // defaults and are left out.
  LcfWriter writer(false, "");
  // The text takes 1 + 1 + 4 bytes and the integer 1 + 1 + 1. The last 1 is the zero byte that
  // ends the record, which makes 10.
  const std::uint32_t size = text_chunk_size(writer, 1, "Town") + int_chunk_size(3, 80) + 1;
  write_text_chunk(writer, 1, "Town");
  write_int_chunk(writer, 3, 80);
  writer.write_byte(0);
  EXPECT_EQ(size, 10u);
  EXPECT_EQ(std::move(writer).into_bytes(), (Bytes{0x01, 0x04, 'T', 'o', 'w', 'n', 0x03, 0x01, 0x50, 0x00}));
}

TEST(LcfWriterChunks, EachFormHasItsBytesAndSize) {
  struct Case {
    const char* label;
    // The writer is passed in because the length of a text depends on its encoding; the other
    // forms ignore it.
    std::function<std::uint32_t(const LcfWriter&)> size;
    std::function<void(LcfWriter&)> write;
    Bytes bytes;
  };
  static constexpr std::int16_t kShorts[] = {1, -2};
  static constexpr std::int32_t kInts[] = {0x01020304, -1};
  static constexpr std::uint8_t kBlob[] = {0, 9};
  const std::string long_text(200, 'a');
  // 200 is 1 * 128 + 72, so the length itself takes two bytes, 81 48.
  Bytes long_text_chunk = {0x05, 0x81, 0x48};
  long_text_chunk.insert(long_text_chunk.end(), long_text.begin(), long_text.end());
  // Integer bodies are BER numbers: 300 is 2 * 128 + 44, giving 82 2C under a length of 2, and -1
  // goes out as its 32-bit pattern in five bytes. Array elements are fixed-width and little-endian
  // instead, so -2 becomes FE FF. The header row subtracts the 130 body bytes that it does not
  // write, leaving one byte of id and two of length.
  const Case cases[] = {
      {"integer", [](const LcfWriter&) { return int_chunk_size(2, 300); },
       [](LcfWriter& w) { write_int_chunk(w, 2, 300); }, {0x02, 0x02, 0x82, 0x2C}},
      {"negative integer", [](const LcfWriter&) { return int_chunk_size(2, -1); },
       [](LcfWriter& w) { write_int_chunk(w, 2, -1); }, {0x02, 0x05, 0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
      {"id of two bytes", [](const LcfWriter&) { return int_chunk_size(200, 0); },
       [](LcfWriter& w) { write_int_chunk(w, 200, 0); }, {0x81, 0x48, 0x01, 0x00}},
      {"true flag", [](const LcfWriter&) { return flag_chunk_size(4); },
       [](LcfWriter& w) { write_flag_chunk(w, 4, true); }, {0x04, 0x01, 0x01}},
      {"false flag", [](const LcfWriter&) { return flag_chunk_size(4); },
       [](LcfWriter& w) { write_flag_chunk(w, 4, false); }, {0x04, 0x01, 0x00}},
      {"empty text", [](const LcfWriter& w) { return text_chunk_size(w, 1, ""); },
       [](LcfWriter& w) { write_text_chunk(w, 1, ""); }, {0x01, 0x00}},
      {"long text", [&](const LcfWriter& w) { return text_chunk_size(w, 5, long_text); },
       [&](LcfWriter& w) { write_text_chunk(w, 5, long_text); }, long_text_chunk},
      {"byte array", [](const LcfWriter&) { return bytes_chunk_size(6, kBlob); },
       [](LcfWriter& w) { write_bytes_chunk(w, 6, kBlob); }, {0x06, 0x02, 0x00, 0x09}},
      {"16-bit array", [](const LcfWriter&) { return i16_array_chunk_size(7, kShorts); },
       [](LcfWriter& w) { write_i16_array_chunk(w, 7, kShorts); }, {0x07, 0x04, 0x01, 0x00, 0xFE, 0xFF}},
      {"32-bit array", [](const LcfWriter&) { return i32_array_chunk_size(8, kInts); },
       [](LcfWriter& w) { write_i32_array_chunk(w, 8, kInts); },
       {0x08, 0x08, 0x04, 0x03, 0x02, 0x01, 0xFF, 0xFF, 0xFF, 0xFF}},
      {"nested record header", [](const LcfWriter&) { return chunk_size(9, 130) - 130; },
       [](LcfWriter& w) { write_chunk_header(w, 9, 130); }, {0x09, 0x81, 0x02}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    LcfWriter writer(false, "");
    const auto size = c.size(writer);
    c.write(writer);
    const Bytes bytes = std::move(writer).into_bytes();
    EXPECT_EQ(bytes, c.bytes);
    EXPECT_EQ(size, bytes.size());
  }
}

TEST(LcfWriterChunks, ReadBackThroughTheReader) {
  static constexpr std::int16_t kShorts[] = {-32768, 32767};
  // The minimum is spelled as a subtraction because 2147483648 does not fit a 32-bit int literal.
  static constexpr std::int32_t kInts[] = {-2147483647 - 1, 2147483647};
  static constexpr std::uint8_t kBlob[] = {0xFF, 0x00};
  static constexpr bool kFlags[] = {true, false, true};
  static constexpr bool kMask[] = {false, false, false};
  LcfWriter writer(true, "932");
  write_int_chunk(writer, 1, -123456);
  write_flag_chunk(writer, 2, true);
  write_text_chunk(writer, 3, "\u52c7\u8005");
  write_bytes_chunk(writer, 4, kBlob);
  write_i16_array_chunk(writer, 5, kShorts);
  write_i32_array_chunk(writer, 6, kInts);
  write_flags_chunk(writer, 7, kFlags, kMask);
  // A zero where the next id would stand ends the record. The reader has to consume it too, or
  // at_end() below would be false.
  writer.write_byte(0);
  const Bytes bytes = std::move(writer).into_bytes();

  std::int32_t number = 0;
  bool flag = false;
  std::string text;
  Bytes blob;
  std::vector<std::int16_t> shorts;
  std::vector<std::int32_t> ints;
  Bytes packed_flags;
  std::vector<std::int32_t> seen;
  // Called by read_lcf_chunks with the id and size of a chunk. The id is recorded before the
  // switch, so a wrong order or an unexpected id shows up in seen. Results go into captured
  // locals, which leaves the record argument unused.
  auto read_field = [&](int&, std::int32_t id, std::int64_t size, LcfReader& reader) -> LcfResult<bool> {
    seen.push_back(id);
    LcfResult<void> read;
    switch (id) {
      case 1: read = read_lcf_int_field(number, reader, size); break;
      case 2: read = read_lcf_bool_field(flag, reader, size); break;
      case 3: read = read_lcf_string_field(text, reader, size); break;
      case 4: read = read_lcf_bytes_field(blob, reader, size); break;
      case 5: read = read_lcf_i16_array_field(shorts, reader, size); break;
      case 6: read = read_lcf_i32_array_field(ints, reader, size); break;
      case 7: read = read_lcf_bytes_field(packed_flags, reader, size); break;
      default: return false;
    }
    CORVALEN_RETURN_IF_ERROR(read);
    return true;
  };
  LcfReader reader(bytes, "932");
  int record = 0;
  ASSERT_TRUE(read_lcf_chunks(record, read_field, reader));
  EXPECT_TRUE(reader.at_end());
  EXPECT_EQ(seen, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7}));
  EXPECT_EQ(number, -123456);
  EXPECT_TRUE(flag);
  EXPECT_EQ(text, "\u52c7\u8005");
  EXPECT_EQ(shorts, (std::vector<std::int16_t>{-32768, 32767}));
  EXPECT_EQ(ints, (std::vector<std::int32_t>{-2147483647 - 1, 2147483647}));
  EXPECT_EQ(blob, (Bytes{0xFF, 0x00}));
  // The flags were written packed but are read as raw bytes: true, false, true sets bits 0 and 2,
  // which is 05.
  EXPECT_EQ(packed_flags, Bytes{0x05});
}

TEST(LcfWriterText, MeasuredAndWrittenInTheEncoding) {
  struct Case {
    const char* encoding;
    std::string_view text;
    Bytes bytes;
  };
  // The same character is three bytes in UTF-8 and two in code page 932, and an empty encoding
  // name gives the UTF-8 bytes. In the 1252 row five bytes of input shrink to two.
  const Case cases[] = {
      {"", "\u3042", {0xE3, 0x81, 0x82}},
      {"utf-8", "\u3042", {0xE3, 0x81, 0x82}},
      {"932", "\u3042", {0x82, 0xA0}},
      {"1252", "\u00e9\u3042", {0xE9, '?'}},  // a character 1252 lacks becomes "?"
      {"932", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.encoding);
    LcfWriter writer(false, c.encoding);
    // Lengths count encoded bytes, not input bytes. A chunk length taken from the UTF-8 input
    // would not match the body that follows.
    EXPECT_EQ(writer.text_length(c.text), c.bytes.size());
    EXPECT_EQ(text_chunk_size(writer, 1, c.text), 2 + c.bytes.size());
    writer.write_string(c.text);
    EXPECT_EQ(std::move(writer).into_bytes(), c.bytes);
  }
  // An unknown encoding name still yields a usable object; the recognised field is where a caller
  // can tell.
  EXPECT_FALSE(LcfWriter(false, "no-such-encoding").encoding().recognised);
}

}  // namespace
}  // namespace corvalen::lcf
