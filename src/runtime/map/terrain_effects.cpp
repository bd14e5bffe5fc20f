#include "runtime/map/terrain_effects.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/battler_records/state_list.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/screen/game_screen.hpp"

namespace corvalen::runtime {

namespace {

// How much one member's HP moves: the terrain's value, or that share in
// percent of the member's maximum (at least 1). A percentage of any
// maximum by any value from the data is computed in 64 bits.
std::int32_t terrain_amount(const lcf::Terrain& terrain, std::int32_t max_hp) {
  const std::int64_t damage = terrain.damage;
  if (!terrain.cext_damage_in_percent) return lcf::saturating_cast<std::int32_t>(std::abs(damage));
  const std::int64_t share = std::abs(static_cast<std::int64_t>(max_hp) * damage / 100);
  return std::max(lcf::saturating_cast<std::int32_t>(share), 1);
}

// Hurts (positive damage) or heals (negative) one living member; a
// member left with 0 HP dies.
void apply_to_member(GameActor& actor, const lcf::Terrain& terrain, const MapUpdateContext& context) {
  const lcf::Database& db = context.database;
  if (actor.saved.current_hp <= 0 || holds_state(actor.saved.status, kDeathState)) return;
  const std::int32_t max_hp = actor.calc_max_hp(true, db, context.limits, context.engine_flags);
  const std::int32_t amount = terrain_amount(terrain, max_hp);
  std::int32_t hp = terrain.damage > 0 ? lcf::saturating_sub(actor.saved.current_hp, amount)
                                       : lcf::saturating_add(actor.saved.current_hp, amount);
  if (!terrain.cext_damage_can_kill) hp = std::max(hp, 1);
  actor.saved.current_hp = std::max(std::min(hp, max_hp), 0);
  if (actor.saved.current_hp == 0) actor.inflict_state(kDeathState, false, db, context.engine_flags);
}

}  // namespace

void start_damage_flash(GameScreen& screen) { screen.flash(31, 10, 10, 20, 6, false); }

void apply_terrain_effects(GameMap& map, MapUpdateContext& context) {
  const lcf::Database& db = context.database;
  const GamePlayer& player = map.player;
  const lcf::Terrain* terrain =
      find_record(db.terrains, map.terrain_id_at(player.position_x, player.position_y, db));
  if (terrain == nullptr) return;

  bool damage_dealt = false;
  if (terrain->damage != 0) {
    for (const std::int16_t actor_id : context.party.party) {
      if (actor_id < 1 || static_cast<std::size_t>(actor_id) > context.actors.size()) continue;
      GameActor& actor = context.actors[static_cast<std::size_t>(actor_id - 1)];
      if (terrain->damage >= 0 && actor.wears_armor_with(&lcf::Item::no_terrain_damage, db)) continue;
      if (terrain->damage > 0) damage_dealt = true;
      apply_to_member(actor, *terrain, context);
    }
  }
  if (terrain->damage > 0 && terrain->cext_damage_can_kill && !context.party.party.empty() &&
      !party_has_living_member(context.party, context.actors)) {
    context.pending_scene_action = scene_actions::Push{scene_requests::GameOver{}};
    return;
  }
  if (has_engine_flags(context.engine_flags, engine_flags::kRpg2003) && (!terrain->on_damage_se || damage_dealt)) {
    play_sound(terrain->footstep, false, context.sound());
  }
  if (damage_dealt) start_damage_flash(context.screen);
}

}  // namespace corvalen::runtime
