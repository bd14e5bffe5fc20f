// Turning a SceneRequest into a new scene. The factories do no drawing and
// touch no game state; each scene sets itself up in Scene::start.
#pragma once

#include <memory>

#include "runtime/battle/battle_request.hpp"
#include "runtime/scene/scene_request.hpp"
#include "scenes/scene.hpp"

namespace corvalen::scenes {

// A new scene for every request kind but Battle, for which there is none
// (battles come from create_battle_scene).
std::unique_ptr<Scene> create_scene(const runtime::SceneRequest& request);

// A battle for the request; always a scene.
std::unique_ptr<Scene> create_battle_scene(const runtime::BattleRequest& request);

}  // namespace corvalen::scenes
