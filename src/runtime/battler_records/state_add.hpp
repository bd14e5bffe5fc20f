// Adding states one after another with the list's summary kept between
// the adds. A hit decides a score of states on a copy of its target's list
// and then applies them to the list itself, so this step is inline for the
// callers that add in a row; `add_state_to_list` without a summary is the
// single add.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>

#include "lcf/database/terrain.hpp"
#include "runtime/battler_records/state_rules.hpp"

namespace corvalen::runtime {

// Adds a state that was not held (its counter 0 or below, now 1) to a
// summary of the list, as the pass over the list would have taken it.
inline void note_held(StateListSummary& summary, const lcf::State& state) {
  summary.lowest_priority = std::min(summary.lowest_priority, state.priority);
  summary.immunities = summary.immunities || !state.cext_immune_states.empty();
  if (state.id == kDeathState && (summary.death == nullptr || &state < summary.death)) summary.death = &state;
  const bool shows_over = summary.highest == nullptr || state.priority > summary.highest->priority ||
                          (state.priority == summary.highest->priority && &state > summary.highest);
  if (state.priority >= 0 && shows_over) summary.highest = &state;
}

// The clearing pass after an add: the states at or below `threshold` and
// those in a held state's immunity set go, unless kept.
void clear_outranked_and_immune(std::int32_t threshold, StateList& states, const KeptStates& kept,
                                const StateTable& table);

// `add_state_to_list` for a caller that adds several states in a row, so
// that the list is summarised once: `summary` is empty or describes
// `states`, and is left so. The caller empties it whenever it changes the
// list otherwise.
inline bool add_state_to_list(std::int32_t id, StateList& states, const KeptStates& kept, bool in_battle,
                              const StateTable& table, std::optional<StateListSummary>& summary) {
  if (id < 1 || static_cast<std::uint64_t>(id) > table.size()) return false;
  const auto target = static_cast<std::size_t>(id - 1);
  if (!in_battle && table[target].type == 0) return false;
  if (!summary) summary = summarize_states(states, table);
  if (states.size() < static_cast<std::size_t>(id)) states.resize(static_cast<std::size_t>(id), 0);
  if (states[target] <= 0) note_held(*summary, table[target]);
  states[target] = 1;

  const lcf::State* top = summary->top();
  const std::int32_t threshold = top == nullptr ? -10 : top->priority - 10;
  // Usually nothing is low enough to clear and no held state has
  // immunities: then the clearing pass would change nothing.
  if (summary->lowest_priority > threshold && !summary->immunities) return true;
  // The pass changes the list; the next add summarises it afresh.
  summary.reset();
  clear_outranked_and_immune(threshold, states, kept, table);
  return states[target] > 0;
}

}  // namespace corvalen::runtime
