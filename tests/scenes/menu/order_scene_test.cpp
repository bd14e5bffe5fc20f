/*
 * Plays through the party order scene: members picked in the left list are added to a new order
 * shown on the right, and the fourth pick opens a Yes/No window. Yes writes the new order to the
 * party and closes the scene, No drops all picks, and CANCEL takes back one pick at a time. Every
 * case starts from the same four ids, so the expected orders can be compared with 1, 2, 3, 9.
 */
#include "scenes/menu/order.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "runtime/map/game_map.hpp"
#include "scenes/menu/menu_screen.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;
using test::MenuCase;
using test::MenuScreen;
using test::press;
using test::run_cases;
using test::shows;

// Throws std::bad_cast if the factory made a different scene, so the checks never run on the wrong
// type.
OrderScene& as_order(const std::unique_ptr<Scene>& scene) { return dynamic_cast<OrderScene&>(*scene); }

// A: Alex, B: Brenda, C: Cleo, D: id 9, which names no actor.
std::unique_ptr<Scene> open_four(MenuScreen& screen) {
  // Must be set before the scene opens, as its lists are filled from the party.
  screen.game().party.party = {1, 2, 3, 9};
  auto scene = screen.open(requests::Order{});
  // Drops any sounds from opening, so that cases start with an empty queue.
  screen.take_sounds();
  return scene;
}

// Moves the left cursor to the row (from wherever it is) and picks it.
SceneAction pick_row(MenuScreen& screen, Scene& scene, std::int32_t row) {
  // The loops below end only when the left cursor reaches the row. The row must therefore be in
  // the list and the left window must still take input: once the Yes/No window is open, the arrow
  // presses go to that window instead.
  auto& order = dynamic_cast<OrderScene&>(scene);
  while (order.left_window()->index < row) press(screen, scene, InputButton::DOWN);
  while (order.left_window()->index > row) press(screen, scene, InputButton::UP);
  // Returns the action of the DECISION frame only; those of the cursor moves are dropped.
  return press(screen, scene, InputButton::DECISION);
}

// C, A, D, B: rows 2, 0, 3, 1.
void pick_c_a_d_b(MenuScreen& screen, Scene& scene) {
  // The order of rows makes the cursor go both ways: down to 2, up to 0, down to 3, up to 1. The
  // last pick leaves the Yes/No window open.
  for (const std::int32_t row : {2, 0, 3, 1}) pick_row(screen, scene, row);
}

std::vector<std::string> rows(const CommandWindow& window) { return window.commands; }

TEST(OrderScene, PickingConfirmingAndTakingBack) {
  run_cases({
      {"C, A, D, B and Yes: that order, and Cleo's graphic for the player",
       [](MenuScreen& screen) {
         auto scene = open_four(screen);
         pick_c_a_d_b(screen, *scene);
         EXPECT_TRUE(as_order(scene).confirming());
         EXPECT_TRUE(as_order(scene).confirm_window()->visible);
         // The cursor starts on Yes, so the single DECISION below accepts the order.
         EXPECT_EQ(as_order(scene).confirm_window()->index, 0);
         // The third name is empty because id 9 has no actor, not because the row is unfilled.
         EXPECT_EQ(rows(*as_order(scene).right_window()), (std::vector<std::string>{"Cleo", "Alex", "", "Brenda"}));
         EXPECT_TRUE(shows(*as_order(scene).left_window(), {"Alex", 0, 2, 3}));
         EXPECT_TRUE(std::holds_alternative<actions::Pop>(press(screen, *scene, InputButton::DECISION)));
         // Rows 2, 0, 3, 1 of the ids 1, 2, 3, 9 give 3, 1, 9, 2. The id without an actor keeps
         // its place in the party.
         EXPECT_EQ(screen.game().party.party, (std::vector<std::int16_t>{3, 1, 9, 2}));
         // Cleo is now first, so the player on the map takes her graphic.
         EXPECT_EQ(screen.game().map.player.sprite_name, "Hero");
         EXPECT_EQ(screen.game().map.player.sprite_id, 2);
         const auto sounds = screen.take_sounds();
         // The picks queued sounds of their own, so only the last one, from accepting, is
         // compared.
         EXPECT_EQ(sounds.back(), "decision");
       }},
      {"No clears the right list and enables every name",
       [](MenuScreen& screen) {
         auto scene = open_four(screen);
         pick_c_a_d_b(screen, *scene);
         screen.take_sounds();
         // Moves from Yes to No.
         press(screen, *scene, InputButton::DOWN);
         EXPECT_TRUE(std::holds_alternative<actions::None>(press(screen, *scene, InputButton::DECISION)));
         EXPECT_TRUE(as_order(scene).new_order().empty());
         EXPECT_FALSE(as_order(scene).confirming());
         EXPECT_FALSE(as_order(scene).confirm_window()->visible);
         EXPECT_TRUE(as_order(scene).left_window()->active);
         // Four empty strings: the right list keeps its number of rows when it is cleared.
         EXPECT_EQ(rows(*as_order(scene).right_window()), std::vector<std::string>(4));
         EXPECT_EQ(as_order(scene).left_window()->enabled, std::vector<bool>(4, true));
         // Colour 0 instead of 3 shows that the row was redrawn and not just enabled again.
         EXPECT_TRUE(shows(*as_order(scene).left_window(), {"Alex", 0, 2, 0}));
         // DOWN gives "cursor", and choosing No sounds like a cancel although the button was
         // DECISION.
         EXPECT_EQ(screen.take_sounds(), (std::vector<std::string>{"cursor", "cancel"}));
         EXPECT_EQ(screen.game().party.party, (std::vector<std::int16_t>{1, 2, 3, 9}));
       }},
      {"CANCEL in the Yes/No window returns only B",
       [](MenuScreen& screen) {
         auto scene = open_four(screen);
         pick_c_a_d_b(screen, *scene);
         press(screen, *scene, InputButton::CANCEL);
         // The picks were 3, 1, 9, 2; CANCEL removes the last, and with it the need to confirm.
         EXPECT_EQ(as_order(scene).new_order(), (std::vector<std::int32_t>{3, 1, 9}));
         // Only row 1, Brenda's, can be picked again; the other three are still in the new order.
         EXPECT_EQ(as_order(scene).left_window()->enabled, (std::vector<bool>{false, true, false, false}));
         EXPECT_TRUE(shows(*as_order(scene).left_window(), {"Brenda", 0, 18, 0}));
         EXPECT_FALSE(as_order(scene).confirm_window()->visible);
         // An index of -1 means no cursor.
         EXPECT_EQ(as_order(scene).right_window()->index, -1);
       }},
      {"CANCEL with two picked returns the second; with none it leaves unchanged",
       [](MenuScreen& screen) {
         auto scene = open_four(screen);
         pick_row(screen, *scene, 1);
         pick_row(screen, *scene, 3);
         // Rows 1 and 3 hold the ids 2 and 9, so the first CANCEL gives back 9 and leaves 2. The
         // second empties the order, and only the third leaves the scene.
         EXPECT_TRUE(std::holds_alternative<actions::None>(press(screen, *scene, InputButton::CANCEL)));
         EXPECT_EQ(as_order(scene).new_order(), std::vector<std::int32_t>{2});
         press(screen, *scene, InputButton::CANCEL);
         EXPECT_TRUE(std::holds_alternative<actions::Pop>(press(screen, *scene, InputButton::CANCEL)));
         EXPECT_EQ(screen.game().party.party, (std::vector<std::int16_t>{1, 2, 3, 9}));
       }},
      {"a picked row buzzes",
       [](MenuScreen& screen) {
         auto scene = open_four(screen);
         pick_row(screen, *scene, 0);
         screen.take_sounds();
         // Picking does not move the cursor, so this DECISION lands on the same, now disabled,
         // row.
         press(screen, *scene, InputButton::DECISION);
         EXPECT_EQ(as_order(scene).new_order(), std::vector<std::int32_t>{1});
         EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"buzzer"});
       }},
      {"an id without an actor shows an empty name and can be picked",
       [](MenuScreen& screen) {
         auto scene = open_four(screen);
         EXPECT_EQ(rows(*as_order(scene).left_window())[3], "");
         pick_row(screen, *scene, 3);
         // The new order holds party ids as they are, without looking up an actor.
         EXPECT_EQ(as_order(scene).new_order(), std::vector<std::int32_t>{9});
       }},
  });
}

}  // namespace
}  // namespace corvalen::scenes
