#include "runtime/map/terrain_effects.hpp"

namespace corvalen::runtime {

void apply_terrain_effects(GameMap&, MapUpdateContext&) {}

}  // namespace corvalen::runtime
