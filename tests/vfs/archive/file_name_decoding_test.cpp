#include "vfs/archive/file_name_decoding.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "lcf/text/unicode.hpp"

namespace corvalen::vfs {
namespace {

Bytes bytes_of(std::initializer_list<int> values) {
  Bytes bytes;
  for (const int value : values) bytes.push_back(static_cast<std::uint8_t>(value));
  return bytes;
}

TEST(Cp437, DecodesAndEncodesEveryByte) {
  EXPECT_EQ(decode_cp437(bytes_of({0x41, 0x80, 0x9E, 0xB0, 0xE1, 0xFF})), "A\u00C7\u20A7\u2591\u00DF\u00A0");
  Bytes all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i);
  const std::string text = decode_cp437(all);
  EXPECT_TRUE(lcf::is_valid_utf8(text));
  EXPECT_EQ(encode_cp437(text), all);
}

TEST(Cp437, EncodingTakesFormCAndRefusesOtherCharacters) {
  EXPECT_EQ(encode_cp437("e\u0301"), bytes_of({0x82}));  // decomposed é
  EXPECT_EQ(encode_cp437("\u30C6"), std::nullopt);
  EXPECT_EQ(encode_cp437("\u00C0"), std::nullopt);  // À has no place in code page 437
  EXPECT_EQ(encode_cp437(""), Bytes{});
}

TEST(DecodeFileName, ChoosesTheDecoderByName) {
  const Bytes katakana = bytes_of({0x83, 0x65, 0x83, 0x58, 0x83, 0x67});  // テスト in Shift_JIS
  struct Case {
    std::string_view encoding;
    Bytes bytes;
    std::string_view text;
  };
  const Case cases[] = {
      {"CP437 ", katakana, "\u00E2e\u00E2X\u00E2g"},
      {"Shift_JIS", katakana, "\u30C6\u30B9\u30C8"},
      {"932", katakana, "\u30C6\u30B9\u30C8"},
      {" utf-8", bytes_of({0xC3, 0xA9, 0xFF}), "\u00E9\uFFFD"},
      {"65001", bytes_of({0xE3, 0x81}), "\uFFFD"},
      {"no-such-label", bytes_of({0x80, 0xE9}), "\u20AC\u00E9"},                   // windows-1252
      {"no-such-label", bytes_of({0xEF, 0xBB, 0xBF, 0xC3, 0xA9}), "\u00E9"},       // a UTF-8 mark wins
      {"no-such-label", bytes_of({0xFF, 0xFE, 0x42, 0x30}), "\u3042"},             // UTF-16LE mark
      {"1251", bytes_of({0xCF, 0xF0}), "\u041F\u0440"},
      {"Shift_JIS", bytes_of({0x41, 0x42}), "AB"},  // ASCII passes whatever the name
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "'" << c.encoding << "'");
    EXPECT_EQ(decode_file_name(c.bytes, c.encoding), c.text);
  }
  EXPECT_EQ(decode_file_name(bytes_of({0x41, 0x00, 0x7F}), "437"), std::string("A\0\x7F", 3));
}

TEST(LegacyNameVariants, RepairsNamesReadInTheWrongCodePage) {
  // テスト.png stored in Shift_JIS and read as code page 437.
  const auto japanese = legacy_name_variants("\u00E2e\u00E2X\u00E2g.png");
  ASSERT_FALSE(japanese.empty());
  EXPECT_EQ(japanese.front(), "\u30C6\u30B9\u30C8.png");

  // 한글 stored in EUC-KR (C7 D1 B1 DB) and read as Latin-1.
  const auto korean = legacy_name_variants("\u00C7\u00D1\u00B1\u00DB");
  EXPECT_NE(std::ranges::find(korean, "\uD55C\uAE00"), korean.end());

  // Привет stored in windows-1251 and read as Latin-1.
  const auto russian = legacy_name_variants("\u00CF\u00F0\u00E8\u00E2\u00E5\u00F2");
  EXPECT_NE(std::ranges::find(russian, "\u041F\u0440\u0438\u0432\u0435\u0442"), russian.end());
}

TEST(LegacyNameVariants, LeavesOtherNamesAlone) {
  EXPECT_TRUE(legacy_name_variants("Title.png").empty());
  EXPECT_TRUE(legacy_name_variants("\u30C6\u30B9\u30C8\u00E9").empty());  // kana already
  EXPECT_TRUE(legacy_name_variants("\u041F\u00E9").empty());              // Cyrillic already
  // One accented Latin letter: no Cyrillic reading (needs two letters), and
  // a lone lead byte is no valid Shift_JIS or EUC-KR.
  EXPECT_TRUE(legacy_name_variants("caf\u00E9").empty());
  for (const auto& variant : legacy_name_variants("\u00C7\u00D1\u00B1\u00DB")) EXPECT_NE(variant, "\u00C7\u00D1\u00B1\u00DB");
}

TEST(GuessNameEncoding, AnswersUtf8WithoutGuessingAndShortNamesAfter) {
  EXPECT_EQ(guess_name_encoding(bytes_of({'a', '.', 't', 'x', 't'})), "UTF-8");
  EXPECT_EQ(guess_name_encoding(bytes_of({0xC3, 0xA9, 0x74, 0xC3, 0xA9})), "UTF-8");  // été
  // タイトル戦闘データ in Shift_JIS: the detector's name for it comes back
  // as the code page number.
  EXPECT_EQ(guess_name_encoding(bytes_of({0x83, 0x5E, 0x83, 0x43, 0x83, 0x67, 0x83, 0x8B, 0x90, 0xED, 0x93, 0xAC,
                                          0x83, 0x66, 0x81, 0x5B, 0x83, 0x5E})),
            "932");
}

TEST(GuessNameEncoding, MapsTheRankingAndFallsBackToAShiftJisTest) {
  const Bytes katakana = bytes_of({0xB1, 0xB2, 0xDF});
  struct Case {
    std::vector<std::string> ranking;
    Bytes sample;
    std::string_view answer;
  };
  const Case cases[] = {
      {{"Big5", "windows-936-2000"}, katakana, "950"},
      {{"windows-949-2000"}, katakana, "949"},
      {{"windows-936-2000"}, katakana, "936"},
      {{"ibm-943_P15A-2003"}, katakana, "932"},
      {{"ibm-5347_P100-1998"}, katakana, "1251"},
      {{"ibm-5346_P100-1998"}, katakana, "1250"},
      {{"ibm-5348_P100-1997", "Big5"}, katakana, "ibm-5348_P100-1997"},
      // No usable candidate: a Shift_JIS test decides.
      {{}, katakana, "932"},
      {{""}, bytes_of({0x41, 0x83, 0x5E, 0x42}), "932"},
      {{}, bytes_of({0xB1, 0x80}), "windows-1252"},
      {{}, bytes_of({0xB1, 0xFD}), "windows-1252"},
      {{}, bytes_of({0x83, 0x20}), "windows-1252"},  // lead byte without a trail byte
      {{}, bytes_of({0xB1, 0x83}), "windows-1252"},  // lead byte at the end
      {{}, bytes_of({0x41}), "windows-1252"},        // nothing Japanese at all
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(name_encoding_from_ranking(c.sample, c.ranking), c.answer);
  }
}

}  // namespace
}  // namespace corvalen::vfs
