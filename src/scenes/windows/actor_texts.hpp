// One-line texts about a party member that the menu windows, the shop and
// the battle draw into any window: name, title, class, level, state, HP,
// SP and the EXP line. Colours are System graphic text colours: 0 normal,
// 1 labels, 4 a quarter of the maximum or less, 5 knocked out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/battler_records/state_list.hpp"
#include "runtime/state/game_parts.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

inline constexpr std::int32_t kNormalColour = 0;
inline constexpr std::int32_t kLabelColour = 1;
// draw_text's alignment on the right edge.
inline constexpr std::uint8_t kRightAligned = 2;

// The actor an id names (actor n at index n - 1), or null.
runtime::GameActor* find_actor(const runtime::GameParts& game, std::int32_t actor_id);

// Digits of the HP numbers: 5 when the highest HP is 10000 or more, 3
// below 1000, else 4.
std::int32_t hp_digits(const runtime::GameParts& game);

// The colours of the HP and SP numbers: 5 at 0 HP (SP has no such
// colour), 4 at a quarter of a positive maximum or less, else 0.
std::int32_t hp_colour(const runtime::GameParts& game, const runtime::GameActor& actor);
std::int32_t sp_colour(const runtime::GameParts& game, const runtime::GameActor& actor);

// A label (colour 1) at `label_x`, the value right-aligned at
// `value_right` in its colour and, with a maximum, "/" from `value_right`
// and the maximum right-aligned at `maximum_right` (colour 0).
struct GaugeRow {
  std::string_view label;
  std::int32_t label_x = 0;
  std::int32_t y = 0;
  std::string value;
  std::int32_t colour = 0;
  std::int32_t value_right = 0;
  std::optional<std::string> maximum;
  std::int32_t maximum_right = 0;
};
void draw_gauge_row(Window& window, const runtime::GameParts& game, const GaugeRow& row);

// A window about one actor at (x, y) with contents of its inner size,
// drawn (its `refresh` shows nothing for an id naming no actor).
template <typename W>
W make_actor_window(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                    std::int32_t actor_id) {
  W w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, width, height);
  w.create_contents(width - 16, height - 16);
  w.actor_id = actor_id;
  w.refresh(game);
  return w;
}

// The name (the database's while the stored one is the marker byte).
void draw_actor_name(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x, std::int32_t y);
// The title, by the same rule.
void draw_actor_title(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x,
                      std::int32_t y);
// The class name: the actor's class, else the database actor's; nothing for
// none.
void draw_actor_class(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x,
                      std::int32_t y);
// The level label and the level, right-aligned 24 (30 with levels of 100
// or more) pixels on.
void draw_actor_level(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x,
                      std::int32_t y);
// The label, the HP right-aligned at x + 6 digits + 12 and, when asked,
// "/" and the maximum right-aligned at x + 12 digits + 18.
void draw_actor_hp(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x, std::int32_t y,
                   std::int32_t digits, bool show_max);
// The same for SP, which has no knocked-out colour.
void draw_actor_sp(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x, std::int32_t y,
                   std::int32_t digits, bool show_max);
// The state shown: death whenever held, else the highest priority (a
// later state winning a tie, negative priorities never); none: the normal
// term.
void draw_actor_state(Window& window, const runtime::GameParts& game, const runtime::StateList& states, std::int32_t x,
                      std::int32_t y);
// The 2000 EXP line: EXP "/" next EXP, in fields of 6 after the label, or
// of 7 without it when the highest EXP reaches 1,000,000.
void draw_actor_exp(Window& window, const runtime::GameParts& game, const runtime::GameActor& actor, std::int32_t x, std::int32_t y);

}  // namespace corvalen::scenes
