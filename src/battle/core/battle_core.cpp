/*
 * Starts a battle, runs the part of each frame that both battle scenes share, and ends it. The
 * constructor sets up no battle: begin must follow to build the state and the windows, and when it
 * returns false, finish has already run. Each frame update_world moves effects and windows, then
 * update_common runs the events and tells whether the scene's phase machine may go on. The phase,
 * the stored actions and pending_scene_action are shared state, and finish leaves its Pop or game
 * over in the last of these.
 */
#include "battle/core/battle_core.hpp"

#include <algorithm>
#include <cmath>
#include <variant>

#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/engine_flags.hpp"
#include "runtime/sound/sound_front.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/windows/system_sound.hpp"

namespace corvalen::battle {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;


// The saved record's music when it names one, else the database's.
const lcf::Music& chosen_music(const lcf::Music& saved, const lcf::Music& database) {
  return saved.name.empty() ? database : saved;
}

// Game code's action that stops the frame's step: the scene stack leaves
// the battle behind for it.
bool stops_step(const runtime::SceneAction& action) {
  if (std::holds_alternative<actions::ReturnToTitle>(action) || std::holds_alternative<actions::Quit>(action))
    return true;
  // Other pushes are kept in pending_scene_action too, but the frame's step goes on after them.
  const auto* push = std::get_if<actions::Push>(&action);
  return push != nullptr && (std::holds_alternative<requests::GameOver>(push->request) ||
                             std::holds_alternative<requests::Settings>(push->request));
}

bool is_set(const runtime::SceneAction& action) { return !std::holds_alternative<actions::None>(action); }

}  // namespace

BattleCore::BattleCore(const runtime::BattleRequest& battle_request, runtime::GameState& game)
    : request(battle_request), interpreter(interpreter::Interpreter::new_for_battle({})) {
  game.system.face_name.clear();
  game.system.face_id = 0;
  // Stored before play_bgm starts the battle music, because finish plays this record again when
  // the battle pops.
  game.system.before_battle_music = game.system.current_music;
  scenes::play_system_se(game, scenes::kBattleStartSe);
  runtime::play_bgm(game.system, chosen_music(game.system.battle_music, game.database.system.battle_music),
                    game.sound_context());
}

void BattleCore::change_phase(std::uint8_t next) {
  // action_from_selection reads previous_phase to learn which window led to the target choice, so
  // no further phase may come between the two.
  previous_phase = phase;
  phase = next;
  phase_step = 0;
}

bool BattleCore::begin(runtime::GameState& game) {
  game.screen.flash_color_rgb = {0, 0, 0};
  game.screen.stop_flash();
  game.screen.flash_repeat_level = 0;
  // Troop ids count from 1: with 10 troops, 1 to 10 pass. The test comes before anything is built
  // for the troop.
  if (request.troop_id < 1 || static_cast<std::size_t>(request.troop_id) > game.database.troops.size()) {
    finish(kBattleVictory, game);
    return false;
  }
  choose_strategies(game);
  interpreter = state.setup(
      BattleSetup{.troop_id = request.troop_id,
                  .background_name = request.background_name,
                  .terrain_id = request.terrain_id,
                  .condition = request.condition,
                  .formation = request.formation,
                  .escape_allowed = request.escape_allowed},
      game);
  create_windows(game);
  const double troop = side_average_stat(kTroopSide, game);
  // At least 1, so that a party average of 0 does not become a divisor.
  const double party = std::max(side_average_stat(kPartySide, game), 1);
  const double ratio = std::nearbyint(100.0 * troop / party);
  // Equal averages give 150 - 100 = 50. A troop at 80 against a party at 100 gives 70; a troop at
  // half the party's average reaches 100, and one at 1.5 times it or more gives 0.
  escape_chance = static_cast<std::int32_t>(std::clamp(150.0 - ratio, 0.0, 100.0));
  return true;
}

bool BattleCore::update_common(runtime::GameState& game) {
  {
    interpreter::GameStateBridge bridge(game);
    interpreter.update(bridge, state, true);
  }
  if (state.party_commands_changed) {
    state.party_commands_changed = false;
    build_party_command_window(game);
  }
  if (status_window) status_window->refresh(game);
  // The phase test keeps the switch from repeating while forced_flee stays set, which would put
  // phase_step back to 0 every frame.
  if (interpreter.forced_flee && phase != kEscapePhase) change_phase(kEscapePhase);

  runtime::SceneAction game_action = std::exchange(game.pending_scene_action, actions::None{});
  const bool stop = stops_step(game_action);
  // A None must not wipe an action that is still pending from before.
  if (is_set(game_action)) pending_scene_action = std::move(game_action);
  if (stop) return false;
  if (state.end_requested) {
    state.end_requested = false;
    finish(kBattleEndedByEvent, game);
    return false;
  }
  return true;
}

void BattleCore::finish(std::uint8_t outcome, runtime::GameState& game) {
  // A second call would count the battle twice and tear its state down again.
  if (ended) return;
  ended = true;
  result = outcome;
  runtime::GameParty& party = game.party;
  party.battles = lcf::saturating_add(party.battles, 1);
  if (outcome == kBattleVictory) party.victories = lcf::saturating_add(party.victories, 1);
  if (outcome == kBattleEscape) party.escapes = lcf::saturating_add(party.escapes, 1);
  if (outcome == kBattleDefeat) party.defeats = lcf::saturating_add(party.defeats, 1);
  state.teardown(game);

  // Popping also covers a defeat that the request allows; only one it does not allow goes on to
  // the death handler or the game over.
  if (outcome != kBattleDefeat || request.defeat_allowed) {
    runtime::play_bgm(game.system, game.system.before_battle_music, game.sound_context());
    pending_scene_action = actions::Pop{};
    return;
  }
  const lcf::BattleCommands& commands = game.database.battlecommands;
  if ((game.engine_flags & lcf::engine_flags::kRpg2003) != 0 && commands.death_handler) {
    if (commands.death_teleport) {
      interpreter::GameStateBridge bridge(game);
      bridge.request_teleport(commands.death_teleport_id, commands.death_teleport_x, commands.death_teleport_y,
                              static_cast<std::int16_t>(commands.death_teleport_face - 1), false);
    }
    pending_scene_action = actions::Pop{};
    return;
  }
  pending_scene_action = actions::Replace{requests::GameOver{}};
}

void BattleCore::set_action(const BattlerRef& battler, BattleAction action) {
  state.pending_actions.store(battler, std::move(action));
}

void BattleCore::queue_action(const BattlerRef& battler, BattleAction action, runtime::GameState& game) {
  // Stored first because record_action_start looks the action up for the hook.
  set_action(battler, std::move(action));
  record_action_start(battler, game);
}

void BattleCore::update_enemies(runtime::GameState& game) {
  for (runtime::GameEnemy& enemy : game.troop.enemies) enemy.update_effects();
  for (const std::int16_t id : game.party.party) {
    if (id >= 1 && static_cast<std::size_t>(id) <= game.actors.size())
      game.actors[static_cast<std::size_t>(id) - 1].update_battle_effects();
  }
  state.update_animations(game);
}

void BattleCore::update_world(runtime::GameState& game) {
  game.screen.update();
  game.screen.update_weather(game.rng);
  game.pictures.update(true, game.rpg2003_rules(), game.game_config, game.variables);
  update_enemies(game);
  update_windows(game);
}

const EnemyAiStrategy& BattleCore::enemy_ai(std::uint64_t troop_index, const runtime::GameState& game) const {
  if (troop_index < game.troop.enemies.size()) {
    const std::int32_t enemy_id = game.troop.enemies[troop_index].enemy_id;
    if (enemy_id >= 1 && static_cast<std::size_t>(enemy_id) <= game.database.enemies.size()) {
      const std::int32_t own = game.database.enemies[static_cast<std::size_t>(enemy_id) - 1].cext_enemyai;
      if (own >= 0 && static_cast<std::size_t>(own) < std::size(kEnemyAiStrategies))
        return kEnemyAiStrategies[static_cast<std::size_t>(own)];
    }
  }
  // Reached when the troop index, the enemy id or the enemy's own strategy is out of range, so a
  // negative cext_enemyai selects the battle's strategy.
  return kEnemyAiStrategies[enemy_strategy];
}

}  // namespace corvalen::battle
