/*
 * Tests the UI that runs without a window, through its own setters and getters. The edge cases
 * form a table: a row gets a new 320 by 240 UI, one function changes it, then a second reads the
 * outcome. Frame counting runs through present calls, which is how the tests reach a frame limit
 * or a scheduled screenshot. The later tests build the UI from parsed command-line options
 * instead, so parsing and UI behaviour are checked together.
 */
#include "player/headless_ui.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "cli_cases.hpp"
#include "gfx/image/png.hpp"
#include "support/base/file_bytes.hpp"
#include "support/base/temp_dir.hpp"

namespace corvalen::player {
namespace {

using namespace std::chrono_literals;

TEST(HeadlessUi, StartsWithoutWindowSettings) {
  const HeadlessUi ui(416, 240);
  EXPECT_EQ(ui.width(), 416);
  EXPECT_EQ(ui.height(), 240);
  EXPECT_EQ(ui.title(), "Corvalen");
  const auto video = ui.video_config();
  EXPECT_FALSE(video.fullscreen.value);
  EXPECT_FALSE(video.vsync.value);
  EXPECT_EQ(video.fps_limit.value, 0);
  // The enabled flag does not gate the setters: fullscreen and screen scale report false here, yet
  // the table below changes both through toggle_fullscreen and set_screen_scale.
  EXPECT_FALSE(video.fullscreen.enabled);
  EXPECT_FALSE(video.screen_scale.enabled);
  EXPECT_TRUE(video.fps.enabled);
  EXPECT_EQ(video.renderer.value, "Headless (Software)");
  EXPECT_TRUE(video.renderer.locked);
  // This is the time of one frame, not a rate; a limit of 0 fps gives a zero duration.
  EXPECT_EQ(ui.frame_limit(), 0ns);
  EXPECT_FALSE(ui.reserved_flag());
  EXPECT_EQ(ui.reserved_value(), 0);
  EXPECT_FALSE(ui.reserved_pair().first || ui.reserved_pair().second);
}

struct UiCase {
  std::string name;
  std::function<void(HeadlessUi&)> act;
  std::function<void(const HeadlessUi&)> check;
};

TEST(HeadlessUi, EdgeCases) {
  // Declared ahead of the table because rows capture them by reference and run later, in the loop,
  // while both are still in scope.
  const gfx::Bitmap frame;
  runtime::InputState input;
  const std::vector<UiCase> cases = {
      {"max frames 0 stops at once", [](HeadlessUi& ui) { ui.set_max_frames(0); },
       [&](const HeadlessUi& ui) {
         // A limit of 0 counts as a limit already reached with nothing presented. It differs from
         // an unset limit, which the "no limit never stops" row covers.
         EXPECT_TRUE(ui.should_quit());
         // check gets a const reference, but process_events is not const. The cast is well defined
         // because the loop below creates a non-const object.
         EXPECT_FALSE(const_cast<HeadlessUi&>(ui).process_events(input));
       }},
      {"max frames 3", [&](HeadlessUi& ui) {
         ui.set_max_frames(3);
         // Events come before the present, so the three calls see 0, 1 and 2 presented frames, all
         // below the limit of 3. The third present reaches it, and the next process_events in the
         // check returns false.
         for (int i = 0; i < 3; ++i) {
           EXPECT_TRUE(ui.process_events(input));
           ui.present(frame);
         }
       },
       [&](const HeadlessUi& ui) {
         EXPECT_EQ(ui.presented(), 3u);
         EXPECT_FALSE(const_cast<HeadlessUi&>(ui).process_events(input));
       }},
      {"no limit never stops", [&](HeadlessUi& ui) { ui.present(frame); },
       [&](const HeadlessUi& ui) { EXPECT_FALSE(ui.should_quit()); }},
      {"screen scale 20", [](HeadlessUi& ui) { EXPECT_EQ(ui.set_screen_scale(20), 50); },
       [](const HeadlessUi& ui) { EXPECT_EQ(ui.video_config().screen_scale.value, 50); }},
      {"screen scale 200", [](HeadlessUi& ui) { EXPECT_EQ(ui.set_screen_scale(200), 150); },
       [](const HeadlessUi& ui) { EXPECT_EQ(ui.video_config().screen_scale.value, 150); }},
      {"fps limit 60", [](HeadlessUi& ui) { ui.set_fps_limit(60); },
       [](const HeadlessUi& ui) {
         // 1,000,000,000 ns / 60 = 16,666,666.67, cut down to whole nanoseconds.
         EXPECT_EQ(ui.frame_limit(), 16'666'666ns);
         EXPECT_EQ(ui.video_config().fps_limit.value, 60);
       }},
      {"fps limit 1", [](HeadlessUi& ui) { ui.set_fps_limit(1); },
       [](const HeadlessUi& ui) { EXPECT_EQ(ui.frame_limit(), 1s); }},
      {"fps limit 0 after 60", [](HeadlessUi& ui) {
         // Setting 60 first shows that 0 removes an earlier limit; on a fresh UI the result would
         // be 0 anyway.
         ui.set_fps_limit(60);
         ui.set_fps_limit(0);
       },
       [](const HeadlessUi& ui) { EXPECT_EQ(ui.frame_limit(), 0ns); }},
      {"fps limit negative", [](HeadlessUi& ui) { ui.set_fps_limit(-5); },
       [](const HeadlessUi& ui) {
         // A negative limit is stored as 0, so the configuration does not report -5 either.
         EXPECT_EQ(ui.frame_limit(), 0ns);
         EXPECT_EQ(ui.video_config().fps_limit.value, 0);
       }},
      {"fps display from overlay and back", [](HeadlessUi& ui) {
         // The toggle returns the new mode and remembers which mode was on: 2 goes to 0, then back
         // to 2 rather than to 1.
         ui.set_fps_mode(2);
         EXPECT_EQ(ui.toggle_fps_display(), 0);
         EXPECT_FALSE(ui.show_fps());
         EXPECT_EQ(ui.toggle_fps_display(), 2);
       },
       [](const HeadlessUi& ui) {
         EXPECT_TRUE(ui.show_fps());
         EXPECT_FALSE(ui.fps_mode_is_window());
       }},
      {"fps display on by default", [](HeadlessUi& ui) { EXPECT_EQ(ui.toggle_fps_display(), 1); },
       [](const HeadlessUi& ui) {
         // With no earlier mode to return to, the first toggle picks 1, the window mode. Mode 2 is
         // the reverse: shown without fullscreen, and not the window mode.
         EXPECT_TRUE(ui.fps_mode_is_window());
         EXPECT_FALSE(ui.show_fps());  // "on" shows only in fullscreen
       }},
      {"fps on shows in fullscreen", [](HeadlessUi& ui) {
         ui.set_fps_mode(1);
         ui.toggle_fullscreen();
       },
       [](const HeadlessUi& ui) {
         EXPECT_TRUE(ui.is_fullscreen());
         EXPECT_TRUE(ui.show_fps());
       }},
      {"window size with a zero", [](HeadlessUi& ui) { EXPECT_FALSE(ui.set_window_size(0, 240)); },
       [](const HeadlessUi& ui) { EXPECT_EQ(ui.width(), 320); }},
      {"window size", [](HeadlessUi& ui) { EXPECT_TRUE(ui.set_window_size(560, 240)); },
       [](const HeadlessUi& ui) { EXPECT_EQ(ui.width(), 560); }},
      {"toggles and choices", [](HeadlessUi& ui) {
         ui.toggle_stretch();
         ui.toggle_vsync();
         ui.set_video_choice(2);
         ui.set_title("Game");
       },
       [](const HeadlessUi& ui) {
         const auto video = ui.video_config();
         EXPECT_TRUE(video.stretch.value);
         EXPECT_TRUE(video.vsync.value);
         EXPECT_EQ(video.scaling_mode.value, 2);
         EXPECT_EQ(ui.title(), "Game");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new UI per row keeps the rows independent. The zero-size row also needs this start width,
    // since it expects the refused call to leave 320 in place.
    HeadlessUi ui(320, 240);
    c.act(ui);
    c.check(ui);
  }
}

TEST(HeadlessUi, ZoomCyclesThroughOneToThree) {
  HeadlessUi ui(320, 240);
  std::vector<std::int32_t> zooms;
  for (int i = 0; i < 4; ++i) {
    ui.toggle_zoom();
    zooms.push_back(ui.video_config().window_zoom.value);
  }
  // The first toggle gives 3, so a new UI starts at zoom 2. Four toggles cover the wrap from 3 to
  // 1 and a full round back to 3.
  EXPECT_EQ(zooms, (std::vector<std::int32_t>{3, 1, 2, 3}));
}

TEST(HeadlessUi, MadeFromTheCommandLine) {
  const auto wide = make_headless_ui(test::parse({"--game-resolution", "ultrawide", "--max-frames", "2"}));
  EXPECT_EQ(wide->width(), 560);
  EXPECT_EQ(wide->height(), 240);
  wide->present(gfx::Bitmap());
  // One of the two allowed frames has been presented; the second reaches the limit.
  EXPECT_FALSE(wide->should_quit());
  wide->present(gfx::Bitmap());
  EXPECT_TRUE(wide->should_quit());
  EXPECT_EQ(make_headless_ui(test::parse({}))->width(), 320);
  EXPECT_EQ(make_headless_ui(test::parse({"--game-resolution", "widescreen"}))->width(), 416);
}

TEST(HeadlessUi, ScheduledScreenshotHoldsTheFramePresentedAsItsNumber) {
  const corvalen::test::TempDir dir;
  const auto ui = make_headless_ui(test::parse({"--screenshot-at", "3", "--screenshot-path", dir / "third.png"}));
  // Frames count from 1, so a request for frame 0 matches none and leaves no file. It also does
  // not displace the request from the command line.
  ui->schedule_screenshot(0, dir / "never.png");
  for (std::uint32_t n = 1; n <= 4; ++n) {
    // The low bits of the colour carry the frame number, so the saved pixel tells which frame was
    // captured. The fourth frame shows that later ones do not overwrite the file.
    const auto frame = gfx::Bitmap::create_filled(2, 1, 0xff000000u | n);
    ui->present(*frame);
  }
  EXPECT_EQ(dir.names(), std::vector<std::string>{"third.png"});
  const auto bytes = corvalen::test::read_whole_file(dir / "third.png");
  ASSERT_TRUE(bytes);
  const auto image = gfx::decode_png(*bytes, true);
  ASSERT_TRUE(image);
  // Two pixels for the 2 by 1 frame; this must hold before the pixel is indexed.
  ASSERT_EQ(image->pixels.size(), 2u);
  EXPECT_EQ(image->pixels[0], 0xff000003u);
}

}  // namespace
}  // namespace corvalen::player
