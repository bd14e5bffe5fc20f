// Runs of the host stand-in on the demo game, as the stand-in tests and
// their threads' tests make them, and what they check in what it wrote.
// The including file is compiled with CORVALEN_HOST_PROGRAM and
// CORVALEN_HOST_EMULATOR (tests/ios/CMakeLists.txt).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "support/audio/wav.hpp"
#include "support/base/file_bytes.hpp"
#include "support/base/temp_dir.hpp"
#include "support/base/test_paths.hpp"

namespace corvalen::ios::test {

constexpr int kTicks = 240;
constexpr int kAudible = 1000;

// Runs the stand-in on the demo for `ticks`, with the input script `input`
// (a name in the games folder, or a whole path; none when empty) and the
// stand-in's `extra` options; the exit status.
inline int run_demo(const corvalen::test::TempDir& out, int ticks, std::string_view input, int png_every,
                    const std::string& extra = "") {
  const std::string games = (corvalen::test::test_data_dir() / "games").string();
  std::string command = std::string(CORVALEN_HOST_EMULATOR) + " '" + CORVALEN_HOST_PROGRAM + "' run '" + games +
                        "/demo' --frames " + std::to_string(ticks) + " --png-every " + std::to_string(png_every);
  if (!input.empty()) {
    const bool path = input.find('/') != std::string_view::npos;
    command += " --input '" + (path ? std::string(input) : games + "/" + std::string(input)) + "'";
  }
  command += extra + " --out '" + out.path() + "' >/dev/null";
  return std::system(command.c_str());
}

// The largest sample magnitude of the recording.
inline int audio_peak(const corvalen::test::WavSound& sound) {
  int peak = 0;
  for (const std::int16_t sample : sound.samples) peak = std::max(peak, std::abs(static_cast<int>(sample)));
  return peak;
}

// Checks that engine_state.json names the music and its decoder, that
// audio was rendered and that the last second of audio.wav is heard.
inline void expect_music_heard(const std::filesystem::path& out, std::string_view name, std::string_view type) {
  std::ifstream state_file(out / "engine_state.json");
  const nlohmann::json state = nlohmann::json::parse(state_file, nullptr, false);
  ASSERT_TRUE(state.is_object());
  EXPECT_EQ(state["bgm_name"], std::string(name));
  EXPECT_EQ(state["bgm_type"], std::string(type));
  EXPECT_GT(state["audio_frames"].get<std::int64_t>(), 0);
  const auto wav_bytes = corvalen::test::read_whole_file(out / "audio.wav");
  ASSERT_TRUE(wav_bytes);
  auto sound = corvalen::test::read_wav(*wav_bytes);
  ASSERT_TRUE(sound);
  const std::size_t second = std::size_t{sound->rate} * sound->channels;
  ASSERT_GE(sound->samples.size(), second);
  sound->samples.erase(sound->samples.begin(), sound->samples.end() - static_cast<std::ptrdiff_t>(second));
  EXPECT_GT(audio_peak(*sound), kAudible) << "the last second is heard";
}

}  // namespace corvalen::ios::test
