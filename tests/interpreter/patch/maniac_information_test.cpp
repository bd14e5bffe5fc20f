// Maniac_GetGameInfo, Maniac_GetBattleInfo and Maniac_WritePicture through
// the game-state bridge: the kinds as a table, the rectangle rules, and
// the PNG files the game writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "gfx/bitmap/pixel.hpp"
#include "gfx/image/png.hpp"
#include "interpreter/patch/maniac/information_commands.hpp"
#include "interpreter/patch/maniac_files_game.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/limits.hpp"
#include "runtime/state/game_state.hpp"
#include "support/image/png.hpp"

namespace corvalen::interpreter::testing {
namespace {

// Checks commands that report on the game, by variables or by PNG files. The information tests
// paint a known screen or fill a known record, run a command, and compare the variables it wrote;
// targets are often preset to an odd value so that an untouched variable can be told from a
// written 0. The picture tests use a game with real folders: a small image goes into the game
// folder, the command writes into the save folder, and the result is decoded again and compared
// with the pixels the game holds.
constexpr std::int32_t kWhite = -1;
// In a variable a pixel has alpha in its top byte, then red, green and blue: this one reads
// 0xFFFF0000, and opaque white reads 0xFFFFFFFF, which is -1 as a signed value.
constexpr gfx::Pixel kRed = gfx::rgba(255, 0, 0, 255);

// The screen: opaque black with a white pixel at (0, 0) and a red one at
// (319, 239).
void paint_screen(runtime::GameState& state) {
  // Marking two opposite corners lets the tests notice a wrong origin, a flipped axis or an edge
  // that is off by one.
  auto& frame = state.graphics.frame;
  frame = *gfx::Bitmap::create_filled(320, 240, gfx::rgba(0, 0, 0, 255));
  frame.set_pixel(0, 0, gfx::rgba(255, 255, 255, 255));
  frame.set_pixel(319, 239, kRed);
}

std::vector<std::int32_t> vars(CoreGame& g, std::int32_t first, std::int32_t count) {
  std::vector<std::int32_t> values;
  for (std::int32_t id = first; id < first + count; ++id) values.push_back(g.var(id));
  return values;
}

TEST(ManiacGameInfo, Kinds) {
  struct Case {
    std::string what;
    std::vector<std::int32_t> p;
    std::int32_t first;
    std::vector<std::int32_t> expected;
  };
  // Rectangles are stored row by row. The one at (-1, -1) of size 2 by 2 covers three cells off
  // the screen, stored as 0, and then the white pixel at (0, 0). One that misses the screen
  // entirely stores nothing, so the preset values stay. Without alpha, white is 0xFFFFFF =
  // 16777215.
  const std::vector<Case> cases = {
      {"map size", {0, 0, 50}, 50, {20, 15}},
      {"screen size", {0, 2, 50}, 50, {320, 240}},
      {"pixels half off the screen", {0, 3, 0, -1, -1, 2, 2, 50}, 50, {0, 0, 0, kWhite}},
      {"pixels without alpha", {0, 3, 1, 0, 0, 1, 1, 50}, 50, {16777215}},
      {"the last pixel", {0, 3, 0, 319, 239, 1, 1, 50}, 50, {static_cast<std::int32_t>(0xFFFF0000u)}},
      {"pixels off the screen write nothing", {0, 3, 0, 400, 0, 4, 4, 50}, 50, {-7, -7}},
      {"an empty rectangle writes nothing", {0, 1, 0, 0, 0, 0, 3, 50}, 50, {-7}},
      {"the running frame", {0, 4, 50, 0, 0}, 50, {2, 0, 0, 3, 1}},
      {"a frame below the stack", {0, 4, 50, 0, 1}, 50, {0, 0, 0, 0, 0}},
      {"a negative frame", {0, 4, 50, 0, -1}, 50, {0, 0, 0, 0, 0}},
      {"pan in whole pixels", {0, 8, 50}, 50, {-2, 1}},
      {"shake", {0, 9, 50}, 50, {0, 0}},
      {"music", {0, 10, 1, 50}, 50, {0, 100, 100, 50}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CoreGame g;
    g.maniac(true);
    paint_screen(g.state());
    // Positions are in sixteenths of a pixel: 16 gives 1, while -24 is -1.5 and must come out as
    // -2, so the division may not simply cut toward zero.
    g.state().map.map_info.position_x = -24;
    g.state().map.map_info.position_y = 16;
    // The preset of -7 makes a variable that was skipped differ from one that was set to 0.
    for (std::int32_t id = 50; id < 60; ++id) g.set_var(id, -7);
    g.run(EventScript().Maniac_GetGameInfo(c.p));
    EXPECT_EQ(vars(g, c.first, static_cast<std::int32_t>(c.expected.size())), c.expected);
  }
}

TEST(ManiacGameInfo, HugeRectanglesFinishAtOnce) {
  for (const std::int32_t kind : {1, 3}) {
    SCOPED_TRACE(kind);
    CoreGame g;
    g.maniac(true);
    paint_screen(g.state());
    EventScript s;
    // This rectangle ends just before column and row 0, so it has no cell on the screen or map,
    // however large it is.
    s.Maniac_GetGameInfo({0, kind, 0, -INT32_MAX, -INT32_MAX, INT32_MAX, INT32_MAX, 1});
    // 65536 * 65536 is 2^32, which would wrap to 0 in a 32-bit count. The target is the last id
    // but one, so no more than two cells have a variable to go to.
    s.Maniac_GetGameInfo({0, kind, 0, 0, 0, 65536, 65536, limits::kMaxVariableId - 1});
    set_var(s, 1, 77);
    g.push(s);
    EXPECT_LE(g.run_to_end(g.main, 100), 100);
    // The 77 is set by the script's last command, so it shows that both huge requests came to an
    // end.
    EXPECT_EQ(g.var(1), 77);
    // The second run begins at the screen's (or map's) first cell.
    EXPECT_EQ(g.var(limits::kMaxVariableId - 1), kind == 3 ? kWhite : g.bridge.tiles_at({0, 0, 1, 1}, 0).at(0));
  }
}

TEST(ManiacGameInfo, ThisEventUnderCommonThisEvent) {
  CoreGame g;
  g.maniac(true);
  g.state().game_config.common_this_event.value = true;
  const auto expected = g.bridge.character_sprite_name(5);
  ASSERT_TRUE(expected.has_value());
  // A common event called from map event 5 asks for this event's sprite.
  (void)g.main.push_frame(g.bridge, triggers::kAutorun, FrameKind::MapEvent, EventScript().Wait({0}).build(), 5, 1);
  // Pushed after the map event's frame, this one runs on top of it. The id 10005 stands for this
  // event, which has to be looked up in the frame below, where the event id is 5; the name goes to
  // string 3 and the index to variable 40.
  g.push(EventScript().Maniac_GetGameInfo({0, 7, 3, 40, 1, 10005, 0, 0}));
  g.update();
  EXPECT_EQ(g.state().strings.get(3), expected->name);
  EXPECT_EQ(g.var(40), expected->index);

  // Without the setting nothing is written.
  CoreGame h;
  h.maniac(true);
  (void)h.main.push_frame(h.bridge, triggers::kAutorun, FrameKind::MapEvent, EventScript().Wait({0}).build(), 5, 1);
  h.set_var(40, -3);
  h.push(EventScript().Maniac_GetGameInfo({0, 7, 3, 40, 1, 10005, 0, 0}));
  h.update();
  EXPECT_EQ(h.var(40), -3);
}

TEST(ManiacBattleInfo, RecordsIntoVariables) {
  FakeBridge bridge;
  lcf::Database& database = bridge.database_mut();
  // The database sets how many entries are reported, not the record: 5 states and 2 attributes,
  // although the record lists 3 and 1.
  database.states.resize(5);
  database.attributes.resize(2);
  ActorBattleInfo info;
  info.states = {0, 0, 2};
  info.attribute_shifts = {-1};
  info.x = 30;
  info.y = 40;
  info.can_act = true;
  info.hidden = true;
  // Kinds 1 and 2 start with the count. The missing states follow as 0. Attribute shifts are
  // stored one higher, so -1 becomes 0 and the missing second shift, taken as 0, becomes 1.
  const std::map<std::int32_t, std::vector<std::int32_t>> expected = {
      {0, {0, 0, 0, 0}},
      {1, {5, 0, 0, 2, 0, 0}},
      {2, {2, 0, 1}},
      {3, {30, 40, 1, 0, 0, 0}},
  };
  for (const auto& [what, values] : expected) {
    // The kinds share the ids from 10 on, so values left by the previous round could hide one that
    // was not written.
    bridge.variables = {};
    maniac::store_battle_info_variables(what, 10, bridge, info);
    std::vector<std::int32_t> written;
    for (std::int32_t id = 10; id < 10 + static_cast<std::int32_t>(values.size()); ++id)
      written.push_back(bridge.variables.get(id));
    EXPECT_EQ(written, values) << what;
  }
}

TEST(ManiacBattleInfo, PartyCounts) {
  CoreGame g;
  g.maniac(true);
  const auto party = g.bridge.party_member_ids();
  // With at least one member the expected count differs from the 0 that an unset variable gives.
  ASSERT_GE(party.size(), 1u);
  g.run(EventScript().Maniac_GetBattleInfo({2, 0, 0, 0, 60}).Maniac_GetBattleInfo({2, 7, 0, 0, 61}));
  EXPECT_EQ(g.var(60), static_cast<std::int32_t>(party.size()));
  EXPECT_EQ(g.var(61), 0);
}

// --- WritePicture ---------------------------------------------------------------

struct PictureFiles : FilesGame {
  PictureFiles() {
    paint_screen(state());
    // The second pixel is half transparent in the file, so the image used as source is not the
    // same as a plain opaque one.
    const std::vector<gfx::Pixel> pixels = {kRed, gfx::rgba(0, 0, 255, 128)};
    const auto png = gfx::encode_png(2, 1, pixels, true);
    // put() also makes the file views forget their listings, so the game can find the new image.
    put("game/Picture/dot.png", std::string(png->begin(), png->end()));
  }
  std::vector<std::uint8_t> bytes(std::string_view name) {
    const std::string read = dir.read(std::string("save/") + std::string(name));
    return {read.begin(), read.end()};
  }
  gfx::DecodedImage written(std::string_view name) {
    auto decoded = gfx::decode_png(bytes(name), false);
    EXPECT_TRUE(decoded.has_value()) << name;
    // A file that does not decode gives an empty image after the failed check, so the test goes on
    // to its other comparisons.
    return decoded ? std::move(*decoded) : gfx::DecodedImage{};
  }
  // Uses the test decoder because it reports the colour type stored in the file. On failure it
  // returns Grey, which matches neither type the tests expect.
  test::PngColour colour_type(std::string_view name) {
    const auto stored = test::decode_png(bytes(name));
    EXPECT_TRUE(stored.has_value()) << name;
    return stored ? stored->colour : test::PngColour::Grey;
  }
};

TEST(ManiacWritePicture, TheScreenAndAPictureDecodeAsShown) {
  PictureFiles g;
  runtime::ShowPictureParams shown;
  shown.name = "dot";
  (void)g.bridge.show_picture(1, shown);
  EventScript s;
  // The second value picks the source, 0 for the screen and 1 for the picture whose id comes
  // third. A name that already ends in .PNG is kept, and the others get .png added.
  s.Maniac_WritePicture({0, 0, 0, 0, 0}, "Shot.PNG");
  s.Maniac_WritePicture({0, 1, 1, 0, 0}, "dot");
  s.Maniac_WritePicture({0, 1, 1, 0, 2}, "dot_rgb");
  s.Maniac_WritePicture({0, 1, 2, 0, 0}, "absent");  // picture 2 is not shown
  g.run(s);
  EXPECT_EQ(g.dir.names("save"), (std::vector<std::string>{"Shot.PNG", "dot.png", "dot_rgb.png"}));
  const auto screen = g.written("Shot.PNG");
  const auto frame = g.state().graphics.frame.pixels();
  EXPECT_EQ(screen.pixels, std::vector<gfx::Pixel>(frame.begin(), frame.end()));
  // The picture's image as the game loaded it, in four channels or, with
  // bit 1, in three.
  const auto image = g.state().graphics.image_cache.load_picture(g.state().file_system, "dot", false);
  ASSERT_TRUE(image.has_value());
  const auto shown_pixels = (*image)->pixels();
  EXPECT_EQ(g.written("dot.png").pixels, std::vector<gfx::Pixel>(shown_pixels.begin(), shown_pixels.end()));
  EXPECT_EQ(g.written("dot_rgb.png").pixels, std::vector<gfx::Pixel>(shown_pixels.begin(), shown_pixels.end()));
  // Both files passed the same pixel comparison, so the stored colour type is what tells four
  // channels from three.
  EXPECT_EQ(g.colour_type("dot.png"), test::PngColour::Rgba);
  EXPECT_EQ(g.colour_type("dot_rgb.png"), test::PngColour::Rgb);
}

TEST(ManiacWritePicture, HostileNamesWriteNothing) {
  PictureFiles g;
  EventScript s;
  // The names cover steps to the parent folder with either slash, one hidden behind a subfolder,
  // absolute paths, a drive letter and a URL scheme.
  for (const char* name : {"../escape", "..\\escape", "/tmp/x", "sub/../../y", "C:\\x", "file:///x"})
    s.Maniac_WritePicture({0, 0, 0, 0, 0}, name);
  g.run(s);
  EXPECT_TRUE(g.dir.names("save").empty());
  // "../escape" seen from the save folder would land here, in the root of the temporary directory.
  EXPECT_FALSE(g.dir.exists("escape.png"));
}

TEST(ManiacWritePicture, NothingWithoutManiac) {
  PictureFiles g;
  g.maniac(false);
  g.run(EventScript().Maniac_WritePicture({0, 0, 0, 0, 0}, "shot"));
  EXPECT_TRUE(g.dir.names("save").empty());
}

}  // namespace
}  // namespace corvalen::interpreter::testing
