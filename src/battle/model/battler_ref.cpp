/*
 * Turns by-value references into battlers and answers questions about the two sides through them.
 * A side is first listed as references, and each one is then resolved against the current actor
 * and enemy lists. A reference that fails to resolve makes the dead, exists and hidden checks all
 * false. The choice of a next or random battler builds on the same list and the same exists check,
 * so both skip hidden and defeated members.
 */
#include "battle/model/battler_ref.hpp"

#include <algorithm>

#include "battle/model/battle_random.hpp"
#include "lcf/arith.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battle/game_troop.hpp"
#include "runtime/party/game_party.hpp"

namespace corvalen::battle {

// The field that does not belong to the tag is ignored, and two references to nobody are equal.
bool operator==(const BattlerRef& a, const BattlerRef& b) {
  if (a.tag != b.tag) return false;
  if (a.tag == BattlerTag::Actor) return a.actor_id == b.actor_id;
  if (a.tag == BattlerTag::Enemy) return a.troop_index == b.troop_index;
  return true;
}

std::optional<runtime::Battler> resolve(const BattlerRef& ref, const runtime::GameParts& game) {
  if (ref.is_actor()) {
    // The sign is tested before the cast, since a negative id would turn into a huge unsigned
    // value.
    if (ref.actor_id < 1 || static_cast<std::size_t>(ref.actor_id) > game.actors.size()) return std::nullopt;
    return runtime::Battler(game.actors[static_cast<std::size_t>(ref.actor_id) - 1]);
  }
  if (ref.is_enemy()) {
    if (ref.troop_index >= game.troop.enemies.size()) return std::nullopt;
    return runtime::Battler(game.troop.enemies[ref.troop_index]);
  }
  return std::nullopt;
}

std::vector<BattlerRef> side_battlers(Side side, const runtime::GameParts& game) {
  std::vector<BattlerRef> members;
  if (side == kPartySide) {
    members.reserve(game.party.party.size());
    for (const std::int16_t id : game.party.party) members.push_back(BattlerRef::actor(id));
  } else if (side == kTroopSide) {
    members.reserve(game.troop.enemies.size());
    for (std::size_t index = 0; index < game.troop.enemies.size(); ++index) members.push_back(BattlerRef::enemy(index));
  }
  return members;
}

bool battler_is_dead(const BattlerRef& ref, const runtime::GameParts& game) {
  const auto battler = resolve(ref, game);
  return battler && battler->is_dead();
}

bool battler_exists(const BattlerRef& ref, const runtime::GameParts& game) {
  const auto battler = resolve(ref, game);
  return battler && battler->exists();
}

bool battler_is_hidden(const BattlerRef& ref, const runtime::GameParts& game) {
  const auto battler = resolve(ref, game);
  return battler && battler->is_hidden();
}

std::int32_t side_average_stat(Side side, const runtime::GameParts& game) {
  const auto members = side_battlers(side, game);
  if (members.empty()) return 1;
  std::int64_t sum = 0;
  for (const BattlerRef& ref : members) {
    if (const auto battler = resolve(ref, game)) sum += battler->agility(0, game.database, game.engine_limits);
  }
  // Members that do not resolve add nothing to the sum but still count in the divisor: agilities
  // 50 and 40 on a side of three give 30, not 45.
  return lcf::saturating_cast<std::int32_t>(sum / static_cast<std::int64_t>(members.size()));
}

BattlerRef next_battler_after(Side side, const BattlerRef& ref, const runtime::GameParts& game) {
  const auto members = side_battlers(side, game);
  const auto found = std::ranges::find(members, ref);
  if (found == members.end()) return BattlerRef::none();
  const auto position = static_cast<std::size_t>(found - members.begin());
  // Starts one past the reference and stops before coming back to it: from position 2 of 4 the
  // order is 3, 0, 1. With one member the loop does not run.
  for (std::size_t step = 1; step < members.size(); ++step) {
    const BattlerRef& candidate = members[(position + step) % members.size()];
    // The comparison matters when a side lists the same actor twice, where another position can
    // still name the reference itself.
    if (candidate != ref && battler_exists(candidate, game)) return candidate;
  }
  return BattlerRef::none();
}

BattlerRef random_battler(Side side, const runtime::GameParts& game) {
  std::vector<BattlerRef> kept;
  for (const BattlerRef& ref : side_battlers(side, game))
    if (battler_exists(ref, game)) kept.push_back(ref);
  // random_index needs a count above 0, so the empty case has to leave first.
  if (kept.empty()) return BattlerRef::none();
  return kept[random_index(game.rng, kept.size())];
}

}  // namespace corvalen::battle
