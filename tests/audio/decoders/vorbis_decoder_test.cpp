/*
 * Checks the Vorbis decoder on files encoded in memory: decoding accuracy, loop comments, seeking,
 * damaged pages, chained streams and a file of another codec. Each test opens a decoder on such a
 * file and usually drains it with fill_to_end, then compares sample counts or the signal with the
 * source. Unlike the Opus decoder, this one keeps the channel count and rate of the source, so a
 * mono file gives half as many samples as a stereo one.
 */
#include "audio/decoders/vorbis/vorbis_decoder.hpp"

#include <gtest/gtest.h>

#include "support/audio/decoded.hpp"
#include "support/audio/ogg_encoders.hpp"
#include "support/audio/sampled_files.hpp"

namespace corvalen::audio {
namespace {

constexpr std::uint32_t kRate = 44100;

TEST(VorbisDecoder, DecodesToItsSource) {
  for (const std::uint16_t channels : {std::uint16_t{1}, std::uint16_t{2}}) {
    const auto source = test::melody(kRate, channels, 1.0);
    VorbisDecoder decoder;
    ASSERT_TRUE(decoder.open(test::encode_vorbis(source, {})));
    EXPECT_EQ(decoder.format(), (AudioFormat{kRate, channels, SampleFormat::S16}));
    EXPECT_EQ(decoder.type_name(), "ogg");
    const auto decoded = test::fill_to_end(decoder);
    EXPECT_EQ(decoded.size(), source.samples.size());
    EXPECT_TRUE(decoder.is_finished());
    EXPECT_EQ(decoder.ticks(), 1);
    EXPECT_GE(test::snr_db(source.samples, decoded, channels), 20.0) << channels << " channels";
  }
}

TEST(VorbisDecoder, LoopPointsFromTheComments) {
  // The sound is 8000 frames long, which decides the second case: the length wins over the end
  // tag, and 1000 + 10000 = 11000 is cut to 8000. A negative start gives the default window, the
  // same as having no loop tags.
  const auto source = test::melody(kRate, 2, 8000.0 / kRate);
  struct Case {
    std::initializer_list<std::string_view> comments;
    LoopWindow expected;
  };
  const Case cases[] = {
      {{"loopstart=1000", "LOOPEND=5000"}, {1000, 5000, true}},
      {{"loopstart=1000", "LOOPEND=5000", "LOOPLENGTH=10000"}, {1000, 8000, true}},
      {{"LOOPSTART=-5", "LOOPLENGTH=100"}, {}},
      {{"TITLE=none"}, {}},
  };
  for (const Case& c : cases) {
    VorbisDecoder decoder;
    ASSERT_TRUE(decoder.open(test::encode_vorbis(source, c.comments)));
    EXPECT_EQ(decoder.loop_points(), c.expected) << *c.comments.begin();
  }
}

TEST(VorbisDecoder, SeeksFromTheStartOnly) {
  const auto source = test::melody(kRate, 2, 1.0);
  VorbisDecoder decoder;
  ASSERT_TRUE(decoder.open(test::encode_vorbis(source, {"LOOPSTART=1000", "LOOPLENGTH=20000"})));
  ASSERT_TRUE(decoder.seek(0, vfs::SeekFrom::Start));
  EXPECT_EQ(decoder.tell(), 1000) << "offset 0 stands for the loop start";
  // The loop ends at 1000 + 20000 = 21000. A seek beyond it is accepted and reported by tell, yet
  // there is nothing left to play.
  ASSERT_TRUE(decoder.seek(30000, vfs::SeekFrom::Start));
  EXPECT_EQ(decoder.tell(), 30000);
  EXPECT_TRUE(test::fill_to_end(decoder).empty()) << "past the loop end the stream has finished";
  EXPECT_TRUE(decoder.is_finished());
  EXPECT_FALSE(decoder.seek(5, vfs::SeekFrom::Current));
  EXPECT_FALSE(decoder.seek(0, vfs::SeekFrom::End));
}

TEST(VorbisDecoder, DamageAndChains) {
  const auto source = test::melody(kRate, 2, 4.0);
  const auto file = test::encode_vorbis(source, {});

  // A page in the middle with a bad checksum is a hole: skipped, and the
  // rest plays.
  std::vector<std::size_t> pages;
  for (std::size_t at = 0; at + 4 <= file.size(); ++at) {
    if (std::string_view(reinterpret_cast<const char*>(file.data()) + at, 4) == "OggS") pages.push_back(at);
  }
  // A Vorbis stream begins with its header packets, so the file needs enough pages for the middle
  // one to carry audio; damaged headers would fail the open instead.
  ASSERT_GT(pages.size(), 6u);
  const std::size_t page = pages[pages.size() / 2];
  auto holed = file;
  // An Ogg page header has 27 fixed bytes, the last of which (26) counts the segment table entries
  // that follow. Skipping both and 10 more bytes changes only the page body, so the page is still
  // found and measured but its checksum no longer matches.
  holed[page + 27 + holed[page + 26] + 10] ^= 0x55;
  VorbisDecoder damaged;
  ASSERT_TRUE(damaged.open(holed));
  const auto rest = test::fill_to_end(damaged);
  EXPECT_GT(rest.size(), source.samples.size() * 3 / 4);
  EXPECT_LT(rest.size(), source.samples.size());

  // A second link (another serial number) plays on after the first.
  auto chained = file;
  const auto second = test::encode_vorbis(test::melody(kRate, 2, 0.5), {}, test::kOggSerial + 1);
  chained.insert(chained.end(), second.begin(), second.end());
  VorbisDecoder both;
  ASSERT_TRUE(both.open(chained));
  // Half a second of stereo at 44100 Hz adds 22050 * 2 = 44100 samples, which equals kRate.
  EXPECT_EQ(test::fill_to_end(both).size(), source.samples.size() + kRate);

  VorbisDecoder refused;
  const auto opened = refused.open(test::encode_opus(test::melody(48000, 2, 0.02), {}).file);
  ASSERT_FALSE(opened);
  EXPECT_EQ(opened.error(), AudioError::decode("libvorbisfile probe failed: not Vorbis data"));
  Bytes buffer(16);
  EXPECT_EQ(refused.fill(buffer), -1);
}

}  // namespace
}  // namespace corvalen::audio
