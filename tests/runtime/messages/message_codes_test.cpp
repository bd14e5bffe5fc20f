/*
 * Checks the expansion of backslash codes in message text and the parser for their bracketed
 * arguments. expand_message_codes replaces variable, name and string codes and leaves others as
 * text for a later stage. String variables can contain codes themselves, so the tests also fix how
 * deep that expansion goes.
 */
#include "runtime/messages/message_codes.hpp"

#include <gtest/gtest.h>

#include "runtime/values/game_strings.hpp"
#include "runtime/values/game_variables.hpp"

namespace corvalen::runtime {
namespace {

class MessageCodesTest : public ::testing::Test {
 protected:
  // Values are chosen to be joined to digits: variable 2 holds 34, so 1 followed by it names
  // string 134. Strings 1, 2 and 4 form a chain that shows at which level expansion stops.
  MessageCodesTest() {
    variables.reset({-9999999, 9999999});
    variables.set(2, 34);
    variables.set(3, 42);
    variables.set(5, 2);
    variables.set(6, 255);
    variables.set(7, -1);
    variables.set(8, 10);
    strings.set(1, "\\V[3] and \\T[2]");
    strings.set(2, "two \\N[1] \\V[3] \\T[4]");
    strings.set(4, "four");
    strings.set(134, "one-three-four");
    strings.set(110, "one-one-zero");
  }

  // Actor 2 is the default, so name code 0 gives Brian. Ids other than 1 and 2 have no name and
  // expand to an empty text.
  MessageContext context(bool string_codes = true, bool hex = false) {
    return MessageContext{
        .default_actor = 2,
        .variables = variables,
        .strings = strings,
        .name_source = [](std::int32_t id) -> std::optional<std::string> {
          if (id == 1) return "Alex";
          if (id == 2) return "Brian";
          return std::nullopt;
        },
        .string_codes = string_codes,
        .hex_variables = hex,
    };
  }

  GameVariables variables;
  GameStrings strings;
};

TEST_F(MessageCodesTest, Expansions) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // A V code takes no nested code: its argument ends at the first bracket, the value is 0 and the
  // second bracket stays as text. Without an opening bracket the value is also 0 and the digit
  // remains, giving "03". N and T codes do accept a nested variable. A doubled backslash protects
  // the code after it.
  const Case cases[] = {
      {"Got \\V[3] coins", "Got 42 coins"},
      {"\\v[3]", "42"},
      {"\\V[\\V[2]]", "0]"},
      {"\\V3", "03"},
      {"\\V[9", "0"},
      {"\\N[1] and \\n[2]", "Alex and Brian"},
      {"\\N[0]", "Brian"},
      {"\\N[]", ""},
      {"\\N[\\V[5]]", "Brian"},
      {"\\N[7]", ""},
      {"\\T[1\\V[2]]", "one-three-four"},
      {"\\T[1\\V[8]]", "one-one-zero"},
      {"\\C[2]Hi \\S[5]", "\\C[2]Hi \\S[5]"},
      {"end\\", "end\\"},
      {"\\\\V[1]", "\\\\V[1]"},
      {"\\\xC3\xA9[1]", "\\\xC3\xA9[1]"},
      {"", ""},
      // A string variable's codes are expanded once more; one named inside
      // it shows only its name and variable codes expanded.
      {"\\T[1]", "42 and two Alex 42 \\T[4]"},
      {"\\T[0]", ""},
  };
  const MessageContext ctx = context();
  for (const Case& c : cases) EXPECT_EQ(expand_message_codes(c.text, ctx, true), c.expected) << c.text;
}

TEST_F(MessageCodesTest, FlagsOfTheContext) {
  EXPECT_EQ(expand_message_codes("\\T[4]", context(false), true), "\\T[4]");
  // Hex output treats the value as 32 unsigned bits, so -1 becomes ffffffff and carries no minus
  // sign.
  EXPECT_EQ(expand_message_codes("\\V[6] \\V[7]", context(true, true), true), "ff ffffffff");
  // Expanding a string variable's own text follows T codes only one level.
  EXPECT_EQ(expand_message_codes("\\T[2]", context(), false), "two Alex 42 \\T[4]");
}

TEST_F(MessageCodesTest, ArgumentGrammar) {
  // Lists at depth 1; digits wrap at 32 bits; the letter may be unconsumed.
  const CodeArgument list =
      parse_code_argument("\\X[1,2\\V[2],3]tail", 0, 'X', 'x', U'\\', false, 1, true, variables, std::nullopt);
  // The nested variable's 34 is appended to the digit 2 before it, giving 234 as a single list
  // entry.
  EXPECT_EQ(list.values, (std::vector<std::int32_t>{1, 234, 3}));
  // The position counts the 14 bytes up to and including the closing bracket, so the caller
  // resumes at "tail".
  EXPECT_EQ(list.position, 14u);

  const CodeArgument wrapped =
      parse_code_argument("[4294967297]", 0, 'V', 'v', U'\\', true, 0, false, variables, std::nullopt);
  // 4294967297 is 2^32 + 1, which wraps to 1.
  EXPECT_EQ(wrapped.value, 1);

  const CodeArgument other_letter =
      parse_code_argument("\\Y[1]", 0, 'X', 'x', U'\\', false, 1, true, variables, std::nullopt);
  // A code with another letter is refused without consuming input, which leaves the caller free to
  // try a different one.
  EXPECT_TRUE(other_letter.values.empty());
  EXPECT_EQ(other_letter.position, 0u);

  const CodeArgument bad = parse_code_argument("[a1]x", 0, 'V', 'v', U'\\', true, 0, false, variables, std::nullopt);
  EXPECT_EQ(bad.value, 0);
  // A bad character makes the value 0, but the argument is still skipped past its bracket, so
  // parsing goes on at "x".
  EXPECT_EQ(bad.position, 4u);

  // The nested code's value joins the digits: a value of 1000000000 or more
  // is joined with the largest i32 as the factor.
  variables.reset({-2147483647 - 1, 2147483647});
  variables.set(9, 1500000000);
  const CodeArgument large =
      parse_code_argument("[\\V[9]]", 0, 'T', 't', U'\\', true, 1, false, variables, std::nullopt);
  // Nothing stands before the nested code, so the factor multiplies 0 and the value comes through
  // unchanged.
  EXPECT_EQ(large.value, 1500000000);
  const CodeArgument after =
      parse_code_argument("[1\\V[9]]", 0, 'T', 't', U'\\', true, 1, false, variables, std::nullopt);
  // 1 x 2147483647 + 1500000000 = 3647483647, which wraps to -647483649. The sum is written
  // unsigned because signed overflow would be undefined.
  EXPECT_EQ(after.value, static_cast<std::int32_t>(2147483647u + 1500000000u));
}

}  // namespace
}  // namespace corvalen::runtime
