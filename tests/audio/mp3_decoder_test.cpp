/*
 * Checks the reading of loop tags from ID3 data, the MP3 decoder and the WMA decoder that refuses
 * all input. Frames built by the txxx helpers are packed into a tag that goes straight to the tag
 * reader, or in front of an encoded melody for Mp3Decoder to open, so the same loop names are
 * tested alone and in playback. The melody and its encoded file are built once on first use and
 * then shared as constants; a test that needs a changed file works on a copy.
 */
#include "audio/decoders/mp3/mp3_decoder.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "audio/decoders/mp3/id3_loop_tags.hpp"
#include "support/audio/decoded.hpp"
#include "support/audio/encoders.hpp"
#include "support/audio/sampled_files.hpp"

namespace corvalen::audio {
namespace {

using test::ByteVector;
using test::Id3Frame;

Id3Frame txxx(std::uint8_t encoding, std::string_view name, std::string_view value) {
  return {"TXXX", test::txxx_body(encoding, name, value)};
}

// The UTF-16 form: `little` sets the byte order and `mark` says whether a byte order mark is
// written, so the cases can also combine an encoding with no mark.
Id3Frame txxx16(std::uint8_t encoding, std::string_view name, std::string_view value, bool little, bool mark) {
  return {"TXXX", test::txxx_utf16_body(encoding, name, value, little, mark)};
}

TEST(Id3LoopTags, TxxxFramesInEveryEncodingAndByteOrder) {
  struct Case {
    const char* what;
    std::uint8_t major;
    std::vector<Id3Frame> frames;
    // In the order start, length, end; nullopt stands for a tag that was not found or did not
    // parse.
    CommentLoopTags expected;
  };
  // The names match without regard to case, with or without the underscore, and with blanks around
  // them. Values are trimmed too, even of the wide space U+3000 in front of 47. A value that fails
  // to parse does not use up its tag: "none" is passed over, 10 is taken, and the later 20 no
  // longer counts.
  const Case cases[] = {
      {"latin-1 and UTF-8", 3, {txxx(0, "LOOPSTART", "1000"), txxx(3, " LoopLength ", " 500 ")}, {1000, 500, std::nullopt}},
      {"UTF-16 little-endian with its mark", 3, {txxx16(1, "LOOP_START", "44", true, true)}, {44, std::nullopt, std::nullopt}},
      {"UTF-16 big-endian with its mark", 3, {txxx16(1, "LOOPEND", "45", false, true)}, {std::nullopt, std::nullopt, 45}},
      {"UTF-16 without a mark is big-endian", 4, {txxx16(1, "LOOPSTART", "46", false, false)}, {46, std::nullopt, std::nullopt}},
      {"UTF-16BE", 4, {txxx16(2, "LOOP_LENGTH", "\u3000" "47", false, false)}, {std::nullopt, 47, std::nullopt}},
      {"the first parsed value wins", 3,
       {txxx(0, "LOOPSTART", "none"), txxx(0, "LOOP_START", "10"), txxx(0, "LOOPSTART", "20")},
       {10, std::nullopt, std::nullopt}},
      {"other frames and encodings are passed over", 4,
       {{"TIT2", {0, 'x'}}, {"TXXX", {7, 'L', 'O', 'O', 'P', 'S', 'T', 'A', 'R', 'T', 0, '1', 0}}, txxx(3, "LOOPEND", "9")},
       {std::nullopt, std::nullopt, 9}},
      {"a description without its end is ignored", 3, {{"TXXX", {0, 'L', 'O', 'O', 'P', 'S', 'T', 'A', 'R', 'T'}}}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_id3_tags(test::id3v2_tag(c.major, c.frames)), c.expected) << c.what;

  // A value after a mark of its own in the other order.
  auto body = test::txxx_utf16_body(1, "LOOPSTART", "", true, true);
  // The last two bytes make way for a value written by hand: the mark FF FE, the digit 7 as one
  // two-byte unit with its low byte first, and a two-byte end.
  body.resize(body.size() - 2);
  for (const std::uint8_t b : ByteVector{0xFF, 0xFE, '7', 0, 0, 0}) body.push_back(b);
  const Id3Frame marked[] = {{"TXXX", body}};
  EXPECT_EQ(read_id3_tags(test::id3v2_tag(3, marked)).start, 7) << "the value's leading mark is skipped";
}

TEST(Id3LoopTags, TheWalkStaysInsideTheTag) {
  const std::vector<Id3Frame> frames{txxx(0, "LOOPSTART", "5")};
  auto tag = test::id3v2_tag(3, frames);
  EXPECT_EQ(read_id3_tags(tag).start, 5);

  auto short_size = tag;
  // Byte 9 is the lowest byte of the size in the ten-byte tag header. A size of 1 leaves less than
  // one frame header to read, so LOOPSTART must not be found although its bytes still follow in
  // the buffer.
  short_size[9] = 1;  // the tag ends inside the first frame
  EXPECT_EQ(read_id3_tags(short_size), CommentLoopTags{});

  // A frame size near 2^32 in front: in 32-bit offsets it would wrap back.
  std::vector<Id3Frame> huge{{"TXXX", {}}};
  auto wrapped = test::id3v2_tag(3, huge);
  wrapped.insert(wrapped.end(), tag.begin() + 10, tag.end());
  // The first frame starts at offset 10 with a four-byte name, so its size field is bytes 14 to
  // 17. Its body starts at 20, and 20 + 0xFFFFFFFF is 19 in 32 bits: a wrapped offset would lead
  // back into the tag instead of ending the walk.
  for (int i = 0; i < 4; ++i) wrapped[14 + i] = 0xFF;
  // The header size leaves out the header's own ten bytes. One byte is enough for it while the
  // rest stays below 128, as sizes here hold seven bits per byte.
  wrapped[9] = static_cast<std::uint8_t>(wrapped.size() - 10);
  EXPECT_EQ(read_id3_tags(wrapped), CommentLoopTags{});

  // An extended header is stepped over (version 3: its size behind the
  // first four bytes; version 4: synchsafe, counting itself).
  for (const std::uint8_t major : {3, 4}) {
    auto extended = test::id3v2_tag(major, frames);
    // This flag in the tag header announces the extended header; without it the inserted bytes
    // would be read as a frame.
    extended[5] = 0x40;
    // Both headers state a size of 6, but version 3 does not count the four size bytes, which
    // makes 10 bytes in all, while version 4 does, which makes 6. Mixing up the two rules would
    // start the walk four bytes off.
    const ByteVector header = major == 3 ? ByteVector{0, 0, 0, 6, 0, 0, 0, 0, 0, 0} : ByteVector{0, 0, 0, 6, 1, 0};
    extended.insert(extended.begin() + 10, header.begin(), header.end());
    extended[9] = static_cast<std::uint8_t>(extended.size() - 10);
    EXPECT_EQ(read_id3_tags(extended).start, 5) << int(major);
  }
  // Start 5 is pulled back to the known length 3, and so is the end, which leaves an empty window
  // that still counts as a loop. A tag without frames gives the default window instead.
  EXPECT_EQ(read_id3_loop_tags(tag, 3), (LoopWindow{3, 3, true})) << "a start past the stream's known end";
  EXPECT_EQ(read_id3_loop_tags(ByteVector{'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0}, 0), LoopWindow{});
}

const test::WavSound& mp3_source() {
  static const test::WavSound sound = test::melody(44100, 2, 1.0);
  return sound;
}

// Encoding happens on the first call alone; later tests get a reference to the same bytes and must
// copy them before changing anything.
const ByteVector& mp3_file() {
  static const ByteVector file = *test::sndfile_encode(mp3_source(), test::SndfileCodec::Mp3);
  return file;
}

ByteVector tagged_mp3(std::vector<Id3Frame> frames) {
  ByteVector file = test::id3v2_tag(3, frames);
  file.insert(file.end(), mp3_file().begin(), mp3_file().end());
  return file;
}

TEST(Mp3Decoder, DecodesCloseToItsSource) {
  // Comes before mp3_file(), which dereferences the same optional: with an empty one the ASSERT
  // ends this test first.
  ASSERT_TRUE(test::sndfile_encode(mp3_source(), test::SndfileCodec::Mp3).has_value())
      << "this libsndfile has no MP3 encoder";
  Mp3Decoder decoder;
  // Before a stream is open, position and reads both answer -1, which keeps "not open" apart from
  // "nothing delivered", which is 0.
  EXPECT_EQ(decoder.tell(), -1);
  EXPECT_EQ(decoder.fill(std::span<std::uint8_t>()), -1);
  ASSERT_TRUE(decoder.open(Bytes(mp3_file())).has_value());
  EXPECT_EQ(decoder.type_name(), "mp3");
  EXPECT_EQ(decoder.format(), (AudioFormat{44100, 2, SampleFormat::S16}));
  // The decoder converts nothing itself: it agrees to its own format and turns down another rate.
  EXPECT_TRUE(decoder.set_format({44100, 2, SampleFormat::S16}));
  EXPECT_FALSE(decoder.set_format({48000, 2, SampleFormat::S16}));
  const auto decoded = test::fill_to_end(decoder);
  EXPECT_GT(test::snr_db(mp3_source().samples, decoded, 2), 20.0);
  // The counts are samples over both channels, so the tolerance of 2 * 1152 is one MP3 frame of
  // 1152 samples per channel.
  EXPECT_NEAR(static_cast<double>(decoded.size()), static_cast<double>(mp3_source().samples.size()), 2 * 1152.0)
      << "gapless: about the source's length";
}

TEST(Mp3Decoder, LoopTagsFromTheId3Tag) {
  Mp3Decoder decoder;
  ASSERT_TRUE(decoder.open(Bytes(tagged_mp3({txxx(0, "LOOPSTART", "1000"), txxx(0, "LOOPLENGTH", "500")}))).has_value());
  // The end is start plus length: 1000 + 500 = 1500. Without looping, playback stops there, after
  // 1500 frames of two samples, and not at the end of the file.
  EXPECT_EQ(decoder.loop_points(), (LoopWindow{1000, 1500, true}));
  EXPECT_EQ(test::fill_to_end(decoder, 300).size(), 1500u * 2);
  EXPECT_TRUE(decoder.is_finished());
  EXPECT_FALSE(decoder.seek(0, vfs::SeekFrom::End));
  EXPECT_TRUE(decoder.is_finished()) << "a refused seek changes nothing";
  ASSERT_TRUE(decoder.rewind());
  EXPECT_EQ(decoder.tell(), 1000) << "seek(0) lands on the loop start";
  // From the loop start there are 1500 - 1000 = 500 frames left to play.
  EXPECT_EQ(test::fill_to_end(decoder, 300).size(), 500u * 2);
  std::uint8_t one_sample[2];
  ASSERT_TRUE(decoder.rewind());
  // Two bytes hold one S16 sample, half a stereo frame. The answer is 0 and not -1, and the stream
  // must not count as finished, since a larger buffer could still be filled.
  EXPECT_EQ(decoder.fill(one_sample), 0) << "a buffer shorter than a frame";
  EXPECT_FALSE(decoder.is_finished());
}

TEST(Mp3Decoder, AnEmptyLoopWindowPlaysEndlessSilence) {
  Mp3Decoder decoder;
  ASSERT_TRUE(decoder.open(Bytes(tagged_mp3({txxx(0, "LOOPSTART", "2000"), txxx(0, "LOOPEND", "2000")}))).has_value());
  decoder.set_looping(true);
  // 2000 frames of two samples come before the window. After that the loop has no frames to
  // repeat, so the decoder hands out zeros and stays unfinished rather than searching for audio
  // without end.
  EXPECT_EQ(test::fill_to_end(decoder).size(), 4000u) << "the first pass plays to the loop";
  const auto looped = test::looping_read(decoder, 20000);
  EXPECT_TRUE(std::all_of(looped.samples.begin(), looped.samples.end(), [](std::int16_t s) { return s == 0; }));
  EXPECT_FALSE(decoder.is_finished());
}

TEST(Mp3Decoder, OpenFailuresKeepThePreviousStream) {
  Mp3Decoder decoder;
  ASSERT_TRUE(decoder.open(Bytes(mp3_file())).has_value());
  // 4000 zero bytes hold no MP3 frame. The failed open must leave the stream opened above in
  // place, which the read at the end proves.
  const auto failed = decoder.open(Bytes(4000, 0));
  ASSERT_FALSE(failed.has_value());
  const auto& message = std::get<AudioError::Decode>(failed.error().value).message;
  EXPECT_TRUE(message.starts_with("libmpg123 probe failed: ")) << message;
  std::vector<std::uint8_t> out(4096);
  EXPECT_GT(decoder.fill(out), 0) << "the old stream plays on";
}

TEST(WmaDecoder, NeverOpensAndTellsThePlayerWhy) {
  WmaDecoder decoder;
  const std::string_view message = WmaDecoder::kMessage;
  EXPECT_EQ(message.size(), 100u);
  const auto opened = decoder.open(Bytes{0x30, 0x26, 0xB2, 0x75});
  ASSERT_FALSE(opened.has_value());
  // The error adds its own prefix to the message, while error_text() gives the bare message, so a
  // player can show either.
  EXPECT_EQ(opened.error().format_message(), "audio decode error: " + std::string(message));
  EXPECT_EQ(decoder.error_text(), message);
  // Filled with 0xAA so that the zeros checked below must have been written by decode(), which
  // silences the buffer even though it answers -1.
  std::vector<std::uint8_t> out(16, 0xAA);
  EXPECT_EQ(decoder.decode(out), -1);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::uint8_t b) { return b == 0; }));
  // An empty buffer gives 0 from decode(), whereas fill() reports the failure as -1.
  EXPECT_EQ(decoder.decode(std::span<std::uint8_t>()), 0);
  EXPECT_EQ(decoder.fill(out), -1);
  EXPECT_TRUE(decoder.decode_all().empty());
  EXPECT_FALSE(decoder.rewind());
  EXPECT_TRUE(decoder.is_finished());
  EXPECT_EQ(decoder.tell(), -1);
}

}  // namespace
}  // namespace corvalen::audio
