/*
 * Exercises the audio service through SimulatedAudio, whose clock moves only when a test calls
 * update, so playback can be checked by counting ticks. Music and sounds go in as bytes, as
 * streams or as opened files, and the tests read back the playing and paused flags, the sniffed
 * type name, the tick count and the volumes. A stream that breaks off partway shows which error
 * text comes out and that the music already playing carries on.
 */
#include "audio/service/audio_service.hpp"

#include <memory>

#include <gtest/gtest.h>

#include "support/audio/tone_decoder.hpp"
#include "vfs/fs/memory_stream.hpp"

namespace corvalen::audio {
namespace {

// Delivers a few bytes, then fails.
class FailingStream final : public vfs::ReadStream {
 public:
  // The first call hands over one byte, so the failure strikes with the data partly read rather
  // than at the start; the buffer must have room for that byte.
  vfs::VfsResult<std::size_t> read(std::span<std::uint8_t> buffer) override {
    if (delivered_) return std::unexpected(vfs::VfsError::io(vfs::IoError::own(vfs::IoErrorKind::Other, "disk gone")));
    delivered_ = true;
    buffer[0] = 'R';
    return 1;
  }
  vfs::VfsResult<std::uint64_t> seek(std::int64_t, vfs::SeekFrom) override { return 0; }

 private:
  bool delivered_ = false;
};

lcf::Music music_named(std::string name) {
  lcf::Music music;
  music.name = std::move(name);
  return music;
}

vfs::OpenedFile file_of(Bytes bytes) {
  return {"Music/Town.wav", std::make_unique<vfs::MemoryReadStream>(std::move(bytes))};
}

Bytes wav() { return test::tone_file({}); }

TEST(SimulatedAudio, CountsFramesAndPlaysOnceAfterThreeHundred) {
  SimulatedAudio audio;
  audio.play_bgm(wav(), "Town", 100, 100, 0, 50);
  EXPECT_TRUE(audio.is_bgm_playing());
  EXPECT_EQ(audio.bgm_type_name(), "wav");
  // The threshold is strict: after 300 updates the music has not yet counted as played once, and
  // update 301 tips it over.
  for (int i = 0; i < 300; ++i) audio.update();
  EXPECT_FALSE(audio.bgm_played_once());
  audio.update();
  EXPECT_TRUE(audio.bgm_played_once());
  EXPECT_EQ(audio.bgm_ticks(), 301);
  // 221235 is 301 * 735, so each update advances the position by 735, one sixtieth of 44100.
  EXPECT_EQ(audio.bgm_stream_position(), 221235);
  audio.stop_bgm();
  EXPECT_FALSE(audio.is_bgm_playing());
  EXPECT_FALSE(audio.bgm_played_once());
}

TEST(SimulatedAudio, PauseHoldsTheClockAndOutlivesANewStart) {
  SimulatedAudio audio;
  audio.pause_bgm();
  EXPECT_FALSE(audio.is_bgm_paused());  // nothing playing
  audio.play_bgm(wav(), "Town", 100, 100, 0, 50);
  audio.pause_bgm();
  // Starting other music does not clear the pause, so the next update must leave the tick count at
  // 0 until resume_bgm is called.
  audio.play_bgm(wav(), "Field", 100, 100, 0, 50);
  EXPECT_TRUE(audio.is_bgm_paused());
  audio.update();
  EXPECT_EQ(audio.bgm_ticks(), 0);
  audio.resume_bgm();
  audio.update();
  EXPECT_EQ(audio.bgm_ticks(), 1);
}

TEST(SimulatedAudio, NamesEveryKindBySniffing) {
  struct Case {
    Bytes data;
    std::string_view type;
  };
  // The last row has no known signature: its type name is empty, yet the music still counts as
  // playing.
  const Case cases[] = {
      {{'M', 'T', 'h', 'd', 0, 0, 0, 6}, "midi"},
      {{'F', 'O', 'R', 'M', 0, 0, 0, 0}, "aiff"},
      {{'f', 'L', 'a', 'C', 0, 0, 0, 0}, "flac"},
      {{'I', 'D', '3', 4, 0, 0, 0, 0}, "mp3"},
      {{'j', 'u', 'n', 'k'}, ""},
  };
  SimulatedAudio audio;
  for (const auto& c : cases) {
    audio.play_bgm(c.data, "x", 100, 100, 0, 50);
    EXPECT_EQ(audio.bgm_type_name(), c.type);
    EXPECT_TRUE(audio.is_bgm_playing());
  }
}

TEST(SimulatedAudio, OffNameEndsTheMusicButKeepsPausedAndTheTestIsExact) {
  SimulatedAudio audio;
  // Only the upper-case "(OFF)" ends the music; "(off)" is played like an ordinary name. An empty
  // name, tested last, ends it too, and that call still reports success.
  audio.play_bgm_data(wav(), music_named("(off)"));
  EXPECT_TRUE(audio.is_bgm_playing());
  audio.pause_bgm();
  audio.play_bgm_data(wav(), music_named("(OFF)"));
  EXPECT_FALSE(audio.is_bgm_playing());
  EXPECT_TRUE(audio.is_bgm_paused());
  ASSERT_TRUE(audio.play_bgm_file(file_of(wav()), music_named("Town")));
  EXPECT_TRUE(audio.is_bgm_playing());
  ASSERT_TRUE(audio.play_bgm_file(file_of(wav()), music_named("")));
  EXPECT_FALSE(audio.is_bgm_playing());
}

TEST(SimulatedAudio, ClampsUserVolumes) {
  SimulatedAudio audio;
  audio.set_music_volume(150);
  audio.set_sound_volume(-3);
  EXPECT_EQ(audio.music_volume(), 100);
  EXPECT_EQ(audio.sound_volume(), 0);
  EXPECT_EQ(audio.refresh_settings().music_volume, 100);
}

TEST(AudioService, ReadFailuresNameTheStreamAndPlayNothing) {
  SimulatedAudio audio;
  audio.play_bgm(wav(), "Town", 100, 100, 0, 50);
  // One tick marks this music, so a count still at 1 after the failed start shows that it was
  // neither restarted nor replaced.
  audio.update();
  const auto bgm = audio.play_bgm_stream("Battle", std::make_unique<FailingStream>(), 100, 100, 0, 50);
  ASSERT_FALSE(bgm);
  EXPECT_EQ(fmt::format("{}", bgm.error()),
            "audio decode error: BGM stream read failed (Battle): I/O error: disk gone");
  EXPECT_EQ(audio.bgm_ticks(), 1);  // the previous music is untouched

  const auto file = audio.play_bgm_file({"Music/Boss.wav", std::make_unique<FailingStream>()}, music_named("Boss"));
  ASSERT_FALSE(file);
  EXPECT_EQ(fmt::format("{}", file.error()), "audio decode error: BGM stream read failed (Boss): I/O error: disk gone");

  const auto se = audio.play_se_stream("Bell", std::make_unique<FailingStream>(), 100, 100, 50);
  ASSERT_FALSE(se);
  EXPECT_EQ(fmt::format("{}", se.error()), "audio decode error: SE stream read failed (Bell): I/O error: disk gone");

  lcf::Sound sound;
  sound.name = "Bell";
  EXPECT_FALSE(audio.play_se_file({"Sound/Bell.wav", std::make_unique<FailingStream>()}, sound));
  // This name is handled before the stream is touched, so even a failing stream gives success.
  sound.name = "(OFF)";
  EXPECT_TRUE(audio.play_se_file({"Sound/Bell.wav", std::make_unique<FailingStream>()}, sound));  // never read
  // A stream that reads completely does replace the music, and the tick count starts again from 0.
  EXPECT_TRUE(audio.play_bgm_stream("Battle", std::make_unique<vfs::MemoryReadStream>(wav()), 100, 100, 0, 50));
  EXPECT_EQ(audio.bgm_ticks(), 0);
}

}  // namespace
}  // namespace corvalen::audio
