// A battle participant named by value: a party actor by its database id, a
// troop member by its index, or nobody. The battle never holds on to an
// actor or enemy itself, since both lists may change while it runs; a
// reference is resolved afresh at every use, and one that no longer
// resolves counts as absent everywhere.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/battler/battler.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::battle {

enum class BattlerTag : std::int32_t { Actor = 0, Enemy = 1, None = 2 };

// The party (0) and the troop (1).
using Side = std::int32_t;
inline constexpr Side kPartySide = 0;
inline constexpr Side kTroopSide = 1;

struct BattlerRef {
  BattlerTag tag = BattlerTag::None;
  // 1-based database actor id; read for actors only.
  std::int32_t actor_id = 0;
  // 0-based troop index; read for troop members only.
  std::uint64_t troop_index = 0;

  static BattlerRef actor(std::int32_t id) { return {BattlerTag::Actor, id, 0}; }
  static BattlerRef enemy(std::uint64_t index) { return {BattlerTag::Enemy, 0, index}; }
  static BattlerRef none() { return {}; }

  bool is_none() const { return tag == BattlerTag::None; }
  bool is_actor() const { return tag == BattlerTag::Actor; }
  bool is_enemy() const { return tag == BattlerTag::Enemy; }
  // The side it stands on, and the other one (meaningless for none).
  Side side() const { return static_cast<Side>(tag); }
  Side opposite_side() const { return 1 - side(); }

  // Identity: the same tag and, for that tag, the same id or index.
  friend bool operator==(const BattlerRef& a, const BattlerRef& b);
};

// The battler the reference names now, or none.
std::optional<runtime::Battler> resolve(const BattlerRef& ref, const runtime::GameParts& game);

// The members of a side in side order: one actor reference per party entry
// (even an id that names no actor), or every troop member, hidden and
// defeated ones included.
std::vector<BattlerRef> side_battlers(Side side, const runtime::GameParts& game);

// The reference resolves and its battler is dead.
bool battler_is_dead(const BattlerRef& ref, const runtime::GameParts& game);
// The reference resolves and its battler exists (not hidden, not dead).
bool battler_exists(const BattlerRef& ref, const runtime::GameParts& game);
bool battler_is_hidden(const BattlerRef& ref, const runtime::GameParts& game);

// The agility summed over the side's resolving members, divided by all of
// its members; 1 for an empty side.
std::int32_t side_average_stat(Side side, const runtime::GameParts& game);

// The first existing member after `ref` in side order, wrapping round, never
// `ref` itself; none when `ref` is not on the side or nobody else exists.
BattlerRef next_battler_after(Side side, const BattlerRef& ref, const runtime::GameParts& game);

// A uniformly drawn existing member of the side, or none (then nothing is
// drawn).
BattlerRef random_battler(Side side, const runtime::GameParts& game);

}  // namespace corvalen::battle
