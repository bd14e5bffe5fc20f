// What a scene's update returns and what game code posts for the scene
// stack to carry out after the update: the variant's index is the action
// kind (0 None .. 6 Quit).
#pragma once

#include <cstdint>
#include <variant>

#include "runtime/scene/scene_request.hpp"
#include "runtime/scene/scene_type.hpp"

namespace corvalen::runtime {

namespace scene_actions {

struct None {};
// Create the scene and cover the top with it.
struct Push {
  SceneRequest request;
};
// Create the scene and put it in place of the top.
struct Replace {
  SceneRequest request;
};
struct Pop {};
// Remove scenes until one of this type is on top.
struct PopTo {
  SceneType type = SceneType::Placeholder;
};
// Unwind to the title, or restart when the game has none.
struct ReturnToTitle {};
struct Quit {
  std::int32_t exit_code = 0;
};

}  // namespace scene_actions

using SceneAction = std::variant<scene_actions::None, scene_actions::Push, scene_actions::Replace,
                                 scene_actions::Pop, scene_actions::PopTo, scene_actions::ReturnToTitle,
                                 scene_actions::Quit>;

// The type of scene the action leads to: the requested scene for Push and
// Replace, the target of PopTo, the title for ReturnToTitle, else
// Placeholder.
SceneType scene_type_after(const SceneAction& action);

}  // namespace corvalen::runtime
