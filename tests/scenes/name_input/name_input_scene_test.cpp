/*
 * Drives the name input scene through its keyboard window and checks the typed name, the drawn
 * keys, the cursor and the sounds. The helpers write the cursor's row and column straight into the
 * keyboard window and then send a button through the scene, so a test can reach a key without
 * walking to it. Letters come from rows of ten single cells, while row 8 holds three wide buttons:
 * page switch in columns 0 to 2, space in 3 to 6 and Done in 7 to 9. Typed text stays in the name
 * window until Done copies it to the actor; CANCEL removes one character.
 */
#include "scenes/name_input/name_input_scene.hpp"

#include <gtest/gtest.h>

#include <variant>

#include "runtime/actors/game_actor.hpp"
#include "scenes/menu/menu_screen.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;
using test::MenuCase;
using test::MenuScreen;
using test::press;
using test::shows;
using Sounds = std::vector<std::string>;

NameInputScene& as_name_input(const std::unique_ptr<Scene>& scene) { return dynamic_cast<NameInputScene&>(*scene); }
// The scene hands out its keyboard window as const. The const is cast away because the tests place
// the cursor by assigning to its row and column.
KeyboardWindow& keyboard(const std::unique_ptr<Scene>& scene) {
  return const_cast<KeyboardWindow&>(*as_name_input(scene).keyboard_window());
}
// Returns a reference into the scene's name window, so it follows later typing but is valid only
// as long as the scene lives.
const std::string& typed(const std::unique_ptr<Scene>& scene) { return as_name_input(scene).name_window()->name; }

// Opens the scene for actor 1, by default on page 0 with an empty name. Sounds from opening are
// dropped so that callers can compare exact lists afterwards.
std::unique_ptr<Scene> open(MenuScreen& screen, std::int32_t page = 0, bool current = false) {
  auto scene = screen.open(requests::NameInput{.actor_id = 1, .keyboard_page = page, .show_current_name = current});
  screen.take_sounds();
  return scene;
}

// Puts the cursor on the key and presses DECISION.
SceneAction type_key(MenuScreen& screen, std::unique_ptr<Scene>& scene, std::int32_t row, std::int32_t column) {
  keyboard(scene).row = row;
  keyboard(scene).column = column;
  return press(screen, *scene, InputButton::DECISION);
}

// The cursor after one held button, starting at (row, column).
std::pair<std::int32_t, std::int32_t> move_from(MenuScreen& screen, std::unique_ptr<Scene>& scene, std::int32_t row,
                                                std::int32_t column, InputButton button) {
  keyboard(scene).row = row;
  keyboard(scene).column = column;
  // Uses a held button rather than a fresh press, so these moves go through the scene's handling
  // of held directions. The update's action is ignored, since only the resulting cursor matters.
  screen.hold(button);
  scene->update(screen.game());
  return {keyboard(scene).row, keyboard(scene).column};
}

TEST(NameInputScene, TypingAndPages) {
  test::run_cases({
      {"twelve characters refuse a letter and a space, with the decision sound",
       [](MenuScreen& screen) {
         auto scene = open(screen);
         // Key (0, 0) on page 0 is "A", so twelve presses bring the name exactly to its limit.
         for (int i = 0; i < 12; ++i) type_key(screen, scene, 0, 0);
         EXPECT_EQ(typed(scene), "AAAAAAAAAAAA");
         screen.take_sounds();
         type_key(screen, scene, 0, 1);
         // Column 4 of row 8 lies on the space button. A space counts towards the limit like a
         // letter, so it is refused as well, and the refusal still plays "decision" rather than a
         // buzzer.
         type_key(screen, scene, 8, 4);
         EXPECT_EQ(typed(scene), "AAAAAAAAAAAA");
         EXPECT_EQ(screen.take_sounds(), (Sounds{"decision", "decision"}));
       }},
      {"names count characters: twelve a-umlauts (24 bytes) fill the name; CANCEL takes both bytes",
       [](MenuScreen& screen) {
         auto scene = open(screen, 1);
         // The thirteenth press goes beyond the limit and must add nothing. An a-umlaut takes two
         // bytes in UTF-8, so twelve of them give 12 * 2 = 24 bytes; a limit counted in bytes
         // would have stopped at six.
         for (int i = 0; i < 13; ++i) type_key(screen, scene, 5, 5);
         EXPECT_EQ(typed(scene).size(), 24u);
         EXPECT_TRUE(shows(*as_name_input(scene).name_window(), {typed(scene), 2, 2, 0}));
         screen.take_sounds();
         press(screen, *scene, InputButton::CANCEL);
         // Removing the last character must take its whole UTF-8 sequence, 24 - 2 = 22 bytes.
         // Taking a single byte would leave 23 and a broken character at the end.
         EXPECT_EQ(typed(scene).size(), 22u);
         EXPECT_EQ(screen.take_sounds(), Sounds{"cancel"});
       }},
      {"CANCEL on an empty name does nothing, silently",
       [](MenuScreen& screen) {
         auto scene = open(screen);
         EXPECT_TRUE(std::holds_alternative<actions::None>(press(screen, *scene, InputButton::CANCEL)));
         EXPECT_TRUE(screen.take_sounds().empty());
       }},
      {"Done with an empty name leaves and keeps the old name; with a name it stores it",
       [](MenuScreen& screen) {
         auto scene = open(screen);
         // Columns 9 and, further down, 7 both press Done, because a wide button reacts in any of
         // its columns.
         EXPECT_TRUE(std::holds_alternative<actions::Pop>(type_key(screen, scene, 8, 9)));
         EXPECT_EQ(screen.actor(1).name(screen.game().database), "Alex");
         scene = open(screen);
         type_key(screen, scene, 1, 0);
         type_key(screen, scene, 8, 3);
         // The keys pressed are (1, 0) for "F", (8, 3) for the space and (0, 5) for "a", which
         // together make the "F a" expected below.
         type_key(screen, scene, 0, 5);
         EXPECT_TRUE(std::holds_alternative<actions::Pop>(type_key(screen, scene, 8, 7)));
         EXPECT_EQ(screen.actor(1).saved.name, "F a");
       }},
      {"the current name shown only when asked",
       [](MenuScreen& screen) {
         // The reference returned by typed() points into a temporary scene. That scene lives until
         // the end of the full expression, so the comparison may use it, but the reference must
         // not be kept for a later statement.
         EXPECT_EQ(typed(open(screen, 0, true)), "Alex");
         EXPECT_EQ(typed(open(screen, 0, false)), "");
         // A name stored in the actor's save data takes precedence over the database name "Alex".
         screen.actor(1).saved.name = "Al";
         EXPECT_EQ(typed(open(screen, 0, true)), "Al");
       }},
      {"pages 1 (symbols), 0, 2, 3 (letters) and 7 (page 0); the switch button turns the page",
       [](MenuScreen& screen) {
         const struct {
           std::int32_t requested;
           std::uint8_t page;
           const char* first_key;
           const char* switch_key;
         } rows[] = {{1, 1, "!", "Letter"}, {0, 0, "A", "Symbol"}, {2, 2, "A", "Symbol"},
                     {3, 3, "A", "Symbol"}, {7, 0, "A", "Symbol"}};
         for (const auto& row : rows) {
           auto scene = open(screen, row.requested);
           const KeyboardWindow& k = keyboard(scene);
           EXPECT_EQ(k.keyboard_page, row.page) << row.requested;
           EXPECT_TRUE(shows(k, {row.first_key, 4, 1, 0})) << row.requested;
           // Keys are 30 by 15 pixels with the text inset by (4, 1). The switch button is in row
           // 8, so its label is drawn at y = 8 * 15 + 1 = 121.
           EXPECT_TRUE(shows(k, {row.switch_key, 4, 121, 0})) << row.requested;
         }
         auto scene = open(screen);
         type_key(screen, scene, 8, 1);
         EXPECT_EQ(keyboard(scene).keyboard_page, 1);
         // The key in row 7, column 9 is drawn at x = 9 * 30 + 4 = 274 and y = 7 * 15 + 1 = 106.
         // Finding the symbol there shows that the window was redrawn, not just its page number
         // changed.
         EXPECT_TRUE(shows(keyboard(scene), {"€", 274, 106, 0}));
         type_key(screen, scene, 8, 2);
         EXPECT_EQ(keyboard(scene).keyboard_page, 0);
         // The switch button was pressed twice, through two of its columns, and neither press may
         // reach the name.
         EXPECT_EQ(typed(scene), "");
       }},
      {"row 8 moves between its buttons and wraps; UP and DOWN wrap keeping the column",
       [](MenuScreen& screen) {
         auto scene = open(screen);
         using Cell = std::pair<std::int32_t, std::int32_t>;
         // From the middle of the space button RIGHT skips its remaining column and lands on
         // column 7, the first one of Done. The highlight then covers three cells: x = 7 * 30 =
         // 210, width 3 * 30 = 90.
         EXPECT_EQ(move_from(screen, scene, 8, 5, InputButton::RIGHT), (Cell{8, 7}));
         EXPECT_EQ(keyboard(scene).cursor_rect, (gfx::PixelRect{210, 120, 90, 15}));
         // LEFT also lands on the first column of the neighbouring button, here 3, not on its
         // nearest column 6.
         EXPECT_EQ(move_from(screen, scene, 8, 8, InputButton::LEFT), (Cell{8, 3}));
         EXPECT_EQ(keyboard(scene).cursor_rect, (gfx::PixelRect{90, 120, 120, 15}));
         EXPECT_EQ(move_from(screen, scene, 8, 8, InputButton::RIGHT), (Cell{8, 0}));
         EXPECT_EQ(move_from(screen, scene, 8, 1, InputButton::LEFT), (Cell{8, 7}));
         // Moving vertically keeps column 4 although the highlight covers the whole space button.
         // That kept column is what lets DOWN return to column 4 of row 0 below, with a single
         // cell at x = 4 * 30 = 120.
         EXPECT_EQ(move_from(screen, scene, 0, 4, InputButton::UP), (Cell{8, 4}));
         EXPECT_EQ(keyboard(scene).cursor_rect, (gfx::PixelRect{90, 120, 120, 15}));
         EXPECT_EQ(move_from(screen, scene, 8, 4, InputButton::DOWN), (Cell{0, 4}));
         EXPECT_EQ(keyboard(scene).cursor_rect, (gfx::PixelRect{120, 0, 30, 15}));
         EXPECT_EQ(move_from(screen, scene, 3, 9, InputButton::RIGHT), (Cell{3, 0}));
         EXPECT_EQ(move_from(screen, scene, 3, 0, InputButton::LEFT), (Cell{3, 9}));
         // The earlier moves also made sounds, so they are cleared to show that one move plays
         // "cursor" exactly once.
         screen.take_sounds();
         move_from(screen, scene, 3, 0, InputButton::DOWN);
         EXPECT_EQ(screen.take_sounds(), Sounds{"cursor"});
       }},
  });
}

}  // namespace
}  // namespace corvalen::scenes
