/*
 * Checks how a picture placed by a corner, edge or other anchor is converted to centre
 * coordinates. The conversion waits for the image size, then runs once and resets origin to 0 so
 * that later calls do not shift the picture again.
 */
#include <gtest/gtest.h>

#include "runtime/pictures/game_picture.hpp"

namespace corvalen::runtime {
namespace {

TEST(PictureOrigin, AnchorsMoveToTheCentreOnceTheSizeIsKnown) {
  struct Case {
    std::int32_t origin;
    double x;
    double y;
  };
  // A 65 x 48 cell at (10, 10): halves of 32.5 and 24, rounded down.
  const Case cases[] = {
      {1, 42, 34}, {2, 42, -14}, {3, -23, 34}, {4, -23, -14}, {5, 10, 34},
      {6, 10, -14}, {7, 42, 10}, {8, -23, 10}, {9, 10, 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.origin);
    auto picture = GamePicture::make(1);
    picture.current_x = picture.start_x = picture.finish_x = 10;
    picture.current_y = picture.start_y = picture.finish_y = 10;
    picture.origin = c.origin;
    picture.image_width = 65;
    picture.image_height = 48;
    // The sum is rounded down, not the half: 10 + 32.5 gives 42, but 10 - 32.5 gives -23. Start
    // and finish shift along with the current position, so a move in progress keeps its path.
    picture.apply_pending_origin();
    EXPECT_EQ(picture.origin, 0);
    EXPECT_EQ(picture.current_x, c.x);
    EXPECT_EQ(picture.current_y, c.y);
    EXPECT_EQ(picture.start_x, c.x);
    EXPECT_EQ(picture.finish_y, c.y);
  }
}

TEST(PictureOrigin, TopLeftAtZeroOfA64By48Image) {
  auto picture = GamePicture::make(1);
  picture.origin = 1;
  picture.apply_pending_origin();  // size unknown yet: stays pending
  EXPECT_EQ(picture.origin, 1);
  EXPECT_EQ(picture.current_x, 0);
  picture.image_width = 64;
  picture.image_height = 48;
  picture.apply_pending_origin();
  EXPECT_EQ(picture.current_x, 32);
  EXPECT_EQ(picture.current_y, 24);
}

}  // namespace
}  // namespace corvalen::runtime
