// What the two-column lists of items and skills share: contents sized for
// their rows (entries come from saves: contents past the image cap are
// logged once and the list stays selectable), and the place of entry i
// with its "separator count" column 40 pixels before the column's end.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/state/game_parts.hpp"
#include "scenes/windows/selectable.hpp"

namespace corvalen::scenes {

struct ListEntries : SelectableWindow {
  // The contents cap was met and logged.
  bool cap_logged = false;

  // Contents for `item_count` entries (at least the inner area), the index
  // kept within the list when `clamp_index`, the cursor placed; nothing
  // drawn yet.
  void size_contents(const runtime::GameParts& game, bool clamp_index, std::string_view what);
  // Where entry i's text starts in its column (the contents are fresh
  // from size_contents: nothing to clear).
  struct Place {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t column_width = 0;
  };
  Place entry_place(std::int32_t i) const;
  // The separator and the value right-aligned in three characters.
  void draw_count(const runtime::GameParts& game, const Place& place, std::string_view separator, std::int32_t value,
                  std::int32_t colour);
};

}  // namespace corvalen::scenes
