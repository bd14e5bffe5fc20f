// Whether a character may step from one cell to the next: the cell it
// leaves, the characters in the way and the cell it enters. The test
// before a real step updates the characters on the target first; the
// static one of the path search changes nothing.
#include <algorithm>
#include <span>

#include "lcf/database/database.hpp"
#include "lcf/limits.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/passability/tile_passability.hpp"

namespace corvalen::runtime {

namespace {

struct StepOptions {
  const lcf::Database& database;
  // Other characters in the way are considered.
  bool check_characters = true;
  // Tile-graphic events count in the entered cell's tile test.
  bool tile_events_on_target = true;
  // Events that never block.
  std::span<const std::int32_t> ignored_event_ids;
};

// The player aboard a vehicle steps as that vehicle.
CharacterRef tested_as(const GameMap& map, CharacterRef ref) {
  if (ref.is_player() && map.player.aboard) return CharacterRef::vehicle(static_cast<VehicleKind>(map.player.vehicle));
  return ref;
}

bool stands_on(const GameCharacter& character, std::int32_t x, std::int32_t y) {
  return character.position_x == x && character.position_y == y;
}

// An event drawn as an upper tile that cannot leave its own tile that way
// collides with everything on the player's layer.
bool in_self_conflict(const GameMap& map, const GameCharacter& self, std::uint8_t exit) {
  if (self.jumping || self.layer != 0 || !self.sprite_name.empty() || self.sprite_id == 0) return false;
  const auto tile = static_cast<std::size_t>(self.sprite_id);
  return self.sprite_id < 0 || tile >= map.upper_passability.size() || (map.upper_passability[tile] & exit) == 0;
}

bool blocks(const GameCharacter& mover, const GameCharacter& other, bool both_events, bool self_conflict) {
  if (other.through || mover.flying || other.flying || !mover.active || !other.active) return false;
  if (both_events && (mover.overlap_forbidden || other.overlap_forbidden)) return true;
  if (self_conflict && other.layer == 1) return true;
  return mover.layer == other.layer;
}

// Whether a character on (x, y) stops the mover. `prepare` runs for each
// character found there before it is judged, and may move it away.
template <typename Prepare>
bool characters_block(const GameMap& map, CharacterRef mover, std::int32_t x, std::int32_t y, bool self_conflict,
                      const StepOptions& options, Prepare& prepare) {
  const GameCharacter& self = *map.character(mover);
  const auto judge = [&](CharacterRef other, bool both_events) {
    if (!stands_on(*map.character(other), x, y)) return false;
    prepare(other);
    const GameCharacter& character = *map.character(other);
    return stands_on(character, x, y) && blocks(self, character, both_events, self_conflict);
  };
  const CharacterRef airship = CharacterRef::vehicle(VehicleKind::Airship);
  if (mover != airship) {
    for (std::size_t i = 0; i < map.events.size(); ++i) {
      // The cell first: it rules out nearly every event at once.
      const GameEvent& event = map.events[i];
      const CharacterRef other = CharacterRef::event(i);
      if (other == mover || !stands_on(event.character, x, y)) continue;
      const bool ignored =
          std::ranges::find(options.ignored_event_ids, event.event_id) != options.ignored_event_ids.end();
      if (!ignored && judge(other, mover.is_event())) return true;
    }
  }
  if (!mover.is_player() && map.player.vehicle == 0 && judge(CharacterRef::player(), false)) return true;
  for (const VehicleKind kind : {VehicleKind::Boat, VehicleKind::Ship, VehicleKind::Airship}) {
    const CharacterRef other = CharacterRef::vehicle(kind);
    if (other == mover || map.vehicle(kind)->map_id != map.player.map_id) continue;
    // The player on foot walks under the airship.
    if (other == airship && mover.is_player()) continue;
    if (judge(other, false)) return true;
  }
  return false;
}

template <typename Prepare>
bool test_step(const GameMap& map, CharacterRef mover, std::int32_t x0, std::int32_t y0, std::int32_t x1,
               std::int32_t y1, const StepOptions& options, Prepare&& prepare) {
  const GameCharacter* self = map.character(mover);
  if (self == nullptr) return false;
  const std::int64_t dx = static_cast<std::int64_t>(x1) - x0;
  const std::int64_t dy = static_cast<std::int64_t>(y1) - y0;
  const std::int32_t x = map.wrap_x(x1);
  const std::int32_t y = map.wrap_y(y1);
  if (!map.is_inside(x, y)) return false;
  if (self->through) return true;
  const bool jumping = self->jumping;
  const std::uint8_t exit = exit_mask(dx, dy);
  const bool self_conflict = in_self_conflict(map, *self, exit);
  // A jump leaves its cell over the top: only the landing cell counts.
  if (!mover.is_vehicle() && !jumping &&
      !map.is_tile_passable(mover, exit, map.wrap_x(x0), map.wrap_y(y0), true, true, options.database)) {
    return false;
  }
  if (options.check_characters && characters_block(map, mover, x, y, self_conflict, options, prepare)) return false;
  const std::uint8_t entry = jumping ? passage::kSides : entry_mask(dx, dy);
  return map.is_tile_passable(mover, entry, x, y, options.tile_events_on_target, true, options.database);
}

// Brings a character in the way up to date before it is judged. The
// updates may test further steps, so their nesting follows a chain of
// characters; past the bound the character is judged where it stands.
void update_in_the_way(GameMap& map, CharacterRef other, MapUpdateContext& context) {
  if (context.nested_updates >= limits::kMaxNestedCharacterUpdates) return;
  ++context.nested_updates;
  switch (other.kind()) {
    case CharacterRef::Kind::Event:
      GameEvent::update(map, other.event_index(), context);
      break;
    case CharacterRef::Kind::Player:
      GamePlayer::update(map, context);
      break;
    case CharacterRef::Kind::Vehicle:
      GameVehicle::update(map, other.vehicle_kind(), context);
      break;
  }
  --context.nested_updates;
}

}  // namespace

bool GameMap::is_passable(CharacterRef ref, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                          MapUpdateContext& context) {
  const StepOptions options{
      .database = context.database, .check_characters = true, .tile_events_on_target = true, .ignored_event_ids = {}};
  return test_step(*this, tested_as(*this, ref), x0, y0, x1, y1, options,
                   [&](CharacterRef other) { update_in_the_way(*this, other, context); });
}

bool GameMap::is_passable_static(CharacterRef ref, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1,
                                 bool check_characters, const std::vector<std::int32_t>& ignored_event_ids,
                                 const lcf::Database& db) const {
  const CharacterRef mover = tested_as(*this, ref);
  const StepOptions options{
      .database = db,
      .check_characters = check_characters && mover != CharacterRef::vehicle(VehicleKind::Airship),
      .tile_events_on_target = check_characters,
      .ignored_event_ids = ignored_event_ids,
  };
  return test_step(*this, mover, x0, y0, x1, y1, options, [](CharacterRef) {});
}

}  // namespace corvalen::runtime
