// The movement records of everything on the map: the common character
// record (the save file's own field set, so saving copies it whole), the
// player's and the vehicles' extensions, the reference that names one of
// them, and the per-speed tables the updates step by.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lcf/save/save_map_event.hpp"

namespace corvalen::lcf {
struct Database;
struct TreeMap;
}  // namespace corvalen::lcf

namespace corvalen::runtime {

class GameMap;
struct MapUpdateContext;

// Positions are cells; a step is 256 sub-steps. Directions 0 up, 1 right,
// 2 down, 3 left, 4 up-right, 5 down-right, 6 down-left, 7 up-left.
using GameCharacter = lcf::SaveMapEventBase;

enum class VehicleKind : std::int32_t { None = 0, Boat = 1, Ship = 2, Airship = 3 };

struct GameVehicle : lcf::SaveVehicleLocation {
  // The frequency a finished forced route returns to; not saved.
  std::int32_t own_move_frequency = 2;

  VehicleKind kind() const { return static_cast<VehicleKind>(vehicle); }

  // The per-frame update of the vehicle of `kind` on the player's map.
  static void update(GameMap& map, VehicleKind kind, MapUpdateContext& context);

  friend bool operator==(const GameVehicle&, const GameVehicle&) = default;
};

struct GamePlayer : lcf::SavePartyLocation {
  // Not saved: the encounter stage, the smooth pan position (1/16 pixel)
  // and the frequency a finished forced route returns to.
  std::int64_t encounter_stage = 0;
  double pan_smooth_x = 2304.0;
  double pan_smooth_y = 1792.0;
  std::int32_t own_move_frequency = 2;

  // The per-frame update: forced route, menu and encounter calls,
  // triggers, input, steps, animation, boarding and the camera.
  static void update(GameMap& map, MapUpdateContext& context);
  // The player's form of the step advance, with the camera follow and the
  // triggers of the cell reached.
  static void advance_step(GameMap& map, std::int32_t step, MapUpdateContext& context);
  static void encounter_step(GameMap& map, MapUpdateContext& context);
  static void follow_scroll(GameMap& map, std::int32_t step, bool was_jumping, MapUpdateContext& context);
  static void update_pan(GameMap& map, MapUpdateContext& context);

  friend bool operator==(const GamePlayer&, const GamePlayer&) = default;
};

// Names the character an operation works on. A vehicle of kind 0 or an
// event index past the list names nothing: the operation does nothing and
// reports failure where it has a result.
class CharacterRef {
 public:
  enum class Kind : std::uint8_t { Player, Vehicle, Event };

  static CharacterRef player() { return CharacterRef(Kind::Player, 0); }
  static CharacterRef vehicle(VehicleKind kind) { return CharacterRef(Kind::Vehicle, static_cast<std::size_t>(kind)); }
  static CharacterRef event(std::size_t index) { return CharacterRef(Kind::Event, index); }

  Kind kind() const { return kind_; }
  bool is_player() const { return kind_ == Kind::Player; }
  bool is_vehicle() const { return kind_ == Kind::Vehicle; }
  bool is_event() const { return kind_ == Kind::Event; }
  // Meaningful for the kind it belongs to.
  VehicleKind vehicle_kind() const { return static_cast<VehicleKind>(index_); }
  std::size_t event_index() const { return index_; }

  friend bool operator==(const CharacterRef&, const CharacterRef&) = default;

 private:
  CharacterRef(Kind kind, std::size_t index) : kind_(kind), index_(index) {}
  Kind kind_;
  std::size_t index_;
};

// Sub-steps per frame of a walking step: 2 << speed for speeds 1..6
// (above 6 as 6; 0 or less walks 4).
std::int32_t walk_step(std::int32_t move_speed);
// Sub-steps per frame of a jump: 8, 12, 16, 24, 32, 64 (speed clamped to 1..6).
std::int32_t jump_step(std::int32_t move_speed);
// Frames per quarter turn of a spinning character.
std::int32_t spin_period(std::int32_t move_speed);
// The walking-frame period A and the stand-still period B.
std::int32_t walk_frame_period(std::int32_t move_speed);
std::int32_t stand_frame_period(std::int32_t move_speed);
// 2^(9 - f) frames for a frequency below 8, else 0.
std::int32_t base_stop_time(std::int32_t move_frequency);
// The unit step of a direction 0..7; (0, 0) for any other value.
struct CellOffset {
  std::int32_t dx = 0;
  std::int32_t dy = 0;
};
CellOffset direction_offset(std::int32_t direction);

// A character's animation types: 0..6, of which these have rules of
// their own.
namespace page_animation {
inline constexpr std::int32_t kContinuous = 1;
inline constexpr std::int32_t kContinuousFixedFacing = 3;
inline constexpr std::int32_t kFixedGraphic = 4;
inline constexpr std::int32_t kSpin = 5;
inline constexpr std::int32_t kNoStep = 6;
}  // namespace page_animation

// Animation types 2, 3 and 4 keep the facing fixed.
constexpr bool animation_fixes_facing(std::int32_t animation_type) {
  return animation_type >= 2 && animation_type <= page_animation::kFixedGraphic;
}

// An offset `d` along an axis of `size` cells, taken the near way round
// when the axis loops: past half the size, the size is subtracted from a
// positive offset and added to a negative one. Other offsets stay as they
// are. Offsets are 64-bit so that cells a save can hold never overflow.
constexpr std::int64_t near_offset(std::int64_t d, bool loops, std::int32_t size) {
  if (!loops || size <= 0) return d;
  const std::int64_t half = size / 2;
  if (d > half) return d - size;
  if (d < -half) return d + size;
  return d;
}

// The vehicle record a new or reset map starts from, facing left: kinds
// 1..3 take the database's graphic and the map tree's start cell; kind 0
// has neither.
GameVehicle for_vehicle(VehicleKind kind, const lcf::Database& db, const lcf::TreeMap& tree);

// Pixels a jumping character is drawn above its path with `remaining_step`
// sub-steps left: rising to 16 at the middle of the jump.
std::int32_t jump_height(std::int32_t remaining_step);

// Where the character is drawn along one axis, in 1/16 pixel: its cell,
// less the part of the step still to go, or its point on the jump's path
// (without the arc). Cells and steps come from a save: 64 bits, saturating.
std::int64_t drawn_x(const GameCharacter& character);
std::int64_t drawn_y(const GameCharacter& character);

// Pixel y of the character's base on the screen, with the step, the jump
// arc and the airship's altitude.
std::int32_t screen_y(const GameVehicle& character, std::int32_t scroll_y, bool vertical_loop,
                      std::int32_t map_height);

// The step advance of a map event's character: lowers the remaining step
// by `distance`; at the end of the step a finished forced route that does
// not repeat ends (with `own_frequency` restored). The stop count becomes 0.
void end_step(GameCharacter& character, std::int32_t distance, std::int32_t own_frequency);

// Ends a running forced route: the own frequency and the base stop time
// come back; both route flags are cleared.
void end_forced_route(GameCharacter& character, std::int32_t own_frequency);

}  // namespace corvalen::runtime
