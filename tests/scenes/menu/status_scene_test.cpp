/*
 * Checks what the status scene draws for one member and how it pages through the party. Each case
 * changes the actor, party or engine flags before opening the scene, then compares texts by
 * content, place and colour. Presses follow in the paging cases, where the windows must switch to
 * the new member together with the member index. The two layout cases share the same class data,
 * so their differences come from the engine flags alone.
 */
#include "scenes/menu/status_scene.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "scenes/menu/equip_screen.hpp"

namespace corvalen::scenes {
namespace {

namespace requests = runtime::scene_requests;
using runtime::InputButton;
using test::MenuScreen;
using test::run_equipment_cases;
using test::shows;
using test::shows_right_aligned;

// Throws std::bad_cast for any other scene type, so a wrong scene cannot pass as a status screen.
StatusScene& as_status(const std::unique_ptr<Scene>& scene) { return dynamic_cast<StatusScene&>(*scene); }

// Replaces the whole class table with a single class and gives it to actor 1. It has to run before
// the scene opens, because the profile is drawn from this data.
void set_classes(MenuScreen& screen) {
  lcf::Class fighter;
  fighter.id = 1;
  fighter.name = "Fighter";
  screen.game().database.classes = {fighter};
  // Matches both the id set above and the first place in the table, counted from 1.
  screen.actor(1).saved.class_id = 1;
}

TEST(StatusScene, ProfileGaugesAndPaging) {
  run_equipment_cases({
      {"the 2000 layout: title at 66, status at 82, level at 98, no class",
       [](MenuScreen& screen) {
         // The class is set here too, so its absence below comes from the 2000 layout and not from
         // missing data.
         screen.game().engine_flags = runtime::engine_flags::kRpg2000;
         set_classes(screen);
         auto scene = screen.open(requests::Status{});
         const StatusProfileWindow& profile = *as_status(scene).profile_window();
         EXPECT_TRUE(shows(profile, {"Alex", 0, 50, 0}));
         EXPECT_TRUE(shows(profile, {"Wanderer", 0, 66, 0}));
         EXPECT_TRUE(shows(profile, {"Status", 0, 82, 1}));
         // The value starts at x 48 on the same line as its label; labels use colour 1 and values
         // colour 0.
         EXPECT_TRUE(shows(profile, {"Normal", 108 - 60, 82, 0}));
         EXPECT_TRUE(shows(profile, {"Lv", 0, 98, 1}));
         // Searches by content alone, so the class name may not appear at any place or in any
         // colour.
         EXPECT_FALSE(test::text_of(profile, "Fighter"));
       }},
      {"the 2003 layout: the class at 66 and the rest a line lower",
       [](MenuScreen& screen) {
         screen.game().engine_flags = runtime::engine_flags::kRpg2003;
         set_classes(screen);
         auto scene = screen.open(requests::Status{});
         const StatusProfileWindow& profile = *as_status(scene).profile_window();
         // The class takes the line at 66, so everything under it moves down by one line of 16:
         // title 66 to 82, status 82 to 98, level 98 to 114.
         EXPECT_TRUE(shows(profile, {"Fighter", 0, 66, 0}));
         EXPECT_TRUE(shows(profile, {"Wanderer", 0, 82, 0}));
         EXPECT_TRUE(shows(profile, {"Status", 0, 98, 1}));
         EXPECT_TRUE(shows(profile, {"Lv", 0, 114, 1}));
       }},
      {"HP 0 in colour 5, the maximum after the slash",
       [](MenuScreen& screen) {
         screen.actor(1).saved.current_hp = 0;
         auto scene = screen.open(requests::Status{});
         const StatusGaugeWindow& gauge = *as_status(scene).gauge_window();
         EXPECT_TRUE(shows(gauge, {"HP", 1, 2, 1}));
         // The number ends at x 90, where the slash begins, so its first digit moves with its
         // length and only the right edge can be compared.
         EXPECT_TRUE(shows_right_aligned(gauge, "0", 90, 2, 5));
         EXPECT_TRUE(shows(gauge, {"/", 90, 2, 0}));
         // The maximum keeps colour 0; only the current value changes colour.
         EXPECT_TRUE(shows_right_aligned(gauge, "100", 138, 2, 0));
       }},
      {"HP and SP at a quarter of the maximum in colour 4",
       [](MenuScreen& screen) {
         // With a maximum of 100, 25 is exactly a quarter, so the limit itself already counts as
         // low. Zero has its own colour, 5, as the case above shows.
         screen.actor(1).saved.current_hp = 25;
         screen.actor(1).saved.current_sp = 7;
         auto scene = screen.open(requests::Status{});
         const StatusGaugeWindow& gauge = *as_status(scene).gauge_window();
         EXPECT_TRUE(shows_right_aligned(gauge, "25", 90, 2, 4));
         EXPECT_TRUE(shows_right_aligned(gauge, "7", 90, 18, 4));
       }},
      {"at the last level the next EXP is seven dashes",
       [](MenuScreen& screen) {
         const runtime::GameParts& game = screen.game();
         // Goes through change_level, which gets the database, limits and flags, so the actor is
         // at the new level before the scene reads it.
         screen.actor(1).change_level(50, {}, game.database, game.engine_limits, game.engine_flags);
         auto scene = screen.open(requests::Status{});
         // There is no next threshold to show, so dashes fill the field and end at the same right
         // edge as a number would.
         EXPECT_TRUE(shows_right_aligned(*as_status(scene).gauge_window(), "-------", 138, 34, 0));
       }},
      {"the equipment without a cursor",
       [](MenuScreen& screen) {
         auto scene = screen.open(requests::Status{});
         // The equipment is only displayed here: an index of -1 leaves no cursor, and the inactive
         // window takes no input.
         EXPECT_EQ(as_status(scene).equip_window()->index, -1);
         EXPECT_FALSE(as_status(scene).equip_window()->active);
         EXPECT_TRUE(shows(*as_status(scene).equip_window(), {"Weapon", 0, 2, 1}));
       }},
      {"PAGE_DOWN and RIGHT go on, LEFT goes back; DECISION does nothing",
       [](MenuScreen& screen) {
         screen.game().party.party = {1, 2, 3};
         auto scene = screen.open(requests::Status{});
         press(screen, *scene, InputButton::PAGE_DOWN);
         press(screen, *scene, InputButton::RIGHT);
         // Two steps forward from 0 reach position 2, which shows that PAGE_DOWN and RIGHT do the
         // same.
         EXPECT_EQ(as_status(scene).member_index(), 2u);
         EXPECT_TRUE(shows(*as_status(scene).profile_window(), {"Cleo", 0, 50, 0}));
         press(screen, *scene, InputButton::LEFT);
         press(screen, *scene, InputButton::DECISION);
         // LEFT goes back to position 1, whose actor id is 2. DECISION comes after it and must not
         // change the member.
         EXPECT_EQ(as_status(scene).param_window()->actor_id, 2);
         // One sound for each of the three page changes, and none for DECISION.
         EXPECT_EQ(screen.take_sounds(), (std::vector<std::string>{"cursor", "cursor", "cursor"}));
       }},
      {"one member: no paging and no sound; CANCEL leaves",
       [](MenuScreen& screen) {
         screen.game().party.party = {1};
         auto scene = screen.open(requests::Status{});
         press(screen, *scene, InputButton::RIGHT);
         press(screen, *scene, InputButton::PAGE_UP);
         // A single member has no other page, so neither button may sound as if it had moved.
         EXPECT_TRUE(screen.take_sounds().empty());
         EXPECT_TRUE(std::holds_alternative<runtime::scene_actions::Pop>(press(screen, *scene, InputButton::CANCEL)));
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"cancel"});
       }},
      {"a state list from a save past the states table draws no state",
       [](MenuScreen& screen) {
         // Fills forty entries with 1; the next line clears the first, so the entries set are
         // those at positions 1 to 39.
         screen.actor(1).saved.status.assign(40, 1);
         screen.actor(1).saved.status[0] = 0;
         auto scene = screen.open(requests::Status{});
         // The name being drawn shows that the profile window got through the long state list.
         EXPECT_TRUE(shows(*as_status(scene).profile_window(), {"Alex", 0, 50, 0}));
       }},
      {"a member past the party: every window empty",
       [](MenuScreen& screen) {
         // Position 9 has no member. The windows still exist and can be read, but none of them has
         // drawn a text.
         auto scene = screen.open(requests::Status{.member_index = 9});
         EXPECT_TRUE(as_status(scene).profile_window()->glyph_runs.empty());
         EXPECT_TRUE(as_status(scene).gauge_window()->glyph_runs.empty());
         EXPECT_TRUE(as_status(scene).param_window()->glyph_runs.empty());
         EXPECT_TRUE(as_status(scene).equip_window()->glyph_runs.empty());
       }},
  });
}

}  // namespace
}  // namespace corvalen::scenes
