/*
 * Starts real games through the C interface and checks what the host sees afterwards: status,
 * audio, ticks and the frame. Each test creates a handle with a fixed configuration, calls start,
 * and only then ticks or copies pixels. A refused start leaves the handle without a player, and
 * ticks on it fail.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ios/audio/host_audio_service.hpp"
#include "ios/c_api/audio_api.hpp"
#include "ios/c_api/runtime_fixture.hpp"
#include "runtime/state/game_parts.hpp"
#include "support/base/golden.hpp"
#include "support/base/test_paths.hpp"

namespace corvalen::ios::test {
namespace {

class StartTest : public RuntimeTest {
 protected:
  // The startup logos are off and the seed is fixed, so that the title is reached within the ticks
  // given and the image is the same on each run.
  HandlePtr create_on(const std::string& root) {
    RuntimeConfig config = make_config(root.c_str(), save_root.c_str());
    config.startup_logos = 0;
    config.seed = 1;
    return create(config);
  }
  std::string demo = (corvalen::test::test_data_dir() / "games" / "demo").string();
};

TEST_F(StartTest, StartsTheDemoOnce) {
  HandlePtr handle = create_on(demo);
  ASSERT_EQ(qmcorvalen_start(handle.get()), 0) << qmcorvalen_last_error(nullptr);
  EXPECT_STREQ(qmcorvalen_last_error(nullptr), "");
  EXPECT_TRUE(std::filesystem::is_directory(save_root));
  RuntimeStatus status{};
  ASSERT_EQ(qmcorvalen_get_status(handle.get(), &status), 0);
  EXPECT_EQ(status.running, 1);
  // No tick has run yet, so the start itself has presented the first frame.
  EXPECT_EQ(status.frame_generation, 1u);
  EXPECT_NE(status.scene_type, 0);
  // The game plays into the handle's mixer, which the audio thread pulls.
  EXPECT_NE(dynamic_cast<HostAudioService*>(runtime::GameParts(runtime_of(*handle).player()->game()).audio.get()), nullptr);
  // Two samples for each of the 64 frames; the call counts frames, not samples.
  std::vector<std::int16_t> samples(2 * 64);
  EXPECT_EQ(qmcorvalen_render_audio(shared_audio_of(handle.get()), samples.data(), 64), 64);

  const player::Player* first = runtime_of(*handle).player();
  EXPECT_EQ(qmcorvalen_start(handle.get()), 0);
  // The same pointer shows that a second start keeps the running game instead of building a new
  // one.
  EXPECT_EQ(runtime_of(*handle).player(), first);
  EXPECT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 1);
}

TEST_F(StartTest, AFolderWithoutAGameIsRefused) {
  // The folder exists but is empty, so the refusal is about its content and not about a missing
  // path.
  std::filesystem::create_directories(game_root);
  HandlePtr handle = create_on(game_root);
  EXPECT_EQ(qmcorvalen_start(handle.get()), -1);
  EXPECT_EQ(std::string(qmcorvalen_last_error(nullptr)),
            "No valid RPG Maker 2000/2003 or Corvalen project found at " + game_root);
  EXPECT_EQ(runtime_of(*handle).player(), nullptr);
  EXPECT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), -1);
}

TEST_F(StartTest, TitleAfter120Ticks) {
  HandlePtr handle = create_on(demo);
  ASSERT_EQ(qmcorvalen_start(handle.get()), 0) << qmcorvalen_last_error(nullptr);
  for (int i = 0; i < 120; ++i) ASSERT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 1);
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::vector<std::uint8_t> bytes(320 * 240 * 4);
  ASSERT_EQ(qmcorvalen_copy_frame(handle.get(), bytes.data(), bytes.size(), &width, &height), 1);
  std::vector<std::uint32_t> pixels(bytes.size() / 4);
  // Copied rather than cast, since the golden image check takes whole 32-bit pixels.
  std::memcpy(pixels.data(), bytes.data(), bytes.size());
  EXPECT_TRUE(corvalen::test::matches_golden_image("ios", "HostTitleAfter120Ticks", static_cast<std::uint32_t>(width),
                                                   static_cast<std::uint32_t>(height), pixels));
}

}  // namespace
}  // namespace corvalen::ios::test
