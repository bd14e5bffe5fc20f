// Map events and parallel common events to save records and back.

#include <algorithm>
#include <limits>

#include "lcf/database/database.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/map/game_map.hpp"

namespace corvalen::runtime {

namespace {

// A running parallel script is saved with at least one frame.
void ensure_frame(lcf::SaveEventExecState& state, std::int32_t event_id) {
  // Existing frames stay untouched. The added one carries only the event id, which is 0 for common
  // events, and no commands of its own.
  if (state.stack.empty()) state.stack.push_back(lcf::SaveEventExecFrame{.event_id = event_id});
}

// A saved state that can resume: its first frame has commands.
bool can_resume(const lcf::SaveEventExecState& state) {
  // The empty test must come first, since front() needs at least one frame.
  return !state.stack.empty() && !state.stack.front().commands.empty();
}

// A saved route position that lies inside the route, else the route's end.
std::int32_t clamp_route_index(std::int32_t index, const lcf::MoveRoute& route) {
  const std::size_t length = route.move_commands.size();
  // In a route of four commands, 3 is kept, while 4, 9 and -1 all become 4, one past the last
  // command.
  if (index >= 0 && static_cast<std::size_t>(index) < length) return index;
  return static_cast<std::int32_t>(std::min<std::size_t>(length, std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

lcf::SaveMapEvent GameEvent::to_save() const {
  lcf::SaveMapEvent saved;
  // Fills only the movement part that the save record inherits; the fields an event adds follow
  // one by one.
  static_cast<GameCharacter&>(saved) = character;
  saved.id = event_id;
  saved.original_move_route_index = page_route_index;
  saved.waiting_execution = starting;
  saved.triggered_by_decision_key = triggered_by_decision_key;
  if (const lcf::EventPage* active = page(); active != nullptr && active->trigger == page_trigger::kParallel) {
    saved.parallel_event_execstate = parallel_interpreter.value_or(lcf::SaveEventExecState{});
    // refresh_page makes no interpreter for a parallel page without commands, so the record gets a
    // bare frame here instead.
    if (active->event_commands.empty()) ensure_frame(saved.parallel_event_execstate, event_id);
  }
  return saved;
}

void GameEvent::apply_save(const lcf::SaveMapEvent& saved) {
  // The assignment below replaces the whole movement record, so the map id is set aside and put
  // back. The event id likewise comes from the stored event, not from the save.
  const std::int32_t map_id = character.map_id;
  character = saved;
  character.map_id = map_id;
  event_id = event.id;
  page_route_index = saved.original_move_route_index;
  starting = saved.waiting_execution;
  triggered_by_decision_key = saved.triggered_by_decision_key;

  // The forced route was loaded along with the character, so its position is checked against that
  // route. The page's own position needs the active page and is checked further down.
  character.move_route_index = clamp_route_index(character.move_route_index, character.move_route);
  // Nothing here chooses a page, so refresh_page must have run before the save is applied.
  const lcf::EventPage* active = page();
  if (active == nullptr) return;
  page_route_index = clamp_route_index(page_route_index, active->move_route);
  if (!character.active) return;
  parallel_interpreter.reset();
  if (active->trigger != page_trigger::kParallel) return;
  // A bare frame written by to_save has no commands and is not resumed; the page then starts a
  // fresh interpreter if it has commands to run.
  if (can_resume(saved.parallel_event_execstate)) {
    parallel_interpreter = saved.parallel_event_execstate;
  } else if (!active->event_commands.empty()) {
    parallel_interpreter.emplace();
  }
}

lcf::SaveEventExecState GameMap::save_common_event_state(const CommonEventSlot& slot, const lcf::Database& db) {
  // Works on a copy, so saving does not add a frame to the running slot.
  lcf::SaveEventExecState state = slot.state.value_or(lcf::SaveEventExecState{});
  const lcf::CommonEvent* common = find_record(db.commonevents, slot.common_event_id);
  if (common != nullptr && common->trigger == page_trigger::kParallel) ensure_frame(state, 0);
  return state;
}

void GameMap::restore_common_event_state(CommonEventSlot& slot, const lcf::SaveEventExecState& saved) {
  // A state that cannot resume clears the slot, which also discards whatever the slot held before.
  if (can_resume(saved)) {
    slot.state = saved;
  } else {
    slot.state.reset();
  }
}

}  // namespace corvalen::runtime
