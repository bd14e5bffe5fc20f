/*
 * Checks the host-facing side of a play session: the function table, the options JSON, font
 * lookup, the events and log lines sent to the host, and whole sessions on a game. The first
 * groups call their functions directly and need no session. The SessionTest cases build a session
 * from an init record, start and tick it, then compare return codes, session state and what the
 * fixture's recorder collected through the callbacks. Starting and ticking can themselves produce
 * events, so cases that count events clear the recorder just before the step they measure. Some
 * cases attach a test player in place of a start, which lets a tick run without booting the game.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "ios/c_api/runtime_call.hpp"
#include "ios/plugin/android_plugin.hpp"
#include "ios/session/host_events.hpp"
#include "ios/session/host_options.hpp"
#include "ios/session/session_fixture.hpp"
#include "ios/session/session_fonts.hpp"

namespace corvalen::ios::test {
namespace {

// --- The descriptor and null sessions ---

TEST(SessionDescriptor, SlotsFilledExceptTheEmptyOnes) {
  // The function pointers begin 32 bytes into the descriptor and are read here as a plain array.
  // With 8-byte pointers slot 2 lies at byte 32 + 2 * 8 = 48. Adding, removing or reordering a
  // member shifts the slots after it, which the indexes below would catch.
  const PluginDescriptor& descriptor = plugin_descriptor();
  const auto* slots = reinterpret_cast<const void* const*>(reinterpret_cast<const unsigned char*>(&descriptor) + 32);
  // Slots that must stay null. Filling one of them, or emptying another, needs a matching change
  // here.
  const std::vector<std::size_t> empty = {10, 11, 12, 19, 20, 21, 22, 29, 30};
  for (std::size_t slot = 0; slot < kPluginSlotCount; ++slot) {
    const bool expect_empty = std::ranges::find(empty, slot) != empty.end();
    EXPECT_EQ(slots[slot] == nullptr, expect_empty) << "slot " << slot;
  }
  // Three slots spread over the table pin its order; the null check alone would not notice two
  // filled slots trading places.
  EXPECT_EQ(slots[2], reinterpret_cast<const void*>(&create_session));
  EXPECT_EQ(slots[13], reinterpret_cast<const void*>(&render_session_audio));
  EXPECT_EQ(slots[28], reinterpret_cast<const void*>(&set_session_option));
}

// Null is accepted by each slot called here: those with a result return their failure value, and
// the others return without effect. The outputs are filled beforehand with marks such as 7, 9 and
// 'x', so a write before the null check would show at the end.
TEST(SessionDescriptor, EverySlotWithANullSessionFails) {
  const PluginDescriptor& d = plugin_descriptor();
  std::vector<char> buffer(64, 'x');
  HostFrameInfo info{};
  info.width = 7;
  SessionStatus status{};
  status.width = 7;
  std::uint64_t serial = 9;
  std::int32_t width = 7;
  EXPECT_EQ(d.create_session(nullptr, nullptr), nullptr);
  EXPECT_EQ(d.start_session(nullptr), -1);
  EXPECT_EQ(d.tick_session(nullptr, 1.0 / 60), -1);
  d.handle_lifecycle_event(nullptr, 2);
  EXPECT_EQ(d.flush_session(nullptr), -1);
  d.stop_session(nullptr);
  d.destroy_session(nullptr);
  EXPECT_EQ(d.get_session_frame(nullptr, &info), 0);
  EXPECT_EQ(info.width, 7);
  // Audio is left untouched as well: the samples stay 5 and are not turned into silence, unlike a
  // muted session, which writes zeros.
  std::vector<std::int16_t> samples(8, 5);
  d.render_session_audio(nullptr, samples.data(), 0, 4);
  EXPECT_EQ(samples, std::vector<std::int16_t>(8, 5));
  const HostInputEvent event{4, 4, 1, 0, 0, 0};
  d.push_input_event(nullptr, &event);
  d.push_text_input(nullptr, "abc");
  d.clear_session_input(nullptr);
  EXPECT_EQ(d.run_session_command(nullptr, 3, 1), -1);
  EXPECT_EQ(d.set_display_metrics(nullptr, 0, 0, 30, 1.0F), -1);
  EXPECT_EQ(d.get_visible_text(nullptr, &serial, buffer.data(), 64, buffer.data(), 64), -1);
  d.get_session_status(nullptr, &status);
  EXPECT_EQ(status.width, 7);
  EXPECT_EQ(d.copy_session_engine_state(nullptr, buffer.data(), buffer.size()), -1);
  EXPECT_EQ(d.copy_session_frame(nullptr, reinterpret_cast<std::uint8_t*>(buffer.data()), 64, &width, &width), -1);
  // The error text of a null session is an empty string, not a null pointer, so the result can be
  // read as a C string without a check.
  EXPECT_STREQ(d.get_session_error(nullptr), "");
  EXPECT_EQ(d.set_session_option(nullptr, "mute_audio", "1"), -1);
  EXPECT_EQ(copy_text_layout(nullptr, &serial, buffer.data(), buffer.size()), -1);
  EXPECT_EQ(serial, 9u);
  EXPECT_EQ(width, 7);
  EXPECT_EQ(buffer, std::vector<char>(64, 'x'));
}

// --- The options JSON of creation ---

TEST(HostOptionsTest, DefaultsForAnythingButAnObject) {
  // Empty text, blanks, an array, broken JSON and a bare number all end in the same defaults,
  // without an exception.
  for (const char* text : {"", "   ", "[1,2]", "{bad", "7"}) {
    const HostOptions options = parse_host_options(text);
    EXPECT_EQ(options.music_volume, 100) << text;
    EXPECT_EQ(options.sound_volume, 100) << text;
    EXPECT_EQ(options.fast_forward_speed, 3) << text;
    EXPECT_EQ(options.startup_logos, 1) << text;
    EXPECT_TRUE(options.patch_support) << text;
    // This field is an optional, so the check is that it has no value at all; an explicit false
    // would fail here.
    EXPECT_FALSE(options.text_layout_tracking) << text;
  }
}

TEST(HostOptionsTest, ValuesClampedOrIgnoredByType) {
  // Each row sets one key but lists all three results, so a value that leaks into another option
  // is noticed. The defaults are 3, 100 and 1.
  struct Case {
    const char* json;
    std::int32_t fast_forward;
    std::int32_t music;
    std::int32_t logos;
  };
  // Integers out of range are clamped: speed 1 becomes 2 and 25 becomes 10. A value of the wrong
  // type keeps the default, so 4.0 gives 3 because it is not an integer, and so does 2^63, which
  // is too large for a signed 64-bit number. 4294967300 is 2^32 + 4, so its low 32 bits give 4,
  // which is in range. Logos also take names, in either case and with blanks around them, and
  // false counts as 0.
  const Case cases[] = {
      {R"({"fast_forward_speed":1})", 2, 100, 1},
      {R"({"fast_forward_speed":25})", 10, 100, 1},
      {R"({"fast_forward_speed":4.0})", 3, 100, 1},
      {R"({"fast_forward_speed":9223372036854775808})", 3, 100, 1},
      {R"({"fast_forward_speed":4294967300})", 4, 100, 1},  // low 32 bits
      {R"({"music_volume":-5})", 3, 0, 1},
      {R"({"music_volume":250})", 3, 100, 1},
      {R"({"music_volume":"80"})", 3, 100, 1},
      {R"({"startup_logos":"ALL"})", 3, 100, 2},
      {R"({"startup_logos":" none "})", 3, 100, 0},
      {R"({"startup_logos":"custom"})", 3, 100, 1},
      {R"({"startup_logos":7})", 3, 100, 2},
      {R"({"startup_logos":-1})", 3, 100, 0},
      {R"({"startup_logos":false})", 3, 100, 0},
  };
  for (const Case& c : cases) {
    const HostOptions options = parse_host_options(c.json);
    EXPECT_EQ(options.fast_forward_speed, c.fast_forward) << c.json;
    EXPECT_EQ(options.music_volume, c.music) << c.json;
    EXPECT_EQ(options.startup_logos, c.logos) << c.json;
  }
}

TEST(HostOptionsTest, TextsFlagsAndFallbackKeys) {
  // Texts are trimmed, and one that is blank after trimming counts as not given. Flags take
  // numbers as well as booleans, with anything but 0 meaning true.
  const HostOptions options = parse_host_options(
      R"({"encoding":" 932 ","language":"  ","font_path":"/b.ttf","translation_font_path":null,)"
      R"("test_play":2,"no_rtp":true,"patch_support":0,"show_fps":true,"in_game_text_selection":"on"})");
  EXPECT_EQ(options.encoding, "932");
  EXPECT_FALSE(options.language);
  // "translation_font_path" is a key, so "font_path" is not read.
  EXPECT_FALSE(options.font_path);
  EXPECT_TRUE(options.test_play);
  EXPECT_TRUE(options.no_rtp);
  EXPECT_FALSE(options.patch_support);
  EXPECT_EQ(options.show_fps, 1);
  // Here "in_game_text_selection" supplies the value because "text_layout_tracking" is absent from
  // the JSON.
  EXPECT_EQ(options.text_layout_tracking, true);
  // The first key is present but unreadable as a flag. Its presence alone stops the fall-back, so
  // the 1 under the second key is not used and the option stays unset.
  EXPECT_EQ(parse_host_options(R"({"text_layout_tracking":"maybe","in_game_text_selection":1})").text_layout_tracking,
            std::nullopt);
}

TEST(HostOptionsTest, EngineHintAndResolution) {
  // The hint ignores case but accepts only names it knows: "2K3" gives 2003, while "rpg2k3" gives
  // no hint.
  EXPECT_EQ(engine_hint_of(parse_host_options(R"({"engine_version":"2K3"})").engine_version), "2003");
  EXPECT_EQ(engine_hint_of(parse_host_options(R"({"engine_version":"2k"})").engine_version), "2000");
  EXPECT_EQ(engine_hint_of(parse_host_options(R"({"engine_version":"rpg2k3"})").engine_version), std::nullopt);

  // 416 by 240 has a choice number of its own, so the extras leave the width and height out. Both
  // sides are parsed before comparing, which makes the order of the keys irrelevant.
  const HostOptions wide = parse_host_options(R"({"resolution_width":416,"resolution_height":240})");
  EXPECT_EQ(resolution_choice(wide), 1);
  EXPECT_EQ(nlohmann::json::parse(launch_extras_json(wide, 0, std::nullopt)),
            nlohmann::json::parse(R"({"scaling_mode":0,"show_fps":0,"test_play":false,"fast_forward_speed":3})"));
  // 400 by 240 matches no numbered choice, so the result is 0 and the size travels in the extras
  // instead. An array such as party_x is passed on as it is, while the null start_map_id is
  // dropped.
  const HostOptions odd = parse_host_options(R"({"resolution_width":400,"resolution_height":240,"party_x":[1],)"
                                             R"("start_map_id":null,"encoding":"1252","engine_version":"2k"})");
  EXPECT_EQ(resolution_choice(odd), 0);
  EXPECT_EQ(nlohmann::json::parse(launch_extras_json(odd, 2, "/rtp")),
            nlohmann::json::parse(R"({"scaling_mode":2,"show_fps":0,"test_play":false,"fast_forward_speed":3,)"
                                  R"("encoding":"1252","engine_version":"2k","rtp_path":"/rtp",)"
                                  R"("resolution_width":400,"resolution_height":240,"party_x":[1]})"));
  // One negative side discards the whole resolution; the valid height is not kept alone.
  EXPECT_FALSE(parse_host_options(R"({"resolution_width":-1,"resolution_height":240})").resolution);
}

// --- Fonts ---

class SessionFontsTest : public ::testing::Test {
 protected:
  // A DejaVu copy named `name` in `folder`.
  std::string font(const std::string& folder, const std::string& name) {
    // The folder may exist already, but the file must not: copy_file throws when its target is
    // there, so a test can use each name once per folder.
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/" + name;
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", path);
    return path;
  }
  // The registrations tried, as "slot:path"; `accept` says which succeed.
  std::vector<std::string> run(const std::optional<std::string>& font_path, const std::optional<std::string>& own,
                               const std::optional<std::string>& fonts, const std::vector<std::string>& accept) {
    std::vector<std::string> tried;
    // The callback stands in for the real registration. It notes each attempt and answers from
    // `accept`, so a test sees the order of the attempts and can make chosen files fail.
    register_session_fonts(font_path, font_search_folders(own, fonts), fonts,
                           [&](const std::string& path, std::int32_t slot) {
                             tried.push_back(std::to_string(slot) + ":" + path);
                             return std::ranges::find(accept, path) != accept.end();
                           });
    return tried;
  }
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so font() is not reached without its
    // source file.
    if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")) {
      GTEST_SKIP() << "fonts-dejavu-core is not installed";
    }
  }
  corvalen::test::TempDir dir;
};

TEST_F(SessionFontsTest, SearchFoldersInOrderOnceEach) {
  // The translation folder is not passed in: it is found as the sibling of the host's fonts
  // folder. A trailing slash on the fonts path does not disturb that, and the path is returned as
  // it was given.
  std::filesystem::create_directories(dir / "host/fonts");
  std::filesystem::create_directories(dir / "host/translation");
  std::filesystem::create_directories(dir / "own");
  EXPECT_EQ(font_search_folders(dir / "own", dir / "host/fonts/"),
            (std::vector<std::string>{dir / "own", dir / "host/translation", dir / "host/fonts/"}));
  // When the game's own folder is also the host's fonts folder it is listed once, at its earlier
  // place.
  EXPECT_EQ(font_search_folders(dir / "host/fonts", dir / "host/fonts"),
            (std::vector<std::string>{dir / "host/fonts", dir / "host/translation"}));
  // Folders that do not exist are left out, so the list can be empty.
  EXPECT_EQ(font_search_folders(dir / "missing", std::nullopt), std::vector<std::string>{});
}

TEST_F(SessionFontsTest, KnownNamesByNameThenFolder) {
  const std::string fonts = dir / "host/fonts";
  const std::string translation = dir / "host/translation";
  // ume-pmo3 is present but appears in no expected list: slot 0 stops at the first accepted file,
  // and a Konatu copy is accepted before ume's turn comes.
  const std::string ume_fonts = font(fonts, "ume-pmo3.ttf");
  const std::string konatu_translation = font(translation, "Konatu.ttf");
  const std::string konatu_fonts = font(fonts, "Konatu.ttf");
  const std::string tohaba = font(fonts, "KonatuTohaba.ttf");
  const std::string serif = font(translation, "ume-tmo3.ttf");
  // Konatu comes before ume by name; the translation folder before the
  // fonts folder; a refused registration moves on.
  EXPECT_EQ(run(std::nullopt, std::nullopt, fonts, {konatu_fonts, tohaba}),
            (std::vector<std::string>{"0:" + konatu_translation, "0:" + konatu_fonts, "1:" + serif, "1:" + tohaba}));
  // The host's own file first.
  const std::string own = font(dir / "own", "any.otf");
  // The two slots are filled independently. The host's file settles slot 0 at once, and slot 1
  // still goes through its own known names.
  EXPECT_EQ(run(own, std::nullopt, fonts, {own, serif}), (std::vector<std::string>{"0:" + own, "1:" + serif}));
}

TEST_F(SessionFontsTest, FirstFontFileOfTheFolderAsTheLastResort) {
  const std::string fonts = dir / "fonts";
  font(fonts, "b.TTF");
  const std::string first = font(fonts, "a.otf");
  font(fonts, "c.txt");
  // By name "0.ttf" would come first, but it is a folder and must be passed over. Of the files,
  // a.otf comes before b.TTF, and c.txt is no font. The missing host file is not even tried.
  std::filesystem::create_directories(fonts + "/0.ttf");
  // Registered whatever its result; slot 1 has no such fall-back.
  EXPECT_EQ(run(dir / "missing.ttf", std::nullopt, fonts, {}), std::vector<std::string>{"0:" + first});
}

// --- Host events and log lines ---

TEST(HostEventsTest, LogLevelsTagAndNulBytes) {
  HostRecorder recorder;
  SessionCallbacks callbacks{recorder.callbacks(), true};
  // Levels go up by one on the way to the host: 2 becomes 3, 1 becomes 2 and 0 becomes 1. Five
  // calls leave three records, because a null text and null callbacks are both dropped.
  forward_log_to_host(&callbacks, 2, "boom");
  forward_log_to_host(&callbacks, 1, "careful");
  forward_log_to_host(&callbacks, 0, "fine");
  forward_log_to_host(&callbacks, 0, nullptr);
  forward_log_to_host(nullptr, 0, "nobody");
  ASSERT_EQ(recorder.logs.size(), 3u);
  EXPECT_EQ(recorder.logs[0].level, 3);
  EXPECT_EQ(recorder.logs[1].level, 2);
  EXPECT_EQ(recorder.logs[2].level, 1);
  EXPECT_EQ(recorder.logs[0].tag, "corvalen");

  const std::string with_nul("a\0b\xFF", 4);
  emit_coded_event(callbacks, std::string("x\0y", 3), "code", with_nul);
  ASSERT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.events[0].name, "x y");
  EXPECT_EQ(recorder.events[0].json, "{\"code\":\"code\",\"message\":\"a\\u0000b\xEF\xBF\xBD\"}");

  // With this flag off neither events nor log lines go out, even though the function pointers are
  // still set.
  callbacks.present = false;
  emit_host_event(callbacks, "ignored", nlohmann::json::object());
  forward_log_to_host(&callbacks, 2, "ignored");
  EXPECT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.logs.size(), 3u);
}

// --- Sessions on a game ---

TEST_F(SessionTest, CreationRefusesMissingRoots) {
  // An empty save root and an empty game root are each refused with a null session, before any
  // callback is needed.
  HostInitRecord record = record_for(demo);
  record.save_root = "";
  EXPECT_EQ(create_session(&record, nullptr), nullptr);
  record = record_for("");
  EXPECT_EQ(create_session(&record, nullptr), nullptr);
}

// The run-time package follows the game's release, which session creation
// reads from as few of the game's files as tell it; the boot reads the rest.
// So a damaged map tree, which the boot reports later, does not hide the
// release of a database made with RPG Maker 2000.
TEST_F(SessionTest, RuntimePackageFollowsTheReleaseTheDatabaseTells) {
  const std::filesystem::path demo_lcf = corvalen::test::test_data_dir() / "games" / "demo-lcf";
  std::filesystem::copy(demo_lcf, game_root, std::filesystem::copy_options::recursive);
  folder.write("game/RPG_RT.lmt", "LcfMapTree but not really");
  // Packages for both releases are on offer, so picking 2000 can only come from the game's release
  // and not from being the sole folder.
  for (const std::string_view release : {"2000", "2003"}) folder.make_dir("rtp/" + std::string(release) + "/Music");
  const std::string search_root = folder / "rtp";
  HostInitRecord record = record_for(game_root);
  // The record holds a bare pointer into `search_root`, so that string has to stay alive and
  // unchanged until the session is built.
  record.rtp_search_root = search_root.c_str();
  SessionPtr session = build(record, nullptr);
  ASSERT_NE(session, nullptr);
  std::optional<std::string> rtp;
  call::with_runtime_void(session->runtime, [&](HostRuntime& host) { rtp = host.settings().rtp_path; });
  EXPECT_EQ(rtp, folder / "rtp/2000");
}

TEST_F(SessionTest, StartsTicksAndHandsOutFrames) {
  SessionPtr session = demo_session();
  ASSERT_NE(session, nullptr);
  HostFrameInfo info{};
  ASSERT_EQ(start_session(session.get()), 0) << get_session_error(session.get());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(tick_session(session.get(), 1.0 / 60), 1);
  ASSERT_EQ(get_session_frame(session.get(), &info), 1);
  EXPECT_NE(info.pixels, nullptr);
  EXPECT_EQ(info.width, 320);
  EXPECT_EQ(info.height, 240);
  // The stride is in bytes: 320 pixels of 4 bytes each make 1280, with no padding at the end of a
  // row.
  EXPECT_EQ(info.stride, 320 * 4);
  EXPECT_EQ(info.format, 1u);
  EXPECT_GE(info.generation, 1u);

  SessionStatus status{};
  get_session_status(session.get(), &status);
  EXPECT_EQ(status.size, 40u);
  EXPECT_EQ(status.running, 1u);
  EXPECT_EQ(status.flags, 8u);
  EXPECT_EQ(status.width, 320);

  std::vector<std::uint8_t> copy(320 * 240 * 4);
  std::int32_t width = 0;
  std::int32_t height = 0;
  // No tick lies between the two reads, so both must give the same frame: 320 * 240 * 4 = 307200
  // bytes.
  EXPECT_EQ(copy_session_frame(session.get(), copy.data(), copy.size(), &width, &height), 1);
  EXPECT_EQ(std::memcmp(copy.data(), info.pixels, copy.size()), 0);
}

// An empty game folder passes creation and fails only at the start. The failure then shows in the
// return value, in the session's error text and in a fatal_error event, the last two with the same
// message.
TEST_F(SessionTest, AFailedStartIsToldThreeWays) {
  std::filesystem::create_directories(game_root);
  const HostCallbacks callbacks = recorder.callbacks();
  SessionPtr session = build(record_for(game_root), &callbacks);
  ASSERT_NE(session, nullptr);
  EXPECT_EQ(start_session(session.get()), -1);
  const std::string message = "No valid RPG Maker 2000/2003 or Corvalen project found at " + game_root;
  EXPECT_EQ(std::string(get_session_error(session.get())), message);
  ASSERT_FALSE(recorder.events.empty());
  EXPECT_EQ(recorder.events.back().name, "fatal_error");
  EXPECT_EQ(nlohmann::json::parse(recorder.events.back().json),
            (nlohmann::json{{"code", "start_failed"}, {"message", message}}));
  // The runtime logged the error before: host level 3, tagged.
  ASSERT_FALSE(recorder.logs.empty());
  EXPECT_EQ(recorder.logs.back().level, 3);
}

TEST_F(SessionTest, LogRecordsBecomeEventsOnce) {
  SessionPtr session = demo_session();
  ASSERT_EQ(start_session(session.get()), 0);
  (void)tick_session(session.get(), 1.0 / 60);
  // Whatever the start and the first tick announced is dropped, so only the three records below
  // are counted.
  recorder.events.clear();
  HostRuntime& runtime = runtime_of(*session->runtime);
  runtime.warn("first");
  runtime.set_error("second");
  runtime.warn("third");
  EXPECT_EQ(tick_session(session.get(), 1.0 / 60), 1);
  // Records are turned into events by the next tick, in the order they were made and not grouped
  // by kind. The tick after that finds nothing left to send.
  EXPECT_EQ(recorder.event_names(), (std::vector<std::string>{"warning", "error", "warning"}));
  EXPECT_EQ(recorder.events[1].json, R"({"code":"runtime_error","message":"second"})");
  recorder.events.clear();
  (void)tick_session(session.get(), 1.0 / 60);
  EXPECT_TRUE(recorder.events.empty());
}

TEST_F(SessionTest, ScreenshotGenerationAnnouncedWhenItGrows) {
  SessionPtr session = demo_session();
  ASSERT_EQ(start_session(session.get()), 0);
  (void)tick_session(session.get(), 1.0 / 60);
  recorder.events.clear();
  // The counter grows once and two ticks follow. Only the first sees a new generation, hence a
  // single event.
  runtime_of(*session->runtime).counters().count_screenshot();
  (void)tick_session(session.get(), 1.0 / 60);
  (void)tick_session(session.get(), 1.0 / 60);
  ASSERT_EQ(recorder.events.size(), 1u);
  EXPECT_EQ(recorder.events[0].name, "screenshot_ready");
  EXPECT_EQ(recorder.events[0].json, R"({"generation":1})");
}

TEST_F(SessionTest, TheEndIsAnnouncedOnceOrFailsWithoutAnEventCallback) {
  SessionPtr session = demo_session();
  // The player ends the game on its first tick. Both ticks return 0, but request_exit is sent only
  // with the first.
  attach_player(*session->runtime).quit_on = 1;
  EXPECT_EQ(tick_session(session.get(), 1.0 / 60), 0);
  EXPECT_EQ(tick_session(session.get(), 1.0 / 60), 0);
  EXPECT_EQ(recorder.event_names(), std::vector<std::string>{"request_exit"});
  EXPECT_EQ(recorder.events[0].json, "{}");

  // Without callbacks the host cannot be told of the end by an event, so the tick reports -1
  // instead of 0.
  SessionPtr silent = build(record_for(demo), nullptr);
  attach_player(*silent->runtime).quit_on = 1;
  EXPECT_EQ(tick_session(silent.get(), 1.0 / 60), -1);
}

TEST_F(SessionTest, KeyTapsFedOnEverySecondTick) {
  SessionPtr session = demo_session();
  attach_player(*session->runtime);
  // One tap is taken from the queue on a tick and the following tick takes none, which gives 2, 2,
  // 1, 1, 0, 0 for the three taps. The `tap_fed` mark carries this alternation from tick to tick.
  session->input.key_taps = {38, 39, 40};
  std::vector<std::size_t> left;
  for (int i = 0; i < 6; ++i) {
    (void)tick_session(session.get(), 1.0 / 60);
    left.push_back(session->input.key_taps.size());
  }
  EXPECT_EQ(left, (std::vector<std::size_t>{2, 2, 1, 1, 0, 0}));
  // Clearing forgets the fed mark, so the next tap goes at once.
  session->input.key_taps = {38};
  (void)tick_session(session.get(), 1.0 / 60);
  EXPECT_TRUE(session->tap_fed.load());
  clear_session_input_slot(session.get());
  EXPECT_FALSE(session->tap_fed.load());
}

TEST_F(SessionTest, MuteCommandsAndLifecycle) {
  SessionPtr session = demo_session();
  SharedAudio& audio = *shared_audio_of(session->runtime);
  // For command 3 an argument of -1 flips the mute and 0 turns it off. Command 999 reaches the
  // same flag, and its 7 counts as on.
  EXPECT_EQ(run_session_command(session.get(), 3, -1), 0);
  EXPECT_TRUE(session->output_mute.load());
  EXPECT_TRUE(audio.muted());
  EXPECT_EQ(run_session_command(session.get(), 3, -1), 0);
  EXPECT_FALSE(session->output_mute.load());
  EXPECT_EQ(run_session_command(session.get(), 999, 7), 0);
  EXPECT_TRUE(session->output_mute.load());
  EXPECT_EQ(run_session_command(session.get(), 3, 0), 0);
  EXPECT_FALSE(audio.muted());
  // Lifecycle events 6 and 7 set and clear a mute flag kept apart from the host's own
  // `output_mute`. Events 3 and 4 pause and resume the audio, which is yet another state.
  handle_lifecycle_event(session.get(), 6);
  EXPECT_TRUE(session->lifecycle_mute.load());
  handle_lifecycle_event(session.get(), 7);
  EXPECT_FALSE(session->lifecycle_mute.load());
  handle_lifecycle_event(session.get(), 3);
  EXPECT_TRUE(audio.paused());
  handle_lifecycle_event(session.get(), 4);
  EXPECT_FALSE(audio.paused());
}

TEST_F(SessionTest, StartMutedRendersSilenceBeforeAndAfterTheStart) {
  const HostCallbacks callbacks = recorder.callbacks();
  HostInitRecord record = record_for(demo, R"({"startup_logos":0})");
  record.start_muted = 1;
  SessionPtr session = build(record, &callbacks);
  // Room for 256 stereo frames, filled with 7 so that the zeros must have been written by the
  // call. The buffer is filled again after the start for the same reason.
  std::vector<std::int16_t> samples(2 * 256, 7);
  render_session_audio(session.get(), samples.data(), 0, 256);
  EXPECT_EQ(samples, std::vector<std::int16_t>(2 * 256, 0));
  ASSERT_EQ(start_session(session.get()), 0);
  EXPECT_TRUE(shared_audio_of(session->runtime)->muted());
  std::ranges::fill(samples, std::int16_t{7});
  render_session_audio(session.get(), samples.data(), 0, 256);
  EXPECT_EQ(samples, std::vector<std::int16_t>(2 * 256, 0));
}

TEST_F(SessionTest, ALogCallbackCannotReenterItsRuntime) {
  std::filesystem::create_directories(game_root);
  const HostCallbacks callbacks = recorder.callbacks();
  SessionPtr session = build(record_for(game_root), &callbacks);
  std::vector<std::int32_t> ticks;
  // The hook runs inside start_session while the runtime is logging its error. A tick from there
  // must fail with -1, and the destruction must be ignored, or the start would return into a
  // session that is gone.
  recorder.during_log = [&] {
    ticks.push_back(tick_session(session.get(), 1.0 / 60));
    destroy_session(session.get());  // does nothing from here
  };
  EXPECT_EQ(start_session(session.get()), -1);
  EXPECT_EQ(ticks, std::vector<std::int32_t>{-1});
  // The hook refers to locals of this test, while the recorder belongs to the fixture and outlives
  // them, so it is taken off before they go.
  recorder.during_log = nullptr;
  SessionStatus status{};
  // A filled status shows that the session survived the destruction asked for inside the callback.
  get_session_status(session.get(), &status);
  EXPECT_EQ(status.size, 40u);
}

TEST_F(SessionTest, AnEventCallbackMayCallSlots) {
  SessionPtr session = demo_session();
  ASSERT_EQ(start_session(session.get()), 0);
  SessionStatus status{};
  // The start value -5 is neither success nor failure, so the 0 checked below proves that the
  // callback ran and its command was accepted.
  std::int32_t command = -5;
  // Unlike a log callback, an event callback can use the session: the warning becomes an event
  // during the tick, and from there both the status and the mute command work.
  recorder.during_event = [&] {
    get_session_status(session.get(), &status);
    command = run_session_command(session.get(), 3, 1);
  };
  runtime_of(*session->runtime).warn("tell the host");
  EXPECT_EQ(tick_session(session.get(), 1.0 / 60), 1);
  EXPECT_EQ(status.size, 40u);
  EXPECT_EQ(status.running, 1u);
  EXPECT_EQ(command, 0);
  EXPECT_TRUE(session->output_mute.load());
}

}  // namespace
}  // namespace corvalen::ios::test
