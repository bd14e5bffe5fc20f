/*
 * Checks UTF-8 decoding and encoding, normalization, white space and lower-casing, against literal
 * cases and against Unicode data files that must be readable when the tests run. The file-driven
 * tests load a whole file as text, walk it line by line and turn its hexadecimal fields into code
 * points. Expected strings are often built with append_utf8, so a fault there can show up in
 * several tests; the round trip over all scalar values is the one that pins it down.
 */
#include "lcf/text/unicode.hpp"

#include "support/base/test_paths.hpp"
#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace corvalen::lcf {
namespace {

std::string utf8(std::initializer_list<char32_t> code_points) {
  std::string out;
  for (char32_t cp : code_points) append_utf8(out, cp);
  return out;
}

// A Unicode data file; NormalizationTest.txt is decompressed by the build
// from Debian's copy, the others are read where Debian puts them.
std::string read_unicode_data(const std::filesystem::path& file) {
  // A file that cannot be opened gives an empty string and no exception, so callers assert that
  // the text is not empty before they use it.
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// "0044 0307" -> UTF-8 text.
std::string parse_code_points(std::string_view field) {
  std::string out;
  while (!field.empty()) {
    std::uint32_t cp = 0;
    // Reads hexadecimal digits without a prefix and stops at the first other character. For "0044
    // 0307" the first pass takes 0x44 and leaves " 0307", whose blank is removed before the next
    // pass.
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), cp, 16);
    // Where no number can be read nothing would be consumed either, so going on would loop for
    // ever.
    if (error != std::errc{}) break;
    append_utf8(out, cp);
    field.remove_prefix(static_cast<std::size_t>(end - field.data()));
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
  }
  return out;
}

TEST(UnicodeNormalization, NormalizationTestFile) {
  const auto text = read_unicode_data(test::normalization_test_file());
  ASSERT_FALSE(text.empty()) << "cannot read " << test::normalization_test_file();
  std::istringstream lines(text);
  std::string line;
  int checked = 0, failures = 0;
  // The count advances for skipped lines too, so a reported number is the line's place in the
  // file.
  for (int number = 1; std::getline(lines, line); ++number) {
    if (line.empty() || line[0] == '#' || line[0] == '@') continue;
    // Columns 1 to 3 must have column 2 as their NFC form, and all five must have column 4 as
    // their NFKC form; the indices below are one lower. The split relies on a semicolon after each
    // of the five fields.
    std::string c[5];
    std::string_view rest = line;
    for (auto& column : c) {
      const auto semicolon = rest.find(';');
      column = parse_code_points(rest.substr(0, semicolon));
      rest.remove_prefix(semicolon + 1);
    }
    for (int i : {0, 1, 2}) {
      // The increment is part of the condition, so every mismatch is counted but only the first
      // ten are printed.
      if (normalize_nfc(c[i]) != c[1] && ++failures <= 10)
        ADD_FAILURE() << "line " << number << ": NFC of column " << i + 1;
    }
    for (int i : {0, 1, 2, 3, 4}) {
      if (normalize_nfkc(c[i]) != c[3] && ++failures <= 10)
        ADD_FAILURE() << "line " << number << ": NFKC of column " << i + 1;
    }
    ++checked;
  }
  EXPECT_EQ(failures, 0);
  // Guards against a truncated or misparsed file passing vacuously.
  EXPECT_GT(checked, 15000);
}

TEST(UnicodeNormalization, IllFormedInputIsDecodedLossilyFirst) {
  // A lead byte cut off by the end of the text becomes U+FFFD and does not combine with the "e"
  // before it.
  EXPECT_EQ(normalize_nfc("e\xCC"), "e\uFFFD");
  EXPECT_EQ(normalize_nfkc("\xFF\xEF\xBC\xA1"), "\uFFFDA");
  // CC 81 is U+0301 and composes with "e"; the 80 left over has no lead byte and becomes U+FFFD of
  // its own.
  EXPECT_EQ(normalize_nfc("e\xCC\x81\x80"), "\u00E9\uFFFD");
  EXPECT_EQ(normalize_nfkc("plain ASCII"), "plain ASCII");
}

// The expected side lists code points, which the loop encodes. A row is valid exactly when nothing
// in it has to be replaced.
struct LossyCase {
  std::vector<std::uint8_t> bytes;
  std::vector<char32_t> decoded;
  bool valid;
};

TEST(UnicodeUtf8, LossyDecodingReplacesEachMaximalSubpart) {
  constexpr char32_t R = kReplacementCharacter;
  // The longest run of bytes that could still begin a well-formed sequence gives one U+FFFD. F0 9F
  // 98 is such a run and gives one; after E0 the byte 80 is not allowed, so E0 80 gives two.
  const LossyCase cases[] = {
      {{}, {}, true},
      {{0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}, {0x41, 0xE9, 0x20AC, 0x1F600}, true},
      {{0xEF, 0xBB, 0xBF, 0x41}, {0xFEFF, 0x41}, true},
      {{0xF4, 0x8F, 0xBF, 0xBF}, {0x10FFFF}, true},
      {{0xC3, 0x28}, {R, 0x28}, false},
      {{0xE0, 0x80}, {R, R}, false},                   // E0 needs A0..BF next
      {{0xF0, 0x9F, 0x98}, {R}, false},                // truncated at the end
      {{0xF0, 0x9F, 0x98, 0x41}, {R, 0x41}, false},    // truncated before ASCII
      {{0xF0, 0x80, 0x80}, {R, R, R}, false},          // overlong four-byte form
      {{0xC0, 0xAF}, {R, R}, false},                   // overlong two-byte form
      {{0xED, 0xA0, 0x80}, {R, R, R}, false},          // surrogate
      {{0xF4, 0x90, 0x80, 0x80}, {R, R, R, R}, false}, // beyond U+10FFFF
      {{0xF5, 0x80}, {R, R}, false},
      {{0x80}, {R}, false},
      {{0xFF, 0xFE}, {R, R}, false},
      // The example the Unicode Standard gives for maximal subparts.
      {{0x61, 0xF1, 0x80, 0x80, 0xE1, 0x80, 0xC2, 0x62, 0x80, 0x63, 0x80, 0xBF, 0x64},
       {0x61, R, R, R, 0x62, R, 0x63, R, R, 0x64},
       false},
  };
  for (const auto& c : cases) {
    std::string expected;
    for (char32_t cp : c.decoded) append_utf8(expected, cp);
    // The same bytes as text, since is_valid_utf8 takes both forms and they must agree.
    const std::string_view text(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
    SCOPED_TRACE(testing::PrintToString(c.bytes));
    EXPECT_EQ(decode_utf8_lossy(c.bytes), expected);
    EXPECT_EQ(is_valid_utf8(c.bytes), c.valid);
    EXPECT_EQ(is_valid_utf8(text), c.valid);
  }
}

TEST(UnicodeUtf8, NextCodePointReportsTheBytesItConsumed) {
  std::size_t length = 0;
  EXPECT_EQ(next_code_point("\xC3\xA9x", length), U'\u00E9');
  EXPECT_EQ(length, 2u);
  // The length tells the caller how far to move on. The cut-off sequence is passed over whole, as
  // 3 bytes, whereas for E0 80 only the E0 is consumed and the 80 is judged again.
  EXPECT_EQ(next_code_point("\xF0\x9F\x98", length), kMalformed);
  EXPECT_EQ(length, 3u);
  EXPECT_EQ(next_code_point("\xE0\x80", length), kMalformed);
  EXPECT_EQ(length, 1u);
}

TEST(UnicodeUtf8, EveryScalarValueRoundTrips) {
  std::string encoded;
  for (char32_t cp = 0; cp <= 0x10FFFF; ++cp) {
    // Surrogates cannot be encoded and would come back as U+FFFD, so the loop jumps from U+D7FF to
    // U+E000.
    if (cp == 0xD800) cp = 0xE000;
    encoded.clear();
    append_utf8(encoded, cp);
    std::size_t length = 0;
    const char32_t decoded = next_code_point(encoded, length);
    if (decoded != cp || length != encoded.size()) {
      FAIL() << "U+" << std::hex << static_cast<std::uint32_t>(cp);
    }
  }
}

TEST(UnicodeUtf8, UnencodableValuesBecomeReplacementCharacters) {
  EXPECT_EQ(utf8({0xD800, 0xDFFF, 0x110000, kMalformed}), "\uFFFD\uFFFD\uFFFD\uFFFD");
  // These values sit on either side of each change of length: one byte up to 7F, two up to 7FF,
  // three up to FFFF, four from 10000.
  EXPECT_EQ(utf8({0x7F, 0x80, 0x7FF, 0x800, 0xFFFF, 0x10000}),
            "\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80\xEF\xBF\xBF\xF0\x90\x80\x80");
}

TEST(UnicodeWhiteSpace, MatchesPropList) {
  const auto text = read_unicode_data(test::unicode_data_dir() / "PropList.txt");
  ASSERT_FALSE(text.empty());
  std::vector<bool> expected(0x110000, false);
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.find("; White_Space ") == std::string::npos) continue;
    std::uint32_t first = 0, last = 0;
    const char* end = std::from_chars(line.data(), line.data() + line.size(), first, 16).ptr;
    // A line names one code point or a range such as 0009..000D. The single form has no "..", so
    // last keeps the value of first.
    last = first;
    if (end[0] == '.' && end[1] == '.') std::from_chars(end + 2, line.data() + line.size(), last, 16);
    for (auto cp = first; cp <= last; ++cp) expected[cp] = true;
  }
  // Comparing all code points also catches characters wrongly taken for white space, not only
  // missed ones.
  for (char32_t cp = 0; cp < 0x110000; ++cp) {
    if (is_white_space(cp) != expected[cp]) FAIL() << "U+" << std::hex << static_cast<std::uint32_t>(cp);
  }
}

TEST(UnicodeWhiteSpace, Trimming) {
  struct Case {
    std::string_view text, both, start, end;
  };
  // Blanks between other characters stay in every column. In the last row only the final blank
  // goes: the four stray continuation bytes end the trimming from the right.
  const Case cases[] = {
      {"", "", "", ""},
      {" \t\n\v\f\r", "", "", ""},
      {"\u3000a b\u00A0", "a b", "a b\u00A0", "\u3000a b"},
      {"\u0085x\u0085", "x", "x\u0085", "\u0085x"},
      {"\u1680\u2000x\u200A\u2028\u2029\u202F\u205F", "x", "x\u200A\u2028\u2029\u202F\u205F", "\u1680\u2000x"},
      // Not White_Space: zero-width space, byte-order mark, Mongolian vowel separator.
      {"\u200Bx\uFEFF", "\u200Bx\uFEFF", "\u200Bx\uFEFF", "\u200Bx\uFEFF"},
      {"\u180Ex", "\u180Ex", "\u180Ex", "\u180Ex"},
      // Ill-formed bytes are not white space, even a truncated U+3000.
      {" a\xE3\x80", "a\xE3\x80", "a\xE3\x80", " a\xE3\x80"},
      {"\x80\x80\x80\x80 ", "\x80\x80\x80\x80", "\x80\x80\x80\x80 ", "\x80\x80\x80\x80"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(trim_white_space(c.text), c.both);
    EXPECT_EQ(trim_white_space_start(c.text), c.start);
    EXPECT_EQ(trim_white_space_end(c.text), c.end);
  }
}

TEST(UnicodeAscii, LowerTouchesOnlyAsciiCapitals) {
  // "@", "[", "`" and "{" are the direct neighbours of the two letter ranges, so a bound that is
  // off by one shows here.
  EXPECT_EQ(ascii_lower("AZaz@[`{09"), "azaz@[`{09");
  // Unlike full_lower, this leaves an ill-formed byte as it is.
  EXPECT_EQ(ascii_lower("\u00C4\u0130\xFF"), "\u00C4\u0130\xFF");
}

TEST(UnicodeLower, FullMappingWithoutContext) {
  // U+0130 takes its two-character mapping; a final capital sigma stays
  // U+03C3; an ill-formed byte becomes U+FFFD; nothing is normalised.
  EXPECT_EQ(full_lower("A\u00C4\u0130\u03A3\xFF"), "a\u00E4i\u0307\u03C3\uFFFD");
  // A composed result would be the single U+00E4; the letter and its mark must stay two code
  // points.
  EXPECT_EQ(full_lower("A\u0308"), "a\u0308");
}

}  // namespace
}  // namespace corvalen::lcf
