/*
 * Checks the language scene: its entries, the help line that follows the cursor, scrolling, and
 * the effect of a choice on the game's texts. Translations are written as files below Language,
 * and TranslatedGame scans them before a scene is opened. Entry 0 stands for the game's own texts
 * and the translations follow it. DECISION applies the entry under the cursor and pops the scene,
 * while CANCEL just pops it.
 */
#include "scenes/engine/language_scene.hpp"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <variant>

#include "runtime/state/game_state.hpp"
#include "scenes/menu/menu_screen.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::scenes {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;
using runtime::InputButton;
using test::MenuScreen;
using test::press;

LanguageScene& as_language(const std::unique_ptr<Scene>& scene) { return dynamic_cast<LanguageScene&>(*scene); }

// Puts the header entry of a gettext catalogue, the one with the empty msgid, before the given
// entries. The blank line ends it, so the first real entry is not read as part of the header.
std::string catalogue(std::string_view entries) { return "msgid \"\"\nmsgstr \"\"\n\n" + std::string(entries); }

// The menu game with its translation folder scanned.
struct TranslatedGame : MenuScreen {
  explicit TranslatedGame(const Files& files) : MenuScreen(files) {
    // Runs after the base constructor has set up the game folder from the files, so the scan finds
    // them.
    game().record().file_system.translation.scan_languages(game().file_system.game_view, std::nullopt);
  }
};

TEST(LanguageScene, WithoutTranslationsOnlyTheGamesOwnTexts) {
  MenuScreen screen;
  auto scene = screen.open(requests::Language{});
  const LanguageScene& s = as_language(scene);
  EXPECT_EQ(s.command_window()->commands, std::vector<std::string>{"Default"});
  EXPECT_EQ(s.help_window()->text, "Play in the game's original language.");
  EXPECT_EQ(s.command_window()->x, 60);
  EXPECT_EQ(s.command_window()->y, 48);
  EXPECT_TRUE(std::holds_alternative<actions::Pop>(press(screen, *scene, InputButton::DECISION)));
  EXPECT_EQ(screen.take_sounds(), std::vector<std::string>{"decision"});
}

TEST(LanguageScene, TwelveTranslationsScrollInTenRows) {
  MenuScreen::Files files;
  for (int i = 0; i < 12; ++i) files.emplace_back(fmt::format("Language/l{:02}/meta.ini", i), "[Language]\n");
  // A second entry for the same path as the loop's l00; the name Null expected below shows that
  // the later content wins.
  files.emplace_back("Language/l00/meta.ini", "[Language]\nName=Null\nDescription=The first\n");
  TranslatedGame screen(files);
  auto scene = screen.open(requests::Language{});
  const LanguageScene& s = as_language(scene);
  const CommandWindow& commands = *s.command_window();
  // Twelve translations and the Default entry make 13, but the height stays at ten rows.
  EXPECT_EQ(commands.item_count, 13);
  EXPECT_EQ(commands.height, 10 * commands.line_height + 16);
  EXPECT_EQ(commands.commands[1], "Null");
  // Without a Name in its meta.ini a translation goes by its folder name, in the list and in the
  // help line.
  EXPECT_EQ(commands.commands[2], "l01");
  press(screen, *scene, InputButton::DOWN);
  EXPECT_EQ(s.help_window()->text, "The first");
  press(screen, *scene, InputButton::DOWN);
  EXPECT_EQ(s.help_window()->text, "Switch language to l01");
  // The cursor is on entry 2 by now, so ten more steps end on 12, the last one.
  for (int i = 0; i < 10; ++i) test::press_and_settle(screen, *scene, InputButton::DOWN);
  EXPECT_EQ(commands.index, 12);
  EXPECT_GT(commands.oy, 0) << "the list scrolled";
}

TEST(LanguageScene, AChoiceTranslatesAtOnceAndCancelKeepsIt) {
  TranslatedGame screen({
      {"Language/de/rpg_rt.ldb.po", catalogue("msgctxt \"terms.gold\"\nmsgid \"G\"\nmsgstr \"Gulden\"\n")},
      {"Language/de/rpg_rt.lmt.po", catalogue("msgid \"Town\"\nmsgstr \"Stadt\"\n")},
  });
  const runtime::GameParts& game = screen.game();
  game.database.terms.gold = "G";
  // Calling back() on an empty vector is undefined, so the test stops here if the game has no map.
  ASSERT_FALSE(game.map_tree.maps.empty());
  // The name has to equal the msgid in the map catalogue to be replaced, as the gold term has to
  // equal "G".
  game.record().map_tree.maps.back().name = "Town";
  // Opens a new scene for each choice. Its cursor starts on Default, even with a translation
  // active, so the number of DOWN presses equals the entry index.
  const auto choose = [&](std::int32_t entry) {
    auto scene = screen.open(requests::Language{});
    for (std::int32_t i = 0; i < entry; ++i) press(screen, *scene, InputButton::DOWN);
    EXPECT_TRUE(std::holds_alternative<actions::Pop>(press(screen, *scene, InputButton::DECISION)));
  };
  choose(1);
  EXPECT_EQ(game.database.terms.gold, "Gulden");
  EXPECT_EQ(game.map_tree.maps.back().name, "Stadt");
  EXPECT_EQ(game.file_system.translation.active_language.id, "de");
  choose(0);
  // An empty id means that no translation is active.
  EXPECT_TRUE(game.file_system.translation.active_language.id.empty());

  // CANCEL changes nothing.
  auto scene = screen.open(requests::Language{});
  // Moves onto de first, so that a CANCEL which applied the entry under the cursor would show up
  // as a non-empty id.
  press(screen, *scene, InputButton::DOWN);
  EXPECT_TRUE(std::holds_alternative<actions::Pop>(press(screen, *scene, InputButton::CANCEL)));
  EXPECT_TRUE(game.file_system.translation.active_language.id.empty());
}

}  // namespace
}  // namespace corvalen::scenes
