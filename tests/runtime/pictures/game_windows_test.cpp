/*
 * Checks how GameWindows swaps, saves and loads its windows, and how a single GameWindow replaces
 * or clears its content. Window n sits at index n - 1, and the id stays with the slot while the
 * content moves. filled_window supplies sizes and spacings that differ from one another, so that
 * comparing whole windows catches a lost or mixed-up field.
 */
#include <gtest/gtest.h>

#include "lcf/limits.hpp"
#include "runtime/base/game_log.hpp"
#include "runtime/pictures/game_windows.hpp"

namespace corvalen::runtime {
namespace {

GameWindow filled_window(std::int32_t id, std::string skin) {
  GameWindow window{.id = id, .system_name = std::move(skin), .width = 1, .height = 2, .message_stretch = 3};
  window.draw_frame = false;
  window.border_margin = false;
  window.texts.push_back({.text = "hi",
                          .font_name = "Sans",
                          .position_x = 4,
                          .position_y = 5,
                          .font_size = 6,
                          .letter_spacing = 7,
                          .line_spacing = 8,
                          .draw_gradient = false,
                          .draw_shadow = false,
                          .bold = true,
                          .italic = true});
  return window;
}

TEST(GameWindowsTest, SwapGrowsTheListAndKeepsIds) {
  GameLog log;
  GameWindows windows;
  for (int id = 1; id <= 3; ++id) windows.list.push_back(GameWindow{.id = id});
  windows.list[1] = filled_window(2, "two");
  windows.swap(2, 5, log);
  ASSERT_EQ(windows.list.size(), 5u);
  EXPECT_EQ(windows.list[1], GameWindow{.id = 2});
  // Slot 4 exists because the list had to reach 5. It is blank but already has its own id.
  EXPECT_EQ(windows.list[3], GameWindow{.id = 4});
  EXPECT_EQ(windows.list[4], filled_window(5, "two"));

  // Id 0 acts as a blank partner, so window 5 is cleared without a log record.
  windows.swap(0, 5, log);
  EXPECT_EQ(windows.list[4], GameWindow{.id = 5});
  EXPECT_TRUE(log.records().empty());

  windows.swap(1, limits::kMaxPictureId + 1, log);
  EXPECT_EQ(windows.list.size(), 5u);
  EXPECT_EQ(log.records().size(), 1u);
}

TEST(GameWindowsTest, SaveRoundTripKeepsEveryField) {
  GameLog log;
  GameWindows windows;
  windows.list = {filled_window(1, "skin"), GameWindow{.id = 2}};
  const auto saved = windows.to_save();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[1], lcf::SaveCExtWindow{.id = 2});
  // Gradient and shadow come first, then bold and italic.
  EXPECT_EQ(saved[0].texts[0].flags, (std::array<bool, 4>{false, false, true, true}));
  EXPECT_EQ(saved[0].flags, (std::array<bool, 2>{false, false}));
  EXPECT_EQ(GameWindow::from_save(lcf::SaveCExtWindow{.id = 4}), GameWindow{.id = 4});

  GameWindows loaded;
  loaded.load_save(saved, log);
  EXPECT_EQ(loaded.list, windows.list);
  EXPECT_EQ(loaded.to_save(), saved);
}

TEST(GameWindowsTest, LoadKeepsTheFirstCapWindows) {
  GameLog log;
  std::vector<lcf::SaveCExtWindow> saved(static_cast<std::size_t>(limits::kMaxPictureId) + 2);
  GameWindows windows;
  windows.load_save(saved, log);
  // These records are blank yet count towards the cap, as trailing blanks are not trimmed here.
  // Dropping the two extra windows gives one log record in total.
  EXPECT_EQ(windows.list.size(), static_cast<std::size_t>(limits::kMaxPictureId));
  EXPECT_EQ(log.records().size(), 1u);
}

TEST(GameWindowsTest, AssignReplacesContentKeepingTheId) {
  GameWindow window = filled_window(3, "old");
  // The source's id of 9 is left behind; the target stays window 3.
  window.assign(filled_window(9, "new"));
  EXPECT_EQ(window, filled_window(3, "new"));
  window.clear();
  EXPECT_EQ(window, GameWindow{.id = 3});
}

}  // namespace
}  // namespace corvalen::runtime
