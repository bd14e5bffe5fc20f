#include "gfx/transition/screen_copy.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <ranges>

#include "gfx/bitmap/bitmap.hpp"

namespace corvalen::gfx {
namespace {

// A transparent frame whose pixels name `mark` and their place, analysed
// for everything a copy must carry over.
std::shared_ptr<Bitmap> marked_frame(std::uint32_t width, std::uint32_t height, std::uint32_t mark) {
  auto frame = Bitmap::create(width, height, true);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) frame->set_pixel(x, y, rgba(x, y, mark, x % 3 == 0 ? 0 : 255));
  }
  frame->analyze(kAnalyzeAlpha | kAnalyzeTileClasses | kAnalyzeSampledColours);
  return frame;
}

void expect_copy_of(const Bitmap& copy, const Bitmap& frame) {
  ASSERT_EQ(copy.width(), frame.width());
  ASSERT_EQ(copy.height(), frame.height());
  EXPECT_TRUE(std::ranges::equal(copy.pixels(), frame.pixels()));
  EXPECT_EQ(copy.transparent(), frame.transparent());
  EXPECT_EQ(copy.alpha_class(), frame.alpha_class());
  EXPECT_TRUE(std::ranges::equal(copy.tile_classes(), frame.tile_classes()));
  EXPECT_EQ(copy.sampled_colours(), frame.sampled_colours());
  EXPECT_NE(copy.change_stamp(), frame.change_stamp());
}

TEST(ScreenCopyTest, CopiesTheWholeFrameAndKeepsItAsTheFrameChanges) {
  const auto frame = marked_frame(40, 36, 1);
  const Bitmap before = *frame;
  const std::shared_ptr<const Bitmap> copy = screen_copy(*frame);
  expect_copy_of(*copy, *frame);
  frame->set_pixel(0, 0, 0xff00ff00);
  EXPECT_EQ(copy->pixel(0, 0), before.pixel(0, 0));
}

// What a scene change does: the leaving scene's copy is still held when
// the coming scene takes its own, then released.
TEST(ScreenCopyTest, AReleasedCopyLendsItsStorageAndAHeldCopyIsNeverWritten) {
  const auto first = marked_frame(40, 36, 1);
  const auto second = marked_frame(40, 36, 2);
  const auto third = marked_frame(40, 36, 3);
  std::shared_ptr<const Bitmap> erase = screen_copy(*first);
  const std::shared_ptr<const Bitmap> show = screen_copy(*second);
  // Both kept copies held: a third is made anew.
  const std::shared_ptr<const Bitmap> extra = screen_copy(*third);
  EXPECT_NE(extra, erase);
  EXPECT_NE(extra, show);
  expect_copy_of(*erase, *first);
  expect_copy_of(*show, *second);
  expect_copy_of(*extra, *third);

  // The erase is over: the next copy, of a frame of another size, goes
  // into its storage; the held copies keep their pixels.
  const Bitmap* released = erase.get();
  erase.reset();
  const auto smaller = marked_frame(20, 18, 4);
  const std::shared_ptr<const Bitmap> next = screen_copy(*smaller);
  EXPECT_EQ(next.get(), released);
  expect_copy_of(*next, *smaller);
  expect_copy_of(*show, *second);
  expect_copy_of(*extra, *third);
}

}  // namespace
}  // namespace corvalen::gfx
