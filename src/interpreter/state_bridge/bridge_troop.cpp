// Bridge operations: the members of the troop in battle, by 0-based index.
// An index outside the troop reads 0 or false (but counts as dead) and
// changes nothing.
#include "interpreter/state_bridge/battler_info.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/database/database.hpp"
#include "runtime/battle/game_troop.hpp"

namespace corvalen::interpreter {

namespace {

// The fade of a member that dies or flees runs on its second countdown.

runtime::GameEnemy* find_enemy(const runtime::GameParts& state, std::int32_t index) {
  // The negative test must come first: cast to unsigned, -1 would be a huge number. In a troop of
  // 3, indexes 0 to 2 pass and 3 gives null.
  if (index < 0 || static_cast<std::uint64_t>(index) >= state.troop.enemies.size()) return nullptr;
  // Points at the member itself, so writes through it change the troop. Fetch it anew in each call
  // instead of keeping it, as the list may change in between.
  return &state.troop.enemies[static_cast<std::size_t>(index)];
}

}  // namespace

std::int32_t GameStateBridge::troop_size() { return static_cast<std::int32_t>(state_.troop.enemies.size()); }

bool GameStateBridge::is_enemy_alive(std::int32_t index) {
  runtime::GameEnemy* enemy = find_enemy(state_, index);
  // Asks exists, while is_enemy_dead asks is_defeated. They are separate tests, so do not replace
  // one with the negation of the other.
  return enemy != nullptr && runtime::Battler(*enemy).exists();
}

bool GameStateBridge::is_enemy_dead(std::int32_t index) {
  const runtime::GameEnemy* enemy = find_enemy(state_, index);
  // A missing member counts as dead, so a caller waiting for an enemy to fall is not held up by an
  // index with nobody behind it.
  return enemy == nullptr || enemy->is_defeated();
}

bool GameStateBridge::can_enemy_act(std::int32_t index) {
  const runtime::GameEnemy* enemy = find_enemy(state_, index);
  // Only the states are consulted here, not the hp or the hidden flag.
  return enemy != nullptr && runtime::states_allow_action(enemy->states, state_.database.states);
}

std::int32_t GameStateBridge::enemy_turn_count(std::int32_t index) {
  const runtime::GameEnemy* enemy = find_enemy(state_, index);
  // kBattleTurns is a pointer to a member, applied here to this enemy's battler data.
  return enemy != nullptr ? enemy->battler.*runtime::kBattleTurns : 0;
}

std::int32_t GameStateBridge::enemy_attribute(std::int32_t kind, std::int32_t index) {
  runtime::GameEnemy* enemy = find_enemy(state_, index);
  if (enemy == nullptr) return 0;
  const lcf::Database& db = state_.database;
  switch (kind) {
    // Current hp and sp are stored in the enemy; the two maximums are worked out from its database
    // record.
    case 0: return enemy->hp;
    case 1: return enemy->sp;
    case 2: return runtime::enemy_max_hp(enemy->record(db), db);
    case 3: return runtime::enemy_max_sp(enemy->record(db), db);
    case 4:
    case 5:
    case 6:
    // Kinds 4 to 7 become parameters 0 to 3, so kind 6 asks for parameter 2.
    case 7: return effective_battle_parameter(runtime::Battler(*enemy), kind - 4, db, state_.engine_limits);
    default: return 0;
  }
}

bool GameStateBridge::change_enemy_hp(std::int32_t index, std::int32_t delta, bool may_kill) {
  runtime::GameEnemy* enemy = find_enemy(state_, index);
  if (enemy == nullptr) return false;
  // Reports whether change_hp returned something other than 0, not the amount.
  return runtime::Battler(*enemy).change_hp(delta, may_kill, state_.database, state_.engine_limits,
                                            state_.engine_flags) != 0;
}

void GameStateBridge::set_enemy_sp(std::int32_t index, std::int32_t value) {
  if (runtime::GameEnemy* enemy = find_enemy(state_, index)) {
    // Takes the new value itself, where change_enemy_hp takes a difference.
    runtime::Battler(*enemy).set_sp(value, state_.database, state_.engine_limits);
  }
}

void GameStateBridge::add_enemy_state(std::int32_t index, std::int32_t state_id) {
  if (runtime::GameEnemy* enemy = find_enemy(state_, index)) {
    runtime::Battler(*enemy).add_state(state_id, true, state_.database, state_.engine_limits, state_.engine_flags);
  }
}

void GameStateBridge::remove_enemy_state(std::int32_t index, std::int32_t state_id) {
  if (runtime::GameEnemy* enemy = find_enemy(state_, index)) {
    runtime::Battler(*enemy).remove_state(state_id, false, state_.database, state_.engine_limits,
                                          state_.engine_flags);
  }
}

void GameStateBridge::set_enemy_hidden(std::int32_t index, bool hidden) {
  // Just sets the flag; the fade has its own call, start_enemy_fade.
  if (runtime::GameEnemy* enemy = find_enemy(state_, index)) enemy->battler.hidden = hidden;
}

void GameStateBridge::start_enemy_fade(std::int32_t index) {
  // Starts the countdown and nothing else: hp, states and the hidden flag stay as they are.
  if (runtime::GameEnemy* enemy = find_enemy(state_, index)) enemy->countdowns[runtime::GameEnemy::kDeathFade] = runtime::GameEnemy::kEffectFrames;
}

std::optional<ActorBattleInfo> GameStateBridge::enemy_battle_info(std::int32_t index) {
  runtime::GameEnemy* enemy = find_enemy(state_, index);
  // An empty result tells a missing member apart from one whose values are all 0.
  if (enemy == nullptr) return std::nullopt;
  return battler_battle_info(runtime::Battler(*enemy), state_.database);
}

void GameStateBridge::change_enemy_atb(std::int32_t index, std::int32_t op, std::int32_t value, bool percent) {
  if (runtime::GameEnemy* enemy = find_enemy(state_, index)) {
    // The wrapper is dropped at the end of the block, so a change has to reach the enemy it was
    // built on.
    runtime::Battler battler(*enemy);
    change_battler_atb(battler, op, value, percent);
  }
}

}  // namespace corvalen::interpreter
