// One host frame of a started game: qmcorvalen_tick with 1/60 s (one fixed
// step, its input merge and the presentation with its hash) plus
// qmcorvalen_copy_frame into the host's buffer, on the demo game with the
// fixed clock. The target: at most 0.5 ms a frame in Release.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ios/c_api/runtime_api.hpp"
#include "ios/session/plugin_session.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/messages/game_message.hpp"
#include "runtime/state/game_parts.hpp"
#include "support/base/fake_clock.hpp"
#include "support/player/map_message.hpp"

namespace {

using namespace corvalen;

void BM_HostTickAndCopyFrame(benchmark::State& state) {
  const std::string game = std::string(CORVALEN_TEST_DATA_DIR) + "/games/demo";
  const std::string saves = (std::filesystem::temp_directory_path() / "corvalen-host-bench").string();
  ios::RuntimeConfig config{};
  config.game_root = game.c_str();
  config.save_root = saves.c_str();
  config.music_volume = 100;
  config.sound_volume = 100;
  config.patch_support = 1;
  config.seed = 1;
  ios::RuntimeHandle* handle =
      ios::create_runtime(&config, nullptr, nullptr, [] { return std::make_unique<test::FakeClock>(); });
  if (handle == nullptr || ios::qmcorvalen_start(handle) != 0) {
    state.SkipWithError(ios::qmcorvalen_last_error(handle));
    ios::qmcorvalen_destroy(handle);
    return;
  }
  std::vector<std::uint8_t> frame(4096u * 4096u * 4u);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ios::qmcorvalen_tick(handle, 1.0 / 60.0));
    benchmark::DoNotOptimize(ios::qmcorvalen_copy_frame(handle, frame.data(), frame.size(), nullptr, nullptr));
    benchmark::ClobberMemory();
  }
  ios::qmcorvalen_destroy(handle);
}
BENCHMARK(BM_HostTickAndCopyFrame)->Unit(benchmark::kMicrosecond);

// The text the host reads each tick with tracking on: the visible-text
// snapshots before and after the update and their serial check, then the
// top scene's layout refreshed into the registry and its JSON written into
// a sized buffer. On a map with a message of two lines and two choices,
// typed out and pending again so every step has its work. The target: under
// 0.05 ms a tick in Release.
void BM_HostVisibleTextAndLayout(benchmark::State& state) {
  ios::RuntimeConfig config{};
  config.game_root = "game";
  config.save_root = "save";
  ios::RuntimeHandle* handle =
      ios::create_runtime(&config, nullptr, nullptr, [] { return std::make_unique<test::FakeClock>(); });
  ios::HostRuntime& runtime = ios::runtime_of(*handle);
  const std::vector<std::string> args = {"corvalen-player", "--headless"};
  runtime.run_player(player::Player::from_args(args, std::make_unique<test::FakeClock>()));
  const std::vector<std::string> lines = {"Welcome to the village, traveller.", "Where are you headed?", "North",
                                          "South"};
  test::show_map_message(*runtime.player(), lines, 2);
  runtime::GameParts(runtime.player()->game()).system.face_name = "Elder";
  for (int i = 0; i < 120; ++i) ios::qmcorvalen_tick(handle, 1.0 / 60.0);
  runtime::GameParts(runtime.player()->game()).message.content.lines = lines;

  std::vector<char> json(16384);
  std::uint64_t sequence = 0;
  std::int32_t length = 0;
  for (auto _ : state) {
    auto before = runtime.snapshot_visible_text();
    auto after = runtime.snapshot_visible_text();
    runtime.text().record_visible_text(std::move(before), std::move(after));
    runtime.refresh_text_layout();
    length = runtime.text().text_layout().write_json(&sequence, json.data(), json.size());
    benchmark::DoNotOptimize(length);
    benchmark::ClobberMemory();
  }
  state.counters["json_bytes"] = length;
  if (length <= 0) state.SkipWithError("no text layout on screen");
  ios::qmcorvalen_destroy(handle);
}
BENCHMARK(BM_HostVisibleTextAndLayout)->Unit(benchmark::kMicrosecond);
// The same frame through a plug-in session: tick_session (key tap, tick,
// log records and screenshot check) plus copy_session_frame. Target: at
// most 0.5 ms in Release.
void BM_SessionTickAndCopyFrame(benchmark::State& state) {
  const std::string game = std::string(CORVALEN_TEST_DATA_DIR) + "/games/demo";
  const std::string saves = (std::filesystem::temp_directory_path() / "corvalen-session-bench").string();
  ios::HostInitRecord record{};
  record.game_root = game.c_str();
  record.save_root = saves.c_str();
  ios::PluginSession* session =
      ios::build_session(&record, nullptr, [] { return std::make_unique<test::FakeClock>(); });
  if (session == nullptr || ios::start_session(session) != 0) {
    state.SkipWithError(session == nullptr ? "no session" : ios::get_session_error(session));
    ios::destroy_session(session);
    return;
  }
  std::vector<std::uint8_t> frame(4096u * 4096u * 4u);
  for (auto _ : state) {
    benchmark::DoNotOptimize(ios::tick_session(session, 1.0 / 60.0));
    benchmark::DoNotOptimize(ios::copy_session_frame(session, frame.data(), frame.size(), nullptr, nullptr));
    benchmark::ClobberMemory();
  }
  ios::destroy_session(session);
}
BENCHMARK(BM_SessionTickAndCopyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
