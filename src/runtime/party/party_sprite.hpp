// The player character's look follows the party's leader, and a loaded
// save puts the player back where it stood with that look.
#pragma once

#include <vector>

#include "runtime/map/characters/game_character.hpp"
#include "runtime/party/game_party.hpp"

namespace corvalen::lcf {
struct Database;
}

namespace corvalen::runtime {

struct GameActor;

// The leader's own sprite when it has one (transparency within 0..7), else
// its database graphic (transparent as 3); no leader: no sprite.
void leader_sprite(GameCharacter& player, const GameParty& party, const std::vector<GameActor>& actors,
                   const lcf::Database& db);

// The saved record in place of the player's, with the smooth pan taken
// from the saved pan, a route index outside the route moved to its end,
// and the leader's sprite.
void restore_player_location(GamePlayer& player, const lcf::SavePartyLocation& saved, const GameParty& party,
                             const std::vector<GameActor>& actors, const lcf::Database& db);

}  // namespace corvalen::runtime
