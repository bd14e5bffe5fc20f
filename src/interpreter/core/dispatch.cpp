// One command through the command table, and the command a
// Maniac_CallCommand builds.
#include <fmt/format.h>

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/command_table.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/patch/patch_entry_points.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "lcf/arith.hpp"
#include "lcf/limits.hpp"

namespace corvalen::interpreter {

namespace {

// Parameter counts of a built command, capped.
std::size_t built_count(std::int32_t count) {
  // The clamp comes before the cast because a negative count would otherwise turn into a huge
  // unsigned size. A count of -3 gives 0.
  return static_cast<std::size_t>(std::clamp(count, 0, limits::kMaxBuiltCommandParameters));
}

inline constexpr std::size_t kCallCommandMinimum = 6;

// A copy of the command with at most `max_parameters` of its parameters.
lcf::EventCommand capped_copy(lcf::EventCommandView command, std::size_t max_parameters) {
  // first() needs a count within the span, hence the smaller value; with kAllParameters the whole
  // list is copied.
  return lcf::EventCommand::copy_of({command.code, command.indent, command.string,
                                     command.parameters.first(std::min(command.parameters.size(), max_parameters))});
}

}  // namespace

// Looks the code up, gives the handler at least the parameters the table asks for, and turns the
// result into the continue flag. An unknown code is recorded with an empty name, counted and
// passed over, so the list goes on with its next command.
bool Interpreter::execute_command(const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge& battle) {
  const auto map_id = bridge.current_map_id();
  const auto* info = find_command(command.code);
  if (info == nullptr) {
    record_recent_command(map_id, command.code, {});
    note_unsupported(bridge, command.code,
                     fmt::format("Unknown/invalid event command code={} on map={} event={}", command.code, map_id,
                                 top_event_id()));
    return true;
  }
  // Recorded before the handler runs, so that a warning logged by the handler already lists this
  // command among the recent ones.
  record_recent_command(map_id, command.code, info->name);
  const auto minimum = static_cast<std::size_t>(command_minimum(*info, bridge.is_rpg2k()));
  // Handlers may read parameters below the minimum without checking the size. Only a shorter list
  // is padded into a new command; a long enough one is passed on as the view it came in.
  const bool answer = command.parameters.size() >= minimum
                          ? info->handler(*this, command, bridge, battle)
                          : info->handler(*this, pad_parameters(command, minimum), bridge, battle);
  // The handler's own answer counts only for CommandResult::Handler; the other two kinds override
  // it.
  switch (info->result) {
    case CommandResult::Continue: return true;
    case CommandResult::Handler: return answer;
    case CommandResult::Stop: return false;
  }
  return true;
}

// Resolves one level only: if the built command is itself a Maniac_CallCommand, it is returned as
// such and not built again.
lcf::EventCommand Interpreter::fetch_command(RuntimeBridge& bridge, lcf::EventCommandView command,
                                             std::size_t max_parameters) {
  if (command.code != static_cast<std::int32_t>(CommandKind::Maniac_CallCommand) ||
      !feature_enabled(bridge, PatchFeature::Maniac)) {
    return capped_copy(command, max_parameters);
  }
  // Padding to six parameters makes p[0] to p[4] readable and keeps subspan(5) within the list,
  // even for a call stored without parameters.
  auto call = pad_parameters(command, kCallCommandMinimum);
  const auto& p = call.parameters;
  const auto mode_word = p[0];
  // The mode word holds four fields: 0 for the code, 1 for the processing, 2 for the count and 3
  // for the string. A word of 0x0110 takes the code from p[1] as it stands, uses processing 1 and
  // reads the count from variable p[3].
  const auto processing = packed_mode(mode_word, 1);
  if (processing != 0 && processing != 1 && processing != 3 && processing != 4) {
    // Only the call about to run warns. A search passes the same call again
    // and again (a label loop, thousands of times a frame), and each warning
    // formats the recent commands.
    if (max_parameters == kAllParameters)
      log_with_recent(bridge, fmt::format("Call Command: Unsupported Processing Mode: {}", processing));
    return capped_copy(call, max_parameters);
  }

  lcf::EventCommand built;
  built.code = read_operand(bridge, packed_mode(mode_word, 0), p[1]);
  built.indent = command.indent;
  built.string = bridge.resolve_string_operand(command.string, packed_mode(mode_word, 3), p[4]);
  if (processing == 0 || processing == 1) {
    const auto first = processing == 1 ? bridge.variable(p[2]) : p[2];
    // The cap is applied before the charge and the loop, so a search asking for 0 parameters
    // copies no variables and charges 0 ids.
    const auto count = std::min(built_count(read_operand(bridge, packed_mode(mode_word, 2), p[3])), max_parameters);
    charge_range_work(static_cast<std::int64_t>(count));
    built.parameters.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      // Near the top of the int32 range the id stays at the maximum instead of overflowing.
      built.parameters.push_back(bridge.variable(lcf::saturating_add(first, static_cast<std::int32_t>(i))));
    }
  } else if (processing == 3) {
    const auto count = std::min(built_count(p[3]), max_parameters);
    // Values start at p[5], and their modes are packed four to a word from p[2] on. With p[2] =
    // 11, parameter 5 takes its value from p[10] and its mode from field 1 of p[12]. A value or
    // word past the end reads as 0, and mode 0 means a plain value.
    const auto words = static_cast<std::int64_t>(std::max(p[2], 0));
    charge_range_work(static_cast<std::int64_t>(count));
    built.parameters.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      const auto value_at = 5 + i;
      const auto value = value_at < p.size() ? p[value_at] : 0;
      const auto word_at = static_cast<std::uint64_t>(words) + i / 4;
      const auto word = word_at < p.size() ? p[word_at] : 0;
      built.parameters.push_back(read_packed_operand(bridge, word, static_cast<std::int32_t>(i % 4), value));
    }
  } else {
    auto host = BridgeExpressionHost::for_interpreter(*this, bridge);
    built.parameters = evaluate_maniac_value_list(std::span(p).subspan(5), host);
    // The list's length is known only after evaluation, so it is cut here rather than capped
    // beforehand.
    const auto limit = std::min(static_cast<std::size_t>(limits::kMaxBuiltCommandParameters), max_parameters);
    if (built.parameters.size() > limit) built.parameters.resize(limit);
  }
  return built;
}

}  // namespace corvalen::interpreter
