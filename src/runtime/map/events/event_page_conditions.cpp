// The start conditions of an event page, tested in the editor's order; the
// first one that fails decides.

#include <algorithm>

#include "runtime/base/engine_rules.hpp"
#include "runtime/map/events/game_event.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/values/game_switches.hpp"
#include "runtime/values/game_variables.hpp"

namespace corvalen::runtime {

namespace {

constexpr std::int32_t kFramesPerSecond = 60;

// The page's operator; one the editor does not know lets the page pass.
bool compare_variable(std::int32_t value, std::int32_t op, std::int32_t operand) {
  switch (op) {
    case 0: return value == operand;
    case 1: return value >= operand;
    case 2: return value <= operand;
    case 3: return value > operand;
    case 4: return value < operand;
    case 5: return value != operand;
    default: return true;
  }
}

bool variable_condition_met(const lcf::EventPageCondition& condition, const EventRefreshContext& context) {
  // The variable is compared with the number stored in the page, not with another variable.
  const std::int32_t value = context.variables.get(condition.variable_id);
  // The 2000 engine knows only "at least", whatever operator the page holds.
  if (has_engine_flags(context.engine_flags, engine_flags::kRpg2000)) return value >= condition.variable_value;
  return compare_variable(value, condition.compare_operator, condition.variable_value);
}

bool actor_in_party(const GameParty& party, std::int32_t actor_id) {
  return std::find(party.party.begin(), party.party.end(), actor_id) != party.party.end();
}

// Whole seconds are compared and the rest is dropped: a limit of 10 holds at 659 frames, which
// count as 10 seconds, and fails at 660, which count as 11. The condition thus becomes true as the
// frames run down.
bool timer_condition_met(std::int32_t frames, std::int32_t seconds) { return frames / kFramesPerSecond <= seconds; }

}  // namespace

bool page_conditions_met(const lcf::EventPage& page, const EventRefreshContext& context) {
  const lcf::EventPageCondition& condition = page.condition;
  const lcf::EventPageConditionFlags& flags = condition.flags;
  // A condition counts only if its flag is set, and its id is not looked up otherwise. A page
  // without any flags therefore passes, which lets it serve as the fallback when refresh_page
  // searches from the last page down.
  if (flags.switch_a && !context.switches.get(condition.switch_a_id)) return false;
  if (flags.switch_b && !context.switches.get(condition.switch_b_id)) return false;
  if (flags.variable && !variable_condition_met(condition, context)) return false;
  // Equipped items count as well, so putting the item on an actor does not make the page fail.
  if (flags.item && party_item_count_including_equipped(context.party, condition.item_id, context.actors) == 0) {
    return false;
  }
  if (flags.actor && !actor_in_party(context.party, condition.actor_id)) return false;
  if (flags.timer && !timer_condition_met(context.party.timer1_frames, condition.timer_sec)) return false;
  // Without the 2003 rules the second timer is ignored: a page that asks for it passes as if the
  // condition were met.
  if (flags.timer2 && context.rpg2003 && !timer_condition_met(context.party.timer2_frames, condition.timer2_sec)) {
    return false;
  }
  return true;
}

}  // namespace corvalen::runtime
