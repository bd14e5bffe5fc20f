// Random encounters: the chance that grows with every step without a
// battle, and the battle that an encounter sets up.
#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "lcf/map/map_tree.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battle/battle_request.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/input/input_state.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/random/game_rng.hpp"
#include "runtime/values/encounter_alert.hpp"

namespace corvalen::runtime {

namespace {

// The stage rises once the steps' total rate divided by the map's rate
// reaches its threshold; each stage multiplies the chance.
constexpr std::array<std::int64_t, 9> kStageThresholds = {0, 20, 40, 60, 100, 140, 160, 180, 2147483647};
// Shares its index with kStageThresholds: a quotient of 100 reaches index 4 and doubles the
// chance, while index 0 cuts it to a sixteenth.
constexpr std::array<float, 9> kStageFactors = {1.0f / 16, 1.0f / 8, 1.0f / 4, 1.0f / 2, 2.0f,
                                                4.0f,      8.0f,      16.0f,     16.0f};
// Stands for certainty: draws run from 0 to one below it, so a chance of this size wins against
// every draw.
constexpr std::uint32_t kChanceOne = 1u << 24;

// The map's steps between encounters: an event's setting, else the tree's.
std::int32_t encounter_rate(const GameMap& map, const lcf::TreeMap& tree) {
  const std::int32_t changed = map.map_info.encounter_steps;
  // Zero counts as a setting and turns encounters off in encounter_step; only a negative value
  // falls back to the tree.
  return changed >= 0 ? changed : map.default_encounter_rate(tree);
}

// A 24-bit draw: the low bits of the next output, or the forced value.
std::uint32_t draw_24_bits(GameRng& rng) {
  // The clamp keeps a forced value in the range of a real draw, so a negative one becomes 0 and
  // wins against any chance above zero.
  if (rng.forced) return static_cast<std::uint32_t>(std::clamp<std::int32_t>(rng.forced_value, 0, kChanceOne - 1));
  return rng.next_u32() & (kChanceOne - 1);
}

// The battle condition of the terrain's special flags: the first set flag
// whose draw falls below its chance.
std::int32_t battle_condition(const lcf::Terrain& terrain, GameRng& rng) {
  // The order matters: the position of the winning flag plus one is the returned condition, 1 to
  // 4, and 0 means none.
  const std::array<std::pair<bool, std::int32_t>, 4> flags = {{
      {terrain.special_flags.back_party, terrain.special_back_party},
      {terrain.special_flags.back_enemies, terrain.special_back_enemies},
      {terrain.special_flags.lateral_party, terrain.special_lateral_party},
      {terrain.special_flags.lateral_enemies, terrain.special_lateral_enemies},
  }};
  for (std::size_t i = 0; i < flags.size(); ++i) {
    // An unset flag takes no draw from the generator, and the first success ends the drawing. A
    // chance of 100 succeeds every time, since the draw is at most 99.
    if (flags[i].first && rng.range(0, 99) < flags[i].second) return static_cast<std::int32_t>(i + 1);
  }
  return 0;
}

bool holds_cell(const lcf::Rect& area, std::int32_t x, std::int32_t y) {
  // The left and top edges belong to the area, the right and bottom ones do not: with l = 2 and r
  // = 5, columns 2 to 4 are inside. The cmp functions compare by value even if the signedness
  // differs.
  return std::cmp_less_equal(area.l, x) && std::cmp_less(x, area.r) && std::cmp_less_equal(area.t, y) &&
         std::cmp_less(y, area.b);
}

// Troops list the terrains they appear on; terrains past the list allow.
bool troop_allows_terrain(const lcf::Troop& troop, std::int32_t terrain_id) {
  // Terrain ids count from 1 and the set from 0, so id 3 reads entry 2, and a set of two entries
  // allows it. Ids below 1 are refused.
  return std::cmp_less(troop.terrain_set.size(), terrain_id) ||
         (terrain_id >= 1 && troop.terrain_set.get(static_cast<std::size_t>(terrain_id - 1)));
}

// The stage only rises: to the highest whose threshold the quotient
// reaches.
std::int64_t encounter_stage_for(std::int64_t stage, std::int32_t quotient) {
  // A quotient of 45 passes the thresholds 0, 20 and 40 and reaches stage 2; a stage already at 3
  // stays there.
  std::int64_t reached = 0;
  for (std::size_t i = 0; i < kStageThresholds.size(); ++i) {
    if (kStageThresholds[i] <= quotient) reached = static_cast<std::int64_t>(i);
  }
  return std::max(stage, reached);
}

// Out of 2^24: (terrain rate / 100) x (1 / map rate) x the stage's factor.
std::uint32_t encounter_chance(std::int32_t terrain_rate, std::int32_t map_rate, std::int64_t stage) {
  const std::size_t index = static_cast<std::size_t>(std::clamp<std::int64_t>(stage, 0, 8));
  // With terrain rate 100, map rate 25 and stage 3 this is 1 x 0.04 x 0.5 = 0.02, or 335544 out of
  // 2^24. The map rate must not be zero, which encounter_step ensures.
  const float p = (static_cast<float>(terrain_rate) / 100.0f) * (1.0f / static_cast<float>(map_rate)) *
                  kStageFactors[index];
  if (p >= 1.0f) return kChanceOne;
  if (p <= 0.0f) return 0;
  return static_cast<std::uint32_t>(p * static_cast<float>(kChanceOne));
}

}  // namespace

void GamePlayer::encounter_step(GameMap& map, MapUpdateContext& context) {
  GamePlayer& player = map.player;
  if (context.test_play) {
    context.input.input_polled = true;
    if (context.input.is_pressed(InputButton::DEBUG_THROUGH)) return;
  }
  // A flying player gathers no rate, and what was gathered before is kept.
  if (player.flying) return;
  const std::int32_t map_rate = encounter_rate(map, context.map_tree);
  // Leaving here also keeps a zero rate out of the division below.
  if (map_rate <= 0) {
    player.encounter_stage = 0;
    player.total_encounter_rate = 0;
    return;
  }
  const lcf::Terrain* terrain = find_record(
      context.database.terrains, map.terrain_id_at(player.position_x, player.position_y, context.database));
  if (terrain == nullptr) return;
  // The total grows before the stage is worked out, so the present step already counts. The
  // division drops the remainder: a total of 1100 at map rate 25 gives 44, which is stage 2.
  player.total_encounter_rate = lcf::saturating_add(player.total_encounter_rate, terrain->encounter_rate);
  player.encounter_stage = encounter_stage_for(player.encounter_stage, player.total_encounter_rate / map_rate);
  // The terrain's rate counts twice, in the running total and directly in this step's chance. A
  // win starts both counters over and leaves the battle to update_standing.
  if (draw_24_bits(context.rng) < encounter_chance(terrain->encounter_rate, map_rate, player.encounter_stage)) {
    player.encounter_stage = 0;
    player.total_encounter_rate = 0;
    player.encounter_calling = true;
  }
}

std::vector<std::int32_t> GameMap::encounter_troops(std::int32_t x, std::int32_t y, const lcf::Database& db,
                                                    const lcf::TreeMap& tree) const {
  const std::int32_t terrain_id = terrain_id_at(x, y, db);
  std::vector<std::int32_t> troops;
  for (const lcf::MapInfo& info : tree.maps) {
    const bool own = info.id == player.map_id;
    const bool area = info.type == 2 && info.parent_map == player.map_id && holds_cell(info.area_rect, x, y);
    // Gathers the map's own encounters and those of its child areas that hold the cell. A troop
    // listed more than once is added each time, which raises its share in the draw.
    if (!own && !area) continue;
    for (const lcf::Encounter& encounter : info.encounters) {
      const lcf::Troop* troop = find_record(db.troops, encounter.troop_id);
      if (troop != nullptr && troop_allows_terrain(*troop, terrain_id)) troops.push_back(encounter.troop_id);
    }
  }
  return troops;
}

bool GameMap::setup_encounter(BattleRequest& request, MapUpdateContext& context) {
  const lcf::Database& db = context.database;
  const std::vector<std::int32_t> troops =
      encounter_troops(player.position_x, player.position_y, db, context.map_tree);
  // Must come before the draw, because size() - 1 would wrap around on an empty list.
  if (troops.empty()) return false;
  const std::int32_t troop_id =
      troops[static_cast<std::size_t>(context.rng.range(0, lcf::saturating_cast<std::int32_t>(troops.size() - 1)))];
  if (find_record(db.troops, troop_id) == nullptr) return false;
  // When this reports true no battle is requested; call_encounter then fails and the player's
  // frame goes on.
  if (store_encounter_alert(troop_id, context.game_config, context.variables, context.switches)) return false;
  request.troop_id = troop_id;
  // The two rule sets exclude each other: one gives a first strike in 1 of 32 cases, the other
  // draws a condition from the terrain underfoot, if its record is found.
  if (has_engine_flags(context.engine_flags, engine_flags::kRpg2000) || db.system.cext_use_rpg2k_battle_system) {
    if (context.rng.range(1, 32) == 1) request.first_strike = true;
  } else if (const lcf::Terrain* terrain =
                 find_record(db.terrains, terrain_id_at(player.position_x, player.position_y, db))) {
    request.condition = battle_condition(*terrain, context.rng);
  }
  fill_battle_setup(request, db, context.map_tree);
  request.escape_allowed = true;
  return true;
}

}  // namespace corvalen::runtime
