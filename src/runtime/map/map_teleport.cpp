/*
 * Moves the player to a place on the same or another map and keeps vehicle, display and music in
 * step. The new position is written first; a change of map then loads and sets up the map and
 * starts its music, while a move within the map only recentres the display. Aboard a vehicle the
 * map's track is stored rather than played, and leaving the vehicle plays the stored one.
 */
#include <cmath>
#include <utility>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "lcf/map/map_tree.hpp"
#include "lcf/save/save_system.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/map_tree_walk.hpp"
#include "runtime/party/party_sprite.hpp"

namespace corvalen::runtime {

namespace {

// The pan of a fresh map: the player's cell just left of and above the
// screen's middle (2304 and 1792 on a 320 x 240 screen).
std::int32_t centred_pan(std::int32_t screen_px) {
  // For 240 pixels this gives 7.5 cells, rounded up to 8, less 1 is 7, times 256 is 1792; 320
  // pixels give 10, then 9, then 2304.
  const float half_cells = static_cast<float>(screen_px) / 16.0f * 0.5f;
  const auto cells = lcf::saturating_cast<std::int32_t>(std::ceil(half_cells));
  return lcf::saturating_mul(lcf::saturating_sub(cells, 1), 256);
}

void reset_pan(GamePlayer& player, std::int32_t screen_width, std::int32_t screen_height) {
  const std::int32_t x = centred_pan(screen_width);
  const std::int32_t y = centred_pan(screen_height);
  player.pan_speed = 16;
  // Current and finish are set equal, so no pan is left under way on the new map.
  player.pan_finish_x = player.pan_current_x = x;
  player.pan_finish_y = player.pan_current_y = y;
  player.pan_smooth_x = x;
  player.pan_smooth_y = y;
  player.anim_count = 0;
  if (player.animation_type != page_animation::kFixedGraphic) player.anim_frame = 1;
}

}  // namespace

void GameMap::teleport(std::int32_t map_id, std::int32_t x, std::int32_t y, std::optional<lcf::Map> preloaded,
                       const MapSetupContext& context) {
  // Kept before the id is overwritten, since it decides below whether a map must be loaded.
  const std::int32_t previous_map = player.map_id;
  // Set before setup runs, which looks up the map's events, encounter rate and permissions under
  // this id.
  player.map_id = map_id;
  player.position_x = x;
  player.position_y = y;
  player.remaining_step = 0;
  player.total_encounter_rate = 0;
  player.encounter_stage = 0;
  player.menu_calling = false;
  // A boarded vehicle travels with the player; the others keep their map and position.
  if (GameVehicle* boarded = vehicle_mut(static_cast<VehicleKind>(player.vehicle))) {
    boarded->map_id = map_id;
    boarded->position_x = x;
    boarded->position_y = y;
    boarded->remaining_step = 0;
  }
  if (map_id != previous_map) {
    reset_pan(player, context.screen_width, context.screen_height);
    // A map handed in by the caller saves the file read; it is used only when the map id changes.
    if (!preloaded) {
      preloaded = load_map_file(map_id, context.file_system, context.prefer_xml, context.encoding, context.sound.log);
    }
    // A map that cannot be read leaves the default empty map: the game
    // goes on.
    setup(preloaded ? std::move(*preloaded) : lcf::Map{}, context);
    play_map_music(context.map_tree, context.system, context.sound);
    player.jumping = false;
  } else {
    center_display_on_player(context.small_map, context.screen_width, context.screen_height,
                             context.refresh.engine_flags);
  }
  leader_sprite(player, context.refresh.party, context.refresh.actors, context.database);
}

void GameMap::play_map_music(const lcf::TreeMap& tree, lcf::SaveSystem& system, const SoundContext& sound) const {
  // Up the tree past the nodes that take their parent's music.
  const lcf::MapInfo* node =
      walk_up_map_tree(tree, player.map_id, [](const lcf::MapInfo& info) { return info.music_type == 0; });
  // Type 1 ends the walk but starts nothing, so the current track goes on. A walk that runs out of
  // parents can end on a node of type 0, whose own track then counts if it has a name.
  if (node == nullptr || node->id <= 0 || node->music.name.empty() || node->music_type == 1) return;
  // Aboard, the vehicle's music goes on; the map's plays once the party
  // leaves the vehicle.
  if (player.aboard) {
    system.before_vehicle_music = node->music;
  } else {
    play_bgm(system, node->music, sound);
  }
}

void GameMap::leave_vehicle_now(lcf::SaveSystem& system, const SoundContext& sound) {
  if (!player.aboard) return;
  // The vehicle is looked up before the player's vehicle number is zeroed below, or the wrong one
  // would be settled.
  if (GameVehicle* boarded = vehicle_mut(static_cast<VehicleKind>(player.vehicle))) {
    boarded->remaining_ascent = 0;
    boarded->remaining_descent = 0;
    boarded->flying = false;
    boarded->direction = 3;
    boarded->facing = 3;
  }
  player.flying = false;
  player.aboard = false;
  player.unboarding = true;
  player.move_speed = player.preboard_move_speed;
  player.vehicle = 0;
  // This is the track from before boarding, or that of a map entered while aboard.
  play_bgm(system, system.before_vehicle_music, sound);
}

}  // namespace corvalen::runtime
