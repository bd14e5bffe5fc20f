/*
 * Tests how loop points are read from comment packets and turned into a playback window. The
 * parser fills an optional start, length and end from KEY=value entries, and comment_loop_window
 * combines them with the total length. Another entry point runs on a whole encoded file. Malformed
 * entries are passed over, and stored counts and lengths are never trusted beyond the bytes
 * present.
 */
#include "audio/decoders/ogg/comment_loop_tags.hpp"

#include <gtest/gtest.h>

#include "support/audio/ogg_encoders.hpp"

namespace corvalen::audio {
namespace {

using Tags = CommentLoopTags;

Tags read(const std::vector<std::string>& comments) {
  const auto packet = test::comment_packet("", comments);
  return read_comment_loop_tags(packet);
}

TEST(CommentLoopTags, KeysAndValues) {
  struct Case {
    const char* what;
    std::vector<std::string> comments;
    Tags expected;
  };
  // Expected values stand in the order start, length, end. The literal "\xff" "1" is split because
  // a hex escape would otherwise swallow the 1 as another digit.
  const Case cases[] = {
      {"any case, trimmed", {" loopstart =  1000 ", "LoopLength=500"}, {1000, 500, std::nullopt}},
      {"underscored keys", {"LOOP_START=1", "LOOP_LENGTH=2", "LOOP_END=3"}, {1, 2, 3}},
      {"the first value that parses wins", {"LOOPSTART=abc", "LOOP_START=10", "LOOPSTART=20"}, {10, std::nullopt, std::nullopt}},
      {"no equals sign is skipped", {"LOOPSTART", "LOOPEND=5"}, {std::nullopt, std::nullopt, 5}},
      {"invalid UTF-8 is skipped", {"LOOPSTART=\xff" "1", "LOOPSTART=7"}, {7, std::nullopt, std::nullopt}},
      {"trailing words are ignored", {"LOOPSTART=120 frames"}, {120, std::nullopt, std::nullopt}},
      {"negative values are kept", {"LOOPSTART=-5"}, {-5, std::nullopt, std::nullopt}},
      {"other comments are ignored", {"TITLE=Dawn", "ARTIST=us"}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.comments), c.expected) << c.what;
}

TEST(CommentLoopTags, CountsAndLengthsAreBoundedByTheBytes) {
  auto packet = test::comment_packet("", {"LOOPSTART=5"});
  // A comment count of 2^32 - 1 reads the one comment that is there.
  const std::size_t count_at = 4 + 14;
  // The count follows the four-byte vendor length and 14 bytes of vendor text, which is where the
  // offset 4 + 14 comes from.
  for (int i = 0; i < 4; ++i) packet[count_at + i] = 0xFF;
  EXPECT_EQ(read_comment_loop_tags(packet).start, 5);
  // A comment length past the end is clipped to the data.
  auto clipped = test::comment_packet("", {"LOOPSTART=6"});
  // Skips the four-byte count and hits the top byte of the first comment's little-endian length.
  // The 11 bytes of "LOOPSTART=6" then claim to be 0x7F00000B.
  clipped[count_at + 4 + 3] = 0x7F;
  EXPECT_EQ(read_comment_loop_tags(clipped).start, 6);
  // A vendor length past the end: nothing.
  auto vendor = test::comment_packet("", {"LOOPSTART=6"});
  for (int i = 0; i < 4; ++i) vendor[i] = 0xFF;
  EXPECT_EQ(read_comment_loop_tags(vendor), Tags{});
  // Cut to seven bytes, the packet ends three bytes after the vendor length, and the result is
  // still empty tags.
  EXPECT_EQ(read_comment_loop_tags(std::span(vendor).first(7)), Tags{});
}

TEST(CommentLoopTags, WindowFromTheTags) {
  EXPECT_EQ(comment_loop_window(8000, {1000, std::nullopt, 5000}), (LoopWindow{1000, 5000, true}));
  // A length takes precedence over an end: 1000 + 10000 = 11000, which is then limited to the
  // total of 8000. Using the end would have given 5000.
  EXPECT_EQ(comment_loop_window(8000, {1000, 10000, 5000}), (LoopWindow{1000, 8000, true}));
  EXPECT_EQ(comment_loop_window(8000, {-5, std::nullopt, std::nullopt}), LoopWindow{});
  EXPECT_EQ(comment_loop_window(0, {-5, 10, std::nullopt}), LoopWindow{});
  // A negative end is ignored, so the loop runs from 100 to the end of the sound, whereas the
  // negative starts above give the default window.
  EXPECT_EQ(comment_loop_window(8000, {100, std::nullopt, -3}), (LoopWindow{100, 8000, true}));
  EXPECT_EQ(comment_loop_window(8000, {}), LoopWindow{});
}

TEST(CommentLoopTags, VorbisCommentHeaderOfAnEncodedFile) {
  const auto file = test::encode_vorbis(test::tone_sound(44100, 2, 4410, 440), {"loopstart=1000", "LOOPEND=5000"});
  EXPECT_EQ(read_vorbis_comment_header(file), (Tags{1000, std::nullopt, 5000}));
  const auto opus = test::encode_opus(test::tone_sound(48000, 2, 960, 440), {"LOOPSTART=1"});
  // The file does carry a LOOPSTART comment, so the empty result shows that the Vorbis reader
  // declines Opus data.
  EXPECT_EQ(read_vorbis_comment_header(opus.file), Tags{});
}

}  // namespace
}  // namespace corvalen::audio
