#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "runtime/map/game_map.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

using test::MapBuilder;
using test::MapWorld;

// The display x after setting the map up with the player at cell (x, 0).
std::int32_t display_x_after_setup(const lcf::Map& map, std::int32_t x, bool small_map, std::int32_t screen_width) {
  MapWorld world;
  world.map.player.map_id = 1;
  world.map.player.position_x = x;
  const auto refresh = world.refresh_context();
  MapSetupContext context = world.setup_context(refresh);
  context.small_map = small_map;
  context.screen_width = screen_width;
  world.map.setup(map, context);
  return world.map.map_info.position_x;
}

TEST(MapDisplay, SmallMapsOnAWideScreen) {
  const lcf::Map looping = MapBuilder(20, 15).scroll_type(2).build();
  const lcf::Map fixed = MapBuilder(20, 15).build();
  // Cell 2 less the default pan of 9 cells, wrapped into the 20 cells.
  constexpr std::int32_t kWrapped = (20 - 7) * 256;
  struct Case {
    const lcf::Map* map;
    bool small_map;
    std::int32_t expected;
  };
  for (const Case& c : {Case{&looping, true, kWrapped + (416 - 320) / 32 * 256}, Case{&looping, false, kWrapped},
                        Case{&fixed, true, 0}, Case{&fixed, false, 0}}) {
    EXPECT_EQ(display_x_after_setup(*c.map, 2, c.small_map, 416), c.expected)
        << "scroll type " << c.map->scroll_type << ", small map " << c.small_map;
  }
}

TEST(MapDisplay, LargeMapsClampToTheirEdges) {
  const lcf::Map map = MapBuilder(40, 15).build();
  EXPECT_EQ(display_x_after_setup(map, 20, false, 320), (20 - 9) * 256);
  EXPECT_EQ(display_x_after_setup(map, 39, false, 320), (40 - 20) * 256);
  EXPECT_EQ(display_x_after_setup(map, 3, false, 320), 0);
}

TEST(MapDisplay, CellsFromASaveSaturate) {
  // Cells no map has, as a damaged save can hold them, on a map whose
  // size passes what 32 bits of display units hold.
  lcf::Map map = MapBuilder(1, 1).scroll_type(1).build();
  map.width = std::numeric_limits<std::int32_t>::max();
  EXPECT_EQ(display_x_after_setup(map, std::numeric_limits<std::int32_t>::max(), false, 320),
            std::numeric_limits<std::int32_t>::max());
  map.scroll_type = 2;
  const std::int32_t wrapped = display_x_after_setup(map, std::numeric_limits<std::int32_t>::min(), true, 320);
  EXPECT_GE(wrapped, 0);
}

}  // namespace
}  // namespace corvalen::runtime
