// What a step of the party on foot or afloat does on the cell it reaches:
// the terrain's damage or healing of every member, game over when the
// damage killed them all, the footstep sound and the red damage flash.
#pragma once

namespace corvalen::runtime {

class GameMap;
struct GameScreen;
struct MapUpdateContext;

// Runs after every step the player begins, unless the party flies the
// airship.
void apply_terrain_effects(GameMap& map, MapUpdateContext& context);

// The short red flash of a step that cost a member HP or SP.
void start_damage_flash(GameScreen& screen);

}  // namespace corvalen::runtime
