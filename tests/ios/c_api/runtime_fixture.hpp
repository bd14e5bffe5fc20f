// A runtime handle for the host-interface tests: created over a temporary
// save folder, with a fake clock, and (until it boots a game itself) a
// player that runs one scene of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/bitmap/pixel.hpp"
#include "ios/c_api/runtime_api.hpp"
#include "player/player.hpp"
#include "scenes/scene.hpp"
#include "support/base/fake_clock.hpp"
#include "support/base/temp_dir.hpp"

namespace corvalen::ios::test {

// Stays on the stack, fills the frame with `color` and records the game's
// raw keys of every update; asks to quit on update number `quit_on`.
class RecordingScene final : public scenes::Scene {
 public:
  runtime::SceneType scene_type() const override { return runtime::SceneType::Map; }
  void start(const runtime::GameParts&) override {}
  runtime::SceneAction update(const runtime::GameParts& game) override;
  void draw(const runtime::GameParts&, gfx::Bitmap& frame) override;

  std::vector<runtime::RawKeyFlags> seen;
  std::int32_t quit_on = -1;
  gfx::Pixel color = 0xFF203040u;
};

// The create record over borrowed texts.
inline RuntimeConfig make_config(const char* game_root, const char* save_root) {
  RuntimeConfig config{};
  config.game_root = game_root;
  config.save_root = save_root;
  config.music_volume = 100;
  config.sound_volume = 100;
  config.patch_support = 1;
  return config;
}

struct HandleDeleter {
  void operator()(RuntimeHandle* handle) const { qmcorvalen_destroy(handle); }
};
using HandlePtr = std::unique_ptr<RuntimeHandle, HandleDeleter>;

class RuntimeTest : public ::testing::Test {
 protected:
  HandlePtr create(RuntimeConfig config, HostLogCallback callback = nullptr, void* user = nullptr) {
    return HandlePtr(create_runtime(&config, callback, user, [] { return std::make_unique<corvalen::test::FakeClock>(); }));
  }

  // A started, running runtime whose player runs a RecordingScene.
  RecordingScene& attach_player(RuntimeHandle& handle, std::vector<std::string> extra_args = {});

  corvalen::test::TempDir folder;
  std::string game_root = folder / "game";
  std::string save_root = folder / "save";
};

}  // namespace corvalen::ios::test
