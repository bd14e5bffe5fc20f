// What both battle scenes are to the scene stack alike: the battle core,
// its transitions, the scene stack's wait counter, the result, the status
// refresh on return and the battle interpreter's snapshot.
#pragma once

#include <cstdint>
#include <memory>

#include "battle/core/battle_core.hpp"
#include "scenes/scene.hpp"

namespace corvalen::battle {

class BattleScene : public scenes::Scene {
 public:
  BattleScene(const runtime::BattleRequest& request, runtime::GameState& game) : core(request, game) {}

  BattleCore core;

  scenes::SceneType scene_type() const override { return scenes::SceneType::Battle; }
  void resume(runtime::GameState& game, scenes::SceneType removed) override;
  void transition_in(runtime::GameState& game, scenes::SceneType previous) override {
    core.transition_in(game, previous);
  }
  void transition_out(runtime::GameState& game, scenes::SceneType next) override { core.transition_out(game, next); }
  bool is_menu_scene() const override { return false; }
  bool is_play_scene() const override { return true; }
  std::int32_t wait_frames() const override { return core.wait_frames; }
  void set_wait_frames(std::int32_t frames) override { core.wait_frames = frames; }
  void tick_wait() override {
    if (core.wait_frames > 0) --core.wait_frames;
  }
  std::uint8_t battle_result() const override { return core.result; }
  std::shared_ptr<const interpreter::InterpreterSnapshot> interpreter_snapshot() const override;

 protected:
  // The field, the playing animations over it and the core's windows.
  void draw_field(runtime::GameState& game, gfx::Bitmap& frame);
  // The event message window with its number and gold windows.
  void draw_event_message(gfx::Bitmap& frame);
};

}  // namespace corvalen::battle
