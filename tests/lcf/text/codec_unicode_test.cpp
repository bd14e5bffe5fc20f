// UTF-8, UTF-16LE/BE and replacement: decoding with and without fatal
// errors, and their encoders, which all write UTF-8.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lcf/text/codec/text_codec.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::lcf::codec {
namespace {

using enum EncodingId;

// A std::string, so that the tables can join it to literals with +, which two plain literals do
// not allow.
const std::string kFffd = "\uFFFD";

// decoded is the result of lenient decoding; well_formed tells whether strict decoding must give
// the same text or none.
struct DecodeCase {
  std::vector<std::uint8_t> bytes;
  std::string decoded;
  bool well_formed;
};

// Runs each case through both decoders. Ill-formed input must still give text in the lenient one,
// while the strict one returns no value, not even the part before the error.
void check_decoding(EncodingId id, const std::vector<DecodeCase>& cases) {
  const Encoding& enc = encoding(id);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(enc.decode(c.bytes), c.decoded);
    const auto strict = enc.decode_strict(c.bytes);
    if (c.well_formed) {
      EXPECT_EQ(strict, c.decoded);
    } else {
      EXPECT_FALSE(strict);
    }
  }
}

TEST(CodecUnicode, Utf8ReplacesEachMaximalIllFormedSubpart) {
  // A sequence cut short gives one U+FFFD for the bytes that could still have begun a character:
  // E2 82 before another E2 is one error. In E0 80 AF the 80 may not follow E0, so E0 ends alone
  // and the two bytes after it are errors of their own, three in all.
  check_decoding(Utf8, {
      {{}, "", true},
      {{0xEF, 0xBB, 0xBF, 'a'}, "\uFEFF" "a", true},  // no byte-order-mark handling
      {{0xF0, 0x9F, 0x98, 0x80, 0xF4, 0x8F, 0xBF, 0xBF}, "\U0001F600\U0010FFFF", true},
      {{0x80, 'a', 0xBF}, kFffd + "a" + kFffd, false},
      {{0xC0, 0xAF}, kFffd + kFffd, false},                     // overlong '/'
      {{0xE0, 0x80, 0xAF}, kFffd + kFffd + kFffd, false},       // overlong, 3 bytes
      {{0xED, 0xA0, 0x80}, kFffd + kFffd + kFffd, false},       // U+D800
      {{0xF4, 0x90, 0x80, 0x80}, kFffd + kFffd + kFffd + kFffd, false},  // beyond U+10FFFF
      {{'a', 0xE2, 0x82}, "a" + kFffd, false},                  // truncated at the end
      {{0xF0, 0x9F, 0x98, 'a'}, kFffd + "a", false},            // truncated mid-text
      {{0xE2, 0x82, 0xE2, 0x82, 0xAC}, kFffd + "\u20AC", false},
  });
}

// Writes code units as they are, without checking surrogates, so that the cases can hold unpaired
// ones. 0xD83D becomes D8 3D in big-endian order and 3D D8 in little-endian order.
std::vector<std::uint8_t> utf16(bool big_endian, std::initializer_list<char16_t> units) {
  std::vector<std::uint8_t> bytes;
  for (char16_t u : units) {
    const auto high = static_cast<std::uint8_t>(u >> 8);
    const auto low = static_cast<std::uint8_t>(u & 0xFF);
    bytes.push_back(big_endian ? high : low);
    bytes.push_back(big_endian ? low : high);
  }
  return bytes;
}

TEST(CodecUnicode, Utf16PairsSurrogatesAndReportsUnpairedOnesAndOddLengths) {
  for (const bool big_endian : {false, true}) {
    SCOPED_TRACE(big_endian ? "UTF-16BE" : "UTF-16LE");
    const auto units = [&](std::initializer_list<char16_t> list) { return utf16(big_endian, list); };
    // Three bytes: a whole unit and half of one. The lone byte at the end is an error, but the "a"
    // before it is kept.
    auto odd = units({'a'});
    odd.push_back(0x42);
    // A lead surrogate still waiting for its partner when half a unit ends the input.
    auto lead_then_odd = units({0xD83D});
    lead_then_odd.push_back(0x42);
    // A unit that fails to complete a pair is not swallowed with the lead: after 0xD83D the "a" is
    // still decoded, and a second 0xD83D can begin a pair of its own.
    check_decoding(big_endian ? Utf16Be : Utf16Le, {
        {{}, "", true},
        {units({0xFEFF, 'a', 0x00E9, 0xFFFF}), "\uFEFF" "a\u00E9\uFFFF", true},
        {units({0xD83D, 0xDE00, 0xDBFF, 0xDFFF}), "\U0001F600\U0010FFFF", true},
        {units({0xD83D}), kFffd, false},
        {units({0xD83D, 'a'}), kFffd + "a", false},
        {units({0xD83D, 0xD83D, 0xDE00}), kFffd + "\U0001F600", false},
        {units({0xDE00, 0xD83D}), kFffd + kFffd, false},
        {units({'a', 0xDE00, 'b'}), "a" + kFffd + "b", false},
        {{0x42}, kFffd, false},
        {odd, "a" + kFffd, false},
        {lead_then_odd, kFffd, false},  // one error for both at the end
    });
  }
}

TEST(CodecUnicode, ReplacementDecodesAnyInputToOneError) {
  // The error count does not grow with the length: seven bytes give one U+FFFD, as one byte does.
  // Empty input has no error and passes strict decoding.
  check_decoding(Replacement, {
      {{}, "", true},
      {{'a'}, kFffd, false},
      {{0x1B, '$', ')', 'C', 0x0E, 0x21, 0x21}, kFffd, false},
  });
}

TEST(CodecUnicode, Utf16AndReplacementEncodersWriteUtf8) {
  const std::string text = "a\u00E9\U0001F600";
  for (const EncodingId id : {Utf8, Utf16Le, Utf16Be, Replacement}) {
    const Encoding& enc = encoding(id);
    SCOPED_TRACE(enc.name());
    std::string out = "x";
    const auto step = enc.new_encoder().encode(text, out);
    EXPECT_EQ(out, "x" + text);
    EXPECT_EQ(step.consumed, text.size());
    EXPECT_FALSE(step.unmappable);
  }
}

TEST(CodecUnicode, Utf8EncoderWritesIllFormedInputAsReplacement) {
  // Eight bytes with five errors: one for FF, one for the cut-off E2 82, and three for ED A0 80,
  // because A0 may not follow ED. The literal is split to keep "b" out of the hex escape.
  const std::string text = "a\xFF\xE2\x82" "b\xED\xA0\x80";
  std::string out;
  const auto step = encoding(Utf8).new_encoder().encode(text, out);
  EXPECT_EQ(out, "a" + kFffd + kFffd + "b" + kFffd + kFffd + kFffd);
  EXPECT_EQ(step.consumed, text.size());
  EXPECT_FALSE(step.unmappable);
}

}  // namespace
}  // namespace corvalen::lcf::codec
