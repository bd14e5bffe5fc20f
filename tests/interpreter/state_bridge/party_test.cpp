// The party, actor and troop operations of the game-state bridge on the
// party game built in code.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/state/game_state.hpp"
#include "support/game/state_game_party.hpp"

namespace corvalen::interpreter {
namespace {

using test::party_item::kGreatsword;
using test::party_item::kHelm;
using test::party_item::kMail;
using test::party_item::kRing;
using test::party_item::kShield;
using test::party_item::kSword;
using test::party_state::kGuarded;
using test::party_state::kPower;
using test::party_state::kStop;
using test::party_state::kWeak;
using test::start_party_game_battle;

// The two ends of the 32-bit range serve as extreme deltas, ids and indexes. As deltas they show
// whether a sum saturates or wraps, as ids that a lookup refuses them.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kDeath = 1;
// Actor attribute kinds.
constexpr std::int32_t kHp = 2;
constexpr std::int32_t kSp = 3;
constexpr std::int32_t kMaxHp = 4;
// These numbers select what actor_attribute reads. Enemies and parameter changes number their
// values differently: attack is 6 here, 4 in enemy_attribute and 2 in change_actor_parameter, so
// the constants must not be passed to those calls.
constexpr std::int32_t kAttack = 6;

// Gives each test a freshly installed party game and a bridge working on that same state. Tests
// act through the bridge and then check either its answers or the raw state behind it. Some also
// write the raw state first, to reach a starting point directly.
class PartyBridgeTest : public ::testing::Test {
 protected:
  // A fatal failure here makes the framework skip the test body, so no test runs on a
  // half-installed game.
  void SetUp() override { ASSERT_TRUE(test::install_party_game(state).has_value()); }

  // Actor ids start at 1 and the vector at 0, so id 1 is element 0. An id of 0 becomes a huge
  // index after the cast, and at() throws instead of returning a wrong actor.
  runtime::GameActor& actor(std::int32_t id) { return state.actors.at(static_cast<std::size_t>(id - 1)); }
  std::int32_t held(std::int32_t item_id) { return bridge.item_count(item_id); }

  runtime::GameState state;
  // Must stay below state: members are constructed in declaration order, so the bridge is given a
  // game state that already exists.
  GameStateBridge bridge{state};
};

// --- Gold, items, members -------------------------------------------------

TEST_F(PartyBridgeTest, GoldSaturatesThenClampsToTheHighestGold) {
  struct Case {
    std::int32_t start;
    std::int32_t delta;
    std::optional<std::int32_t> limit;
    std::int32_t expected;
  };
  // The second case reaches 2999000 and is cut to the default maximum of 999999. The third would
  // overflow 32 bits if added plainly, so the sum has to saturate before it is clamped. The last
  // case sets its own limit, and 10100 becomes 5000.
  const Case cases[] = {
      {30, -50, std::nullopt, 0},
      {999000, 2000000, std::nullopt, 999999},
      {999999, kMax, std::nullopt, 999999},
      {10, kMin, std::nullopt, 0},
      {100, 25, std::nullopt, 125},
      {100, 10000, 5000, 5000},
  };
  for (const Case& c : cases) {
    // Limits live in the shared state, so a limit set by one case would otherwise still apply to
    // the cases after it.
    state.engine_limits.clear();
    if (c.limit) state.engine_limits.set(runtime::LimitKind::Gold, *c.limit);
    state.party.gold = c.start;
    bridge.change_gold(c.delta);
    EXPECT_EQ(bridge.gold(), c.expected) << c.start << " + " << c.delta;
  }
}

TEST_F(PartyBridgeTest, ItemCountAnswersOnlyForStoredIds) {
  bridge.change_item_count(1, 5);
  bridge.change_item_count(kSword, 2);
  bridge.change_item_count(42, 3);  // names no item
  EXPECT_EQ(held(1), 5);
  EXPECT_EQ(held(kSword), 2);
  EXPECT_EQ(held(42), 0);
  // 65537 cut to 16 bits would be item 1.
  for (const std::int32_t id : {65537, 65536 + kSword, 0, -1, 32768, kMin, kMax}) EXPECT_EQ(held(id), 0) << id;
  // Taking away more than is held stops at zero: 5 - 7 gives 0, not -2.
  bridge.change_item_count(1, -7);
  EXPECT_EQ(held(1), 0);
}

TEST_F(PartyBridgeTest, EquippedCountComparesWholeIds) {
  // The count of empty slots below depends on this start: two members with five empty slots, ten
  // in all.
  ASSERT_EQ(bridge.party_member_ids(), (std::vector<std::int32_t>{1, 2}));
  ASSERT_EQ(bridge.actor_equipment(1), (std::array<std::int16_t, 5>{}));
  ASSERT_EQ(bridge.actor_equipment(2), (std::array<std::int16_t, 5>{}));
  bridge.change_item_count(kSword, 2);
  bridge.change_equipment(1, 1, kSword);
  bridge.change_equipment(2, 1, kSword);
  bridge.change_equipment(3, 1, kSword);  // not a member: its slots do not count
  EXPECT_EQ(bridge.item_equipped_count(kSword), 2);
  // Cut to 16 bits this id would equal kSword and wrongly count 2. In the same way 65536 would
  // become 0 and match the empty slots.
  EXPECT_EQ(bridge.item_equipped_count(kSword + 65536), 0);
  EXPECT_EQ(bridge.item_equipped_count(0), 8);  // the empty slots
  EXPECT_EQ(bridge.item_equipped_count(65536), 0);
  EXPECT_EQ(bridge.item_equipped_count(-1), 0);
  // Both swords left the inventory when the two members put them on, and the third request did not
  // push the count below zero.
  EXPECT_EQ(held(kSword), 0);
}

TEST_F(PartyBridgeTest, MembersJoinOnlyWhenValidNewAndRoomLeft) {
  struct Step {
    bool add;
    std::int32_t actor;
    std::vector<std::int32_t> members;
  };
  // The steps share one party, so their order matters. Ids 0 and 6 name no actor and 1 is already
  // a member. Actor 5 is refused while four members are present, then accepted once 2 has left,
  // and joins at the end. Removing 2 a second time changes nothing.
  const Step steps[] = {
      {true, 3, {1, 2, 3}},  {true, 0, {1, 2, 3}},    {true, 6, {1, 2, 3}},    {true, 1, {1, 2, 3}},
      {true, 4, {1, 2, 3, 4}}, {true, 5, {1, 2, 3, 4}}, {false, 2, {1, 3, 4}}, {false, 2, {1, 3, 4}},
      {true, 5, {1, 3, 4, 5}},
  };
  for (const Step& step : steps) {
    if (step.add) {
      bridge.add_party_member(step.actor);
    } else {
      bridge.remove_party_member(step.actor);
    }
    EXPECT_EQ(bridge.party_member_ids(), step.members) << (step.add ? "add " : "remove ") << step.actor;
    EXPECT_EQ(bridge.party_size(), static_cast<std::int32_t>(step.members.size()));
  }
  EXPECT_TRUE(bridge.is_in_party(5));
  EXPECT_FALSE(bridge.is_in_party(2));
}

TEST_F(PartyBridgeTest, LivingMemberNeedsHpNoDeathAndVisibility) {
  EXPECT_TRUE(bridge.party_has_living_member());
  // Actor 1 dies here, so every later answer in this test depends on actor 2 alone.
  bridge.change_actor_hp(1, kMin, true);
  EXPECT_TRUE(bridge.party_has_living_member());
  actor(2).battler.hidden = true;
  EXPECT_FALSE(bridge.party_has_living_member());
  // Made visible again first, so that the next false answer comes from death and not from hiding.
  actor(2).battler.hidden = false;
  bridge.add_actor_state(2, kDeath);
  EXPECT_FALSE(bridge.party_has_living_member());
}

TEST_F(PartyBridgeTest, FatiguePercent) {
  EXPECT_EQ(bridge.party_fatigue_percent(), 0);
  // Half HP and no SP puts both parts of the formula to use, since an undamaged party reads 0.
  for (const std::int32_t id : {1, 2}) {
    actor(id).saved.current_hp = bridge.actor_attribute(kMaxHp, id) / 2;
    actor(id).saved.current_sp = 0;
  }
  // HP is summed over the whole party before dividing, so a member with more maximum HP weighs
  // more. The cast matters: dividing the two integers would give 0 here.
  const double hp_share = (actor(1).saved.current_hp + actor(2).saved.current_hp) /
                          static_cast<double>(bridge.actor_attribute(kMaxHp, 1) + bridge.actor_attribute(kMaxHp, 2));
  // HP makes up two thirds of the condition and SP the last third, which is zero here. With a
  // share of exactly 0.5 the formula gives 100 - 33 = 67.
  EXPECT_EQ(bridge.party_fatigue_percent(), 100 - static_cast<std::int32_t>(std::lround(2 * hp_share / 3 * 100)));
  // Members naming no actor have no maximum HP.
  state.party.party = {99};
  EXPECT_EQ(bridge.party_fatigue_percent(), 100);
  // An empty party counts as rested, unlike a party whose member has no maximum HP.
  state.party.party.clear();
  EXPECT_EQ(bridge.party_fatigue_percent(), 0);
}

TEST_F(PartyBridgeTest, TimersCountInFramesAndIgnoreOtherIndexes) {
  bridge.set_timer(0, 10);
  // Setting stores 59 frames on top of the full seconds: 10 * 60 + 59 = 659. Reading drops the
  // partial second and gives 10 again.
  EXPECT_EQ(state.party.timer1_frames, 659);
  EXPECT_EQ(bridge.timer_seconds(0), 10);
  bridge.start_timer(1, true, true);
  EXPECT_TRUE(state.party.timer2_active && state.party.timer2_visible && state.party.timer2_battle);
  // Stopping clears the active and visible flags but leaves the battle flag as it was.
  bridge.stop_timer(1);
  EXPECT_FALSE(state.party.timer2_active || state.party.timer2_visible);
  EXPECT_TRUE(state.party.timer2_battle);

  // The copy shows that a wrong index touches neither timer nor anything else in the party. The
  // map refresh is still requested, so it is lowered before each index to prove that it is raised
  // again.
  const runtime::GameParty before = state.party;
  for (const std::int32_t which : {-1, 2, kMax}) {
    state.map.need_refresh = false;
    bridge.set_timer(which, 5);
    bridge.start_timer(which, true, true);
    bridge.stop_timer(which);
    EXPECT_EQ(bridge.timer_seconds(which), 0);
    EXPECT_TRUE(state.map.need_refresh) << which;
  }
  EXPECT_EQ(state.party, before);
  // The frame count wraps at 32 bits rather than overflow.
  bridge.set_timer(1, kMax);
  // The expected value is computed in unsigned arithmetic, where wrapping is well defined. It
  // comes to 4294967295, which is -1 as a signed frame count.
  EXPECT_EQ(state.party.timer2_frames, static_cast<std::int32_t>(static_cast<std::uint32_t>(kMax) * 60u + 59u));
}

// --- Actors ----------------------------------------------------------------

TEST_F(PartyBridgeTest, InvalidActorsReadNeutralAndChangeNothing) {
  // Compared after the loop to catch a write that landed on a real actor. The comparison covers
  // the saved part of each actor, not its battle values.
  const std::vector<runtime::GameActor> before = state.actors;
  std::vector<std::string> lines;
  // With five actors, 6 is the first id past the end. The calls that can report messages ask for
  // them, so lines staying empty shows that they stop before producing text.
  for (const std::int32_t id : {0, -1, 6, kMax, kMin}) {
    EXPECT_FALSE(bridge.is_valid_actor(id));
    EXPECT_EQ(bridge.actor_attribute(0, id), 0);
    EXPECT_EQ(bridge.actor_name(id), std::nullopt);
    EXPECT_EQ(bridge.actor_face_name(id), std::nullopt);
    EXPECT_EQ(bridge.actor_battle_info(id), std::nullopt);
    EXPECT_EQ(bridge.actor_last_command(id), -1);
    EXPECT_FALSE(bridge.can_actor_act(id));
    EXPECT_FALSE(bridge.change_actor_hp(id, -10, true));
    bridge.add_actor_exp(id, 100, true, lines);
    bridge.change_actor_class(id, 1, true, 1, 1, true, lines);
    bridge.set_actor_name(id, "X");
    bridge.add_actor_state(id, kStop);
    bridge.change_actor_atb(id, 0, 5, false);
  }
  EXPECT_TRUE(lines.empty());
  EXPECT_EQ(state.actors.size(), before.size());
  for (std::size_t index = 0; index < before.size(); ++index) EXPECT_EQ(state.actors[index].saved, before[index].saved);
}

TEST_F(PartyBridgeTest, AttributesByKind) {
  bridge.change_item_count(kSword, 1);
  bridge.change_equipment(1, 1, kSword);
  const runtime::GameActor& alex = actor(1);
  EXPECT_EQ(bridge.actor_attribute(0, 1), alex.saved.level);
  EXPECT_EQ(bridge.actor_attribute(1, 1), alex.saved.exp);
  EXPECT_EQ(bridge.actor_attribute(kHp, 1), alex.saved.current_hp);
  EXPECT_EQ(bridge.actor_attribute(kSp, 1), alex.saved.current_sp);
  EXPECT_EQ(bridge.actor_attribute(kMaxHp, 1), 100);  // level 1 of the curve
  EXPECT_EQ(bridge.actor_attribute(5, 1), 30);
  EXPECT_EQ(bridge.actor_attribute(kAttack, 1), 20 + 30);  // with the sword
  // Kinds 10 to 14 read the equipment slots 1 to 5, so the weapon in slot 1 is kind 10.
  EXPECT_EQ(bridge.actor_attribute(10, 1), kSword);
  EXPECT_EQ(bridge.actor_attribute(11, 1), 0);
  // An id in a slot that names no item reads 0.
  actor(1).saved.equipped[4] = 99;
  EXPECT_EQ(bridge.actor_attribute(14, 1), 0);
  EXPECT_EQ(bridge.actor_equipment(1), (std::array<std::int16_t, 5>{kSword, 0, 0, 0, 0}));
  // With two stored entries, kind 13 asks for a fourth slot that is absent. It must read as 0 and
  // not run past the end.
  actor(1).saved.equipped.resize(2);
  EXPECT_EQ(bridge.actor_attribute(13, 1), 0);
  for (const std::int32_t kind : {15, -1, kMax}) EXPECT_EQ(bridge.actor_attribute(kind, 1), 0) << kind;
}

TEST_F(PartyBridgeTest, DoublingAndHalvingStatesCancel) {
  const std::int32_t attack = bridge.actor_attribute(kAttack, 2);
  struct Case {
    std::vector<std::int32_t> states;
    std::int32_t expected;
  };
  const Case cases[] = {{{}, attack}, {{kPower}, attack * 2}, {{kWeak}, attack / 2}, {{kPower, kWeak}, attack}};
  for (const Case& c : cases) {
    // Starts each case with no states. Otherwise kPower would remain for the kWeak case, the two
    // would cancel, and the value would be attack instead of half of it.
    actor(2).saved.status.assign(state.database.states.size(), 0);
    for (const std::int32_t id : c.states) bridge.add_actor_state(2, id);
    EXPECT_EQ(bridge.actor_attribute(kAttack, 2), c.expected) << c.states.size();
  }
}

TEST_F(PartyBridgeTest, HpChangesMayKillOnlyWhenAsked) {
  struct Case {
    std::int32_t hp;
    std::int32_t delta;
    bool may_kill;
    std::int32_t expected_hp;
    bool changed;
    bool dead;
  };
  const std::int32_t max_hp = bridge.actor_attribute(kMaxHp, 1);
  // Without may_kill the loss stops at 1 HP. The result tells whether HP moved, so a loss at 1 HP
  // and a gain at full HP both return false. The kMin and kMax deltas end at 0 and at the maximum
  // without wrapping.
  const Case cases[] = {
      {100, -9999, false, 1, true, false}, {1, -9999, false, 1, false, false}, {100, -9999, true, 0, true, true},
      {50, kMin, true, 0, true, true},     {50, kMax, false, max_hp, true, false}, {max_hp, 10, false, max_hp, false, false},
  };
  for (const Case& c : cases) {
    // Two of the cases leave the actor dead, and a dead actor ignores HP changes, so the death
    // state has to go before the next case starts.
    actor(1).saved.status.clear();
    actor(1).saved.current_hp = c.hp;
    EXPECT_EQ(bridge.change_actor_hp(1, c.delta, c.may_kill), c.changed) << c.hp << " + " << c.delta;
    EXPECT_EQ(actor(1).saved.current_hp, c.expected_hp);
    EXPECT_EQ(bridge.has_actor_state(1, kDeath), c.dead);
  }
  // A dead actor's HP stays; its SP still changes.
  bridge.change_actor_hp(1, kMin, true);
  actor(1).saved.current_sp = 10;
  EXPECT_FALSE(bridge.change_actor_hp(1, 50, false));
  EXPECT_EQ(actor(1).saved.current_hp, 0);
  bridge.change_actor_sp(1, 5);
  EXPECT_EQ(actor(1).saved.current_sp, 15);
  bridge.change_actor_sp(1, kMin);
  EXPECT_EQ(actor(1).saved.current_sp, 0);
}

TEST_F(PartyBridgeTest, DeathClearsTheBattleValuesAndRemovingItRevives) {
  runtime::BattlerData& data = actor(1).battler;
  // These values are written directly into the battle data so that death has something to clear.
  data.attribute_shifts = {1, -1};
  data.attack_modifier = 7;
  data.charging = data.defending = true;
  bridge.change_actor_atb(1, 0, 1000, false);
  bridge.add_actor_state(1, kDeath);
  const std::optional<ActorBattleInfo> info = bridge.actor_battle_info(1);
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->dead);
  EXPECT_FALSE(info->first_battle_flag || info->defending);
  // The shifts are reset to zero in place; the list keeps its two entries.
  EXPECT_EQ(info->attribute_shifts, (std::vector<std::int32_t>{0, 0}));
  EXPECT_EQ(info->attack_modifier, 0);
  EXPECT_EQ(data.battle_value, 0);
  EXPECT_EQ(actor(1).saved.current_hp, 0);

  bridge.remove_actor_state(1, kDeath, true);
  EXPECT_FALSE(bridge.has_actor_state(1, kDeath));
  // Reviving leaves the actor with 1 HP, so it is not alive with 0.
  EXPECT_EQ(actor(1).saved.current_hp, 1);
}

TEST_F(PartyBridgeTest, RestrictingStateStopsActingAndClearsTheBattleFlags) {
  runtime::BattlerData& data = actor(2).battler;
  data.charging = data.defending = true;
  // Checked beforehand so that the later false can be put down to kStop.
  EXPECT_TRUE(bridge.can_actor_act(2));
  bridge.add_actor_state(2, kStop);
  EXPECT_FALSE(bridge.can_actor_act(2));
  const std::optional<ActorBattleInfo> info = bridge.actor_battle_info(2);
  ASSERT_TRUE(info);
  EXPECT_FALSE(info->can_act || info->first_battle_flag || info->defending || info->dead);
  EXPECT_EQ(info->states, actor(2).saved.status);
}

TEST_F(PartyBridgeTest, ArmourKeepsItsStateUnlessOutsideBattleEndsIt) {
  bridge.change_item_count(kMail, 1);
  bridge.change_equipment(1, 3, kMail);
  ASSERT_EQ(bridge.actor_attribute(12, 1), kMail);
  // Out of battle a battle-only state is refused.
  bridge.add_actor_state(1, kGuarded);
  EXPECT_FALSE(bridge.has_actor_state(1, kGuarded));
  // Written directly because this test needs the battle rule and no troop.
  state.in_battle = true;
  bridge.add_actor_state(1, kGuarded);
  ASSERT_TRUE(bridge.has_actor_state(1, kGuarded));
  // The last argument decides whether armour has a say. With false the worn mail keeps the state
  // in place, with true the state goes although the mail is still on.
  bridge.remove_actor_state(1, kGuarded, false);
  EXPECT_TRUE(bridge.has_actor_state(1, kGuarded));
  bridge.remove_actor_state(1, kGuarded, true);
  EXPECT_FALSE(bridge.has_actor_state(1, kGuarded));
  // Ids outside the database's states are left alone.
  for (const std::int32_t id : {0, 6, kMax}) {
    bridge.add_actor_state(1, id);
    bridge.remove_actor_state(1, id, true);
    EXPECT_FALSE(bridge.has_actor_state(1, id));
  }
}

TEST_F(PartyBridgeTest, FullHealKeepsOnlyWhatArmourKeeps) {
  bridge.change_item_count(kMail, 1);
  bridge.change_equipment(2, 3, kMail);
  // Needed because kGuarded is refused outside battle, which would leave the armour nothing to
  // keep.
  state.in_battle = true;
  for (const std::int32_t id : {kGuarded, kStop, kDeath}) bridge.add_actor_state(2, id);
  bridge.full_heal_actor(2);
  EXPECT_EQ(bridge.actor_attribute(kHp, 2), bridge.actor_attribute(kMaxHp, 2));
  EXPECT_EQ(bridge.actor_attribute(kSp, 2), bridge.actor_attribute(5, 2));
  EXPECT_FALSE(bridge.has_actor_state(2, kDeath) || bridge.has_actor_state(2, kStop));
  EXPECT_TRUE(bridge.has_actor_state(2, kGuarded));
}

TEST_F(PartyBridgeTest, AtbGaugeChanges) {
  struct Case {
    std::int32_t gauge;
    std::int32_t op;
    std::int32_t value;
    bool percent;
    std::int32_t expected;
  };
  // The gauge runs from 0 to 300000, so 50 percent is 150000. Op 0 assigns, 1 adds, 2 subtracts
  // and 7 does nothing. Plain values saturate: 100 minus kMin fills the gauge. The last percentage
  // expects 0, not a full gauge: kMax times 3000 wraps to -3000 in 32 bits, and that clamps to 0.
  const Case cases[] = {
      {0, 1, 50, true, 150000},      {200000, 1, 50, true, 300000}, {1000, 2, 5000, false, 0},
      {100, 0, -5, false, 0},        {100, 7, 5, false, 100},       {299999, 1, kMax, false, 300000},
      {100, 2, kMin, false, 300000}, {0, 0, kMax, true, 0},
  };
  start_party_game_battle(state);
  for (const Case& c : cases) {
    actor(1).battler.battle_value = c.gauge;
    bridge.change_actor_atb(1, c.op, c.value, c.percent);
    EXPECT_EQ(actor(1).battler.battle_value, c.expected) << c.gauge << " op " << c.op << " " << c.value;
    // The same table runs on an enemy, since both kinds of battler follow one rule. Enemies are
    // addressed from index 0, actors from id 1.
    state.troop.enemies[0].battler.battle_value = c.gauge;
    bridge.change_enemy_atb(0, c.op, c.value, c.percent);
    EXPECT_EQ(state.troop.enemies[0].battler.battle_value, c.expected);
  }
}

TEST_F(PartyBridgeTest, NamesAndGraphicsFallBackToTheDatabase) {
  EXPECT_EQ(bridge.actor_name(1), "Alex");
  EXPECT_EQ(bridge.actor_title(1), "Wanderer");
  EXPECT_EQ(bridge.actor_sprite_name(2), (GraphicRef{"Hero", 1}));
  EXPECT_EQ(bridge.actor_face_name(3), (GraphicRef{"", 3}));
  bridge.set_actor_name(1, "");
  bridge.set_actor_title(1, "Knight");
  EXPECT_EQ(bridge.actor_name(1), "");
  EXPECT_EQ(bridge.actor_title(1), "Knight");
  // This one-byte name acts as a marker and is not shown: reading returns the database name again.
  bridge.set_actor_name(1, "\x01");
  EXPECT_EQ(bridge.actor_name(1), "Alex");
  bridge.set_actor_face(2, "Other", 4);
  EXPECT_EQ(bridge.actor_face_name(2), (GraphicRef{"Other", 4}));
  bridge.set_actor_sprite(2, "Monster", 6, false);
  EXPECT_EQ(bridge.actor_sprite_name(2), (GraphicRef{"Monster", 6}));
}

TEST_F(PartyBridgeTest, ParameterChangesMoveTheBonusWithinTheLimit) {
  const std::int32_t attack = bridge.actor_attribute(kAttack, 1);
  bridge.change_actor_parameter(1, 2, 10);
  EXPECT_EQ(bridge.actor_attribute(kAttack, 1), attack + 10);
  // The limit applies to the stored bonus and not to the resulting attack. The bonus is already
  // 10, so adding kMax would overflow without saturation.
  bridge.change_actor_parameter(1, 2, kMax);
  EXPECT_EQ(actor(1).saved.attack_mod, 999);
  bridge.change_actor_parameter(1, 2, kMin);
  EXPECT_EQ(actor(1).saved.attack_mod, -999);
  const std::int32_t max_hp = bridge.actor_attribute(kMaxHp, 1);
  bridge.change_actor_parameter(1, 0, 50);
  EXPECT_EQ(bridge.actor_attribute(kMaxHp, 1), max_hp + 50);
  const lcf::SaveActor before = actor(1).saved;
  // Parameter 6 is outside the known range and must leave the whole saved actor as it was.
  bridge.change_actor_parameter(1, 6, 50);
  EXPECT_EQ(actor(1).saved, before);
}

TEST_F(PartyBridgeTest, SkillsAreLearnedInOrderOnce) {
  // The result is kept in ascending order and not in the order learned. The second 3 is not stored
  // again, and 0, 4 and -2 are dropped.
  for (const std::int32_t id : {3, 1, 3, 0, 4, -2}) bridge.learn_skill(5, id);
  EXPECT_EQ(actor(5).saved.skills, (std::vector<std::int16_t>{1, 3}));
  EXPECT_TRUE(bridge.knows_skill(5, 3));
  bridge.forget_skill(5, 3);
  // Forgetting a skill the actor does not have is harmless and leaves skill 1 in place.
  bridge.forget_skill(5, 2);
  EXPECT_FALSE(bridge.knows_skill(5, 3));
  EXPECT_TRUE(bridge.knows_skill(5, 1));
}

TEST_F(PartyBridgeTest, LevelChangesCollectTheirLinesOnlyWhenAsked) {
  // The entry already present shows that messages are appended and that the caller's lines
  // survive.
  std::vector<std::string> lines{"before"};
  bridge.add_actor_level(1, 2, false, lines);
  EXPECT_EQ(lines, std::vector<std::string>{"before"});
  EXPECT_EQ(bridge.actor_attribute(0, 1), 3);
  bridge.add_actor_level(1, 1, true, lines);
  EXPECT_EQ(bridge.actor_attribute(0, 1), 4);
  ASSERT_GT(lines.size(), 1u);
  EXPECT_EQ(lines.front(), "before");
  // The level stops at the actor's highest, 50, instead of overflowing from 4.
  bridge.add_actor_level(1, kMax, false, lines);
  EXPECT_EQ(bridge.actor_attribute(0, 1), 50);
  // Experience bottoms out at 0, and the level follows it back down to 1.
  bridge.add_actor_exp(1, kMin, false, lines);
  EXPECT_EQ(bridge.actor_attribute(1, 1), 0);
  EXPECT_EQ(bridge.actor_attribute(0, 1), 1);
}

TEST_F(PartyBridgeTest, ClassChangeDiscardsTheEquipment) {
  const std::int32_t pieces[] = {kSword, kShield, kMail, kHelm, kRing};
  for (std::int32_t slot = 1; slot <= 5; ++slot) {
    bridge.change_item_count(pieces[slot - 1], 1);
    bridge.change_equipment(1, slot, pieces[slot - 1]);
  }
  ASSERT_EQ(bridge.actor_equipment(1), (std::array<std::int16_t, 5>{kSword, kShield, kMail, kHelm, kRing}));
  // Copied after equipping, when the five pieces have already left the inventory. Equality at the
  // end therefore means that they were not handed back, unlike with unequip_all.
  const runtime::GameParty inventory = state.party;
  std::vector<std::string> lines;
  bridge.change_actor_class(1, 1, false, 7, 9, false, lines);
  EXPECT_EQ(actor(1).saved.class_id, 1);
  EXPECT_EQ(bridge.actor_equipment(1), (std::array<std::int16_t, 5>{}));
  EXPECT_EQ(state.party, inventory);
}

TEST_F(PartyBridgeTest, TwoHandedWeaponTakesTheShieldBack) {
  bridge.change_item_count(kShield, 1);
  bridge.change_item_count(kGreatsword, 1);
  bridge.change_equipment(2, 2, kShield);
  // The greatsword needs both hands, so equipping it empties slot 2 and returns the shield to the
  // inventory, where its count goes from 0 to 1.
  bridge.change_equipment(2, 1, kGreatsword);
  EXPECT_EQ(bridge.actor_equipment(2), (std::array<std::int16_t, 5>{kGreatsword, 0, 0, 0, 0}));
  EXPECT_EQ(held(kShield), 1);
  bridge.unequip_all(2);
  EXPECT_EQ(held(kGreatsword), 1);
  EXPECT_EQ(bridge.actor_equipment(2), (std::array<std::int16_t, 5>{}));
}

TEST_F(PartyBridgeTest, ComboAndBattleCounters) {
  EXPECT_EQ(bridge.actor_last_command(1), -1);
  EXPECT_EQ(bridge.actor_battle_turns(1), 0);
  // Two different values, so that storing them in swapped fields would show.
  bridge.set_actor_combo(1, 3, 4);
  EXPECT_EQ(actor(1).battler.battle_counter_d, 3);
  EXPECT_EQ(actor(1).battler.battle_counter_e, 4);
}

// --- Troop -----------------------------------------------------------------

TEST_F(PartyBridgeTest, TroopIndexesOutsideTheTroopCountAsDead) {
  start_party_game_battle(state);
  ASSERT_EQ(bridge.troop_size(), 3);
  // Troop indexes start at 0, so with three members 3 is the first one outside.
  for (const std::int32_t index : {-1, 3, kMax, kMin}) {
    EXPECT_TRUE(bridge.is_enemy_dead(index)) << index;
    EXPECT_FALSE(bridge.is_enemy_alive(index));
    EXPECT_FALSE(bridge.can_enemy_act(index));
    EXPECT_EQ(bridge.enemy_attribute(0, index), 0);
    EXPECT_FALSE(bridge.change_enemy_hp(index, -5, true));
    EXPECT_EQ(bridge.enemy_battle_info(index), std::nullopt);
    bridge.add_enemy_state(index, kDeath);
    bridge.start_enemy_fade(index);
  }
  // Adding death and starting a fade return nothing to check, so this makes sure that a bad index
  // was not redirected to the first enemy.
  EXPECT_TRUE(bridge.is_enemy_alive(0));
  EXPECT_FALSE(bridge.is_enemy_dead(0));
}

TEST_F(PartyBridgeTest, EnemyAttributes) {
  start_party_game_battle(state);
  // Indexed by enemy attribute kind: HP, SP, their two maximums, attack at 4, then the remaining
  // values.
  const std::int32_t slime[] = {50, 20, 50, 20, 40, 10, 10, 10};
  // The member naming no enemy has 10 everywhere.
  for (std::int32_t kind = 0; kind < 8; ++kind) {
    EXPECT_EQ(bridge.enemy_attribute(kind, 0), slime[kind]) << kind;
    EXPECT_EQ(bridge.enemy_attribute(kind, 2), 10) << kind;
  }
  EXPECT_EQ(bridge.enemy_attribute(8, 0), 0);
  bridge.add_enemy_state(0, kPower);
  EXPECT_EQ(bridge.enemy_attribute(4, 0), 80);
  // The limit is applied when the value is read, so lowering it in the middle of a battle takes
  // effect at once: 10 becomes 5.
  state.database.system.cext_max_enemy_hp = 5;
  EXPECT_EQ(bridge.enemy_attribute(2, 2), 5);
}

TEST_F(PartyBridgeTest, EnemyHpStatesAndFade) {
  start_party_game_battle(state);
  EXPECT_TRUE(bridge.change_enemy_hp(1, -49, false));
  EXPECT_EQ(bridge.enemy_attribute(0, 1), 1);
  // The enemy is already at 1 HP and may not be killed, so the same blow changes nothing and
  // returns false. The next call allows killing and does.
  EXPECT_FALSE(bridge.change_enemy_hp(1, -49, false));
  EXPECT_TRUE(bridge.change_enemy_hp(1, -49, true));
  EXPECT_TRUE(bridge.is_enemy_dead(1));
  EXPECT_FALSE(bridge.is_enemy_alive(1));
  // Healing does not bring back a dead enemy. Removing the death state does, with 1 HP.
  EXPECT_FALSE(bridge.change_enemy_hp(1, 10, false));
  bridge.remove_enemy_state(1, kDeath);
  EXPECT_EQ(bridge.enemy_attribute(0, 1), 1);
  EXPECT_TRUE(bridge.is_enemy_alive(1));

  // SP is held between 0 and the enemy's maximum of 20.
  bridge.set_enemy_sp(0, 500);
  EXPECT_EQ(bridge.enemy_attribute(1, 0), 20);
  bridge.set_enemy_sp(0, -3);
  EXPECT_EQ(bridge.enemy_attribute(1, 0), 0);

  bridge.add_enemy_state(0, kStop);
  EXPECT_FALSE(bridge.can_enemy_act(0));
  bridge.set_enemy_hidden(2, true);
  // A hidden enemy is neither alive nor dead, so the two answers are not opposites and one cannot
  // stand in for the other.
  EXPECT_FALSE(bridge.is_enemy_alive(2));
  EXPECT_FALSE(bridge.is_enemy_dead(2));
  bridge.start_enemy_fade(2);
  EXPECT_EQ(state.troop.enemies[2].countdowns[1], 30);

  // Hiding does not withhold the battle information, in contrast to an index outside the troop.
  const std::optional<ActorBattleInfo> info = bridge.enemy_battle_info(2);
  ASSERT_TRUE(info);
  EXPECT_TRUE(info->hidden);
  EXPECT_EQ(info->x, 220);
  EXPECT_EQ(info->y, 120);
  EXPECT_EQ(info->attribute_shifts.size(), 2u);
}

}  // namespace
}  // namespace corvalen::interpreter
