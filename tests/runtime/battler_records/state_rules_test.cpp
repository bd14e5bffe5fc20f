#include "runtime/battler_records/state_rules.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "lcf/database/database.hpp"
#include "runtime/battler_records/state_add.hpp"
#include "runtime/random/game_rng.hpp"

namespace corvalen::runtime {
namespace {

lcf::State state(std::int32_t id, std::int32_t priority, std::int32_t type = 1) {
  lcf::State record;
  record.id = id;
  record.priority = priority;
  record.type = type;
  return record;
}

// Death (100), then states of priorities 50, 40, 45, 20, -5, a battle-only
// one (10) and one at 30.
StateTable table() {
  return {state(1, 100), state(2, 50), state(3, 40), state(4, 45),
          state(5, 20),  state(6, -5), state(7, 10, 0), state(8, 30)};
}

TEST(StateRules, AddChecksIdsAndBattleOnlyStates) {
  const StateTable states_table = table();
  StateList list;
  for (std::int32_t id : {0, -3, 9}) {
    EXPECT_FALSE(add_state_to_list(id, list, {}, true, states_table));
    EXPECT_TRUE(list.empty());
  }
  EXPECT_FALSE(add_state_to_list(7, list, {}, false, states_table));
  EXPECT_TRUE(list.empty());
  EXPECT_TRUE(add_state_to_list(7, list, {}, true, states_table));
  EXPECT_EQ(list, (StateList{0, 0, 0, 0, 0, 0, 1}));
}

TEST(StateRules, PriorityAndImmunity) {
  StateTable states_table = table();
  struct Case {
    StateList before;
    std::int32_t add;
    KeptStates kept;
    bool held;
    StateList after;
  };
  const std::vector<Case> cases = {
      // 50 and 40 held, 45 added: threshold 40 clears the 40.
      {{0, 1, 1}, 4, {}, true, {0, 1, 0, 1}},
      // 20 added under a 50: cleared at once.
      {{0, 1}, 5, {}, false, {0, 1, 0, 0, 0}},
      // The same when armour keeps it.
      {{0, 1}, 5, {false, false, false, false, true}, true, {0, 1, 0, 0, 1}},
      // Death decides the threshold (90) over everything else.
      {{1, 1, 0, 0, 0, 0, 0, 0}, 8, {}, false, {1, 0, 0, 0, 0, 0, 0, 0}},
      // A re-added state restarts at 1.
      {{0, 7}, 2, {}, true, {0, 1}},
      // Only a negative priority held: no top, threshold -10.
      {{}, 6, {}, true, {0, 0, 0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.add);
    StateList list = c.before;
    EXPECT_EQ(add_state_to_list(c.add, list, c.kept, true, states_table), c.held);
    EXPECT_EQ(list, c.after);
  }

  // State 4 keeps 3 and 8 off; a kept 8 stays.
  states_table[3].cext_immune_states = lcf::FlagSet(8);
  states_table[3].cext_immune_states.set(2, true);
  states_table[3].cext_immune_states.set(7, true);
  StateList list = {0, 0, 1, 0, 0, 0, 0, 1};
  EXPECT_TRUE(add_state_to_list(4, list, {false, false, false, false, false, false, false, true}, true, states_table));
  EXPECT_EQ(list, (StateList{0, 0, 0, 1, 0, 0, 0, 1}));
}

// Adding through a summary kept from add to add decides as adding with a
// fresh look at the list, whether an add clears others or not.
TEST(StateRules, AddsWithAKeptSummaryMatchFreshAdds) {
  StateTable states_table = table();
  // State 5 keeps 8 off.
  states_table[4].cext_immune_states = lcf::FlagSet(8);
  states_table[4].cext_immune_states.set(7, true);
  struct Run {
    StateList before;
    std::vector<std::int32_t> adds;
  };
  const std::vector<Run> runs = {
      // 50, then 40 and 45 (clearing the 40), 30, and 20 cleared at once.
      {{}, {2, 3, 4, 8, 5, 3}},
      // A negative counter below the threshold, then held again.
      {{0, 0, -1}, {2, 3, 8, 3}},
      // Death lifts the threshold; the states added under it fall.
      {{0, 1, 0, 0, 0, 0, 0, 1}, {4, 1, 2, 6}},
      // Only negative priorities, then an immunity and the state it bars.
      {{}, {6, 7, 5, 8, 2}},
      // A list longer than the table.
      {{0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, {8, 2, 5}},
  };
  for (const Run& run : runs) {
    StateList fresh = run.before;
    StateList summarised = run.before;
    std::optional<StateListSummary> summary;
    for (const std::int32_t id : run.adds) {
      SCOPED_TRACE(id);
      EXPECT_EQ(add_state_to_list(id, summarised, {}, true, states_table, summary),
                add_state_to_list(id, fresh, {}, true, states_table));
      EXPECT_EQ(summarised, fresh);
    }
  }
}

TEST(StateRules, TopPriorityAndQueries) {
  StateTable states_table = table();
  states_table[1].restriction = 3;
  states_table[2].restriction = 2;
  states_table[3].restriction = 1;
  states_table[3].auto_release_prob = 10;
  states_table[1].reduce_hit_ratio = 60;
  states_table[2].reflect_magic = true;
  StateList list = {0, 1, 1};
  EXPECT_EQ(top_priority_state(list, states_table), &states_table[1]);
  EXPECT_EQ(state_restriction(list, states_table), 2);
  EXPECT_TRUE(states_allow_action(list, states_table));
  EXPECT_TRUE(states_reflect_magic(list, states_table));
  EXPECT_FALSE(states_avoid_attacks(list, states_table));
  EXPECT_EQ(state_hit_ratio(list, states_table), 60);
  EXPECT_EQ(held_state_ids(list), (std::vector<std::int16_t>{2, 3}));
  list.push_back(2);
  EXPECT_EQ(state_restriction(list, states_table), 1);
  EXPECT_FALSE(states_allow_action(list, states_table));
  EXPECT_TRUE(states_allow_action_eventually(list, states_table));
  states_table[3].auto_release_prob = 0;
  EXPECT_FALSE(states_allow_action_eventually(list, states_table));
  // Equal priorities: the later id; only negative ones: none.
  states_table[2].priority = 50;
  EXPECT_EQ(top_priority_state(StateList{0, 1, 1}, states_table), &states_table[2]);
  EXPECT_EQ(top_priority_state(StateList{0, 0, 0, 0, 0, 1}, states_table), nullptr);
}

TEST(StateRules, RemovalAndBattleEnd) {
  StateTable states_table = table();
  states_table[1].auto_release_prob = 0;   // persistent, never released
  states_table[2].auto_release_prob = 50;  // persistent, releasable
  StateList list = {0, 1, 1, 0, 0, 0, 1};
  const KeptStates keep_3_and_7 = {false, false, true, false, false, false, true};
  EXPECT_TRUE(remove_battle_states_from_list(list, keep_3_and_7, states_table));
  EXPECT_EQ(list, (StateList{0, 1, 1, 0, 0, 0, 0}));  // the battle-only 7 goes even when kept
  EXPECT_TRUE(remove_battle_states_from_list(list, {}, states_table));
  EXPECT_EQ(list, (StateList{0, 1, 0, 0, 0, 0, 0}));
  EXPECT_FALSE(remove_battle_states_from_list(list, {}, states_table));

  EXPECT_FALSE(remove_state_from_list(2, list, {false, true}, states_table));
  EXPECT_FALSE(remove_state_from_list(3, list, {}, states_table));
  EXPECT_FALSE(remove_state_from_list(20, list, {}, states_table));
  EXPECT_TRUE(remove_state_from_list(2, list, {}, states_table));
  list = {1, 1, 1};
  EXPECT_TRUE(remove_all_states_from_list(list, {false, true}, states_table));
  EXPECT_EQ(list, (StateList{0, 1, 0}));
}

TEST(StateRules, TurnsReleaseByChanceAndCountSaturates) {
  StateTable states_table = table();
  states_table[1].hold_turn = 0;
  states_table[1].auto_release_prob = 100;
  states_table[2].hold_turn = 0;
  states_table[2].auto_release_prob = 0;
  StateList list = {0, 1, 32766};
  GameRng rng(11);
  EXPECT_EQ(update_state_turns_in_list(list, {}, states_table, rng), (std::vector<std::int16_t>{2}));
  EXPECT_EQ(list, (StateList{0, 0, 32767}));
  // Held ever after: the count stays at its highest value.
  for (int turn = 0; turn < 3; ++turn) EXPECT_TRUE(update_state_turns_in_list(list, {}, states_table, rng).empty());
  EXPECT_EQ(list, (StateList{0, 0, 32767}));
  // A kept state is not released; its count rises.
  list = {0, 1};
  EXPECT_TRUE(update_state_turns_in_list(list, {false, true}, states_table, rng).empty());
  EXPECT_EQ(list, (StateList{0, 2}));
  // Before its hold turns have passed no draw is made.
  states_table[1].hold_turn = 5;
  GameRng fresh(4);
  GameRng reference(4);
  list = {0, 1};
  update_state_turns_in_list(list, {}, states_table, fresh);
  EXPECT_EQ(fresh.next_u32(), reference.next_u32());
}

}  // namespace
}  // namespace corvalen::runtime
