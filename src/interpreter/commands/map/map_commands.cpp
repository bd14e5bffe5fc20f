// Teleports, stored locations, vehicle and event positions, and the
// terrain and event ids of a cell.
#include "interpreter/commands/map/map_commands.hpp"

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/scene_calls.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/arith.hpp"
#include "lcf/map/event_command.hpp"

namespace corvalen::interpreter {

namespace {

// Must stay -1: facing_parameter turns the parameter 0, which means keep, into the same number by
// subtracting 1.
constexpr std::int32_t kKeepFacing = -1;

// Facing parameters count 1 up, 2 right, 3 down, 4 left and 0 keep; the
// 2003 command set reads them.
std::int32_t facing_parameter(const Interpreter& interpreter, const lcf::EventCommandView& command, std::size_t index,
                              RuntimeBridge& bridge) {
  // A command too short to hold the facing keeps the direction, as does one run without the 2003
  // command set, whatever the parameter says.
  if (command.parameters.size() <= index || !interpreter.feature_enabled(bridge, PatchFeature::Rpg2k3Commands)) {
    return kKeepFacing;
  }
  // Shifts the parameter to a count from 0, so 3 (down) becomes 2. The subtraction wraps, so even
  // the smallest 32-bit value has a defined result.
  return lcf::wrapping_sub(command.parameters[index], std::int32_t{1});
}

// The scene carries the teleport out; a main interpreter stops behind the
// command so that nothing of the old map runs after it, any other goes on.
bool teleport(Interpreter& interpreter, RuntimeBridge& bridge, std::int32_t map_id, std::int32_t x, std::int32_t y,
              std::int32_t facing) {
  // The request is told whether the main interpreter made it. Facing is narrowed to 16 bits, which
  // the values -1 to 3 fit.
  bridge.request_teleport(map_id, x, y, static_cast<std::int16_t>(facing), interpreter.is_main);
  if (!interpreter.is_main) return true;
  return stop_after_command(interpreter);
}

// The value is stored before either notification, so a listener that reads the variable back finds
// the new one.
void store_variable(RuntimeBridge& bridge, std::int32_t id, std::int32_t value) {
  bridge.set_variable(id, value);
  bridge.notify_variable_changed(static_cast<std::uint32_t>(id));
  bridge.notify_variable_written(id);
}

// StoreTerrainID and StoreEventID: p0 the operand type of the cell, p1 x,
// p2 y, p3 the variable.
template <typename Query>
bool store_cell_value(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge, Query query) {
  // A single operand type covers both coordinates, so x and y are either both given directly or
  // both looked up the same way. The query runs once, after both are resolved.
  const auto& p = command.parameters;
  const auto x = interpreter.read_operand(bridge, p[0], p[1]);
  const auto y = interpreter.read_operand(bridge, p[0], p[2]);
  store_variable(bridge, p[3], query(x, y));
  return true;
}

}  // namespace

// Waits while a message is open by returning false with the index unmoved. Parameters 0 to 2 are
// the map, x and y and must be present; the facing in parameter 3 may be missing.
bool cmd_teleport(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  if (bridge.is_message_active()) return false;
  const auto& p = command.parameters;
  return teleport(interpreter, bridge, p[0], p[1], p[2], facing_parameter(interpreter, command, 3, bridge));
}

// Stores map, x and y in the variables named by parameters 0 to 2, the order
// cmd_recall_to_location reads them in. If two ids are equal the later write wins: with 5, 5, 6
// variable 5 ends up holding x.
bool cmd_memorize_location(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  const auto& p = command.parameters;
  const Point position = bridge.player_position();
  const auto map_id = bridge.current_map_id();
  bridge.set_variable(p[0], map_id);
  bridge.set_variable(p[1], position.x);
  bridge.set_variable(p[2], position.y);
  // Notifies only after all three writes, so no listener sees a new map paired with old
  // coordinates.
  for (const auto id : {p[0], p[1], p[2]}) {
    bridge.notify_variable_changed(static_cast<std::uint32_t>(id));
    bridge.notify_variable_written(id);
  }
  return true;
}

// Takes the destination from three variables and otherwise follows cmd_teleport, including the
// wait for an open message. The command has no facing parameter, so the direction is kept.
bool cmd_recall_to_location(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                            BattleBridge&) {
  if (bridge.is_message_active()) return false;
  const auto& p = command.parameters;
  return teleport(interpreter, bridge, bridge.variable(p[0]), bridge.variable(p[1]), bridge.variable(p[2]),
                  kKeepFacing);
}

bool cmd_set_vehicle_location(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                              BattleBridge&) {
  const auto& p = command.parameters;
  // -1 the party itself, 0 boat, 1 ship, 2 airship.
  const std::int32_t vehicle = p[0];
  // Any other number is skipped without an effect. The range also keeps the unsigned cast below
  // valid, since -1 is held back by is_vehicle.
  if (vehicle < -1 || vehicle > 2) return true;
  const auto map_id = interpreter.read_operand(bridge, p[1], p[2]);
  const auto x = interpreter.read_operand(bridge, p[1], p[3]);
  const auto y = interpreter.read_operand(bridge, p[1], p[4]);
  // current_vehicle counts one higher than the parameter: 0 on foot, 1 boat, 2 ship, 3 airship.
  // The ship (1) therefore matches 2, and the party itself (-1) matches 0. A party aboard another
  // vehicle stays where it is.
  const bool is_vehicle = vehicle >= 0;
  // Aboard this vehicle, or on foot when the party itself moves.
  const bool moves_party = bridge.current_vehicle() == vehicle + 1;
  // The vehicle is placed even when nobody is aboard; if the party rides it, the party is sent to
  // the same spot below.
  if (is_vehicle) bridge.set_vehicle_location(static_cast<std::uint32_t>(vehicle), map_id, x, y);
  if (!moves_party) return true;
  // On the current map the party can be moved at once. Another map has to be changed to first, so
  // that move is left on the interpreter as a request.
  if (map_id == bridge.current_map_id()) {
    bridge.set_player_location(map_id, x, y);
  } else {
    interpreter.request = requests::QuickTeleport{map_id, x, y};
  }
  return true;
}

bool cmd_change_event_location(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                               BattleBridge&) {
  const auto& p = command.parameters;
  const auto id = interpreter.resolve_this_event(bridge, p[0]);
  // An event that cannot be resolved, or a character without a location, makes the command do
  // nothing while the list goes on.
  if (!id) return true;
  const auto character = static_cast<std::uint32_t>(*id);
  const auto where = bridge.character_location(character);
  if (!where) return true;
  const auto x = interpreter.read_operand(bridge, p[1], p[2]);
  const auto y = interpreter.read_operand(bridge, p[1], p[3]);
  // Positions from variables never turn the character.
  const auto facing = p[1] == 0 ? facing_parameter(interpreter, command, 4, bridge) : kKeepFacing;
  // The character stays on its own map: only x and y come from the command, and the map id is the
  // one just looked up.
  bridge.set_character_location(character, where->map_id, x, y, facing);
  return true;
}

bool cmd_trade_event_locations(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                               BattleBridge&) {
  const auto& p = command.parameters;
  std::int32_t first_id = p[0];
  std::int32_t second_id = p[1];
  // With the Maniac patch and a third parameter, both ids may be indirect: slot 0 of parameter 2
  // gives the operand type of the first id, slot 1 that of the second. Otherwise they are taken as
  // written.
  if (p.size() >= 3 && interpreter.feature_enabled(bridge, PatchFeature::Maniac)) {
    first_id = interpreter.read_packed_operand(bridge, p[2], 0, p[0]);
    second_id = interpreter.read_packed_operand(bridge, p[2], 1, p[1]);
  }
  const auto first = interpreter.resolve_this_event(bridge, first_id);
  const auto second = interpreter.resolve_this_event(bridge, second_id);
  if (!first || !second) return true;
  const auto first_character = static_cast<std::uint32_t>(*first);
  const auto second_character = static_cast<std::uint32_t>(*second);
  const auto first_at = bridge.character_location(first_character);
  const auto second_at = bridge.character_location(second_character);
  // Both locations are read before either is written, and if one is missing neither character
  // moves. Writing the first before reading the second character's partner location would leave
  // both on one cell.
  if (!first_at || !second_at) return true;
  bridge.set_character_location(first_character, second_at->map_id, second_at->x, second_at->y, kKeepFacing);
  bridge.set_character_location(second_character, first_at->map_id, first_at->x, first_at->y, kKeepFacing);
  return true;
}

bool cmd_store_terrain_id(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                          BattleBridge&) {
  return store_cell_value(interpreter, command, bridge,
                          [&](std::int32_t x, std::int32_t y) { return bridge.terrain_id_at(x, y); });
}

bool cmd_store_event_id(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                        BattleBridge&) {
  return store_cell_value(interpreter, command, bridge,
                          [&](std::int32_t x, std::int32_t y) { return bridge.event_id_at(x, y); });
}

}  // namespace corvalen::interpreter
