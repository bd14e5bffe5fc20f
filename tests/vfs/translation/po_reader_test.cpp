/*
 * Tests reading PO text at two levels: parse_po_string on one quoted string, then PoCatalog::parse
 * on whole catalogues, whose result is queried through lookup by context and source text. Failures
 * are compared as complete messages, so the wording and the reported line number are both fixed
 * here. The catalogue tests also pin down how the first entry is consumed as the header and which
 * lines continue the text before them.
 */
#include "vfs/translation/po_reader.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace corvalen::vfs {
namespace {

std::string error_text(const VfsError& error) { return error.format_message(); }

TEST(ParsePoString, UnescapesAndReportsEachMalformedString) {
  struct Case {
    std::string_view line;
    // Where reading starts, just past the keyword: 5 for msgid, 6 for msgstr, 0 for a bare
    // continuation line. Blanks between there and the opening quote are skipped.
    std::size_t offset;
    std::optional<std::string> text;
    std::string_view error;
  };
  // The accented cases check that an error quotes the whole UTF-8 character, not just its first
  // byte. In the last case the backslash is the final character, so nothing follows to be judged
  // as an escape and the string counts as unterminated.
  const Case cases[] = {
      {R"(msgid "a\"b\\c\nd\re\tf")", 5, "a\"b\\c\nd\re\tf", {}},
      {"msgstr \t \"x\" # trailing comment", 6, "x", {}},
      {"\"\u00e9\u3042\"", 0, "\u00e9\u3042", {}},
      {R"("")", 0, "", {}},
      {"msgid", 5, std::nullopt, "parse error: PO parse error (line 9): empty string literal"},
      {"msgid x", 5, std::nullopt, "parse error: PO parse error (line 9): expected '\"', got 'x'"},
      {"msgid \u00e9\"", 5, std::nullopt, "parse error: PO parse error (line 9): expected '\"', got '\u00e9'"},
      {R"("bell\a")", 0, std::nullopt, "parse error: PO parse error (line 9): unsupported escape '\\a'"},
      {"\"x\\\u00e9\"", 0, std::nullopt, "parse error: PO parse error (line 9): unsupported escape '\\\u00e9'"},
      {R"("open)", 0, std::nullopt, "parse error: PO parse error (line 9): unterminated string"},
      {R"("ends in a backslash\)", 0, std::nullopt, "parse error: PO parse error (line 9): unterminated string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The 9 is an arbitrary line number that must come back unchanged in the error messages.
    const auto parsed = parse_po_string(c.line, c.offset, 9);
    if (c.text) {
      ASSERT_TRUE(parsed.has_value()) << error_text(parsed.error());
      EXPECT_EQ(*parsed, *c.text);
    } else {
      ASSERT_FALSE(parsed.has_value());
      EXPECT_EQ(error_text(parsed.error()), c.error);
    }
  }
}

TEST(PoCatalog, ReadsEntriesWithContextsContinuationsAndComments) {
  const auto catalog = PoCatalog::parse(
      "\xEF\xBB\xBF# header comment\r\n"
      "msgid \"\"\r\n"
      "msgstr \"\"\r\n"
      "\"Content-Type: text/plain; charset=UTF-8\\n\"\r\n"
      "\r\n"
      "#, fuzzy\n"
      "msgctxt \"actors.name\"\n"
      "msgid \"Alex\"\n"
      "msgstr \"Alexander\"\n"
      "\n"
      "msgid \"Two \"\n"
      "\"lines\"\n"
      "msgstr \"Zwei \"\n"
      "  \"Zeilen\"  \n"
      "msgid \"untranslated\"\n"
      "msgstr \"\"\n"
      "msgid \"Alex\"\n"
      "msgstr \"first\"\n"
      "msgid \"Alex\"\n"
      "msgstr \"second\"\n"
      "msgctxt \"ctx\"\n"
      "\"-cont\"\n"
      "msgctxt \"ignored after the context\"\n"
      "msgid \"a\"\n"
      "msgstr \"b\"\n");
  ASSERT_TRUE(catalog.has_value()) << error_text(catalog.error());
  // Turns the returned pointer into an optional copy, so a missing entry compares as nullopt
  // instead of dereferencing null.
  const auto lookup = [&](std::string_view context, std::string_view source) -> std::optional<std::string> {
    const auto* found = catalog->lookup(context, source);
    return found ? std::optional<std::string>(*found) : std::nullopt;
  };
  EXPECT_EQ(lookup("actors.name", "Alex"), "Alexander");
  EXPECT_EQ(lookup("", "Two lines"), "Zwei Zeilen");
  // An empty translation is not stored; a later entry replaces an earlier.
  EXPECT_EQ(lookup("", "untranslated"), std::nullopt);
  EXPECT_EQ(lookup("", "Alex"), "second");
  EXPECT_EQ(lookup("ctx-cont", "a"), "b");
  // The header is never an entry.
  EXPECT_EQ(lookup("", ""), std::nullopt);
  // Four pairs of context and source were found above, yet the size is 3: it matches the distinct
  // contexts "actors.name", "" and "ctx-cont".
  EXPECT_EQ(catalog->entries.size(), 3u);
}

TEST(PoCatalog, WithoutAHeaderTheFirstEntryIsLost) {
  // The quoted line after "erste" still belongs to the lost entry; the next msgid ends it, without
  // a blank line between them.
  const auto catalog = PoCatalog::parse(
      "msgid \"first\"\nmsgstr \"erste\"\n\"continued header\"\nmsgid \"second\"\nmsgstr \"zweite\"\n");
  ASSERT_TRUE(catalog.has_value());
  EXPECT_EQ(catalog->lookup("", "first"), nullptr);
  ASSERT_NE(catalog->lookup("", "second"), nullptr);
  EXPECT_EQ(*catalog->lookup("", "second"), "zweite");
}

TEST(PoCatalog, FailsAtTheFirstMalformedLine) {
  const std::string header = "msgid \"\"\nmsgstr \"\"\n\n";
  struct Case {
    std::string body;
    std::string_view error;
  };
  const Case cases[] = {
      // Plural entries cannot be loaded: the plural line reads as a
      // continuation of the source text.
      {"msgid \"one\"\nmsgid_plural \"many\"\nmsgstr[0] \"x\"\n",
       "parse error: PO parse error (line 5): expected '\"', got 'm'"},
      // After msgid every line continues it up to a break.
      {"msgid \"one\"\nmsgctxt \"late\"\nmsgstr \"x\"\n",
       "parse error: PO parse error (line 5): expected '\"', got 'm'"},
      {"msgctxt \"c\"\nmsgid \"s\"\nmsgstr \"bad \\q\"\n",
       "parse error: PO parse error (line 6): unsupported escape '\\q'"},
      {"msgid \"a\"\nmsgstr\n", "parse error: PO parse error (line 5): empty string literal"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    const auto catalog = PoCatalog::parse(header + c.body);
    ASSERT_FALSE(catalog.has_value());
    EXPECT_EQ(error_text(catalog.error()), c.error);
  }
}

TEST(PoCatalog, AKeywordAfterAQuotedContinuationStartsTheNextEntry) {
  // After msgstr only quoted lines continue; msgctxt begins a new entry.
  const auto catalog = PoCatalog::parse(
      "msgid \"\"\nmsgstr \"\"\n"
      "msgid \"a\"\nmsgstr \"b\"\nmsgctxt \"k\"\nmsgid \"a\"\nmsgstr \"c\"\n");
  ASSERT_TRUE(catalog.has_value()) << error_text(catalog.error());
  // Both entries have the source "a"; the context keeps them apart, so neither replaces the other.
  // Had msgctxt been read as a continuation, parsing would have failed as in the test before.
  EXPECT_EQ(*catalog->lookup("", "a"), "b");
  EXPECT_EQ(*catalog->lookup("k", "a"), "c");
}

}  // namespace
}  // namespace corvalen::vfs
