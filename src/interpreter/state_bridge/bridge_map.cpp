// Bridge operations: the map, its tiles and panorama, the map events and
// their pages, and the common events' command lists.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/database/database.hpp"
#include "lcf/map/event_command.hpp"
#include "lcf/map/map_tree.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::interpreter {
namespace {

// The facing an event keeps when its run ends: a straight direction is
// taken as it is; for a diagonal the facing stays when it is one of the
// diagonal's two sides, else it turns to the opposite side, which is one.
std::int32_t released_facing(std::int32_t direction, std::int32_t facing) {
  // Per diagonal 4..7: its vertical and horizontal side.
  constexpr std::int32_t kSides[4][2] = {{0, 1}, {2, 1}, {2, 3}, {0, 3}};
  if (direction >= 0 && direction <= 3) return direction;
  // A direction outside 0 to 7 has no entry in the table, so the facing is left as it was.
  if (direction < 4 || direction > 7) return facing;
  const auto& sides = kSides[direction - 4];
  if (facing == sides[0] || facing == sides[1]) return facing;
  // Adding 2 modulo 4 turns to the opposite side. Direction 4 has the sides 0 and 1: facing 2
  // becomes 0, and facing 3 becomes 5 % 4 = 1. A facing that is neither side is always opposite
  // one of them, so the result is a side of the diagonal.
  return (facing + 2) % 4;
}

}  // namespace

std::int32_t GameStateBridge::current_map_id() { return state_.map.player.map_id; }

std::string GameStateBridge::map_name(std::int32_t map_id) {
  const lcf::MapInfo* info = runtime::find_map_info(state_.map_tree, map_id);
  // An id the map tree does not hold gives an empty string, which callers cannot tell from a map
  // whose name is empty.
  return info == nullptr ? std::string{} : info->name;
}

std::int32_t GameStateBridge::map_width() { return state_.map.loaded_map.width; }
std::int32_t GameStateBridge::map_height() { return state_.map.loaded_map.height; }
std::int32_t GameStateBridge::map_pan_x() { return state_.map.map_info.position_x; }
std::int32_t GameStateBridge::map_pan_y() { return state_.map.map_info.position_y; }
std::int32_t GameStateBridge::tileset_id() { return state_.map.map_info.chipset_id; }

void GameStateBridge::change_tileset(std::int32_t chipset_id) { state_.map.change_tileset(chipset_id, state_.database); }

void GameStateBridge::set_encounter_steps(std::int32_t steps) {
  // A negative count asks for the default rate from the map tree. Zero is not negative and is
  // stored as given.
  state_.map.map_info.encounter_steps = steps >= 0 ? steps : state_.map.default_encounter_rate(state_.map_tree);
}

void GameStateBridge::set_parallax(PanoramaRequest request) {
  runtime::GameMap& map = state_.map;
  lcf::SaveMapInfo& info = map.map_info;
  info.parallax_name = std::move(request.name);
  info.parallax_horz_speed = request.horizontal_speed;
  info.parallax_vert_speed = request.vertical_speed;
  info.parallax_horz = request.horizontal_scroll;
  info.parallax_vert = request.vertical_scroll;
  info.parallax_horz_auto = request.horizontal_auto_scroll;
  info.parallax_vert_auto = request.vertical_auto_scroll;
  // The panorama follows the map along an axis only when the map does not loop there and the
  // panorama does not scroll there by itself. Both flags derive from the request, so they are
  // worked out again with each change of panorama.
  map.panorama_follows_x = !map.loops_x() && !request.horizontal_scroll;
  map.panorama_follows_y = !map.loops_y() && !request.vertical_scroll;
}

void GameStateBridge::substitute_tiles(bool upper, std::uint8_t old_tile, std::uint8_t new_tile) {
  auto& table = upper ? state_.map.map_info.upper_tiles : state_.map.map_info.lower_tiles;
  // Replacement looks at the table's present values, so substitutions build on each other: after 3
  // to 5 and then 5 to 7, entries that held 3 or 5 both hold 7. The table lives in the map info;
  // the tile layers of the loaded map are not touched.
  std::replace(table.begin(), table.end(), old_tile, new_tile);
}

void GameStateBridge::set_tile(bool upper, std::int32_t x, std::int32_t y, std::int16_t tile_id) {
  lcf::Map& map = state_.map.loaded_map;
  if (x < 0 || y < 0 || x >= map.width || y >= map.height) return;
  auto& layer = upper ? map.upper_layer : map.lower_layer;
  // Cells are stored row by row. On a map 20 wide, x 3 and y 2 give 2 * 20 + 3 = 43. The product
  // is formed in 64 bits so that large dimensions cannot overflow it.
  const auto index = static_cast<std::uint64_t>(y) * static_cast<std::uint64_t>(map.width) + static_cast<std::uint64_t>(x);
  // The layer's real length is checked as well, since it may hold fewer cells than width times
  // height promises.
  if (index < layer.size()) layer[static_cast<std::size_t>(index)] = tile_id;
}

std::vector<std::int16_t> GameStateBridge::tiles_at(CellRect rect, std::int32_t layer) {
  // Only the part of the rectangle on the map is read: a hostile size never
  // walks cells that do not exist.
  const lcf::Map& map = state_.map.loaded_map;
  const std::int64_t left = std::max<std::int64_t>(rect.x, 0);
  const std::int64_t top = std::max<std::int64_t>(rect.y, 0);
  // The sum is made in 64 bits because x plus width may exceed the 32-bit range. With x -2 and
  // width 5 the columns run from 0 up to but not including 3, so three are read on a map at least
  // that wide.
  const std::int64_t right = std::min<std::int64_t>(std::int64_t{rect.x} + rect.width, map.width);
  const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{rect.y} + rect.height, map.height);
  // This also catches a zero or negative size. Past this point all four bounds lie within the
  // map's dimensions, so the casts back to 32 bits below lose nothing.
  if (right <= left || bottom <= top) return {};
  const std::vector<std::int32_t> ids =
      state_.map.tile_ids_in_rect(static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                                  static_cast<std::int32_t>(right - left), static_cast<std::int32_t>(bottom - top), layer);
  // The result covers the clipped rectangle only, so its first entry is the first cell on the map
  // and not necessarily the requested corner. Each id is converted to 16 bits here.
  return {ids.begin(), ids.end()};
}

std::int32_t GameStateBridge::terrain_id_at(std::int32_t x, std::int32_t y) {
  return state_.map.terrain_id_at(x, y, state_.database);
}

std::int32_t GameStateBridge::event_id_at(std::int32_t x, std::int32_t y) {
  // The first match in list order wins when several events share a cell, and the active flag is
  // not consulted. With no match the answer is 0.
  for (const runtime::GameEvent& event : state_.map.events) {
    if (event.character.position_x == x && event.character.position_y == y) return event.event_id;
  }
  return 0;
}

std::optional<std::string> GameStateBridge::event_name(std::int32_t event_id) {
  const runtime::GameEvent* event = state_.map.find_event(event_id);
  // No value means there is no such event, which keeps it apart from an event with an empty name.
  if (event == nullptr) return std::nullopt;
  return event->event.name;
}

void GameStateBridge::set_map_refresh_needed(bool needed) { state_.map.need_refresh = needed; }

void GameStateBridge::notify_variable_changed(std::uint32_t variable_id) {
  // Ids above INT32_MAX do not fit the signed parameter of the map's handler and are dropped
  // before the cast.
  if (variable_id > static_cast<std::uint32_t>(INT32_MAX)) return;
  state_.map.on_variable_changed(static_cast<std::int32_t>(variable_id));
}

void GameStateBridge::notify_switch_changed(std::uint32_t switch_id) {
  if (switch_id > static_cast<std::uint32_t>(INT32_MAX)) return;
  state_.map.on_switch_changed(static_cast<std::int32_t>(switch_id));
}

// The event pages are refreshed during this call, whereas set_map_refresh_needed only sets a flag.
void GameStateBridge::refresh_map_events() { state_.refresh_event_pages(); }

bool GameStateBridge::is_move_route_running() {
  const runtime::GameMap& map = state_.map;
  // A route counts while it overrides the character's own movement and has not finished; both
  // conditions are needed.
  const auto running = [](const runtime::GameCharacter& c) { return c.move_route_overwrite && !c.move_route_finished; };
  if (running(map.player)) return true;
  for (const runtime::GameVehicle* vehicle : {&map.boat, &map.ship, &map.airship}) {
    // A vehicle left on another map does not count, even with an unfinished route.
    if (vehicle->map_id == map.player.map_id && running(*vehicle)) return true;
  }
  return std::any_of(map.events.begin(), map.events.end(),
                     [&](const runtime::GameEvent& event) { return running(event.character); });
}

void GameStateBridge::halt_all_movement() { state_.map.halt_all_movement(); }

void GameStateBridge::encounter_setup(runtime::BattleRequest& request) {
  state_.map.fill_battle_setup(request, state_.database, state_.map_tree);
}

void GameStateBridge::set_event_active(std::int32_t event_id, bool active) {
  if (runtime::GameEvent* event = state_.map.find_event(event_id)) event->character.active = active;
}

void GameStateBridge::release_event(std::int32_t event_id) {
  runtime::GameEvent* event = state_.map.find_event(event_id);
  if (event == nullptr) return;
  runtime::GameCharacter& character = event->character;
  constexpr std::int32_t kSpinning = 5;
  // A locked facing or the spinning animation keeps its facing, but the pause below is lifted in
  // either case.
  if (!character.lock_facing && character.animation_type != kSpinning) {
    character.facing = released_facing(character.direction, character.facing);
  }
  character.pause = false;
}

std::optional<PageCommands> GameStateBridge::event_page_commands(std::int32_t event_id, std::int32_t page) {
  const runtime::GameEvent* event = state_.map.find_event(event_id);
  // Pages count from 1. The test for page < 1 stands before the cast, as a negative number would
  // otherwise become a huge unsigned one.
  if (event == nullptr || page < 1 || static_cast<std::size_t>(page) > event->event.pages.size()) return std::nullopt;
  // Page 1 is element 0. The id returned with the commands is the one stored in the page, which is
  // separate from its position in the list.
  const lcf::EventPage& found = event->event.pages[static_cast<std::size_t>(page) - 1];
  return PageCommands{.commands = found.event_commands, .page_id = found.id};
}

std::optional<lcf::EventCommandList> GameStateBridge::common_event_commands(std::int32_t common_event_id) {
  const auto& common_events = state_.database.commonevents;
  // The id is used as a position counted from 1, so 1 names the first entry; the entry's own id
  // field is not compared.
  if (common_event_id < 1 || static_cast<std::size_t>(common_event_id) > common_events.size()) return std::nullopt;
  return common_events[static_cast<std::size_t>(common_event_id) - 1].event_commands;
}

}  // namespace corvalen::interpreter
