// One-line texts about a party member that the menu windows, the shop and
// the battle draw into any window: name, title, class, level, state, HP,
// SP and the EXP line. Colours are System graphic text colours: 0 normal,
// 1 labels, 4 a quarter of the maximum or less, 5 knocked out.
#pragma once

#include <cstdint>

#include "runtime/battler_records/state_list.hpp"
#include "scenes/windows/base.hpp"

namespace corvalen::scenes {

// The actor an id names (actor n at index n - 1), or null.
const runtime::GameActor* find_actor(const GameState& game, std::int32_t actor_id);
runtime::GameActor* find_actor(GameState& game, std::int32_t actor_id);

// Digits of the HP numbers: 5 when the highest HP is 10000 or more, 3
// below 1000, else 4.
std::int32_t hp_digits(const GameState& game);

// The name (the database's while the stored one is the marker byte).
void draw_actor_name(Window& window, GameState& game, const runtime::GameActor& actor, std::int32_t x, std::int32_t y);
// The title, by the same rule.
void draw_actor_title(Window& window, GameState& game, const runtime::GameActor& actor, std::int32_t x,
                      std::int32_t y);
// The class name: the actor's class, else the database actor's; nothing for
// none.
void draw_actor_class(Window& window, GameState& game, const runtime::GameActor& actor, std::int32_t x,
                      std::int32_t y);
// The level label and the level, right-aligned 24 (30 with levels of 100
// or more) pixels on.
void draw_actor_level(Window& window, GameState& game, const runtime::GameActor& actor, std::int32_t x,
                      std::int32_t y);
// The label, the HP right-aligned at x + 6 digits + 12 and, when asked,
// "/" and the maximum right-aligned at x + 12 digits + 18.
void draw_actor_hp(Window& window, GameState& game, const runtime::GameActor& actor, std::int32_t x, std::int32_t y,
                   std::int32_t digits, bool show_max);
// The same for SP, which has no knocked-out colour.
void draw_actor_sp(Window& window, GameState& game, const runtime::GameActor& actor, std::int32_t x, std::int32_t y,
                   std::int32_t digits, bool show_max);
// The state shown: death whenever held, else the highest priority (a
// later state winning a tie, negative priorities never); none: the normal
// term.
void draw_actor_state(Window& window, GameState& game, const runtime::StateList& states, std::int32_t x,
                      std::int32_t y);
// The 2000 EXP line: EXP "/" next EXP, in fields of 6 after the label, or
// of 7 without it when the highest EXP reaches 1,000,000.
void draw_actor_exp(Window& window, GameState& game, const runtime::GameActor& actor, std::int32_t x, std::int32_t y);

}  // namespace corvalen::scenes
