// The rules over a battler's state list that actors and enemies share:
// adding with priorities and immunities, removing, clearing at battle end,
// the turn count with automatic release, and the queries over held states.
// Callers apply the effects on HP that removing the death state has.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "runtime/battler_records/state_list.hpp"

namespace corvalen::lcf {
struct State;
}

namespace corvalen::runtime {

class GameRng;

// States that worn armour keeps on an actor, index id - 1; entries past
// the end are not kept. Empty for enemies and outside 2003 mode.
using KeptStates = std::vector<bool>;

using StateTable = std::vector<lcf::State>;

// What adding a state needs to know of a list, from one pass over it: the
// state that shows, the lowest priority of any non-zero counter (those the
// priority rule may clear) and whether a held state has immunities.
struct StateListSummary {
  // The held state of the highest priority (0 or above; a later id on
  // ties), and the first held one whose record is death, which shows first.
  const lcf::State* highest = nullptr;
  const lcf::State* death = nullptr;
  std::int32_t lowest_priority = std::numeric_limits<std::int32_t>::max();
  bool immunities = false;

  const lcf::State* top() const { return death != nullptr ? death : highest; }
};

StateListSummary summarize_states(const StateList& states, const StateTable& table);

// Adds state `id` (counter 1), then clears the states at or below the top
// priority - 10 and those in a held state's immunity set, unless kept.
// Outside battle only persistent states are added. True when `id` is held
// afterwards. Several adds in a row keep a summary: `state_add.hpp`.
bool add_state_to_list(std::int32_t id, StateList& states, const KeptStates& kept, bool in_battle,
                       const StateTable& table);

// The held state that shows: death at once, else the highest priority (a
// later id on ties), never one with a negative priority.
const lcf::State* top_priority_state(const StateList& states, const StateTable& table);

// Clears a held, unkept state; false when nothing was cleared.
bool remove_state_from_list(std::int32_t id, StateList& states, const KeptStates& kept, const StateTable& table);

// Battle end: clears battle-only states, and persistent ones that can be
// released unless kept. True when some held state was cleared.
bool remove_battle_states_from_list(StateList& states, const KeptStates& kept, const StateTable& table);

// Clears every held state that is not kept.
bool remove_all_states_from_list(StateList& states, const KeptStates& kept, const StateTable& table);

// One turn: each held state past its hold turns is released with its
// release chance (unless kept); the others count one more turn, up to
// 32767. Returns the released ids, ascending.
std::vector<std::int16_t> update_state_turns_in_list(StateList& states, const KeptStates& kept,
                                                     const StateTable& table, GameRng& rng);

std::vector<std::int16_t> held_state_ids(const StateList& states);
// 1 (no action) wins at once, then 2, then 3; 0 when nothing restricts.
std::int32_t state_restriction(const StateList& states, const StateTable& table);
bool states_allow_action(const StateList& states, const StateTable& table);
bool states_allow_action_eventually(const StateList& states, const StateTable& table);
bool states_avoid_attacks(const StateList& states, const StateTable& table);
bool states_reflect_magic(const StateList& states, const StateTable& table);
// 100, lowered to the smallest hit ratio of the held states.
std::int32_t state_hit_ratio(const StateList& states, const StateTable& table);

// A battle parameter: base plus modifier, within 1 and `limit`, then
// doubled when held states that affect it (`affects`) only double, halved
// (at least 1) when they only halve.
std::int32_t battle_parameter_value(std::int32_t base, std::int32_t modifier, std::int32_t limit,
                                    const StateList& states, const StateTable& table, bool lcf::State::*affects);

// The rank byte of a 1-based id (0 A .. 4 E), or `fallback` past the list.
// Inline: the rate answers ask for it once per state or attribute of a hit.
inline std::int32_t rank_of(const std::vector<std::uint8_t>& ranks, std::int32_t id, std::int32_t fallback) {
  if (id < 1 || static_cast<std::uint64_t>(id) > ranks.size()) return fallback;
  return ranks[static_cast<std::size_t>(id - 1)];
}
// A state's or an attribute's rate for a rank (0 A .. 4 E); 0 past E.
template <typename Rates>
std::int32_t rate_for_rank(const Rates& rates, std::int32_t rank) {
  switch (rank) {
    case 0: return rates.a_rate;
    case 1: return rates.b_rate;
    case 2: return rates.c_rate;
    case 3: return rates.d_rate;
    case 4: return rates.e_rate;
    default: return 0;
  }
}

}  // namespace corvalen::runtime
