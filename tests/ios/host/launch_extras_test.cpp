/*
 * Checks how launch options given as text become settings. The option parsers turn single words
 * into a value or a refusal. The JSON reader fills a record of optional fields, keeping values as
 * given and refusing wrong types, ranges and repeated fields. The last tests pass such JSON to a
 * runtime, which applies some fields at once in clamped form, keeps the raw record for the start,
 * and changes nothing if any part of the text is bad.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ios/c_api/runtime_fixture.hpp"
#include "ios/host/launch_extras.hpp"
#include "ios/host/option_parsers.hpp"

namespace corvalen::ios::test {
namespace {

TEST(OptionParsers, Flag) {
  struct Case {
    const char* text;
    // 2 means the text is neither yes nor no, which keeps it apart from a plain 0.
    std::uint8_t flag;
  };
  // Case and surrounding blanks do not matter, but the whole word must match: "y", "onn" and "01"
  // are not recognised.
  const std::vector<Case> cases = {
      {"1", 1},   {"on", 1},     {"yes", 1}, {"  TRUE \t", 1}, {"0", 0},  {"off", 0},  {"No", 0},  {"false", 0},
      {"2", 2},   {"", 2},       {"y", 2},   {"onn", 2},       {"t", 2},  {"01", 2},  {"o n", 2},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_option_flag(c.text), c.flag) << '"' << c.text << '"';
}

TEST(OptionParsers, Volume) {
  struct Case {
    const char* text;
    // No value means the text is not a usable number; a number out of range is clamped to 0 to 100
    // instead.
    std::optional<std::int32_t> volume;
  };
  // Fractions are rounded with halves going up: "0.005" is 0.5 percent and gives 1, "0.004" gives
  // 0. A decimal above 1 is a percentage again, so "2.5" gives 3 and not 250.
  const std::vector<Case> cases = {
      // Whole numbers are percentages; anything with a point up to 1 is a
      // fraction of full volume.
      {"1", 1},
      {"1.0", 100},
      {"0.5", 50},
      {"150", 100},
      {"-3", 0},
      {" +42 ", 42},
      {"0", 0},
      {"1.", 100},
      {".25", 25},
      {"0.005", 1},
      {"0.004", 0},
      {"2.5", 3},
      {"50.5", 51},
      {"1e1", 10},
      {"-0.5", 0},
      // Whole numbers keep their low 32 bits; wider ones read as decimals.
      {"4294967297", 1},
      {"-4294967295", 1},
      {"99999999999999999999", 100},
      {"-99999999999999999999", 0},
      // Beyond the double's range: above it is infinite, below it zero.
      {"1e-400", 0},
      {"1e400", std::nullopt},
      {"-1e400", std::nullopt},
      {"0.0000000000000000000000000000001e-300", 0},
      {"inf", std::nullopt},
      {"NaN", std::nullopt},
      {"abc", std::nullopt},
      {"", std::nullopt},
      {"+-5", std::nullopt},
      {"++5", std::nullopt},
      {"1e", std::nullopt},
      {"0x10", std::nullopt},
      {"1,5", std::nullopt},
      {"5 %", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(parse_volume_option(c.text), c.volume) << '"' << c.text << '"';
}

TEST(OptionParsers, Resolution) {
  struct Case {
    const char* text;
    std::optional<std::pair<std::int32_t, std::int32_t>> size;
  };
  // A size may be a name, the number of a preset, or width x height. Each side has to lie within
  // 16 to 4096. 4294967696 is 2^32 + 400 and must be refused; cut to 32 bits it would pass as 400,
  // which is how whole volumes are read.
  const std::vector<Case> cases = {
      {"0", std::pair(320, 240)},          {"Original", std::pair(320, 240)},  {"320x240", std::pair(320, 240)},
      {"1", std::pair(416, 240)},          {"widescreen", std::pair(416, 240)}, {"416X240", std::pair(416, 240)},
      {" ULTRAWIDE ", std::pair(560, 240)}, {"2", std::pair(560, 240)},         {" 400 X 300 ", std::pair(400, 300)},
      {"+400x+300", std::pair(400, 300)},  {"16x4096", std::pair(16, 4096)},   {"15x240", std::nullopt},
      {"400x4097", std::nullopt},          {"-400x300", std::nullopt},         {"400x", std::nullopt},
      {"x300", std::nullopt},              {"400x300x2", std::nullopt},        {"400*300", std::nullopt},
      {"3", std::nullopt},                 {"4294967696x300", std::nullopt},   {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<ScreenSize> size = parse_resolution_option(c.text);
    // Has to be an ASSERT: with a value on one side only, the comparison below would read an empty
    // optional.
    ASSERT_EQ(size.has_value(), c.size.has_value()) << '"' << c.text << '"';
    if (size) {
      EXPECT_EQ(std::pair(size->width, size->height), *c.size) << '"' << c.text << '"';
    }
  }
}

TEST(OptionParsers, SpeedAndFrameRateDisplay) {
  struct Case {
    const char* text;
    std::optional<std::int32_t> value;
  };
  // Speeds are clamped to 2 to 10, and any x at the end is dropped, even two of them. The number
  // must fit 32 signed bits first: -2147483648 is clamped to 2, while 2147483648 is refused.
  const std::vector<Case> speeds = {
      {"4x", 4},           {"+12", 10},         {"-1", 2},           {" 7 ", 7},         {"4xX", 4},
      {"-2147483648", 2},  {"x", std::nullopt}, {"4 x", std::nullopt}, {"5.0", std::nullopt},
      {"2147483648", std::nullopt},             {"", std::nullopt},  {"fast", std::nullopt},
  };
  for (const Case& c : speeds) EXPECT_EQ(parse_speed_option(c.text), c.value) << '"' << c.text << '"';
  // The word list is its own: "yes" is refused here though parse_option_flag takes it.
  const std::vector<Case> modes = {
      {"0", 0}, {"Off", 0}, {"false", 0}, {" 1 ", 1}, {"ON", 1}, {"true", 1}, {"2", 2}, {"overlay", 2},
      {"yes", std::nullopt}, {"3", std::nullopt}, {"", std::nullopt},
  };
  for (const Case& c : modes) EXPECT_EQ(parse_fps_display_option(c.text), c.value) << '"' << c.text << '"';
}

// The values sit at the edges of their types or outside what the display accepts, such as a speed
// of 99. The reader must hand them on unclamped and untrimmed.
TEST(LaunchExtras, ReadsEveryField) {
  const auto read = deserialize_launch_extras(R"( {"start_map_id": 4, "party_x": -2147483648, "party_y": 2147483647,
      "load_game_id": 1, "load_save_slot": 2, "battle_test_troop_id": 3, "battle_test_formation": 4,
      "battle_test_condition": 5, "battle_test_terrain_id": 6, "resolution_width": 4294967295,
      "resolution_height": 0, "fast_forward_speed": 99, "scaling_mode": -1, "show_fps": 9, "test_play": false,
      "rtp_path": " /rtp ", "encoding": "932", "engine_version": "2k3\u00e9"} )");
  ASSERT_TRUE(read.has_value()) << read.error();
  // There are two layers: the outer one is missing on an error, the inner one when the text was
  // blank.
  ASSERT_TRUE(read->has_value());
  const RuntimeLaunchExtras expected{.start_map_id = 4,
                                     .party_x = -2147483647 - 1,
                                     .party_y = 2147483647,
                                     .load_game_id = 1,
                                     .load_save_slot = 2,
                                     .battle_test_troop_id = 3,
                                     .battle_test_formation = 4,
                                     .battle_test_condition = 5,
                                     .battle_test_terrain_id = 6,
                                     .resolution_width = 4294967295u,
                                     .resolution_height = 0u,
                                     .fast_forward_speed = 99,
                                     .scaling_mode = -1,
                                     .show_fps = 9,
                                     .test_play = false,
                                     .rtp_path = " /rtp ",
                                     .encoding = "932",
                                     .engine_version = "2k3\xC3\xA9"};
  EXPECT_EQ(**read, expected);
  // Written back and read again: the same record.
  const auto again = deserialize_launch_extras(serialize_launch_extras(expected));
  ASSERT_TRUE(again.has_value() && again->has_value());
  EXPECT_EQ(**again, expected);
}

// A record with one field set.
template <typename T, typename V>
RuntimeLaunchExtras only(std::optional<T> RuntimeLaunchExtras::*member, V value) {
  RuntimeLaunchExtras extras;
  // The other fields stay empty, so comparing whole records also proves that no second field was
  // filled.
  extras.*member = value;
  return extras;
}

TEST(LaunchExtras, AcceptedShapes) {
  struct Case {
    const char* text;
    RuntimeLaunchExtras extras;
  };
  const std::vector<Case> cases = {
      {"{}", {}},
      {" \n{ } \t", {}},
      {R"({"party_x": null})", {}},
      {R"({"unknown": [1, {"a": [2, null]}], "party_x": 3})", only(&RuntimeLaunchExtras::party_x, 3)},
      {R"({"other": 1, "other": "twice"})", {}},
      {R"({"Party_X": 1})", {}},
      {R"({"resolution_width": -0})", only(&RuntimeLaunchExtras::resolution_width, 0u)},
      {R"({"nested": {"party_x": 1, "party_x": 2}})", {}},
      {R"({"par\u0074y_x": 7})", only(&RuntimeLaunchExtras::party_x, 7)},
  };
  for (const Case& c : cases) {
    const auto read = deserialize_launch_extras(c.text);
    ASSERT_TRUE(read.has_value()) << c.text << ": " << read.error();
    ASSERT_TRUE(read->has_value()) << c.text;
    EXPECT_EQ(**read, c.extras) << c.text;
  }
  // Blank text is a success without a record, which differs from "{}", a record with every field
  // empty. The runtime relies on this to tell "no change" from "clear".
  const auto blank = deserialize_launch_extras(" \t\n ");
  ASSERT_TRUE(blank.has_value());
  EXPECT_FALSE(blank->has_value());
}

TEST(LaunchExtras, Refusals) {
  struct Case {
    std::string text;
    // Searched for as a part, so a case can leave out the position or field name around it.
    std::string error;  // a part of the description
  };
  // The integer cases sit one step outside the 32-bit ranges. 18446744073709551616 is 2^64, too
  // wide for a 64-bit integer, so it is reported as a floating-point number. 1.0 and 1e2 are
  // refused though their values are whole. A field counts as repeated even if its first value was
  // null.
  const std::vector<Case> cases = {
      {R"({"resolution_width": -1})", R"(integer -1, expected u32 for "resolution_width")"},
      {R"({"resolution_height": 4294967296})", R"(integer 4294967296, expected u32 for "resolution_height")"},
      {R"({"party_x": 2147483648})", R"(integer 2147483648, expected i32 for "party_x")"},
      {R"({"party_x": -2147483649})", "expected i32"},
      {R"({"party_x": 18446744073709551616})", R"(floating-point number, expected i32 for "party_x")"},
      {R"({"party_x": 1.0})", "floating-point number, expected i32"},
      {R"({"party_x": 1e2})", "floating-point number, expected i32"},
      {R"({"party_x": "1"})", "string, expected i32"},
      {R"({"party_x": [1]})", "array, expected i32"},
      {R"({"party_x": {}})", "object, expected i32"},
      {R"({"test_play": 1})", "integer 1, expected bool"},
      {R"({"rtp_path": false})", R"(boolean false, expected string for "rtp_path")"},
      {R"({"party_x": 1, "party_x": 2})", R"(duplicate field "party_x")"},
      {R"({"party_x": null, "party_x": 2})", "duplicate field"},
      {"[1, 2]", "invalid type: array, expected struct RuntimeLaunchExtras"},
      {"5", "invalid type: integer 5, expected struct RuntimeLaunchExtras"},
      {"null", "expected struct RuntimeLaunchExtras"},
      {R"("text")", "expected struct RuntimeLaunchExtras"},
      {"{} x", "end of input"},
      {"{}{}", "end of input"},
      {R"({"party_x": 1)", "parse error"},
      {"{'party_x': 1}", "parse error"},
      {R"({"party_x": 1,})", "parse error"},
      {R"({"party_x": 01})", "parse error"},
      {R"({"a": NaN})", "parse error"},
  };
  for (const Case& c : cases) {
    const auto read = deserialize_launch_extras(c.text);
    ASSERT_FALSE(read.has_value()) << c.text;
    EXPECT_NE(read.error().find(c.error), std::string::npos) << c.text << ": " << read.error();
    // The JSON library starts its own messages with this tag; the host should not get to see it.
    EXPECT_EQ(read.error().find("[json.exception"), std::string::npos) << read.error();
  }
}

// At this depth a reader that calls itself for each bracket would run out of stack. The field
// after the deep value shows that reading goes on at the right place.
TEST(LaunchExtras, DeepValuesUnderUnknownKeysAreSkippedWithoutRecursion) {
  constexpr std::size_t kDepth = 200000;
  const std::string deep = R"({"deep": )" + std::string(kDepth, '[') + std::string(kDepth, ']') + R"(, "party_y": 5})";
  const auto read = deserialize_launch_extras(deep);
  ASSERT_TRUE(read.has_value() && read->has_value());
  EXPECT_EQ((*read)->party_y, 5);
}

// Host log lines seen by a runtime's callback.
void collect_log(void* user, std::int32_t level, const char* message) {
  static_cast<std::vector<std::pair<std::int32_t, std::string>>*>(user)->emplace_back(level, message);
}

TEST_F(RuntimeTest, LaunchExtrasActAtOnceAndReplaceTheRecord) {
  RuntimeConfig config = make_config("g", "s");
  // Values from the host's configuration, there to be replaced by the first set of extras.
  config.rtp_path = "/host/rtp";
  config.encoding = "1252";
  HandlePtr handle = create(config);
  HostRuntime& runtime = runtime_of(*handle);
  ASSERT_EQ(qmcorvalen_set_launch_extra(handle.get(), R"({"rtp_path": "  /game/rtp ", "encoding": " 932 ",
      "test_play": true, "fast_forward_speed": 25, "show_fps": 9, "scaling_mode": -4, "start_map_id": 7,
      "engine_version": " 2k3 "})"),
            0);
  EXPECT_EQ(runtime.settings().rtp_path, "/game/rtp");
  EXPECT_EQ(runtime.settings().encoding, "932");
  EXPECT_TRUE(runtime.settings().test_play);
  // Clamped on the way to the display: speed 25 becomes 10, frame-rate mode 9 becomes 2 and
  // scaling -4 becomes 0.
  EXPECT_EQ(runtime.display().fast_forward_speed(), 10);
  EXPECT_EQ(runtime.display().fps_display(), 2);
  EXPECT_EQ(runtime.display().scaling_mode(), 0);
  // The record is kept as given; the start reads it.
  EXPECT_EQ(runtime.extras().show_fps, 9);
  EXPECT_EQ(runtime.extras().rtp_path, "  /game/rtp ");
  const std::vector<std::string> arguments = runtime.start_arguments();
  // Only the end of the list is compared, so arguments from the base configuration can come before
  // it. The engine version is trimmed here, while the record keeps its spaces.
  const std::vector<std::string> tail(arguments.end() - 5, arguments.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"--test-play", "--start-map-id", "7", "--engine", "2k3"}));

  // Blank texts leave the folder and encoding alone; other fields clamp.
  ASSERT_EQ(qmcorvalen_set_launch_extra(handle.get(),
                                        R"({"rtp_path": " ", "encoding": "", "fast_forward_speed": 1,
                                            "show_fps": -1, "scaling_mode": 2, "test_play": false})"),
            0);
  EXPECT_EQ(runtime.settings().rtp_path, "/game/rtp");
  EXPECT_EQ(runtime.settings().encoding, "932");
  EXPECT_FALSE(runtime.settings().test_play);
  // The lower ends: speed 1 becomes 2 and frame-rate mode -1 becomes 0, while scaling 2 is within
  // range and stays.
  EXPECT_EQ(runtime.display().fast_forward_speed(), 2);
  EXPECT_EQ(runtime.display().fps_display(), 0);
  EXPECT_EQ(runtime.display().scaling_mode(), 2);
  // The new record replaces the old one whole, so a field it does not name is empty again and not
  // carried over.
  EXPECT_EQ(runtime.extras().start_map_id, std::nullopt);

  // Only spaces, or no text: nothing changes. An empty object clears the
  // record but not the settings it changed.
  ASSERT_EQ(qmcorvalen_set_launch_extra(handle.get(), R"({"party_x": 3})"), 0);
  EXPECT_EQ(qmcorvalen_set_launch_extra(handle.get(), "   "), 0);
  EXPECT_EQ(qmcorvalen_set_launch_extra(handle.get(), nullptr), 0);
  EXPECT_EQ(runtime.extras().party_x, 3);
  EXPECT_EQ(qmcorvalen_set_launch_extra(handle.get(), "{}"), 0);
  EXPECT_EQ(runtime.extras(), RuntimeLaunchExtras{});
  EXPECT_EQ(runtime.display().scaling_mode(), 2);
}

TEST_F(RuntimeTest, LaunchExtrasReadHostTextAsLossyUtf8) {
  HandlePtr handle = create(make_config("g", "s"));
  // The byte FF can occur nowhere in UTF-8. It is replaced by U+FFFD, the bytes EF BF BD, before
  // the JSON is read; otherwise the whole text would be refused.
  ASSERT_EQ(qmcorvalen_set_launch_extra(handle.get(), "{\"engine_version\": \"a\xFF\"}"), 0);
  EXPECT_EQ(runtime_of(*handle).extras().engine_version, "a\xEF\xBF\xBD");
}

TEST_F(RuntimeTest, BadLaunchExtrasChangeNothingAndReportAnError) {
  std::vector<std::pair<std::int32_t, std::string>> log;
  RuntimeConfig config = make_config("g", "s");
  // Neither the lowest speed nor the 8 sent below, so a change by the refused call would be
  // noticed.
  config.fast_forward_speed = 4;
  HandlePtr handle = create(config, collect_log, &log);
  HostRuntime& runtime = runtime_of(*handle);
  ASSERT_EQ(qmcorvalen_set_launch_extra(handle.get(), R"({"party_x": 1, "rtp_path": "/rtp"})"), 0);
  const RuntimeLaunchExtras stored = runtime.extras();

  // The fields before the fault would change settings if applied.
  EXPECT_EQ(qmcorvalen_set_launch_extra(handle.get(), R"({"fast_forward_speed": 8, "show_fps": 1,
      "rtp_path": "/other", "resolution_width": -1})"),
            -1);
  const std::string error = qmcorvalen_last_error(nullptr);
  EXPECT_TRUE(error.starts_with("Invalid launch extra JSON: ")) << error;
  // One failure is reported in four places with the same text: the thread's last error, the
  // runtime's last error, the log ring and the host's callback.
  EXPECT_EQ(runtime.last_error(), error);
  ASSERT_FALSE(runtime.log_ring().records.empty());
  EXPECT_EQ(runtime.log_ring().records.back().message, error);
  EXPECT_EQ(runtime.log_ring().records.back().kind, 2u);
  // Exactly one line, so the successful call before it logged nothing through the callback.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], std::pair(2, error));
  EXPECT_EQ(runtime.extras(), stored);
  EXPECT_EQ(runtime.display().fast_forward_speed(), 4);
  EXPECT_EQ(runtime.display().fps_display(), 0);
  EXPECT_EQ(runtime.settings().rtp_path, "/rtp");

  EXPECT_EQ(qmcorvalen_set_launch_extra(handle.get(), R"({"party_x": 1, "party_x": 2})"), -1);
  EXPECT_STREQ(qmcorvalen_last_error(nullptr), R"(Invalid launch extra JSON: duplicate field "party_x")");
  EXPECT_EQ(runtime.extras(), stored);
  // A success afterwards leaves the thread's last error alone.
  EXPECT_EQ(qmcorvalen_set_launch_extra(handle.get(), R"({"unknown": [1, 2]})"), 0);
  // A caller therefore has to go by the return value; a text found here may belong to an earlier
  // call.
  EXPECT_STREQ(qmcorvalen_last_error(nullptr), R"(Invalid launch extra JSON: duplicate field "party_x")");
}

TEST_F(RuntimeTest, LaunchExtrasWithoutAUsableRuntime) {
  EXPECT_EQ(qmcorvalen_set_launch_extra(nullptr, "{}"), -1);
  EXPECT_STREQ(qmcorvalen_last_error(nullptr), "qmcorvalen_set_launch_extra: runtime is NULL");
  HandlePtr handle = create(make_config("g", "s"));
  attach_player(*handle);
  // An exception out of a step poisons the runtime's mutex. The tick itself returns -1, and later
  // calls are refused before they touch the record.
  runtime_of(*handle).set_step_hook([] { throw std::runtime_error("step failed"); });
  EXPECT_EQ(qmcorvalen_tick(handle.get(), 1.0 / 60), -1);
  EXPECT_EQ(qmcorvalen_set_launch_extra(handle.get(), R"({"party_x": 1})"), -1);
  EXPECT_STREQ(qmcorvalen_last_error(nullptr), "qmcorvalen_set_launch_extra: runtime mutex poisoned");
  // Still empty, although the JSON that was sent is valid: the refusal came before it was stored.
  EXPECT_EQ(runtime_of(*handle).extras(), RuntimeLaunchExtras{});
}

}  // namespace
}  // namespace corvalen::ios::test
