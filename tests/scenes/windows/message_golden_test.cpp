/*
 * Draws a message window with a face, two dialogue lines and an open choice, and compares the
 * frame with a golden image. The two helpers paint flat-coloured System and FaceSet sheets, which
 * the test encodes as PNGs into a temporary game folder behind the game's file view. The message
 * is then posted and the window updated until its choice cursor appears, and it is drawn after
 * that, so the image shows the fully typed page.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/window/window_skin.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/scene_game.hpp"
#include "scenes/windows/message.hpp"
#include "support/base/golden.hpp"
#include "support/base/temp_dir.hpp"
#include "support/image/png.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::scenes {
namespace {

using corvalen::test::TempDir;

// A System graphic of flat regions: a blue background, a grey frame, a
// yellow cursor and white text colours (the first two rows of cells).
std::vector<std::uint32_t> flat_system_graphic() {
  std::vector<std::uint32_t> pixels(160 * 80, 0xFF000000);
  // Colours keep red in the lowest byte: 0xFF804020 is red 0x20, green 0x40 and blue 0x80. Later
  // fills overwrite earlier ones, so the transparent hole has to come after the grey square it is
  // cut from.
  const auto fill = [&](int x0, int y0, int w, int h, std::uint32_t colour) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x) pixels[static_cast<std::size_t>(y * 160 + x)] = colour;
  };
  fill(0, 0, 32, 32, 0xFF804020);
  fill(32, 0, 32, 32, 0xFFC0C0C0);
  fill(40, 8, 16, 16, 0x00000000);
  fill(64, 0, 64, 32, 0xFF00E0F0);
  fill(0, 48, 160, 32, 0xFFFFFFFF);
  fill(32, 32, 16, 16, 0xFF000000);
  return pixels;
}

// Four faces side by side in red, green, blue and magenta.
std::vector<std::uint32_t> flat_faces() {
  std::vector<std::uint32_t> pixels(192 * 48);
  const std::uint32_t colours[] = {0xFF3030D0, 0xFF30D030, 0xFFD03030, 0xFFD030D0};
  for (std::size_t y = 0; y < 48; ++y)
    for (std::size_t x = 0; x < 192; ++x) pixels[y * 192 + x] = colours[x / 48];
  return pixels;
}

TEST(MessageWindowGoldenTest, FaceOnTheLeftTwoLinesAndAnOpenChoice) {
  // Declared before the game so that it is destroyed after it; the game's file view points into
  // this folder.
  TempDir dir;
  const auto system = corvalen::test::encode_png(corvalen::test::rgba_png(160, 80, flat_system_graphic())).value();
  const auto faces = corvalen::test::encode_png(corvalen::test::rgba_png(192, 48, flat_faces())).value();
  dir.write("game/System/flat.png", std::string(system.begin(), system.end()));
  dir.write("game/FaceSet/flat.png", std::string(faces.begin(), faces.end()));
  test::SceneGame game;
  game.record().file_system.game_view = *game.file_system.root_view.open_archive_view("file://" + (dir / "game"));
  game.database.system.system_name = "flat";
  game.system.message_position = 0;
  game.system.message_prevent_overlap = 0;

  MessageWindow w = MessageWindow::make(game, 0, 160, 320, 80);
  game.system.face_name = "flat";
  game.system.face_id = 1;
  runtime::MessageContent c;
  c.lines = std::vector<std::string>{"Hello there.", "Which way?", "Left", "Right"};
  c.choice_start = 2;
  game.message.set_lines(c, false);
  // The limit of 60 updates turns a cursor that never shows into a failed assertion instead of an
  // endless loop.
  for (int i = 0; i < 60 && w.index < 0; ++i) w.update(game);
  ASSERT_EQ(w.index, 0);
  // The window was made at y 160 but the bitmap below is 80 rows high, so it must have moved to
  // the top to be drawn inside it.
  ASSERT_EQ(w.y, 0);

  auto frame = gfx::Bitmap::create(320, 80, false);
  gfx::draw_window_skin(w, *frame);
  EXPECT_TRUE(corvalen::test::matches_golden_image("scenes", "MessageWindowFaceAndChoice", frame->width(),
                                                   frame->height(), frame->pixels()));
}

}  // namespace
}  // namespace corvalen::scenes
