// Shift_JIS, EUC-JP and ISO-2022-JP: every index entry both ways, and the
// encoder behaviour the golden vectors cannot show (katakana folding, the
// ISO-2022-JP state between calls and around unmappable characters).
#include <gtest/gtest.h>

#include <array>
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

// EUC-JP and ISO-2022-JP reach the first 94 rows of index jis0208 only.
constexpr unsigned kRowsPointers = 94 * 94;

std::string two_bytes(unsigned lead, unsigned trail) {
  return {static_cast<char>(lead), static_cast<char>(trail)};
}

std::string shift_jis_bytes(unsigned pointer) {
  const unsigned lead = pointer / 188;
  const unsigned trail = pointer % 188;
  return two_bytes(lead + (lead < 0x1F ? 0x81 : 0xC1), trail + (trail < 0x3F ? 0x40 : 0x41));
}

std::string euc_jp_bytes(unsigned pointer) { return two_bytes(pointer / 94 + 0xA1, pointer % 94 + 0xA1); }

std::string iso_2022_jp_bytes(unsigned pointer) {
  return "\x1B$B" + two_bytes(pointer / 94 + 0x21, pointer % 94 + 0x21) + "\x1B(B";
}

TEST(CodecJapanese, EveryJis0208PointerDecodes) {
  for (unsigned pointer = 0; pointer < index::jis0208.size(); ++pointer) {
    const char32_t cp = index::jis0208[pointer];
    // Shift_JIS reads pointers 8836..10715 as the private use area.
    const char32_t user_defined = pointer >= 8836 && pointer <= 10715 ? 0xE000 - 8836 + pointer : 0;
    ASSERT_TRUE(cp == 0 || user_defined == 0) << pointer;
    if (cp != 0 || user_defined != 0) {
      EXPECT_EQ(decode(ShiftJis, shift_jis_bytes(pointer)), utf8(cp | user_defined)) << pointer;
    }
    if (cp != 0 && pointer < kRowsPointers) {
      EXPECT_EQ(decode(EucJp, euc_jp_bytes(pointer)), utf8(cp)) << pointer;
      EXPECT_EQ(decode(Iso2022Jp, iso_2022_jp_bytes(pointer)), utf8(cp)) << pointer;
    }
  }
}

TEST(CodecJapanese, EveryJis0212PointerDecodesInEucJp) {
  for (unsigned pointer = 0; pointer < index::jis0212.size(); ++pointer) {
    const char32_t cp = index::jis0212[pointer];
    if (cp != 0) {
      EXPECT_EQ(decode(EucJp, "\x8F" + euc_jp_bytes(pointer)), utf8(cp)) << pointer;
    }
  }
}

TEST(CodecJapanese, EveryJis0208CodePointEncodesToTheStandardPointer) {
  const auto first = test::expected_pointers(index::jis0208);
  // Shift_JIS passes over pointers 8272..8835 to the later duplicates.
  const auto shift_jis =
      test::expected_pointers(index::jis0208, [](unsigned pointer) { return pointer < 8272 || pointer > 8835; });
  ASSERT_EQ(shift_jis.size(), first.size());
  for (const auto& [cp, pointer] : first) {
    ASSERT_LT(pointer, kRowsPointers);
    const std::string text = utf8(cp);
    EXPECT_EQ(encode(EucJp, text), euc_jp_bytes(pointer)) << std::hex << static_cast<std::uint32_t>(cp);
    EXPECT_EQ(encode(Iso2022Jp, text), iso_2022_jp_bytes(pointer)) << std::hex << static_cast<std::uint32_t>(cp);
    EXPECT_EQ(encode(ShiftJis, text), shift_jis_bytes(shift_jis.at(cp))) << std::hex << static_cast<std::uint32_t>(cp);
  }
}

TEST(CodecJapanese, HalfWidthKatakana) {
  const auto first = test::expected_pointers(index::jis0208);
  for (unsigned i = 0; i < index::iso_2022_jp_katakana.size(); ++i) {
    const std::string text = utf8(0xFF61 + i);
    EXPECT_EQ(decode(ShiftJis, std::string(1, static_cast<char>(0xA1 + i))), text);
    EXPECT_EQ(decode(EucJp, two_bytes(0x8E, 0xA1 + i)), text);
    EXPECT_EQ(decode(Iso2022Jp, "\x1B(I" + std::string(1, static_cast<char>(0x21 + i))), text);
    EXPECT_EQ(encode(ShiftJis, text), std::string(1, static_cast<char>(0xA1 + i)));
    EXPECT_EQ(encode(EucJp, text), two_bytes(0x8E, 0xA1 + i));
    // ISO-2022-JP has no katakana state to write: the full-width form is written.
    EXPECT_EQ(encode(Iso2022Jp, text), iso_2022_jp_bytes(first.at(index::iso_2022_jp_katakana[i]))) << i;
  }
  // HALFWIDTH KATAKANA LETTER A and VOICED SOUND MARK: U+30A2 and U+309B.
  EXPECT_EQ(encode(Iso2022Jp, utf8(U"\uFF71\uFF9E")), "\x1B$B\x25\x22\x21\x2B\x1B(B");
}

TEST(CodecJapanese, Iso2022JpKeepsItsStateBetweenCalls) {
  auto encoder = encoding(Iso2022Jp).new_encoder();
  std::string out;
  EXPECT_FALSE(encoder.encode(utf8(U"\u3042"), out, false).unmappable);
  EXPECT_EQ(out, "\x1B$B\x24\x22");
  EXPECT_FALSE(encoder.encode(utf8(U"\u3044"), out, false).unmappable);
  EXPECT_EQ(out, "\x1B$B\x24\x22\x24\x24");
  EXPECT_FALSE(encoder.encode("", out, true).unmappable);
  EXPECT_EQ(out, "\x1B$B\x24\x22\x24\x24\x1B(B");
}

// What a caller sees when it writes "?" for each unmappable character and
// goes on encoding the rest.
std::string encode_with_question_marks(EncodingId id, std::string_view text) {
  auto encoder = encoding(id).new_encoder();
  std::string out;
  for (;;) {
    const auto step = encoder.encode(text, out);
    text.remove_prefix(step.consumed);
    if (!step.unmappable) return out;
    out.push_back('?');
  }
}

TEST(CodecJapanese, Iso2022JpUnmappableCharacters) {
  struct Case {
    std::u32string_view text;
    std::string_view bytes;
  };
  const std::array<Case, 4> cases = {{
      // Out of jis0208 state first, so the "?" reads as ASCII.
      {U"\u3042\u00E9\u3044", "\x1B$B\x24\x22\x1B(B?\x1B$B\x24\x24\x1B(B"},
      // Roman writes "?" as ASCII does; the end returns to ASCII.
      {U"\u00A5\u00E9", "\x1B(J\\?\x1B(B"},
      // Shift-out, shift-in and escape are reported as U+FFFD.
      {U"\u3042\x0E", "\x1B$B\x24\x22\x1B(B?"},
      {U"\x1B\x0F", "??"},
  }};
  for (const auto& c : cases) EXPECT_EQ(encode_with_question_marks(Iso2022Jp, utf8(c.text)), c.bytes);

  auto encoder = encoding(Iso2022Jp).new_encoder();
  std::string out;
  const auto step = encoder.encode(utf8(U"\u3042\x0E"), out);
  EXPECT_EQ(step.consumed, 4u);
  EXPECT_EQ(step.unmappable, U'\uFFFD');
}

// The decoders copy ASCII runs in blocks: a character must be found at any
// offset from the run's start and the run's end must not be lost.
TEST(CodecCjkDecoder, AsciiRunsOfEveryLengthAroundACharacter) {
  struct Case {
    EncodingId id;
    std::string_view bytes;
    std::u32string_view text;
  };
  const std::array<Case, 6> cases = {{
      {ShiftJis, "\x82\xA0", U"\u3042"},
      {ShiftJis, "\xB1", U"\uFF71"},
      {EucJp, "\xA4\xA2", U"\u3042"},
      {Gb18030, "\x81\x30\x81\x30", U"\u0080"},
      {Big5, "\xA4\x40", U"\u4E00"},
      {EucKr, "\xB0\xA1", U"\uAC00"},
  }};
  for (const auto& c : cases) {
    for (std::size_t run = 0; run <= 17; ++run) {
      const std::string before(run, 'a');
      const std::string after(17 - run, 'b');
      EXPECT_EQ(decode(c.id, before + std::string(c.bytes) + after), before + utf8(c.text) + after)
          << encoding(c.id).name() << " after " << run;
    }
  }
}

// Every CJK encoder stops at the first unmappable character, reports it with
// the input bytes taken so far, and writes nothing for it.
TEST(CodecCjkEncoder, StopsAtTheFirstUnmappableCharacter) {
  for (const EncodingId id : {ShiftJis, EucJp, Iso2022Jp, Gbk, Gb18030, Big5, EucKr}) {
    SCOPED_TRACE(encoding(id).name());
    auto encoder = encoding(id).new_encoder();
    std::string out = "x";
    // A private use character none of them maps (gb18030 refuses just this one).
    const auto step = encoder.encode(utf8(U"a\uE5E5b"), out);
    EXPECT_EQ(step.consumed, 4u);
    EXPECT_EQ(step.unmappable, U'\uE5E5');
    EXPECT_EQ(out, "xa");
    // Ill-formed UTF-8 reads as U+FFFD, which only gb18030 can write.
    const std::string ill_formed = "\xC3(";
    if (id == Gb18030) {
      EXPECT_EQ(encode(id, ill_formed), "\x84\x31\xA4\x37(");
    } else {
      out.clear();
      const auto bad = encoder.encode(ill_formed, out);
      EXPECT_EQ(bad.consumed, 1u);
      EXPECT_EQ(bad.unmappable, U'\uFFFD');
      EXPECT_EQ(out, "");
    }
  }
}

}  // namespace
}  // namespace corvalen::lcf::codec
