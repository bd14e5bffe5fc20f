#include "battle/scenes/common/battle_scene.hpp"

#include "battle/field/battle_spriteset.hpp"
#include "battle/scenes/common/scene_support.hpp"
#include "gfx/window/window_skin.hpp"
#include "interpreter/core/interpreter_snapshot.hpp"

namespace corvalen::battle {

void BattleScene::resume(runtime::GameState& game, scenes::SceneType) {
  if (core.status_window) core.status_window->refresh(game);
}

std::shared_ptr<const interpreter::InterpreterSnapshot> BattleScene::interpreter_snapshot() const {
  return std::make_shared<const interpreter::InterpreterSnapshot>(core.interpreter.debug_snapshot(0));
}

void BattleScene::draw_field(runtime::GameState& game, gfx::Bitmap& frame) {
  BattleState& state = core.state;
  if (state.spriteset) state.spriteset->draw(game, frame);
  if (slot_playing(state.slot_b)) draw_battle_animation(*state.slot_b, game, state.spriteset.get(), frame);
  if (slot_playing(state.slot_a)) draw_battle_animation(*state.slot_a, game, state.spriteset.get(), frame);
  core.draw_windows(frame);
}

void BattleScene::draw_event_message(gfx::Bitmap& frame) {
  if (!core.message_window) return;
  gfx::draw_window_skin(*core.message_window, frame);
  gfx::draw_window_skin(core.message_window->number_window, frame);
  gfx::draw_window_skin(core.message_window->gold_window, frame);
}

}  // namespace corvalen::battle
