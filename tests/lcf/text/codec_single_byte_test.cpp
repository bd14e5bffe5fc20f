// The single-byte encodings and x-user-defined, checked entry by entry
// against the index tables.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "lcf/text/codec/indexes.hpp"
#include "lcf/text/codec/text_codec.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::lcf::codec {
namespace {

using enum EncodingId;
using Index = std::array<std::uint16_t, 128>;

// x-user-defined follows a formula, so its table is computed here in the same shape as the others:
// byte 0x80 + i stands for U+F780 + i, which takes 0x80 to U+F780 and 0xFF to U+F7FF.
constexpr Index kXUserDefined = [] {
  Index index{};
  for (std::size_t i = 0; i < index.size(); ++i) index[i] = static_cast<std::uint16_t>(0xF780 + i);
  return index;
}();

struct SingleByte {
  EncodingId id;
  // A reference, so a row does not copy its 128 entries; entry i belongs to byte 0x80 + i.
  const Index& index;
};

// Iso8859_8 and Iso8859_8I share one table, since they map bytes alike and differ only in their id
// and name.
const SingleByte kSingleByte[] = {
    {Ibm866, index::ibm866},
    {Iso8859_2, index::iso_8859_2},
    {Iso8859_3, index::iso_8859_3},
    {Iso8859_4, index::iso_8859_4},
    {Iso8859_5, index::iso_8859_5},
    {Iso8859_6, index::iso_8859_6},
    {Iso8859_7, index::iso_8859_7},
    {Iso8859_8, index::iso_8859_8},
    {Iso8859_8I, index::iso_8859_8},
    {Iso8859_10, index::iso_8859_10},
    {Iso8859_13, index::iso_8859_13},
    {Iso8859_14, index::iso_8859_14},
    {Iso8859_15, index::iso_8859_15},
    {Iso8859_16, index::iso_8859_16},
    {Koi8R, index::koi8_r},
    {Koi8U, index::koi8_u},
    {Macintosh, index::macintosh},
    {Windows874, index::windows_874},
    {Windows1250, index::windows_1250},
    {Windows1251, index::windows_1251},
    {Windows1252, index::windows_1252},
    {Windows1253, index::windows_1253},
    {Windows1254, index::windows_1254},
    {Windows1255, index::windows_1255},
    {Windows1256, index::windows_1256},
    {Windows1257, index::windows_1257},
    {Windows1258, index::windows_1258},
    {XMacCyrillic, index::x_mac_cyrillic},
    {XUserDefined, kXUserDefined},
};

std::string utf8(char32_t cp) {
  std::string out;
  append_utf8(out, cp);
  return out;
}

std::span<const std::uint8_t> bytes_of(const std::string& text) { return as_bytes(text); }

TEST(CodecSingleByte, AsciiBytesDecodeAndEncodeAsThemselves) {
  std::string ascii;
  // All 128 values are included, NUL and the other control characters too, so the text must be
  // handled by its length and not as a C string.
  for (int b = 0; b < 0x80; ++b) ascii.push_back(static_cast<char>(b));
  for (const auto& [id, index] : kSingleByte) {
    const Encoding& enc = encoding(id);
    SCOPED_TRACE(enc.name());
    EXPECT_EQ(enc.decode(bytes_of(ascii)), ascii);
    std::string out;
    const auto step = enc.new_encoder().encode(ascii, out);
    EXPECT_EQ(out, ascii);
    EXPECT_EQ(step.consumed, ascii.size());
    EXPECT_FALSE(step.unmappable);
  }
}

TEST(CodecSingleByte, EveryIndexEntryDecodesAndEncodesBackToItsFirstPointer) {
  for (const auto& [id, index] : kSingleByte) {
    const Encoding& enc = encoding(id);
    SCOPED_TRACE(enc.name());
    for (std::size_t pointer = 0; pointer < index.size(); ++pointer) {
      SCOPED_TRACE(pointer);
      // The tables cover only the upper half, hence the offset: pointer 0x25 is byte 0xA5.
      const std::uint8_t byte = static_cast<std::uint8_t>(0x80 + pointer);
      const std::span<const std::uint8_t> one(&byte, 1);
      const char32_t cp = index[pointer];
      // Zero marks a byte without a character. Plain decoding turns it into one U+FFFD, strict
      // decoding gives no result, and there is nothing to encode back.
      if (cp == 0) {
        EXPECT_EQ(enc.decode(one), utf8(kReplacementCharacter));
        EXPECT_FALSE(enc.decode_strict(one));
        continue;
      }
      EXPECT_EQ(enc.decode(one), utf8(cp));
      EXPECT_EQ(enc.decode_strict(one), utf8(cp));
      // A table may hold a character twice, and the encoder must then choose the lowest byte. The
      // search needs no bound because index[pointer] itself matches, so first ends at pointer or
      // before it.
      std::size_t first = 0;
      while (index[first] != cp) ++first;
      std::string out;
      const auto step = enc.new_encoder().encode(utf8(cp), out);
      EXPECT_FALSE(step.unmappable);
      EXPECT_EQ(out, std::string(1, static_cast<char>(0x80 + first)));
    }
  }
}

TEST(CodecSingleByte, UnmappedBytesBecomeReplacementAndFailStrictDecode) {
  // The literal is split because a hex escape takes every hex digit after it: joined up, "c" and
  // "d" would become part of \xA5.
  const std::string text = "ab\xA5" "cd\xAE\xE0";  // 0xA5 and 0xAE are unmapped in ISO-8859-3
  const Encoding& enc = encoding(Iso8859_3);
  EXPECT_EQ(enc.decode(bytes_of(text)), "ab\uFFFD" "cd\uFFFD\u00E0");
  EXPECT_FALSE(enc.decode_strict(bytes_of(text)));
  EXPECT_EQ(enc.decode_strict(bytes_of("ab\xE0")), "ab\u00E0");
}

TEST(CodecSingleByte, EncoderStopsAtEachUnmappableCharacter) {
  const struct {
    EncodingId id;
    std::string_view text;
    std::string_view out;
    std::size_t consumed;
    std::optional<char32_t> unmappable;
  } cases[] = {
      {Windows1252, "", "", 0, std::nullopt},
      {Windows1252, "caf\u00E9 \u20AC", "caf\xE9 \x80", 9, std::nullopt},
      {Windows1252, "ab\u3042cd", "ab", 5, U'\u3042'},
      {Windows1252, "\U0001F600x", "", 4, U'\U0001F600'},
      {Windows1251, "\u0416\u00E9", "\xC6", 4, U'\u00E9'},
      {Iso8859_2, "x\u0141\u00E7\u0100", "x\xA3\xE7", 7, U'\u0100'},
      // Ill-formed UTF-8 reads as U+FFFD, which no single-byte encoding has.
      {Koi8R, "a\xFF" "b", "a", 2, U'\uFFFD'},
      {Koi8R, "a\xE2\x82" "b", "a", 3, U'\uFFFD'},
      {XUserDefined, "a\uF780\uF7FF\u0080", "a\x80\xFF", 9, U'\u0080'},
      {XUserDefined, "\uF800", "", 3, U'\uF800'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The text already in out must survive, since encode() appends.
    std::string out = "prefix:";
    const auto step = encoding(c.id).new_encoder().encode(c.text, out);
    EXPECT_EQ(out, "prefix:" + std::string(c.out));
    EXPECT_EQ(step.consumed, c.consumed);
    EXPECT_EQ(step.unmappable, c.unmappable);
  }
}

TEST(CodecSingleByte, EncoderResumesAfterTheReportedCharacter) {
  const std::string_view text = "\u00C5\u3042\u00E5\u3044!";
  auto encoder = encoding(Windows1252).new_encoder();
  std::string out;
  std::size_t pos = 0;
  while (true) {
    const auto step = encoder.encode(text.substr(pos), out);
    // The calls take 5, 5 and 1 bytes. As consumed covers the reported character, the next call
    // starts after it; otherwise the loop would meet the same character for ever.
    pos += step.consumed;
    if (!step.unmappable) break;
    out.push_back('?');
  }
  EXPECT_EQ(pos, text.size());
  EXPECT_EQ(out, "\xC5?\xE5?!");
}

TEST(CodecSingleByte, DecodesLongMixedText) {
  std::string text;
  std::string expected;
  // Each round adds 5 input bytes and 7 bytes of expected UTF-8, as both accented letters grow to
  // two bytes, so the output outgrows the input by 2000 bytes.
  for (int i = 0; i < 1000; ++i) {
    text += "Ab \xC4\xE9";
    expected += "Ab \u00C4\u00E9";
  }
  EXPECT_EQ(encoding(Windows1252).decode(bytes_of(text)), expected);
}

}  // namespace
}  // namespace corvalen::lcf::codec
