// Every sampled format through the factory and the mixer, and the looping
// goldens: 1.5 s of the looping read of a one-second melody whose loop runs
// from a quarter to three quarters of a second: the first pass, one whole
// loop and half of the next.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/decoder/decoder_factory.hpp"
#include "audio/mixer/mixer.hpp"
#include "support/audio/decoded.hpp"
#include "support/audio/sampled_fixtures.hpp"
#include "support/base/allocation_counter.hpp"
#include "support/base/golden.hpp"

namespace corvalen::audio {
namespace {

// Sums in double so that tens of thousands of small squares do not lose precision in float. An
// empty span returns 0 instead of dividing by zero. The samples are interleaved stereo, so both
// channels count towards one level.
double rms(std::span<const float> samples) {
  double sum = 0;
  for (const float s : samples) sum += static_cast<double>(s) * s;
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

// Opens each fixture twice, once straight through the factory and once through the mixer, and
// expects the same type name from both. Loudness is then measured early and late, so a decoder
// that starts well but falls silent at its end or loop point still fails.
TEST(SampledPlayback, EveryKindPlaysThroughTheMixerAt48kHz) {
  const auto fixtures = test::sampled_fixtures();
  ASSERT_GE(fixtures.size(), 13u) << "MP3 fixtures need libsndfile's MP3 encoder";
  for (const auto& fixture : fixtures) {
    const std::string_view extension = std::string_view(fixture.name).substr(fixture.name.rfind('.') + 1);
    // An .aiff fixture whose name does not begin with "Aif" must be reported as "wav"; for the
    // other extensions the type is the extension itself.
    const std::string_view type = extension == "aiff" ? (fixture.name.starts_with("Aif") ? "aiff" : "wav") : extension;
    const auto opened = open_decoder(Bytes(fixture.bytes), {}, true);
    ASSERT_TRUE(opened.has_value()) << fixture.name << ": " << opened.error().format_message();
    EXPECT_EQ((*opened)->type_name(), type) << fixture.name;

    Mixer mixer(AudioSettings{});
    mixer.output.rate = 48000;
    ASSERT_TRUE(mixer.play_bgm(Bytes(fixture.bytes), "Music", 100, 100, 0, 50).has_value()) << fixture.name;
    EXPECT_EQ(mixer.music_type, type);
    std::vector<float> block(Mixer::kBlockFrames * 2);
    std::vector<float> heard;
    // The division truncates: 48000 / 256 is 187, so 374 blocks are rendered. With blocks of 256
    // frames that makes 95,744 frames, just under two seconds.
    for (int i = 0; i < 48000 / 256 * 2; ++i) {  // two seconds: through the loop or the end
      mixer.render(block);
      heard.insert(heard.end(), block.begin(), block.end());
    }
    // Spans count floats, not frames: 48,000 interleaved stereo floats are 24,000 frames, the
    // first half second.
    EXPECT_GT(rms(std::span(heard).first(48000)), 0.1) << fixture.name << " is heard";
    // Skipping 96,000 floats skips 48,000 frames, so only what sounds after the first full second
    // is measured.
    EXPECT_GT(rms(std::span(heard).subspan(48000 * 2)), 0.1) << fixture.name << " loops on";
  }
}

TEST(SampledPlayback, RenderingAllocatesNothingAfterWarmUp) {
  for (const auto& fixture : test::sampled_fixtures()) {
    // WAV fixtures are picked by full name, so just these two of them take part; the other formats
    // are picked by extension.
    const bool sampled = fixture.name == "WavPcm16WithSmplLoop.wav" || fixture.name == "WavImaAdpcmWithSmplLoop.wav" ||
                         fixture.name.ends_with(".aiff") || fixture.name.ends_with(".flac") ||
                         fixture.name.ends_with(".mp3") || fixture.name.ends_with(".ogg") ||
                         fixture.name.ends_with(".opus");
    if (!sampled) continue;
    Mixer mixer(AudioSettings{});
    ASSERT_TRUE(mixer.play_bgm(Bytes(fixture.bytes), "Music", 100, 100, 0, 50).has_value()) << fixture.name;
    std::vector<float> block(Mixer::kBlockFrames * 2);
    // Blocks in about a second at 44.1 kHz, rounded down: 172 if a block holds 256 frames. The
    // warm-up takes one such second and the measured part ten.
    const std::size_t second = 44100 / Mixer::kBlockFrames;
    for (std::size_t i = 0; i < second; ++i) mixer.render(block);
    std::uint64_t allocations = 0;
    std::uint64_t frees = 0;
    for (std::size_t i = 0; i < 10 * second; ++i) {  // ten seconds: many loop restarts
      // A new counter for each block, read right after render, keeps the test's own allocations
      // out of the totals. The expectations wait until after the loop for the same reason.
      const test::AllocationCounter counter;
      mixer.render(block);
      allocations += counter.allocations();
      frees += counter.frees();
    }
    EXPECT_EQ(allocations, 0u) << fixture.name;
    EXPECT_EQ(frees, 0u) << fixture.name;
  }
}

TEST(SampledPlayback, WmaIsRefusedWithItsMessage) {
  Mixer mixer(AudioSettings{});
  const Bytes asf{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
  const auto played = mixer.play_bgm(asf, "Music", 100, 100, 0, 50);
  ASSERT_FALSE(played.has_value());
  EXPECT_TRUE(played.error().format_message().starts_with("audio decode error: WMA audio files are not supported."));
  // A refused file must not leave a music type behind, as if something were playing.
  EXPECT_TRUE(mixer.music_type.empty());
}

TEST(SampledPlayback, LoopingGoldens) {
  struct Case {
    const char* behaviour;
    test::ByteVector file;
  };
  const Case cases[] = {
      {"Mp3LoopFromId3Tags", test::mp3_loop_from_id3_tags()},
      {"FlacLoopFromVorbisComment", test::flac_loop_from_vorbis_comment()},
      {"VorbisLoopFromComments", test::vorbis_loop_from_comments()},
      {"WavImaAdpcmWithSmplLoop", test::wav_ima_adpcm_with_smpl_loop()},
  };
  // Each case reads 0 to 0.75 s, jumps back to 0.25 s, plays the half-second loop up to 1.25 s of
  // output, and ends a quarter second into the next pass.
  for (const auto& c : cases) {
    const auto opened = open_decoder(Bytes(c.file), {}, false);
    ASSERT_TRUE(opened.has_value()) << c.behaviour;
    Decoder& decoder = **opened;
    decoder.set_looping(true);
    // Multiplying before dividing keeps the half: a rate of 44100 gives 66,150 frames.
    const auto sound = test::looping_read(decoder, decoder.format().rate * 3 / 2);
    EXPECT_TRUE(test::matches_golden_sound("audio", c.behaviour, sound)) << c.behaviour;
    EXPECT_EQ(decoder.loop_count(), 2) << c.behaviour << ": the loop end is reached at 0.75 s and 1.25 s";
  }
}

}  // namespace
}  // namespace corvalen::audio
