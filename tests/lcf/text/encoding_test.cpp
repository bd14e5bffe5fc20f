/*
 * Checks the way from an encoding's name to converted text: names and code pages are resolved to
 * codecs, an EncodingChoice built from a name decodes stored bytes to UTF-8 and encodes them back,
 * and helpers guess between UTF-8 and a code page or pick a page from the locale. UTF-8 is the
 * fallback for names that resolve to nothing, and it is written as an empty name with no codec.
 * Raw choices map each byte to the code point of the same value, which makes them reversible.
 */
#include "lcf/text/encoding.hpp"

#include <gtest/gtest.h>

#include <string>

namespace corvalen::lcf {
namespace {

using codec::EncodingId;

Bytes bytes(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

Bytes utf8(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Turns a missing codec into nullopt, so a name that fails to resolve shows up as a mismatch
// instead of a null dereference.
std::optional<EncodingId> id_of(std::string_view name) {
  const auto* found = find_encoding(name);
  if (found == nullptr) return std::nullopt;
  return found->id();
}

TEST(EncodingNames, EveryAcceptedNameResolvesToItsCodec) {
  // Matching ignores letter case and surrounding blanks, and a number may have a plus sign.
  // Several names lead to a wider codec than they say: us-ascii and iso-8859-1 give Windows-1252,
  // and gb2312 gives GBK.
  const std::pair<EncodingId, std::vector<std::string_view>> table[] = {
      {EncodingId::ShiftJis, {"932", "sjis", "cp932", "ms932", "ibm-943", "shift_jis", "shift-jis", "windows-932", "ibm-943_p15a-2003", "ibm-943_P15A-2003", "SJIS", "+932"}},
      {EncodingId::Gbk, {"936", "gbk", "cp936", "gb2312", "windows-936", "windows-936-2000"}},
      {EncodingId::Gb18030, {"gb18030", "GB18030"}},
      {EncodingId::EucKr, {"949", "uhc", "cp949", "euc-kr", "windows-949", "windows-949-2000"}},
      {EncodingId::Big5, {"950", "big5", "cp950", "big5-hkscs", "windows-950"}},
      {EncodingId::Windows874, {"874", "cp874", "tis-620", "windows-874", "iso-8859-11"}},
      {EncodingId::Windows1250, {"1250", "cp1250", "windows-1250", "ibm-5346_p100-1998"}},
      {EncodingId::Windows1251, {"1251", "cp1251", "windows-1251", "ibm-5347_p100-1998"}},
      {EncodingId::Windows1252, {"1252", "cp1252", "latin1", "windows-1252", "ibm-5348_p100-1997", "iso-8859-1", "us-ascii"}},
      {EncodingId::Windows1253, {"1253", "cp1253", "windows-1253", "ibm-5349_p100-1998"}},
      {EncodingId::Windows1254, {"1254", "cp1254", "windows-1254"}},
      {EncodingId::Windows1255, {"1255", "cp1255", "windows-1255", "ibm-9447_p100-2002"}},
      {EncodingId::Windows1256, {"1256", "cp1256", "windows-1256", "ibm-9448_x100-2005"}},
      {EncodingId::Windows1257, {"1257", "cp1257", "windows-1257"}},
      {EncodingId::Windows1258, {"1258", "cp1258", "windows-1258"}},
      {EncodingId::Utf8, {"utf8", "utf-8", "65001", "windows-65001", " UTF-8 "}},
      {EncodingId::EucJp, {"euc-jp"}},
      {EncodingId::Iso2022Jp, {"iso-2022-jp"}},
      {EncodingId::Koi8R, {"koi8-r"}},
      {EncodingId::Utf16Le, {"utf-16le"}},
      {EncodingId::XMacCyrillic, {"x-mac-cyrillic"}},
      {EncodingId::Replacement, {"iso-2022-kr", "hz-gb-2312"}},
  };
  for (const auto& [id, names] : table) {
    for (std::string_view name : names) EXPECT_EQ(id_of(name), id) << name;
  }
}

TEST(EncodingNames, NamesThatResolveToNothing) {
  // "+-932" fails for its second sign, 99999999999 does not fit in 32 bits, and 437 is a real code
  // page without a codec here. Blank names find no codec either, although EncodingChoice takes an
  // empty name as UTF-8.
  for (std::string_view name : {"", "   ", "0", "-1", "437", "+", "-", "+-932", "klingon", "99999999999"})
    EXPECT_EQ(find_encoding(name), nullptr) << '"' << name << '"';
}

TEST(EncodingNames, Normalisation) {
  EXPECT_EQ(normalize_encoding_name("utf8"), "");
  EXPECT_EQ(normalize_encoding_name("  UTF-8\t"), "");
  EXPECT_EQ(normalize_encoding_name("65001"), "");
  EXPECT_EQ(normalize_encoding_name("Windows-65001"), "");
  // Other names are only trimmed, here of an ideographic space as well, and keep their letter
  // case.
  EXPECT_EQ(normalize_encoding_name("\u3000Shift_JIS "), "Shift_JIS");
  EXPECT_EQ(normalize_encoding_name(""), "");
}

TEST(EncodingNames, CodePages) {
  // Pages without a name of their own become "windows-" plus the number, with no range check: -5
  // gives "windows--5". A name from here is thus no promise that a codec exists.
  const std::pair<std::int32_t, std::string_view> table[] = {
      {0, ""}, {932, "ibm-943_P15A-2003"}, {949, "windows-949-2000"}, {65001, "UTF-8"},
      {874, "windows-874"}, {936, "windows-936"}, {950, "windows-950"}, {1251, "windows-1251"},
      {-5, "windows--5"},
  };
  for (const auto& [page, name] : table) EXPECT_EQ(encoding_name_for_codepage(page), name) << page;
}

TEST(EncodingChoiceTest, FromName) {
  const auto utf = EncodingChoice::from_name(" utf-8 ");
  // The fields are name, codec, raw flag and recognised flag. UTF-8 and an unknown name both have
  // no codec and decode alike, so only the kept name and the last flag tell them apart.
  EXPECT_EQ(utf, (EncodingChoice{"", nullptr, false, true}));

  const auto sjis = EncodingChoice::from_name("932");
  EXPECT_EQ(sjis.name, "932");
  ASSERT_NE(sjis.codec, nullptr);
  EXPECT_EQ(sjis.codec->id(), EncodingId::ShiftJis);
  EXPECT_TRUE(sjis.recognised);

  const auto unknown = EncodingChoice::from_name("klingon");
  EXPECT_EQ(unknown, (EncodingChoice{"klingon", nullptr, false, false}));
  EXPECT_EQ(unknown.decode_bytes(bytes({0xC3, 0xA9})), "é");

  EXPECT_EQ(EncodingChoice::raw(), (EncodingChoice{"", nullptr, true, true}));
}

TEST(EncodingChoiceTest, Decoding) {
  const auto sjis = EncodingChoice::from_name("SJIS");
  const auto none = EncodingChoice::from_name("");
  const auto raw = EncodingChoice::raw();
  const auto cp1252 = EncodingChoice::from_name("1252");
  struct Case {
    const EncodingChoice& choice;
    Bytes input;
    std::string_view expected;
  };
  // With a codec chosen, a leading byte order mark wins over it and is dropped: FF FE 41 00 is
  // read as UTF-16LE and gives "A" even under Shift_JIS. The empty name keeps the mark as U+FEFF
  // instead. Malformed UTF-8 loses only the bad byte, so C3 28 gives U+FFFD and then "(".
  const Case cases[] = {
      {sjis, bytes({0x82, 0xA0}), "あ"},
      {sjis, bytes({0xEF, 0xBB, 0xBF, 0x41}), "A"},
      {sjis, bytes({0xFF, 0xFE, 0x41, 0x00}), "A"},
      {sjis, bytes({0xFE, 0xFF, 0x00, 0x41}), "A"},
      {cp1252, bytes({0xFF, 0xFE, 0x41, 0x00}), "A"},  // a mark overrides a single-byte page too
      {cp1252, bytes({0x80}), "€"},
      {none, bytes({0xEF, 0xBB, 0xBF, 0x41}), "\uFEFF" "A"},
      {none, bytes({0xC3, 0x28}), "\uFFFD("},
      {raw, bytes({0x93, 0x4C}), "\u0093L"},
      {sjis, {}, ""},
      {raw, {}, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.choice.decode_bytes(c.input), c.expected);
}

// A game's database holds tens of thousands of names: each decoded text is
// held in room of its own size, whether it fits the string itself, is a
// name just past that, or is longer than the decoder's staging.
TEST(EncodingChoiceTest, DecodedTextsTakeTheRoomTheyNeed) {
  const auto sjis = EncodingChoice::from_name("932");
  const std::string kana = "\u30B9\u30A4\u30C3\u30C1";  // 12 bytes in UTF-8
  const std::string texts[] = {
      "Potion of Heal",                      // ASCII only: stays in the string
      kana + "\u306E" + "123",                // 18 bytes, two runs
      kana + "\u306E" + "1234" + "\u756A",   // 22 bytes, three runs
      [&] {
        std::string long_text;
        for (int i = 0; i < 100; ++i) long_text += kana;
        return long_text;
      }(),
  };
  for (const std::string& text : texts) {
    const std::string decoded = sjis.decode_bytes(sjis.encode_text(text));
    EXPECT_EQ(decoded, text);
    // A fresh copy has the capacity the library picks for that length, so a decoded text that
    // still has spare room from growing shows up as larger.
    EXPECT_EQ(decoded.capacity(), std::string(decoded).capacity()) << text.size();
  }
}

TEST(EncodingChoiceTest, Encoding) {
  const auto cp1252 = EncodingChoice::from_name("windows-1252");
  EXPECT_EQ(cp1252.encode_text("a€b"), bytes({0x61, 0x80, 0x62}));
  // One "?" stands for each character that cannot be mapped, not for each of its bytes: 日 takes
  // three bytes in UTF-8 but gives a single 3F.
  EXPECT_EQ(cp1252.encode_text("a日b"), bytes({0x61, 0x3F, 0x62}));
  EXPECT_EQ(cp1252.encode_text("日本"), bytes({0x3F, 0x3F}));
  // UTF-16 can be decoded from but not encoded to; the text comes out as UTF-8.
  EXPECT_EQ(EncodingChoice::from_name("utf-16le").encode_text("é"), bytes({0xC3, 0xA9}));
  EXPECT_EQ(EncodingChoice::from_name("").encode_text("é"), bytes({0xC3, 0xA9}));
  EXPECT_EQ(EncodingChoice::from_name("932").encode_text("aあ"), bytes({0x61, 0x82, 0xA0}));
  EXPECT_EQ(EncodingChoice::raw().encode_text("\u0093L"), bytes({0x93, 0x4C}));
  EXPECT_TRUE(cp1252.encode_text("").empty());
}

TEST(EncodingChoiceTest, StatefulEncoderClosesItsStateAroundUnmappables) {
  // ISO-2022-JP returns to ASCII before the "?" and at the end.
  const auto jis = EncodingChoice::from_name("iso-2022-jp");
  // 1B 24 42 switches to the two-byte set, 24 22 is あ, and 1B 28 42 switches back. Nothing follows
  // the "?" because the encoder is already in ASCII.
  EXPECT_EQ(jis.encode_text("あ€"), bytes({0x1B, 0x24, 0x42, 0x24, 0x22, 0x1B, 0x28, 0x42, 0x3F}));
  EXPECT_EQ(jis.encode_text("あ"), bytes({0x1B, 0x24, 0x42, 0x24, 0x22, 0x1B, 0x28, 0x42}));
}

TEST(Latin1Bytes, UndoesRawDecodingOrKeepsTheTextWhole) {
  EXPECT_EQ(to_latin1_bytes("é"), bytes({0xE9}));
  // 日 lies above U+00FF, so the whole text comes back as its UTF-8 bytes, é included, and not as a
  // mixture of the two forms.
  EXPECT_EQ(to_latin1_bytes("é日"), bytes({0xC3, 0xA9, 0xE6, 0x97, 0xA5}));
  EXPECT_TRUE(to_latin1_bytes("").empty());
  // Short, and past the text's inline room (where a length taken from the
  // storage instead of the bytes would show).
  for (Bytes stored : {bytes({0x93, 0x4C, 0x00, 0xFF}), Bytes(20, 'a')}) {
    // E9 takes two bytes once decoded, so text length and byte count differ: the second input has
    // 21 stored bytes but 22 in its text.
    stored.push_back(0xE9);
    EXPECT_EQ(to_latin1_bytes(EncodingChoice::raw().decode_bytes(stored)), stored);
  }
}

TEST(DecodeWithEncodingName, UnknownNameDecodesAsUtf8) {
  EXPECT_EQ(decode_with_encoding_name(bytes({0x82, 0xA0}), "932"), "あ");
  EXPECT_EQ(decode_with_encoding_name(bytes({0xC3, 0xA9}), "klingon"), "é");
}

TEST(DecodeTextPreferUtf8, PicksUtf8OnlyWhenItLooksLikeIt) {
  // C3 A9 is also valid Shift_JIS, as two halfwidth katakana, so UTF-8 has to be tried before the
  // named page.
  EXPECT_EQ(decode_text_prefer_utf8(bytes({0xC3, 0xA9}), "932"), "é");
  EXPECT_EQ(decode_text_prefer_utf8(bytes({0xC2, 0x80}), "1252"), "Â€");  // U+0080 is a C1 control
  EXPECT_EQ(decode_text_prefer_utf8(bytes({0x41, 0x42}), "932"), "AB");
  EXPECT_EQ(decode_text_prefer_utf8(bytes({0xEF, 0xBB, 0xBF, 0xC3, 0xA9}), "932"), "é");
  EXPECT_EQ(decode_text_prefer_utf8(bytes({0x82, 0xA0}), "932"), "あ");  // not UTF-8
  EXPECT_EQ(decode_text_prefer_utf8(utf8("\uFFFD"), "1252"), "ï¿½");    // U+FFFD is suspicious
  EXPECT_EQ(decode_text_prefer_utf8({}, "932"), "");
}

TEST(EncodingFromLocale, FirstUsableVariableChoosesTheCodePage) {
  const auto locale = [](std::map<std::string, std::string, std::less<>> vars) {
    return encoding_from_locale(FixedEnvironment(std::move(vars)));
  };
  EXPECT_EQ(locale({}), "windows-1252");
  // An empty value counts as unset and the next variable is asked, in the order LC_ALL, LC_CTYPE,
  // LANG.
  EXPECT_EQ(locale({{"LC_ALL", ""}, {"LANG", "ko_KR.UTF-8"}}), "windows-949-2000");
  EXPECT_EQ(locale({{"LC_ALL", "ru_RU"}, {"LC_CTYPE", "ja_JP"}, {"LANG", "ko_KR"}}), "windows-1251");
  EXPECT_EQ(locale({{"LC_CTYPE", "ja_JP"}, {"LANG", "ko_KR"}}), "ibm-943_P15A-2003");
  EXPECT_EQ(locale({{"LC_ALL", "ja_JP\xFF"}, {"LANG", "th_TH"}}), "windows-874");  // not valid UTF-8

  // The language decides, and the charset suffix is ignored: ru_RU.KOI8-R still gives
  // windows-1251. Chinese also needs its region directly after the language, so "zh" and
  // "zh_Hans_CN" fall back to windows-1252. Letter case matters, which is why "JA_JP" falls back
  // too.
  const std::pair<std::string_view, std::string_view> table[] = {
      {"th_TH", "windows-874"}, {"ja_JP.UTF-8", "ibm-943_P15A-2003"}, {"ja", "ibm-943_P15A-2003"},
      {"ko-KR", "windows-949-2000"}, {"zh_CN.GB18030", "windows-936"}, {"zh-SG", "windows-936"},
      {"zh_TW.Big5", "windows-950"}, {"zh_HK@stroke", "windows-950"}, {"zh", "windows-1252"},
      {"zh_Hans_CN", "windows-1252"}, {"cs_CZ", "windows-1250"}, {"sl_SI", "windows-1250"},
      {"ru_RU.KOI8-R", "windows-1251"}, {"el_GR", "windows-1253"}, {"tr_TR", "windows-1254"},
      {"he_IL", "windows-1255"}, {"ar_EG", "windows-1256"}, {"lv_LV", "windows-1257"},
      {"vi_VN", "windows-1258"}, {"JA_JP", "windows-1252"}, {"C", "windows-1252"},
      {"POSIX", "windows-1252"}, {"de_DE@euro", "windows-1252"},
  };
  for (const auto& [value, expected] : table)
    EXPECT_EQ(locale({{"LANG", std::string(value)}}), expected) << value;
}

}  // namespace
}  // namespace corvalen::lcf
