// The Maniac picture commands through the game-state bridge: string
// pictures, picture geometry and pixels, the edit modes on real images,
// and moves of picture runs.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/bitmap/pixel.hpp"
#include "gfx/image/png.hpp"
#include "interpreter/interpreter_test_helpers.hpp"
#include "interpreter/patch/maniac_files_game.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter::testing {
namespace {

constexpr gfx::Pixel kRed = gfx::rgba(255, 0, 0, 255);

// The whole image gets one colour, so a later change to any pixel stands out. A file put at
// game/Picture/dot.png is then found by show_picture under the name "dot".
void write_png(FilesGame& g, std::string_view path, std::uint32_t width, std::uint32_t height, gfx::Pixel colour) {
  const std::vector<gfx::Pixel> pixels(std::size_t{width} * height, colour);
  const auto png = gfx::encode_png(width, height, pixels, true);
  g.put(path, std::string(png->begin(), png->end()));
}

runtime::ShowPictureParams picture_named(std::string name, std::int32_t x = 0, std::int32_t y = 0,
                                         std::int32_t magnify = 100) {
  runtime::ShowPictureParams params;
  params.name = std::move(name);
  params.x = x;
  params.y = y;
  params.magnify_width = params.magnify_height = magnify;
  return params;
}

// Text with "|" for the separator U+0001 and "^" for U+0002.
std::string parts(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c == '|') c = '\x01';
    if (c == '^') c = '\x02';
  }
  return out;
}

// The id lands in windows.list at index id - 1, so id 2 is checked as windows[1]. Element 18 is
// the width the test reads back as 96.
std::vector<std::int32_t> string_picture_parameters(std::int32_t id) {
  std::vector<std::int32_t> p(23, 0);
  p[1] = id;
  p[4] = 100;
  p[6] = p[7] = p[8] = p[9] = 100;
  p[18] = 96;
  p[19] = 32;
  p[20] = 12;
  return p;
}

// Three updates run four commands and leave the interpreter idle. The two valid ones each add a
// window, and the two malformed ones add none and do not each cost a frame, or a fourth update
// would be needed.
TEST(ManiacStringPicture, ShowsTheWindowAndEndsTheFrame) {
  CoreGame g;
  g.maniac(true);
  g.state().strings.assign(33, "Skin");
  EventScript s;
  s.Maniac_ShowStringPicture(string_picture_parameters(2), parts("|Hello|Window|"));
  // Here "^aA" takes the place of a plain window name. The window ends up with "Skin", the text of
  // string variable 33, while "Font" still arrives as the font name.
  s.Maniac_ShowStringPicture(string_picture_parameters(3), parts("x|Hi^aA|Font"));
  s.Maniac_ShowStringPicture(string_picture_parameters(4), parts("|Hello|Window"));  // two separators
  s.Maniac_ShowStringPicture(string_picture_parameters(5), parts("|Hi^a|F"));       // malformed letters
  g.push(s);
  g.update();
  const auto& windows = g.state().windows.list;
  ASSERT_GE(windows.size(), 2u);
  EXPECT_EQ(windows[1].system_name, "Window");
  ASSERT_EQ(windows[1].texts.size(), 1u);
  EXPECT_EQ(windows[1].texts[0].text, "Hello");
  EXPECT_EQ(windows[1].texts[0].font_name, "");
  EXPECT_EQ(windows[1].width, 96);
  EXPECT_EQ(g.main.stack.back().current_command, 1);  // the frame ended after it
  g.update();
  g.update();
  ASSERT_GE(windows.size(), 3u);
  EXPECT_EQ(windows[2].system_name, "Skin");
  EXPECT_EQ(windows[2].texts[0].font_name, "Font");
  EXPECT_TRUE(g.main.idle());
  EXPECT_EQ(windows.size(), 3u);
}

TEST(ManiacPictureInfo, GeometryAndErasedPictures) {
  FilesGame g;
  write_png(g, "game/Picture/big.png", 48, 48, kRed);
  ASSERT_FALSE(g.bridge.show_picture(1, picture_named("big", 160, 120, 200)));
  // The variables start at -7, so a command that wrote nothing could not pass for one that wrote a
  // result.
  for (std::int32_t id = 20; id < 28; ++id) g.set_var(id, -7);
  g.run(EventScript()
            .Maniac_GetPictureInfo({0, 1, 1, 1, 20, 21, 22, 23})
            .Maniac_GetPictureInfo({0, 0, 2, 1, 24, 25, 26, 27}));
  // The 48 pixel image at 200 percent is 96 wide and high. Centred on (160, 120), its left edge is
  // 160 - 48 = 112 and its top 120 - 48 = 72.
  EXPECT_EQ((std::vector<std::int32_t>{g.var(20), g.var(21), g.var(22), g.var(23)}),
            (std::vector<std::int32_t>{112, 72, 96, 96}));
  // This query leaves out the magnification and gives edges instead of a size: 160 - 24 = 136 and
  // 120 - 24 = 96, then 160 + 24 = 184 and 120 + 24 = 144.
  EXPECT_EQ((std::vector<std::int32_t>{g.var(24), g.var(25), g.var(26), g.var(27)}),
            (std::vector<std::int32_t>{136, 96, 184, 144}));
  // Variables 20 to 23 still hold the first result, so the zeros below must be written by the
  // command for the erased picture.
  g.bridge.erase_picture(1);
  g.run(EventScript().Maniac_GetPictureInfo({0, 0, 0, 1, 20, 21, 22, 23}));
  EXPECT_EQ((std::vector<std::int32_t>{g.var(20), g.var(21), g.var(22), g.var(23)}),
            (std::vector<std::int32_t>{0, 0, 0, 0}));
}

TEST(ManiacEditPicture, TheThreeModesOnRealPixels) {
  struct Case {
    const char* what;
    std::int32_t mode;
    std::int32_t value;
    std::int32_t expected;
  };
  // Colours are alpha, red, green, blue from the top byte down. Blending 0x80FFFFFF over opaque
  // red keeps red at 255 and lifts green and blue from 0 to 128, which is 0x80. The casts keep the
  // bit pattern, since values above 0x7FFFFFFF become negative variables.
  const Case cases[] = {
      {"replace keeps the value's alpha", 0, static_cast<std::int32_t>(0x80FFFFFFu),
       static_cast<std::int32_t>(0x80FFFFFFu)},
      {"opaque", 1, 0x1000FF00, static_cast<std::int32_t>(0xFF00FF00u)},
      {"blend", 2, static_cast<std::int32_t>(0x80FFFFFFu), static_cast<std::int32_t>(0xFFFF8080u)},
      {"blend with alpha 0 keeps the pixel", 2, 0x00FFFFFF, static_cast<std::int32_t>(0xFFFF0000u)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FilesGame g;
    write_png(g, "game/Picture/dot.png", 2, 1, kRed);
    ASSERT_FALSE(g.bridge.show_picture(1, picture_named("dot")));
    g.set_var(10, c.value);
    // The edit touches only the left pixel, with the colour in variable 10. The query then reads
    // both pixels, left into variable 30 and right into 31.
    g.run(EventScript()
              .Maniac_EditPicture({0, 1, 0, 0, 1, 1, 10, c.mode})
              .Maniac_GetPictureInfo({0, 3, 0, 1, 0, 0, 2, 1, 30}));
    EXPECT_EQ(g.var(30), c.expected);
    EXPECT_EQ(g.var(31), static_cast<std::int32_t>(0xFFFF0000u));  // the other pixel stays
  }
}

// While the picture is busy the command stays current and asks again in each update, so two
// updates make two picture_info calls and no edit. Once busy is cleared, the next update performs
// the edit once.
TEST(ManiacEditPicture, ABusyPictureRepeats) {
  InterpreterFixture f;
  f.bridge.settings.maniac = 1;
  f.bridge.picture_answer = PictureInfo{.shown = true, .busy = true};
  f.push(EventScript().Maniac_EditPicture({0, 1, 0, 0, 1, 1, 10, 0}).build());
  f.update();
  f.update();
  EXPECT_EQ(f.index(), 0);
  EXPECT_EQ(f.bridge.call_count("picture_info"), 2u);
  EXPECT_EQ(f.bridge.call_count("edit_picture"), 0u);
  f.bridge.picture_answer.busy = false;
  f.update();
  EXPECT_EQ(f.bridge.call_count("edit_picture"), 1u);
}

TEST(ManiacChangePictureId, RunsMoveWithoutOverwriting) {
  CoreGame g;
  g.maniac(true);
  for (std::int32_t id = 1; id <= 3; ++id) (void)g.bridge.show_picture(id, picture_named("p" + std::to_string(id)));
  // Pictures 1 to 3 move to 2 to 4, so source and target overlap. Copying upwards one at a time
  // would put p1 over p2 before p2 had moved. The vacated id 1 must end up without a name.
  g.run(EventScript().Maniac_ChangePictureId({0, 0, 1, 3, 2, 0}));
  const auto& list = g.state().pictures.list;
  ASSERT_GE(list.size(), 4u);
  EXPECT_EQ(list[0].name, "");
  EXPECT_EQ(list[1].name, "p1");
  EXPECT_EQ(list[2].name, "p2");
  EXPECT_EQ(list[3].name, "p3");
  // A run from ids past the cap, and one of 2^31 pictures, finish at once.
  g.run(EventScript()
            .Maniac_ChangePictureId({1, 0, 9990, INT32_MAX, 1, 0})
            .Maniac_ChangePictureId({2, 0, -5, INT32_MAX, 3, 0}));
  EXPECT_TRUE(g.main.idle());
}

}  // namespace
}  // namespace corvalen::interpreter::testing
