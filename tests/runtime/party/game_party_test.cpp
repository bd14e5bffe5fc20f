/*
 * Checks the party's members, inventory, equipment, gold and step effects, and how a party is set
 * up from a new game, a battle test or a save. The inventory is three parallel lists of ids,
 * counts and uses, kept sorted by item id, so an index is valid for all three. Functions take the
 * party, actors, database and limits as separate arguments. Invalid ids are expected to change
 * nothing or to be dropped.
 */
#include "runtime/party/game_party.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"

namespace corvalen::runtime {
namespace {

constexpr std::int32_t kFlags = engine_flags::kRpg2003;

// Five actors, one more than a party can hold, and nine items. Ids start at 1, so item 3 is
// db.items[2] and state 4 is status[3].
struct PartyFixture {
  lcf::Database db;
  EngineLimits limits;
  std::vector<GameActor> actors;

  PartyFixture() {
    for (int i = 0; i < 5; ++i) {
      lcf::Actor actor;
      // One entry per level: the maximum HP is 50 at whatever level a test sets.
      actor.parameters.maxhp = std::vector<std::int16_t>(99, 50);
      db.actors.push_back(actor);
    }
    db.items.resize(9);
    db.items[0].type = 1;        // item 1: a sword
    db.items[1].type = 6;        // item 2: recovery, three uses
    db.items[1].uses = 3;
    db.items[2].cext_max_count = 500;  // item 3
    db.states.resize(4);
    // Comes last because the actors are created from the database filled in above.
    create_actors(actors, db, limits, kFlags);
  }
};

TEST(GameParty, Members) {
  PartyFixture f;
  GameParty party;
  for (std::int32_t id : {1, 2, 3, 4}) EXPECT_TRUE(add_party_actor(party, id, f.actors));
  EXPECT_FALSE(add_party_actor(party, 5, f.actors));  // a fifth member
  EXPECT_TRUE(remove_party_actor(party, 4));
  EXPECT_FALSE(remove_party_actor(party, 4));
  // Actor 4 has just left, so there is room for one more; this and the next call are refused
  // because of the id, not because the party is full.
  EXPECT_FALSE(add_party_actor(party, 2, f.actors));  // already a member
  EXPECT_FALSE(add_party_actor(party, 6, f.actors));  // no such actor
  EXPECT_EQ(party.party, (std::vector<std::int16_t>{1, 2, 3}));

  EXPECT_TRUE(party_has_living_member(party, f.actors));
  // Three different ways of not counting as living: no HP left, state 1 held, and hidden. One
  // member without such a mark would make the check true.
  f.actors[0].saved.current_hp = 0;
  f.actors[1].saved.status[0] = 1;
  f.actors[2].battler.hidden = true;
  EXPECT_FALSE(party_has_living_member(party, f.actors));

  f.actors[2].saved.status[3] = 2;
  f.actors[0].saved.status[3] = 1;
  // The result is a union sorted by state id. State 4 is held by two members but listed once, and
  // state 1 comes first although a later member holds it.
  EXPECT_EQ(party_held_states(party, f.actors), (std::vector<std::int16_t>{1, 4}));
}

TEST(GameParty, ItemCountsAndCaps) {
  PartyFixture f;
  GameParty party;
  change_party_item_count(party, 5, 300, f.db, f.limits);
  EXPECT_EQ(party_item_count(party, 5), 99);
  change_party_item_count(party, 3, 300, f.db, f.limits);
  // The item's own maximum is 500, but counts are stored as bytes, so 255 is the real ceiling.
  EXPECT_EQ(party_item_count(party, 3), 255);
  change_party_item_count(party, 1, 2, f.db, f.limits);
  change_party_item_count(party, 10, 2, f.db, f.limits);  // no such item
  change_party_item_count(party, 4, -2, f.db, f.limits);  // not held: nothing
  EXPECT_EQ(party.item_ids, (std::vector<std::int16_t>{1, 3, 5}));
  // A lower limit also cuts what is already held: gaining 1 on top of 99 leaves 10.
  f.limits.set(LimitKind::ItemCount, 10);
  change_party_item_count(party, 5, 1, f.db, f.limits);
  EXPECT_EQ(party_item_count(party, 5), 10);

  // Losing more than held removes the entry; losing some restarts the uses.
  change_party_item_count(party, 1, -5, f.db, f.limits);
  EXPECT_EQ(party_item_count(party, 1), 0);
  EXPECT_EQ(party.item_ids, (std::vector<std::int16_t>{3, 5}));
  change_party_item_count(party, 2, 3, f.db, f.limits);
  // Item 2 has the lowest id now that item 1 is gone, so its entry is at index 0.
  party.item_usage[0] = 2;
  change_party_item_count(party, 2, -1, f.db, f.limits);
  EXPECT_EQ(party_item_count(party, 2), 2);
  EXPECT_EQ(party.item_usage[0], 0);

  // Equipped swords count too.
  change_party_item_count(party, 1, 2, f.db, f.limits);
  party.party = {1, 2};
  f.actors[0].saved.equipped[0] = 1;
  f.actors[1].saved.equipped[0] = 1;
  f.actors[2].saved.equipped[0] = 1;  // not a member
  // Two in the inventory and one on each of the two members make 4; the sword on actor 3 is left
  // out because actor 3 is not in the party.
  EXPECT_EQ(party_item_count_including_equipped(party, 1, f.actors), 4);
}

// One copy of item 2 has three uses. The first two are merely counted; the third takes the copy
// away, and with the count at 0 the entry disappears from the lists.
TEST(GameParty, ItemsWithUsesAreUsedUp) {
  PartyFixture f;
  GameParty party;
  change_party_item_count(party, 2, 1, f.db, f.limits);
  change_party_item_count(party, 1, 1, f.db, f.limits);
  consume_party_item(party, 1, f.db);  // equipment is not used up
  EXPECT_EQ(party_item_count(party, 1), 1);
  consume_party_item(party, 2, f.db);
  consume_party_item(party, 2, f.db);
  EXPECT_EQ(party_item_count(party, 2), 1);
  consume_party_item(party, 2, f.db);
  EXPECT_EQ(party_item_count(party, 2), 0);
  EXPECT_EQ(party.item_ids, (std::vector<std::int16_t>{1}));
}

TEST(GameParty, EquipmentFromTheInventory) {
  PartyFixture f;
  f.db.items[3].type = 1;  // item 4: a two-handed weapon
  f.db.items[3].two_handed = true;
  f.db.items[5].type = 2;  // item 6: a shield
  GameParty party;
  party.party = {1};
  change_party_item_count(party, 1, 1, f.db, f.limits);
  change_party_item_count(party, 4, 1, f.db, f.limits);
  change_party_item_count(party, 6, 1, f.db, f.limits);
  // The numbers after the party are actor, slot and item. Slots count from 1, so slot 2 is
  // equipped[1]. The new item leaves the inventory and whatever was worn goes back into it.
  change_party_equipment(party, 1, 1, 1, f.actors, f.db, f.limits, kFlags);
  change_party_equipment(party, 1, 2, 6, f.actors, f.db, f.limits, kFlags);
  EXPECT_EQ(f.actors[0].saved.equipped, (std::vector<std::int16_t>{1, 6, 0, 0, 0}));
  EXPECT_EQ(party.item_ids, (std::vector<std::int16_t>{4}));
  // The two-handed weapon takes the shield off; both go back.
  change_party_equipment(party, 1, 1, 4, f.actors, f.db, f.limits, kFlags);
  EXPECT_EQ(f.actors[0].saved.equipped, (std::vector<std::int16_t>{4, 0, 0, 0, 0}));
  EXPECT_EQ(party.item_ids, (std::vector<std::int16_t>{1, 6}));
  // A shield put on beside it takes the weapon off instead.
  change_party_equipment(party, 1, 2, 6, f.actors, f.db, f.limits, kFlags);
  EXPECT_EQ(f.actors[0].saved.equipped, (std::vector<std::int16_t>{0, 6, 0, 0, 0}));
  EXPECT_EQ(party.item_ids, (std::vector<std::int16_t>{1, 4}));
  // A bad slot or actor changes nothing and never loops.
  change_party_equipment(party, 1, 9, 1, f.actors, f.db, f.limits, kFlags);
  change_party_equipment(party, 8, 1, 1, f.actors, f.db, f.limits, kFlags);
  EXPECT_EQ(party.item_ids, (std::vector<std::int16_t>{1, 4}));
}

// State 3 takes 5 HP on steps 4 and 8. Actor 1 has 3 HP, which would fall to -2 but stops at 1.
// Actor 2 gains 2 SP a step, 16 over the run, and stops at the maximum of 10.
TEST(GameParty, StepEffectsOfStatesNeverKill) {
  PartyFixture f;
  f.db.states[2].hp_change_type = 0;  // state 3: poison, 5 HP every 4 steps
  f.db.states[2].hp_change_map_steps = 4;
  f.db.states[2].hp_change_map_val = 5;
  f.db.states[3].sp_change_type = 1;  // state 4: 2 SP every step
  f.db.states[3].sp_change_map_steps = 1;
  f.db.states[3].sp_change_map_val = 2;
  GameParty party;
  party.party = {1, 2};
  f.actors[0].saved.status[2] = 1;
  f.actors[0].saved.current_hp = 3;
  f.actors[1].saved.status[3] = 1;
  f.actors[1].saved.current_sp = 0;
  f.actors[1].saved.sp_mod = 10;  // maximum SP 10
  std::vector<bool> lost;
  for (int step = 1; step <= 8; ++step) {
    // The step is counted before the call, so the function sees 1 to 8 and the interval of 4 is
    // met at 4 and 8.
    ++party.steps;
    lost.push_back(apply_step_state_effects(party, f.actors, f.db, f.limits, kFlags));
  }
  // Step 8 reports true although HP is already 1 and cannot drop further. The SP gains alone
  // report false.
  EXPECT_EQ(lost, (std::vector<bool>{false, false, false, true, false, false, false, true}));
  EXPECT_EQ(f.actors[0].saved.current_hp, 1);
  EXPECT_EQ(f.actors[1].saved.current_sp, 10);
}

TEST(GameParty, Gold) {
  PartyFixture f;
  GameParty party;
  party.gold = 10;
  // 10 + 2147483647 does not fit in 32 bits, so a plain addition would overflow before the cap of
  // 999999 could apply.
  gain_party_gold(party, 2147483647, f.db, f.limits);
  EXPECT_EQ(party.gold, 999999);
  party.gold = 30;
  // Losing more than the party has ends at 0 and not at a debt.
  lose_party_gold(party, 50, f.db, f.limits);
  EXPECT_EQ(party.gold, 0);
  gain_party_gold(party, -5, f.db, f.limits);
  EXPECT_EQ(party.gold, 0);
  f.limits.set(LimitKind::Gold, 100);
  gain_party_gold(party, 500, f.db, f.limits);
  EXPECT_EQ(party.gold, 100);
}

TEST(GameParty, BattleTestFillsFourAndEquipsEveryTestActor) {
  PartyFixture f;
  // Actor 9 does not exist and must not use up one of the four places. Actor 5 comes too late for
  // a place but still gets its level and equipment.
  for (std::int32_t id : {1, 2, 9, 3, 4, 5}) {
    lcf::TestBattler test;
    test.actor_id = id;
    test.level = 10 + id;
    test.weapon_id = id == 5 ? 1 : 0;
    // Also too large for the 16-bit equipment slots; the slot is expected to stay 0 and not to
    // hold a cut-off id.
    test.armor_id = 70000;  // no such item
    f.db.system.battletest_data.push_back(test);
  }
  GameParty party;
  // An existing member, to show that the battle test replaces the party and does not add to it.
  party.party = {5};
  setup_battle_test_party(party, f.db, f.actors, f.limits, kFlags);
  EXPECT_EQ(party.party, (std::vector<std::int16_t>{1, 2, 3, 4}));
  const lcf::SaveActor& fifth = f.actors[4].saved;
  EXPECT_EQ(fifth.level, 15);
  EXPECT_EQ(fifth.equipped, (std::vector<std::int16_t>{1, 0, 0, 0, 0}));
  // Equal to the maximum, so the test actor starts with full HP.
  EXPECT_EQ(fifth.current_hp, 50);
}

TEST(GameParty, NewGameAndSaves) {
  PartyFixture f;
  f.db.system.party = {2, 0, 9, 1};
  GameParty party;
  party.gold = 40;
  setup_new_game_party(party, f.db, f.actors);
  // Ids 0 and 9 name no actor and are dropped, and the order of the others is kept. Comparing with
  // a default party shows that the 40 gold is gone too.
  EXPECT_EQ(party, (GameParty{.party = {2, 1}}));

  struct Case {
    std::vector<std::int16_t> ids;
    lcf::Bytes counts, usage;
    std::vector<std::int16_t> want_ids;
    lcf::Bytes want_counts, want_usage;
  };
  // In the first row, sorting 5, 2, 9 carries counts and uses along, so item 2 keeps its count of
  // 2. In the second row, the usage list has one entry, and item 5 survives, not item 2: the lists
  // are cut to the shortest before they are sorted.
  const std::vector<Case> cases = {
      {{5, 2, 9}, {1, 2, 3}, {0, 1, 0}, {2, 5, 9}, {2, 1, 3}, {1, 0, 0}},
      {{5, 2, 9}, {1, 2, 3}, {0}, {5}, {1}, {0}},
      // Sorted ids with a short usage list are cut as well.
      {{2, 5, 9}, {1, 2, 3}, {4}, {2}, {1}, {4}},
      // Ids naming no item are dropped first.
      {{0, 3, 12, 1}, {7, 1, 9, 2}, {0, 0, 0, 0}, {1, 3}, {2, 1}, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ids.size());
    lcf::SaveInventory saved;
    saved.party = {3, 7, 1};
    saved.item_ids = c.ids;
    saved.item_counts = c.counts;
    saved.item_usage = c.usage;
    saved.steps = 17;
    // The same party is loaded again for each row, so a load has to replace the former contents
    // completely.
    load_party_save(party, saved, f.db, f.actors);
    // Id 7 names no actor and is dropped, while 3 stays ahead of 1: members, unlike items, are not
    // sorted.
    EXPECT_EQ(party.party, (std::vector<std::int16_t>{3, 1}));
    EXPECT_EQ(party.item_ids, c.want_ids);
    EXPECT_EQ(party.item_counts, c.want_counts);
    EXPECT_EQ(party.item_usage, c.want_usage);
    EXPECT_EQ(party.steps, 17);
  }

  // A valid record loads unchanged: the party is the saved record.
  lcf::SaveInventory saved;
  saved.party = {1};
  saved.item_ids = {1, 2};
  saved.item_counts = {3, 4};
  saved.item_usage = {0, 1};
  saved.gold = 55;
  saved.timer1_active = true;
  load_party_save(party, saved, f.db, f.actors);
  EXPECT_EQ(party, saved);
}

}  // namespace
}  // namespace corvalen::runtime
