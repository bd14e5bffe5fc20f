// The route runner: works a forced route or an event page's own route as
// far as it can in one frame, at most one whole pass.
#include <cstddef>

#include "lcf/map/move_route.hpp"
#include "runtime/map/characters/character_motion.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/movement/route_commands.hpp"
#include "runtime/random/game_rng.hpp"
#include "runtime/values/game_switches.hpp"

namespace corvalen::runtime {

namespace {

// The route the character would run now; none when it has nothing to run.
const lcf::MoveRoute* route_to_run(const GameMap& map, CharacterRef ref, bool forced) {
  const GameCharacter* character = map.character(ref);
  if (character == nullptr) return nullptr;
  if (forced) {
    if (!character->move_route_overwrite || character->move_route.move_commands.empty()) return nullptr;
    return &character->move_route;
  }
  if (!ref.is_event()) return nullptr;
  const lcf::EventPage* page = map.events[ref.event_index()].page();
  if (page == nullptr || page->move_route.move_commands.empty()) return nullptr;
  return &page->move_route;
}

std::int32_t route_index(const GameMap& map, CharacterRef ref, bool forced) {
  if (forced) return map.character(ref)->move_route_index;
  return map.events[ref.event_index()].page_route_index;
}

// A switch command changes the switch and chooses every event's page again
// at once, since the new page may take over the route being run.
void change_switch(GameMap& map, const lcf::MoveCommand& command, MapUpdateContext& context) {
  context.switches.set(command.parameter_a, command.command_id == move_command::kSwitchOn);
  map.need_refresh = true;
  map.refresh_all_pages(context.refresh_context(), context.rng);
}

}  // namespace

void GameMap::run_move_route(CharacterRef ref, bool forced, MapUpdateContext& context) {
  const lcf::MoveRoute* running = route_to_run(*this, ref, forced);
  if (running == nullptr) return;
  GameCharacter& character = *character_mut(ref);
  // Most frames a route only waits: nothing to copy then.
  if (!is_at_rest(character) || character.stop_count < character.max_stop_count) return;
  // A copy, so a command that replaces the route does not disturb this run.
  const lcf::MoveRoute route = *running;
  const auto count = static_cast<std::int64_t>(route.move_commands.size());
  // An index outside the route counts as its end.
  const std::int64_t stored_start = route_index(*this, ref, forced);
  const std::int64_t start = stored_start < 0 || stored_start > count ? count : stored_start;
  std::int64_t index = start;
  // One whole pass at most: once wrapped, the run ends where it began, also
  // when a skipped jump carries the index past that point (waiting for the
  // exact index there would run the route forever).
  bool wrapped = false;
  const auto pass_done = [&] { return wrapped && index >= start; };

  while (is_at_rest(character) && character.stop_count >= character.max_stop_count) {
    if (index < 0 || index >= count) {
      if (forced) character.move_route_finished = true;
      if (!route.repeat) {
        if (forced) end_forced_route(ref);
        return;
      }
      index = 0;
      set_route_index(forced, ref, 0);
      if (start == 0 || wrapped) return;
      wrapped = true;
    }
    const lcf::MoveCommand& command = route.move_commands[static_cast<std::size_t>(index)];
    const std::int32_t direction_before = character.direction;
    const std::int32_t facing_before = character.facing;
    const auto take_back_turn = [&] {
      character.direction = direction_before;
      character.facing = facing_before;
    };

    if (is_step_command(command.command_id)) {
      run_step_command(*this, ref, command.command_id, context);
      if (is_at_rest(character)) {
        if (!route.skippable) {
          count_up(character.cext_move_failure_count);
          return;
        }
        take_back_turn();
      }
      character.max_stop_count = base_stop_time(character.move_frequency);
    } else if (command.command_id == move_command::kBeginJump) {
      std::size_t end_jump = static_cast<std::size_t>(index);
      if (!begin_jump(ref, end_jump, route.move_commands, context)) {
        if (!route.skippable) {
          set_route_index(forced, ref, static_cast<std::int32_t>(index));
          count_up(character.cext_move_failure_count);
          return;
        }
        take_back_turn();
      }
      index = static_cast<std::int64_t>(end_jump);
    } else if (command.command_id == move_command::kSwitchOn || command.command_id == move_command::kSwitchOff) {
      character.cext_move_failure_count = 0;
      set_route_index(forced, ref, static_cast<std::int32_t>(index + 1));
      change_switch(*this, command, context);
      index = route_index(*this, ref, forced);
      if (index == 0 || pass_done()) return;
      continue;
    } else {
      run_plain_command(*this, ref, command, context);
    }

    character.cext_move_failure_count = 0;
    ++index;
    set_route_index(forced, ref, static_cast<std::int32_t>(index));
    if (pass_done()) return;
  }
}

}  // namespace corvalen::runtime
