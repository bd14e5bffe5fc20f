// Building a map event, choosing its active page, and starting it.

#include "runtime/map/events/game_event.hpp"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "runtime/random/game_rng.hpp"

namespace corvalen::runtime {

namespace {

// The two page movements with a first wait of their own; the others stand for the full base time.
constexpr std::int32_t kMoveRandom = 1;
constexpr std::int32_t kMoveCustom = 6;

// Animation types that fix the walking frame.
bool fixes_frame(std::int32_t animation_type) {
  return animation_type == page_animation::kFixedGraphic || animation_type == page_animation::kSpin;
}

// Two routes whose commands have the same codes in the same order: a page
// change between them keeps the position in the route.
bool same_route_shape(const lcf::MoveRoute& a, const lcf::MoveRoute& b) {
  // Given both end iterators, equal also compares the lengths. The parameters of the commands are
  // not compared, so a changed parameter alone keeps the position.
  return std::equal(a.move_commands.begin(), a.move_commands.end(), b.move_commands.begin(), b.move_commands.end(),
                    [](const lcf::MoveCommand& x, const lcf::MoveCommand& y) { return x.command_id == y.command_id; });
}

// Frames a fresh page stands before its first move: a custom route waits
// half the base time, a random mover a random 3/5 to 6/5 of it.
std::int32_t page_stop_count(const lcf::EventPage& page, GameRng& rng) {
  const std::int64_t base = base_stop_time(page.move_frequency);
  switch (page.move_type) {
    case kMoveCustom: return static_cast<std::int32_t>(base / 2);
    case kMoveRandom: {
      const std::int64_t r = rng.next_u32() & 3u;
      // r runs from 0 to 3, so a base of 60 gives 36, 48, 60 or 72 frames. The product is taken in
      // 64 bits and capped, because 6/5 of a large base may not fit the result.
      return static_cast<std::int32_t>(std::min<std::int64_t>((r + 3) * base / 5, std::numeric_limits<std::int32_t>::max()));
    }
    default: return static_cast<std::int32_t>(base);
  }
}

}  // namespace

GameEvent GameEvent::create(std::int32_t map_id, const lcf::Event& stored, const EventRefreshContext& context,
                            GameRng& rng) {
  GameEvent event;
  event.character.map_id = map_id;
  event.character.position_x = stored.x;
  event.character.position_y = stored.y;
  // Holds only while no page is active; refresh_page replaces it as soon as one is chosen.
  event.character.through = true;
  event.event_id = stored.id;
  // The event keeps its own copy, and it must be in place before refresh_page, which reads the
  // pages from it.
  event.event = stored;
  event.refresh_page(context, rng);
  return event;
}

const lcf::EventPage* GameEvent::page() const {
  if (!active_page || *active_page >= event.pages.size()) return nullptr;
  return &event.pages[*active_page];
}

void GameEvent::refresh_page(const EventRefreshContext& context, GameRng& rng) {
  std::optional<std::size_t> candidate;
  // Counts down from the last page and stops at the first match: if pages 0 and 2 both hold, 2 is
  // taken and 0 is not tested. The test lowers i after comparing, so the unsigned index ends
  // cleanly at page 0.
  for (std::size_t i = event.pages.size(); i-- > 0;) {
    if (page_conditions_met(event.pages[i], context)) {
      candidate = i;
      break;
    }
  }
  // With no page left, a start still waiting is cancelled and the event no longer blocks the way.
  if (!candidate) {
    starting = false;
    character.pause = false;
    character.through = true;
    active_page.reset();
    return;
  }
  // Leaving here keeps the wait, the facing, the route position and a running interpreter;
  // otherwise each refresh would set them back.
  if (candidate == active_page) return;

  // Must be read before active_page changes, since page() looks the page up through it.
  const lcf::EventPage* old = page();
  const lcf::EventPage& next = event.pages[*candidate];
  starting = false;
  character.pause = false;
  active_page = candidate;

  character.sprite_name = next.character_name;
  character.sprite_id = next.character_index;
  // An event in motion keeps its direction. One at rest turns only if the pages differ in
  // direction or pattern, so a turn made during play survives a change to a page that looks alike.
  if (!character.jumping && character.remaining_step <= 0 &&
      (old == nullptr || old->character_direction != next.character_direction ||
       old->character_pattern != next.character_pattern)) {
    character.direction = next.character_direction;
    character.facing = next.character_direction;
  }
  page_move_frequency = next.move_frequency;
  character.move_frequency = next.move_frequency;
  character.transparency = next.translucent ? 3 : 0;
  character.overlap_forbidden = next.overlap_forbidden;
  character.layer = next.layer;
  character.animation_type = next.animation_type;
  character.lock_facing = animation_fixes_facing(next.animation_type);
  // Types with a fixed facing take the page's direction even in mid-step, unlike the case above.
  if (character.lock_facing) character.facing = next.character_direction;
  character.move_speed = next.move_speed;
  if (fixes_frame(next.animation_type)) character.anim_frame = next.character_pattern;
  character.max_stop_count = page_stop_count(next, rng);
  if (old == nullptr || !same_route_shape(old->move_route, next.move_route)) page_route_index = 0;
  // Also ends the free passage that an event without a page has.
  character.through = character.move_route_through;

  // A parallel page runs a fresh interpreter; leaving one drops its state.
  const bool runs_parallel = next.trigger == page_trigger::kParallel && !next.event_commands.empty();
  if (runs_parallel || parallel_interpreter) parallel_interpreter.emplace();
}

bool GameEvent::check_autorun() {
  const lcf::EventPage* active = page();
  if (active == nullptr || active->trigger != page_trigger::kAutorun) return false;
  triggered_by_decision_key = false;
  // The start is skipped if one is already waiting or the page has no commands, yet the result is
  // still true: it tells the trigger, not whether anything started.
  if (character.active && !starting && !active->event_commands.empty()) {
    starting = true;
    character.pause = true;
  }
  return true;
}

bool GameEvent::start(bool by_decision_key, bool face_player, std::int32_t player_x, std::int32_t player_y,
                      bool loop_x, bool loop_y, std::int32_t map_width, std::int32_t map_height) {
  // Recorded before the checks below, so a refused start changes it too.
  triggered_by_decision_key = by_decision_key;
  const lcf::EventPage* active = page();
  if (!character.active || starting || active == nullptr || active->event_commands.empty()) return false;
  if (face_player && !character.lock_facing && character.animation_type != page_animation::kSpin) {
    // The subtraction is done in 64 bits so that it cannot overflow. An event at (7, 4) and a
    // player at (4, 5) give dx = 3 and dy = -1, so the event faces 3, left, without looping.
    const std::int64_t dx = near_offset(std::int64_t{character.position_x} - player_x, loop_x, map_width);
    const std::int64_t dy = near_offset(std::int64_t{character.position_y} - player_y, loop_y, map_height);
    // Ties go to the vertical choice.
    if (std::abs(dx) > std::abs(dy)) {
      character.facing = dx > 0 ? 3 : 1;
    } else {
      // Zero or less means the event is level with or above the player, so it looks down.
      character.facing = dy <= 0 ? 2 : 0;
    }
  }
  starting = true;
  // The pause flag keeps the event from making page movements while its start is pending.
  character.pause = true;
  return true;
}

}  // namespace corvalen::runtime
