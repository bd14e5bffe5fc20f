// The 2000 battle's frame: start, the frame loop with its world step and
// message pacing, drawing and what the scene publishes.
#include "battle/scenes/rpg2k/rpg2k_battle_scene.hpp"

#include <algorithm>
#include <utility>

#include "battle/field/battle_spriteset.hpp"
#include "battle/scenes/common/scene_support.hpp"
#include "gfx/window/window_skin.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::battle {
namespace {

namespace actions = runtime::scene_actions;
using runtime::InputButton;

// Length of a band window's slide. The phase gate refuses steps while one of these windows moves,
// so a longer slide also delays the battle.
constexpr std::int32_t kSlideFrames = 8;

}  // namespace

// Equal values in the three channels keep the flash free of any tint. The function only sets the
// fields and restarts a flash that is already running.
void start_white_flash(runtime::BattlerData& data) {
  data.flash_red = data.flash_green = data.flash_blue = 31;
  data.flash_intensity = 24;
  data.flash_time = 16;
}

void Rpg2kBattleScene::start(const runtime::GameParts& parts) {
  runtime::GameState& game = parts.record();
  // If the core does not begin, the windows below are not made, which is why later methods test
  // for them before use.
  if (!core.begin(game)) return;
  const BattleArea area = battle_area(game);
  const std::int32_t band_y = game.screen_height - area.y - kBandHeight;
  core.status_window = BattleStatusWindow::make(game, area.x + kCommandWidth, band_y, kStatusWidth, kBandHeight, false);
  core.status_window->selection_mode = StatusSelection::Any;
  core.enemy_target_window = scenes::CommandWindow::make(game, enemy_target_names(game), 136, 4);
  core.enemy_target_window->x = area.x;
  core.enemy_target_window->y = band_y;
  core.enemy_target_window->height = kBandHeight;
  core.actor_command_window = scenes::CommandWindow::make(game, {}, kCommandWidth, -1);
  setup_actor_command_window(game);
  // The actor command starts parked beyond the right edge, so its first slide comes in from there.
  core.actor_command_window->x = parked_actor_command_x(game);
  core.actor_command_window->y = band_y;
  core.actor_command_window->height = kBandHeight;
  message_log_window = BattleMessageWindow::make(game, area.x, band_y, 320, kBandHeight);
  message_log_window->visible = false;
  core.party_command_window->y = band_y;

  if (!core.request.escape_allowed) {
    auto& kinds = core.party_command_kinds;
    for (std::size_t row = 0; row < kinds.size(); ++row) {
      if (kinds[row] != PartyCommandKind::Escape) continue;
      // The enabled list may be shorter than the rows, so it is grown with true before the Escape
      // row is cleared. That row is then redrawn in the disabled colour, because changing the flag
      // alone does not repaint it here.
      core.party_command_window->enabled.resize(kinds.size(), true);
      core.party_command_window->enabled[row] = false;
      core.party_command_window->draw_item(game, static_cast<std::int32_t>(row), 3);
      break;
    }
  }
  hide_windows();
  // This must follow hide_windows, which hides the log as well.
  message_log_window->visible = true;
  core.phase = static_cast<std::uint8_t>(Rpg2kPhase::Start);
  core.phase_step = 0;
}

scenes::SceneAction Rpg2kBattleScene::update(const runtime::GameParts& parts) {
  runtime::GameState& game = parts.record();
  if (!core.ended) {
    // A press of the debug key leaves this method after the world step but before the phases. The
    // flag makes the next update skip the world step and go straight to the phases, so the two
    // calls together make one frame. The exchange clears the flag, and the key is not read again
    // on that second call.
    const bool world_step = !std::exchange(debug_return, false);
    bool run_phases = true;
    if (world_step) {
      // Events queue damage numbers for the battle to take at its next
      // update; this scene shows none, and kept, a ChangeHP loop would grow
      // the queue without bound.
      core.state.event_queue.clear();
      core.update_world(game);
      if (message_log_window) {
        message_log_window->update(game);
        if (message_log_window->needs_refresh) message_log_window->refresh(game);
      }
      // The timers tick only if update_common lets the frame go on, because && stops at its false.
      // A timer that runs out finishes the battle, and the phases are then skipped.
      run_phases = core.update_common(game) && !world_step_blocked_by_timers(game);
      if (run_phases && game.test_play) {
        game.input.input_polled = true;
        if (game.input.is_triggered(InputButton::DEBUG_MENU)) {
          debug_return = true;
          return actions::Push{runtime::scene_requests::Debug{}};
        }
      }
    }
    if (run_phases) run_phase_loop(game);
    // The sprites are updated even on frames whose phases were held back.
    if (core.state.spriteset) core.state.spriteset->update(core.state.background_name, game);
  }
  // A waiting scene action is handed over once and replaced by None. This line also runs after the
  // battle has ended, so an action set at the end still reaches the scene stack.
  return std::exchange(core.pending_scene_action, actions::None{});
}

bool Rpg2kBattleScene::world_step_blocked_by_timers(runtime::GameState& game) {
  if (!party_timer_ran_out(game)) return false;
  core.finish(kBattleEndedByEvent, game);
  return true;
}

bool Rpg2kBattleScene::update_battle(runtime::GameState& game) {
  // True asks the phase loop for another step in the same frame, false ends the loop until the
  // next one.
  switch (phase()) {
    case Rpg2kPhase::Start: return update_start(game);
    case Rpg2kPhase::PartyCommand: return update_party_command(game);
    case Rpg2kPhase::NextActor:
    // Both phases pick the next member to command and differ only in the flag passed on. They wait
    // for no input, so the loop may continue at once with the phase that was chosen.
    case Rpg2kPhase::AutoBattle: next_commanded_actor(phase() == Rpg2kPhase::AutoBattle, game); return true;
    case Rpg2kPhase::ActorCommand: return update_actor_command(game);
    case Rpg2kPhase::ItemSelect: return update_item_list(false, game);
    case Rpg2kPhase::SkillSelect: return update_skill_list(false, game);
    case Rpg2kPhase::EnemyTarget: return update_enemy_target(game);
    case Rpg2kPhase::AllyTarget: return update_ally_target(game);
    case Rpg2kPhase::TurnExecution: return update_turn(game);
    case Rpg2kPhase::Victory: return update_victory(game);
    case Rpg2kPhase::Defeat: return update_defeat(game);
    case Rpg2kPhase::Escape: return update_escape(game);
  }
  // A phase value outside the cases does nothing and ends the loop.
  return false;
}

void Rpg2kBattleScene::draw(const runtime::GameParts& parts, gfx::Bitmap& frame) {
  runtime::GameState& game = parts.record();
  // The order sets the layers: the field with the core's windows lies lowest, then the battle log,
  // then the event message on top.
  draw_field(game, frame);
  if (message_log_window) gfx::draw_window_skin(*message_log_window, frame);
  draw_event_message(frame);
}

// Windows that do not exist yet are left out. The help text is published as interface text and the
// log as dialogue.
void Rpg2kBattleScene::publish_text_layout(std::vector<gfx::TextLayoutBlock>& blocks) const {
  if (core.help_window) core.help_window->publish_text_layout(blocks, "ui-help", gfx::TextLayoutRole::Ui);
  if (message_log_window)
    message_log_window->publish_text_layout(blocks, "battle-dialogue-0", gfx::TextLayoutRole::Dialogue);
  if (core.message_window) core.message_window->publish_text_layout(blocks);
}

void Rpg2kBattleScene::hide_windows() {
  core.hide_windows();
  if (core.status_window) core.status_window->visible = false;
  if (message_log_window) message_log_window->visible = false;
}

// Empties the log as well as showing it, so text from an earlier action does not reappear. The
// redraw waits for the log refresh in update.
void Rpg2kBattleScene::show_log_only() {
  hide_windows();
  if (!message_log_window) return;
  message_log_window->visible = true;
  message_log_window->lines.clear();
  message_log_window->first_line = 0;
  message_log_window->needs_refresh = true;
}

void Rpg2kBattleScene::push_lines_in_view(std::string_view text, runtime::GameState& game) {
  if (!message_log_window || text.empty()) return;
  BattleMessageWindow& log = *message_log_window;
  log.push_text(text, game);
  const auto count = static_cast<std::int32_t>(log.lines.size());
  // The view follows the end of the log: two lines more than kShownLines give a first line of 2,
  // while a log that fits stays at 0. Earlier lines are kept, unlike in push_term.
  const std::int32_t first = std::max(count - BattleMessageWindow::kShownLines, 0);
  if (first != log.first_line) {
    log.first_line = first;
    log.needs_refresh = true;
  }
}

// Replaces the whole log with one term, and the view goes back to the top to match.
void Rpg2kBattleScene::push_term(std::string_view term, runtime::GameState& game) {
  if (!message_log_window) return;
  message_log_window->lines.clear();
  message_log_window->first_line = 0;
  message_log_window->push_text(term, game);
  message_log_window->needs_refresh = true;
}

// Where the party command and the actor command wait while the other one
// is in use: beside the band and off the screen, also on a screen wider
// than the band, so that they come in from the screen's edges.
std::int32_t Rpg2kBattleScene::parked_party_command_x(const runtime::GameParts& game) const {
  const std::int32_t width = core.party_command_window ? core.party_command_window->width : kCommandWidth;
  // The smaller value puts the window's right edge at or left of the screen's edge. If the area
  // starts at x 40 and the window is kCommandWidth wide, the first value would leave 40 pixels
  // showing, so -width is taken.
  return std::min(battle_area(game).x - kCommandWidth, -width);
}

std::int32_t Rpg2kBattleScene::parked_actor_command_x(const runtime::GameParts& game) const {
  // On a screen 416 wide with the area at x 48, the band ends at 368, which is still visible; the
  // result is 416, just off the screen.
  return std::max(battle_area(game).x + 320, game.screen_width);
}

void Rpg2kBattleScene::place_band_windows(runtime::GameState& game, bool command_layout, bool slide) {
  const std::int32_t cx = battle_area(game).x;
  // In the command layout the status window moves left by one command width, into the room the
  // party command gives up; otherwise it sits to the right of the party command.
  const std::int32_t shift = command_layout ? -kCommandWidth : 0;
  auto place = [&](scenes::Window& window, std::int32_t target_x) {
    // Clearing the old slide first lets a new one start at count 0 from wherever the window is
    // now. A window already in place gets no slide, so it does not hold up the phases.
    window.move_count = 0;
    window.move_duration = 0;
    if (!slide || window.x == target_x) {
      window.x = target_x;
      return;
    }
    window.move_from_x = window.x;
    window.move_from_y = window.y;
    window.move_to_x = target_x;
    window.move_to_y = window.y;
    window.move_duration = kSlideFrames;
  };
  if (core.party_command_window) place(*core.party_command_window, command_layout ? parked_party_command_x(game) : cx);
  if (core.status_window) place(*core.status_window, cx + kCommandWidth + shift);
  if (core.actor_command_window) {
    // In the command layout the window ends flush with the right end of the 320 pixel band.
    place(*core.actor_command_window, command_layout ? cx + 320 - kCommandWidth : parked_actor_command_x(game));
  }
}

}  // namespace corvalen::battle
