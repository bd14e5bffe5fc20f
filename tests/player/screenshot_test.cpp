/*
 * Checks that a frame written as a PNG reads back with the same pixels, and that a failed write
 * returns a platform error and leaves earlier files as they were. The tests work in a temporary
 * folder and look at both the returned result and the folder's contents. The failures cover
 * creating the folder, encoding the frame and writing to the path. A last test pins the prefixes
 * of the error text.
 */
#include "player/screenshot.hpp"

#include <gtest/gtest.h>

#include "gfx/image/png.hpp"
#include "support/base/file_bytes.hpp"
#include "support/base/temp_dir.hpp"

namespace corvalen::player {
namespace {

// The two values differ in three of their four bytes, so swapped pixels or a lost top byte fail
// the comparison.
std::shared_ptr<gfx::Bitmap> two_pixel_frame() {
  auto frame = gfx::Bitmap::create(2, 1, false);
  frame->set_pixel(0, 0, 0xff0000ffu);
  frame->set_pixel(1, 0, 0x80ff0000u);
  return frame;
}

TEST(Screenshot, WritesTheFramesPixelsCreatingMissingFolders) {
  const test::TempDir dir;
  const auto frame = two_pixel_frame();
  ASSERT_TRUE(write_screenshot(*frame, dir / "a/b/c.png"));
  const auto bytes = test::read_whole_file(dir / "a/b/c.png");
  ASSERT_TRUE(bytes);
  const auto image = gfx::decode_png(*bytes, true);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->pixels, std::vector<gfx::Pixel>(frame->pixels().begin(), frame->pixels().end()));
  EXPECT_EQ(dir.names("a/b"), std::vector<std::string>{"c.png"});  // no temporary file left
}

TEST(Screenshot, PathWithoutFolderWritesBesideTheWorkingFolder) {
  const test::TempDir dir;
  const auto old = std::filesystem::current_path();
  std::filesystem::current_path(dir.path());
  const auto written = write_screenshot(*two_pixel_frame(), "shot.png");
  // The working folder belongs to the whole process. It is restored before ASSERT_TRUE, which
  // returns from the test on failure and would leave later tests in the temporary folder.
  std::filesystem::current_path(old);
  ASSERT_TRUE(written);
  EXPECT_EQ(dir.names(), std::vector<std::string>{"shot.png"});
}

TEST(Screenshot, DirectoryAsThePathFailsAndKeepsItsContents) {
  const test::TempDir dir;
  dir.write("shots/old.png", "old");
  const auto path = dir / "shots";
  const auto written = write_screenshot(*two_pixel_frame(), path);
  ASSERT_FALSE(written);
  EXPECT_EQ(fmt::format("{}", written.error()),
            fmt::format("platform error: failed to write screenshot {}: Is a directory", path));
  EXPECT_EQ(dir.names("shots"), std::vector<std::string>{"old.png"});
  EXPECT_EQ(dir.read("shots/old.png"), "old");
}

TEST(Screenshot, FolderThatCannotBeCreatedFails) {
  const test::TempDir dir;
  dir.write("file", "x");
  // "file" is a regular file, so no folder can be made below it.
  const auto written = write_screenshot(*two_pixel_frame(), dir / "file/sub/shot.png");
  ASSERT_FALSE(written);
  EXPECT_TRUE(fmt::format("{}", written.error()).starts_with("platform error: failed to create screenshot directory: "));
}

TEST(Screenshot, EmptyFrameFailsToEncodeAndKeepsTheOldFile) {
  const test::TempDir dir;
  dir.write("shot.png", "old");
  // Encoding has to fail before the target is touched, or the old file would be lost.
  const auto written = write_screenshot(gfx::Bitmap(), dir / "shot.png");
  ASSERT_FALSE(written);
  EXPECT_TRUE(fmt::format("{}", written.error()).starts_with("platform error: PNG encode failed: "));
  EXPECT_EQ(dir.read("shot.png"), "old");
}

TEST(PlayerError, Texts) {
  EXPECT_EQ(fmt::format("{}", PlayerError::platform("x")), "platform error: x");
  EXPECT_EQ(fmt::format("{}", PlayerError{PlayerError::Cli{"y"}}), "CLI parse error: y");
}

}  // namespace
}  // namespace corvalen::player
