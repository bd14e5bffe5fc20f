/*
 * Checks how message lines are cleaned and stored, and how GameMessage passes lines to the display
 * and a choice result back. Lines lose their control characters and have codes expanded if a
 * context is given; the message stays pending until it is closed or cleared.
 */
#include "runtime/messages/game_message.hpp"

#include <gtest/gtest.h>

#include "runtime/messages/message_codes.hpp"
#include "runtime/values/game_strings.hpp"
#include "runtime/values/game_variables.hpp"

namespace corvalen::runtime {
namespace {

TEST(MessageLines, StripControlCharactersAndExpandOnlyWithAContext) {
  // The literal is split after \x7f because the hex escape would otherwise take in the following
  // d. Bytes of 0x80 and above must survive, as they belong to UTF-8 sequences.
  EXPECT_EQ(strip_control_characters("a\tb\nc\x7f" "d\xC3\xA9\xE2\x80\xA8"), "abcd\xC3\xA9\xE2\x80\xA8");

  GameVariables variables;
  variables.reset({-100, 100});
  variables.set(1, 7);
  GameStrings strings;
  const MessageContext context{.default_actor = std::nullopt, .variables = variables, .strings = strings, .name_source = {}};
  std::vector<std::string> lines;
  // Without a context the code stays as text, though the tab still goes. The return value follows
  // the length of the list, 1 and then 2.
  EXPECT_EQ(push_message_line(lines, "v\t\\V[1]", nullptr), 1u);
  EXPECT_EQ(push_message_line(lines, "v\t\\V[1]", &context), 2u);
  push_plain_message_line(lines, "Level\n\\V[1]");
  EXPECT_EQ(lines, (std::vector<std::string>{"v\\V[1]", "v7", "Level\\V[1]"}));
}

TEST(GameMessage, Mailbox) {
  GameMessage message;
  EXPECT_FALSE(message.is_pending());
  EXPECT_FALSE(message.is_active());

  MessageContent content;
  content.lines = std::vector<std::string>{"Hello"};
  // A leftover result from an earlier message, which set_lines must discard.
  message.result = 3;
  message.set_lines(content, true);
  EXPECT_TRUE(message.is_pending());
  EXPECT_TRUE(message.active);
  EXPECT_FALSE(message.take_result().has_value());

  // The true passed to set_lines makes close() leave the message alone; clear() ends it
  // regardless.
  message.close();  // kept open
  EXPECT_TRUE(message.is_pending());
  EXPECT_TRUE(message.active);
  message.clear();
  EXPECT_FALSE(message.is_pending());
  EXPECT_FALSE(message.is_active());

  message.set_lines(content, false);
  message.result = 2;
  // Taking the result also removes it, so a second reader gets nothing.
  EXPECT_EQ(message.take_result(), 2);
  EXPECT_FALSE(message.take_result().has_value());
  message.close();
  EXPECT_FALSE(message.is_active());
}

}  // namespace
}  // namespace corvalen::runtime
