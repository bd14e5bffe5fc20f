/*
 * Draws a one-line summary of a single actor; the owner sets actor_id and then calls refresh,
 * which looks the actor up again each time.
 */
#include "scenes/menu/skill_actor_window.hpp"

#include "runtime/actors/game_actor.hpp"
#include "scenes/windows/actor_texts.hpp"

namespace corvalen::scenes {

SkillActorWindow SkillActorWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y) {
  SkillActorWindow w;
  // Assigns only the Window part of the object, so actor_id keeps its default of 0.
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, 320, 32);
  w.create_contents(304, 16);
  return w;
}

void SkillActorWindow::refresh(const runtime::GameParts& game) {
  // Cleared before the lookup, so an id without an actor leaves a blank line and not the previous
  // member's data.
  clear_contents();
  const runtime::GameActor* actor = find_actor(game, actor_id);
  if (actor == nullptr) return;
  const std::int32_t d = hp_digits(game);
  draw_actor_name(*this, game, *actor, 0, 2);
  draw_actor_level(*this, game, *actor, 84, 2);
  draw_actor_state(*this, game, actor->saved.status, 126, 2);
  draw_actor_hp(*this, game, *actor, 180, 2, d, false);
  draw_actor_sp(*this, game, *actor, 240, 2, d, false);
}

}  // namespace corvalen::scenes
