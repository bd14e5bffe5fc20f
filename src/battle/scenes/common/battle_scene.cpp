/*
 * Carries out the part of a battle frame that does not depend on the scene's layout. The phase
 * loop calls the derived scene's update_battle, which can come back to the item and skill list
 * steps here; these pass a confirmed choice to the derived follow_confirmation. Drawing is split
 * in two so that a scene can put its own windows between the field and the event message.
 */
#include "battle/scenes/common/battle_scene.hpp"

#include "battle/field/battle_spriteset.hpp"
#include "battle/scenes/common/scene_support.hpp"
#include "gfx/window/window_skin.hpp"
#include "interpreter/core/interpreter_snapshot.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::battle {
namespace {

// A bound on the phase steps of one frame, should phases keep handing on.
constexpr std::int32_t kMaxStepsPerFrame = 64;

}  // namespace

void BattleScene::resume(const runtime::GameParts& parts, scenes::SceneType) {
  runtime::GameState& game = parts.record();
  if (core.status_window) core.status_window->refresh(game);
}

std::shared_ptr<const interpreter::InterpreterSnapshot> BattleScene::interpreter_snapshot() const {
  return std::make_shared<const interpreter::InterpreterSnapshot>(core.interpreter.debug_snapshot(0));
}

void BattleScene::run_phase_loop(runtime::GameState& game) {
  // The check runs before every step, not just the first, so a wait, message or animation started
  // by one step holds back the next within the same frame.
  for (std::int32_t pass = 0;
       pass < kMaxStepsPerFrame && may_run_phase_step(core, phase_wait_frames, min_wait_frames, game); ++pass) {
    if (!update_battle(game)) break;
  }
}

bool BattleScene::update_item_list(bool hide_all, runtime::GameState& game) {
  scenes::ItemListWindow& window = *core.item_window;
  const lcf::Item* item = nullptr;
  const ListStep step = list_step(core, hide_all, window, &scenes::ItemListWindow::selected_item, game, item);
  if (step != ListStep::Chosen) return step == ListStep::Busy;
  const std::optional<std::uint8_t> next = core.choose_item(*item, game);
  // Without a next phase the list is left open and the loop ends for this frame.
  if (!next) return false;
  follow_confirmation(*next);
  close_list(core, window);
  return false;
}

bool BattleScene::update_skill_list(bool hide_all, runtime::GameState& game) {
  scenes::SkillListWindow& window = *core.skill_window;
  const lcf::Skill* skill = nullptr;
  const ListStep step = list_step(core, hide_all, window, &scenes::SkillListWindow::selected_skill, game, skill);
  if (step != ListStep::Chosen) return step == ListStep::Busy;
  follow_confirmation(core.choose_skill(*skill, game));
  close_list(core, window);
  return false;
}

void BattleScene::draw_field(runtime::GameState& game, gfx::Bitmap& frame) {
  BattleState& state = core.state;
  if (state.spriteset) state.spriteset->draw(game, frame);
  // Slot b is drawn first, so slot a covers it where they overlap, and the windows cover both.
  if (slot_playing(state.slot_b)) draw_battle_animation(*state.slot_b, game, state.spriteset.get(), frame);
  if (slot_playing(state.slot_a)) draw_battle_animation(*state.slot_a, game, state.spriteset.get(), frame);
  core.draw_windows(frame);
}

void BattleScene::draw_event_message(gfx::Bitmap& frame) {
  if (!core.message_window) return;
  // The number and gold windows come after the message window and so lie over it.
  gfx::draw_window_skin(*core.message_window, frame);
  gfx::draw_window_skin(core.message_window->number_window, frame);
  gfx::draw_window_skin(core.message_window->gold_window, frame);
}

}  // namespace corvalen::battle
