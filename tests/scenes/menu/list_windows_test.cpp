/*
 * Checks the item list, the skill list and the functions that draw an actor's name, HP and state,
 * working on windows directly instead of through a scene. A case prepares the game, makes a
 * window, refreshes or draws it and looks for texts by content, position and colour. Settings such
 * as the actor or battle mode must be in place before refresh, which builds the entries and draws
 * them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "runtime/actors/game_actor.hpp"
#include "runtime/base/game_log.hpp"
#include "scenes/menu/menu_screen.hpp"
#include "scenes/windows/actor_texts.hpp"
#include "scenes/windows/item_list.hpp"
#include "scenes/windows/skill_list.hpp"

namespace corvalen::scenes {
namespace {

using test::DrawnText;
using test::MenuCase;
using test::MenuScreen;
using test::pops_to_map;
using test::press;
using test::run_cases;
using test::shows;
namespace item = corvalen::test::menu_item;
namespace skill = corvalen::test::menu_skill;

// The list reflects the game at this moment, so a case that changes the inventory or enters battle
// has to call this again.
ItemListWindow item_list(MenuScreen& screen) {
  ItemListWindow list = ItemListWindow::make(screen.game(), 0, 32, 320, 208);
  list.refresh(screen.game());
  return list;
}

// Slots are counted from 1. The item need not be in the inventory; the cases put on the dagger and
// the charm without giving them first.
void equip(MenuScreen& screen, std::int32_t actor, std::int32_t slot, std::int32_t item_id) {
  const runtime::GameParts& game = screen.game();
  screen.actor(actor).set_equipment(slot, item_id, game.database, game.engine_limits, game.engine_flags);
}

TEST(ListWindows, ItemSkillAndActorTexts) {
  run_cases({
      {"an empty inventory lists one empty entry and keeps no cursor",
       [](MenuScreen& screen) {
         const ItemListWindow list = item_list(screen);
         // The 0 is an empty entry. It counts as one entry but draws nothing and gets no cursor.
         EXPECT_EQ(list.items, std::vector<std::int32_t>{0});
         EXPECT_EQ(list.item_count, 1);
         EXPECT_EQ(list.index, -1);
         EXPECT_TRUE(list.glyph_runs.empty());
       }},
      {"12 held: the name at the column start, the count 40 pixels before its end",
       [](MenuScreen& screen) {
         screen.give(item::kStone, 3);
         screen.give(item::kPotion, 12);
         const ItemListWindow list = item_list(screen);
         // The potion comes first although the stone was given first, so the order is not that of
         // receipt.
         EXPECT_EQ(list.items, (std::vector<std::int32_t>{item::kPotion, item::kStone}));
         EXPECT_TRUE(shows(list, {"Potion", 0, 2, 0}));
         // Columns are 160 wide, so the count starts at 120. It is padded: 12 gives ": 12" and 1
         // gives ":  1".
         EXPECT_TRUE(shows(list, {": 12", 160 - 40, 2, 0}));
         // The second entry starts the right column at 160, in colour 3 because it cannot be used.
         EXPECT_TRUE(shows(list, {"Stone", 160, 2, 3}));
       }},
      {"in battle the actor's skill-casting weapon is listed with the equipped count",
       [](MenuScreen& screen) {
         equip(screen, 1, 1, item::kDagger);
         screen.game().in_battle = true;
         ItemListWindow list = ItemListWindow::make(screen.game(), 0, 0, 320, 208);
         // Both fields are needed before refresh, or the list would not know whose weapon to add.
         list.has_actor = true;
         list.actor_id = 1;
         list.refresh(screen.game());
         EXPECT_EQ(list.items, std::vector<std::int32_t>{item::kDagger});
         // None is in the inventory; the 1 is the dagger the actor wears.
         EXPECT_TRUE(shows(list, {":  1", 120, 2, 0}));
       }},
      {"map-only medicine is greyed in battle only",
       [](MenuScreen& screen) {
         screen.give(item::kHerb, 1);
         EXPECT_TRUE(shows(item_list(screen), {"Herb", 0, 2, 0}));
         screen.game().in_battle = true;
         EXPECT_TRUE(shows(item_list(screen), {"Herb", 0, 2, 3}));
       }},
      {"half-SP armour: 5 SP shows 3, 10 % of 95 shows 4",
       [](MenuScreen& screen) {
         const runtime::GameParts& game = screen.game();
         equip(screen, 1, 5, item::kCharm);
         screen.actor(1).set_max_sp(95, game.database, game.engine_limits);
         screen.actor(1).saved.current_sp = 95;
         SkillListWindow list = SkillListWindow::make(game, 0, 64, 320, 176);
         list.actor_id = 1;
         list.refresh(game);
         EXPECT_TRUE(shows(list, {"Heal", 0, 2, 0}));
         // Half of 5 is 2.5, and a fixed cost is rounded up to 3.
         EXPECT_TRUE(shows(list, {"-  3", 120, 2, 0}));
         // 10 % of 95 is 9.5 and half of that 4.75, but a percentage cost is rounded down to 4.
         // The sixth entry is in the right column of the third row: x is 160 + 120 and y is 2 + 2
         // * 16.
         EXPECT_TRUE(shows(list, {"-  4", 280, 34, 0}));  // Focus, the sixth skill
       }},
      {"HP colours at 0, 24 and 26 of 100",
       [](MenuScreen& screen) {
         // 24 and 26 lie on either side of a quarter of the maximum; 0 has a colour of its own.
         for (const auto& [hp, colour] : {std::pair{0, 5}, {24, 4}, {26, 0}}) {
           screen.actor(1).saved.current_hp = hp;
           Window window = Window::with_system_graphic(screen.game(), 0, 0, 200, 48);
           draw_actor_hp(window, screen.game(), screen.actor(1), 0, 0, 3, true);
           const auto number = test::text_of(window, std::to_string(hp));
           ASSERT_TRUE(number.has_value()) << hp;
           EXPECT_EQ(number->colour, colour) << hp;
           EXPECT_TRUE(shows(window, {"HP", 0, 0, 1}));
           // The maximum is right-aligned to end at 54: a text 18 wide starts at 36.
           EXPECT_TRUE(shows(window, {"100", 54 - static_cast<std::int32_t>(
                                                         measure_text(screen.game(), "100").width),
                                      0, 0}));
         }
       }},
      {"states of equal priority show the later one; death comes first",
       [](MenuScreen& screen) {
         auto& states = screen.game().database.states;
         // Added in order of id, and each state's colour equals its id, so the colour also tells
         // which one was drawn.
         for (std::int32_t id = 3; id <= 7; ++id) {
           lcf::State state;
           state.id = id;
           state.name = "State" + std::to_string(id);
           state.color = id;
           state.priority = id == 3 || id == 7 ? 50 : 10;
           states.push_back(state);
         }
         runtime::StateList held(7, 0);
         // Held states are indexed by id - 1, so these are states 3 and 7, both of priority 50.
         // The later one, 7, must win.
         held[2] = held[6] = 1;
         Window window = Window::with_system_graphic(screen.game(), 0, 0, 200, 48);
         draw_actor_state(window, screen.game(), held, 0, 0);
         EXPECT_TRUE(shows(window, {"State7", 0, 0, 7}));
         held[0] = 1;
         // Removes the earlier text, so the next check sees only what is drawn after it.
         window.clear_contents();
         draw_actor_state(window, screen.game(), held, 0, 0);
         EXPECT_TRUE(shows(window, {"Dead", 0, 0, 6}));
         window.clear_contents();
         // An empty list means no state at all and shows the normal condition.
         draw_actor_state(window, screen.game(), {}, 0, 0);
         EXPECT_TRUE(shows(window, {"Normal", 0, 0, 0}));
       }},
      {"contents past the image cap are logged once; the list stays selectable",
       [](MenuScreen& screen) {
         const runtime::GameParts& game = screen.game();
         // A window so tall that its contents pass the cap, as some 28,000
         // entries would.
         SkillListWindow list = SkillListWindow::make(game, 0, 64, 320, 60000);
         list.actor_id = 1;
         const std::size_t logged = game.log.records().size();
         list.refresh(game);
         // The second refresh meets the same cap again but must not add another record.
         list.refresh(game);
         // The contents are left as an image of width 0, so nothing is drawn.
         EXPECT_EQ(list.contents->width(), 0u);
         EXPECT_EQ(game.log.records().size(), logged + 1);
         list.index = 0;
         screen.press({runtime::InputButton::DOWN});
         list.update(game);
         // Two columns make DOWN move by two, from 0 to 2. Moving and selecting rely on the
         // entries, not on the image.
         EXPECT_EQ(list.index, 2);
         EXPECT_EQ(list.selected_skill(game)->id, skill::kEscape);
       }},
      {"a stored name of the byte 0x01 shows the database name",
       [](MenuScreen& screen) {
         // The single byte 0x01 stands for no name of its own, so the name comes from the database
         // record.
         screen.actor(2).saved.name = "\x01";
         Window window = Window::with_system_graphic(screen.game(), 0, 0, 200, 48);
         draw_actor_name(window, screen.game(), screen.actor(2), 4, 2);
         EXPECT_TRUE(shows(window, {"Brenda", 4, 2, 0}));
       }},
  });
}

}  // namespace
}  // namespace corvalen::scenes
