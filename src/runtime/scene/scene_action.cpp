/*
 * Reads the scene type out of an action by trying its alternatives in turn; the action stays
 * unchanged.
 */
#include "runtime/scene/scene_action.hpp"

namespace corvalen::runtime {

SceneType scene_type_after(const SceneAction& action) {
  if (const auto* push = std::get_if<scene_actions::Push>(&action)) return scene_type_of(push->request);
  if (const auto* replace = std::get_if<scene_actions::Replace>(&action)) return scene_type_of(replace->request);
  if (const auto* pop_to = std::get_if<scene_actions::PopTo>(&action)) return pop_to->type;
  if (std::holds_alternative<scene_actions::ReturnToTitle>(action)) return SceneType::Title;
  // None, Pop and Quit end here, as they carry no scene type.
  return SceneType::Placeholder;
}

}  // namespace corvalen::runtime
