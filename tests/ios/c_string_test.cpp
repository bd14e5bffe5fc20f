/*
 * Checks that text with inner NUL bytes becomes a C string with spaces in their place, and that
 * copying needs room for the ending NUL too.
 */
#include "ios/c_string.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace corvalen::ios {
namespace {

using namespace std::string_view_literals;

TEST(CString, InnerNulBytesBecomeSpaces) {
  EXPECT_EQ(to_c_string("a\0b\0"sv), "a b "sv);
  EXPECT_EQ(std::string(to_c_string("x\0y"sv).c_str()), "x y");
}

TEST(CString, CopiesOnlyWhenTextAndNulFit) {
  struct Case {
    std::size_t capacity;
    bool copied;
  };
  for (const Case c : {Case{0, false}, Case{3, false}, Case{4, true}, Case{9, true}}) {
    SCOPED_TRACE(c.capacity);
    std::string buffer(10, '#');
    EXPECT_EQ(copy_c_string("a\0c"sv, buffer.data(), c.capacity), c.copied);
    // Three characters and the NUL need 4 bytes; a refused copy leaves the buffer untouched.
    EXPECT_EQ(buffer, c.copied ? "a c\0######"sv : "##########"sv);
  }
  EXPECT_FALSE(copy_c_string("abc", nullptr, 100));
}

}  // namespace
}  // namespace corvalen::ios
