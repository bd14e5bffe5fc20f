// Move routes given to characters and the flash of a character's sprite.
#include <array>
#include <span>
#include <utility>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/map/map_commands.hpp"
#include "interpreter/commands/map/move_route_decoder.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/arith.hpp"
#include "lcf/map/event_command.hpp"
#include "lcf/map/move_route.hpp"

namespace corvalen::interpreter {

namespace {

constexpr std::int32_t kPlayer = 10001;
constexpr std::int32_t kFirstVehicle = 10002;
constexpr std::int32_t kLastVehicle = 10004;
constexpr std::size_t kFirstMoveCommand = 4;
constexpr std::int32_t kDefaultFrequency = 6;

}  // namespace

bool cmd_move_event(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  const auto& p = command.parameters;
  // Bits 8 to 11 of p2 give the target's operand type.
  const auto target_id = interpreter.resolve_this_event(bridge, interpreter.read_packed_operand(bridge, p[2], 2, p[0]));
  if (!target_id) return true;
  std::int32_t target = *target_id;
  // A route given to the boarded vehicle moves the party.
  if (target >= kFirstVehicle && target <= kLastVehicle &&
      bridge.is_riding_vehicle(static_cast<std::uint32_t>(target - kPlayer))) {
    target = kPlayer;
  }
  const std::int32_t frequency = p[1] >= 1 && p[1] <= 8 ? p[1] : kDefaultFrequency;
  lcf::MoveRoute route;
  route.repeat = interpreter.feature_enabled(bridge, PatchFeature::Maniac) ? (p[2] & 1) != 0 : p[2] != 0;
  route.skippable = p[3] != 0;
  const std::span<const std::int32_t> encoded(p);
  route.move_commands = decode_move_commands(encoded.subspan(kFirstMoveCommand), bridge.encoding_name());
  bridge.set_move_route(static_cast<std::uint32_t>(target), std::move(route), frequency);
  return true;
}

bool cmd_flash_sprite(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                      BattleBridge&) {
  const auto& p = command.parameters;
  // Target, red, green, blue and strength; p7 gives their operand types.
  std::array<std::int32_t, 5> values = {p[0], p[1], p[2], p[3], p[4]};
  if (p.size() > 7 && interpreter.feature_enabled(bridge, PatchFeature::Maniac)) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      values[i] = interpreter.read_packed_operand(bridge, p[7], static_cast<std::int32_t>(i), values[i]);
    }
  }
  const auto target = interpreter.resolve_this_event(bridge, values[0]);
  if (!target || !bridge.character_exists(static_cast<std::uint32_t>(*target))) return true;
  // Tenths of a second at 60 frames a second.
  const std::int32_t tenths = p[5];
  const std::int32_t frames = lcf::wrapping_mul(tenths, std::int32_t{60}) / 10;
  bridge.flash_character(static_cast<std::uint32_t>(*target), values[1], values[2], values[3], values[4], frames);
  if (p[6] > 0) interpreter.wait_time = tenths == 0 ? 1 : frames;
  return true;
}

}  // namespace corvalen::interpreter
