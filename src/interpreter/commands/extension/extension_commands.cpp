// Every command here does nothing, and lets the event go on, unless the
// game has the engine's own extensions on.
#include "interpreter/commands/extension/extension_commands.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/extension/json_ops.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/map/event_command.hpp"
#include "lcf/text/unicode.hpp"
#include "runtime/map/movement/path_request.hpp"

namespace corvalen::interpreter {

namespace {

using Flag = FeatureOverrides::Flag;

// The features CExt_SetInterpreterFlag switches, by name and by number.
struct FlagFeature {
  std::string_view name;
  std::int32_t number;
  Flag on;
  Flag off;
};

constexpr FlagFeature kFlagFeatures[] = {
    {"destiny", 1, Flag::patch_destiny_on, Flag::patch_destiny_off},
    {"dynrpg", 2, Flag::patch_dynrpg_on, Flag::patch_dynrpg_off},
    {"maniac", 3, Flag::patch_maniac_on, Flag::patch_maniac_off},
    {"common-this", 4, Flag::patch_common_this_event_on, Flag::patch_common_this_event_off},
    {"pic-unlock", 5, Flag::patch_unlock_pics_on, Flag::patch_unlock_pics_off},
    {"key-patch", 6, Flag::patch_keypatch_on, Flag::patch_keypatch_off},
    {"rpg2k3-cmds", 7, Flag::patch_rpg2k3_cmds_on, Flag::patch_rpg2k3_cmds_off},
    {"rpg2k3-commands", 7, Flag::patch_rpg2k3_cmds_on, Flag::patch_rpg2k3_cmds_off},
    {"rpg2k-battle", 8, Flag::use_rpg2k_battle_system_on, Flag::use_rpg2k_battle_system_off},
};

// The operand pair starting at parameter `at`.
std::int32_t operand(Interpreter& interpreter, RuntimeBridge& bridge, const lcf::EventCommandView& command,
                     std::size_t at) {
  return interpreter.read_operand(bridge, command.parameters[at], command.parameters[at + 1]);
}

// The ids of the events a path search walks through. From p11 = 0 the
// count p12 and the ids from p13 on; else the count is in the variable
// that the operand (p11, p12) names, and the ids in the variables after
// it. Also where the optional frequency operand starts.
struct IgnoredEvents {
  std::vector<std::int32_t> ids;
  std::size_t next = 13;
};

IgnoredEvents ignored_events(Interpreter& interpreter, RuntimeBridge& bridge, const lcf::EventCommandView& command) {
  const auto& p = command.parameters;
  IgnoredEvents ignored;
  if (p[11] == 0) {
    const auto count = static_cast<std::size_t>(std::max(p[12], 0));
    ignored.next = 13 + count;
    const auto end = std::min(ignored.next, p.size());
    if (end > 13) ignored.ids.assign(p.begin() + 13, p.begin() + static_cast<std::ptrdiff_t>(end));
    return ignored;
  }
  const std::int64_t first_variable = operand(interpreter, bridge, command, 11);
  const std::int64_t count = bridge.variable(static_cast<std::int32_t>(first_variable));
  // The ids are the variables after the count, clipped to the store: a
  // variable below 1 or past the store's end reads 0, which names no event.
  const std::int64_t first = std::max<std::int64_t>(first_variable + 1, 1);
  const std::int64_t last = std::min<std::int64_t>(first_variable + count, std::ssize(bridge.stored_variables()));
  if (last >= first) interpreter.charge_range_work(last - first + 1);
  for (std::int64_t id = first; id <= last; ++id) ignored.ids.push_back(bridge.variable(static_cast<std::int32_t>(id)));
  return ignored;
}

void log_parameter_count(RuntimeBridge& bridge, std::string_view name, const lcf::EventCommandView& command) {
  bridge.log_debug(fmt::format("{} ({} params)", name, command.parameters.size()));
}

}  // namespace

bool cmd_cext_trigger_event_at(Interpreter& interpreter, const lcf::EventCommandView& command,
                               RuntimeBridge& bridge, BattleBridge&) {
  if (!bridge.is_cext_enabled()) return true;
  const auto x = operand(interpreter, bridge, command, 0);
  const auto y = operand(interpreter, bridge, command, 2);
  const std::uint32_t turn = command.parameters.size() >= 5 ? command.parameters[4] & 1 : 1;
  // The started events count as started by the decision key exactly when
  // the running list was.
  const ExecutionFrame* frame = interpreter.top_frame();
  const bool by_decision_key = frame != nullptr && frame->triggered_by_decision_key;
  bridge.trigger_event_at(x, y, by_decision_key ? 1 : 0, turn);
  return true;
}

bool cmd_cext_pathfinder(Interpreter& interpreter, const lcf::EventCommandView& command,
                         RuntimeBridge& bridge, BattleBridge&) {
  if (!bridge.is_cext_enabled()) return true;
  const auto& p = command.parameters;
  const auto flags = p[10];
  const bool wait_while_moving = (flags & 1) != 0;
  const bool skip_while_moving = (flags & 8) != 0;
  runtime::PathRequest request;
  request.target_x = operand(interpreter, bridge, command, 2);
  request.target_y = operand(interpreter, bridge, command, 4);
  request.node_limit = operand(interpreter, bridge, command, 6);
  request.max_steps = operand(interpreter, bridge, command, 8);
  request.diagonal = (flags & 2) != 0;
  request.skippable = (flags & 16) != 0;
  auto ignored = ignored_events(interpreter, bridge, command);
  request.ignored_events = std::move(ignored.ids);
  request.frequency = p.size() > ignored.next + 1 ? operand(interpreter, bridge, command, ignored.next) : 3;

  const auto character = interpreter.resolve_this_event(bridge, operand(interpreter, bridge, command, 0));
  if (!character) return true;
  const auto id = static_cast<std::uint32_t>(*character);
  if (!bridge.character_exists(id)) return true;
  if (bridge.character_move_info(id)) {
    // Between two cells: wait for the step to end and search afresh, or
    // skip the search.
    if (wait_while_moving) return false;
    if (skip_while_moving) return true;
  }
  bridge.find_path(id, std::move(request));
  return true;
}

bool cmd_cext_call_movement_action(Interpreter&, const lcf::EventCommandView& command,
                                   RuntimeBridge& bridge, BattleBridge&) {
  if (bridge.is_cext_enabled()) log_parameter_count(bridge, "CExt_CallMovementAction", command);
  return true;
}

// The wait keeps its character, timeout and result variable in
// cext_parameters while cext_active marks it as resuming, so it survives
// saving and loading; a fresh run reads its operands again.
bool cmd_cext_wait_for_single_movement(Interpreter& interpreter, const lcf::EventCommandView& command,
                                       RuntimeBridge& bridge, BattleBridge&) {
  if (!bridge.is_cext_enabled()) return true;
  auto& stored = interpreter.cext_parameters;
  stored.resize(3);
  if (interpreter.cext_active) {
    interpreter.cext_active = false;
  } else {
    stored = {operand(interpreter, bridge, command, 0), operand(interpreter, bridge, command, 2),
              operand(interpreter, bridge, command, 4)};
  }
  const auto timeout = stored[1];
  const auto result_variable = stored[2];
  const auto character = interpreter.resolve_this_event(bridge, stored[0]);
  if (!character) return true;
  const auto id = static_cast<std::uint32_t>(*character);
  const auto status = bridge.move_route_status(id);
  if (!status) return true;

  const auto report = [&](std::int32_t value) {
    if (result_variable <= 0) return;
    bridge.set_variable(result_variable, value);
    bridge.set_map_refresh_needed(true);
  };
  if (status->forced && !status->finished) {
    // The timeout bounds how often in a row the current step may fail, not
    // how long the route takes.
    if (timeout == 0 || timeout > status->blocked_count) {
      interpreter.cext_active = true;
      return false;
    }
    bridge.cancel_move_route(id);
    report(0);
    return true;
  }
  report(1);
  return true;
}

bool cmd_cext_animate_variable(Interpreter&, const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge&) {
  if (bridge.is_cext_enabled()) log_parameter_count(bridge, "CExt_AnimateVariable", command);
  return true;
}

bool cmd_cext_set_interpreter_flag(Interpreter& interpreter, const lcf::EventCommandView& command,
                                   RuntimeBridge& bridge, BattleBridge&) {
  if (!bridge.is_cext_enabled()) return true;
  const std::string name = lcf::ascii_lower(command.string);
  const bool on = operand(interpreter, bridge, command, 0) != 0;
  auto& overrides = interpreter.runtime_flags;
  // A first flag of the run starts from a clean set, whatever it names.
  if (!overrides.get(Flag::conf_override_active)) overrides = {};
  const bool by_number = name.empty() && command.parameters.size() >= 3;
  const auto feature = std::ranges::find_if(kFlagFeatures, [&](const FlagFeature& candidate) {
    return by_number ? candidate.number == command.parameters[2] : !name.empty() && candidate.name == name;
  });
  if (feature == std::end(kFlagFeatures)) return true;
  overrides.set(on ? feature->on : feature->off, true);
  overrides.set(Flag::conf_override_active, true);
  return true;
}

bool cmd_cext_process_json(Interpreter& interpreter, const lcf::EventCommandView& command,
                           RuntimeBridge& bridge, BattleBridge&) {
  if (!bridge.is_cext_enabled()) return true;
  const auto padded = pad_parameters(command, 11);
  const auto& p = padded.parameters;
  JsonCommand json;
  json.operation = operand(interpreter, bridge, padded, 0);
  // A literal document follows a literal path in the command's text.
  std::size_t position = 0;
  json.path = bridge.read_string_operand(command.string, p[8], p[9], position);
  if (p[2] == 0) {
    json.document = bridge.read_string_operand(command.string, 0, p[3], position);
  } else {
    // Source mode n reads the string variable whose id is an operand of
    // type n - 1; a negative mode is no operand type.
    const auto id = interpreter.read_operand(bridge, p[2] > 0 ? p[2] - 1 : -1, p[3]);
    json.document = bridge.string_var(id);
    json.source = id;
  }
  json.slot = {operand(interpreter, bridge, padded, 4), operand(interpreter, bridge, padded, 6)};
  const auto flags = p[10];
  if ((flags & 1) != 0) {
    json.path = bridge.format_message_text(json.path, false);
  } else if ((flags & 2) != 0) {
    json.path = bridge.format_message_text(json.path, true);
  }
  json.pretty = (flags & 4) != 0;
  json.keys_object = (flags & 8) != 0;
  if (json.path.empty() || json.path.front() != '/') return true;
  if (json.slot.kind == slot_kind::kStringVariable && !interpreter.feature_enabled(bridge, PatchFeature::Maniac)) {
    return true;
  }
  process_json(bridge, json);
  return true;
}

bool cmd_cext_clone_map_event(Interpreter& interpreter, const lcf::EventCommandView& command,
                              RuntimeBridge& bridge, BattleBridge&) {
  if (!bridge.is_cext_enabled()) return true;
  const auto map_id = operand(interpreter, bridge, command, 0);
  requests::CloneMapEvent clone{.name = std::string(command.string),
                                .src_event_id = operand(interpreter, bridge, command, 2),
                                .target_event_id = operand(interpreter, bridge, command, 8),
                                .map_id = map_id == 0 ? bridge.current_map_id() : map_id,
                                .x = operand(interpreter, bridge, command, 4),
                                .y = operand(interpreter, bridge, command, 6)};
  if (command.parameters.size() >= 12 && interpreter.feature_enabled(bridge, PatchFeature::Maniac)) {
    clone.name = bridge.resolve_string_operand(command.string, command.parameters[10], command.parameters[11]);
  }
  // The owning map scene copies the event after this update.
  interpreter.request = std::move(clone);
  return true;
}

bool cmd_cext_destroy_map_event(Interpreter& interpreter, const lcf::EventCommandView& command,
                                RuntimeBridge& bridge, BattleBridge&) {
  if (!bridge.is_cext_enabled()) return true;
  auto id = operand(interpreter, bridge, command, 0);
  if (id == 0 || id == kThisEventId) id = interpreter.resolve_this_event(bridge, kThisEventId).value_or(0);
  interpreter.request = requests::DestroyMapEvent{.target_event_id = id};
  return true;
}

bool cmd_cext_string_picture_menu(Interpreter&, const lcf::EventCommandView& command,
                                  RuntimeBridge& bridge, BattleBridge&) {
  if (bridge.is_cext_enabled()) log_parameter_count(bridge, "CExt_StringPictureMenu", command);
  return true;
}

}  // namespace corvalen::interpreter
