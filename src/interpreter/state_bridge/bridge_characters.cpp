// Bridge operations: the player, the vehicles, the screen pan and the
// characters named by the bridge's character ids.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/arith.hpp"
#include "lcf/map/move_route.hpp"
#include "runtime/config.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/map_update_context.hpp"
#include "runtime/map/view/pan_screen.hpp"
#include "runtime/party/party_sprite.hpp"
#include "runtime/scene/pending_teleport.hpp"
#include "runtime/screen/game_screen.hpp"

namespace corvalen::interpreter {
namespace {

// Ids above the map events' own range in the lookup below. The three vehicles must stay
// consecutive, 10002 to 10004, because the lookup tests them as a range and computes the vehicle
// kind from the distance to the first.
constexpr std::int64_t kPlayerId = 10001;
constexpr std::int64_t kBoatId = 10002;
constexpr std::int64_t kAirshipId = 10004;
constexpr std::int64_t kThisEventId = 10005;

// The character a bridge id names: the player, a vehicle, or the first map
// event in list order with that id. "This event" names none here.
std::optional<runtime::CharacterRef> find_character(const runtime::GameMap& map, std::int64_t id) {
  if (id == kPlayerId) return runtime::CharacterRef::player();
  if (id >= kBoatId && id <= kAirshipId) {
    // Vehicle kinds count from 1: 10002 gives kind 1, 10003 kind 2 and 10004 kind 3.
    return runtime::CharacterRef::vehicle(static_cast<runtime::VehicleKind>(id - kBoatId + 1));
  }
  if (id <= 0 || id == kThisEventId) return std::nullopt;
  for (std::size_t i = 0; i < map.events.size(); ++i) {
    // The reference holds the place in the list, not the event id, so it should be used at once
    // and not kept across changes to the event list.
    if (map.events[i].event_id == id) return runtime::CharacterRef::event(i);
  }
  return std::nullopt;
}

// The lookup for operations that need the character itself, null when the id names none. Callers
// that pass the character on to the map use find_character and keep the reference instead.
runtime::GameCharacter* character_by_id(runtime::GameMap& map, std::int64_t id) {
  const auto ref = find_character(map, id);
  return ref ? map.character_mut(*ref) : nullptr;
}

// The vehicle at a vehicle index 0 boat, 1 ship, 2 airship.
runtime::GameVehicle* vehicle_by_index(runtime::GameMap& map, std::uint32_t index) {
  // Indexes here run from 0 to 2 while vehicle kinds run from 1 to 3, so index 2 becomes kind 3.
  // current_vehicle and is_riding_vehicle use the kinds, so the two numberings must not be mixed.
  if (index > 2) return nullptr;
  return map.vehicle_mut(static_cast<runtime::VehicleKind>(index + 1));
}

std::int32_t saturate(std::int64_t value) { return lcf::saturating_cast<std::int32_t>(value); }

// 2^(speed + 1) sub-pixels a frame; speeds past 30 saturate.
std::int32_t pan_speed_for(std::uint32_t speed) {
  // Speed 3 gives 2^4 = 16. Speed 30 gives 2^31, one more than 32 bits can hold, and saturates to
  // 2147483647. Capping the speed first keeps the shift within the 64-bit type.
  return saturate(std::int64_t{1} << (std::min<std::uint32_t>(speed, 30) + 1));
}

// The character's x on the screen, in pixels: its cell, the part of a step
// still ahead of it and a jump's start, against the display position and the
// shake. On a map that loops horizontally the value wraps into the map's
// width, with the character's half-cell reach to the left kept.
std::int32_t character_screen_x(const runtime::GameCharacter& character, const runtime::GameParts& state) {
  const runtime::GameMap& map = state.map;
  const std::int64_t rest = character.remaining_step;
  // A cell is 256 units wide and 16 units make a pixel. The position is already the cell being
  // moved to, so the unfinished part of a step is taken off again below.
  std::int64_t x = std::int64_t{character.position_x} * 256;
  if (character.jumping) {
    // The remaining step scales the whole jump. Jumping from cell 5 to 8 with 128 left gives 8 *
    // 256 - 3 * 128 = 1664, or cell 6.5, halfway.
    x = lcf::saturating_add(x, lcf::saturating_mul(std::int64_t{character.begin_jump_x} - character.position_x, rest));
  } else if (rest > 0) {
    switch (character.direction) {
      // These directions lead to the right, so the character is still left of its new cell; the
      // next group is the mirror case. Straight up and down leave x alone.
      case 1: case 4: case 5: x -= rest; break;
      case 3: case 6: case 7: x += rest; break;
      default: break;
    }
  }
  const std::int64_t reference = std::int64_t{map.map_info.position_x} + std::int64_t{state.screen.shake_x} * 16;
  // The 8 pixels move the point from the cell's left edge to its middle. At cell 10 with the
  // display at 1280 and no shake this is 160 - 80 + 8 = 88.
  std::int64_t screen = x / 16 - reference / 16 + 8;
  const std::int64_t width = map.loaded_map.width;
  if (map.loops_x() && width > 0) {
    const std::int64_t span = width * 16;
    // The remainder is taken twice because it keeps the sign of a negative number. On a map 20
    // cells wide the span is 320, and -20 becomes (-12 + 320) % 320 - 8 = 300. The width check
    // above also keeps the division from meeting a zero.
    screen = ((screen + 8) % span + span) % span - 8;
  }
  return saturate(screen);
}

// The character's y on the screen, in pixels, by the vehicles' rule (which
// adds the airship's altitude; other characters never fly).
std::int32_t character_screen_y(runtime::CharacterRef ref, const runtime::GameParts& state) {
  const runtime::GameMap& map = state.map;
  runtime::GameVehicle as_vehicle;
  if (ref.is_vehicle()) {
    // The reference must name a character that exists, because neither branch tests the pointer.
    // character_attribute ensures this by returning early when it finds none.
    as_vehicle = *map.vehicle(ref.vehicle_kind());
  } else {
    // Assigns just the character part of the local vehicle; the fields a vehicle adds keep their
    // defaults. The game's own character is not touched, as all this happens on a copy.
    static_cast<runtime::GameCharacter&>(as_vehicle) = *map.character(ref);
  }
  const std::int32_t reference =
      saturate(std::int64_t{map.map_info.position_y} + std::int64_t{state.screen.shake_y} * 16);
  return runtime::screen_y(as_vehicle, reference, map.loops_y(), map.loaded_map.height);
}

}  // namespace

// --- Player, vehicles and pan ---------------------------------------------

void GameStateBridge::clear_player_start_flags() {
  state_.map.player.menu_calling = false;
  state_.map.player.encounter_calling = false;
}

// Covers both halves of a vehicle change, getting in and getting out; being aboard does not count
// as locked.
bool GameStateBridge::is_player_locked() { return state_.map.player.boarding || state_.map.player.unboarding; }

bool GameStateBridge::is_vehicle_ascending_or_descending() {
  const auto kind = static_cast<runtime::VehicleKind>(state_.map.player.vehicle);
  const runtime::GameVehicle* vehicle = state_.map.vehicle(kind);
  return vehicle != nullptr && (vehicle->remaining_ascent > 0 || vehicle->remaining_descent > 0);
}

void GameStateBridge::cancel_player_move_route() { state_.map.end_forced_route(runtime::CharacterRef::player()); }

void GameStateBridge::refresh_player_graphic() {
  runtime::leader_sprite(state_.map.player, state_.party, state_.actors, state_.database);
}

// Stores the request and moves nobody yet. There is room for one request, so a second call
// replaces the first. set_player_location, by contrast, writes the position at once.
void GameStateBridge::request_teleport(std::int32_t map_id, std::int32_t x, std::int32_t y, std::int16_t direction,
                                       bool by_main) {
  state_.pending_teleport = runtime::PendingTeleport{
      .map_id = map_id, .x = x, .y = y, .direction = direction, .mode = 0, .by_main = by_main, .pending = true};
}

void GameStateBridge::enter_exit_vehicle() {
  runtime::MapUpdateContext context = state_.map_update_context(false);
  state_.map.enter_exit_vehicle(context);
}

bool GameStateBridge::trigger_event_at(std::int32_t x, std::int32_t y, std::int32_t by_decision_key,
                                       std::uint32_t turn_toward_player) {
  return state_.map.trigger_events_at({runtime::page_trigger::kDecisionKey}, x, y, by_decision_key != 0,
                                      turn_toward_player == 1);
}

void GameStateBridge::lock_pan() { state_.map.player.pan_state = 0; }
void GameStateBridge::unlock_pan() { state_.map.player.pan_state = 1; }

// Moves the pan's goal, not the current pan, so calls made while the screen still moves add up.
// The distance is in cells of 256 units: from a goal of 2304, direction 1 with distance 3 gives
// 2304 - 768 = 1536. Directions other than 0, 1 and 2 act like the last case.
void GameStateBridge::pan_screen(std::int32_t direction, std::int32_t distance, std::uint32_t speed) {
  runtime::GamePlayer& player = state_.map.player;
  const std::int64_t units = std::int64_t{distance} * 256;
  switch (direction) {
    case 0: player.pan_finish_y = saturate(player.pan_finish_y + units); break;
    case 1: player.pan_finish_x = saturate(player.pan_finish_x - units); break;
    case 2: player.pan_finish_y = saturate(player.pan_finish_y - units); break;
    default: player.pan_finish_x = saturate(player.pan_finish_x + units); break;
  }
  player.pan_speed = pan_speed_for(speed);
  // With this setting on, pan_wait_frames reads these two speeds instead of pan_speed, so they
  // have to be kept equal to it here.
  if (state_.game_config.maniac.value > 0) {
    player.maniac_horizontal_pan_speed = player.pan_speed;
    player.maniac_vertical_pan_speed = player.pan_speed;
  }
}

void GameStateBridge::reset_pan(std::uint32_t speed) {
  runtime::GamePlayer& player = state_.map.player;
  // The screen in whole cells of 32 pixels, rounded up.
  const std::int64_t cells_x = (std::int64_t{state_.screen_width} + 31) / 32;
  const std::int64_t cells_y = (std::int64_t{state_.screen_height} + 31) / 32;
  // A screen of 320 by 240 has 10 by 8 cells, which puts the goal at 9 * 256 = 2304 and 7 * 256 =
  // 1792. Just the goal is set; the current pan still has to travel there at the given speed.
  player.pan_finish_x = saturate((cells_x - 1) * 256);
  player.pan_finish_y = saturate((cells_y - 1) * 256);
  player.pan_speed = pan_speed_for(speed);
  if (state_.game_config.maniac.value > 0) {
    player.maniac_horizontal_pan_speed = player.pan_speed;
    player.maniac_vertical_pan_speed = player.pan_speed;
  }
}

// The six numbers are x, y, time and three flags, in that fixed order; a flag is on for values
// other than 0.
void GameStateBridge::pan_screen_to(std::array<std::int32_t, 6> values) {
  const runtime::PanTarget target{.x = values[0],
                                  .y = values[1],
                                  .time = values[2],
                                  .per_frame = values[3] != 0,
                                  .centre = values[4] != 0,
                                  .relative = values[5] != 0};
  runtime::pan_screen(state_.map.player, target, state_.screen_width, state_.screen_height,
                      state_.game_config.maniac.value > 0);
}

// Estimates how long the running pan still needs, from the distance left to the goal. The longer
// of the two axes decides, and the subtraction is done in 64 bits so that far apart values cannot
// overflow.
std::int32_t GameStateBridge::pan_wait_frames() {
  const runtime::GamePlayer& player = state_.map.player;
  const std::int64_t distance = std::max(std::llabs(std::int64_t{player.pan_current_x} - player.pan_finish_x),
                                         std::llabs(std::int64_t{player.pan_current_y} - player.pan_finish_y));
  std::int64_t speed = player.pan_speed;
  if (state_.game_config.maniac.value > 0) {
    const double fastest =
        std::max(std::fabs(player.maniac_horizontal_pan_speed), std::fabs(player.maniac_vertical_pan_speed));
    speed = lcf::saturating_cast<std::int32_t>(fastest);
  }
  // Keeps the division below from meeting 0; a pan without a usable speed gives no wait.
  if (speed < 1) return 0;
  // Rounds up so that a last partial frame counts: 1000 units at speed 16 need 62.5 frames and
  // give 63.
  return saturate((distance + speed - 1) / speed);
}

void GameStateBridge::set_player_state_flag(bool hidden) { state_.map.player.sprite_hidden = hidden; }

std::int32_t GameStateBridge::current_vehicle() {
  const std::int32_t vehicle = state_.map.player.vehicle;
  // Values outside 1 to 3 read as 0, so callers see either a vehicle kind or 0.
  return vehicle >= 1 && vehicle <= 3 ? vehicle : 0;
}

void GameStateBridge::set_player_location(std::int32_t map_id, std::int32_t x, std::int32_t y) {
  runtime::GamePlayer& player = state_.map.player;
  player.map_id = map_id;
  player.position_x = x;
  player.position_y = y;
  // Ends a half-finished step; otherwise the leftover would shift the player's drawn place away
  // from the new cell. This writes the map id alone and loads no map.
  player.remaining_step = 0;
}

Point GameStateBridge::player_position() { return {state_.map.player.position_x, state_.map.player.position_y}; }

bool GameStateBridge::is_riding_vehicle(std::uint32_t vehicle) {
  const runtime::GamePlayer& player = state_.map.player;
  // Needs the aboard flag besides the matching kind, so this can be false while current_vehicle
  // already names the vehicle.
  return vehicle >= 1 && vehicle <= 3 && player.vehicle == static_cast<std::int32_t>(vehicle) && player.aboard;
}

void GameStateBridge::set_vehicle_graphic(std::uint32_t vehicle, std::string sprite_name, std::int32_t sprite_index) {
  runtime::GameVehicle* found = vehicle_by_index(state_.map, vehicle);
  if (found == nullptr) return;
  found->sprite_name = std::move(sprite_name);
  found->sprite_id = sprite_index;
}

void GameStateBridge::set_vehicle_location(std::uint32_t vehicle, std::int32_t map_id, std::int32_t x,
                                           std::int32_t y) {
  runtime::GameVehicle* found = vehicle_by_index(state_.map, vehicle);
  if (found == nullptr) return;
  found->map_id = map_id;
  found->position_x = x;
  found->position_y = y;
  // As for the player, a leftover step must not carry over to the new place.
  found->remaining_step = 0;
}

// --- Characters -----------------------------------------------------------

bool GameStateBridge::character_exists(std::uint32_t id) { return find_character(state_.map, id).has_value(); }

std::int32_t GameStateBridge::character_attribute(std::uint32_t attribute, std::int32_t id,
                                                  std::int32_t this_event_id) {
  // "This event" is replaced before the lookup, since find_character gives nothing for that id.
  // The other character operations here take no such event id and so find nobody for it.
  const auto ref = find_character(state_.map, id == kThisEventId ? this_event_id : id);
  const runtime::GameCharacter* character = ref ? state_.map.character(*ref) : nullptr;
  if (character == nullptr) return 0;
  // Facings as numeric-keypad digits: up 8, right 6, down 2, left 4.
  constexpr std::int32_t kKeypad[4] = {8, 6, 2, 4};
  switch (attribute) {
    case 0: return character->map_id;
    case 1: return character->position_x;
    case 2: return character->position_y;
    // The range check guards the table: a facing of 1 gives 6, and a facing outside 0 to 3 gives 0
    // instead of reading past the end.
    case 3: return character->facing >= 0 && character->facing <= 3 ? kKeypad[character->facing] : 0;
    case 4: return character_screen_x(*character, state_);
    case 5: return character_screen_y(*ref, state_);
    default: return 0;
  }
}

// Reports where the character looks, which is kept apart from the direction it moves in.
std::optional<std::int32_t> GameStateBridge::character_direction(std::uint32_t id) {
  const runtime::GameCharacter* character = character_by_id(state_.map, id);
  if (character == nullptr) return std::nullopt;
  return character->facing;
}

std::optional<CharacterLocation> GameStateBridge::character_location(std::uint32_t id) {
  const runtime::GameCharacter* character = character_by_id(state_.map, id);
  if (character == nullptr) return std::nullopt;
  return CharacterLocation{character->map_id, character->position_x, character->position_y};
}

void GameStateBridge::set_character_location(std::uint32_t id, std::int32_t map_id, std::int32_t x, std::int32_t y,
                                             std::int32_t direction) {
  runtime::GameCharacter* character = character_by_id(state_.map, id);
  if (character == nullptr) return;
  character->map_id = map_id;
  character->position_x = x;
  character->position_y = y;
  character->remaining_step = 0;
  // A negative direction keeps both the old direction and the old facing. Otherwise both are set
  // together, so the character does not look one way while pointing another.
  if (direction >= 0) {
    character->direction = direction;
    character->facing = direction;
  }
}

void GameStateBridge::flash_character(std::uint32_t id, std::int32_t red, std::int32_t green, std::int32_t blue,
                                      std::int32_t intensity, std::int32_t frames) {
  runtime::GameCharacter* character = character_by_id(state_.map, id);
  if (character == nullptr) return;
  // Overwrites a flash that is still running instead of mixing with it; the level and the time
  // left start from the given values.
  character->flash_red = red;
  character->flash_green = green;
  character->flash_blue = blue;
  character->flash_current_level = intensity;
  character->flash_time_left = frames;
}

void GameStateBridge::set_move_route(std::uint32_t id, lcf::MoveRoute route, std::int32_t frequency) {
  if (const auto ref = find_character(state_.map, id)) state_.map.force_move_route(*ref, std::move(route), frequency);
}

// True in the middle of an ordinary step. A jump also uses the remaining step, so it is excluded
// explicitly.
bool GameStateBridge::character_move_info(std::uint32_t id) {
  const runtime::GameCharacter* character = character_by_id(state_.map, id);
  return character != nullptr && character->remaining_step > 0 && !character->jumping;
}

// None means that there is no such character, which differs from a state whose flags are both
// false.
std::optional<MoveRouteState> GameStateBridge::move_route_status(std::uint32_t id) {
  const runtime::GameCharacter* character = character_by_id(state_.map, id);
  if (character == nullptr) return std::nullopt;
  return MoveRouteState{.forced = character->move_route_overwrite,
                        .finished = character->move_route_finished,
                        .blocked_count = character->cext_move_failure_count};
}

void GameStateBridge::cancel_move_route(std::uint32_t id) {
  if (const auto ref = find_character(state_.map, id)) state_.map.end_forced_route(*ref);
}

std::optional<GraphicRef> GameStateBridge::character_sprite_name(std::uint32_t id) {
  const runtime::GameCharacter* character = character_by_id(state_.map, id);
  if (character == nullptr) return std::nullopt;
  return GraphicRef{character->sprite_name, character->sprite_id};
}

void GameStateBridge::find_path(std::uint32_t id, runtime::PathRequest request) {
  if (const auto ref = find_character(state_.map, id)) state_.map.find_path(*ref, request, state_.database);
}

}  // namespace corvalen::interpreter
