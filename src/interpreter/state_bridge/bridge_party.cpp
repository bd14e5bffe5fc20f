// Bridge operations: the party's gold, items, members, counters and timers.
#include <algorithm>

#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/arith.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/party/party_status.hpp"

namespace corvalen::interpreter {

namespace {

// One of the party's two timers, seen through its fields.
struct Timer {
  // The members are references, so writing through a Timer changes the party directly, even
  // through a const optional. A Timer must not outlive the party it was made from.
  std::int32_t& frames;
  bool& running;
  bool& visible;
  bool& runs_in_battle;
};

// Only 0 and 1 name a timer. For any other number the callers read 0 or leave both timers as they
// are.
std::optional<Timer> timer(runtime::GameParty& party, std::int32_t which) {
  if (which == 0) return Timer{party.timer1_frames, party.timer1_active, party.timer1_visible, party.timer1_battle};
  if (which == 1) return Timer{party.timer2_frames, party.timer2_active, party.timer2_visible, party.timer2_battle};
  return std::nullopt;
}

// Items are stored under 16-bit ids; larger ids name no item.
constexpr std::int32_t kHighestItemId = 32767;

}  // namespace

std::int32_t GameStateBridge::gold() { return state_.party.gold; }

void GameStateBridge::change_gold(std::int32_t delta) {
  runtime::gain_party_gold(state_.party, delta, state_.database, state_.engine_limits);
}

std::int32_t GameStateBridge::item_count(std::int32_t item_id) {
  // Ids outside 1 to 32767 are answered with 0 before the party is asked.
  if (item_id < 1 || item_id > kHighestItemId) return 0;
  return runtime::party_item_count(state_.party, item_id);
}

std::int32_t GameStateBridge::item_equipped_count(std::int32_t item_id) {
  return runtime::party_equipped_count(state_.party, item_id, state_.actors);
}

void GameStateBridge::change_item_count(std::int32_t item_id, std::int32_t delta) {
  runtime::change_party_item_count(state_.party, item_id, delta, state_.database, state_.engine_limits);
}

std::vector<std::int32_t> GameStateBridge::party_member_ids() {
  // The ids are copied into a new list, so a caller can add or remove members while walking it.
  return {state_.party.party.begin(), state_.party.party.end()};
}

bool GameStateBridge::is_in_party(std::int32_t actor_id) {
  return std::ranges::find(state_.party.party, actor_id) != state_.party.party.end();
}

void GameStateBridge::add_party_member(std::int32_t actor_id) {
  runtime::add_party_actor(state_.party, actor_id, state_.actors);
}

void GameStateBridge::remove_party_member(std::int32_t actor_id) {
  runtime::remove_party_actor(state_.party, actor_id);
}

bool GameStateBridge::party_has_living_member() {
  return runtime::party_has_living_member(state_.party, state_.actors);
}

std::int32_t GameStateBridge::party_size() { return static_cast<std::int32_t>(state_.party.party.size()); }

std::int32_t GameStateBridge::party_fatigue_percent() {
  // The database and the engine's limits and flags are passed along because the percentage is
  // worked out from the actors at each call; nothing is kept here between calls.
  return runtime::party_fatigue_percent(state_.party, state_.actors, state_.database, state_.engine_limits,
                                        state_.engine_flags);
}

std::int32_t GameStateBridge::battle_count() { return state_.party.battles; }
std::int32_t GameStateBridge::victory_count() { return state_.party.victories; }
std::int32_t GameStateBridge::defeat_count() { return state_.party.defeats; }
std::int32_t GameStateBridge::escape_count() { return state_.party.escapes; }

std::int32_t GameStateBridge::timer_seconds(std::int32_t which) {
  const std::optional<Timer> chosen = timer(state_.party, which);
  // Timers count in frames, 60 to the second, and the division rounds down: 119 frames read as 1
  // and 59 as 0.
  return chosen ? chosen->frames / 60 : 0;
}

void GameStateBridge::set_timer(std::int32_t which, std::int32_t seconds) {
  // The last second counts down in full before the timer reads 0.
  if (const std::optional<Timer> chosen = timer(state_.party, which)) {
    // Ten seconds become 10 * 60 + 59 = 659 frames. That reads as 10 until the count falls below
    // 600, and then as 9. Wrapping arithmetic keeps a huge number of seconds from causing signed
    // overflow, though the stored count is then a wrapped one.
    chosen->frames = lcf::wrapping_add(lcf::wrapping_mul(seconds, 60), 59);
  }
  // Pages may watch the timers, whichever was named.
  state_.map.need_refresh = true;
}

// The frame count is not touched, so a timer that was stopped goes on from what it had left.
// Setting the time and starting the timer are separate steps.
void GameStateBridge::start_timer(std::int32_t which, bool visible, bool runs_in_battle) {
  if (const std::optional<Timer> chosen = timer(state_.party, which)) {
    chosen->running = true;
    chosen->visible = visible;
    chosen->runs_in_battle = runs_in_battle;
  }
}

void GameStateBridge::stop_timer(std::int32_t which) {
  if (const std::optional<Timer> chosen = timer(state_.party, which)) {
    // Stopping also hides the timer, but its frames and battle flag stay, so timer_seconds still
    // reports the time that was left.
    chosen->running = false;
    chosen->visible = false;
  }
}

}  // namespace corvalen::interpreter
