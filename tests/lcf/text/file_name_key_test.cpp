#include "lcf/text/file_name_key.hpp"

#include <gtest/gtest.h>

namespace corvalen::lcf {
namespace {

TEST(FileNameKey, Keys) {
  struct Case {
    std::string_view name, key;
  };
  const Case cases[] = {
      {"", ""},
      {"ABC.PNG", "abc.png"},
      {"Title/Save01.lsd", "title/save01.lsd"},
      {"\uFF21", "a"},                        // full-width A: lowered, then folded
      {"\uFF33\uFF41\uFF56\uFF45", "save"},
      {"e\u0301", "\u00E9"},
      {"E\u0301", "\u00E9"},
      {"\u00C9", "\u00E9"},
      {"\uFF76\uFF9E", "\u30AC"},             // half-width katakana and voiced mark
      {"\uFB01le", "file"},                   // ligature
      {"\u210C", "H"},                        // no lower case; its decomposition is a capital
      {"\u039F\u0394\u039F\u03A3", "\u03BF\u03B4\u03BF\u03C3"},  // no final sigma
      {"\u0130", "i\u0307"},                  // full, not simple, lower-casing
      {"\u01C4", "d\u017E"},                  // DZ with caron: lowered, then decomposed
      {"\u2167", "viii"},                     // Roman numeral eight
      {"\u1E9E", "\u00DF"},                   // capital sharp s lowers to small sharp s
      {"A\xFF" "B", "a\uFFFD" "b"},           // ill-formed bytes become U+FFFD
      {"\xE3\x81", "\uFFFD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.name));
    EXPECT_EQ(file_name_key(c.name), c.key);
  }
}

TEST(FileNameKey, LookAlikesFoldIntoPathSyntax) {
  EXPECT_EQ(file_name_key("\u2025"), "..");
  EXPECT_EQ(file_name_key("\uFF0E\uFF0E"), "..");
  EXPECT_EQ(file_name_key("a\uFF0Fb"), "a/b");
}

TEST(FileNameKey, EquivalentNamesShareAKey) {
  const std::string_view groups[][4] = {
      {"Picture\u00C9t\u00E9.png", "PICTUREE\u0301TE\u0301.PNG", "\uFF30icture\u00E9t\u00E9.png", "picture\u00C9T\u00C9.png"},
      {"\u30AC\u30E1\u30F3", "\uFF76\uFF9E\uFF92\uFF9D", "\u30AB\u3099\u30E1\u30F3", "\u30AC\u30E1\u30F3"},
  };
  for (const auto& group : groups) {
    SCOPED_TRACE(testing::PrintToString(group[0]));
    for (const auto name : group) EXPECT_EQ(file_name_key(name), file_name_key(group[0]));
  }
  EXPECT_NE(file_name_key("\u00E9"), file_name_key("e"));
}

}  // namespace
}  // namespace corvalen::lcf
