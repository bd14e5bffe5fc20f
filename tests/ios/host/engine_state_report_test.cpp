/*
 * Checks the JSON document that describes a runtime's state to the host: its contents before a
 * start, while running, after a stop, a quit or a fault, and its rules on key order, size and
 * buffer capacity. A test creates a handle, then leaves it without a player, starts the demo game,
 * or attaches a player with a recording scene or a scripted map. It advances the runtime with
 * ticks where needed and reads the report through the C interface, mostly by report_of. Two tests
 * compare the whole document with a stored one.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ios/c_api/runtime_call.hpp"
#include "ios/c_api/runtime_fixture.hpp"
#include "ios/host/engine_state_report.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/map_scene/map_scene.hpp"
#include "support/base/golden.hpp"
#include "support/base/test_paths.hpp"
#include "support/game/state_game.hpp"
#include "support/interpreter/event_script.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::ios::test {
namespace {

using interpreter::testing::EventScript;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr std::int32_t kAutorun = 3;

class EngineStateReportTest : public RuntimeTest {
 protected:
  HandlePtr create_on(const std::string& root) {
    RuntimeConfig config = make_config(root.c_str(), save_root.c_str());
    // Without logos and with a fixed seed, so that each run of the demo reaches the same state and
    // can be compared with a stored report.
    config.startup_logos = 0;
    config.seed = 1;
    return create(config);
  }

  // A started runtime on the small game built in code, its map scene
  // running `script` as an autorun event on map 1.
  void attach_map_game(RuntimeHandle& handle, const EventScript& script) {
    HostRuntime& runtime = runtime_of(handle);
    const std::vector<std::string> args = {"corvalen-player", "--headless"};
    std::unique_ptr<player::Player> player =
        player::Player::from_args(args, std::make_unique<corvalen::test::FakeClock>());
    runtime::GameState& game = player->game();
    // The ASSERT macros return from the function they stand in, which is why this helper returns
    // void; a failure leaves the helper, not the test that called it.
    ASSERT_TRUE(corvalen::test::install_state_game(game).has_value());
    lcf::EventPage page = corvalen::test::event_page(kAutorun);
    page.event_commands = script.build();
    corvalen::test::MapBuilder map(20, 15);
    map.event(corvalen::test::map_event(1, 0, 0, {page}));
    ASSERT_TRUE(game.new_game(map.build()).has_value());
    player->scenes().push(game, std::make_unique<scenes::MapScene>(false));
    game.graphics.transition = gfx::Transition{};
    // The work on the game and the scene stack comes first, since the player is given away here;
    // tests reach the game afterwards through runtime_of(handle).player().
    runtime.run_player(std::move(player));
  }

  // The report through the C interface, parsed.
  static Json report_of(RuntimeHandle* handle) { return Json::parse(copied(handle)); }

  static std::string copied(RuntimeHandle* handle) {
    // A call without a buffer says only that the room is too small, -2, and not how much is
    // needed. The text is therefore built directly for its size, with one byte more for the NUL.
    // This holds only while both builds have the same length, so nothing may tick in between.
    const std::int32_t length = qmcorvalen_copy_engine_state(handle, nullptr, 0);
    EXPECT_EQ(length, -2);
    std::string text = build_engine_state_report(runtime_of(*handle));
    std::vector<char> buffer(text.size() + 1);
    EXPECT_EQ(qmcorvalen_copy_engine_state(handle, buffer.data(), buffer.size()),
              static_cast<std::int32_t>(text.size()));
    return std::string(buffer.data());
  }

  std::string demo = (corvalen::test::test_data_dir() / "games" / "demo").string();
};

// The report as a golden: parsed, the frame durations (which depend on the
// machine) masked, written with indentation.
::testing::AssertionResult matches_golden_report(Json report, std::string_view name) {
  Json& timing = report["engineSpecific"]["instrumentation"];
  for (const char* key : {"avg_ms", "last_ms", "max_ms"}) {
    // The type is checked before the value is masked, because the mask would hide a missing key or
    // an integer. `report` is passed by value, so the caller's document stays unmasked.
    if (!timing[key].is_number_float()) return ::testing::AssertionFailure() << key << " is not a double";
    timing[key] = "masked";
  }
  const std::string text = report.dump(2) + "\n";
  return corvalen::test::matches_golden_file(
      "ios", name, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST_F(EngineStateReportTest, OfflineGolden) {
  HandlePtr handle = create_on(demo);
  const Json report = report_of(handle.get());
  EXPECT_EQ(report["schema"], "quillmere.engine_state.v1");
  EXPECT_EQ(report["capture"]["status"], "offline");
  EXPECT_EQ(report["capture"]["safepoint"], "tick_boundary");
  EXPECT_EQ(report["execution"]["phase"], "booting");
  EXPECT_EQ(report["execution"]["activeScript"], "Null");
  EXPECT_EQ(report["data"]["bankDigests"]["switches"], "cbf29ce484222325");
  EXPECT_EQ(report["data"]["bankDigests"]["variables"], "cbf29ce484222325");
  EXPECT_EQ(report["engineVariant"], "unknown");
  EXPECT_TRUE(report["engineSpecific"]["interpreter"].is_null());
  EXPECT_TRUE(matches_golden_report(report, "DemoStateOffline.json"));
}

TEST_F(EngineStateReportTest, AfterTicksGolden) {
  HandlePtr handle = create_on(demo);
  ASSERT_EQ(qmcorvalen_start(handle.get()), 0) << qmcorvalen_last_error(nullptr);
  // Each tick of a sixtieth of a second makes one step, which is why the step count below is 120.
  // The answer 1 means that the game goes on.
  for (int i = 0; i < 120; ++i) ASSERT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 1);
  const Json report = report_of(handle.get());
  EXPECT_EQ(report["capture"]["status"], "ok");
  EXPECT_EQ(report["execution"]["stepCount"], 120u);
  EXPECT_EQ(report["engineVariant"], "corvalen");
  // The demo is an XML project: its texts are UTF-8, as the folder probe says.
  EXPECT_EQ(report["encoding"], "utf-8");
  EXPECT_EQ(report["io"]["mountedArchives"][0], "game:cext");
  // Two builds between ticks are the same document.
  EXPECT_EQ(build_engine_state_report(runtime_of(*handle)), build_engine_state_report(runtime_of(*handle)));
  EXPECT_TRUE(matches_golden_report(report, "DemoStateAfter120Ticks.json"));
}

TEST_F(EngineStateReportTest, FaultIsCachedWithFoldersRedacted) {
  HandlePtr handle = create_on(game_root);
  // The fixture only names the folder `game` and does not create it, so the start fails. The
  // report puts <game> in place of its path, which keeps the temporary folder's name out of the
  // text.
  ASSERT_EQ(qmcorvalen_start(handle.get()), -1);
  const Json report = report_of(handle.get());
  EXPECT_EQ(report["capture"]["status"], "fault_cached");
  EXPECT_EQ(report["capture"]["safepoint"], "fault_handler");
  EXPECT_EQ(report["execution"]["phase"], "faulted");
  EXPECT_EQ(report["faultContext"]["lastErrorCode"], "runtime_error");
  EXPECT_EQ(report["faultContext"]["lastErrorMessage"], "Game root does not exist: <game>");
  EXPECT_EQ(report["last_error"], "Game root does not exist: <game>");
}

TEST_F(EngineStateReportTest, StatusAndPhaseFollowTheRuntime) {
  enum class End { None, Stopped, Quit };
  struct Case {
    End end;
    bool running;
    bool paused;
    const char* status;
    const char* phase;
  };
  // Stopped by the host (paused) and ended by itself (halted).
  for (const Case c : {Case{End::None, true, false, "ok", "running"}, Case{End::Stopped, false, true, "paused", "paused"},
                       Case{End::Quit, false, false, "ok", "halted"}}) {
    HandlePtr handle = create(make_config(game_root.c_str(), save_root.c_str()));
    RecordingScene& scene = attach_player(*handle);
    if (c.end == End::Stopped) qmcorvalen_stop(handle.get());
    if (c.end == End::Quit) {
      // The scene's first update asks to quit, so this one tick already answers 0 and the runtime
      // ends without being paused.
      scene.quit_on = 1;
      ASSERT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 0);
    }
    const HostRuntime& runtime = runtime_of(*handle);
    // Checks the runtime's own flags first, so that a mismatch after this lies in the report.
    ASSERT_EQ(runtime.running(), c.running);
    ASSERT_EQ(runtime.paused(), c.paused);
    const Json report = report_of(handle.get());
    EXPECT_EQ(report["capture"]["status"], c.status) << c.status;
    EXPECT_EQ(report["execution"]["phase"], c.phase) << c.phase;
  }
  // A fault while running changes neither, but is reported.
  HandlePtr handle = create(make_config(game_root.c_str(), save_root.c_str()));
  attach_player(*handle);
  runtime_of(*handle).set_error("Failed to read " + game_root + "/Map0001.lmu");
  const Json report = report_of(handle.get());
  EXPECT_EQ(report["capture"]["status"], "ok");
  EXPECT_EQ(report["faultContext"]["lastErrorMessage"], "Failed to read <game>/Map0001.lmu");
}

TEST_F(EngineStateReportTest, ScriptStateOfTheMapInterpreter) {
  HandlePtr handle = create(make_config(game_root.c_str(), save_root.c_str()));
  EventScript script;
  // Two commands of one unknown code and one of another give the counts 2 and 1 further down. The
  // wait after them keeps the event on the stack while the report is made.
  script.raw(9999).raw(9999).raw(-5).Wait({30});
  attach_map_game(*handle, script);
  runtime::GameState& game = runtime_of(*handle).player()->game();
  for (const std::int32_t id : {1, 2, 10, 11}) game.switches.set(id, true);
  game.variables.set(3, -7);
  game.log.log(lcf::LogLevel::Warning, "cannot read " + save_root + "/Save01.lsd");
  // The event starts on the first frame and runs on the next.
  for (int i = 0; i < 3; ++i) ASSERT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 1);

  const Json report = report_of(handle.get());
  const Json& execution = report["execution"];
  EXPECT_EQ(execution["activeScript"], "Map0001");
  EXPECT_EQ(execution["activeLabel"], "Map");
  EXPECT_EQ(execution["phase"], "waiting");
  // The frames left are read from one place and compared with the other, so the test does not
  // depend on how many of the 30 have passed.
  const std::int32_t wait = report["engineSpecific"]["interpreter"]["wait_time"];
  EXPECT_GT(wait, 0);
  EXPECT_EQ(execution["waitState"], "WaitTime(" + std::to_string(wait) + ")");
  ASSERT_EQ(execution["callStack"].size(), 1u);
  EXPECT_EQ(execution["callStack"][0]["label"], "cmds=" + std::to_string(script.build().size()));
  EXPECT_EQ(execution["callStack"][0]["script"], "Event0001");
  EXPECT_EQ(execution["callStack"][0]["pc"], execution["programCounter"]);
  // The oldest command comes first: entries 0 and 2 are the first and third of the script.
  EXPECT_EQ(execution["recentOps"][0]["op"], "Unknown(9999)(9999)");
  EXPECT_EQ(execution["recentOps"][0]["script"], "Map0001:E1");
  EXPECT_EQ(execution["recentOps"][2]["op"], "Unknown(-5)(-5)");
  EXPECT_EQ(report["faultContext"]["unimplementedOps"], Json::parse(R"({"-5":1,"9999":2})"));
  const Json& logs = report["faultContext"]["recentLogs"];
  EXPECT_NE(std::find(logs.begin(), logs.end(), "[Warning] cannot read <save>/Save01.lsd"), logs.end()) << logs;
  // Only switches that are on are sampled, and the count of 4 below leaves out the variable that
  // is not 0.
  EXPECT_EQ(report["data"]["sampleSwitches"], Json::parse(R"({"s[1]":true,"s[10]":true,"s[11]":true,"s[2]":true})"));
  EXPECT_EQ(report["data"]["sampleNumbers"], Json::parse(R"({"v[3]":-7})"));
  EXPECT_EQ(report["data"]["nonZeroFlagCount"], 4u);
  EXPECT_EQ(report["engineSpecific"]["interpreter"]["mode"], "Map");
  EXPECT_EQ(report["engineSpecific"]["party_actor_ids"], Json::parse("[1,2]"));
}

TEST_F(EngineStateReportTest, WaitStateOfAnOpenMessage) {
  struct Case {
    bool choices;
    const char* want;
  };
  for (const Case c : {Case{false, "WaitMessage"}, Case{true, "WaitChoice"}}) {
    HandlePtr handle = create(make_config(game_root.c_str(), save_root.c_str()));
    EventScript script;
    script.ShowMessage({}, "Hello");
    // Three choices under one line of text fill the window's four lines.
    if (c.choices) script.choice({"Yes", "No", "Later"}, 0, {{}, {}, {}});
    attach_map_game(*handle, script);
    // No key is pressed, so the message is still open after 30 ticks. With choices the wait is
    // reported as one for a choice, not for a message.
    for (int i = 0; i < 30; ++i) ASSERT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 1);
    const Json report = report_of(handle.get());
    EXPECT_EQ(report["execution"]["waitState"], c.want) << c.want;
    EXPECT_EQ(report["execution"]["phase"], "waiting") << c.want;
    EXPECT_EQ(report["media"]["choiceCount"], c.choices ? 3 : 0) << c.want;
  }
}

TEST_F(EngineStateReportTest, SamplesStopAt64) {
  HandlePtr handle = create(make_config(game_root.c_str(), save_root.c_str()));
  attach_player(*handle);
  runtime::GameState& game = runtime_of(*handle).player()->game();
  // All 100 are counted, but the samples end with id 64, the lowest ids being the ones kept.
  game.switches.set_range(1, 100, true);
  for (std::int32_t id = 1; id <= 100; ++id) game.variables.set(id, id);
  const Json data = report_of(handle.get())["data"];
  EXPECT_EQ(data["nonZeroFlagCount"], 100u);
  EXPECT_EQ(data["sampleSwitches"].size(), 64u);
  EXPECT_TRUE(data["sampleSwitches"].contains("s[64]"));
  EXPECT_FALSE(data["sampleSwitches"].contains("s[65]"));
  EXPECT_EQ(data["sampleNumbers"].size(), 64u);
  EXPECT_EQ(data["sampleNumbers"]["v[64]"], 64);
}

// The keys of every object, as written, in ascending byte order, and the
// keys of each section as listed for it.
void check_key_order(const OrderedJson& value, const std::string& path,
                     const std::map<std::string, std::vector<std::string>>& tables) {
  // Items add "[]" to the path, so one table serves the whole array: each entry of the call stack
  // is held against "/execution/callStack[]".
  if (value.is_array()) {
    for (const OrderedJson& item : value) check_key_order(item, path + "[]", tables);
    return;
  }
  if (!value.is_object()) return;
  // The order is that of the text, since ordered_json keeps the keys as parsed; the plain json
  // type would sort them and hide a wrong order.
  std::vector<std::string> keys;
  for (const auto& [key, item] : value.items()) keys.push_back(key);
  // strcmp goes by bytes, so a shorter key comes before a longer one that begins with it, "engine"
  // before "engineId", and a capital before a small letter.
  for (std::size_t i = 1; i < keys.size(); ++i) {
    EXPECT_LT(std::strcmp(keys[i - 1].c_str(), keys[i].c_str()), 0) << path << ": " << keys[i - 1] << ", " << keys[i];
  }
  // A path without a table, such as that of the unimplemented commands, whose keys depend on the
  // game, has only its order checked.
  if (const auto table = tables.find(path); table != tables.end()) {
    EXPECT_EQ(keys, table->second) << path;
  }
  for (const auto& [key, item] : value.items()) check_key_order(item, path + "/" + key, tables);
}

TEST_F(EngineStateReportTest, KeysInByteOrderAtEveryLevel) {
  const std::map<std::string, std::vector<std::string>> tables = {
      {"",
       {"abiVersion", "active_patches", "active_se_voices", "audio_frames", "bgm_name", "bgm_soundfont", "bgm_synth",
        "bgm_type", "capture", "data", "encoding", "engine", "engineId", "engineSpecific", "engineVariant", "engineVersion", "errors", "execution",
        "fast_forward_active", "fast_forward_speed", "faultContext", "fps_limit", "frames", "io", "last_error",
        "line_serial", "logical_height", "logical_width", "map_id", "media", "message_active", "party_size",
        "player_x", "player_y", "rpg_version", "rtp_mounted", "save_count", "saves", "scaling_mode", "scene_name",
        "schema", "show_fps", "warnings"}},
      {"/capture", {"safepoint", "status", "timestampMs", "truncated"}},
      {"/execution",
       {"activeLabel", "activeScript", "callStack", "frameCount", "lineNumber", "phase", "programCounter",
        "recentOps", "stepCount", "waitState"}},
      {"/execution/callStack[]", {"label", "line", "pc", "script"}},
      {"/execution/recentOps[]", {"line", "op", "pc", "script"}},
      {"/data",
       {"bankDigests", "flagCount", "nonZeroFlagCount", "numericVarCount", "redactionPolicy", "sampleNumbers",
        "sampleSwitches", "stringVarCount"}},
      {"/data/bankDigests", {"switches", "variables"}},
      {"/media",
       {"activeLayers", "audioVoicesLoaded", "audioVoicesPlaying", "choiceCount", "loadedTextures", "logicalHeight",
        "logicalWidth", "moviePlaying", "renderer"}},
      {"/io", {"compatibilityProfile", "encoding", "missingResources", "mountedArchives"}},
      {"/faultContext", {"lastErrorCode", "lastErrorMessage", "recentLogs", "unimplementedOps"}},
      {"/engineSpecific",
       {"active_patches", "in_battle", "instrumentation", "interpreter", "map_id", "message_active",
        "party_actor_ids", "party_size", "player_dir", "player_x", "player_y", "rtp_mounted", "save_count",
        "scene_stack", "screen", "vfs_misses"}},
      {"/engineSpecific/instrumentation", {"avg_ms", "frames_recorded", "last_ms", "max_ms"}},
      {"/engineSpecific/interpreter",
       {"async_op", "keyinput_wait", "loop_count", "mode", "parallel_count", "reached_loop_limit",
        "recent_commands_count", "stack_depth", "wait_key_enter", "wait_movement", "wait_time"}},
      {"/engineSpecific/screen", {"flash_active", "shake_active", "weather_active"}},
      {"/engineSpecific/vfs_misses[]", {"kind", "path"}},
  };
  HandlePtr handle = create(make_config(game_root.c_str(), save_root.c_str()));
  // First without a player. The interpreter is null then and arrays such as the call stack may be
  // empty, so their tables come into play only in the second pass below.
  check_key_order(OrderedJson::parse(copied(handle.get())), "", tables);

  EventScript script;
  script.raw(10111).raw(2).Wait({5});
  attach_map_game(*handle, script);
  runtime::GameState& game = runtime_of(*handle).player()->game();
  // An object or array without entries has no keys to compare, so the game is given a switch, a
  // variable and a missing asset before the report is made.
  game.switches.set(3, true);
  game.variables.set(2, 4);
  game.file_system.record_missing_asset(false, "Picture/absent");
  for (int i = 0; i < 3; ++i) ASSERT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 1);
  const std::string text = copied(handle.get());
  // "10111" before "2": keys sort as text.
  EXPECT_NE(text.find(R"("unimplementedOps":{"10111":1,"2":1})"), std::string::npos) << text;
  check_key_order(OrderedJson::parse(text), "", tables);
}

TEST_F(EngineStateReportTest, LargeReportDropsItsSamples) {
  HandlePtr handle = create(make_config(game_root.c_str(), save_root.c_str()));
  EventScript script;
  constexpr std::int32_t kCodes = 20'000;
  // Each code is different, so each adds an entry of its own, such as "1000000":1 and a comma. At
  // 12 characters, 20000 of them come to about 240000, and no dropping of samples takes them away.
  for (std::int32_t i = 0; i < kCodes; ++i) script.raw(1'000'000 + i);
  script.Wait({60});
  attach_map_game(*handle, script);
  runtime::GameState& game = runtime_of(*handle).player()->game();
  game.switches.set(1, true);
  game.variables.set(1, 5);
  for (int i = 0; i < 4; ++i) ASSERT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), 1);

  const std::string text = copied(handle.get());
  // The limit decides when the samples are dropped; it is no upper bound on the text, which is
  // still longer here.
  EXPECT_GT(text.size(), kEngineStateReportLimit);
  const Json report = Json::parse(text);
  EXPECT_EQ(report["capture"]["truncated"], true);
  EXPECT_EQ(report["execution"]["recentOps"], Json::array());
  EXPECT_EQ(report["data"]["sampleSwitches"], Json::object());
  EXPECT_EQ(report["data"]["sampleNumbers"], Json::object());
  EXPECT_EQ(report["faultContext"]["unimplementedOps"].size(), static_cast<std::size_t>(kCodes));
  EXPECT_EQ(report["faultContext"]["recentLogs"].size(), 64u);
  EXPECT_EQ(report["engineSpecific"]["interpreter"]["recent_commands_count"], 64u);
}

TEST_F(EngineStateReportTest, InvalidUtf8IsReplaced) {
  HandlePtr handle = create(make_config(game_root.c_str(), save_root.c_str()));
  // JSON text must be UTF-8, and the parser used by report_of throws on the byte 0xFF, so the
  // report has to carry U+FFFD, the bytes EF BF BD, in its place.
  runtime_of(*handle).set_error("bad \xFF byte");
  const Json report = report_of(handle.get());
  EXPECT_EQ(report["last_error"], "bad \xEF\xBF\xBD byte");
}

TEST_F(EngineStateReportTest, CapacityRule) {
  HandlePtr handle = create(make_config(game_root.c_str(), save_root.c_str()));
  const std::string report = build_engine_state_report(runtime_of(*handle));
  const std::size_t length = report.size();
  // `length` leaves out the NUL, so a buffer of exactly that size is still too small and length +
  // 1 is the first that fits.
  for (const std::size_t capacity : {std::size_t{0}, std::size_t{1}, length - 1, length, length + 1}) {
    // Exact-size heap buffers: a write past the end is an ASan failure.
    auto buffer = std::make_unique<char[]>(capacity);
    // The report starts with a brace, so an x that is still there shows that a refused call did
    // not begin to write.
    if (capacity > 0) buffer[0] = 'x';
    const std::int32_t answer = qmcorvalen_copy_engine_state(handle.get(), buffer.get(), capacity);
    if (capacity < length + 1) {
      EXPECT_EQ(answer, -2) << capacity;
      if (capacity > 0) {
        EXPECT_EQ(buffer[0], 'x') << capacity;
      }
      continue;
    }
    EXPECT_EQ(answer, static_cast<std::int32_t>(length));
    EXPECT_EQ(std::string(buffer.get()), report);
  }
  EXPECT_EQ(qmcorvalen_copy_engine_state(nullptr, nullptr, 0), 0);
  // A poisoned runtime mutex: no report, no error text.
  try {
    // The guard is released while the exception unwinds, and that is what marks the mutex as
    // poisoned.
    auto guard = handle->mutex.lock();
    throw std::runtime_error("failed while held");
  } catch (const std::runtime_error&) {
  }
  char buffer[4096] = "keep";
  // 0 stands for no report, as with a null handle, while -2 is kept for a buffer that is too
  // small.
  EXPECT_EQ(qmcorvalen_copy_engine_state(handle.get(), buffer, sizeof buffer), 0);
  EXPECT_STREQ(buffer, "keep");
}

}  // namespace
}  // namespace corvalen::ios::test
