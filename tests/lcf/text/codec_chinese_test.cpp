// gb18030, GBK and Big5: every index entry both ways, and the four-byte
// ranges of gb18030 across the BMP (sampled beyond it).
#include <gtest/gtest.h>

#include <string>

#include "lcf/text/codec/indexes.hpp"
#include "lcf/text/codec/text_codec.hpp"
#include "support/lcf/multi_byte_checks.hpp"

namespace corvalen::lcf::codec {
namespace {

using test::decode;
using test::encode;
using test::utf8;
using enum EncodingId;

std::string bytes(std::initializer_list<unsigned> values) {
  std::string out;
  for (unsigned v : values) out.push_back(static_cast<char>(v));
  return out;
}

std::string gb18030_two_bytes(unsigned pointer) {
  const unsigned trail = pointer % 190;
  return bytes({pointer / 190 + 0x81, trail + (trail < 0x3F ? 0x40 : 0x41)});
}

std::string gb18030_four_bytes(std::uint32_t pointer) {
  return bytes({pointer / 12600 + 0x81, pointer / 1260 % 10 + 0x30, pointer / 10 % 126 + 0x81, pointer % 10 + 0x30});
}

// The code point of a four-byte pointer by a linear walk of the ranges.
char32_t ranges_code_point(std::uint32_t pointer) {
  if (pointer == 7457) return 0xE7C7;
  const index::Gb18030Range* last = nullptr;
  for (const auto& range : index::gb18030_ranges) {
    if (range.pointer > pointer) break;
    last = &range;
  }
  return last->code_point + pointer - last->pointer;
}

TEST(CodecChinese, EveryGb18030PointerDecodesInBothEncodings) {
  for (unsigned pointer = 0; pointer < index::gb18030.size(); ++pointer) {
    const std::string text = utf8(index::gb18030[pointer]);
    EXPECT_EQ(decode(Gb18030, gb18030_two_bytes(pointer)), text) << pointer;
    EXPECT_EQ(decode(Gbk, gb18030_two_bytes(pointer)), text) << pointer;
  }
}

TEST(CodecChinese, EveryGb18030CodePointEncodesToItsFirstPointer) {
  for (const auto& [cp, pointer] : test::expected_pointers(index::gb18030)) {
    const std::string text = utf8(cp);
    EXPECT_EQ(encode(Gb18030, text), gb18030_two_bytes(pointer)) << std::hex << static_cast<std::uint32_t>(cp);
    // GBK writes the euro sign as the single byte 0x80.
    EXPECT_EQ(encode(Gbk, text), cp == 0x20AC ? "\x80" : gb18030_two_bytes(pointer)) << std::hex << static_cast<std::uint32_t>(cp);
  }
}

// Each pointer the ranges give a BMP code point reads and writes as its
// four bytes (GBK refuses them all), save U+E5E5 which no encoder writes.
TEST(CodecChinese, FourByteRangesAcrossTheBmp) {
  for (std::uint32_t pointer = 0; pointer <= 39419; ++pointer) {
    const char32_t cp = ranges_code_point(pointer);
    const std::string four = gb18030_four_bytes(pointer);
    const std::string text = utf8(cp);
    EXPECT_EQ(decode(Gb18030, four), text) << pointer;
    EXPECT_EQ(encode(Gb18030, text), cp == 0xE5E5 ? std::nullopt : std::optional(four)) << pointer;
    EXPECT_EQ(encode(Gbk, text), std::nullopt) << pointer;
  }
}

TEST(CodecChinese, FourByteRangesBeyondTheBmp) {
  for (std::uint32_t pointer = 189000; pointer <= 1237575; pointer += pointer < 1237000 ? 997 : 1) {
    const char32_t cp = 0x10000 + pointer - 189000;
    const std::string four = gb18030_four_bytes(pointer);
    EXPECT_EQ(decode(Gb18030, four), utf8(cp)) << pointer;
    EXPECT_EQ(encode(Gb18030, utf8(cp)), four) << pointer;
  }
  // The pointers between and after the ranges are errors; the last three
  // bytes are read again (a digit, then a lead byte with a digit).
  for (const std::uint32_t pointer : {39420u, 100000u, 188999u, 1237576u, 1587599u}) {
    const std::string four = gb18030_four_bytes(pointer);
    EXPECT_EQ(decode(Gb18030, four), "\uFFFD" + four.substr(1, 1) + "\uFFFD") << pointer;
  }
}

std::string big5_bytes(unsigned pointer) {
  const unsigned trail = pointer % 157;
  return bytes({pointer / 157 + 0x81, trail + (trail < 0x3F ? 0x40 : 0x62)});
}

TEST(CodecChinese, EveryBig5PointerDecodes) {
  for (unsigned pointer = 0; pointer < index::big5.size(); ++pointer) {
    const char32_t cp = index::big5[pointer];
    if (cp != 0) {
      EXPECT_EQ(decode(Big5, big5_bytes(pointer)), utf8(cp)) << pointer;
    }
  }
  // Four pointers hold no index entry but a letter and a combining mark.
  EXPECT_EQ(decode(Big5, big5_bytes(1133)), utf8(U"\u00CA\u0304"));
  EXPECT_EQ(decode(Big5, big5_bytes(1135)), utf8(U"\u00CA\u030C"));
  EXPECT_EQ(decode(Big5, big5_bytes(1164)), utf8(U"\u00EA\u0304"));
  EXPECT_EQ(decode(Big5, big5_bytes(1166)), utf8(U"\u00EA\u030C"));
}

TEST(CodecChinese, EveryBig5CodePointEncodesToTheStandardPointer) {
  // No HKSCS pointers (leads below 0xA1); six code points take their last.
  constexpr unsigned kFirstNonHkscs = (0xA1 - 0x81) * 157;
  const auto expected = test::expected_pointers(
      index::big5, [](unsigned pointer) { return pointer >= kFirstNonHkscs; }, U"\u2550\u255E\u2561\u256A\u5341\u5345");
  for (const auto& [cp, pointer] : expected) {
    EXPECT_EQ(encode(Big5, utf8(cp)), big5_bytes(pointer)) << std::hex << static_cast<std::uint32_t>(cp);
  }
  for (unsigned pointer = 0; pointer < kFirstNonHkscs; ++pointer) {
    const char32_t cp = index::big5[pointer];
    if (cp != 0 && !expected.contains(cp)) {
      EXPECT_EQ(encode(Big5, utf8(cp)), std::nullopt) << std::hex << static_cast<std::uint32_t>(cp);
    }
  }
}

}  // namespace
}  // namespace corvalen::lcf::codec
