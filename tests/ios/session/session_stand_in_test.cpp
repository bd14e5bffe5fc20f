// The host stand-in playing the demo game with its input script, as a
// host would: a session ticked on one thread, audio pulled on another,
// and what it received written to files.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "support/audio/wav.hpp"
#include "support/base/file_bytes.hpp"
#include "support/base/golden.hpp"
#include "support/base/temp_dir.hpp"
#include "support/base/test_paths.hpp"
#include "support/image/png.hpp"

namespace corvalen::ios::test {
namespace {

constexpr int kTicks = 240;

class StandInThreadsTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    out_ = new corvalen::test::TempDir();
    const std::string games = (corvalen::test::test_data_dir() / "games").string();
    const std::string command = std::string(CORVALEN_HOST_EMULATOR) + " '" + CORVALEN_HOST_PROGRAM + "' run '" +
                                games + "/demo' --frames " + std::to_string(kTicks) + " --png-every 120 --input '" +
                                games + "/demo.input' --out '" + out_->path() + "' >/dev/null";
    status_ = std::system(command.c_str());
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
  // The audio thread renders while the game ticks, so where the decision
  // sound of New Game (tick 150) lands in the file depends on the threads'
  // timing: what is checked is that it is heard.
  int peak = 0;
  for (const std::int16_t sample : sound->samples) peak = std::max(peak, std::abs(int{sample}));
  EXPECT_GT(peak, 1000) << "the decision sound is heard";

  for (const nlohmann::json& line : events()) {
    ASSERT_TRUE(line.is_object()) << "an event line that is not JSON";
    EXPECT_TRUE(line["tick"].is_number_integer());
    EXPECT_TRUE(line["event"].is_string());
    EXPECT_TRUE(line.contains("payload"));
  }
}

TEST_F(StandInThreadsTest, TheScriptedScreenshotIsAnnouncedOnce) {
  ASSERT_EQ(status_, 0);
  int screenshots = 0;
  for (const nlohmann::json& line : events()) screenshots += line.value("event", "") == "screenshot_ready";
  EXPECT_EQ(screenshots, 1);
}

}  // namespace
}  // namespace corvalen::ios::test
