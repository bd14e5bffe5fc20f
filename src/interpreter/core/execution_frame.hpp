// One running command list of an interpreter's stack. The list itself is
// shared and never changed: a frame pushed again and again (a common event
// calling itself) costs one pointer each, not one copy of the list.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lcf/map/event_command_list.hpp"

namespace corvalen::interpreter {

using CommandList = std::shared_ptr<const lcf::EventCommandList>;

// Frame kinds, stored in the high part of maniac_event_info.
enum class FrameKind : std::int32_t { Generated = 0, MapEvent = 1, CommonEvent = 2, TroopPage = 3 };

// Start triggers of a frame; triggers of 8 or more are stored as 0.
namespace triggers {
inline constexpr std::int32_t kDecisionKey = 0;
inline constexpr std::int32_t kAutorun = 3;
inline constexpr std::int32_t kParallel = 4;
inline constexpr std::int32_t kCalled = 5;
inline constexpr std::int32_t kCallCommand = 11;
inline constexpr std::int32_t kBattleHook = 13;
}  // namespace triggers

struct ExecutionFrame {
  static constexpr std::uint8_t kUnsetBranch = 0xFF;

  CommandList commands;
  // One branch state per indent level, kUnsetBranch when unset.
  std::vector<std::uint8_t> subcommand_path;
  // Two values (counter, limit) per indent level of the counted loops.
  std::vector<std::int32_t> maniac_loop_info;
  std::int32_t maniac_loop_info_size = 0;
  // Position in the stack at the push, 1 for the bottom frame.
  std::int32_t depth = 0;
  // The next command; never negative; at or past the end the frame ends.
  std::int32_t current_command = 0;
  // The map event this frame belongs to (this event), else 0.
  std::int32_t event_id = 0;
  // kind x 16 + trigger.
  std::int32_t maniac_event_info = 0;
  std::int32_t maniac_event_id = 0;
  std::int32_t maniac_event_page_id = 0;
  bool triggered_by_decision_key = false;
  std::uint8_t runtime_flags = 0;

  std::int32_t size() const { return static_cast<std::int32_t>(commands->size()); }
  bool at_end() const { return current_command >= size(); }
  lcf::EventCommandView command(std::int32_t index) const {
    return (*commands)[static_cast<std::size_t>(index)];
  }
};

}  // namespace corvalen::interpreter
