// What the terrain of the cell the player has just stepped onto does: its
// damage to the party, game over when it kills everyone, its footstep
// sound and the damage flash.
#pragma once

namespace corvalen::runtime {

class GameMap;
struct MapUpdateContext;

// Runs after every step the player begins, unless the player rides the
// airship.
void apply_terrain_effects(GameMap& map, MapUpdateContext& context);

}  // namespace corvalen::runtime
