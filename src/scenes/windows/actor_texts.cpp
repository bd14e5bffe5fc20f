/*
 * Turns an actor's saved values and database records into short texts drawn into a window given by
 * the caller. The HP and SP functions pick a colour, compute the maximum and pass both through
 * draw_gauge to draw_gauge_row, which does the drawing. Column widths follow the game's limits
 * rather than the actor's own numbers, so rows for different actors line up. Nothing is kept
 * between calls.
 */
#include "scenes/windows/actor_texts.hpp"

#include <fmt/format.h>

#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battler_records/find_record.hpp"

namespace corvalen::scenes {
namespace {

constexpr std::int32_t kCrisisColour = 4;
constexpr std::int32_t kKnockedOutColour = 5;

// Resolves a limit from the engine limits, the database and the engine flags together, so the
// layout follows the game's rules.
std::int32_t limit(const runtime::GameParts& game, runtime::LimitKind kind) {
  return runtime::resolve_limit(kind, game.engine_limits, game.database.system, game.engine_flags);
}

// A value at a quarter of its positive maximum or less.
bool in_crisis(std::int32_t value, std::int32_t maximum) { return maximum > 0 && value <= maximum / 4; }

}  // namespace

runtime::GameActor* find_actor(const runtime::GameParts& game, std::int32_t actor_id) {
  // The lookup returns a const record; the cast lets callers change the actor they find. They must
  // check for null.
  return const_cast<runtime::GameActor*>(runtime::find_record(game.actors, actor_id));
}

std::int32_t hp_colour(const runtime::GameParts& game, const runtime::GameActor& actor) {
  const std::int32_t hp = actor.saved.current_hp;
  // Tested first, because 0 would also pass the quarter test. That test divides in whole numbers:
  // with a maximum of 50 the bound is 12, so 12 HP is a crisis and 13 is not.
  if (hp == 0) return kKnockedOutColour;
  return in_crisis(hp, actor.calc_max_hp(true, game.database, game.engine_limits, game.engine_flags)) ? kCrisisColour
                                                                                                      : kNormalColour;
}

std::int32_t sp_colour(const runtime::GameParts& game, const runtime::GameActor& actor) {
  // An SP of 0 gets the crisis colour when the maximum is positive, and the normal one when the
  // maximum is 0.
  return in_crisis(actor.saved.current_sp, actor.calc_max_sp(true, game.database, game.engine_limits)) ? kCrisisColour
                                                                                                      : kNormalColour;
}

void draw_gauge_row(Window& window, const runtime::GameParts& game, const GaugeRow& row) {
  window.draw_text(game, row.label_x, row.y, kLabelColour, row.label);
  window.draw_text(game, row.value_right, row.y, row.colour, row.value, kRightAligned);
  if (!row.maximum) return;
  // Drawn from the edge where the value ends, so the slash follows the last digit directly.
  window.draw_text(game, row.value_right, row.y, kNormalColour, "/");
  window.draw_text(game, row.maximum_right, row.y, kNormalColour, *row.maximum, kRightAligned);
}

std::int32_t hp_digits(const runtime::GameParts& game) {
  const std::int32_t highest = limit(game, runtime::LimitKind::ActorMaxHp);
  if (highest >= 10000) return 5;
  return highest < 1000 ? 3 : 4;
}

void draw_actor_name(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x,
                     std::int32_t y) {
  window.draw_text(game, x, y, kNormalColour, actor.name(game.database));
}

void draw_actor_title(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x,
                      std::int32_t y) {
  window.draw_text(game, x, y, kNormalColour, actor.title(game.database));
}

void draw_actor_class(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x,
                      std::int32_t y) {
  std::int32_t class_id = actor.saved.class_id;
  // A negative saved class means the actor's own database entry decides. A saved 0 is kept as it
  // is and does not fall back.
  if (class_id < 0) {
    const lcf::Actor* record = runtime::find_record(game.database.actors, actor.saved.id);
    class_id = record ? record->class_id : 0;
  }
  if (const lcf::Class* record = runtime::find_record(game.database.classes, class_id))
    window.draw_text(game, x, y, kNormalColour, record->name);
}

void draw_actor_level(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x,
                      std::int32_t y) {
  window.draw_text(game, x, y, kLabelColour, game.database.terms.lvl_short);
  // The distance from x to the right edge of the number, 6 pixels wider when the level can have
  // three digits.
  const std::int32_t width = game.database.system.cext_max_level >= 100 ? 30 : 24;
  window.draw_text(game, x + width, y, kNormalColour, fmt::format("{}", actor.saved.level), kRightAligned);
}

namespace {

// Places the numbers at 6 pixels per digit. With x 0 and 3 digits the value ends at 30 and the
// maximum at 54; with 4 digits they end at 36 and 66. Callers in one column should pass the same
// digits, or the slashes will not line up.
void draw_gauge(Window& window, const runtime::GameParts& game, const std::string& label, std::int32_t value, std::int32_t maximum,
                std::int32_t colour, std::int32_t x, std::int32_t y, std::int32_t digits, bool show_max) {
  draw_gauge_row(window, game,
                 {.label = label,
                  .label_x = x,
                  .y = y,
                  .value = fmt::format("{}", value),
                  .colour = colour,
                  .value_right = x + 6 * digits + 12,
                  .maximum = show_max ? std::optional<std::string>(fmt::format("{}", maximum)) : std::nullopt,
                  .maximum_right = x + 12 * digits + 18});
}

}  // namespace

void draw_actor_hp(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x, std::int32_t y,
                   std::int32_t digits, bool show_max) {
  const std::int32_t maximum = actor.calc_max_hp(true, game.database, game.engine_limits, game.engine_flags);
  draw_gauge(window, game, game.database.terms.hp_short, actor.saved.current_hp, maximum, hp_colour(game, actor), x, y,
             digits, show_max);
}

void draw_actor_sp(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x, std::int32_t y,
                   std::int32_t digits, bool show_max) {
  const std::int32_t maximum = actor.calc_max_sp(true, game.database, game.engine_limits);
  draw_gauge(window, game, game.database.terms.sp_short, actor.saved.current_sp, maximum, sp_colour(game, actor), x, y,
             digits, show_max);
}

void draw_actor_state(Window& window, const runtime::GameParts& game, const runtime::StateList& states, std::int32_t x,
                      std::int32_t y) {
  // Stays null when no held state qualifies, which selects the normal term below.
  const lcf::State* shown = nullptr;
  for (std::size_t i = 0; i < states.size(); ++i) {
    // Entry i belongs to state i + 1, and a value of 0 or less means the state is not held.
    if (states[i] <= 0) continue;
    const lcf::State* state = runtime::find_record(game.database.states, static_cast<std::int32_t>(i + 1));
    if (state == nullptr) continue;
    // State 1 is death. It is shown whatever its priority, and the search stops there.
    if (i == 0) {
      shown = state;
      break;
    }
    // With held priorities 50, 70 and 70 the third is shown, because an equal priority replaces
    // the earlier one.
    if (state->priority >= 0 && (shown == nullptr || state->priority >= shown->priority)) shown = state;
  }
  if (shown)
    window.draw_text(game, x, y, shown->color, shown->name);
  else
    window.draw_text(game, x, y, kNormalColour, game.database.terms.normal_status);
}

void draw_actor_exp(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x, std::int32_t y) {
  // Decided by the highest EXP the game allows, not by this actor's, so the layout does not change
  // as EXP grows.
  const bool wide = limit(game, runtime::LimitKind::Exp) >= 1000000;
  const std::size_t field = wide ? 7 : 6;
  if (!wide) window.draw_text(game, x, y, kLabelColour, game.database.terms.exp_short);
  // Fetched as text and told which layout is used, so it can be padded like the number beside it.
  const std::string next = actor.next_exp_text(wide, game.database, game.engine_limits, game.engine_flags);
  // Both sides are right-aligned in their field, which keeps the slash in place: in fields of 6,
  // 120 and 300 each get three leading spaces. A longer number is not cut but pushes the rest to
  // the right.
  window.draw_text(game, wide ? x : x + 12, y, kNormalColour,
                   fmt::format("{:>{}}/{:>{}}", actor.saved.exp, field, next, field));
}

}  // namespace corvalen::scenes
