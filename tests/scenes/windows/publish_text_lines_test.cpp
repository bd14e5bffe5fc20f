/*
 * Checks which drawn text runs a Window publishes as layout blocks, how they are numbered and
 * where they sit on the screen. Nothing is published while the window is opening; after that, runs
 * without clusters or outside the inner area are skipped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/scene_game.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {
namespace {

using test::SceneGame;

TEST(WindowPublishLinesTest, OneBlockPerRunInViewNumberedOverEveryRun) {
  SceneGame game;
  Window window = Window::make(10, 20, 100, 48);  // 84 x 32 inside
  window.draw_text(game, 0, 0, 0, "ab");
  window.draw_text(game, 0, 16, 0, "cd");
  window.draw_text(game, 0, 40, 0, "ef");  // below the inner area
  // The runs are now "ab", the empty one, "cd" and "ef", so "cd" has index 2.
  window.glyph_runs.insert(window.glyph_runs.begin() + 1, GlyphRun{"no clusters", {}});
  std::vector<gfx::TextLayoutBlock> blocks;

  window.open_frames = 1;
  window.publish_text_lines(blocks, "choice", gfx::TextLayoutRole::Choice);
  EXPECT_TRUE(blocks.empty());

  window.open_frames = 0;
  window.publish_text_lines(blocks, "choice", gfx::TextLayoutRole::Choice);
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[0].block_id, "choice-0");
  EXPECT_EQ(blocks[0].utf8_text, "ab");
  EXPECT_EQ(blocks[0].role, gfx::TextLayoutRole::Choice);
  // The skipped run still counts.
  EXPECT_EQ(blocks[1].block_id, "choice-2");
  EXPECT_EQ(blocks[1].utf8_text, "cd");
  ASSERT_EQ(blocks[1].clusters.size(), 2u);
  // Byte ranges within the run's own text, positions on the screen.
  EXPECT_EQ(blocks[1].clusters[1].s, 1u);
  EXPECT_EQ(blocks[1].clusters[0].x, 18.0f);
  // The window's own y 20, the 8-pixel border and the row at 16 add up to 44; likewise x is 10 + 8
  // = 18.
  EXPECT_EQ(blocks[1].clusters[0].y, 44.0f);
}

}  // namespace
}  // namespace corvalen::scenes
