/*
 * Builds a small game in code, with a database, a map tree and two maps, and brings a `GameState`
 * to the point a test needs. Installing sets the database and tree and resets the data; starting
 * does the same and then enters map 1. Loading a save only picks the map that belongs to it. The
 * clocked variants also hand out the fake clock that the state runs on.
 */
#include "support/game/state_game.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "lcf/propagate.hpp"
#include "runtime/state/game_state.hpp"
#include "support/map/map_builder.hpp"

namespace corvalen::test {
namespace {

// The id sets more than identity: actor 3 starts at level 3 with character 2 and face index 3.
lcf::Actor state_game_actor(std::int32_t id, std::string name, std::string face) {
  lcf::Actor actor;
  actor.id = id;
  actor.name = std::move(name);
  actor.title = "Wanderer";
  actor.character_name = "Hero";
  actor.character_index = id - 1;
  actor.face_name = std::move(face);
  actor.face_index = id;
  actor.initial_level = id;
  actor.final_level = 50;
  // Index 0 stands for level 1, and each level adds 10. A base of 100 gives 100 at level 1 and 590
  // at level 50, the final level.
  const auto curve = [](std::int16_t base) {
    std::vector<std::int16_t> values(50);
    for (std::size_t level = 0; level < values.size(); ++level)
      values[level] = static_cast<std::int16_t>(base + 10 * level);
    return values;
  };
  actor.parameters.maxhp = curve(100);
  actor.parameters.maxsp = curve(30);
  actor.parameters.attack = curve(20);
  actor.parameters.defense = curve(15);
  actor.parameters.spirit = curve(12);
  actor.parameters.agility = curve(10);
  return actor;
}

// Takes the move type first, while `event_page` takes the trigger first; mind the order when
// adding a call.
lcf::EventPage moving_page(std::int32_t move_type, std::int32_t trigger = 0) {
  lcf::EventPage page = event_page(trigger, move_type);
  page.move_frequency = 6;
  page.move_speed = 4;
  page.character_name = "People";
  return page;
}

// Move type 6 goes with the page's own route, which repeats, so the event never runs out of
// commands.
lcf::EventPage route_page() {
  lcf::EventPage page = moving_page(6);
  page.move_route.repeat = true;
  // Step right, step left, face a random way, wait.
  for (const std::int32_t command : {1, 3, 20, 23}) {
    lcf::MoveCommand move;
    move.command_id = command;
    page.move_route.move_commands.push_back(std::move(move));
  }
  return page;
}

}  // namespace

lcf::Database state_game_database() {
  lcf::Database db = map_database();
  // Actor 3 is in the database but outside the starting party.
  db.system.party = {1, 2};
  db.system.boat_name = "Boat";
  db.system.ship_name = "Ship";
  db.system.airship_name = "Airship";
  db.actors.push_back(state_game_actor(1, "Alex", "Faces1"));
  db.actors.push_back(state_game_actor(2, "Brenda", "Faces2"));
  db.actors.push_back(state_game_actor(3, "Cleo", ""));
  for (std::int32_t id = 1; id <= 3; ++id) {
    lcf::Item item;
    item.id = id;
    item.name = "Item" + std::to_string(id);
    db.items.push_back(std::move(item));
  }
  lcf::State death;
  death.id = 1;
  death.name = "Dead";
  death.type = 1;
  db.states.push_back(std::move(death));
  // Twenty of each cover the menu game's switches, 11 and 12.
  for (std::int32_t id = 1; id <= 20; ++id) {
    db.switches.push_back({{id, "S" + std::to_string(id)}});
    db.variables.push_back({{id, "V" + std::to_string(id)}});
  }
  return db;
}

lcf::TreeMap state_game_tree() {
  lcf::TreeMap tree = map_tree({1, 2});
  tree.start.party_x = kStateGameStartX;
  tree.start.party_y = kStateGameStartY;
  return tree;
}

// Any id but 1 gives a bare 10 x 10 map and ignores `events`.
lcf::Map state_game_map(std::int32_t map_id, std::int32_t events) {
  if (map_id != 1) return MapBuilder(10, 10).build();
  // Every third cell holds an event, none the start cell; the map grows
  // downward to hold them all.
  constexpr std::int32_t kWidth = 20;
  // Fifteen rows are enough for 99 events; with 100 the formula gives 301 / 20 + 1 = 16.
  const std::int32_t height = std::max(15, (events * 3 + 1) / kWidth + 1);
  MapBuilder builder(kWidth, height);
  for (std::int32_t id = 1; id <= events; ++id) {
    // Cells count along the rows: event 1 gets cell 1, at (1, 0), and event 8 gets cell 22, at (2,
    // 1).
    const std::int32_t cell = (id - 1) * 3 + 1;
    // Event 3 is tested first, since by its remainder it would get the route page. After it the
    // kinds cycle by id: 4 has move type 0, 5 type 1, 6 type 4 and 7 the route.
    lcf::EventPage page = id == 3 ? moving_page(0, 4)
                          : id % 4 == 0 ? moving_page(0)
                          : id % 4 == 1 ? moving_page(1)
                          : id % 4 == 2 ? moving_page(4)
                                        : route_page();
    builder.event(map_event(id, cell % kWidth, cell / kWidth, {std::move(page)}));
  }
  return builder.build();
}

ClockedState clocked_state() {
  auto clock = std::make_unique<FakeClock>();
  // The plain pointer has to be taken before the clock is moved into the state, which leaves
  // `clock` null.
  ClockedState made{clock.get(), nullptr};
  made.state = std::make_unique<runtime::GameState>(std::move(clock));
  return made;
}

runtime::RuntimeResult<void> install_state_game(runtime::GameState& state) {
  state.database = state_game_database();
  state.map_tree = state_game_tree();
  return state.reset_game_data();
}

// The map id is read before the save is moved away. For ids other than 1 and 2 the map stays
// empty, and `load_save` decides what comes of that.
runtime::RuntimeResult<void> load_state_game_save(runtime::GameState& state, lcf::Save save) {
  const std::int32_t map_id = save.party_location.map_id;
  std::optional<lcf::Map> map;
  if (map_id == 1 || map_id == 2) map = state_game_map(map_id);
  return state.load_save(std::move(save), std::move(map));
}

runtime::RuntimeResult<void> start_state_game(runtime::GameState& state) {
  CORVALEN_RETURN_IF_ERROR(install_state_game(state));
  return state.new_game(state_game_map(1));
}

ClockedState started_state_game() {
  ClockedState made = clocked_state();
  // A null state tells the caller that the start failed; the error itself is not passed on.
  if (!start_state_game(*made.state)) made.state.reset();
  return made;
}

}  // namespace corvalen::test
