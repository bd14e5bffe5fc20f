// The events the player sets off: by touching or bumping into them, by
// standing on them and by the action button, which reaches across
// counters.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "lcf/database/database.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/passability/tile_passability.hpp"
#include "runtime/values/game_switches.hpp"

namespace corvalen::runtime {

namespace {

// The action button reaches across up to this many counters.
constexpr int kMaxCounterCells = 3;

// An exact membership test, so an empty list matches no event.
bool has_trigger(const std::vector<std::int32_t>& triggers, std::int32_t trigger) {
  return std::ranges::find(triggers, trigger) != triggers.end();
}

// Starts the events on (x, y) whose layer is (same_layer) or is not
// (!same_layer) the player's and whose active page has one of the
// triggers.
bool start_events_on(GameMap& map, const std::vector<std::int32_t>& triggers, std::int32_t x, std::int32_t y,
                     bool same_layer, bool by_decision_key, bool turn) {
  GamePlayer& player = map.player;
  const lcf::Map& layout = map.loaded_map;
  bool started = false;
  for (GameEvent& event : map.events) {
    const GameCharacter& character = event.character;
    if (!character.active || character.position_x != x || character.position_y != y) continue;
    // Layer 1 counts as the player's: with same_layer true only layer 1 passes, and with it false
    // layers such as 0 and 2 do.
    if ((character.layer == 1) != same_layer) continue;
    const lcf::EventPage* page = event.page();
    if (page == nullptr || !has_trigger(triggers, page->trigger)) continue;
    // Cleared for any match before start is called, so the flag goes down even when start returns
    // false.
    player.encounter_calling = false;
    // The |= still calls start when started is already true, so each matching event on the cell
    // gets its call, not just the first.
    started |= event.start(by_decision_key, turn, player.position_x, player.position_y, map.loops_x(),
                           map.loops_y(), layout.width, layout.height);
  }
  return started;
}

}  // namespace

bool GameMap::trigger_events_at(const std::vector<std::int32_t>& triggers, std::int32_t x, std::int32_t y,
                                bool by_decision_key, bool turn) {
  // Aboard the airship nothing on the player's layer is set off; trigger_events_here has no such
  // test of its own.
  if (player.vehicle == static_cast<std::int32_t>(VehicleKind::Airship)) return false;
  return start_events_on(*this, triggers, x, y, true, by_decision_key, turn);
}

bool GameMap::trigger_events_here(const std::vector<std::int32_t>& triggers, bool by_decision_key, bool turn) {
  return start_events_on(*this, triggers, player.position_x, player.position_y, false, by_decision_key, turn);
}

bool GameMap::check_action_events() {
  if (player.flying) return false;
  const std::int32_t direction = player.direction;
  // A direction outside 0 to 3 never reaches direction_offset and takes the default offset
  // instead.
  const CellOffset step = direction >= 0 && direction <= 3 ? direction_offset(direction) : CellOffset{};
  std::int32_t x = wrap_x(player.position_x + step.dx);
  std::int32_t y = wrap_y(player.position_y + step.dy);
  // This call and the next both run before any return, because their events must start even when
  // the trigger 0 check on the cell ahead then succeeds.
  const bool touched = trigger_events_at({1, 2}, x, y, true, true);
  const bool here = trigger_events_here({0}, true, true);
  if (trigger_events_at({0}, x, y, true, true)) return true;
  const auto counter_at = [&](std::int32_t cx, std::int32_t cy) {
    return is_inside(cx, cy) && (upper_passage(*this, cx, cy) & passage::kCounter) != 0;
  };
  // The current cell must be a counter before the reach moves one cell on. With counters 1 and 2
  // cells ahead, cells 2 and 3 are tried; three in a row reach cell 4, and a fourth counter is not
  // crossed. A hit ends the search at once.
  for (int counters = 0; counters < kMaxCounterCells && counter_at(x, y); ++counters) {
    x = wrap_x(x + step.dx);
    y = wrap_y(y + step.dy);
    if (trigger_events_at({0}, x, y, true, true)) return true;
  }
  return touched || here;
}

// A map event counts only while active, starting and on a page with commands. Failing that, an
// autorun common event with commands counts if it needs no switch or its switch is on. Slots whose
// id has no database record are passed over.
bool GameMap::is_event_starting(const lcf::Database& db, const GameSwitches& switches) const {
  const bool event_starting = std::ranges::any_of(events, [](const GameEvent& event) {
    const lcf::EventPage* page = event.page();
    return event.character.active && event.starting && page != nullptr && !page->event_commands.empty();
  });
  if (event_starting) return true;
  return std::ranges::any_of(common_event_slots, [&](const CommonEventSlot& slot) {
    const lcf::CommonEvent* common = find_record(db.commonevents, slot.common_event_id);
    return common != nullptr && common->trigger == page_trigger::kAutorun && (!common->switch_flag || switches.get(common->switch_id)) &&
           !common->event_commands.empty();
  });
}

}  // namespace corvalen::runtime
