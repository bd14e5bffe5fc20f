/*
 * Gives the optional scene operations their defaults, so a plain scene overrides just what it
 * needs. The transitions fade through black whichever scene comes before or after; the
 * notifications do nothing, and the queries answer with a neutral value.
 */
#include "scenes/scene.hpp"

#include <memory>

#include "scenes/fade_in.hpp"

namespace corvalen::scenes {

void Scene::resume(const runtime::GameParts&, SceneType) {}

void Scene::transition_in(const runtime::GameParts& game, SceneType) { fade_in_from_black(game.graphics); }

void Scene::transition_out(const runtime::GameParts& game, SceneType) { fade_out_to_black(game.graphics); }

void Scene::suspend(const runtime::GameParts&, SceneType) {}
bool Scene::is_menu_scene() const { return false; }
bool Scene::is_play_scene() const { return false; }
void Scene::update_background(const runtime::GameParts&) {}
void Scene::reserved_hook_11(const runtime::GameParts&) {}
void Scene::reserved_hook_12(const runtime::GameParts&, std::int32_t, std::int32_t) {}
void Scene::refresh_layout(const runtime::GameParts&) {}
// The three wait operations belong together: by default a set wait is dropped and 0 is reported,
// so a scene that wants to hold its updates has to keep the count itself and override all of them.
std::int32_t Scene::wait_frames() const { return 0; }
void Scene::set_wait_frames(std::int32_t) {}
void Scene::tick_wait() {}
// "No result" is 2 for the shop and 255 for the battle, not 0, so an override without a result
// must return these constants.
std::uint8_t Scene::shop_result() const { return kNoShopResult; }
std::uint8_t Scene::battle_result() const { return kNoBattleResult; }
void Scene::receive_result(const runtime::GameParts&, SceneType, std::uint8_t, std::uint8_t) {}
std::optional<std::string> Scene::take_selected_game() { return std::nullopt; }
bool Scene::interpreter_flag() const { return false; }
bool Scene::has_running_event() const { return false; }
// Index 0 is also the answer without any choices; only a choice_count above 0 gives it a meaning.
std::int32_t Scene::selected_index() const { return 0; }
std::uint32_t Scene::choice_count() const { return 0; }
bool Scene::is_message_active() const { return false; }
void Scene::publish_text_layout(std::vector<gfx::TextLayoutBlock>&) const {}
std::shared_ptr<const interpreter::InterpreterSnapshot> Scene::interpreter_snapshot() const { return nullptr; }
void Scene::prepare_save(const runtime::GameParts&) {}

}  // namespace corvalen::scenes
