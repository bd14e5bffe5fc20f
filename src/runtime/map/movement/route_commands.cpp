/*
 * Carries out single route commands on the character that a reference names. A step picks a
 * direction and hands it to the map's movement, while the other commands change the character's
 * fields directly or through small map methods. Turns and waits also set stop_count and
 * max_stop_count, the pair the route runner compares before it takes the next command, and that is
 * how one command delays the one after it. Success is not returned: the runner looks at the
 * character afterwards to see whether a step began.
 */
#include "runtime/map/movement/route_commands.hpp"

#include <algorithm>
#include <string_view>

#include "lcf/arith.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/map/movement/route_directions.hpp"
#include "runtime/random/game_rng.hpp"
#include "runtime/sound/sound_front.hpp"

namespace corvalen::runtime {

namespace {

constexpr std::int32_t kFastestSpeed = 6;
constexpr std::int32_t kHighestFrequency = 8;
constexpr std::int32_t kMostTransparent = 7;

// A turn shows at once (unless the facing is locked) and holds the route
// for half the base stop time.
void apply_turn(GameCharacter& character, std::int32_t direction) {
  character.direction = direction;
  if (!character.lock_facing) character.facing = direction;
  // Counting starts over, because the runner goes on only once stop_count has reached
  // max_stop_count.
  character.stop_count = 0;
  character.max_stop_count = base_stop_time(character.move_frequency) / 2;
}

// Saturates before clamping, so extreme values cannot overflow. With limits 0 and 7, raising 7
// gives 8 and then 7 again, and lowering 0 stays at 0.
std::int32_t stepped(std::int32_t value, std::int32_t delta, std::int32_t lowest, std::int32_t highest) {
  return std::clamp(lcf::saturating_add(value, delta), lowest, highest);
}

// Names that route sound commands use for "no sound".
bool is_silent_route_sound(std::string_view name) { return name == "(OFF)" || name == "(Brak)"; }

}  // namespace

bool is_step_command(std::int32_t command_id) {
  return command_id >= 0 && command_id <= move_command::kStepForward;
}

std::int32_t step_command_direction(const GameMap& map, const GameCharacter& character, std::int32_t command_id,
                                    GameRng& rng) {
  using namespace move_command;
  switch (command_id) {
    // A random step is always straight: 0 to 3 leaves out the diagonals 4 to 7.
    case kStepRandom: return rng.range(0, 3);
    case kStepTowardPlayer: return direction_to_player(map, character, true);
    case kStepAwayFromPlayer: return direction_to_player(map, character, false);
    case kStepForward: return character.direction;
    default: return command_id;
  }
}

void run_step_command(GameMap& map, CharacterRef ref, std::int32_t command_id, MapUpdateContext& context) {
  GameCharacter* character = map.character_mut(ref);
  if (character == nullptr) return;
  // Saved before the move, since the step may turn the character; a forward step can follow a
  // direction that differs from the facing.
  const std::int32_t facing_before = character->facing;
  map.move_character(ref, step_command_direction(map, *character, command_id, context.rng), context);
  if (command_id == move_command::kStepForward) character->facing = facing_before;
}

void run_plain_command(GameMap& map, CharacterRef ref, const lcf::MoveCommand& command, MapUpdateContext& context) {
  using namespace move_command;
  GameCharacter* character = map.character_mut(ref);
  if (character == nullptr) return;
  switch (command.command_id) {
    case kFacePlayer: map.face_player(ref); break;
    case kFaceAwayFromPlayer: map.face_away_from_player(ref); break;
    case kWait: map.set_wait(ref); break;
    case kLockFacing: character->lock_facing = true; break;
    // Unlocking falls back to what the animation type asks for, so a type that fixes the facing
    // keeps it locked.
    case kUnlockFacing: character->lock_facing = animation_fixes_facing(character->animation_type); break;
    case kSpeedUp: character->move_speed = std::min(lcf::saturating_add(character->move_speed, 1), kFastestSpeed); break;
    case kSpeedDown: character->move_speed = std::max(lcf::saturating_sub(character->move_speed, 1), 1); break;
    // Only the frequency changes here. A stop time already set stays as it is until a later
    // command works out a new one.
    case kFrequencyUp:
      character->move_frequency = std::min(lcf::saturating_add(character->move_frequency, 1), kHighestFrequency);
      break;
    case kFrequencyDown: character->move_frequency = std::max(lcf::saturating_sub(character->move_frequency, 1), 1); break;
    case kChangeGraphic: map.set_graphic(ref, command.parameter_string, command.parameter_a); break;
    case kPlaySound:
      if (!is_silent_route_sound(command.parameter_string)) {
        const lcf::Sound sound{command.parameter_string, command.parameter_a, command.parameter_b, command.parameter_c};
        play_sound(sound, false, context.sound());
      }
      break;
    case kThroughOn:
    case kThroughOff:
      // Both fields are set: move_route_through records what the route asked for, and through is
      // the one the step test reads.
      character->move_route_through = command.command_id == kThroughOn;
      character->through = character->move_route_through;
      break;
    case kPauseAnimation: character->anim_paused = 1; break;
    case kResumeAnimation: character->anim_paused = 0; break;
    case kMoreTransparent: character->transparency = stepped(character->transparency, 1, 0, kMostTransparent); break;
    case kLessTransparent: character->transparency = stepped(character->transparency, -1, 0, kMostTransparent); break;
    default:
      // The range ends at kFaceRandom because the two player-facing commands have their own cases
      // above.
      if (command.command_id >= kFaceUp && command.command_id <= kFaceRandom) {
        map.turn(ref, command.command_id, context.rng);
      }
      break;
  }
}

void GameMap::turn(CharacterRef ref, std::int32_t command_id, GameRng& rng) {
  GameCharacter* character = character_mut(ref);
  if (character == nullptr) return;
  // Relative turns start from the facing, whereas a jump's scan passes the direction; the two can
  // differ while the facing is locked.
  apply_turn(*character, turn_direction(*this, *character, command_id, character->facing, rng));
}

void GameMap::face_player(CharacterRef ref) {
  GameCharacter* character = character_mut(ref);
  if (character != nullptr) apply_turn(*character, direction_to_player(*this, *character, true));
}

void GameMap::face_away_from_player(CharacterRef ref) {
  GameCharacter* character = character_mut(ref);
  if (character != nullptr) apply_turn(*character, direction_to_player(*this, *character, false));
}

void GameMap::set_graphic(CharacterRef ref, std::string_view name, std::int32_t index) {
  GameCharacter* character = character_mut(ref);
  // Aboard a vehicle, the player's graphic command changes the vehicle's sprite and leaves the
  // player's own as it was.
  if (ref.is_player() && player.aboard) character = vehicle_mut(static_cast<VehicleKind>(player.vehicle));
  if (character == nullptr) return;
  character->sprite_name = name;
  character->sprite_id = index;
}

void GameMap::set_wait(CharacterRef ref) {
  GameCharacter* character = character_mut(ref);
  if (character == nullptr) return;
  // A wait lasts 20 longer than a turn at the same frequency: a base stop time of 64 would give 32
  // + 20 = 52.
  character->max_stop_count = lcf::saturating_add(base_stop_time(character->move_frequency) / 2, 20);
  character->stop_count = 0;
}

}  // namespace corvalen::runtime
