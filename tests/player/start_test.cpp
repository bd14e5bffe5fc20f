/*
 * Starts the player on copied demo games and checks which scene ends up on the stack, what state
 * the game holds and which message a refused launch gives. The tests first prepare a game folder,
 * then start a player with command line options, and then read the result through the player, its
 * scene stack and the game state. Failures come back as error values, so each start is checked
 * before its details are read. The browser test goes further and runs frames until the picked game
 * has replaced the browser or the player stops.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot_fixture.hpp"
#include "recording_scene.hpp"
#include "runtime/state/game_state.hpp"
#include "vfs/fs/native_fs.hpp"

namespace corvalen::test {
namespace {

using Strings = std::vector<std::string>;
using Types = std::vector<std::uint8_t>;
using runtime::SceneType;

// scene_types() reports scenes by these numbers. Where a start or a pick fails, the tests expect a
// lone 0 instead.
constexpr std::uint8_t kTitle = 1;
constexpr std::uint8_t kMap = 2;
constexpr std::uint8_t kLogo = 18;
constexpr std::uint8_t kBrowser = 20;

class Start : public BootFixture {};

TEST_F(Start, TheFirstSceneFollowsTheLaunch) {
  copy_game("demo-lcf");
  struct Case {
    Strings options;
    std::string engine_ini;
    Types scenes;
  };
  const Case cases[] = {
      {{}, "", {kLogo}},
      {{"--hide-title"}, "", {kTitle}},
      {{"--start-map-id", "1"}, "", {kMap}},
      {{}, "[Game]\nNewGame=1\n", {kMap}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.engine_ini);
    // Written for every case, empty text included, so that no setting of an earlier case decides
    // the scene.
    write("Corvalen.ini", c.engine_ini);
    const auto info = start(c.options);
    ASSERT_TRUE(info.has_value()) << info.error().format_message();
    EXPECT_EQ(player().scenes().scene_types(), c.scenes);
  }
}

TEST_F(Start, AGameWithoutATitleStartsANewGame) {
  copy_game("demo");
  edit("LOAM_RT.ndb", "<party>1 2</party>", "<party>1 2</party>\n<show_title>F</show_title>");
  // The option alone would lead to the title, as in the test above. With the title also switched
  // off in the database, the start goes straight to the map.
  const auto info = start({"--hide-title"});
  ASSERT_TRUE(info.has_value()) << info.error().format_message();
  EXPECT_EQ(player().scenes().scene_types(), (Types{kMap}));
  EXPECT_EQ(game().map.player.map_id, 1);
}

TEST_F(Start, ANewGameStartsWhereTheLaunchSays) {
  copy_game("demo");
  std::string actors;
  // The demo has four actors; six more make ten.
  for (int id = 5; id <= 10; ++id) actors += "<Actor id=\"" + std::to_string(id) + "\"><name>A</name></Actor>\n";
  edit("LOAM_RT.ndb", "</actors>", actors + "</actors>");
  // Of the party 1 1 2 0 99 only 1 and 2 remain: the second 1 is a duplicate, 0 is no actor and 99
  // lies past the ten in the table.
  const auto info = start({"--start-party", "1", "1", "2", "0", "99", "--start-position", "3", "4"});
  ASSERT_TRUE(info.has_value()) << info.error().format_message();
  // The launch values must still hold in this call, made after start() has returned.
  player().start_new_game();
  EXPECT_EQ(game().party.party, (std::vector<std::int16_t>{1, 2}));
  EXPECT_EQ(game().actors.size(), 10u);
  // No map option is given, so the map is the demo's own start map, 1, and only the position on it
  // is replaced.
  EXPECT_EQ(game().map.player.map_id, 1);
  EXPECT_EQ(game().map.player.position_x, 3);
  EXPECT_EQ(game().map.player.position_y, 4);
  EXPECT_EQ(game().system.frame_count, 0);
}

TEST_F(Start, AFolderWithoutAGameOpensTheBrowser) {
  dir.make_dir("empty");
  const auto info = make_player().start(dir / "empty");
  ASSERT_TRUE(info.has_value());
  // An existing folder without a game is a success with game_found false. A folder that does not
  // exist is an error, as the project path test shows.
  EXPECT_FALSE(info->game_found);
  EXPECT_TRUE(info->game_title.empty());
  EXPECT_EQ(info->engine, 0u);
  EXPECT_EQ(info->width, 320);
  EXPECT_EQ(player().scenes().scene_types(), (Types{kBrowser}));
}

// The frame loop starts a game picked in the browser (a folder below the
// browser's root) on the same player, with the stack unwound; with
// "--save-path" it saves in its own sub-folder there. A pick that cannot
// start stops the player.
TEST_F(Start, AGamePickedInTheBrowserStartsOnTheSamePlayer) {
  copy_game("demo-lcf");
  dir.make_dir("saves");
  struct Case {
    std::string picked;
    Strings options;
    bool runs;
    Types scenes;
    std::string title;
    std::string saves;
  };
  const Case cases[] = {
      {"game", {}, true, {kLogo}, "Loam Demo", game_path()},
      {"game", {"--save-path", dir / "saves"}, true, {kLogo}, "Loam Demo", dir / "saves/game"},
      {"missing", {}, false, {0}, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picked);
    CallLog log;
    make_player(c.options);
    // The picked name is looked up in this view. Rooted at the temporary folder, "game" finds the
    // copied demo and "missing" finds nothing.
    game().file_system.game_view =
        vfs::FileSystemView::from_filesystem(std::make_shared<vfs::NativeFs>(dir.path(), std::nullopt));
    // A recording scene takes the browser's place and already holds its choice, so no input has to
    // be played to pick a game.
    player().scenes().push(game(), std::make_unique<RecordingScene>(
                                       RecordingSetup{.type = SceneType::GameBrowser, .selected_game = c.picked}, log));
    // The browser's fade-in holds its update for a few frames.
    bool runs = true;
    // Ends when the stack is no longer just the browser or when update() returns false. The limit
    // of 30 frames keeps a pick that is never taken up from looping forever.
    for (int frame = 0; frame < 30 && runs && player().scenes().scene_types() == Types{kBrowser}; ++frame) {
      runs = player().update();
    }
    EXPECT_EQ(runs, c.runs);
    EXPECT_EQ(player().scenes().scene_types(), c.scenes);
    EXPECT_EQ(player().game_title(), c.title);
    // A failed pick has no save folder to compare.
    if (!c.runs) continue;
    const auto saves = game().file_system.save_view();
    ASSERT_TRUE(saves.has_value());
    EXPECT_EQ(saves->full_path(), c.saves);
  }
}

// "--load-game-id" names the slot file "Save{:02}.lsd"; a slot without a
// file, out of range ones included, fails the start with the load's text.
TEST_F(Start, ALoadGameIdLoadsItsSlot) {
  copy_game("demo-lcf");
  ASSERT_TRUE(start({"--start-map-id", "1"}).has_value());
  // The width in the file name is a minimum: slot 3 gives Save03.lsd and slot 123 gives
  // Save123.lsd. The second file lets a large slot number load, so the existence of the file
  // decides, not the range.
  for (const int slot : {3, 123}) ASSERT_TRUE(player().save_game(slot).has_value()) << slot;
  struct Case {
    std::string id;
    std::string failure;
  };
  const Case cases[] = {
      {"3", ""},
      {"123", ""},
      {"9", "Save file not found: Save09.lsd"},
      {"0", "Save file not found: Save00.lsd"},
      {"16", "Save file not found: Save16.lsd"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    const auto info = start({"--load-game-id", c.id});
    if (c.failure.empty()) {
      ASSERT_TRUE(info.has_value()) << info.error().format_message();
      EXPECT_EQ(player().scenes().scene_types(), Types{kMap});
    } else {
      ASSERT_FALSE(info.has_value());
      EXPECT_EQ(failure(info.error()), c.failure);
      EXPECT_EQ(player().scenes().scene_types(), Types{0});
    }
  }
}

TEST_F(Start, TheProjectPathOptionAndItsFailures) {
  copy_game("demo-lcf");
  auto info = make_player({"--project-path", game_path()}).start();
  ASSERT_TRUE(info.has_value()) << info.error().format_message();
  EXPECT_TRUE(info->game_found);

  // The folder comes as an argument here, yet the message still names the option.
  info = make_player().start(dir / "missing");
  ASSERT_FALSE(info.has_value());
  EXPECT_EQ(failure(info.error()), "Invalid --project-path " + (dir / "missing"));
  // The game folder is valid, so the failure comes from the save path alone: a folder that does
  // not exist is refused.
  info = make_player({"--save-path", dir / "nowhere"}).start(game_path());
  ASSERT_FALSE(info.has_value());
  EXPECT_EQ(failure(info.error()), "Invalid --save-path " + (dir / "nowhere"));
}

TEST_F(Start, ABattleTestNeedsATroop) {
  copy_game("demo-lcf");
  const auto info = start({"--battle-test", "0"});
  ASSERT_FALSE(info.has_value());
  EXPECT_EQ(failure(info.error()), "BattleTest: Invalid Monster Party ID 0");
  EXPECT_EQ(player().scenes().scene_types(), Types{0});
}

TEST_F(Start, AScreenSizeWithAZeroSideIsRefused) {
  copy_game("demo-lcf");
  ASSERT_TRUE(start().has_value());
  // A refused size must leave the frame alone, so its height is still 240 afterwards. An accepted
  // one changes both the stored screen width and the frame.
  EXPECT_FALSE(player().set_screen_size(320, 0));
  EXPECT_EQ(game().graphics.frame.height(), 240u);
  EXPECT_TRUE(player().set_screen_size(416, 240));
  EXPECT_EQ(game().screen_width, 416);
  EXPECT_EQ(game().graphics.frame.width(), 416u);
}

TEST_F(Start, PatchNamesListSwitchesThenNumbers) {
  copy_game("demo-lcf");
  // The numbered patch comes first on the command line but last in the list, and Destiny, already
  // on in the INI, is listed once.
  const auto info = start({"--patch-maniac", "2", "--patch-destiny"});
  ASSERT_TRUE(info.has_value());
  // The demo's engine INI turns on Destiny, DynRPG and the key patch itself.
  EXPECT_EQ(info->patches, (Strings{"Destiny Patch", "DynRPG", "Ineluki Key Patch", "Maniac Patch (2)"}));
  EXPECT_EQ(player().active_patch_names(), info->patches);
}

}  // namespace
}  // namespace corvalen::test
