/*
 * Works out what a battler's state counters mean and changes them by the rules of the state table.
 * Counters and table records share the index id - 1, and loops that read records stop at the
 * shorter of the two. Additions go through a summary of the list that tells whether a clearing
 * pass is needed; removals set counters to 0 and leave the list's length alone. States marked as
 * kept withstand most removals, and the turn update both counts held states up and releases them
 * by chance.
 */
#include "runtime/battler_records/state_rules.hpp"

#include <algorithm>
#include <limits>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/battler_records/state_add.hpp"
#include "runtime/random/game_rng.hpp"

namespace corvalen::runtime {

namespace {

// The kept list may be shorter than the state list; a state past its end is not kept, so an empty
// list protects nothing.
bool is_kept(const KeptStates& kept, std::size_t index) { return index < kept.size() && kept[index]; }

// Calls `visit(index, record)` for each held state within the table.
template <typename Visit>
void for_each_held(const StateList& states, const StateTable& table, Visit visit) {
  const std::size_t count = std::min(states.size(), table.size());
  for (std::size_t index = 0; index < count; ++index) {
    if (states[index] > 0) visit(index, table[index]);
  }
}

template <typename Predicate>
bool any_held(const StateList& states, const StateTable& table, Predicate predicate) {
  bool found = false;
  // Once one state matches, the predicate is no longer called, though the walk goes on to the end.
  for_each_held(states, table, [&](std::size_t, const lcf::State& state) { found = found || predicate(state); });
  return found;
}

// Clears the held states within the table that `clear` picks and returns
// whether any was cleared.
template <typename Clear>
bool clear_held(StateList& states, const StateTable& table, Clear clear) {
  bool cleared = false;
  const std::size_t count = std::min(states.size(), table.size());
  for (std::size_t index = 0; index < count; ++index) {
    if (states[index] > 0 && clear(index, table[index])) {
      states[index] = 0;
      cleared = true;
    }
  }
  return cleared;
}

// Clears the unkept states a held state's immunity set names.
void clear_immune_states(const lcf::FlagSet& immune, StateList& states, const KeptStates& kept) {
  const std::size_t count = std::min(states.size(), immune.size());
  for (std::size_t index = 0; index < count; ++index) {
    if (immune.get(index) && !is_kept(kept, index)) states[index] = 0;
  }
}

}  // namespace

StateListSummary summarize_states(const StateList& states, const StateTable& table) {
  StateListSummary summary;
  const std::size_t count = std::min(states.size(), table.size());
  for (std::size_t index = 0; index < count; ++index) {
    // Negative counters pass this test on purpose of the summary's lowest priority: the clearing
    // pass zeroes them too, so they must count there, while the other fields take held states
    // only.
    if (states[index] == 0) continue;
    const lcf::State& state = table[index];
    summary.lowest_priority = std::min(summary.lowest_priority, state.priority);
    if (states[index] > 0) note_held(summary, state);
  }
  return summary;
}

const lcf::State* top_priority_state(const StateList& states, const StateTable& table) {
  return summarize_states(states, table).top();
}

bool add_state_to_list(std::int32_t id, StateList& states, const KeptStates& kept, bool in_battle,
                       const StateTable& table) {
  // Starting empty forces a fresh summary of the list, which is dropped again after this one add.
  std::optional<StateListSummary> summary;
  return add_state_to_list(id, states, kept, in_battle, table, summary);
}

void clear_outranked_and_immune(std::int32_t threshold, StateList& states, const KeptStates& kept,
                                const StateTable& table) {
  const std::size_t count = std::min(states.size(), table.size());
  for (std::size_t index = 0; index < count; ++index) {
    // A zero counter has nothing to clear and no immunities to apply, so
    // its record is not read.
    if (states[index] == 0) continue;
    const lcf::State& state = table[index];
    // Outranked states go before their immunities are read, so a state cleared here no longer
    // clears others. With a top priority of 50 the threshold is 40: priority 40 goes and 41 stays.
    if (state.priority <= threshold && !is_kept(kept, index)) states[index] = 0;
    if (states[index] <= 0 || state.cext_immune_states.empty()) continue;
    // This takes effect at once, so index order matters: if two held states name each other, the
    // lower id clears the higher one before its turn, unless that one is kept.
    clear_immune_states(state.cext_immune_states, states, kept);
  }
}


bool remove_state_from_list(std::int32_t id, StateList& states, const KeptStates& kept, const StateTable& table) {
  if (id < 1 || static_cast<std::uint64_t>(id) > table.size() || !holds_state(states, id)) return false;
  const auto index = static_cast<std::size_t>(id - 1);
  // Armour that keeps a state makes the removal fail, and the caller sees the same false as for a
  // state not held.
  if (is_kept(kept, index)) return false;
  states[index] = 0;
  return true;
}

bool remove_battle_states_from_list(StateList& states, const KeptStates& kept, const StateTable& table) {
  return clear_held(states, table, [&](std::size_t index, const lcf::State& state) {
    // States of another type than 1 go even when kept. Those of type 1 go only if they have a
    // release chance and are not kept.
    if (state.type != 1) return true;
    return state.auto_release_prob != 0 && !is_kept(kept, index);
  });
}

bool remove_all_states_from_list(StateList& states, const KeptStates& kept, const StateTable& table) {
  return clear_held(states, table, [&](std::size_t index, const lcf::State&) { return !is_kept(kept, index); });
}

std::vector<std::int16_t> update_state_turns_in_list(StateList& states, const KeptStates& kept,
                                                     const StateTable& table, GameRng& rng) {
  std::vector<std::int16_t> released;
  const std::size_t count = std::min(states.size(), table.size());
  for (std::size_t index = 0; index < count; ++index) {
    if (states[index] <= 0) continue;
    const lcf::State& state = table[index];
    const auto id = static_cast<std::int32_t>(index + 1);
    // The draw happens only once the counter has passed hold_turn, so the order of these tests
    // decides how many random numbers are used. A state added with counter 1 and a hold_turn of 3
    // counts up to 4 over three calls and first draws on the fourth. A kept state may win its
    // draw, but the removal refuses it and it goes on counting.
    if (states[index] > static_cast<std::int16_t>(state.hold_turn) && rng.range(1, 100) <= state.auto_release_prob &&
        remove_state_from_list(id, states, kept, table)) {
      released.push_back(static_cast<std::int16_t>(id));
      continue;
    }
    // A state held for very long stays held rather than wrapping to a
    // negative count, which would drop it.
    if (states[index] < std::numeric_limits<std::int16_t>::max()) ++states[index];
  }
  return released;
}

std::vector<std::int16_t> held_state_ids(const StateList& states) {
  std::vector<std::int16_t> ids;
  // No table is needed here, so held ids beyond the database's states are listed too.
  for (std::size_t index = 0; index < states.size(); ++index) {
    if (states[index] > 0) ids.push_back(static_cast<std::int16_t>(index + 1));
  }
  return ids;
}

std::int32_t state_restriction(const StateList& states, const StateTable& table) {
  std::int32_t result = 0;
  for_each_held(states, table, [&](std::size_t, const lcf::State& state) {
    if (result == 1) return;
    // Restriction 1 outweighs 2, and 2 outweighs 3, whatever the order in the list: 3, 2, 3 gives
    // 2, and a later 1 replaces it and ends the comparison.
    if (state.restriction == 1 || (state.restriction == 2 && result != 1) || (state.restriction == 3 && result == 0)) {
      result = state.restriction;
    }
  });
  return result;
}

bool states_allow_action(const StateList& states, const StateTable& table) {
  return !any_held(states, table, [](const lcf::State& state) { return state.restriction == 1; });
}

bool states_allow_action_eventually(const StateList& states, const StateTable& table) {
  // A state with restriction 1 blocks for good only if its release chance is 0, since
  // update_state_turns_in_list could otherwise free the battler.
  return !any_held(states, table,
                   [](const lcf::State& state) { return state.restriction == 1 && state.auto_release_prob == 0; });
}

bool states_avoid_attacks(const StateList& states, const StateTable& table) {
  return any_held(states, table, [](const lcf::State& state) { return state.avoid_attacks; });
}

bool states_reflect_magic(const StateList& states, const StateTable& table) {
  return any_held(states, table, [](const lcf::State& state) { return state.reflect_magic; });
}

std::int32_t state_hit_ratio(const StateList& states, const StateTable& table) {
  std::int32_t ratio = 100;
  for_each_held(states, table,
                [&](std::size_t, const lcf::State& state) { ratio = std::min(ratio, state.reduce_hit_ratio); });
  return ratio;
}

std::int32_t battle_parameter_value(std::int32_t base, std::int32_t modifier, std::int32_t limit,
                                    const StateList& states, const StateTable& table, bool lcf::State::*affects) {
  std::int32_t value = lcf::saturating_add(base, modifier);
  // The limit is raised to at least 1, so the result cannot drop below 1 even when the limit is 0.
  value = value <= 0 ? 1 : std::min(value, std::max(limit, 1));
  bool halves = false;
  bool doubles = false;
  const std::size_t count = std::min(states.size(), table.size());
  for (std::size_t index = 0; index < count; ++index) {
    const lcf::State& state = table[index];
    // The member pointer picks which parameter's flag is tested, so one function serves them all.
    if (states[index] <= 0 || !(state.*affects)) continue;
    halves = halves || state.affect_type == 0;
    doubles = doubles || state.affect_type == 1;
  }
  // Doubling comes after the limit and may pass it: 100 + 50 under a limit of 200 gives 150, then
  // 300. Several doubling states still double once, and a halving state beside them cancels the
  // effect, leaving 150.
  if (doubles && !halves) return lcf::saturating_mul(value, 2);
  // Halving a value of 1 would give 0, so it is held at 1.
  if (halves && !doubles) return std::max(value / 2, 1);
  return value;
}

}  // namespace corvalen::runtime
