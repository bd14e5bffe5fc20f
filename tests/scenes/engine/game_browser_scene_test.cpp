/*
 * Runs the game browser scene on small folder trees and checks its listed rows, current folder,
 * returned actions and sounds. Each test builds a MenuScreen whose game folder is the browser's
 * root, opens the scene by request and feeds it buttons through press. Moving about and entering
 * folders stay inside the scene, while picking a game or a command comes back as an action. The
 * link test also calls scan_game_directory directly, without a scene.
 */
#include "scenes/engine/game_browser_scene.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>

#include "scenes/engine/game_directory.hpp"
#include "scenes/menu/menu_screen.hpp"
#include "support/base/temp_dir.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;
using test::DrawnText;
using test::drawn_texts;
using test::MenuScreen;
using test::press;

// The reference cast throws std::bad_cast if the request opened another scene type. The result
// stays valid only while the unique_ptr holds the scene.
GameBrowserScene& as_browser(const std::unique_ptr<Scene>& scene) {
  return dynamic_cast<GameBrowserScene&>(*scene);
}

// The list's texts with their colours, top-down.
std::vector<std::pair<std::string, std::int32_t>> listed(const GameBrowserScene& scene) {
  std::vector<std::pair<std::string, std::int32_t>> rows;
  // Reads what was drawn, not the entries behind it, so the brackets and the colour are part of
  // what a case expects.
  for (const DrawnText& text : drawn_texts(*scene.list_window())) rows.emplace_back(text.text, text.colour);
  return rows;
}

using Rows = std::vector<std::pair<std::string, std::int32_t>>;

// The browser's root is the game folder of the screen game: the tree is
// written there.
TEST(GameBrowserScene, ListsWalksAndPicks) {
  // In the rows, colour 0 goes with a game, 1 with a bracketed plain folder and 3 with the notice
  // for an empty root.
  struct Case {
    const char* name;
    MenuScreen::Files files;
    std::vector<InputButton> buttons;
    std::string directory;
    Rows rows;
  };
  // For the second case the root draws [a], b, [c]: two DOWN move the cursor from row 0 to row 2,
  // and DECISION enters c. There x holds the database itself, so it is a game, while c was a plain
  // folder one level up.
  const Case cases[] = {
      {"the root: no \"..\"; only b is a game",
       {{"b/RPG_RT.ldb", ""}, {"a/readme.txt", ""}, {"c/x/RPG_RT.ldb", ""}, {"file.txt", ""}},
       {},
       "",
       {{"[a]", 1}, {"b", 0}, {"[c]", 1}}},
      {"into c: \"..\" first; the database must lie directly in the folder",
       {{"b/RPG_RT.ldb", ""}, {"a/readme.txt", ""}, {"c/x/RPG_RT.ldb", ""}},
       {InputButton::DOWN, InputButton::DOWN, InputButton::DECISION},
       "c",
       {{"[..]", 1}, {"x", 0}}},
      {"\"..\" goes back up",
       {{"a/readme.txt", ""}, {"c/x/RPG_RT.ldb", ""}},
       {InputButton::DOWN, InputButton::DECISION, InputButton::DECISION},
       "",
       {{"[a]", 1}, {"[c]", 1}}},
      {"the names are matched exactly: a lower-case database is no game, LOAM_RT.ndb is",
       {{"low/rpg_rt.ldb", ""}, {"xml/LOAM_RT.ndb", ""}},
       {},
       "",
       {{"[low]", 1}, {"xml", 0}}},
      {"an empty root", {}, {}, "", {{"No games found in the current directory.", 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MenuScreen screen(c.files);
    auto scene = screen.open(requests::GameBrowser{});
    for (const InputButton button : c.buttons) {
      // No case picks a game, so each press has to return None; a Replace here would mean a folder
      // was taken for a game.
      EXPECT_TRUE(std::holds_alternative<actions::None>(press(screen, *scene, button)));
    }
    EXPECT_EQ(as_browser(scene).directory(), c.directory);
    EXPECT_EQ(listed(as_browser(scene)), c.rows);
  }
}

// The folder games has no database of its own, so the first DECISION enters it. The cursor then
// stands on "..", DOWN moves it to first, and the second DECISION picks that game.
TEST(GameBrowserScene, PickingAGameHandsItsFolderOver) {
  MenuScreen screen(MenuScreen::Files{{"games/first/RPG_RT.ldb", ""}});
  auto scene = screen.open(requests::GameBrowser{});
  press(screen, *scene, InputButton::DECISION);
  press(screen, *scene, InputButton::DOWN);
  const SceneAction action = press(screen, *scene, InputButton::DECISION);
  const auto* replace = std::get_if<actions::Replace>(&action);
  // Stops the test here, since the next line dereferences the pointer.
  ASSERT_NE(replace, nullptr);
  EXPECT_TRUE(std::holds_alternative<requests::Title>(replace->request));
  EXPECT_EQ(scene->take_selected_game(), "games/first");
  // Taking the selection empties it, so the folder is handed over once.
  EXPECT_EQ(scene->take_selected_game(), std::nullopt);
  EXPECT_EQ(screen.take_sounds(), (std::vector<std::string>{"decision", "cursor", "decision"}));
}

// A link that leads out of the root is neither listed nor entered.
TEST(GameBrowserScene, NothingOutsideTheRoot) {
  corvalen::test::TempDir outside;
  outside.write("game/RPG_RT.ldb", "");
  MenuScreen screen(MenuScreen::Files{{"inside/RPG_RT.ldb", ""}});
  // The link out points straight at a game folder and up at the parent of one. If links were
  // followed, out would be listed as a game and up as a plain folder.
  std::filesystem::create_directory_symlink(outside / "game", screen.game_dir / "out");
  std::filesystem::create_directory_symlink(outside.path(), screen.game_dir / "up");
  const auto root = screen.game().file_system.game_view;
  ASSERT_TRUE(root.has_value());
  const auto entries = scan_game_directory(*root, "");
  EXPECT_EQ(entries, (std::vector<GameEntry>{{"inside", "inside", true}}));
  // Asking for the link by name gives no game either, just the way back, whose path "" is the
  // root.
  EXPECT_EQ(scan_game_directory(*root, "out"), (std::vector<GameEntry>{{"..", "", false}}));
}

TEST(GameBrowserScene, CommandsAndLayout) {
  MenuScreen screen(MenuScreen::Files{{"a/RPG_RT.ldb", ""}});
  // The list starts at y 64 and takes the height that is left: 96 - 64 = 32.
  screen.game().screen_height = 96;
  auto scene = screen.open(requests::GameBrowser{});
  const GameBrowserScene& s = as_browser(scene);
  EXPECT_EQ(s.help_window()->text, "Select a Game");
  EXPECT_EQ(s.list_window()->y, 64);
  EXPECT_EQ(s.list_window()->height, 32);
  EXPECT_FALSE(s.commands_focused());
  EXPECT_TRUE(s.list_window()->active);

  // CANCEL moves the focus between list and commands in both directions and does not leave the
  // scene.
  press(screen, *scene, InputButton::CANCEL);
  EXPECT_TRUE(s.commands_focused());
  EXPECT_TRUE(s.command_window()->active);
  EXPECT_FALSE(s.list_window()->active);
  press(screen, *scene, InputButton::CANCEL);
  EXPECT_FALSE(s.commands_focused());
  EXPECT_EQ(screen.take_sounds(), (std::vector<std::string>{"cancel", "cancel"}));

  // Back to the commands, whose cursor starts on the first entry, Games; one DOWN reaches
  // Settings.
  press(screen, *scene, InputButton::CANCEL);
  test::press_and_settle(screen, *scene, InputButton::DOWN);
  const SceneAction settings = press(screen, *scene, InputButton::DECISION);
  const auto* push = std::get_if<actions::Push>(&settings);
  ASSERT_NE(push, nullptr);
  EXPECT_TRUE(std::holds_alternative<requests::Settings>(push->request));
  // The command cursor is still on Settings after the Push, so one more DOWN reaches the entry
  // that quits.
  test::press_and_settle(screen, *scene, InputButton::DOWN);
  const SceneAction quit = press(screen, *scene, InputButton::DECISION);
  ASSERT_TRUE(std::holds_alternative<actions::Quit>(quit));
  EXPECT_EQ(std::get<actions::Quit>(quit).exit_code, 0);
  // Two UP lead from the third command back to the first.
  test::press_and_settle(screen, *scene, InputButton::UP);
  test::press_and_settle(screen, *scene, InputButton::UP);
  press(screen, *scene, InputButton::DECISION);
  EXPECT_FALSE(s.commands_focused()) << "Games gives the focus back to the list";
}

}  // namespace
}  // namespace corvalen::scenes
