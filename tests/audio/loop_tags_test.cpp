/*
 * Follows loop tags from comment text to a playback window. parse_loop_number reads one value,
 * add_loop_tag files it under the name it recognises, read_comment_loop_tags does this for a whole
 * binary comment list, and loop_window_for_tags turns the collected start, length and end into a
 * window. Bad input is skipped or clipped along the way, so a broken comment never hides a good
 * one that follows within the data.
 */
#include "audio/decoders/tags/loop_tags.hpp"

#include <gtest/gtest.h>

#include "audio/decoders/tags/comment_loop_tags.hpp"
#include "support/audio/tag_builders.hpp"

namespace corvalen::audio {
namespace {

TEST(LoopTags, NumbersParseFromTheFrontOfTheText) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> expected;
  };
  // Leading white space and one sign are accepted, digits must follow at once, and whatever comes
  // after them is ignored. Values outside the signed 64-bit range give no number instead of a
  // clamped one, while the lowest value, whose magnitude is one above the highest, still parses.
  const Case cases[] = {
      {"120 frames", 120},
      {"+7", 7},
      {"-5", -5},
      {"\u3000\u00a0\t 42", 42},  // ideographic and no-break spaces are white space too
      {"0042x", 42},
      {"", std::nullopt},
      {" \u2003 ", std::nullopt},
      {"+", std::nullopt},
      {"- 5", std::nullopt},
      {"abc", std::nullopt},
      {"\uff11\uff12", std::nullopt},  // full-width digits are not ASCII digits
      {"9223372036854775807", INT64_MAX},
      {"9223372036854775808", std::nullopt},  // 2^63
      {"-9223372036854775808", INT64_MIN},
      {"-9223372036854775809", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(parse_loop_number(c.text), c.expected) << c.text;
}

TEST(LoopTags, NamesMatchInAnyCaseAndTheFirstParsedValueWins) {
  CommentLoopTags tags;
  // This value does not parse, so it leaves the start unset and the 10 below can take it; 99 then
  // comes too late.
  add_loop_tag(tags, " loopstart ", "letters only");
  add_loop_tag(tags, "LOOP_START", "10");
  add_loop_tag(tags, "LoopStart", "99");
  add_loop_tag(tags, "LoopLength", "  500  ");
  add_loop_tag(tags, "loop_end", "700");
  add_loop_tag(tags, "LOOPENDS", "800");
  EXPECT_EQ(tags, (CommentLoopTags{10, 500, 700}));
}

TEST(LoopTags, TagsBecomeTheWindow) {
  struct Case {
    const char* what;
    std::int64_t total;
    CommentLoopTags tags;
    LoopWindow expected;
  };
  // A total of 0 means the length is unknown, so 1000 + 500 = 1500 stands in the first case,
  // whereas a total of 1200 cuts it in the second.
  const Case cases[] = {
      {"start and length", 0, {1000, 500, std::nullopt}, {1000, 1500, true}},
      {"cut to the known total", 1200, {1000, 500, std::nullopt}, {1000, 1200, true}},
      {"a negative start is no loop", 1200, {-5, std::nullopt, std::nullopt}, {0, -1, false}},
      {"a negative end is ignored", 1200, {100, std::nullopt, -3}, {100, 1200, true}},
      {"no start", 1200, {std::nullopt, 50, 60}, {0, -1, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(loop_window_for_tags(c.total, c.tags), c.expected) << c.what;
}

TEST(CommentLoopTags, ReadsTheTagsOfACommentList) {
  struct Case {
    const char* what;
    test::ByteVector data;
    CommentLoopTags expected;
  };
  auto truncated = test::vorbis_comment_list("v", {"LOOPSTART=5", "LOOPLENGTH=77"});
  // Dropping the last byte turns the value 77 into 7 while the stored length still counts both
  // digits.
  truncated.resize(truncated.size() - 1);
  // The literal is split because "\xff5" would be read as one longer hex escape.
  auto bad_utf8 = test::vorbis_comment_list("v", {"LOOPSTART=\xff" "5", "LOOP_START=6"});
  auto fewer = test::vorbis_comment_list("v", {"LOOPSTART=1", "LOOPEND=9"});
  // The vendor length takes bytes 0 to 3 and the vendor "v" byte 4, so the low byte of the comment
  // count is at 5.
  fewer[5] = 1;  // the count says one comment
  const Case cases[] = {
      {"all three", test::vorbis_comment_list("vendor", {"TITLE=x", "loopstart = 44100", "LOOP_LENGTH=10", "LoopEnd=3"}),
       {44100, 10, 3}},
      {"a comment without = and an invalid one are skipped", test::vorbis_comment_list("", {"LOOPSTART", "LOOP_START=6"}),
       {6, std::nullopt, std::nullopt}},
      {"invalid UTF-8 is skipped", bad_utf8, {6, std::nullopt, std::nullopt}},
      {"the last comment is clipped to the data", truncated, {5, 7, std::nullopt}},
      {"at most the count", fewer, {1, std::nullopt, std::nullopt}},
      {"shorter than the counts", {3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0}, {}},
      {"a vendor longer than the data", {0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_comment_loop_tags(c.data), c.expected) << c.what;
}

TEST(CommentLoopTags, AHugeLengthDoesNotWrapTheWalkBack) {
  // In 32-bit offsets the length 2^32 - 12 would bring the walk back to the
  // first comment for ever; the huge count must not matter either.
  test::ByteVector data{0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 0xf4, 0xff, 0xff, 0xff};
  const auto tail = test::vorbis_comment_list("", {"LOOPSTART=3"});
  // The first 8 bytes of the tail are its empty vendor's length and its count; without them a
  // single length-prefixed comment remains, which must not turn up in the result.
  data.insert(data.end(), tail.begin() + 8, tail.end());
  EXPECT_EQ(read_comment_loop_tags(data), CommentLoopTags{});
}

}  // namespace
}  // namespace corvalen::audio
