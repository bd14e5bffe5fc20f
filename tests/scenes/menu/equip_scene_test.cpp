/*
 * Checks how a displayed parameter is limited and scaled by states, and how the equip screen
 * carries a choice from the slots to the item list and back. The equipment, states and terms are
 * added to the database before each case runs. Many scene cases start from open_on_alex, which
 * sets the party, fills the inventory, opens the scene and drops the sounds so far. After that,
 * press sends buttons, and the windows, the inventory and the saved equipment are compared with
 * what should follow.
 */
#include "scenes/menu/equip_scene.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/party/game_party.hpp"
#include "scenes/menu/equip_screen.hpp"
#include "scenes/menu/status_scene.hpp"
#include "scenes/windows/displayed_parameters.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;
using test::MenuScreen;
using test::run_equipment_cases;
using test::shows;
using test::shows_right_aligned;
namespace eq = test::equipment;

// Throws std::bad_cast if the request opened another kind of scene. The reference must not outlive
// the pointer's scene.
EquipScene& as_equip(const std::unique_ptr<Scene>& scene) { return dynamic_cast<EquipScene&>(*scene); }

// The state goes on the actor in the game itself, so a scene opened afterwards draws the changed
// values. The cases call this before they open a scene.
void hold_state(MenuScreen& screen, std::int32_t actor, std::int32_t state) {
  const runtime::GameParts& game = screen.game();
  screen.actor(actor).inflict_state(state, true, game.database, game.engine_flags);
}

// Computes the value anew on each call, so a case can change a modifier between two checks.
std::int32_t attack_of(MenuScreen& screen, std::int32_t actor) {
  return displayed_attack(screen.game(), screen.actor(actor));
}

// Alex's attack is 20 at level 1.
TEST(DisplayedParameters, SumLimitAndStates) {
  // Taken together, the cases fix the order of the steps: the sum is held between 1 and the limit
  // first, then the states double or halve it, and the halved value is raised to 1 again if
  // needed.
  run_equipment_cases({
      {"a sum of 0 or less shows 1",
       [](MenuScreen& screen) {
         screen.actor(1).battler.attack_modifier = -20;
         // 20 - 20 is 0, which is raised to 1.
         EXPECT_EQ(attack_of(screen, 1), 1);
       }},
      {"the engine's limit comes first",
       [](MenuScreen& screen) {
         screen.limits().set(lcf::LimitKind::BattleParameter, 15);
         screen.game().database.system.cext_max_stat_battle_value = 12;
         // The engine's 15 wins although the database's 12 is lower, so the two limits are not
         // combined by taking the smaller.
         EXPECT_EQ(attack_of(screen, 1), 15);
       }},
      {"else the database's limit",
       [](MenuScreen& screen) {
         screen.game().database.system.cext_max_stat_battle_value = 12;
         EXPECT_EQ(attack_of(screen, 1), 12);
       }},
      {"a limit of -1 is 9999",
       [](MenuScreen& screen) {
         screen.game().database.system.cext_max_stat_battle_value = -1;
         // 20 + 20000 is far above 9999, so the result can only be the limit itself.
         screen.actor(1).battler.attack_modifier = 20000;
         EXPECT_EQ(attack_of(screen, 1), 9999);
       }},
      {"a doubling state goes beyond the limit",
       [](MenuScreen& screen) {
         screen.limits().set(lcf::LimitKind::BattleParameter, 15);
         hold_state(screen, 1, eq::kMight);
         // 20 is cut to 15 and then doubled to 30. Doubling first would give 40, cut to 15.
         EXPECT_EQ(attack_of(screen, 1), 30);
       }},
      {"a halving state keeps at least 1",
       [](MenuScreen& screen) {
         hold_state(screen, 1, eq::kWeak);
         EXPECT_EQ(attack_of(screen, 1), 10);
         // 20 - 19 leaves 1, and half of that would fall to 0 without the lower bound.
         screen.actor(1).battler.attack_modifier = -19;
         EXPECT_EQ(attack_of(screen, 1), 1);
       }},
      {"a doubling and a halving state cancel out",
       [](MenuScreen& screen) {
         hold_state(screen, 1, eq::kMight);
         hold_state(screen, 1, eq::kWeak);
         EXPECT_EQ(attack_of(screen, 1), 20);
       }},
      {"the equip and status screens show the same doubled value",
       [](MenuScreen& screen) {
         hold_state(screen, 1, eq::kMight);
         auto equip = screen.open(requests::Equip{});
         auto status = screen.open(requests::Status{});
         // Both scenes are opened after the state is set and read the same actor, so 20 doubled
         // appears as 40 in each. Only the right edge of the number differs, 68 here and 78 on the
         // status screen.
         EXPECT_TRUE(shows_right_aligned(*as_equip(equip).status_window(), "40", 68, 18, 0));
         EXPECT_TRUE(shows_right_aligned(*dynamic_cast<StatusScene&>(*status).param_window(), "40", 78, 2, 0));
       }},
  });
}

// Alex holding the sword in his weapon slot and a shield in the inventory.
std::unique_ptr<Scene> open_on_alex(MenuScreen& screen, std::int32_t slot = 0) {
  // Two members, so that LEFT and RIGHT have somewhere to go. Cases that need another party
  // replace it after opening.
  screen.game().party.party = {1, 2};
  // The items go to the inventory; nothing is put on here, so a case that needs worn equipment
  // sets it before calling this.
  screen.give(eq::kSword, 1);
  screen.give(eq::kClub, 2);
  screen.give(eq::kAxe, 1);
  screen.give(eq::kShield, 1);
  // The request holds the slot unsigned and counted from 0; a negative slot would wrap to a huge
  // index.
  auto scene = screen.open(requests::Equip{.member_index = 0, .slot_index = static_cast<std::uint32_t>(slot)});
  // Drops the sounds made up to here, so a case compares only those of its own presses.
  screen.take_sounds();
  return scene;
}

// Returns a copy of the saved ids with slots counted from 0, while set_equipment and
// change_party_equipment count from 1: mail put in slot 3 is found at index 2.
std::vector<std::int16_t> worn(MenuScreen& screen, std::int32_t actor) { return screen.actor(actor).saved.equipped; }

// DECISION on a slot moves control to the item list, and DECISION there makes the change and
// returns to the slots. CANCEL goes back one level: from the list to the slots, and from the slots
// out of the scene.
TEST(EquipScene, SlotsItemsAndPreview) {
  run_equipment_cases({
      {"the slots, the parameters with the name, and the weapons for slot 0",
       [](MenuScreen& screen) {
         auto scene = open_on_alex(screen);
         const EquipScene& equip = as_equip(scene);
         EXPECT_TRUE(shows(*equip.status_window(), {"Alex", 0, 2, 0}));
         EXPECT_TRUE(shows(*equip.status_window(), {"Attack", 0, 18, 1}));
         EXPECT_TRUE(shows_right_aligned(*equip.status_window(), "20", 68, 18, 0));
         EXPECT_TRUE(shows(*equip.equip_window(), {"Weapon", 0, 2, 1}));
         // Rows are 16 apart starting at 2, so the fifth slot is at 2 + 4 * 16 = 66.
         EXPECT_TRUE(shows(*equip.equip_window(), {"Other", 0, 66, 1}));
         // The axe comes before the club although it was given later, so the order is not that of
         // receipt. The final 0 is the empty entry that takes the equipment off; the shield is
         // absent because slot 0 takes weapons.
         EXPECT_EQ(equip.item_window()->items, (std::vector<std::int32_t>{eq::kSword, eq::kAxe, eq::kClub, 0}));
         EXPECT_TRUE(shows(*equip.item_window(), {"Sword", 0, 2, 0}));
         EXPECT_TRUE(shows(*equip.item_window(), {":  1", 160 - 40, 2, 0}));
         EXPECT_FALSE(equip.item_window()->active);
         // The list is filled but has no cursor until DECISION on the slot hands control to it.
         EXPECT_EQ(equip.item_window()->index, -1);
         // While the slots have control the help line describes the worn item, and this slot is
         // empty.
         EXPECT_EQ(equip.help_window()->text, "");
       }},
      {"Brina may not wear the club",
       [](MenuScreen& screen) {
         auto scene = open_on_alex(screen);
         press(screen, *scene, InputButton::RIGHT);
         // This is the place in the party, counted from 0, not an actor id: index 1 is actor 2.
         EXPECT_EQ(as_equip(scene).member_index(), 1u);
         EXPECT_EQ(as_equip(scene).item_window()->items, (std::vector<std::int32_t>{eq::kSword, eq::kAxe, 0}));
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"cursor"});
       }},
      {"moving the item cursor previews: better in colour 2, worse in 3, equal in 0",
       [](MenuScreen& screen) {
         screen.give(eq::kSword, 1);
         // The sword is worn before the scene opens, so the preview starts from an attack of 50
         // and can turn out equal, better or worse.
         screen.actor(1).set_equipment(1, eq::kSword, screen.game().database, screen.game().engine_limits,
                                       screen.game().engine_flags);
         auto scene = open_on_alex(screen);
         const EquipStatusWindow& status = *as_equip(scene).status_window();
         press(screen, *scene, InputButton::DECISION);
         EXPECT_TRUE(as_equip(scene).choosing_item());
         EXPECT_EQ(as_equip(scene).help_window()->text, "Sword description");
         EXPECT_TRUE(shows(status, {"->", 70, 18, 1}));
         // The cursor is on another sword, so 50 is compared with 50 and keeps colour 0.
         EXPECT_TRUE(shows_right_aligned(status, "50", 108, 18, 0));
         press(screen, *scene, InputButton::RIGHT);
         // One to the right is the axe, which gives 80 against the current 50.
         EXPECT_TRUE(shows_right_aligned(status, "80", 108, 18, 2));
         press(screen, *scene, InputButton::DOWN);
         // The list has two columns, so DOWN goes from index 1 to index 3, the empty entry.
         // Without a weapon the attack falls to the bare 20.
         EXPECT_TRUE(shows_right_aligned(status, "20", 108, 18, 3));
         EXPECT_EQ(as_equip(scene).help_window()->text, "");
         press(screen, *scene, InputButton::CANCEL);
         EXPECT_FALSE(status.show_preview);
         // Back on the slots, the help line turns from the empty entry to the worn sword again.
         EXPECT_EQ(as_equip(scene).help_window()->text, "Sword description");
         EXPECT_EQ(screen.take_sounds(), (std::vector<std::string>{"decision", "cursor", "cursor", "cancel"}));
       }},
      {"choosing swaps the item with the inventory; the empty entry takes it off",
       [](MenuScreen& screen) {
         auto scene = open_on_alex(screen);
         press(screen, *scene, InputButton::DECISION);
         // The first DECISION entered the list with the cursor on the sword; this one puts it on.
         press(screen, *scene, InputButton::DECISION);
         EXPECT_EQ(worn(screen, 1)[0], eq::kSword);
         // The only sword is now worn, so the inventory has none left.
         EXPECT_EQ(runtime::party_item_count(screen.game().party, eq::kSword), 0);
         EXPECT_FALSE(as_equip(scene).choosing_item());
         EXPECT_TRUE(shows(*as_equip(scene).equip_window(), {"Sword", 60, 2, 0}));
         EXPECT_TRUE(shows_right_aligned(*as_equip(scene).status_window(), "50", 68, 18, 0));
         press(screen, *scene, InputButton::DECISION);
         // A reference to the window's own entries, read after the swap so that its size already
         // leaves out the sword.
         const auto& items = as_equip(scene).item_window()->items;
         // Axe, club and the empty entry remain, so two steps from index 0 reach the last one.
         // Using the size keeps the loop right if the stock changes.
         for (std::size_t i = 1; i < items.size(); ++i) press(screen, *scene, InputButton::RIGHT);
         EXPECT_EQ(as_equip(scene).item_window()->selected_item(), 0);
         press(screen, *scene, InputButton::DECISION);
         EXPECT_EQ(worn(screen, 1)[0], 0);
         // Taking the sword off returns it to the inventory, which undoes the swap completely.
         EXPECT_EQ(runtime::party_item_count(screen.game().party, eq::kSword), 1);
       }},
      {"a refused change leaves inventory and equipment as they were",
       [](MenuScreen& screen) {
         auto scene = open_on_alex(screen);
         press(screen, *scene, InputButton::RIGHT);
         press(screen, *scene, InputButton::DECISION);
         // The sword is forbidden after the list offered it.
         screen.game().database.items[eq::kSword - 1].actor_set = lcf::FlagSet(3);
         // The entry was listed while Brina could still wear the sword. Permission is checked
         // again at the moment of the change, so an outdated entry cannot put it on.
         press(screen, *scene, InputButton::DECISION);
         EXPECT_EQ(worn(screen, 2)[0], 0);
         EXPECT_EQ(runtime::party_item_count(screen.game().party, eq::kSword), 1);
         // The refusal is not heard: the last press plays the decision sound, not the buzzer.
         EXPECT_EQ(screen.take_sounds(), (std::vector<std::string>{"cursor", "decision", "decision"}));
       }},
      {"a two-weapon actor's second slot says weapon and lists no two-handed weapon",
       [](MenuScreen& screen) {
         screen.actor(1).saved.two_weapon = true;
         auto scene = open_on_alex(screen, 1);
         EXPECT_TRUE(shows(*as_equip(scene).equip_window(), {"Weapon", 0, 18, 1}));
         EXPECT_EQ(as_equip(scene).equip_window()->index, 1);
         // The axe is the two-handed weapon: slot 0 lists it, this slot does not. The shield is
         // missing because the slot now takes weapons.
         EXPECT_EQ(as_equip(scene).item_window()->items, (std::vector<std::int32_t>{eq::kSword, eq::kClub, 0}));
       }},
      {"moving the slot cursor lists that slot's items",
       [](MenuScreen& screen) {
         auto scene = open_on_alex(screen);
         press(screen, *scene, InputButton::DOWN);
         EXPECT_EQ(as_equip(scene).item_window()->slot_index, 1);
         // The list follows the slot cursor at once, without a DECISION.
         EXPECT_EQ(as_equip(scene).item_window()->items, (std::vector<std::int32_t>{eq::kShield, 0}));
         EXPECT_TRUE(shows(*as_equip(scene).equip_window(), {"Shield", 0, 18, 1}));
       }},
      {"locked by the flag: names in colour 3 and the buzzer",
       [](MenuScreen& screen) {
         screen.give(eq::kShield, 1);
         screen.actor(1).set_equipment(2, eq::kShield, screen.game().database, screen.game().engine_limits,
                                       screen.game().engine_flags);
         screen.actor(1).saved.lock_equipment = true;
         auto scene = open_on_alex(screen);
         // Colour 3 marks the worn item as one that cannot be changed.
         EXPECT_TRUE(shows(*as_equip(scene).equip_window(), {"Shield", 60, 18, 3}));
         press(screen, *scene, InputButton::DECISION);
         EXPECT_FALSE(as_equip(scene).choosing_item());
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"buzzer"});
       }},
      {"locked by a cursed state: the buzzer",
       [](MenuScreen& screen) {
         // The lock comes from the state here, with the saved flag left alone, and must lead to
         // the same refusal.
         hold_state(screen, 1, eq::kCurse);
         auto scene = open_on_alex(screen);
         press(screen, *scene, InputButton::DECISION);
         EXPECT_FALSE(as_equip(scene).choosing_item());
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"buzzer"});
       }},
      {"one member: LEFT, RIGHT and the page buttons do nothing",
       [](MenuScreen& screen) {
         auto scene = open_on_alex(screen);
         // Shortened only after opening, because open_on_alex sets two members. The scene has to
         // look at the party when the button is pressed, not keep an earlier size.
         screen.game().party.party = {1};
         for (const InputButton b : {InputButton::LEFT, InputButton::RIGHT, InputButton::PAGE_UP,
                                     InputButton::PAGE_DOWN})
           press(screen, *scene, b);
         EXPECT_EQ(as_equip(scene).member_index(), 0u);
         EXPECT_TRUE(screen.take_sounds().empty());
       }},
      {"LEFT from the first member goes to the last, keeping the slot",
       [](MenuScreen& screen) {
         auto scene = open_on_alex(screen, 2);
         // With three members, LEFT from index 0 wraps to index 2.
         screen.game().party.party = {1, 2, 3};
         press(screen, *scene, InputButton::LEFT);
         EXPECT_EQ(as_equip(scene).member_index(), 2u);
         // The window keeps the actor's id, 3, while the scene keeps the party index, 2.
         EXPECT_EQ(as_equip(scene).equip_window()->actor_id, 3);
         EXPECT_EQ(as_equip(scene).equip_window()->index, 2);
       }},
      {"CANCEL on the slots leaves",
       [](MenuScreen& screen) {
         auto scene = open_on_alex(screen);
         EXPECT_TRUE(std::holds_alternative<actions::Pop>(press(screen, *scene, InputButton::CANCEL)));
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"cancel"});
       }},
      {"a member past the party shows empty windows and changes nothing",
       [](MenuScreen& screen) {
         screen.give(eq::kSword, 1);
         auto scene = screen.open(requests::Equip{.member_index = 7});
         EXPECT_TRUE(as_equip(scene).status_window()->glyph_runs.empty());
         EXPECT_TRUE(as_equip(scene).equip_window()->glyph_runs.empty());
         // Without an actor nothing in the inventory is offered, and only the empty entry remains.
         EXPECT_EQ(as_equip(scene).item_window()->items, std::vector<std::int32_t>{0});
         press(screen, *scene, InputButton::DECISION);
         press(screen, *scene, InputButton::DECISION);
         // The two presses try to pick that entry for nobody; the sword must stay where it was.
         EXPECT_EQ(runtime::party_item_count(screen.game().party, eq::kSword), 1);
       }},
      {"equipment ids from a save that name nothing show empty slots",
       [](MenuScreen& screen) {
         // 999 and -4 match no item, and the saved list holds two entries instead of five. Unknown
         // ids and missing entries both have to read as 0.
         screen.actor(1).saved.equipped = {999, -4};
         auto scene = open_on_alex(screen);
         EXPECT_EQ(as_equip(scene).equip_window()->item_ids, (std::array<std::int32_t, 5>{}));
         EXPECT_TRUE(shows(*as_equip(scene).equip_window(), {"Other", 0, 66, 1}));
       }},
  });
}

// Under the 2003 rules the worn mail holds the Guard state on its wearer. The preview has to
// remove the mail and its state together, on a copy, because the player may still cancel.
TEST(EquipScene, The2003PreviewDropsArmourStatesFromTheCopyOnly) {
  run_equipment_cases({{"mail keeps Guard on; the preview without it, the actor unchanged", [](MenuScreen& screen) {
                          const runtime::GameParts& game = screen.game();
                          game.engine_flags = runtime::engine_flags::kRpg2003;
                          // States are stored at id - 1. These two settings make Guard double the
                          // defense.
                          game.database.states[eq::kGuard - 1].affect_defense = true;
                          game.database.states[eq::kGuard - 1].affect_type = 1;
                          screen.give(eq::kMail, 1);
                          // The rules flag is passed along here, so it has to be set before the
                          // mail is put on for Guard to take hold.
                          runtime::change_party_equipment(game.party, 1, 3, eq::kMail, game.actors, game.database,
                                                          game.engine_limits, game.engine_flags);
                          // Stops the case if Guard is not on, since the numbers below would then
                          // prove nothing.
                          ASSERT_GT(screen.actor(1).saved.status.at(eq::kGuard - 1), 0);
                          // Defense 15 + 20, doubled by Guard.
                          auto scene = open_on_alex(screen, 2);
                          const EquipStatusWindow& status = *as_equip(scene).status_window();
                          EXPECT_TRUE(shows_right_aligned(status, "70", 68, 34, 0));
                          press(screen, *scene, InputButton::DECISION);
                          // The only mail is worn, so the cursor starts on the empty entry and the
                          // preview shows the slot without it.
                          EXPECT_EQ(as_equip(scene).item_window()->selected_item(), 0);
                          // 15 is the bare defense. Had Guard stayed on the copy, it would show
                          // 30.
                          EXPECT_TRUE(shows_right_aligned(status, "15", 108, 34, 3));
                          // The real actor keeps both the state and the mail after the preview has
                          // been drawn.
                          EXPECT_GT(screen.actor(1).saved.status.at(eq::kGuard - 1), 0);
                          EXPECT_EQ(worn(screen, 1)[2], eq::kMail);
                        }}});
}

}  // namespace
}  // namespace corvalen::scenes
