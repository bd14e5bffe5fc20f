// The commands of a move route, one at a time. The route runner decides
// what happens around them (waits, failed steps, advancing); these only
// carry a command out on the character it names.
#pragma once

#include <cstdint>

#include "lcf/map/move_route.hpp"
#include "runtime/map/characters/game_character.hpp"

namespace corvalen::runtime {

class GameMap;
class GameRng;
struct MapUpdateContext;

namespace move_command {
inline constexpr std::int32_t kStepUpLeft = 7;
inline constexpr std::int32_t kStepRandom = 8;
inline constexpr std::int32_t kStepTowardPlayer = 9;
inline constexpr std::int32_t kStepAwayFromPlayer = 10;
inline constexpr std::int32_t kStepForward = 11;
inline constexpr std::int32_t kFaceUp = 12;
inline constexpr std::int32_t kFaceRight = 13;
inline constexpr std::int32_t kFaceDown = 14;
inline constexpr std::int32_t kFaceLeft = 15;
inline constexpr std::int32_t kTurnRight = 16;
inline constexpr std::int32_t kTurnLeft = 17;
inline constexpr std::int32_t kTurnBack = 18;
inline constexpr std::int32_t kTurnRightOrLeft = 19;
inline constexpr std::int32_t kFaceRandom = 20;
inline constexpr std::int32_t kFacePlayer = 21;
inline constexpr std::int32_t kFaceAwayFromPlayer = 22;
inline constexpr std::int32_t kWait = 23;
inline constexpr std::int32_t kBeginJump = 24;
inline constexpr std::int32_t kEndJump = 25;
inline constexpr std::int32_t kLockFacing = 26;
inline constexpr std::int32_t kUnlockFacing = 27;
inline constexpr std::int32_t kSpeedUp = 28;
inline constexpr std::int32_t kSpeedDown = 29;
inline constexpr std::int32_t kFrequencyUp = 30;
inline constexpr std::int32_t kFrequencyDown = 31;
inline constexpr std::int32_t kSwitchOn = 32;
inline constexpr std::int32_t kSwitchOff = 33;
inline constexpr std::int32_t kChangeGraphic = 34;
inline constexpr std::int32_t kPlaySound = 35;
inline constexpr std::int32_t kThroughOn = 36;
inline constexpr std::int32_t kThroughOff = 37;
inline constexpr std::int32_t kPauseAnimation = 38;
inline constexpr std::int32_t kResumeAnimation = 39;
inline constexpr std::int32_t kMoreTransparent = 40;
inline constexpr std::int32_t kLessTransparent = 41;
}  // namespace move_command

// Commands 0 to 11 take a step.
bool is_step_command(std::int32_t command_id);

// The direction a step command sets before its step: the id for 0..7, a
// random one for 8, toward or away from the player for 9 and 10, the
// current direction for 11.
std::int32_t step_command_direction(const GameMap& map, const GameCharacter& character, std::int32_t command_id,
                                    GameRng& rng);

// Sets the direction and tries the step; a forward step (11) keeps the
// facing it had.
void run_step_command(GameMap& map, CharacterRef ref, std::int32_t command_id, MapUpdateContext& context);

// Every command that neither steps, jumps nor changes a switch: turns,
// waits, facing locks, speed, frequency, graphic, sound, pass-through,
// animation pause and transparency. Unknown ids do nothing.
void run_plain_command(GameMap& map, CharacterRef ref, const lcf::MoveCommand& command, MapUpdateContext& context);

}  // namespace corvalen::runtime
