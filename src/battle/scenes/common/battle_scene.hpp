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
  // Message and animation pacing of the phase machine: frames left and
  // frames before a held DECISION or SHIFT may cut the wait (named apart
  // from the scene stack's Scene::wait_frames counter, which is the core's).
  std::int32_t phase_wait_frames = 0;
  std::int32_t min_wait_frames = 0;

  // One step of the scene's phase machine; whether another may run this
  // frame.
  virtual bool update_battle(runtime::GameState& game) = 0;

  scenes::SceneType scene_type() const override { return scenes::SceneType::Battle; }
  void resume(const runtime::GameParts& parts, scenes::SceneType removed) override;
  void transition_in(const runtime::GameParts& parts, scenes::SceneType previous) override {
    core.transition_in(parts.record(), previous);
  }
  void transition_out(const runtime::GameParts& parts, scenes::SceneType next) override {
    core.transition_out(parts.record(), next);
  }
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
  void set_wait(std::int32_t frames, std::int32_t minimum) {
    phase_wait_frames = frames;
    min_wait_frames = minimum;
  }
  // The frame's phase loop: steps of the phase machine while the loop's
  // checks allow one and the last step asked for another, 64 at most.
  void run_phase_loop(runtime::GameState& game);
  // The item and skill phases: the list up to a choice (`hide_all`: every
  // other window hidden while it is open), then the choice confirmed, handed
  // to `follow_confirmation` and the list closed. True only while the list
  // opens, when the loop may go on.
  bool update_item_list(bool hide_all, runtime::GameState& game);
  bool update_skill_list(bool hide_all, runtime::GameState& game);
  // Where a confirmed item or skill leads: `kActionStored` when its action
  // is stored, else the target phase the core named.
  virtual void follow_confirmation(std::uint8_t next) = 0;
  // The field, the playing animations over it and the core's windows.
  void draw_field(runtime::GameState& game, gfx::Bitmap& frame);
  // The event message window with its number and gold windows.
  void draw_event_message(gfx::Bitmap& frame);
};

}  // namespace corvalen::battle
