// The menu game with the equipment, states and terms of the equip and
// status screens (menu_equipment.hpp), and where a right-aligned text
// ends.
#pragma once

#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "scenes/menu/menu_screen.hpp"
#include "support/game/menu_equipment.hpp"

namespace corvalen::scenes::test {

namespace equipment = corvalen::test::menu_equipment;

// Each case on a fresh menu game with the equipment added.
inline void run_equipment_cases(std::vector<MenuCase> cases) {
  for (MenuCase& c : cases) {
    c.check = [check = std::move(c.check)](MenuScreen& screen) {
      corvalen::test::add_menu_equipment(screen.game().database);
      check(screen);
    };
  }
  run_cases(cases);
}

// A text the window drew, by its right edge: its content, the edge and
// its colour.
inline ::testing::AssertionResult shows_right_aligned(const Window& window, std::string_view text,
                                                      std::int32_t right, std::int32_t y, std::int32_t colour) {
  for (const GlyphRun& run : window.glyph_runs) {
    if (run.text != text || run.clusters.empty()) continue;
    const gfx::GlyphCluster& last = run.clusters.back();
    const auto edge = static_cast<std::int32_t>(std::lround(last.x + last.w));
    if (edge == right && static_cast<std::int32_t>(run.clusters.front().y) == y && run.colour == colour)
      return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "no \"" << text << "\" ending at " << right << ", y " << y << " in colour "
                                       << colour << "; drawn:\n"
                                       << describe(drawn_texts(window));
}

}  // namespace corvalen::scenes::test
