// ShowPicture, MovePicture and ErasePicture: the layouts of the engines,
// the extended layout, Maniac and picture pointers as tables of commands
// against the requests the fake bridge captures; then pointers and ranges
// through the game-state bridge.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/interpreter_test_helpers.hpp"
#include "interpreter/screen_test_helpers.hpp"
#include "lcf/limits.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter::testing {
namespace {

// The smallest value, used as the dividend of the saturation case below, where dividing it by -1
// gives 2^31, one more than kMax can hold.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

using Changes = std::vector<std::pair<std::size_t, std::int32_t>>;
using Values = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The base parameters cut or padded with zeros to `count`, then changed.
std::vector<std::int32_t> parameters_of(std::vector<std::int32_t> base, std::size_t count, const Changes& changes) {
  // The base is taken by value, so cutting or padding here leaves the shared constants alone.
  // Resizing comes before the changes so that a change can reach a parameter that exists through
  // padding alone, such as p17 of a 15-number base.
  base.resize(count, 0);
  // The checked access throws for an index at or beyond the count, so a mistyped table row fails
  // its test instead of writing outside the list. If an index is named twice, the later value
  // stays.
  for (const auto& [at, value] : changes) base.at(at) = value;
  return base;
}

// One command of a layout table: the engine and Maniac setting, the base
// parameters cut or padded to `count` (0 keeps them) and changed, the
// variables and string variables set before, and the picture expected
// with the changes to the base request (none: nothing shown or moved).
// Two records of the same form, one per request (as a class template the
// tables trip an internal error of g++ 12).
#define CORVALEN_LAYOUT_CASE(Case, Params)               \
  struct Case {                                           \
    std::string name{};                                   \
    std::uint32_t engine = kRpg2003;                      \
    std::int32_t maniac = 0;                              \
    std::size_t count = 0;                                \
    Changes changes{};                                    \
    Values variables{};                                   \
    std::optional<std::int32_t> id = 1;                   \
    std::function<void(Params&)> expect{};                \
    std::map<std::int32_t, std::string> strings{};        \
  }
// Table rows are positional braces, so the field order in the macro is part of each row; a field
// inserted in the middle would shift the values after it. The strings come last because few rows
// need them. The default id of 1 matches p0 of both base lists.
CORVALEN_LAYOUT_CASE(ShowCase, runtime::ShowPictureParams);
CORVALEN_LAYOUT_CASE(MoveCase, runtime::MovePictureParams);
#undef CORVALEN_LAYOUT_CASE

// Runs each case on a fresh fake and compares the request it captured.
template <class Case, class Params>
void check_layouts(CommandKind kind, const std::vector<std::int32_t>& base, const Params& base_expected,
                   std::vector<std::pair<std::int32_t, Params>> FakeBridge::*captured,
                   const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture per case keeps variables, settings and captured requests of one row out of the
    // next. The engine, settings and variables are then filled in before the update that runs the
    // command.
    InterpreterFixture fx;
    fx.bridge.engine_flags = c.engine;
    fx.bridge.settings.maniac = c.maniac;
    for (const auto& [id, value] : c.variables) fx.bridge.variables.set(id, value);
    for (const auto& [id, text] : c.strings) fx.bridge.string_vars[id] = text;
    const auto count = c.count == 0 ? base.size() : c.count;
    // The name ends in four digits so that rows with a picture number show the replacement: 12
    // turns Pic0000 into Pic0012.
    fx.push(EventScript().add(kind, parameters_of(base, count, c.changes), "Pic0000").build());
    fx.update();

    // The member pointer selects which capture list of the fake is checked, so shows and moves
    // share this one function.
    const auto& requests = fx.bridge.*captured;
    // This has to be an assertion that stops: the comparisons below index the first request. A
    // failure leaves the function, so the later rows of the same table are not run.
    ASSERT_EQ(requests.size(), c.id ? 1u : 0u);
    if (!c.id) continue;
    // Each row edits its own copy of the base request, so a row states just its differences and
    // cannot affect the next one.
    auto expected = base_expected;
    if (c.expect) c.expect(expected);
    EXPECT_EQ(requests[0].first, *c.id);
    EXPECT_EQ(requests[0].second, expected);
  }
}

// Picture 1 at (160, 120), magnified 100 %, 10 % transparent on top and
// 20 % below, red tone 90, with its transparent colour.
const std::vector<std::int32_t> kShowBase = {1, 0, 160, 120, 0, 100, 10, 1, 90, 100, 100, 100, 0, 0, 20};
// The length of kShowBase. Rows that name it behave like rows with a count of 0; it is written out
// because the fields after it are positional.
constexpr std::size_t kShowCount = 15;

// Fields not named here keep the defaults of the struct, and the whole struct is compared, so a
// command that fills an extra field fails too. The extended rows below set map_layer and flags
// themselves because there p27 and p29 are read, even when they are padding zeros.
runtime::ShowPictureParams show_base_expected() {
  return {.name = "Pic0000",
          .x = 160,
          .y = 120,
          .magnify_width = 100,
          .magnify_height = 100,
          .top_trans = 10,
          .bottom_trans = 20,
          .red = 90,
          .use_transparent_color = true};
}

// The same numbers mean different things by engine and count. With 14 parameters the bottom
// transparency is the top's 10 on 2003, but 0 on 2000 and English 2003. From p17 on, the extended
// fields count for English 2003 and Maniac, while plain 2003 ignores them.
TEST(PictureCommands, ShowPictureLayouts) {
  using P = runtime::ShowPictureParams;
  const std::vector<ShowCase> cases = {
      {"2003 with 15 parameters"},
      {"2000 with 14 parameters has no bottom transparency", kRpg2000, 0, 14, {}, {}, 1,
       [](P& e) { e.bottom_trans = 0; }},
      {"2003 with 14 parameters: bottom as top", kRpg2003, 0, 14, {}, {}, 1, [](P& e) { e.bottom_trans = 10; }},
      {"English 2003 with 14 parameters has no bottom transparency", kEnglish2003, 0, 14, {}, {}, 1,
       [](P& e) { e.bottom_trans = 0; }},
      {"Maniac reads the low bytes of the position mode and bottom", kRpg2003, 3, kShowCount,
       {{1, 0x0301}, {14, 0x1250}}, {{160, 33}, {120, 44}}, 1,
       [](P& e) {
         // The low byte of 0x0301 is 1, the mode that takes the position from variables: p2 = 160
         // and p3 = 120 name the variables holding 33 and 44.
         e.x = 33;
         e.y = 44;
         // The low byte of 0x1250. The 0x12 above it changes nothing in this layout of 15
         // parameters; the extended layout below reads that byte.
         e.bottom_trans = 0x50;
       }},
      {"without Maniac a large position mode is undefined", kRpg2003, 0, kShowCount, {{1, 0x0301}}, {}, 1,
       [](P& e) { e.x = e.y = -1; }},
      {"English 2003 extended layout", kEnglish2003, 0, 30,
       {{17, 1}, {18, 2}, {19, 20}, {20, 1}, {21, 1}, {22, 4}, {23, 2}, {24, 2}, {25, 8}, {26, 1}, {27, 5}, {28, 3},
        {29, 2}},
       {{1, 9}, {20, 12}, {100, 150}, {10, 40}}, 9,
       [](P& e) {
         // p17 = 1 takes the id from variable 1, giving 9. p19 names variable 20, whose value 12
         // replaces the end of Pic0000.
         e.name = "Pic0012";
         // p20 = 1 turns p5 = 100 from a percentage into variable 100, which holds 150, for width
         // and height alike. p21 = 1 does the same for p6: variable 10 gives a top transparency of
         // 40, while the bottom stays at 20 from p14.
         e.magnify_width = e.magnify_height = 150;
         e.top_trans = 40;
         // The sheet comes from p22 to p26: 4 columns, 2 rows, then p24 = 2 makes p25 = 8 a speed,
         // and p26 = 1 plays it once. p27 to p29 give the two layers and the flags.
         e.spritesheet_cols = 4;
         e.spritesheet_rows = 2;
         e.spritesheet_speed = 8;
         e.spritesheet_play_once = true;
         e.map_layer = 5;
         e.battle_layer = 3;
         e.flags = 2;
       }},
      {"extended sheet frame from a variable", kEnglish2003, 0, 30, {{22, 3}, {23, 3}, {24, 1}, {25, 30}}, {{30, 5}},
       1,
       [](P& e) {
         e.spritesheet_cols = e.spritesheet_rows = 3;
         // With p24 = 1, p25 names a variable instead of a speed. Variable 30 holds 5, counted
         // from 1, and the request counts frames from 0, hence 4.
         e.spritesheet_frame = 4;
         e.map_layer = 0;
         e.flags = 0;
       }},
      {"a height of its own needs Maniac", kEnglish2003, 0, 32, {{20, 0x20}, {31, 60}}, {{60, 250}}, 1,
       [](P& e) {
         // No height is expected here although p20 and p31 ask for 250 through variable 60: the
         // same pair sets the height in the Maniac extended row below.
         e.map_layer = 0;
         e.flags = 0;
       }},
      {"extended layout ignored by 2003 without the extensions", kRpg2003, 0, 30, {{17, 1}, {22, 4}}, {{1, 9}}, 1},
      {"extended id with an undefined mode shows nothing", kEnglish2003, 0, 30, {{17, 7}}, {}, std::nullopt},
      {"Maniac extended layout", kRpg2003, 3, 32,
       {{17, 0x1101}, {30, 3}, {14, 0x1220}, {1, 0x0200}, {12, 3}, {13, 90}, {15, 4}, {20, 0x20}, {31, 60}},
       {{1, 6}, {90, 20}, {100, 30}, {60, 250}}, 6,
       [](P& e) {
         // The name comes from string variable 3, named by p30, and replaces the command's own
         // text.
         e.name = "Face0000";
         // The mode word 0x1101 makes the tone parameters name variables: p8 = 90 reads 20 for
         // red, and p9 to p11 = 100 read 30 for the other three. Its low byte 1 takes the id from
         // variable 1, giving 6.
         e.red = 20;
         e.green = e.blue = e.saturation = 30;
         e.bottom_trans = 0x20;
         // p14 = 0x1220 packs three values: the low byte 0x20 is the bottom transparency, the
         // digit 2 above it the blend mode, and the 0x1000 bit the horizontal flip. The origin 2
         // sits in the second byte of p1 in the same way.
         e.blend_mode = 2;
         e.flip_x = true;
         e.origin = 2;
         e.effect = 3;
         // The angle is p13 over p15: 90 / 4 is cut to 22. p16 is 0, so 90 is the number itself,
         // not variable 90, which the tone reads in this same row.
         e.effect_power = 22;
         // The second hex digit of p20 = 0x20 gives the height a mode of its own, with p31 naming
         // variable 60. The first digit is 0, so the width stays at the plain 100.
         e.magnify_height = 250;
         e.map_layer = 0;
         e.flags = 0;
       },
       {{3, "Face0000"}}},
      {"Maniac fixed angle saturates", kRpg2003, 3, 30, {{12, 3}, {13, 70}, {15, -1}, {16, 1}}, {{70, kMin}}, 1,
       [](P& e) {
         e.effect = 3;
         // p16 = 1 makes p13 a variable, here the smallest 32-bit value. Divided by -1 it would be
         // 2147483648, so the result must stop at 2147483647 instead of overflowing.
         e.effect_power = kMax;
         e.map_layer = 0;
         e.flags = 0;
       }},
      {"Maniac fixed angle over 0 divides by 1", kRpg2003, 3, 30, {{12, 3}, {13, 45}}, {}, 1,
       [](P& e) {
         e.effect = 3;
         // p15 is a padding zero here, so the divisor becomes 1 and the 45 passes through.
         e.effect_power = 45;
         e.map_layer = 0;
         e.flags = 0;
       }},
      {"pointer 10003 to picture 7", kRpg2003, 0, kShowCount, {{0, 10003}}, {{3, 7}}, 7},
      {"pointer 10003 to 0 keeps an id beyond the pictures", kRpg2003, 0, kShowCount, {{0, 10003}}, {},
       std::nullopt},
      {"pointer 50002 names the file", kRpg2003, 0, kShowCount, {{0, 50002}}, {{3, 12}, {2, 5}}, 5,
       [](P& e) { e.name = "Pic0012"; }},
      {"pointer 50002 with a negative number keeps the name", kRpg2003, 0, kShowCount, {{0, 50002}},
       {{3, -1}, {2, 5}}, 5},
      {"value pointers", kRpg2003, 0, kShowCount, {{5, 10005}, {6, 10006}, {14, 10007}},
       {{5, 300}, {6, 50}, {7, 60}}, 1,
       [](P& e) {
         // A value of 10000 + n reads variable n: 10005 gives 300, 10006 gives 50 and 10007 gives
         // 60.
         e.magnify_width = e.magnify_height = 300;
         e.top_trans = 50;
         e.bottom_trans = 60;
       }},
      {"clamps", kRpg2003, 0, kShowCount, {{5, 3000}, {6, -5}, {14, 101}}, {}, 1,
       [](P& e) {
         e.magnify_width = e.magnify_height = 2000;
         e.top_trans = 0;
         e.bottom_trans = 100;
       }},
      {"clamps keep their bounds", kRpg2003, 0, kShowCount, {{5, 2000}, {6, 100}, {14, 0}}, {}, 1,
       [](P& e) {
         // The limits themselves are valid: 2000, 100 and 0 come through unchanged, which would
         // catch a comparison that is off by one.
         e.magnify_width = e.magnify_height = 2000;
         e.top_trans = 100;
         e.bottom_trans = 0;
       }},
      {"id 0 shows nothing", kRpg2003, 0, kShowCount, {{0, 0}}, {}, std::nullopt},
  };
  check_layouts(CommandKind::ShowPicture, kShowBase, show_base_expected(), &FakeBridge::shown_pictures, cases);
}

// Picture 1 to (160, 120) over half a second, magnified 100 %, 10 %
// transparent, red tone 90, without waiting.
const std::vector<std::int32_t> kMoveBase = {1, 0, 160, 120, 0, 100, 10, 0, 90, 100, 100, 100, 0, 0, 5, 0};
constexpr std::size_t kMoveCount = 16;

// With 16 parameters there is no bottom value, so it repeats the top's 10. Plain 2003 takes it
// from p16 when a 17th parameter is present.
runtime::MovePictureParams move_base_expected() {
  return {.x = 160,
          .y = 120,
          .magnify_width = 100,
          .magnify_height = 100,
          .top_trans = 10,
          .bottom_trans = 10,
          .red = 90,
          .duration = 5};
}

TEST(PictureCommands, MovePictureLayouts) {
  using P = runtime::MovePictureParams;
  const std::vector<MoveCase> cases = {
      {"2003 with 16 parameters: bottom as top"},
      {"2003 with 17 parameters: bottom from p16", kRpg2003, 0, 17, {{16, 30}}, {}, 1,
       [](P& e) { e.bottom_trans = 30; }},
      {"2000 with 17 parameters: bottom as top", kRpg2000, 0, 17, {{16, 30}}},
      {"English 2003 with 17 parameters: bottom as top", kEnglish2003, 0, 17, {{16, 30}}},
      {"English 2003 extended layout", kEnglish2003, 0, 22, {{17, 1}, {18, 7}, {20, 1}, {21, 1}},
       {{1, 4}, {100, 150}, {10, 40}}, 4,
       [](P& e) {
         e.magnify_width = e.magnify_height = 150;
         // The bottom follows the variable's 40 rather than the raw p6. The row's p18 = 7 has no
         // effect on this engine, whereas the Maniac extended row uses p18 for the height.
         e.top_trans = e.bottom_trans = 40;
       }},
      {"Maniac with 17 parameters", kRpg2003, 3, 17, {{16, 0x2300}, {1, 0x0500}, {12, 3}, {13, 90}, {4, 0x10}, {7, 9}},
       {{9, 3}}, 1,
       [](P& e) {
         // In p16 = 0x2300 the digit 3 is the blend mode and the 0x2000 bit the vertical flip; the
         // origin 5 is the second byte of p1. The bottom transparency still follows the top,
         // unlike on plain 2003 with 17 parameters.
         e.blend_mode = 3;
         e.flip_y = true;
         e.origin = 5;
         e.effect = 3;
         // A move has its divisor in p7, and p4 = 0x10 makes that a variable: variable 9 holds 3,
         // and 90 / 3 = 30.
         e.effect_power = 30;
       }},
      {"Maniac extended layout", kRpg2003, 3, 22, {{17, 0x1101}, {20, 0x20}, {18, 60}},
       {{1, 4}, {5, -30}, {90, 20}, {100, 30}, {60, 250}}, 4,
       [](P& e) {
         // The 0x0100 digit of the mode word takes the duration from variable 5. The next row
         // keeps that digit but drops the 0x1000 one: its duration still comes from the variable,
         // while red stays at 90.
         e.duration = -30;
         e.red = 20;
         e.green = e.blue = e.saturation = 30;
         e.magnify_height = 250;
       }},
      {"Maniac extended tone modes need a mode word of 4096", kRpg2003, 3, 22, {{17, 0x0101}},
       {{1, 4}, {5, 7}, {90, 20}}, 4, [](P& e) { e.duration = 7; }},
      {"pointers", kRpg2003, 0, kMoveCount, {{0, 50002}, {5, 10011}, {6, 10012}, {14, 10013}},
       {{2, 5}, {11, 300}, {12, 50}, {13, 80}}, 5,
       [](P& e) {
         e.magnify_width = e.magnify_height = 300;
         e.top_trans = e.bottom_trans = 50;
         e.duration = 80;
       }},
      {"pointer 10003 to 0 moves nothing", kRpg2003, 0, kMoveCount, {{0, 10003}}, {}, std::nullopt},
      {"Maniac keeps a negative duration", kRpg2003, 3, kMoveCount, {{14, -30}}, {}, 1,
       [](P& e) { e.duration = -30; }},
      {"a negative duration becomes 0 without Maniac", kRpg2003, 0, kMoveCount, {{14, -30}}, {}, 1,
       [](P& e) { e.duration = 0; }},
      {"Maniac limits the duration", kRpg2003, 3, kMoveCount, {{14, -20000}}, {}, 1,
       [](P& e) { e.duration = -10000; }},
      {"clamps", kRpg2003, 0, kMoveCount, {{5, 3000}, {6, 101}}, {}, 1,
       [](P& e) {
         e.magnify_width = e.magnify_height = 2000;
         e.top_trans = e.bottom_trans = 100;
       }},
  };
  check_layouts(CommandKind::MovePicture, kMoveBase, move_base_expected(), &FakeBridge::moved_pictures, cases);
}

// Each row states the parameters that decide the wait and the frames it must last. A duration
// counts tenths of a second at 6 frames each, so 5 gives 30; under Maniac a negative one counts
// frames directly, so -30 gives 30 as well.
struct MoveWaitCase {
  std::string name{};
  std::int32_t maniac = 0;
  std::int32_t id = 1;
  std::int32_t duration = 0;
  std::int32_t wait = 0;
  std::int32_t frames = 0;
};

TEST(PictureCommands, MovePictureWaits) {
  const std::vector<MoveWaitCase> cases = {
      {"half a second", 0, 1, 5, 1, 30},
      {"duration 0 waits a frame", 0, 1, 0, 1, 1},
      {"no wait flag", 0, 1, 5, 0, 0},
      {"Maniac frames", 3, 1, -30, 1, 30},
      {"a negative duration without Maniac", 0, 1, -30, 1, 1},
      {"Maniac reads only bit 0 of the wait", 3, 1, 5, 2, 0},
      {"without Maniac any wait value", 0, 1, 5, 2, 30},
      {"an id of 0 still waits", 0, 0, 5, 1, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeBridge bridge;
    bridge.settings.maniac = c.maniac;
    // The main interpreter, as opposed to a parallel one, which is built with false.
    Interpreter interpreter(true);
    const auto parameters = parameters_of(kMoveBase, kMoveCount, {{0, c.id}, {14, c.duration}, {15, c.wait}});
    EXPECT_EQ(frames_waited(interpreter, bridge, EventScript().MovePicture(parameters)), c.frames);
  }
}

// When the bridge wants a pause after a picture command, the command still counts as done: the
// index has moved on when the update ends, so resuming does not show the picture again. The
// setting stays on, so the move yields too and the marker is set in the third update.
TEST(PictureCommands, ABridgeThatAsksToWaitEndsTheUpdate) {
  InterpreterFixture fx;
  fx.bridge.picture_yields = true;
  fx.push(EventScript()
              .ShowPicture(kShowBase, "Pic0000")
              .MovePicture(kMoveBase)
              .ControlVars({0, kDoneMarker, kDoneMarker, 0, 0, 1})
              .build());
  fx.update();
  EXPECT_TRUE(std::holds_alternative<requests::Yield>(fx.interpreter.request));
  EXPECT_EQ(fx.index(), 1);
  fx.update();
  EXPECT_EQ(fx.index(), 2);
  fx.update();
  EXPECT_EQ(fx.bridge.variables.get(kDoneMarker), 1);
}

// The erased ids are compared in the order the bridge received them. English 2003 is the default
// engine because plain 2003 reads p0 alone.
struct EraseCase {
  std::string name{};
  std::vector<std::int32_t> parameters{};
  std::int32_t maniac = 0;
  std::uint32_t engine = kEnglish2003;
  std::vector<std::int32_t> erased{};
  bool erase_all = false;
};

// Both ends are included, so ids(3, 5) is 3, 4, 5. The last id may not lie more than one below the
// first, or the size turns negative and converts to a huge count.
std::vector<std::int32_t> ids(std::int32_t first, std::int32_t last) {
  std::vector<std::int32_t> all(static_cast<std::size_t>(last - first + 1));
  std::iota(all.begin(), all.end(), first);
  return all;
}

// p1 is the mode. Mode 1 reads the id from a variable, mode 2 erases p0 to p2 and skips ids below
// 1, mode 3 takes both ends from variables, and mode 4 goes through two variables. An explicit
// mode 0 uses 10003 as a plain id, while the command with one parameter treats it as a pointer.
TEST(PictureCommands, ErasePictureModes) {
  const std::vector<EraseCase> cases = {
      {"one id", {4}, 0, kEnglish2003, {4}},
      {"one id through a pointer", {10003}, 0, kEnglish2003, {7}},
      {"without the extensions p1 is not read", {3, 2, 5}, 0, kRpg2003, {3}},
      {"mode 0 takes no pointer", {10003, 0}, 0, kEnglish2003, {}},
      {"mode 1", {3, 1}, 0, kEnglish2003, {7}},
      {"mode 2 upward", {-2, 2, 2}, 0, kEnglish2003, {1, 2}},
      {"mode 2 from above the end", {5, 2, 3}, 0, kEnglish2003, {}},
      {"mode 2 with two parameters ends at 0", {1, 2}, 0, kEnglish2003, {}},
      {"mode 2 to 2^31 stops at the last picture", {9990, 2, kMax}, 0, kEnglish2003,
       ids(9990, limits::kMaxPictureId)},
      {"mode 3", {3, 3, 4}, 3, kEnglish2003, {7, 8}},
      {"mode 3 without Maniac", {3, 3, 4}, 0, kEnglish2003, {}},
      {"mode 4", {5, 4}, 3, kEnglish2003, {8}},
      {"mode 5", {0, 5}, 3, kEnglish2003, {}, true},
      {"mode 5 without Maniac", {0, 5}, 0, kEnglish2003, {}},
      {"another mode", {3, 6, 9}, 3, kEnglish2003, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    InterpreterFixture fx;
    fx.bridge.engine_flags = c.engine;
    fx.bridge.settings.maniac = c.maniac;
    // 3 -> 7, 4 -> 8, 5 -> 4 -> 8.
    fx.bridge.variables.set(3, 7);
    fx.bridge.variables.set(4, 8);
    fx.bridge.variables.set(5, 4);
    fx.push(EventScript().ErasePicture(c.parameters).build());
    fx.update();
    EXPECT_EQ(fx.bridge.erased_pictures, c.erased);
    // Mode 5 must reach the bridge as one call of its own and leave the id list empty, not arrive
    // as a long run of single ids.
    EXPECT_EQ(fx.bridge.call_count("erase_all_pictures"), c.erase_all ? 1u : 0u);
  }
}

// --- Through the game-state bridge -----------------------------------------

class PictureStateTest : public StateGameTest {
 protected:
  // Ids start at 1 and the list at 0. The checked access throws for an id the list has not grown
  // to, and for id 0, which wraps to a huge index.
  const std::string& name_of(std::int32_t id) {
    return state().pictures.list.at(static_cast<std::size_t>(id) - 1).name;
  }
};

TEST_F(PictureStateTest, PointersNameAndPlacePictures) {
  // 50000 itself takes its id from variable 40000 and keeps its name;
  // above it the number comes first, then the id.
  state().variables.set(40000, 9);
  // For 50002, variable 3 supplies the number 12 and variable 2 the id 5, so the second command
  // shows picture 5 as Face0012.
  state().variables.set(3, 12);
  state().variables.set(2, 5);
  run(EventScript()
          .ShowPicture(parameters_of(kShowBase, kShowCount, {{0, 50000}}), "Face0000")
          .ShowPicture(parameters_of(kShowBase, kShowCount, {{0, 50002}}), "Face0000"));
  EXPECT_EQ(name_of(9), "Face0000");
  EXPECT_EQ(name_of(5), "Face0012");
}

TEST_F(PictureStateTest, AnOpenRangeErasesThePicturesThatExist) {
  // The erase below needs the mode in p1, which plain 2003 does not read; there it would erase
  // picture 1 and leave 3 and 7 in place.
  state().engine_flags = runtime::engine_flags::kRpg2003 | runtime::engine_flags::kUpdatedRelease |
                         runtime::engine_flags::kEnglishRelease;
  run(EventScript()
          .ShowPicture(parameters_of(kShowBase, kShowCount, {{0, 3}}), "A")
          .ShowPicture(parameters_of(kShowBase, kShowCount, {{0, 7}}), "B")
          .ErasePicture({1, 2, kMax}));
  // The list grew to the highest id shown, 7. A range up to 2^31 - 1 must not enlarge it, and the
  // erased pictures stay in the list with an empty name.
  EXPECT_EQ(state().pictures.list.size(), 7u);
  EXPECT_EQ(name_of(3), "");
  EXPECT_EQ(name_of(7), "");
  EXPECT_TRUE(interpreter.idle());
}

}  // namespace
}  // namespace corvalen::interpreter::testing
