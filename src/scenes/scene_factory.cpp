#include "scenes/scene_factory.hpp"

#include <variant>

#include "scenes/map_scene/map_scene.hpp"
#include "scenes/stand_in_scene.hpp"

namespace corvalen::scenes {

namespace {
// The fixed outcome the battle stand-in hands down until battles exist.
constexpr std::uint8_t kStandInBattleResult = 3;
}  // namespace

std::unique_ptr<Scene> create_scene(const runtime::SceneRequest& request) {
  if (std::holds_alternative<runtime::scene_requests::Battle>(request)) return nullptr;
  if (const auto* map = std::get_if<runtime::scene_requests::Map>(&request)) {
    return std::make_unique<MapScene>(map->restore);
  }
  return std::make_unique<StandInScene>(runtime::scene_type_of(request));
}

std::unique_ptr<Scene> create_battle_scene(const runtime::BattleRequest&) {
  return std::make_unique<StandInScene>(SceneType::Battle, kStandInBattleResult);
}

}  // namespace corvalen::scenes
