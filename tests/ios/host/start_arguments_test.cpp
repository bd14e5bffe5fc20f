/*
 * Creates runtimes from a config, adds launch extras, and compares the command line that
 * start_arguments builds from them. The first test pins the whole list in order; the second varies
 * one setting at a time and looks just at what follows the fixed head. Config values go in before
 * the runtime is created, extras afterwards, and the arguments are read last.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ios/c_api/runtime_fixture.hpp"

namespace corvalen::ios::test {
namespace {

using Strings = std::vector<std::string>;

// The arguments after the fixed head (program name to sound volume).
Strings tail_of(const HostRuntime& runtime) {
  // The head is 14 entries: the program name, --headless and six option-value pairs. A new option
  // in the head must move this offset, and a list shorter than 14 would put the start iterator
  // past the end.
  Strings all = runtime.start_arguments();
  return Strings(all.begin() + 14, all.end());
}

TEST_F(RuntimeTest, StartArgumentsHead) {
  RuntimeConfig config = make_config("/games/one", "/saves/one");
  config.game_resolution = 2;
  config.music_volume = 30;
  config.sound_volume = 70;
  HandlePtr handle = create(config);
  // The scaling mode is set on the display after creation, and the arguments still show it, so
  // they reflect the display's current state.
  runtime_of(*handle).display().set_scaling_mode(1);
  const Strings expected = {"corvalen-player", "--headless", "--project-path", "/games/one", "--save-path",
                            "/saves/one", "--game-resolution", "ultrawide", "--scaling-mode", "integer",
                            "--music-volume", "30", "--sound-volume", "70", "--no-fps-limit", "--no-show-fps"};
  EXPECT_EQ(runtime_of(*handle).start_arguments(), expected);
}

TEST_F(RuntimeTest, StartArgumentsTail) {
  struct Case {
    const char* name;
    std::function<void(RuntimeConfig&)> config;
    std::function<void(RuntimeLaunchExtras&)> extras;
    Strings tail;
  };
  // A generic lambda, so the same no-op converts to both the config and the extras function type.
  const auto none = [](auto&) {};
  // Limits are clamped to 15 through 240, so 500 gives 240 and 5 gives 15. An fps_display of 9
  // acts like 2. Encodings lose surrounding blanks, including the three-byte ideographic space,
  // and "auto" in any case adds no option. Of a wide seed the low 32 bits count, so 0x100000005
  // gives 5, while 0x80000000 comes out as 1.
  const std::vector<Case> cases = {
      {"limit 500", [](RuntimeConfig& c) { c.fps_limit = 500; }, none, {"--fps-limit", "240", "--no-show-fps"}},
      {"limit 5", [](RuntimeConfig& c) { c.fps_limit = 5; }, none, {"--fps-limit", "15", "--no-show-fps"}},
      {"fps window", [](RuntimeConfig& c) { c.fps_display = 2; }, none, {"--no-fps-limit", "--fps-render-window"}},
      {"fps on", [](RuntimeConfig& c) { c.fps_display = 9; }, none, {"--no-fps-limit", "--fps-render-window"}},
      {"auto", [](RuntimeConfig& c) { c.encoding = " \tAuTo "; }, none, {"--no-fps-limit", "--no-show-fps"}},
      {"encoding", [](RuntimeConfig& c) { c.encoding = "\xE3\x80\x80Shift_JIS "; }, none,
       {"--no-fps-limit", "--no-show-fps", "--encoding", "Shift_JIS"}},
      {"flags",
       [](RuntimeConfig& c) {
         c.test_play = 1;
         // Any nonzero value turns a flag on, here 2. Patch support works the other way round: its
         // zero is what adds an option.
         c.new_game = 2;
         c.patch_support = 0;
       },
       none, {"--no-fps-limit", "--no-show-fps", "--test-play", "--new-game", "--no-patch-support"}},
      {"seed high", [](RuntimeConfig& c) { c.seed = 0x80000000u; }, none,
       {"--no-fps-limit", "--no-show-fps", "--seed", "1"}},
      {"seed wide", [](RuntimeConfig& c) { c.seed = 0x100000005ull; }, none,
       {"--no-fps-limit", "--no-show-fps", "--seed", "5"}},
      {"map 0", none,
       [](RuntimeLaunchExtras& e) {
         // Map 0 means no start map, and the position is dropped with it even though both
         // coordinates are set.
         e.start_map_id = 0;
         e.party_x = 1;
         e.party_y = 2;
       },
       {"--no-fps-limit", "--no-show-fps"}},
      {"map 4", none,
       [](RuntimeLaunchExtras& e) {
         e.start_map_id = 4;
         e.party_x = 1;
         e.party_y = 2;
       },
       {"--no-fps-limit", "--no-show-fps", "--start-map-id", "4", "--start-position", "1", "2"}},
      {"map without y", none,
       [](RuntimeLaunchExtras& e) {
         // A position needs both coordinates; with y unset the map is passed alone.
         e.start_map_id = 4;
         e.party_x = 1;
       },
       {"--no-fps-limit", "--no-show-fps", "--start-map-id", "4"}},
      {"slot", none, [](RuntimeLaunchExtras& e) { e.load_save_slot = 3; },
       {"--no-fps-limit", "--no-show-fps", "--load-game-id", "3"}},
      {"game id first", none,
       [](RuntimeLaunchExtras& e) {
         // Both fields feed the same --load-game-id option, and load_game_id wins over the slot.
         e.load_save_slot = 3;
         e.load_game_id = 8;
       },
       {"--no-fps-limit", "--no-show-fps", "--load-game-id", "8"}},
      {"battle test", none, [](RuntimeLaunchExtras& e) { e.battle_test_troop_id = 7; },
       {"--no-fps-limit", "--no-show-fps", "--battle-test", "7", "0", "0", "1"}},
      {"engine", none, [](RuntimeLaunchExtras& e) { e.engine_version = " rpg2k3e "; },
       {"--no-fps-limit", "--no-show-fps", "--engine", "rpg2k3e"}},
      {"blank engine", none, [](RuntimeLaunchExtras& e) { e.engine_version = "  "; },
       {"--no-fps-limit", "--no-show-fps"}},
  };
  for (const Case& c : cases) {
    RuntimeConfig config = make_config("g", "s");
    c.config(config);
    HandlePtr handle = create(config);
    // Fresh extras for each case, so that fields a case leaves alone keep their defaults and
    // nothing carries over.
    RuntimeLaunchExtras extras;
    c.extras(extras);
    runtime_of(*handle).set_extras(std::move(extras));
    EXPECT_EQ(tail_of(runtime_of(*handle)), c.tail) << c.name;
  }
}

}  // namespace
}  // namespace corvalen::ios::test
