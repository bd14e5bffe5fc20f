// Maniac_ControlGlobalSave through the game-state bridge and real files:
// the file it writes, the copies, the one global save every interpreter
// shares, and damaged files that are never overwritten.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "interpreter/patch/maniac_files_game.hpp"
#include "lcf/limits.hpp"
#include "runtime/patch/global_save.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter::testing {
namespace {

// Drives the global-save command with scripts run against real folders and compares three places:
// the list held in the game state, the game's own variables and switches, and the bytes of
// save/Save.lgs. A script is filled through global(), run, and then its effects are checked. A
// copy opens the save by itself when it is closed, so whether the save is open decides if the file
// is read first. A file put in place between two scripts is therefore picked up once the save has
// been closed.
enum : std::int32_t { kOpen = 0, kClose, kSave, kSaveAndClose, kToGame, kFromGame };
constexpr std::int32_t kSwitches = 0;
constexpr std::int32_t kVariables = 1;

// The modes argument comes last here but second in the command, so that callers can leave it out;
// at its default of 0 the ids are taken as plain numbers.
EventScript& global(EventScript& s, std::int32_t operation, std::int32_t kind = 0, std::int32_t game_id = 0,
                    std::int32_t index = 0, std::int32_t count = 0, std::int32_t modes = 0) {
  return s.Maniac_ControlGlobalSave({operation, modes, kind, game_id, index, count});
}

// The header is a length byte, 0x0D for the 13 letters of the name, then the name. The body is a
// run of chunks, each an id, a size and data, with id 1 for switches and 2 for variables: {0x02,
// 0x04, 42, 0, 0, 0} is one variable holding 42, low byte first.
std::string file_of(std::vector<std::uint8_t> body) {
  std::string bytes = "\x0D" "LcfGlobalSave";
  bytes.append(body.begin(), body.end());
  return bytes;
}

TEST(ManiacGlobalSave, ANewGameWritesTheEmptyFile) {
  FilesGame g;
  EventScript s;
  global(s, kOpen);
  global(s, kSave);
  g.run(s);
  EXPECT_TRUE(g.state().global_save.open);
  EXPECT_EQ(g.dir.read("save/Save.lgs"), file_of({0x01, 0x00, 0x02, 0x00}));
  // One length byte, 13 letters and two empty chunks of 2 bytes each: 1 + 13 + 4 = 18.
  EXPECT_EQ(g.dir.read("save/Save.lgs").size(), 18u);
}

TEST(ManiacGlobalSave, CopiesGrowTheListsAndReadMissingValuesAsZero) {
  FilesGame g;
  g.set_var(10, 7);
  g.set_var(11, 8);
  g.set_var(12, 9);
  g.state().switches.set(3, true);
  EventScript s;
  global(s, kFromGame, kVariables, 10, 5, 3);  // variables 10-12 to globals 5-7
  global(s, kFromGame, kSwitches, 3, 2, 1);    // switch 3 to global switch 2
  global(s, kToGame, kVariables, 20, 0, 2);    // global 0 does not exist, global 1 is 0
  global(s, kToGame, kVariables, 30, 6, 3);    // 8, 9, then past the list
  global(s, kToGame, kSwitches, 40, 1, 2);
  set_var(s, 21, 5);
  g.run(s);
  const auto& save = g.state().global_save;
  // Global ids count from 1 and the list from 0, so globals 5 to 7 land at positions 4 to 6 and
  // the gap before them is filled with 0. Reading global 8 earlier did not lengthen the list.
  EXPECT_EQ(save.variables, (std::vector<std::int32_t>{0, 0, 0, 0, 7, 8, 9}));
  EXPECT_EQ(save.switches.size(), 2u);
  EXPECT_TRUE(save.switches.get(1));
  EXPECT_EQ(g.var(20), 0);
  // The copy had put global 1's 0 here; the 5 comes from the later command and shows that the
  // script went on after a source id of 0.
  EXPECT_EQ(g.var(21), 5);
  EXPECT_EQ((std::vector<std::int32_t>{g.var(30), g.var(31), g.var(32)}), (std::vector<std::int32_t>{8, 9, 0}));
  EXPECT_FALSE(g.state().switches.get(40));
  EXPECT_TRUE(g.state().switches.get(41));
}

TEST(ManiacGlobalSave, HugeRunsStopAtTheCaps) {
  FilesGame g;
  g.set_var(102, 4);
  EventScript s;
  global(s, kFromGame, kVariables, 1, 1, INT32_MAX);
  global(s, kFromGame, kSwitches, 1, -5, INT32_MAX);
  // Both ids advance together, so the first 101 pairs, game ids -100 to 0, are passed over and
  // pair 102 is the first to land.
  global(s, kToGame, kVariables, -100, 1, INT32_MAX);
  set_var(s, 2, 1);
  g.push(s);
  EXPECT_LT(g.run_to_end(g.main, 10), 10);
  const auto& save = g.state().global_save;
  EXPECT_EQ(save.variables.size(), static_cast<std::size_t>(limits::kMaxVariableId));
  EXPECT_EQ(save.switches.size(), static_cast<std::size_t>(limits::kMaxSwitchId));
  // Game variable 1 takes global 102, which came from game variable 102.
  EXPECT_EQ(g.var(1), 4);
  EXPECT_EQ(g.var(2), 1);
}

TEST(ManiacGlobalSave, SaveAndCloseReadsTheFileAgainOnTheNextCopy) {
  FilesGame g;
  g.set_var(1, 11);
  EventScript s;
  global(s, kFromGame, kVariables, 1, 1, 1);
  global(s, kSaveAndClose);
  g.run(s);
  EXPECT_FALSE(g.state().global_save.open);
  g.put("save/Save.lgs", file_of({0x02, 0x04, 42, 0, 0, 0}));
  EventScript t;
  // No open command is given: the copy itself loads the replaced file, so the result is 42 and not
  // the 11 that was copied before closing.
  global(t, kToGame, kVariables, 5, 1, 1);
  g.run(t);
  EXPECT_EQ(g.var(5), 42);
}

TEST(ManiacGlobalSave, EveryInterpreterSavesTheSameGlobals) {
  FilesGame g;
  Interpreter parallel(false);
  g.set_var(1, 100);
  g.set_var(2, 200);
  EventScript main_script;
  global(main_script, kFromGame, kVariables, 1, 1, 1);
  global(main_script, kSave);
  EventScript parallel_script;
  global(parallel_script, kFromGame, kVariables, 2, 2, 1);
  global(parallel_script, kSave);
  g.push(main_script);
  g.push(parallel, parallel_script);
  // Main runs first, so the file left at the end is the one the parallel interpreter wrote, and it
  // has to hold main's 100 next to its own 200.
  g.update();
  g.update(parallel);
  runtime::GlobalSave read;
  const std::string bytes = g.dir.read("save/Save.lgs");
  ASSERT_TRUE(read.parse(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
  EXPECT_EQ(read.variables, (std::vector<std::int32_t>{100, 200}));
}

TEST(ManiacGlobalSave, ValuesOutliveANewGameAndALoad) {
  FilesGame g;
  g.set_var(1, 9);
  EventScript s;
  global(s, kFromGame, kVariables, 1, 1, 1);
  // The script gives no save command, so the 9 read back at the end has to survive new_game and
  // load_save in the state itself.
  g.run(s);
  const auto save = g.state().make_save(1, 0.0);
  ASSERT_TRUE(g.state().new_game(test::state_game_map(1)));
  ASSERT_TRUE(g.state().load_save(save));
  EventScript t;
  global(t, kToGame, kVariables, 3, 1, 1);
  g.run(t);
  EXPECT_EQ(g.var(3), 9);
}

TEST(ManiacGlobalSave, AFileThatDoesNotReadIsNeverOverwritten) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The first literal states its length, 1 + 11 + 2 = 14, because without it the string would stop
  // at the zero byte. In the second, chunk 2 claims 8 bytes while 4 follow.
  const Case cases[] = {
      {"a normal save file", std::string("\x0B" "LcfSaveData\x01\x00", 14)},
      {"a chunk past the end", file_of({0x01, 0x02, 1, 1, 0x02, 0x08, 1, 0, 0, 0})},
      {"a file above the size cap", std::string(limits::kGlobalSaveBytes + 1, 'x')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FilesGame g;
    g.put("save/Save.lgs", c.bytes);
    g.set_var(1, 5);
    EventScript s;
    global(s, kOpen);
    global(s, kFromGame, kVariables, 1, 1, 1);
    global(s, kSave);
    global(s, kSaveAndClose);
    g.run(s);
    // (Compared as a flag: the big file would flood the report.)
    EXPECT_TRUE(g.dir.read("save/Save.lgs") == c.bytes);
    // A refused save does not close either, so the next script has to close before the good file
    // can be read.
    EXPECT_TRUE(g.state().global_save.open);
    // A good file read after closing makes saving possible again.
    g.put("save/Save.lgs", file_of({0x01, 0x00}));
    EventScript t;
    global(t, kClose);
    global(t, kFromGame, kVariables, 1, 1, 1);
    global(t, kSave);
    g.run(t);
    EXPECT_EQ(g.dir.read("save/Save.lgs"), file_of({0x01, 0x00, 0x02, 0x04, 5, 0, 0, 0}));
  }
}

TEST(ManiacGlobalSave, NothingWithoutManiac) {
  FilesGame g;
  // The fixture's constructor turns Maniac on, so it has to be turned off again before the script
  // runs.
  g.maniac(false);
  EventScript s;
  global(s, kOpen);
  global(s, kSave);
  g.run(s);
  EXPECT_FALSE(g.state().global_save.open);
  EXPECT_FALSE(g.dir.exists("save/Save.lgs"));
}

}  // namespace
}  // namespace corvalen::interpreter::testing
