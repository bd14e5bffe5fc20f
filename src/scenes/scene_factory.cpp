#include "scenes/scene_factory.hpp"

#include <variant>

#include "scenes/map_scene/map_scene.hpp"
#include "scenes/save_file/save_file_scene.hpp"
#include "scenes/stand_in_scene.hpp"
#include "scenes/title/game_over_scene.hpp"
#include "scenes/title/logo_scene.hpp"
#include "scenes/title/title_scene.hpp"

namespace corvalen::scenes {

namespace {
// The fixed outcome the battle stand-in hands down until battles exist.
constexpr std::uint8_t kStandInBattleResult = 3;
}  // namespace

std::unique_ptr<Scene> create_scene(const runtime::SceneRequest& request) {
  namespace requests = runtime::scene_requests;
  if (std::holds_alternative<requests::Battle>(request)) return nullptr;
  if (const auto* map = std::get_if<requests::Map>(&request)) return std::make_unique<MapScene>(map->restore);
  if (std::holds_alternative<requests::Logo>(request)) return std::make_unique<LogoScene>();
  if (std::holds_alternative<requests::Title>(request)) return std::make_unique<TitleScene>();
  if (std::holds_alternative<requests::GameOver>(request)) return std::make_unique<GameOverScene>();
  if (std::holds_alternative<requests::Save>(request)) return std::make_unique<SaveFileScene>(SaveFileMode::Save);
  if (std::holds_alternative<requests::Load>(request)) return std::make_unique<SaveFileScene>(SaveFileMode::Load);
  return std::make_unique<StandInScene>(runtime::scene_type_of(request));
}

std::unique_ptr<Scene> create_battle_scene(const runtime::BattleRequest&) {
  return std::make_unique<StandInScene>(SceneType::Battle, kStandInBattleResult);
}

}  // namespace corvalen::scenes
