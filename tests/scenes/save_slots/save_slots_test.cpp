/*
 * Checks how a save slot is written to and read back from a real temporary folder, without any
 * scene. Writing builds a save from the game state, stamps it with the wall clock and commits it
 * to the slot's file by a rename. The tests replace the clock to get fixed timestamps and the
 * rename to make the commit fail. The save count and last used slot live in the game state and
 * change even when the commit fails.
 */
#include "scenes/save_slots/save_slots.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lcf/save/lsd.hpp"
#include "runtime/state/game_state.hpp"
#include "support/base/temp_dir.hpp"
#include "support/game/state_game.hpp"
#include "support/vfs/failing_rename.hpp"
#include "vfs/discovery/save_reader.hpp"
#include "vfs/fs/atomic_writer.hpp"
#include "vfs/fs/native_fs.hpp"

namespace corvalen::scenes {
namespace {

using namespace std::chrono_literals;

// A slot file's name and content.
using SlotFile = std::pair<std::string, std::string>;

// The small game with its save folder, holding `files`, in a temporary
// folder. The folder view lists its files once, so they are written first.
struct SlotGame {
  explicit SlotGame(const std::vector<SlotFile>& files = {},
                    const vfs::WriterSystemCalls& calls = vfs::default_writer_system_calls()) {
    for (const auto& [name, content] : files) dir.write(name, content);
    // The members declared below are initialised before this body runs, so the folder and the game
    // state already exist here.
    EXPECT_TRUE(test::install_state_game(*made.state).has_value());
    game().file_system.configured_save_view =
        vfs::FileSystemView::from_filesystem(std::make_shared<vfs::NativeFs>(dir.path(), std::nullopt, calls));
  }
  runtime::GameState& game() { return *made.state; }

  test::TempDir dir;
  test::ClockedState made = test::clocked_state();
};

std::string lsd_file(const lcf::Save& save) {
  const auto bytes = lcf::write_lsd(save, true, "1252");
  EXPECT_TRUE(bytes.has_value());
  return {bytes->begin(), bytes->end()};
}

TEST(SaveSlots, TimestampsFromTheWallClock) {
  EXPECT_EQ(save_timestamp(0s), 25569.0);
  // Timestamps count in days with the time as a fraction: 36 hours add 1.5 to the value for zero,
  // 25569 + 1.5 = 25570.5.
  EXPECT_EQ(save_timestamp(36h), 25570.5);
  EXPECT_EQ(save_timestamp(36h + 999ms), 25570.5);  // whole seconds only
}

TEST(SaveSlots, WritingTwiceCountsBothAndReplacesTheFileWhole) {
  // The old file is made far longer than a save of the small game, so bytes left over from it
  // would show in the comparison at the end.
  SlotGame slots({{"Save03.lsd", std::string(100000, 'x')}});
  slots.made.clock->wall = 0s;
  const std::int32_t count = slots.game().system.save_count;
  ASSERT_TRUE(write_save_slot(slots.game(), 3));
  slots.made.clock->wall = 36h;
  ASSERT_TRUE(write_save_slot(slots.game(), 3));
  EXPECT_EQ(slots.game().system.save_count, count + 2);
  EXPECT_EQ(slots.game().system.save_slot, 3);

  const auto read = vfs::read_save_slot(slots.game().file_system, slots.game().encoding, 3);
  ASSERT_TRUE(read.has_value());
  // This is the time of the second write; the first was made at zero and would read 25569.
  EXPECT_EQ(read->title.timestamp, 25570.5);
  EXPECT_EQ(read->cext_data.version, kSaveLayoutVersion);
  EXPECT_EQ(read->system.save_count, count + 2);
  // Exactly what the game state makes: nothing of the old, longer file is left.
  EXPECT_EQ(slots.dir.read("Save03.lsd"), lsd_file(build_save(slots.game(), 3)));
}

TEST(SaveSlots, AFailedCommitAnswersFalseLogsAndKeepsTheOldFile) {
  const test::FailingRename calls;
  SlotGame slots({{"Save02.lsd", "old bytes"}}, calls);
  const std::int32_t count = slots.game().system.save_count;
  EXPECT_FALSE(write_save_slot(slots.game(), 2));
  EXPECT_EQ(slots.dir.read("Save02.lsd"), "old bytes");
  // The list of names also shows that the failed write left no temporary file behind.
  EXPECT_EQ(slots.dir.names(), (std::vector<std::string>{"Save02.lsd"}));
  // Counted all the same.
  EXPECT_EQ(slots.game().system.save_count, count + 1);
  EXPECT_EQ(slots.game().system.save_slot, 2);
  const auto records = slots.game().log.records();
  ASSERT_FALSE(records.empty());
  // The log is the only place that tells why the call returned false, so the last record must name
  // the file concerned.
  EXPECT_EQ(records.back().level, lcf::LogLevel::Warning);
  EXPECT_NE(records.back().text.find("Save02.lsd"), std::string::npos);
}

TEST(SaveSlots, NoSaveFolderAnswersNothingAndFalse) {
  // SlotGame is not used here because it would configure a save folder. Without one, reading
  // reports its own failure stage instead of an empty slot, and writing returns false.
  auto made = test::clocked_state();
  ASSERT_TRUE(test::install_state_game(*made.state).has_value());
  const auto read = vfs::read_save_slot(made.state->file_system, made.state->encoding, 1);
  ASSERT_FALSE(read.has_value());
  EXPECT_EQ(read.error().stage, vfs::SaveReadFailure::Stage::NoSaveFolder);
  EXPECT_FALSE(write_save_slot(*made.state, 1));
}

}  // namespace
}  // namespace corvalen::scenes
