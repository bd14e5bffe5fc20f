// Interpreter::start_triggered_event: what the map scene starts on its idle
// main interpreter.
#include <cstdint>
#include <vector>

#include "interpreter/core/interpreter.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/database/database.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter {
namespace {

// The database's common event with the 1-based id when it is an autorun
// with commands whose switch (if it has one) is ON; else none.
const lcf::CommonEvent* runnable_autorun(const runtime::GameState& state, std::int32_t common_event_id) {
  const auto& common_events = state.database.commonevents;
  if (common_event_id < 1 || static_cast<std::size_t>(common_event_id) > common_events.size()) return nullptr;
  const lcf::CommonEvent& common_event = common_events[static_cast<std::size_t>(common_event_id) - 1];
  if (common_event.trigger != runtime::page_trigger::kAutorun) return nullptr;
  if (common_event.switch_flag && !state.switches.get(common_event.switch_id)) return nullptr;
  if (common_event.event_commands.empty()) return nullptr;
  return &common_event;
}

}  // namespace

bool Interpreter::start_triggered_event(runtime::GameState& state) {
  if (!is_main || !idle()) return false;
  GameStateBridge bridge(state);

  for (const runtime::CommonEventSlot& slot : state.map.common_event_slots) {
    const lcf::CommonEvent* common_event = runnable_autorun(state, slot.common_event_id);
    if (common_event == nullptr) continue;
    // The stack is empty, so the push cannot hit its limit.
    (void)push_frame(bridge, triggers::kAutorun, FrameKind::CommonEvent, common_event->event_commands,
                     slot.common_event_id, 0);
    return true;
  }

  for (runtime::GameEvent& event : state.map.events) {
    if (!event.starting) continue;
    event.starting = false;
    const lcf::EventPage* page = event.page();
    lcf::EventCommandList commands = page != nullptr ? page->event_commands : lcf::EventCommandList{};
    const std::int32_t page_id = page != nullptr ? page->id : 0;
    const std::int32_t trigger = event.triggered_by_decision_key ? triggers::kDecisionKey : triggers::kAutorun;
    (void)push_frame(bridge, trigger, FrameKind::MapEvent, std::move(commands), event.event_id, page_id);
    return true;
  }
  return false;
}

}  // namespace corvalen::interpreter
