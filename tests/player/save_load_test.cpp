/*
 * Saves and loads games through the player, using real files in a temporary folder. The fixture
 * starts a game whose autorun event keeps the main interpreter busy, so there is interpreter state
 * worth comparing. Tests step some frames, save, change the live game and load, then hold the game
 * against the parsed file. Failure tests expect an error and an untouched old file or running
 * game. The closing tests follow the scene stack, where a load must end with a single map and keep
 * a title below it.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "lcf/save/lsd.hpp"
#include "player/player.hpp"
#include "recording_scene.hpp"
#include "runtime/map/events/game_event.hpp"
#include "runtime/state/game_state.hpp"
#include "support/base/temp_dir.hpp"
#include "support/interpreter/event_script.hpp"
#include "support/map/map_builder.hpp"
#include "support/player/player_harness.hpp"
#include "vfs/fs/atomic_writer.hpp"
#include "vfs/fs/native_fs.hpp"

namespace corvalen::test {
namespace {

using interpreter::testing::EventScript;
using runtime::SceneType;
namespace actions = runtime::scene_actions;
namespace requests = runtime::scene_requests;

// Every rename fails: an atomic writer's commit cannot replace its target.
class FailingRename final : public vfs::WriterSystemCalls {
 public:
  // Only rename is overridden, so the steps before the commit go through the base class as usual.
  std::expected<void, int> rename(const std::string&, const std::string&) const override {
    return std::unexpected(EIO);
  }
};

// The small game started on map 1 under a map scene, with an autorun
// common event that keeps the main interpreter waiting, and its saves in
// a temporary folder.
struct SaveGame {
  explicit SaveGame(const vfs::WriterSystemCalls& calls = vfs::default_writer_system_calls()) {
    lcf::CommonEvent waiting;
    waiting.id = 1;
    waiting.trigger = runtime::page_trigger::kAutorun;
    waiting.event_commands = EventScript().Wait({100}).build();
    // Set before new_game, so the game starts with the waiting event in its database.
    game().database.commonevents = {waiting};
    EXPECT_TRUE(game().new_game(MapBuilder(20, 15).build()).has_value());
    game().file_system.configured_save_view =
        vfs::FileSystemView::from_filesystem(std::make_shared<vfs::NativeFs>(saves.path(), std::nullopt, calls));
    player().scenes().apply(game(), actions::Push{requests::Map{}});
  }

  runtime::GameState& game() { return harness.game(); }
  player::Player& player() { return harness.player(); }
  lcf::Save read(const std::string& name) {
    const std::string text = saves.read(name);
    auto save = lcf::read_lsd(lcf::Bytes(text.begin(), text.end()), game().encoding);
    EXPECT_TRUE(save.has_value());
    // The failed EXPECT has already marked the test as failed; an empty save lets it go on without
    // dereferencing an error.
    return save ? *save : lcf::Save{};
  }
  // The main interpreter as a save would hold it now.
  lcf::SaveEventExecState main_interpreter() {
    // The scene first has to write its interpreter state into the game; otherwise this would
    // return whatever was stored last. Calling this helper therefore changes the stored state.
    player().scenes().top()->prepare_save(game());
    return game().map.foreground_exec_state;
  }

  // Declared before the harness, so it is destroyed after it: the folder outlives the game that
  // writes there.
  TempDir saves;
  PlayerHarness harness{{}};
};

std::string error_text(const player::PlayerError& error) { return error.format_message(); }

TEST(SaveGame, WritesTheSlotWithTheEnginesVersionAndCountsOnlyInTheFile) {
  SaveGame g;
  g.harness.step_frames(5);
  g.game().system.save_count = 3;
  // Slot numbers are padded to two digits, not cut to them: 5 gives Save05.lsd and 123 gives
  // Save123.lsd.
  for (const auto& [slot, name] : std::vector<std::pair<int, std::string>>{{5, "Save05.lsd"}, {123, "Save123.lsd"}}) {
    const auto written = g.player().save_game(slot);
    ASSERT_TRUE(written.has_value()) << error_text(written.error());
    EXPECT_EQ(*written, name);
    const lcf::Save save = g.read(name);
    EXPECT_EQ(save.cext_data.version, 810);
    // Both files hold 3 + 1 = 4, because the first save leaves the live count at 3 for the second.
    EXPECT_EQ(save.system.save_count, 4) << "the count grows in the file only";
    // No frame runs between the save and this comparison, so the live interpreter has not moved
    // on.
    EXPECT_EQ(save.foreground_event_execstate, g.main_interpreter());
  }
  EXPECT_EQ(g.game().system.save_count, 3);
}

TEST(SaveGame, SlotFiveRoundTrips) {
  SaveGame g;
  g.harness.step_frames(5);
  g.game().variables.set(7, 42);
  ASSERT_TRUE(g.player().save_game(5).has_value());
  const lcf::Save written = g.read("Save05.lsd");
  // Overwritten after the save, so the 42 read below can only come from the file.
  g.game().variables.set(7, 0);
  ASSERT_TRUE(g.player().load_game("save05.LSD").has_value()) << "found in any letter case";
  EXPECT_EQ(g.game().variables.get(7), 42);
  ASSERT_TRUE(g.player().save_game(5).has_value());
  lcf::Save again = g.read("Save05.lsd");
  // Loading takes over the file's count and the next save adds one: a first file with 1 leads to a
  // second with 2. The count is then set equal, so the comparison below covers everything else in
  // the save.
  EXPECT_EQ(again.system.save_count, written.system.save_count + 1);
  again.system.save_count = written.system.save_count;
  EXPECT_EQ(again, written);
}

TEST(SaveGame, AFailedCommitKeepsTheOldFileAndReports) {
  // Declared before the fixture, so it is destroyed after the file system that was given it.
  FailingRename failing;
  SaveGame g(failing);
  g.saves.write("Save02.lsd", "old");
  const auto written = g.player().save_game(2);
  ASSERT_FALSE(written.has_value());
  EXPECT_TRUE(error_text(written.error()).starts_with("platform error: I/O error writing Save02.lsd: "))
      << error_text(written.error());
  // New data replaces the target only through the rename, so a failure there leaves the old
  // contents.
  EXPECT_EQ(g.saves.read("Save02.lsd"), "old");
}

TEST(SaveGame, WithoutARunningGameIsRefusedAndWritesNothing) {
  CallLog log;
  // The only scene pushed is a title, so there is no running map for a save to describe.
  PlayerHarness harness({}, std::make_unique<RecordingScene>(RecordingSetup{.type = SceneType::Title}, log));
  TempDir saves;
  harness.game().file_system.configured_save_view =
      vfs::FileSystemView::from_filesystem(std::make_shared<vfs::NativeFs>(saves.path()));
  const auto written = harness.player().save_game(1);
  ASSERT_FALSE(written.has_value());
  EXPECT_EQ(written.error(), player::PlayerError::platform("No running game to save"));
  // An empty folder shows that the refusal comes before a file is created.
  EXPECT_TRUE(std::filesystem::is_empty(saves.path()));
}

TEST(LoadGame, ADamagedSaveFailsAndTheGameRunsOn) {
  SaveGame g;
  g.harness.step_frames(5);
  ASSERT_TRUE(g.player().save_game(2).has_value());
  const std::string bytes = g.saves.read("Save02.lsd");
  // Half of a valid save: the file is found and read, so the failure comes from parsing and not
  // from a missing file.
  g.saves.write("Save02.lsd", bytes.substr(0, bytes.size() / 2));
  g.game().variables.set(7, 5);
  const auto* map = g.player().scenes().top();
  const auto before = g.main_interpreter();

  const auto loaded = g.player().load_game("Save02.lsd");
  ASSERT_FALSE(loaded.has_value());
  EXPECT_TRUE(error_text(loaded.error()).starts_with("platform error: Error parsing Save02.lsd: "))
      << error_text(loaded.error());
  // Compares the scene object itself, as a rebuilt map would have the same type. Variable 7 was
  // set after the save and must keep its 5 for the same reason: nothing from the file may reach
  // the game.
  EXPECT_EQ(g.player().scenes().top(), map);
  EXPECT_EQ(g.harness.scene_types(), std::vector<std::uint8_t>{2});
  EXPECT_EQ(g.game().variables.get(7), 5);
  EXPECT_EQ(g.main_interpreter(), before);
  EXPECT_TRUE(g.harness.step_frames(3));
}

TEST(LoadGame, AMissingFileIsReported) {
  SaveGame g;
  const auto loaded = g.player().load_game("Save09.lsd");
  ASSERT_FALSE(loaded.has_value());
  EXPECT_EQ(loaded.error(), player::PlayerError::platform("Save file not found: Save09.lsd"));
}

TEST(LoadGame, WithTheMapOnTopTheLoadedInterpretersWin) {
  SaveGame g;
  // Past the map's fade-in, into the autorun's wait.
  g.harness.step_frames(30);
  ASSERT_TRUE(g.player().save_game(1).has_value());
  const lcf::Save file = g.read("Save01.lsd");
  // Guards against comparing two empty stacks, which would match without proving anything.
  ASSERT_FALSE(file.foreground_event_execstate.stack.empty()) << "the autorun waits in the file";
  // The running game waits on: its main interpreter no longer matches the file.
  g.harness.step_frames(20);
  // The live wait is now 20 frames further on. If the states still matched here, the last check
  // would pass even with a load that restored nothing.
  ASSERT_NE(g.main_interpreter(), file.foreground_event_execstate);

  ASSERT_TRUE(g.player().load_game("Save01.lsd").has_value());
  // The replaced map stores its own, later state on the way out. Equality shows that the loaded
  // state is what remains.
  EXPECT_EQ(g.main_interpreter(), file.foreground_event_execstate);
}

// Loads never stack maps: the stack after three host loads from the map
// and from a menu over it.
TEST(LoadGame, ThreeLoadsLeaveOneMap) {
  for (const bool title : {true, false}) {
    SCOPED_TRACE(title ? "with a title" : "without a title");
    SaveGame g;
    CallLog log;
    if (title) {
      // A title under the running game, as after "New Game".
      auto& stack = g.player().scenes();
      // Takes the fixture's map off, so the title can go below a new one.
      stack.apply(g.game(), actions::PopTo{SceneType::Placeholder});
      stack.push(g.game(), std::make_unique<RecordingScene>(RecordingSetup{.type = SceneType::Title}, log));
      stack.apply(g.game(), actions::Push{requests::Map{}});
    }
    ASSERT_TRUE(g.player().save_game(1).has_value());
    // Type 1 is the title and 2 the map. Both the old map and a covering menu must be gone after a
    // load.
    const std::vector<std::uint8_t> expected = title ? std::vector<std::uint8_t>{1, 2} : std::vector<std::uint8_t>{2};
    for (int load = 0; load < 3; ++load) {
      // Every other load comes while a menu covers the map.
      if (load % 2 == 1) {
        g.player().scenes().push(g.game(),
                                 std::make_unique<RecordingScene>(RecordingSetup{.type = SceneType::Menu}, log));
      }
      ASSERT_TRUE(g.player().load_game("Save01.lsd").has_value());
      EXPECT_EQ(g.harness.scene_types(), expected) << "load " << load;
    }
  }
}

// A map made to restore a load drops the scenes above the topmost title
// (or above the bottom) without a call; Replace runs its step once the old
// top has stored its state.
TEST(SceneStackLoads, TheRestoringMapDropsTheCoveredGameSilently) {
  for (const bool title : {true, false}) {
    SCOPED_TRACE(title ? "with a title" : "without a title");
    PlayerHarness harness{{}};
    CallLog log;
    const std::vector<std::uint8_t> one_map = title ? std::vector<std::uint8_t>{1, 2} : std::vector<std::uint8_t>{2};
    auto& stack = harness.player().scenes();
    auto& game = harness.game();
    if (title) {
      stack.push(game, std::make_unique<RecordingScene>(RecordingSetup{.name = "title", .type = SceneType::Title}, log));
    }
    stack.push(game, std::make_unique<RecordingScene>(RecordingSetup{.name = "map"}, log));
    stack.push(game, std::make_unique<RecordingScene>(RecordingSetup{.name = "menu", .type = SceneType::Menu}, log));
    log.clear();
    // The menu, as the old top, is told about the new map (type 2) and stores its state before the
    // step runs. The covered map is removed without a call, and the title, already covered, hears
    // nothing either.
    stack.replace(game, requests::Map{.restore = true}, [&] { log.push_back("step"); });
    EXPECT_EQ(log, (CallLog{"menu.transition_out(2)", "menu.suspend(2)", "step"}));
    EXPECT_EQ(harness.scene_types(), one_map);

    log.clear();
    stack.push(game, std::make_unique<RecordingScene>(RecordingSetup{.name = "menu", .type = SceneType::Menu}, log));
    log.clear();
    // With Push, the restoring map removes the menu and the old map silently before it covers what
    // is left. Only a title then gets the usual transition and suspend calls; without one, nothing
    // is logged.
    stack.apply(game, actions::Push{requests::Map{.restore = true}});
    EXPECT_EQ(log, (title ? CallLog{"title.transition_out(2)", "title.suspend(2)"} : CallLog()));
    EXPECT_EQ(harness.scene_types(), one_map);
  }
}

}  // namespace
}  // namespace corvalen::test
