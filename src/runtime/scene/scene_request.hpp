// A request names a scene to create, with what the new scene needs. The
// variant's index is the request kind (0..22) the scene factory
// dispatches on.
#pragma once

#include <cstdint>
#include <variant>
#include <vector>

#include "runtime/battle/battle_request.hpp"
#include "runtime/scene/scene_type.hpp"

namespace corvalen::runtime {

namespace scene_requests {

struct Logo {};
struct GameBrowser {};
struct Title {};
struct Map {
  // Rebuild the interpreters from the game's saved states (after a load).
  bool restore = false;
};
struct Battle {
  BattleRequest request;
};
struct Menu {
  std::int32_t command_index = 0;
};
struct Item {};
struct Skill {
  std::uint32_t member_index = 0;
  std::uint32_t skill_index = 0;
};
struct Equip {
  std::uint32_t member_index = 0;
  std::uint32_t slot_index = 0;
};
struct ActorTarget {
  std::uint32_t member_index = 0;
  std::int32_t item_id = 0;
  std::int32_t skill_id = 0;
};
struct Status {
  std::uint32_t member_index = 0;
};
struct Order {};
struct Save {};
struct Load {};
struct NameInput {
  std::int32_t actor_id = 0;
  std::int32_t keyboard_page = 0;
  bool show_current_name = false;
};
struct Shop {
  std::vector<std::int32_t> item_ids;
  // 0..2.
  std::int32_t message_style = 0;
  bool can_buy = false;
  bool can_sell = false;
};
struct EndGame {};
struct GameOver {};
struct Debug {};
struct Teleport {
  // The negated item id when an item is used, else the using actor's id.
  std::int32_t user = 0;
  std::int32_t skill_id = 0;
};
struct Settings {};
struct Language {};
struct ImportSave {};

}  // namespace scene_requests

using SceneRequest =
    std::variant<scene_requests::Logo, scene_requests::GameBrowser, scene_requests::Title, scene_requests::Map,
                 scene_requests::Battle, scene_requests::Menu, scene_requests::Item, scene_requests::Skill,
                 scene_requests::Equip, scene_requests::ActorTarget, scene_requests::Status, scene_requests::Order,
                 scene_requests::Save, scene_requests::Load, scene_requests::NameInput, scene_requests::Shop,
                 scene_requests::EndGame, scene_requests::GameOver, scene_requests::Debug, scene_requests::Teleport,
                 scene_requests::Settings, scene_requests::Language, scene_requests::ImportSave>;

// The type of the scene a request builds.
SceneType scene_type_of(const SceneRequest& request);

}  // namespace corvalen::runtime
