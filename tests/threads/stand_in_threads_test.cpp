// The host stand-in playing the demo game with its input script, as a
// host would: a session ticked on one thread, audio pulled on another,
// and what it received written to files. The audio thread pulls while the
// game ticks on, so where sound starts in the recording depends on timing:
// the audio is checked for its length and for being heard, not sample by
// sample.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "ios/session/stand_in_run.hpp"
#include "support/audio/wav.hpp"
#include "support/base/file_bytes.hpp"
#include "support/base/golden.hpp"
#include "support/base/temp_dir.hpp"
#include "support/image/png.hpp"

namespace corvalen::ios::test {
namespace {

// The runs of at least `frames` frames whose samples are all exact zeros,
// from the first audible frame on.
std::size_t silent_runs_after_start(const corvalen::test::WavSound& sound, std::size_t frames) {
  const std::size_t channels = std::max<std::size_t>(sound.channels, 1);
  std::size_t runs = 0;
  std::size_t run = 0;
  bool started = false;
  for (std::size_t at = 0; at + channels <= sound.samples.size(); at += channels) {
    const bool zero = std::all_of(sound.samples.begin() + static_cast<std::ptrdiff_t>(at),
                                  sound.samples.begin() + static_cast<std::ptrdiff_t>(at + channels),
                                  [](std::int16_t s) { return s == 0; });
    started = started || !zero;
    run = zero && started ? run + 1 : 0;
    runs += run == frames ? 1 : 0;
  }
  return runs;
}

class StandInThreadsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = new corvalen::test::TempDir();
    status_ = run_demo(*out_, kTicks, "demo.input", 120);
  }
  static void TearDownTestSuite() {
    delete out_;
    out_ = nullptr;
  }

  static std::vector<nlohmann::json> events() {
    std::vector<nlohmann::json> lines;
    std::ifstream file(*out_ / "events.jsonl");
    for (std::string line; std::getline(file, line);) lines.push_back(nlohmann::json::parse(line, nullptr, false));
    return lines;
  }

  static inline corvalen::test::TempDir* out_ = nullptr;
  static inline int status_ = -1;
};

TEST_F(StandInThreadsTest, PlaysTheDemoIntoFiles) {
  ASSERT_EQ(status_, 0);
  for (const int tick : {120, kTicks}) {
    const auto frame = corvalen::test::read_png_rgba(*out_ / fmt::format("frames/{:06}.png", tick));
    ASSERT_TRUE(frame) << frame.error();
    EXPECT_TRUE(corvalen::test::matches_golden_image("ios", fmt::format("StandInRunTick{}", tick), frame->width,
                                                     frame->height, frame->pixels));
  }

  const auto wav_bytes = corvalen::test::read_whole_file(*out_ / "audio.wav");
  ASSERT_TRUE(wav_bytes);
  const auto sound = corvalen::test::read_wav(*wav_bytes);
  ASSERT_TRUE(sound);
  EXPECT_EQ(sound->samples.size(), std::size_t{kTicks} * 800 * 2);
  EXPECT_GT(audio_peak(*sound), kAudible) << "the title music is heard";

  for (const nlohmann::json& line : events()) {
    ASSERT_TRUE(line.is_object()) << "an event line that is not JSON";
    EXPECT_TRUE(line["tick"].is_number_integer());
    EXPECT_TRUE(line["event"].is_string());
    EXPECT_TRUE(line.contains("payload"));
  }
}

TEST_F(StandInThreadsTest, NewGamePlaysTheVillageMusic) {
  ASSERT_EQ(status_, 0);
  // New Game (the script's tap at tick 150) lands on map 1, whose music is
  // Village.mid.
  expect_music_heard(out_->path(), "Village", "midi");
}

// The audio thread finds the mixer free but for the moments a sound or
// music is swapped in: the title music and the village's MIDI music,
// started while it pulls, have no hole of a busy mixer's silence at every
// game frame, as when decoders opened and the reports read under the
// mixer's mutex. (A pull that meets such a moment is still silent, and this
// stand-in pulls whenever frames are due, so a slow build may see one.)
TEST_F(StandInThreadsTest, TheMusicPlaysWithoutHoles) {
  ASSERT_EQ(status_, 0);
  const auto wav_bytes = corvalen::test::read_whole_file(*out_ / "audio.wav");
  ASSERT_TRUE(wav_bytes);
  const auto sound = corvalen::test::read_wav(*wav_bytes);
  ASSERT_TRUE(sound);
  EXPECT_LE(silent_runs_after_start(*sound, 256), 3u);
}

TEST_F(StandInThreadsTest, NewGameLogsNoError) {
  ASSERT_EQ(status_, 0);
  std::ifstream log(*out_ / "log.txt");
  for (std::string line; std::getline(log, line);) EXPECT_EQ(line.find(" error "), std::string::npos) << line;
}

// The village's oracle runs once after New Game: a "$" script sets v[31]
// and, through its continued line, v[32]; "@" calls add into v[35] and log
// its answer.
TEST_F(StandInThreadsTest, TheOracleAnswersThroughItsComments) {
  ASSERT_EQ(status_, 0);
  std::ifstream state_file(*out_ / "engine_state.json");
  const nlohmann::json state = nlohmann::json::parse(state_file, nullptr, false);
  ASSERT_TRUE(state.is_object());
  const nlohmann::json& numbers = state["data"]["sampleNumbers"];
  for (const auto& [name, value] : {std::pair{"v[31]", 42}, {"v[32]", 1}, {"v[35]", 42}}) {
    EXPECT_EQ(numbers.value(name, 0), value) << name;
  }
  std::ifstream log_file(*out_ / "log.txt");
  const std::string log((std::istreambuf_iterator<char>(log_file)), std::istreambuf_iterator<char>());
  EXPECT_NE(log.find("Oracle says 42"), std::string::npos) << log;
  EXPECT_EQ(log.find("not available yet"), std::string::npos) << log;
}

TEST_F(StandInThreadsTest, TheScriptedScreenshotIsAnnouncedOnce) {
  ASSERT_EQ(status_, 0);
  int screenshots = 0;
  for (const nlohmann::json& line : events()) screenshots += line.value("event", "") == "screenshot_ready";
  EXPECT_EQ(screenshots, 1);
}

}  // namespace
}  // namespace corvalen::ios::test
