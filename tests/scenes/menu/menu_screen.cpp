/*
 * Makes the requested scene and starts it, so it is ready for its first update.
 */
#include "scenes/menu/menu_screen.hpp"

#include "scenes/scene_factory.hpp"

namespace corvalen::scenes::test {

std::unique_ptr<Scene> MenuScreen::open(const runtime::SceneRequest& request) {
  auto scene = create_scene(request);
  scene->start(game());
  return scene;
}

}  // namespace corvalen::scenes::test
