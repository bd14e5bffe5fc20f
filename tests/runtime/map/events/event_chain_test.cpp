// A line of events, each walking into the next: the step test updates the
// event in the way first, so the updates nest as deep as the line is long.
#include <gtest/gtest.h>

#include "lcf/limits.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::runtime {
namespace {

constexpr std::int32_t kStepRight = 1;

// `count` events on a row of `count` + 1 cells, each stepping right every
// frame; the last cell is free.
struct Chain {
  test::MapWorld world;

  explicit Chain(std::int32_t count) {
    lcf::EventPage page = test::event_page(0, 6, 1);
    page.move_frequency = 8;
    page.move_route.move_commands.resize(1);
    page.move_route.move_commands[0].command_id = kStepRight;
    test::MapBuilder builder(count + 1, 1);
    for (std::int32_t i = 0; i < count; ++i) builder.event(test::map_event(i + 1, i, 0, {page}));
    world.load(builder.build(), 0, 0);
    world.map.player.position_x = -10;  // off the map, out of every way
  }

  void update_frame() {
    MapUpdateContext context = world.context();
    for (std::size_t i = 0; i < world.map.events.size(); ++i) GameEvent::update(world.map, i, context);
    EXPECT_EQ(context.nested_updates, 0);
  }

  std::int32_t x(std::size_t index) const { return world.map.events.at(index).character.position_x; }
};

TEST(EventChain, AShortChainMovesAsOneWithinAFrame) {
  Chain chain(limits::kMaxNestedCharacterUpdates);
  chain.update_frame();
  for (std::size_t i = 0; i < chain.world.map.events.size(); ++i)
    EXPECT_EQ(chain.x(i), static_cast<std::int32_t>(i) + 1);
}

TEST(EventChain, FiveThousandEventsUpdateWithinTheStack) {
  constexpr std::int32_t kEvents = 5000;
  Chain chain(kEvents);
  chain.update_frame();
  // Past the nesting bound an event is judged where it stands: the line
  // moves in pieces from its front, and no further than one step.
  EXPECT_EQ(chain.x(kEvents - 1), kEvents);
  EXPECT_EQ(chain.x(0), 0);
  for (std::size_t i = 0; i < chain.world.map.events.size(); ++i) {
    EXPECT_LE(chain.x(i), static_cast<std::int32_t>(i) + 1);
  }
}

}  // namespace
}  // namespace corvalen::runtime
