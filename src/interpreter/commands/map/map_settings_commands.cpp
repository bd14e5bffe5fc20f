// The map's tileset and panorama, and its teleport and escape targets.
#include <utility>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/map/map_commands.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/map/event_command.hpp"

namespace corvalen::interpreter {

// Parameter 1 holds the operand type of the tileset id and counts only with the Maniac patch; a
// command with a single parameter always gives the id directly.
bool cmd_change_map_tileset(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                            BattleBridge&) {
  const auto& p = command.parameters;
  const bool maniac = p.size() >= 2 && interpreter.feature_enabled(bridge, PatchFeature::Maniac);
  const std::int32_t tileset = maniac ? interpreter.read_packed_operand(bridge, p[1], 0, p[0]) : p[0];
  // Asking for the tileset already in use is skipped, so the bridge is called only for a real
  // change.
  if (tileset != bridge.tileset_id()) bridge.change_tileset(tileset);
  return true;
}

// p0 .. p1 scroll with the map, p2 / p3 horizontal auto-scroll and speed,
// p4 / p5 vertical; with Maniac p6 the operand types of the speeds and of
// the name (p7).
bool cmd_change_pbg(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  const auto& p = command.parameters;
  const bool maniac = interpreter.feature_enabled(bridge, PatchFeature::Maniac);
  // Starts from the plain reading, with the speeds and the name as written in the command. The
  // Maniac steps below replace single fields, so a shorter command keeps these values.
  PanoramaRequest panorama{.name = std::string(command.string),
                           .horizontal_speed = p[3],
                           .vertical_speed = p[5],
                           .horizontal_scroll = p[0] != 0,
                           .vertical_scroll = p[1] != 0,
                           .horizontal_auto_scroll = p[2] != 0,
                           .vertical_auto_scroll = p[4] != 0};
  // Parameter 6 is needed for the speeds: slot 4 types the horizontal one, slot 6 the vertical
  // one.
  if (maniac && p.size() >= 7) {
    panorama.horizontal_speed = interpreter.read_packed_operand(bridge, p[6], 4, p[3]);
    panorama.vertical_speed = interpreter.read_packed_operand(bridge, p[6], 6, p[5]);
  }
  // The name needs parameter 7 as well, so a command with exactly seven parameters gets indirect
  // speeds but keeps its written name.
  if (maniac && p.size() >= 8) {
    panorama.name = bridge.resolve_string_operand(command.string, Interpreter::packed_mode(p[6], 0), p[7]);
  }
  bridge.set_parallax(std::move(panorama));
  return true;
}

// Parameter 0 picks the action: 0 adds or replaces the entry under the key in parameter 1,
// anything else removes that key and ignores the rest.
bool cmd_teleport_targets(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  const auto& p = command.parameters;
  if (p[0] == 0) {
    bridge.upsert_keyed_entry(p[1], p[2], p[3], p[4] != 0, p[5]);
  } else {
    bridge.remove_keyed_entry(p[1]);
  }
  return true;
}

// Parameter 3 is a flag and is reduced to 0 or 1 before it is passed on; the other four go through
// unchanged.
bool cmd_escape_target(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  const auto& p = command.parameters;
  bridge.set_five_values(p[0], p[1], p[2], p[3] != 0 ? 1 : 0, p[4]);
  return true;
}

}  // namespace corvalen::interpreter
