// The engine's own screens over the demo: the settings and the import
// report over the title, the language choice with a German translation
// beside the game, the debug screen of a test play, and the game browser
// on a folder of games; their frames are pinned by the scenes' goldens.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "player/demo_player.hpp"
#include "runtime/scene/scene_action.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/engine/game_browser_scene.hpp"
#include "scenes/title/title_scene.hpp"
#include "support/base/golden.hpp"

namespace corvalen::test {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;

// Gives scene types the byte form that the harness's scene_types() reports, so a test can compare
// the whole stack at once. The order is bottom to top: {Title, Settings} means the settings lie
// over the title.
std::vector<std::uint8_t> types(std::initializer_list<SceneType> scenes) {
  std::vector<std::uint8_t> out;
  for (const SceneType type : scenes) out.push_back(static_cast<std::uint8_t>(type));
  return out;
}

TEST(DemoEngineScreens, SettingsAndImportReportOverTheTitle) {
  DemoPlayer demo;
  demo.settle_on(SceneType::Title);
  go(demo, {InputButton::SETTINGS_MENU}, SceneType::Settings);
  EXPECT_EQ(demo.harness().scene_types(), types({SceneType::Title, SceneType::Settings}));
  // The Video page, its first option under the cursor.
  tap(demo, {InputButton::DOWN, InputButton::DECISION});
  expect_golden(demo, "SettingsVideoPage");
  // One CANCEL for the page opened above, one for the settings themselves.
  go(demo, {InputButton::CANCEL, InputButton::CANCEL}, SceneType::Title);

  // Nothing on the title opens the import; the report is asked for as a
  // host would.
  runtime::GameState& game = demo.game();
  (void)demo.harness().player().scenes().apply(game, actions::Push{requests::ImportSave{}});
  // The result of apply is dropped above, so this wait is what shows that the pushed scene came
  // up.
  demo.settle_on(SceneType::ImportSave);
  expect_golden(demo, "ImportSaveReport");
  go(demo, {InputButton::DECISION}, SceneType::Title);
}

// The blank line at the end parts the header from the first real entry. A string_view has no +
// with a literal, so german() makes a std::string of it before adding the entries.
constexpr std::string_view kPoHeader = "msgid \"\"\nmsgstr \"\"\n\n";

// "Language/de": the title's terms and the map names in German.
std::vector<std::pair<std::string, std::string>> german() {
  // Each pair is a path and the text of that file. There is no entry for the Language command,
  // which is why it keeps its English name among the German ones.
  return {
      {"Language/de/meta.ini", "[Language]\nName=Deutsch\n"},
      {"Language/de/rpg_rt.ldb.po",
       std::string(kPoHeader) +
           "msgctxt \"terms.new_game\"\nmsgid \"New Game\"\nmsgstr \"Neues Spiel\"\n"
           "msgctxt \"terms.load_game\"\nmsgid \"Continue\"\nmsgstr \"Weiter\"\n"
           "msgctxt \"terms.exit_game\"\nmsgid \"Shutdown\"\nmsgstr \"Beenden\"\n"},
      {"Language/de/rpg_rt.lmt.po", std::string(kPoHeader) + "msgid \"Village\"\nmsgstr \"Dorf\"\n"},
  };
}

// The list is empty when the top scene is no title or has no command window, so a comparison with
// the full expected list fails without a null pointer being read.
std::vector<std::string> title_commands(DemoPlayer& demo) {
  const auto* title = dynamic_cast<const scenes::TitleScene*>(demo.harness().player().scenes().top());
  if (title == nullptr || !title->command_window()) return {};
  return title->command_window()->commands;
}

// The title's Language command (New Game, Continue, Language, Shutdown),
// chosen.
void open_languages(DemoPlayer& demo) {
  const auto* title = dynamic_cast<const scenes::TitleScene*>(demo.harness().player().scenes().top());
  // ASSERT_NE needs a function that returns void, and on failure it leaves this helper only, not
  // the test that called it.
  ASSERT_NE(title, nullptr);
  // The cursor's place is not assumed, since the title may have been visited before: from index 0
  // it takes two taps, from index 2 none. The cap of four, one for each command, ends the loop
  // even if the cursor never gets there.
  for (int i = 0; i < 4 && title->command_window()->index != 2; ++i) tap(demo, {InputButton::DOWN});
  go(demo, {InputButton::DECISION}, SceneType::Language);
}

// Title, Language, the entry `entry`: back on the title, the music plays on.
void choose_language(DemoPlayer& demo, int entry) {
  runtime::GameState& game = demo.game();
  open_languages(demo);
  EXPECT_EQ(demo.harness().scene_types(), types({SceneType::Title, SceneType::Language}));
  const std::int64_t music_before = game.audio->bgm_stream_position();
  // Entry 0 is the game's own language and entry 1 is German. The taps count from the first row,
  // so the cursor must start there whichever language is in use: with German on, entry 0 takes no
  // tap at all.
  for (int i = 0; i < entry; ++i) tap(demo, {InputButton::DOWN});
  go(demo, {InputButton::DECISION}, SceneType::Title);
  // The position was read with the language list open; music started afresh would have fallen back
  // to its beginning.
  EXPECT_GT(game.audio->bgm_stream_position(), music_before) << "the title music was not started again";
}

TEST(DemoEngineScreens, LanguagesSwitchAndComeBack) {
  DemoPlayer demo(DemoSetup{false, {}, german()});
  demo.settle_on(SceneType::Title);
  runtime::GameState& game = demo.game();
  // Full copies, not references: a switch of language changes the database and the map tree inside
  // the game state, and these have to keep the first texts for the comparisons below.
  const lcf::Database original_database = game.database;
  const lcf::TreeMap original_tree = game.map_tree;
  EXPECT_EQ(title_commands(demo), (std::vector<std::string>{"New Game", "Continue", "Language", "Shutdown"}));

  open_languages(demo);
  // Puts the cursor on German without choosing it, so the CANCEL below also shows that moving over
  // an entry applies nothing.
  tap(demo, {InputButton::DOWN});
  expect_golden(demo, "LanguageChoices");
  go(demo, {InputButton::CANCEL}, SceneType::Title);
  EXPECT_EQ(game.database, original_database) << "CANCEL changes nothing";

  const std::vector<std::string> german_commands{"Neues Spiel", "Weiter", "Language", "Beenden"};
  choose_language(demo, 1);
  EXPECT_EQ(title_commands(demo), german_commands);
  EXPECT_EQ(game.map_tree.maps[1].name, "Dorf");

  // The way back is compared as a whole, so a translated text left behind anywhere in the database
  // or the tree fails here, not just one in the title's commands.
  choose_language(demo, 0);
  EXPECT_EQ(game.database, original_database);
  EXPECT_EQ(game.map_tree, original_tree);
  EXPECT_EQ(title_commands(demo)[0], "New Game");

  // German a second time, after the way back: it must give the same texts as the first switch.
  choose_language(demo, 1);
  EXPECT_EQ(title_commands(demo), german_commands);
  EXPECT_EQ(game.database.terms.new_game, "Neues Spiel");
  EXPECT_EQ(game.map_tree.maps[1].name, "Dorf");
}

TEST(DemoEngineScreens, DebugScreenOfATestPlay) {
  DemoPlayer demo(DemoSetup{false, {"--test-play"}, {}});
  demo.settle_on(SceneType::Title);
  demo.press(InputButton::DECISION);
  demo.settle_on(SceneType::Map);
  // Gives the new game's autorun its frames before the debug key is pressed.
  demo.wait(10);
  go(demo, {InputButton::DEBUG_MENU}, SceneType::Debug);
  // The debug screen lies on top of the map instead of replacing it, so closing it uncovers the
  // same map scene.
  EXPECT_EQ(demo.harness().scene_types(), types({SceneType::Title, SceneType::Map, SceneType::Debug}));
  // Switches, their first range, the list.
  tap(demo, {InputButton::DOWN, InputButton::DOWN, InputButton::DECISION, InputButton::DECISION});
  expect_golden(demo, "DebugSwitchList");
  // Back through the ranges to the commands, where DEBUG_MENU closes.
  go(demo, {InputButton::CANCEL, InputButton::CANCEL, InputButton::DEBUG_MENU}, SceneType::Map);
  EXPECT_EQ(demo.harness().scene_types(), types({SceneType::Title, SceneType::Map}));
}

TEST(DemoEngineScreens, TheBrowserStartsAPickedGame) {
  TempDir dir;
  const std::filesystem::path games = dir / "games";
  std::filesystem::create_directories(games);
  // The games are copied into the temporary folder, so nothing the player writes can reach the
  // test data.
  for (const char* form : {"demo", "demo-lcf"})
    std::filesystem::copy(test_data_dir() / "games" / form, games / form, std::filesystem::copy_options::recursive);
  // Two folders that hold no game, one with a text file and one empty. The saves folder is made
  // beside "games", not in it, so it stays out of the list.
  dir.write("games/notes/readme.txt", "no game");
  dir.make_dir("games/plain");
  dir.make_dir("saves");
  PlayerHarness harness({"--seed", std::to_string(kSeed), "--save-path", dir / "saves"}, dir / "games");
  const auto settle = [&](SceneType type) {
    // Steps until the wanted scene is on top and no transition runs, for at most kSettleLimit
    // frames.
    for (int frame = 0; frame < kSettleLimit; ++frame) {
      if (harness.scene_types().back() == static_cast<std::uint8_t>(type) &&
          !harness.game().graphics.transition.running())
        break;
      ASSERT_TRUE(harness.step());
    }
    // One step more, so that the frame read next was made after the transition had ended.
    ASSERT_TRUE(harness.step());
  };
  const auto tap_browser = [&](std::initializer_list<InputButton> buttons) {
    for (const InputButton button : buttons) {
      // The button is held for one frame and then let go for one, so that two DOWNs in a row count
      // as two presses.
      ASSERT_TRUE(harness.hold(button, 1));
      ASSERT_TRUE(harness.step());
    }
  };
  settle(SceneType::GameBrowser);
  EXPECT_FALSE(harness.game().graphics.transition.running());
  const auto pixels = harness.frame().pixels();
  EXPECT_TRUE(matches_golden_image("scenes", "GameBrowserList", 320, 240, {pixels.data(), pixels.size()}));

  // Into "notes", back up by "..", then the 2000 form.
  const auto* browser = dynamic_cast<const scenes::GameBrowserScene*>(harness.player().scenes().top());
  ASSERT_NE(browser, nullptr);
  // The rows are demo, demo-lcf, notes and plain, so two DOWNs from the top reach "notes". Inside
  // it the cursor starts on "..", which a lone DECISION takes; back at the top, one DOWN reaches
  // demo-lcf.
  tap_browser({InputButton::DOWN, InputButton::DOWN, InputButton::DECISION});
  EXPECT_EQ(browser->directory(), "notes");
  tap_browser({InputButton::DECISION});
  EXPECT_EQ(browser->directory(), "");
  tap_browser({InputButton::DOWN, InputButton::DECISION});

  settle(SceneType::Title);
  // The browser is gone from the stack once the game starts, so the browser pointer must not be
  // used from here on.
  EXPECT_EQ(harness.scene_types(), types({SceneType::Title}));
  EXPECT_EQ(harness.player().game_title(), "Loam Demo");
  tap_browser({InputButton::DECISION});
  settle(SceneType::Map);
  // Slot 1 becomes Save01.lsd, in a folder named after the game's own under the save path; the
  // game's folder itself gets no save.
  ASSERT_TRUE(harness.player().save_game(1).has_value());
  EXPECT_TRUE(std::filesystem::exists(dir / "saves/demo-lcf/Save01.lsd"));
  EXPECT_FALSE(std::filesystem::exists(games / "demo-lcf/Save01.lsd"));
}

}  // namespace
}  // namespace corvalen::test
