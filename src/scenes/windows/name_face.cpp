/*
 * Shows one actor's face in a window, redrawn from scratch on each refresh. Changing show_face or
 * actor_id has no visible effect until refresh is called; a hidden face or an actor that is not
 * found leaves the window empty.
 */
#include "scenes/windows/name_face.hpp"

#include "scenes/windows/actor_texts.hpp"

namespace corvalen::scenes {

NameFaceWindow NameFaceWindow::make(const runtime::GameParts& game, std::int32_t x, std::int32_t y, std::int32_t width,
                                    std::int32_t height, std::int32_t actor_id) {
  NameFaceWindow w;
  static_cast<Window&>(w) = Window::with_system_graphic(game, x, y, width, height);
  w.create_contents(width - 16, height - 16);
  w.actor_id = actor_id;
  w.refresh(game);
  return w;
}

void NameFaceWindow::refresh(const runtime::GameParts& game) {
  clear_contents();
  if (!show_face) return;
  if (const runtime::GameActor* actor = find_actor(game, actor_id)) draw_actor_face(game, *actor, 0, 0);
}

}  // namespace corvalen::scenes
