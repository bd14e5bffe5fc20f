/*
 * Builds random maps and input scripts from seeds, feeds input to a MapWorld one frame at a time
 * and writes its state as text. Each public generator starts its own mt19937 from the seed and
 * makes its random choices through draw, so equal arguments give equal results. The order of draws
 * is part of that result: adding, removing or moving one shifts what is generated after it.
 * play_input_frame advances the world, and trace_line reads it without changing it.
 */
#include "support/map/map_walk.hpp"

#include <random>

#include <fmt/format.h>

#include "runtime/input/input_state.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::test {

namespace {

// Uniform in [low, high] by the generator's own reduction, the same on
// every platform (std::uniform_int_distribution is not).
std::int32_t draw(std::mt19937& rng, std::int32_t low, std::int32_t high) {
  // Both ends are included: draw(rng, 2, 8) has a span of 7 and adds 0 to 6 to the low end.
  const auto span = static_cast<std::uint32_t>(high - low) + 1;
  return low + static_cast<std::int32_t>(rng() % span);
}

// A repeating route of steps (ids 0..3), turns (16, 17) and a wait (23).
lcf::MoveRoute random_route(std::mt19937& rng) {
  constexpr std::int32_t kCommands[] = {0, 1, 2, 3, 0, 1, 2, 3, 16, 17, 23};
  lcf::MoveRoute route;
  const std::int32_t length = draw(rng, 2, 8);
  for (std::int32_t i = 0; i < length; ++i) {
    lcf::MoveCommand command;
    // The four steps are listed twice, so they make up 8 of the 11 choices and a route mostly
    // walks.
    command.command_id = kCommands[draw(rng, 0, 10)];
    route.move_commands.push_back(command);
  }
  route.repeat = true;
  route.skippable = draw(rng, 0, 1) == 1;
  return route;
}

lcf::EventPage random_page(std::mt19937& rng, std::int32_t move_type) {
  // One draw per statement: the order of a call's arguments is unspecified.
  const std::int32_t trigger = draw(rng, 0, 2);
  const std::int32_t layer = draw(rng, 0, 2);
  lcf::EventPage page = event_page(trigger, move_type, layer);
  page.move_speed = draw(rng, 1, 6);
  page.move_frequency = draw(rng, 1, 8);
  page.character_direction = draw(rng, 0, 3);
  if (move_type == 6) page.move_route = random_route(rng);
  return page;
}

}  // namespace

lcf::Database walk_database() {
  lcf::Database db = map_database();
  // Index 1 (10001 - 10000) loses every passability bit, which closes the tile on all sides.
  db.chipsets[0].passable_data_upper[static_cast<std::size_t>(kWallTile - 10000)] = 0;
  return db;
}

lcf::Map generated_map(std::int32_t width, std::int32_t height, std::int32_t event_count,
                       std::span<const std::int32_t> move_types, std::uint32_t seed) {
  std::mt19937 rng(seed);
  MapBuilder builder(width, height);
  std::vector<bool> taken(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), false);
  const auto cell = [&](std::int32_t x, std::int32_t y) {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  };
  // Marked before walls and events are placed, so neither can land on it. On a 20 x 15 map this is
  // cell (10, 7), index 150.
  taken[cell(width / 2, height / 2)] = true;
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      // A taken cell skips the draw.
      if (taken[cell(x, y)] || draw(rng, 0, 11) != 0) continue;
      builder.upper(x, y, kWallTile);
      taken[cell(x, y)] = true;
    }
  }
  for (std::int32_t id = 1; id <= event_count; ++id) {
    std::int32_t x = 0;
    std::int32_t y = 0;
    // Tries cells until one is free, so event_count must not exceed the cells left after the walls
    // and the centre.
    do {
      x = draw(rng, 0, width - 1);
      y = draw(rng, 0, height - 1);
    } while (taken[cell(x, y)]);
    taken[cell(x, y)] = true;
    // Ids start at 1 but the list at 0: with three types, id 4 gets the first one again.
    // move_types must not be empty.
    const std::int32_t move_type = move_types[static_cast<std::size_t>(id - 1) % move_types.size()];
    builder.event(map_event(id, x, y, {random_page(rng, move_type)}));
  }
  return builder.build();
}

std::vector<WalkInput> walk_script(std::int32_t frames, std::uint32_t seed) {
  constexpr std::int32_t kDirections[] = {0, 2, 4, 6, 8, 2, 4, 6, 8};
  std::mt19937 rng(seed);
  std::vector<WalkInput> script;
  while (static_cast<std::int32_t>(script.size()) < frames) {
    // Standing still is listed once and each direction twice, so about one run in nine has no
    // movement.
    const std::int32_t dir4 = kDirections[draw(rng, 0, 8)];
    const std::int32_t length = draw(rng, 4, 40);
    for (std::int32_t i = 0; i < length && static_cast<std::int32_t>(script.size()) < frames; ++i) {
      script.push_back(WalkInput{.dir4 = dir4, .decision = false});
    }
    // One draw in four adds a press after the run. It can take the script one frame past the asked
    // length, which the resize below cuts off.
    if (draw(rng, 0, 3) == 0) script.push_back(WalkInput{.dir4 = 0, .decision = true});
  }
  script.resize(static_cast<std::size_t>(frames));
  return script;
}

void play_input_frame(MapWorld& world, const WalkInput& input) {
  world.input.dir4 = input.dir4;
  // Written on every frame, so a press is cleared by the next frame without one.
  world.input.triggered[runtime::InputState::index(runtime::InputButton::DECISION)] = input.decision ? 1 : 0;
  world.update_characters();
  for (runtime::GameEvent& event : world.map.events) {
    if (!event.starting) continue;
    event.starting = false;
    event.character.pause = false;
  }
}

std::string trace_line(const MapWorld& world) {
  const runtime::GameMap& map = world.map;
  // Events follow in list order, giving lines such as "P 10 7 2 D 0 0 E 3,4,1".
  std::string line = fmt::format("P {} {} {} D {} {} E", map.player.position_x, map.player.position_y,
                                 map.player.direction, map.map_info.position_x, map.map_info.position_y);
  for (const runtime::GameEvent& event : map.events) {
    const runtime::GameCharacter& c = event.character;
    line += fmt::format(" {},{},{}", c.position_x, c.position_y, c.direction);
  }
  return line;
}

}  // namespace corvalen::test
