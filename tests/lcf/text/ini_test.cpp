/*
 * Feeds small INI texts to IniDocument and reads the results back through its lookups, or straight
 * from its entries and first_error_line. Parsing folds each section and key into one "section=key"
 * string, and the lookups fold their arguments alike, so the same rule decides which lines join
 * and which are found. Malformed lines do not stop a parse: only the number of the first is kept,
 * and later lines still count. Each test builds its own documents and shares no state with the
 * others.
 */
#include "lcf/text/ini.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "lcf/text/unicode.hpp"

namespace corvalen::lcf {
namespace {

TEST(IniEntryKey, LowersAsciiCapitalsOnly) {
  // Section and key are joined by "=" into one lookup string. With no section the leading "="
  // remains, so a key above the first header is found under section "".
  EXPECT_EQ(ini_entry_key("RPG_RT", "WinW"), "rpg_rt=winw");
  EXPECT_EQ(ini_entry_key("", "Key"), "=key");
  EXPECT_EQ(ini_entry_key("\u00C4bc", "\u00D6"), "\u00C4bc=\u00D6");
}

TEST(IniParse, SectionKeyAndTrailingComment) {
  // The blank before ";" is what makes it open a comment. The blanks around "=" and at the end of
  // the value are then trimmed, which leaves "My Game".
  const auto ini = IniDocument::parse("[RPG_RT]\nGameTitle = My Game ; the title\n");
  EXPECT_EQ(ini.entries, (decltype(ini.entries){{"rpg_rt=gametitle", "My Game"}}));
  EXPECT_EQ(ini.get_str("RPG_RT", "GAMETITLE", "none"), "My Game");
  EXPECT_EQ(ini.first_error_line, 0u);
}

TEST(IniParse, ValueText) {
  struct Case {
    std::string_view line, value;
  };
  // The first "=" or ":" on the line splits it. A ";" that begins the value is text even after
  // blanks: "   ;v ;c" is trimmed to ";v ;c", and only the second ";" has both a blank and some
  // value before it, so the result is ";v".
  const Case cases[] = {
      {"k = a:b", "a:b"},              // "=" first: ":" stays in the value
      {"k : a=b", "a=b"},              // ":" first: "=" stays in the value
      {"k=C:;D:", "C:;D:"},            // ";" right after a character stays
      {"k=a ;c", "a"},
      {"k=a\t;c", "a"},
      {"k=a\f;c", "a"},
      {"k=a;b ;c ;d", "a;b"},
      {"k=a #b", "a #b"},
      {"k=;v", ";v"},
      {"k=   ;v ;c", ";v"},
      {"k=\t a  b \t", "a  b"},
      {"k=\u3000a\u3000", "a"},
      {"k=a\u3000;c", "a\u3000;c"},    // only space, tab and form feed open a comment
      {"k=", ""},
      {"k = ; only a comment?", "; only a comment?"},
      {"  k  =v", "v"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const auto ini = IniDocument::parse(c.line);
    // No row expects "absent", so the "k=" row shows that the key is stored with an empty text and
    // is not merely missing.
    EXPECT_EQ(ini.get_str("", "k", "absent"), c.value);
    EXPECT_EQ(ini.entries.size(), 1u);
    EXPECT_EQ(ini.first_error_line, 0u);
  }
}

TEST(IniParse, ByteOrderMarkIsDroppedAndIsNotALine) {
  // Both texts have their faulty line second, so first_error_line must be 2 with the mark and
  // without it.
  for (std::string_view text : {"\xEF\xBB\xBFk=v\nbad", "k=v\nbad"}) {
    SCOPED_TRACE(text.size());
    const auto ini = IniDocument::parse(text);
    EXPECT_EQ(ini.get_str("", "k", ""), "v");
    EXPECT_EQ(ini.first_error_line, 2u);
    // For well-formed UTF-8, reading from bytes must give the same entries as parsing the text.
    EXPECT_EQ(IniDocument::from_bytes(as_bytes(text)).entries, ini.entries);
  }
  // The mark elsewhere is ordinary text.
  EXPECT_EQ(IniDocument::parse("k=\xEF\xBB\xBFv").get_str("", "k", ""), "\uFEFFv");
}

TEST(IniParse, FromBytesReplacesIllFormedSequences) {
  // "Title=" and a Shift_JIS word: only the ASCII part survives.
  const std::vector<std::uint8_t> bytes = {'T', 'i', 't', 'l', 'e', '=', 0x83, 0x65, 0x83, 0x58, '\n', 'X', '=', '1'};
  // 0x83 cannot start a UTF-8 sequence, so each one turns into U+FFFD, while 0x65 and 0x58 pass as
  // the ASCII letters e and X. The line feed after them still ends the line, so X=1 is read
  // normally.
  const auto ini = IniDocument::from_bytes(bytes);
  EXPECT_EQ(ini.get_str("", "title", ""), "\uFFFDe\uFFFDX");
  EXPECT_EQ(ini.get_int("", "x", 0), 1);
  EXPECT_TRUE(IniDocument::from_bytes({}).entries.empty());
}

TEST(IniParse, RepeatedKeyJoinsItsTextsWithLineFeeds) {
  // [S] and [s] fold to the same section, so the third Size joins the first although [T] lies
  // between them.
  const auto ini = IniDocument::parse("[S]\nSize=12\n[T]\nSize=0\n[s]\nSIZE = 34\n");
  EXPECT_EQ(ini.get_str("S", "size", ""), "12\n34");
  // The stored text is "12\n34". The number ends at the line feed, so the first value given wins
  // for integers.
  EXPECT_EQ(ini.get_int("S", "size", -1), 12);
  EXPECT_EQ(ini.get_str("T", "size", ""), "0");
}

TEST(IniParse, ContinuationLines) {
  {
    // Indented lines extend the open key, even across blank, comment and
    // malformed lines; an "=" in them is text, not a new key.
    const auto ini = IniDocument::parse("[S]\nk=1\n  2\n\n; c\nbad\n\tx = y ; c\n");
    // Each continuation is trimmed and loses its comment before it is joined with a line feed:
    // "\tx = y ; c" adds "x = y". The blank and comment lines add nothing to the value.
    EXPECT_EQ(ini.get_str("S", "k", ""), "1\n2\nx = y");
    EXPECT_FALSE(ini.has_key("S", "x"));
    EXPECT_EQ(ini.first_error_line, 6u);
  }
  {
    // After a header no key is open: the indented line is an ordinary one.
    const auto ini = IniDocument::parse("k=1\n[S]\n  2\n");
    EXPECT_EQ(ini.get_str("", "k", ""), "1");
    EXPECT_EQ(ini.first_error_line, 3u);
  }
  {
    // An indented header is still a header; a line opened by other White_Space is not a continuation.
    const auto ini = IniDocument::parse("k=1\n  [S]\nk=2\n\xE3\x80\x80x=3\n");
    EXPECT_EQ(ini.get_str("", "k", ""), "1");
    EXPECT_EQ(ini.get_str("S", "k", ""), "2");
    EXPECT_EQ(ini.get_str("S", "x", ""), "3");
  }
  {
    // A malformed header changes nothing: the key stays open.
    const auto ini = IniDocument::parse("k=1\n[Broken\n  2\n");
    EXPECT_EQ(ini.get_str("", "k", ""), "1\n2");
    EXPECT_EQ(ini.first_error_line, 2u);
  }
  // Nothing open before the first key line.
  EXPECT_EQ(IniDocument::parse(" 2\n").first_error_line, 1u);
}

TEST(IniParse, SectionHeaders) {
  const auto ini = IniDocument::parse(
      "top=0\n"
      "[ My Section ] trailing ] text\n"
      "a=1\n"
      "[Broken\n"
      "b=2\n"
      "[]\n"
      "c=3\n");
  EXPECT_EQ(ini.get_str("", "top", ""), "0");
  EXPECT_EQ(ini.get_str("my section", "a", ""), "1");
  EXPECT_EQ(ini.get_str("My Section", "b", ""), "2");
  EXPECT_EQ(ini.get_str("", "c", ""), "3");
  EXPECT_EQ(ini.entries.size(), 4u);
  EXPECT_EQ(ini.first_error_line, 4u);
}

TEST(IniParse, FirstErrorLine) {
  struct Case {
    std::string_view text;
    std::uint32_t line;
  };
  const Case cases[] = {
      {"# c\n\n[S]\n; c\nk=v\n  more\n", 0},
      {"[S]\nk=v\nno separator\nk=w\n=v\n", 3},
      {"=v\nno separator\n", 1},
      {" : v", 1},
      {"[S\n", 1},
      {"a=1\rb=2\rbad\r", 3},
      {"a=1\nb=2\nbad\n", 3},
      {"a=1\r\nb=2\r\nbad\r\n", 3},
      {"a=1\n\rbad", 3},   // LF then CR: two line ends
      {"a=1\r\r\nbad", 3},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text));
    EXPECT_EQ(IniDocument::parse(c.text).first_error_line, c.line);
  }
}

TEST(IniParse, LineEndingsAreEquivalent) {
  // " b" continues a, which leaves two entries. The join is a line feed whatever ended the source
  // line, so the CR, CRLF and mixed forms below compare equal.
  const auto expected = IniDocument::parse("[S]\na=1\n b\nc=2").entries;
  EXPECT_EQ(expected.size(), 2u);
  for (std::string_view text : {"[S]\ra=1\r b\rc=2", "[S]\r\na=1\r\n b\r\nc=2\r\n", "[S]\ra=1\n b\r\nc=2"}) {
    SCOPED_TRACE(testing::PrintToString(text));
    EXPECT_EQ(IniDocument::parse(text).entries, expected);
  }
}

TEST(IniLookup, EmptyValueIsPresent) {
  const auto ini = IniDocument::parse("[S]\nEmpty=\n");
  EXPECT_TRUE(ini.has_key("s", "EMPTY"));
  EXPECT_FALSE(ini.has_key("s", "other"));
  EXPECT_FALSE(ini.has_key("", "empty"));
  EXPECT_EQ(ini.get_str("S", "Empty", "default"), "");
  EXPECT_EQ(ini.get_str("S", "Other", "default"), "default");
  // The key exists but its text holds no digits and no known word, so the typed lookups fall back
  // to the default where get_str returns the stored "".
  EXPECT_EQ(ini.get_int("S", "Empty", 7), 7);
  EXPECT_TRUE(ini.get_bool("S", "Empty", true));
  EXPECT_FALSE(ini.get_bool("S", "Empty", false));
}

TEST(IniLookup, NonAsciiCaseIsSignificant) {
  const auto ini = IniDocument::parse("[\u00C4]\n\u00D6=1\n[\u00E4]\n\u00F6=2\n");
  EXPECT_EQ(ini.entries.size(), 2u);
  EXPECT_EQ(ini.get_str("\u00C4", "\u00D6", ""), "1");
  EXPECT_EQ(ini.get_str("\u00E4", "\u00F6", ""), "2");
  EXPECT_FALSE(ini.has_key("\u00E4", "\u00D6"));
}

TEST(IniLookup, GetInt) {
  struct Case {
    std::string_view value;
    std::int64_t expected;
  };
  // No row yields -42 as a parsed number, so this result can only be the default.
  constexpr std::int64_t kDefault = -42;
  // An optional "-" and the digits after it are read, and whatever follows is ignored. A number
  // outside 64 bits gives the default and is not clamped: 9223372036854775807 is read, one more is
  // not.
  const Case cases[] = {
      {"640x480", 640},
      {"12.5", 12},
      {"-7", -7},
      {"0", 0},
      {"007", 7},
      {"9223372036854775807", std::numeric_limits<std::int64_t>::max()},
      {"-9223372036854775808", std::numeric_limits<std::int64_t>::min()},
      {"9223372036854775808", kDefault},
      {"12345678901234567890", kDefault},
      {"+5", kDefault},
      {"-", kDefault},
      {"--1", kDefault},
      {"x1", kDefault},
      {"\u0661", kDefault},   // Arabic-Indic digit one
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const auto ini = IniDocument::parse("v=" + std::string(c.value));
    EXPECT_EQ(ini.get_int("", "v", kDefault), c.expected);
  }
  EXPECT_EQ(IniDocument{}.get_int("", "v", kDefault), kDefault);
}

TEST(IniLookup, GetBool) {
  struct Case {
    std::string_view value;
    int expected;  // -1: the default
  };
  // The whole value must match a word, ignoring ASCII case. So "1 2" gives the default here,
  // whereas get_int would take its leading 1.
  const Case cases[] = {
      {"1", 1},     {"on", 1},    {"YES", 1},    {"True", 1},    {"oN", 1},
      {"0", 0},     {"off", 0},   {"No", 0},     {"FALSE", 0},
      {"2", -1},    {"y", -1},    {"enabled", -1}, {"1 2", -1},  {"truex", -1}, {"falsey", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const auto ini = IniDocument::parse("v=" + std::string(c.value));
    // With a single default, a wrong fixed answer could happen to equal it; trying both rules that
    // out.
    for (bool default_value : {false, true}) {
      EXPECT_EQ(ini.get_bool("", "v", default_value), c.expected < 0 ? default_value : c.expected == 1);
    }
  }
  EXPECT_TRUE(IniDocument{}.get_bool("", "v", true));
}

TEST(IniInsertOrAppend, JoinsTextsIgnoringAsciiCase) {
  IniDocument ini;
  ini.insert_or_append("Sec", "Key", "a");
  ini.insert_or_append("SEC", "key", "");
  ini.insert_or_append("sec", "KEY", "b");
  // An empty text still adds its line feed: "a", "" and "b" join to "a\n\nb".
  EXPECT_EQ(ini.entries, (decltype(ini.entries){{"sec=key", "a\n\nb"}}));
}

}  // namespace
}  // namespace corvalen::lcf
