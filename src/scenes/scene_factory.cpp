/*
 * Turns a scene request into a freshly built scene by testing which alternative the variant holds
 * and returning at the first match. Requests that carry values hand them to the scene's
 * constructor, a few of them clamped on the way. Battle gives a null pointer, and a kind matched
 * by no test becomes a StandInScene.
 */
#include "scenes/scene_factory.hpp"

#include <algorithm>
#include <variant>

#include "scenes/engine/debug_scene.hpp"
#include "scenes/engine/game_browser_scene.hpp"
#include "scenes/engine/import_save_scene.hpp"
#include "scenes/engine/language_scene.hpp"
#include "scenes/engine/settings_scene.hpp"
#include "scenes/map_scene/map_scene.hpp"
#include "scenes/menu/actor_target_scene.hpp"
#include "scenes/menu/end_game_scene.hpp"
#include "scenes/menu/equip_scene.hpp"
#include "scenes/menu/item_scene.hpp"
#include "scenes/menu/menu_scene.hpp"
#include "scenes/menu/order.hpp"
#include "scenes/menu/skill_scene.hpp"
#include "scenes/menu/status_scene.hpp"
#include "scenes/menu/teleport_scene.hpp"
#include "scenes/name_input/name_input_scene.hpp"
#include "scenes/save_file/save_file_scene.hpp"
#include "scenes/shop/shop_scene.hpp"
#include "scenes/stand_in_scene.hpp"
#include "scenes/title/game_over_scene.hpp"
#include "scenes/title/logo_scene.hpp"
#include "scenes/title/title_scene.hpp"

namespace corvalen::scenes {

// The caller owns the returned scene and must allow for null. A variant holds one alternative at a
// time, so at most one test matches. A new request kind still compiles without its own line here
// and then ends at the fallback.
std::unique_ptr<Scene> create_scene(const runtime::SceneRequest& request) {
  namespace requests = runtime::scene_requests;
  if (std::holds_alternative<requests::Battle>(request)) return nullptr;
  if (const auto* map = std::get_if<requests::Map>(&request)) return std::make_unique<MapScene>(map->restore);
  if (std::holds_alternative<requests::Logo>(request)) return std::make_unique<LogoScene>();
  if (std::holds_alternative<requests::Title>(request)) return std::make_unique<TitleScene>();
  if (std::holds_alternative<requests::GameOver>(request)) return std::make_unique<GameOverScene>();
  if (std::holds_alternative<requests::Save>(request)) return std::make_unique<SaveFileScene>(SaveFileMode::Save);
  if (std::holds_alternative<requests::Load>(request)) return std::make_unique<SaveFileScene>(SaveFileMode::Load);
  // A negative index is raised to 0 before the cast, because -1 as an unsigned 64-bit number would
  // be enormous. There is no upper limit here: 3 stays 3.
  if (const auto* menu = std::get_if<requests::Menu>(&request))
    return std::make_unique<MenuScene>(static_cast<std::uint64_t>(std::max(menu->command_index, 0)));
  if (std::holds_alternative<requests::Item>(request)) return std::make_unique<ItemScene>();
  if (const auto* skill = std::get_if<requests::Skill>(&request))
    return std::make_unique<SkillScene>(skill->member_index, skill->skill_index);
  // The slot is capped at 4 while still unsigned, so 7 becomes 4 and a huge value cannot turn
  // negative in the cast.
  if (const auto* equip = std::get_if<requests::Equip>(&request))
    return std::make_unique<EquipScene>(equip->member_index, static_cast<std::int32_t>(std::min(equip->slot_index, 4u)));
  if (const auto* status = std::get_if<requests::Status>(&request))
    return std::make_unique<StatusScene>(status->member_index);
  if (std::holds_alternative<requests::Order>(request)) return std::make_unique<OrderScene>();
  if (std::holds_alternative<requests::EndGame>(request)) return std::make_unique<EndGameScene>();
  if (const auto* target = std::get_if<requests::ActorTarget>(&request))
    return std::make_unique<ActorTargetScene>(target->member_index, target->item_id, target->skill_id);
  if (const auto* teleport = std::get_if<requests::Teleport>(&request))
    return std::make_unique<TeleportScene>(teleport->user, teleport->skill_id);
  // The request is const, so the scene's constructor gets its own copy of the item list and the
  // request keeps its list.
  if (const auto* shop = std::get_if<requests::Shop>(&request))
    return std::make_unique<ShopScene>(shop->item_ids, shop->message_style, shop->can_buy, shop->can_sell);
  if (const auto* name = std::get_if<requests::NameInput>(&request))
    return std::make_unique<NameInputScene>(name->actor_id, name->keyboard_page, name->show_current_name);
  if (std::holds_alternative<requests::Settings>(request)) return std::make_unique<SettingsScene>();
  if (std::holds_alternative<requests::Language>(request)) return std::make_unique<LanguageScene>();
  if (std::holds_alternative<requests::ImportSave>(request)) return std::make_unique<ImportSaveScene>();
  if (std::holds_alternative<requests::GameBrowser>(request)) return std::make_unique<GameBrowserScene>();
  if (std::holds_alternative<requests::Debug>(request)) return std::make_unique<DebugScene>();
  return std::make_unique<StandInScene>(runtime::scene_type_of(request));
}

}  // namespace corvalen::scenes
