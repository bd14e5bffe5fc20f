// The party commands that give an actor a new name, title, face or
// character graphic. The new text is the command's own; with Maniac on, a
// mode word may read the actor, the text and the graphic's index from
// variables and string variables instead.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/party/party_commands.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/map/event_command.hpp"

namespace corvalen::interpreter {

namespace {

struct ActorText {
  std::int32_t actor = 0;
  std::string text;
  std::int32_t index = 0;
};

// The actor (p0), text and index (`index_at`, when the command has one) of
// a command whose Maniac mode word is at `mode_at`, the string operand's
// value right after it. None for an actor that does not exist.
std::optional<ActorText> actor_text(const Interpreter& interpreter, const lcf::EventCommandView& command,
                                    RuntimeBridge& bridge, std::size_t mode_at,
                                    std::optional<std::size_t> index_at = std::nullopt) {
  const auto& p = command.parameters;
  const bool maniac = interpreter.feature_enabled(bridge, PatchFeature::Maniac);
  const bool has_modes = maniac && p.size() > mode_at;
  const auto packed = [&](std::int32_t field, std::int32_t value) {
    return has_modes ? interpreter.read_packed_operand(bridge, p[mode_at], field, value) : value;
  };
  ActorText target;
  target.actor = packed(0, p[0]);
  if (!bridge.is_valid_actor(target.actor)) return std::nullopt;
  if (has_modes && p.size() > mode_at + 1) {
    const auto text_mode = static_cast<std::int32_t>((static_cast<std::uint32_t>(p[mode_at]) >> 4) & 15u);
    target.text = bridge.resolve_string_operand(command.string, text_mode, p[mode_at + 1]);
  } else {
    target.text = command.string;
  }
  if (index_at) target.index = packed(2, p[*index_at]);
  return target;
}

}  // namespace

bool cmd_change_hero_name(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                          BattleBridge&) {
  if (auto target = actor_text(interpreter, command, bridge, 1)) {
    bridge.set_actor_name(target->actor, std::move(target->text));
  }
  return true;
}

bool cmd_change_hero_title(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                           BattleBridge&) {
  if (auto target = actor_text(interpreter, command, bridge, 1)) {
    bridge.set_actor_title(target->actor, std::move(target->text));
  }
  return true;
}

bool cmd_change_actor_face(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                           BattleBridge&) {
  if (auto target = actor_text(interpreter, command, bridge, 2, 1)) {
    bridge.set_actor_face(target->actor, std::move(target->text), target->index);
  }
  return true;
}

bool cmd_change_sprite_association(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                   BattleBridge&) {
  if (auto target = actor_text(interpreter, command, bridge, 3, 1)) {
    bridge.set_actor_sprite(target->actor, std::move(target->text), target->index, command.parameters[2] != 0);
    bridge.refresh_player_graphic();
  }
  return true;
}

}  // namespace corvalen::interpreter
