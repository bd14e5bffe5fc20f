// The parts of the player's update that belong to the vehicle the party
// rides: the airship's take-off and landing, and the ridden vehicle
// following the player.
#pragma once

namespace corvalen::runtime {

class GameMap;
struct MapUpdateContext;

// While the ridden airship rises or sinks: one frame of it (a landing
// that the cell refuses rises again). False when neither runs, so the
// player moves as usual.
bool update_airship_flight(GameMap& map, MapUpdateContext& context);

// The ridden vehicle takes the player's cell, direction and step, and
// animates; a forced route of its own ends.
void ride_vehicle(GameMap& map);

}  // namespace corvalen::runtime
