// Turning a SceneRequest into a new scene. The factories do no drawing and
// touch no game state; each scene sets itself up in Scene::start.
#pragma once

#include <memory>

#include "runtime/scene/scene_request.hpp"
#include "scenes/scene.hpp"

namespace corvalen::scenes {

// A new scene for every request kind but Battle, for which there is none
// (the battle makes its own scenes).
std::unique_ptr<Scene> create_scene(const runtime::SceneRequest& request);

}  // namespace corvalen::scenes
