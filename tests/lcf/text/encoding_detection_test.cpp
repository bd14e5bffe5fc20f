/*
 * Checks how the encoding of a text is guessed from its raw bytes, and how it is read from an ini
 * file when one names it. Samples are built from hex digits and ASCII text, then ranked into
 * candidates, each a name with a score, best first. The GuessEncodings tests look at the order of
 * the names, while the EncodingDetectors tests look at the score of one name at a time. The exact
 * scores matter because detectors compete: a change of a few points in one can reorder the guesses
 * for another language. The last tests cover the search for doubtful characters and the ini key.
 */
#include "lcf/text/encoding_detection.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "lcf/text/encoding.hpp"

namespace corvalen::lcf {
namespace {

// These must match the proposed names letter for letter, as score_of compares strings. The samples
// further down tie ibm-943 to cp932, ibm-5347 to cp1251, ibm-5346 to cp1250 and ibm-5348 to
// cp1252.
constexpr std::string_view kUtf8 = "UTF-8";
constexpr std::string_view kJapanese = "ibm-943_P15A-2003";
constexpr std::string_view kKorean = "windows-949-2000";
constexpr std::string_view kSimplifiedChinese = "windows-936-2000";
constexpr std::string_view kTraditionalChinese = "Big5";
constexpr std::string_view kThai = "windows-874";
constexpr std::string_view kCyrillic = "ibm-5347_P100-1998";
constexpr std::string_view kCentralEuropean = "ibm-5346_P100-1998";
constexpr std::string_view kWestern = "ibm-5348_P100-1997";

// Hex digits, blanks between bytes ignored.
Bytes hex(std::string_view text) {
  Bytes out;
  // Setting bit 0x20 folds capitals to small letters, so "B0" gives 11 * 16 + 0 = 176. The two
  // digits of a byte must stand together; "A673" and "A6 73" read the same.
  const auto nibble = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == ' ') continue;
    out.push_back(static_cast<std::uint8_t>(nibble(text[i]) * 16 + nibble(text[i + 1])));
    ++i;
  }
  return out;
}

// Copies bytes without any check, so the ini test can also pass it text with bytes above 0x7F.
Bytes text(std::string_view ascii) { return Bytes(ascii.begin(), ascii.end()); }

Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

Bytes repeat(const Bytes& unit, int times) {
  Bytes out;
  for (int i = 0; i < times; ++i) out = out + unit;
  return out;
}

// The score the detector behind `name` gave, if it proposed the name.
std::optional<std::int32_t> score_of(const Bytes& sample, std::string_view name) {
  for (const auto& candidate : rank_encoding_candidates(sample))
    if (candidate.name == name) return candidate.score;
  // No value means that the detector turned the sample down, which differs from a low score: a low
  // score still puts the name in the list.
  return std::nullopt;
}

struct ScoreCase {
  const char* what;
  Bytes sample;
  std::optional<std::int32_t> score;
};

// Looks at one name only, so other detectors may propose the same sample without failing a case.
void expect_scores(std::string_view name, const std::vector<ScoreCase>& cases) {
  for (const auto& c : cases) EXPECT_EQ(score_of(c.sample, name), c.score) << name << ": " << c.what;
}

TEST(GuessEncodings, EmptyAndAsciiSamples) {
  EXPECT_TRUE(guess_encodings({}).empty());
  // Pure ASCII gets the name "windows-1252", not the kWestern name that samples with high bytes
  // get.
  EXPECT_EQ(guess_encodings(text("Hello")), std::vector<std::string>{"windows-1252"});
}

TEST(GuessEncodings, HiraganaRanksShiftJisAboveTheWesternFallback) {
  const Bytes a = hex("82 A0");  // あ
  EXPECT_EQ(guess_encodings(a), (std::vector<std::string>{std::string(kJapanese), std::string(kWestern)}));
  // One kana adds 3 to a base of 72. The western 40 is the score of a sample with no sign of
  // western text, so it stays in the list as a last resort.
  EXPECT_EQ(score_of(a, kJapanese), 75);
  EXPECT_EQ(score_of(a, kWestern), 40);
}

TEST(GuessEncodings, AccentedLatinWordGetsOnlyTheWesternCandidate) {
  const auto candidates = rank_encoding_candidates(text("caf") + hex("E9"));
  // E9 is the same letter in code page 1250, and a lead byte in Shift_JIS, yet neither detector
  // may propose the word: nothing in it speaks for them over western text.
  ASSERT_EQ(candidates.size(), 1u);
  EXPECT_EQ(candidates[0].name, kWestern);
  EXPECT_EQ(candidates[0].score, 82);
}

TEST(GuessEncodings, ValidUtf8ComesFirstUnlessItHoldsAReplacementCharacter) {
  const Bytes heros = text("H") + hex("C3 A9") + text("ros");  // Héros
  EXPECT_EQ(guess_encodings(heros).front(), kUtf8);
  EXPECT_EQ(score_of(heros, kUtf8), 95);
  const Bytes replacement = text("ab") + hex("EF BF BD");
  // The bytes are valid UTF-8, but a U+FFFD in the text shows that it was damaged earlier, so
  // UTF-8 is not proposed at all instead of being scored lower.
  EXPECT_EQ(score_of(replacement, kUtf8), std::nullopt);
  EXPECT_EQ(guess_encodings(replacement).back(), kWestern);
}

TEST(GuessEncodings, SimplifiedChineseAtItsMaximumOutranksUtf8) {
  // 24 times U+4E25 then U+05E1 in UTF-8: read as GBK pairs the bytes give
  // 12 first-level hanzi, 12 symbols and one second-level hanzi.
  const Bytes sample = repeat(hex("E4 B8 A5"), 24) + hex("D7 A1");
  const auto names = guess_encodings(sample);
  ASSERT_GE(names.size(), 2u);
  EXPECT_EQ(names[0], kSimplifiedChinese);
  EXPECT_EQ(names[1], kUtf8);
  // 98 is the base of 60, 8 for the second-level hanzi and 30 for the hanzi and symbols at their
  // caps. It passes the 95 of valid UTF-8, so UTF-8 is not first in every case.
  EXPECT_EQ(score_of(sample, kSimplifiedChinese), 98);
}

TEST(GuessEncodings, EqualScoresKeepTheDetectorOrder) {
  // GBK: two hanzi (one second level), one symbol: 4 + 1 + 8 + 60.
  // Big5: four common hanzi, two with a low trail byte: 8 + 6 + 59.
  const Bytes sample = hex("B0 A1 C9 A1 B0 40 B0 40 A4 A1");
  const auto names = guess_encodings(sample);
  ASSERT_GE(names.size(), 2u);
  // With 73 points each, only the order in which the detectors run decides, so the ranking must
  // use a sort that leaves equal scores in place.
  EXPECT_EQ(names[0], kSimplifiedChinese);
  EXPECT_EQ(names[1], kTraditionalChinese);
  EXPECT_EQ(score_of(sample, kSimplifiedChinese), 73);
  EXPECT_EQ(score_of(sample, kTraditionalChinese), 73);
}

// Menu terms of a traditional-Chinese game between ASCII asset names, with
// one Big5 question mark: 存檔 離開遊戲？ 新遊戲 繼續 結束 等級 攻擊 防禦
// 技能 隊伍 商店 讀檔. Read as GBK the bytes fill the hanzi and symbol rows
// just as well (90 each), but the question mark and some hanzi land in
// GBK's private-use area, which must weigh like undecodable bytes.
TEST(GuessEncodings, Big5MenuTermsRankBig5First) {
  const Bytes sample = text("Title1 ") + hex("A673 C0C9 20 C2F7 B67D B943 C0B8 A148 20 B773 B943 C0B8 20 C47E C4F2 20") +
                       hex("B5B2 A7F4 20 B5A5 AFC5 20 A7F0 C0BB 20 A8BE BF6D 20 A7DE AFE0 20 B6A4 A5EE 20") +
                       hex("B0D3 A9B1 20 C5AA C0C9") + text(" System1");
  EXPECT_EQ(guess_encodings(sample).front(), kTraditionalChinese);
  // Hanzi give 24 at their cap, the symbol 1, low trail bytes 6, over a base of 59: 90 in all. If
  // the private-use characters did not count against GBK, it would reach 90 as well and, by the
  // tie order tested above, come first.
  EXPECT_EQ(score_of(sample, kTraditionalChinese), 24 + 1 + 6 + 59);
  EXPECT_EQ(score_of(sample, kSimplifiedChinese), std::nullopt);
}

// The scores add up from three bases. With kana it is 72, plus 3 a kana up to 18 and 1 for each
// other pair, less 15 for a bad byte: 72 + 18 + 2 - 15 = 77. Without kana it is 62 plus 1 a pair
// up to 16. Half-width katakana alone start from 56 and add 1 each up to 12, so three give 59.
TEST(EncodingDetectors, Japanese) {
  // The refused rows guard against western text: single high bytes between ASCII letters or blanks
  // are as likely to be accented letters, and a bad byte is forgiven only when enough pairs, kana
  // among them, stand against it.
  expect_scores(kJapanese, {
      {"kana capped at 18, a symbol and a kanji, one bad byte", repeat(hex("82 A0"), 8) + hex("81 41 88 9F 80"), 77},
      {"kanji only", hex("88 9F 88 9F"), 64},
      {"kanji and symbols capped at 16", repeat(hex("88 9F 81 41"), 10), 78},
      {"kanji with a bad byte", repeat(hex("88 9F"), 4) + hex("80"), std::nullopt},
      {"a run of half-width katakana", hex("B1 B2 B3"), 59},
      {"half-width katakana capped at 12", repeat(hex("B1"), 20), 68},
      {"isolated half-width letters form no run", hex("D0 20 D1 20 D2"), std::nullopt},
      {"half-width byte between ASCII letters", text("A") + hex("C9") + text("b"), std::nullopt},
      {"too many bad bytes for the pairs", hex("82 A0 80"), std::nullopt},
      {"lead byte over a Latin word", text("caf") + hex("E9") + text("s") + hex("82 A0"), std::nullopt},
      {"lead byte at the end", hex("82 A0 82 A0 82 A0 82"), 72 + 9 - 15},
  });
}

// A syllable gives 2 points up to 24 over a base of 64, and each fault costs 18. Faults are
// counted both in the bytes and in the decoded text, so the single 80 after four syllables costs
// 36: 8 - 36 + 64 = 36. The two bytes of the byte-order mark also cost 36.
TEST(EncodingDetectors, Korean) {
  // In the byte-order-mark rows the syllables are counted after decoding: B0 E0 is a hangul pair
  // by its bytes, but it becomes U+E0B0, so only five syllables score and the third fault brings
  // the cost to 54.
  expect_scores(kKorean, {
      {"one syllable", hex("B0 A1"), 66},
      {"syllables capped at 24", repeat(hex("B0 A1"), 13), 88},
      {"a bad byte that also decodes to U+FFFD", repeat(hex("B0 A1"), 4) + hex("80"), 8 - 36 + 64},
      {"too few hangul pairs among the pairs", hex("B0 A1 A1 A1"), std::nullopt},
      {"too many bad bytes", hex("B0 A1 80"), std::nullopt},
      {"no hangul pair", hex("A1 A1"), std::nullopt},
      // FF FE makes the trial decoding UTF-16LE: six U+C0B0 syllables.
      {"byte-order mark", hex("FF FE") + repeat(hex("B0 C0"), 6), 12 - 36 + 64},
      // The last unit: U+E0B0 (private use), or a lone surrogate (U+FFFD).
      {"a private-use character weighs as U+FFFD", hex("FF FE") + repeat(hex("B0 C0"), 5) + hex("B0 E0"),
       10 - 54 + 64},
      {"a lone surrogate decodes to U+FFFD", hex("FF FE") + repeat(hex("B0 C0"), 5) + hex("B0 D8"), 10 - 54 + 64},
  });
}

// The base is 60, with 2 for a hanzi, 1 for a symbol and 8 once a second-level hanzi occurs: D5 E2
// A3 AC gives 60 + 2 + 1 + 8 = 71. Each fault costs 20.
TEST(EncodingDetectors, SimplifiedChinese) {
  // Unlike the Korean case, hanzi are counted in the bytes: after FE FF the pairs B0 A1 decode to
  // hangul, yet eight of them still give 16. Decoding only adds faults here, one for the
  // private-use character or the lone surrogate on top of two for the mark.
  expect_scores(kSimplifiedChinese, {
      {"one first-level hanzi", hex("B0 A1"), 62},
      {"second-level hanzi and a symbol", hex("D5 E2 A3 AC"), 71},
      {"only other pairs", hex("D8 A1"), std::nullopt},
      {"symbols without hanzi", hex("A1 A1 A1 A2"), std::nullopt},
      {"too many bad bytes", hex("B0 A1 80 80"), std::nullopt},
      {"lead byte over a Latin word is bad", text("caf") + hex("E9") + text("s") + repeat(hex("B0 A1"), 4),
       8 - 20 + 60},
      // FE FF makes the trial decoding UTF-16BE: eight hangul and U+4E00.
      {"byte-order mark", hex("FE FF") + repeat(hex("B0 A1"), 8) + hex("4E 00"), 16 - 40 + 60},
      // The last unit: U+E0A1 (private use), or a lone surrogate (U+FFFD).
      {"a private-use character weighs as U+FFFD", hex("FE FF") + repeat(hex("B0 A1"), 8) + repeat(hex("4E 00"), 4) +
       hex("E0 A1"), 16 - 60 + 60},
      {"a lone surrogate decodes to U+FFFD", hex("FE FF") + repeat(hex("B0 A1"), 8) + repeat(hex("4E 00"), 4) +
       hex("D8 A1"), 16 - 60 + 60},
  });
}

// The base is 59, with 2 for a hanzi up to 24 and 1 for a symbol up to 5. Low trail bytes add 6
// once, however many there are, so A4 40 gives 59 + 2 + 6 = 67 and the caps give 59 + 24 + 5 + 6 =
// 94. Each fault costs 20.
TEST(EncodingDetectors, TraditionalChinese) {
  // BF 61 and C0 62 have the form of Big5 pairs with low trail bytes. Beside Latin letters they
  // must count as faults and earn neither the hanzi points nor the 6, which leaves 8 - 20 + 59 =
  // 47.
  expect_scores(kTraditionalChinese, {
      {"one common hanzi with a low trail byte", hex("A4 40"), 67},
      {"all parts at their caps", repeat(hex("A4 40"), 12) + repeat(hex("A1 41"), 5), 94},
      {"symbols without hanzi", hex("A1 40 A1 41"), std::nullopt},
      {"BF over a Latin word is bad", text(" ") + hex("BF") + text("ab") + repeat(hex("A4 A1"), 4), 8 - 20 + 59},
      {"C0 after a letter is bad", text("a") + hex("C0") + text("b") + repeat(hex("A4 A1"), 4), 8 - 20 + 59},
      {"inverted exclamation mark is bad", text(" ") + hex("A1") + text("Ho") + repeat(hex("A4 A1"), 4),
       8 - 20 + 59},
      {"less frequent hanzi after a letter is bad", text("caf") + hex("E9") + text("s") + hex("A4 A1"),
       std::nullopt},
      {"byte-order mark", hex("FE FF") + repeat(hex("A4 40"), 8) + hex("4E 00"), 16 + 6 - 40 + 59},
      {"a private-use character weighs as U+FFFD", hex("FE FF") + repeat(hex("A4 40"), 8) + repeat(hex("4E 00"), 4) +
       hex("E0 A1"), 16 + 6 - 60 + 59},
      {"a lone surrogate decodes to U+FFFD", hex("FE FF") + repeat(hex("A4 40"), 8) + repeat(hex("4E 00"), 4) +
       hex("D8 A1"), 16 + 6 - 60 + 59},
  });
}

TEST(EncodingDetectors, Thai) {
  // One unbroken run of eleven high bytes. The odd length matters: such a run cannot be made up of
  // whole two-byte characters, so it starts from 80, while the same text one byte shorter starts
  // from 70.
  const Bytes rice = hex("A1 D4 B9 A2 E9 D2 C7 E1 C5 E9 C7");  // กินข้าวแล้ว
  expect_scores(kThai, {
      {"odd run, three structure marks", rice, 6 + 80},
      {"even run", hex("A1 D4 B9 A2 E9 D2 C7 E1 C5 E9"), 6 + 70},
      {"capped at 93", repeat(hex("E1 A1"), 7) + hex("A1"), 93},
      {"a byte Thai never uses", rice + hex("DB"), std::nullopt},
      {"too short", hex("A1 D4 B9 A2 E9 D2 C7"), std::nullopt},
      {"run glued to a Latin word", text("x") + rice, std::nullopt},
      {"too many high bytes outside the script", rice + repeat(text(" ") + hex("80"), 3), std::nullopt},
  });
}

TEST(EncodingDetectors, Cyrillic) {
  // Odd runs again count for more than even ones, as pairs cannot fill them, and small letters for
  // more than capitals: three letters give 92 in small and 82 in capital form. A run needs more
  // than one letter to be a word, and it must not touch ASCII letters, which keeps "caf" with E9
  // out.
  expect_scores(kCyrillic, {
      {"odd small word", hex("EC E8 F0"), 92},
      {"even long word", hex("CF F0 E8 E2 E5 F2"), 70},
      {"odd capital word", hex("CC C8 D0"), 82},
      {"all bonuses", hex("CF F0 E8 E2 E5 F2 2C 20 EC E8 F0"), 94},
      {"single letters are no words", hex("FF 20 FF"), std::nullopt},
      {"run glued to a Latin word", text("caf") + hex("E9"), std::nullopt},
      {"too many other high bytes", hex("EC E8 F0 20 80 80"), std::nullopt},
  });
}

TEST(EncodingDetectors, CentralEuropean) {
  // BF is this letter in code page 1250 but the inverted question mark in 1252, so the detector
  // has to judge it by what stands around it.
  const Bytes moze = text("mo") + hex("BF") + text("e");  // może
  // One letter that speaks for code page 1250 gives 84, two give 85, and eight are held at 90. A
  // BF that opens a question speaks against it and cancels a single letter.
  expect_scores(kCentralEuropean, {
      {"z with dot above between small letters", moze, 84},
      {"inverted question mark before a capital", text("a ") + hex("BF") + text("Que"), std::nullopt},
      {"opening mark outweighs the only letter", moze + text(" ") + hex("BF") + text("que?"), std::nullopt},
      {"no question mark follows", moze + text(" ") + hex("BF") + text("que"), 84},
      {"question mark on the next line", moze + text(" ") + hex("BF") + text("que\n?"), 84},
      {"question mark 65 bytes on", moze + text(" ") + hex("BF") + text("q" + std::string(63, 'a') + "?"), 84},
      {"question mark 64 bytes on", moze + text(" ") + hex("BF") + text("q" + std::string(62, 'a') + "?"),
       std::nullopt},
      {"letters only code page 1250 has, capped", repeat(text("x") + hex("B9"), 8), 90},
      {"Czech", text("P") + hex("F8 ED") + text("li") + hex("9A"), 85},  // Příliš
      {"Czech with more carons", hex("50 F8 ED 6C 69 9A 20 9E 6C 75 9D 6F 75 E8 6B FD 20 6B F9 F2"), 88},
      {"Hungarian", text("H") + hex("F5") + text("s t") + hex("FB"), 85},  // Hős tű
      {"S with acute", hex("8C") + text("l") + hex("B9") + text("sk"), 85},  // Śląsk
      {"OE ligature of code page 1252", hex("8C") + text("uvre"), std::nullopt},
      {"undefined byte", text("a") + hex("B9 81"), std::nullopt},
      {"fewer ASCII letters than high bytes", text("a") + hex("B9 B9 B9"), std::nullopt},
  });
}

// No row here expects a refusal: where the western reading finds no support, the score falls to 40
// and the name stays. F6 DF followed by "er" has four ASCII letters around it and gets 82; with
// "e" alone there are three, too few for two high letters in a row.
TEST(EncodingDetectors, WesternEuropean) {
  expect_scores(kWestern, {
      {"single accented letter", text("caf") + hex("E9"), 82},
      {"two-letter run inside a word", text("Gr") + hex("F6 DF") + text("er"), 82},
      {"two-letter run, too little ASCII", text("Gr") + hex("F6 DF") + text("e"), 40},
      {"lone quotes in English", text("Hello ") + hex("93") + text("there") + hex("94"), 72},
      {"accents with lone dashes", text("caf") + hex("E9 20 96 20") + text("th") + hex("E9 20 96 20 96"), 68},
      {"opening question mark is punctuation", hex("BF") + text("Qu") + hex("E9") + text("?"), 68},
      {"undefined byte", text("caf") + hex("E9 81"), 40},
      {"Shift_JIS", hex("82 A0"), 40},
  });
}

TEST(GuessEncodings, LanguageSamplesRankTheirEncodingFirst) {
  // Made once with Python's codecs; the text is in the comment.
  const std::pair<std::string_view, std::string_view> samples[] = {
      // 勇者よ、魔王を倒して世界を救ってくれ！ (cp932)
      {kJapanese, "97458ED282E68141968289A482F0937C82B582C490A28A4582F08B7E82C182C482AD82EA8149"},
      // アイテムを手に入れた。 (cp932)
      {kJapanese, "834183438365838082F08EE882C993FC82EA82BD8142"},
      // 용사여, 마왕을 물리치고 세계를 구해 주세요! (cp949)
      {kKorean, "BFEBBBE7BFA92C20B8B6BFD5C0BB20B9B0B8AEC4A1B0ED20BCBCB0E8B8A620B1B8C7D820C1D6BCBCBFE421"},
      // 勇者啊，请打倒魔王，拯救这个世界吧！ (gbk)
      {kSimplifiedChinese, "D3C2D5DFB0A1A3ACC7EBB4F2B5B9C4A7CDF5A3ACD5FCBEC8D5E2B8F6CAC0BDE7B0C9A3A1"},
      // 勇者啊，請打倒魔王，拯救這個世界吧！ (big5)
      {kTraditionalChinese, "AB69AACCB0DAA141BDD0A5B4ADCBC55DA4FDA141AC40B1CFB36FADD3A540ACC9A761A149"},
      // ผู้กล้า โปรดปราบจอมมารและช่วยโลกนี้ด้วย (cp874)
      {kThai, "BCD9E9A1C5E9D220E2BBC3B4BBC3D2BAA8CDC1C1D2C3E1C5D0AAE8C7C2E2C5A1B9D5E9B4E9C7C2"},
      // Герой, победи короля демонов и спаси мир! (cp1251)
      {kCyrillic, "C3E5F0EEE92C20EFEEE1E5E4E820EAEEF0EEEBFF20E4E5ECEEEDEEE220E820F1EFE0F1E820ECE8F021"},
      // Čaroděj řekl: Zachraň princeznu a poraž draka! (cp1250)
      {kCentralEuropean,
       "C861726F64EC6A20F8656B6C3A205A6163687261F2207072696E63657A6E75206120706F72619E206472616B6121"},
      // Bohaterze, pokonaj króla demonów i ocal świat! (cp1250)
      {kCentralEuropean,
       "426F68617465727A652C20706F6B6F6E616A206B72F36C612064656D6F6EF3772069206F63616C209C7769617421"},
      // A hűséges lovag győzött a sárkány fölött. (cp1250)
      {kCentralEuropean, "412068FB73E9676573206C6F766167206779F57AF6747420612073E1726BE16E792066F66CF674742E"},
      // Héros, bats le roi des démons et sauve le monde ! (cp1252)
      {kWestern, "48E9726F732C2062617473206C6520726F69206465732064E96D6F6E73206574207361757665206C65206D6F6E64652021"},
      // ¿Dónde está la espada mágica? ¡Vamos, héroe! (cp1252)
      {kWestern, "BF44F36E646520657374E1206C6120657370616461206DE1676963613F20A156616D6F732C2068E9726F6521"},
      // Der Schlüssel öffnet die Tür zum Königsschloß. (cp1252)
      {kWestern, "446572205363686CFC7373656C20F666666E6574206469652054FC72207A756D204BF66E6967737363686C6FDF2E"},
      // 勇者よ、魔王を倒して世界を救ってくれ！ (UTF-8)
      {kUtf8,
       "E58B87E88085E38288E38081E9AD94E78E8BE38292E58092E38197E381A6"
       "E4B896E7958CE38292E69591E381A3E381A6E3818FE3828CEFBC81"},
  };
  for (const auto& [expected, sample_hex] : samples) {
    const auto names = guess_encodings(hex(sample_hex));
    ASSERT_FALSE(names.empty()) << sample_hex;
    EXPECT_EQ(names.front(), expected) << sample_hex;
    // The western name must be in the list for every language, even behind a sure guess, so that a
    // caller going down the list always reaches it.
    EXPECT_NE(std::find(names.begin(), names.end(), kWestern), names.end()) << sample_hex;
    // A guess is of use only if its name can be looked up, so no detector may return a name that
    // find_encoding does not know.
    for (const auto& name : names) EXPECT_NE(find_encoding(name), nullptr) << name;
  }
}

TEST(ContainsReplacementChar, FindsTheCharacterAnywhere) {
  EXPECT_TRUE(contains_replacement_char("\xEF\xBF\xBD"));
  EXPECT_TRUE(contains_replacement_char("ab\xEF\xBF\xBD" "cd"));
  EXPECT_FALSE(contains_replacement_char(""));
  // U+FFFE differs from U+FFFD in its last byte only, and the two bytes after it are a cut-off
  // beginning; neither may match.
  EXPECT_FALSE(contains_replacement_char("\xEF\xBF\xBE\xEF\xBF"));
}

TEST(ContainsDoubtfulCharacter, FindsReplacementAndPrivateUseCharacters) {
  // The cases sit on the edges of the private use area, U+E000 and U+F8FF. U+EFFF and U+F8FF
  // differ in their lead byte, EE and EF, so testing for EE alone would miss the upper part, while
  // testing for EF alone would wrongly catch U+F900 and U+FF01.
  const std::pair<std::string_view, bool> cases[] = {
      {"", false},
      {"plain \u00E9 \u6F22\u5B57 \uFF01", false},
      {"ab\uFFFD", true},
      {"\uE000", true},
      {"x\uF8FFy", true},
      {"\uEFFF", true},
      {"\u3000\uF900\uFFFC", false},
      // A cut-off sequence is no character.
      {"\xEE\x80", false},
  };
  for (const auto& [text, doubtful] : cases) EXPECT_EQ(contains_doubtful_character(text), doubtful) << text;
  // The character at every offset of a long text, among Japanese letters
  // whose UTF-8 bytes lie just below EE.
  for (const auto& [character, doubtful] : {std::pair{"\uFFFD", true}, {"\uE000", true}, {"\uF900", false}}) {
    // Offsets 0 to 16 put the character at each position of a 16-byte block and at the start of
    // the next, so some of them make its three bytes straddle the border.
    for (std::size_t offset = 0; offset < 17; ++offset) {
      const std::string text = std::string(offset, 'a') + character + "\u6F22\u5B57\u30C6\u30B9\u30C8";
      EXPECT_EQ(contains_doubtful_character(text), doubtful) << text;
    }
  }
}

TEST(EncodingFromIni, ReadsTheEncodingKey) {
  // The [Corvalen] section wins wherever it stands in the file, and an empty value there falls
  // back to [Loamkin]. Whole numbers become "windows-" and the number, except 932, 949 and 65001,
  // which have names of their own, and 0, which means none. The number is printed anew, so "+936"
  // loses its sign. Text that is no number in range, such as "Big5" or "99999999999", is returned
  // unchanged.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"[Corvalen]\nEncoding=932\n", "ibm-943_P15A-2003"},
      {"[Loamkin]\nEncoding= 1252\n", "windows-1252"},
      {"[Corvalen]\nEncoding=\n[Loamkin]\nEncoding=949\n", "windows-949-2000"},
      {"[Loamkin]\nEncoding=949\n[Corvalen]\nEncoding=1251\n", "windows-1251"},
      {"[CORVALEN]\nencoding=Big5\n", "Big5"},
      {"[Corvalen]\nEncoding=+936\n", "windows-936"},
      {"[Corvalen]\nEncoding=65001\n", "UTF-8"},
      {"[Corvalen]\nEncoding=0\n", ""},
      {"[Corvalen]\nEncoding=-3\n", "windows--3"},
      {"[Corvalen]\nEncoding=+-3\n", "+-3"},
      {"[Corvalen]\nEncoding=99999999999\n", "99999999999"},
      {"[Corvalen]\nTitle=x\n", ""},
      {"\xEF\xBB\xBF[Corvalen]\nName=\x93\x82\n\nEncoding=1250\n", "windows-1250"},
  };
  for (const auto& [ini, expected] : cases) EXPECT_EQ(encoding_from_ini_bytes(text(ini)), expected) << ini;
  // The same rules hold for a document parsed beforehand, here with no line break after the value.
  EXPECT_EQ(encoding_from_ini(IniDocument::parse("[Loamkin]\nEncoding=874")), "windows-874");
}

}  // namespace
}  // namespace corvalen::lcf
