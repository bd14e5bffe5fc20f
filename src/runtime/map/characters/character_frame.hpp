// The characters' part of a map frame: the updated-this-frame marks
// cleared (events, the player, the vehicles on the player's map), then the
// events in list order, the player, and the boat, the ship and the airship
// when they stand on the player's map. The game state's map frame runs it;
// map tests run it on worlds of their own.
#pragma once

namespace corvalen::runtime {

class GameMap;
struct MapUpdateContext;

void update_characters(GameMap& map, MapUpdateContext& context);

}  // namespace corvalen::runtime
