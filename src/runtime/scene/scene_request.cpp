/*
 * Maps a request to its scene type through a constant table indexed by the variant's position.
 */
#include "runtime/scene/scene_request.hpp"

#include <array>

namespace corvalen::runtime {

// The table must follow the order of SceneRequest's alternatives; an entry left out at the end
// would silently become Placeholder, the zero value.
SceneType scene_type_of(const SceneRequest& request) {
  // By request kind.
  static constexpr std::array<SceneType, std::variant_size_v<SceneRequest>> kTypes = {
      SceneType::Logo,      SceneType::GameBrowser, SceneType::Title,    SceneType::Map,       SceneType::Battle,
      SceneType::Menu,      SceneType::Item,        SceneType::Skill,    SceneType::Equip,     SceneType::ActorTarget,
      SceneType::Status,    SceneType::Order,       SceneType::Save,     SceneType::Load,      SceneType::NameInput,
      SceneType::Shop,      SceneType::EndGame,     SceneType::GameOver, SceneType::Debug,     SceneType::Teleport,
      SceneType::Settings,  SceneType::Language,    SceneType::ImportSave,
  };
  // Teleport is alternative 19, so entry 19 gives SceneType::Teleport, whose own value is 21.
  return kTypes[request.index()];
}

}  // namespace corvalen::runtime
