// What every Maniac command handler reads: the command's parameters, its
// operands and the part of a run of ids that lands in a store.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/command_table.hpp"
#include "interpreter/core/interpreter.hpp"
#include "lcf/log_sink.hpp"

namespace corvalen::interpreter::maniac {

struct CommandArgs {
  Interpreter& interpreter;
  lcf::EventCommandView command;
  RuntimeBridge& bridge;

  // Parameter i, 0 past the end.
  std::int32_t p(std::size_t i) const { return parameter_at(command, i); }
  // The operand (mode, value) (Interpreter::read_operand).
  std::int32_t operand(std::int32_t mode, std::int32_t value) const {
    return interpreter.read_operand(bridge, mode, value);
  }
  // Parameter `value` read with field `field` of the mode word p(`word`).
  std::int32_t packed(std::size_t word, std::int32_t field, std::size_t value) const {
    return interpreter.read_packed_operand(bridge, p(word), field, p(value));
  }
  bool maniac_on() const { return interpreter.feature_enabled(bridge, PatchFeature::Maniac); }
};

// The offsets k of [0, count) for which first + k is an id of a store
// capped at `cap` (1 .. cap): a walk over them visits only ids that land.
struct Landing {
  std::int64_t begin = 0;
  std::int64_t end = 0;
  std::int64_t size() const { return end > begin ? end - begin : 0; }
};
constexpr Landing landing_offsets(std::int64_t first, std::int64_t count, std::int64_t cap) {
  return {std::max<std::int64_t>(0, 1 - first), std::min<std::int64_t>(count, cap - first + 1)};
}

// Warnings of the patch records, into the bridge's log.
inline lcf::LogSink bridge_log(RuntimeBridge& bridge) {
  return [&bridge](lcf::LogLevel level, std::string_view text) {
    if (level == lcf::LogLevel::Error) {
      bridge.log_error(text);
    } else if (level == lcf::LogLevel::Warning) {
      bridge.log_warn(text);
    } else if (level == lcf::LogLevel::Info) {
      bridge.log_info(text);
    } else {
      bridge.log_debug(text);
    }
  };
}

}  // namespace corvalen::interpreter::maniac
