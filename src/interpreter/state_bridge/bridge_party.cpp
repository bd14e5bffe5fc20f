// Bridge operations: party, actors and troop members.
// Placeholder bodies until this family is written.
#include "interpreter/state_bridge/game_state_bridge.hpp"

#include "lcf/map/event_command.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::interpreter {

std::int32_t GameStateBridge::gold() { return {}; }
void GameStateBridge::change_gold(std::int32_t) {}
std::int32_t GameStateBridge::item_count(std::int32_t) { return {}; }
std::int32_t GameStateBridge::item_equipped_count(std::int32_t) { return {}; }
void GameStateBridge::change_item_count(std::int32_t, std::int32_t) {}
std::vector<std::int32_t> GameStateBridge::party_member_ids() { return {}; }
bool GameStateBridge::is_in_party(std::int32_t) { return {}; }
void GameStateBridge::add_party_member(std::int32_t) {}
void GameStateBridge::remove_party_member(std::int32_t) {}
bool GameStateBridge::party_has_living_member() { return {}; }
std::int32_t GameStateBridge::party_size() { return {}; }
std::int32_t GameStateBridge::party_fatigue_percent() { return {}; }
std::int32_t GameStateBridge::battle_count() { return {}; }
std::int32_t GameStateBridge::victory_count() { return {}; }
std::int32_t GameStateBridge::defeat_count() { return {}; }
std::int32_t GameStateBridge::escape_count() { return {}; }
std::int32_t GameStateBridge::timer_seconds(std::int32_t) { return {}; }
void GameStateBridge::set_timer(std::int32_t, std::int32_t) {}
void GameStateBridge::start_timer(std::int32_t, bool, bool) {}
void GameStateBridge::stop_timer(std::int32_t) {}
bool GameStateBridge::is_valid_actor(std::int32_t) { return {}; }
std::int32_t GameStateBridge::actor_attribute(std::int32_t, std::int32_t) { return {}; }
std::optional<std::string> GameStateBridge::actor_name(std::int32_t) { return {}; }
std::optional<std::string> GameStateBridge::actor_title(std::int32_t) { return {}; }
std::optional<GraphicRef> GameStateBridge::actor_sprite_name(std::int32_t) { return {}; }
std::optional<GraphicRef> GameStateBridge::actor_face_name(std::int32_t) { return {}; }
void GameStateBridge::add_actor_exp(std::int32_t, std::int32_t, bool, std::vector<std::string>&) {}
void GameStateBridge::add_actor_level(std::int32_t, std::int32_t, bool, std::vector<std::string>&) {}
void GameStateBridge::change_actor_parameter(std::int32_t, std::int32_t, std::int32_t) {}
void GameStateBridge::learn_skill(std::int32_t, std::int32_t) {}
void GameStateBridge::forget_skill(std::int32_t, std::int32_t) {}
bool GameStateBridge::knows_skill(std::int32_t, std::int32_t) { return {}; }
bool GameStateBridge::actor_flag(std::int32_t) { return {}; }
std::array<std::int16_t, 5> GameStateBridge::actor_equipment(std::int32_t) { return {}; }
void GameStateBridge::change_equipment(std::int32_t, std::int32_t, std::int32_t) {}
void GameStateBridge::unequip_all(std::int32_t) {}
bool GameStateBridge::change_actor_hp(std::int32_t, std::int32_t, bool) { return {}; }
void GameStateBridge::change_actor_sp(std::int32_t, std::int32_t) {}
void GameStateBridge::add_actor_state(std::int32_t, std::int32_t) {}
void GameStateBridge::remove_actor_state(std::int32_t, std::int32_t, bool) {}
bool GameStateBridge::has_actor_state(std::int32_t, std::int32_t) { return {}; }
void GameStateBridge::full_heal_actor(std::int32_t) {}
void GameStateBridge::set_actor_name(std::int32_t, std::string) {}
void GameStateBridge::set_actor_title(std::int32_t, std::string) {}
void GameStateBridge::set_actor_sprite(std::int32_t, std::string, std::int32_t, bool) {}
void GameStateBridge::set_actor_face(std::int32_t, std::string, std::int32_t) {}
void GameStateBridge::change_actor_class(std::int32_t, std::int32_t, bool, std::int32_t, std::int32_t, bool, std::vector<std::string>&) {}
void GameStateBridge::set_actor_battle_command(std::int32_t, bool, std::int32_t) {}
void GameStateBridge::set_actor_combo(std::int32_t, std::int32_t, std::int32_t) {}
bool GameStateBridge::can_actor_act(std::int32_t) { return {}; }
std::int32_t GameStateBridge::actor_last_command(std::int32_t) { return {}; }
std::int32_t GameStateBridge::actor_battle_turns(std::int32_t) { return {}; }
std::optional<ActorBattleInfo> GameStateBridge::actor_battle_info(std::int32_t) { return {}; }
void GameStateBridge::change_actor_atb(std::int32_t, std::int32_t, std::int32_t, bool) {}
std::int32_t GameStateBridge::troop_size() { return {}; }
bool GameStateBridge::is_enemy_alive(std::int32_t) { return {}; }
bool GameStateBridge::is_enemy_dead(std::int32_t) { return {}; }
bool GameStateBridge::can_enemy_act(std::int32_t) { return {}; }
std::int32_t GameStateBridge::enemy_turn_count(std::int32_t) { return {}; }
std::int32_t GameStateBridge::enemy_attribute(std::int32_t, std::int32_t) { return {}; }
bool GameStateBridge::change_enemy_hp(std::int32_t, std::int32_t, bool) { return {}; }
void GameStateBridge::set_enemy_sp(std::int32_t, std::int32_t) {}
void GameStateBridge::add_enemy_state(std::int32_t, std::int32_t) {}
void GameStateBridge::remove_enemy_state(std::int32_t, std::int32_t) {}
void GameStateBridge::set_enemy_hidden(std::int32_t, bool) {}
void GameStateBridge::start_enemy_fade(std::int32_t) {}
std::optional<ActorBattleInfo> GameStateBridge::enemy_battle_info(std::int32_t) { return {}; }
void GameStateBridge::change_enemy_atb(std::int32_t, std::int32_t, std::int32_t, bool) {}

}  // namespace corvalen::interpreter
