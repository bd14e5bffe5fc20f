/*
 * Gives the player character the look of the first party member and puts a saved location back.
 * Restoring copies the saved record first and sets the look last, so the party's present leader
 * overrides whatever sprite the save held.
 */
#include "runtime/party/party_sprite.hpp"

#include <algorithm>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"

namespace corvalen::runtime {

void leader_sprite(GameCharacter& player, const GameParty& party, const std::vector<GameActor>& actors,
                   const lcf::Database& db) {
  // Clearing first means that every early return below leaves the player without a sprite instead
  // of with the former leader's.
  player.sprite_name.clear();
  player.sprite_id = 0;
  player.transparency = 0;
  if (party.party.empty()) return;
  const std::int32_t leader_id = party.party.front();
  const GameActor* leader = find_record(actors, leader_id);
  if (leader == nullptr) return;
  if (!leader->saved.sprite_name.empty()) {
    player.sprite_name = leader->saved.sprite_name;
    player.sprite_id = leader->saved.sprite_id;
    player.transparency = std::clamp(leader->saved.transparency, 0, 7);
  } else if (const lcf::Actor* record = find_record(db.actors, leader_id)) {
    player.sprite_name = record->character_name;
    player.sprite_id = record->character_index;
    player.transparency = record->transparent ? 3 : 0;
  }
}

void restore_player_location(GamePlayer& player, const lcf::SavePartyLocation& saved, const GameParty& party,
                             const std::vector<GameActor>& actors, const lcf::Database& db) {
  // Assigns only the saved-record part of the player; what GamePlayer adds to it keeps its value.
  static_cast<lcf::SavePartyLocation&>(player) = saved;
  player.pan_smooth_x = saved.pan_current_x;
  player.pan_smooth_y = saved.pan_current_y;
  const std::int32_t commands = lcf::saturating_cast<std::int32_t>(player.move_route.move_commands.size());
  // With 5 commands, -1 or 7 becomes 5, one past the last command, while 0 to 4 stay.
  if (player.move_route_index < 0 || player.move_route_index >= commands) player.move_route_index = commands;
  leader_sprite(player, party, actors, db);
}

}  // namespace corvalen::runtime
