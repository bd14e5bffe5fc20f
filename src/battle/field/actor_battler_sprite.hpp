// A party member on the 2003 field, shown in the poses of its battler
// animation: frames of a BattleCharSet sheet (three columns of 48 x 48
// cells, one row a pose), or a database battle animation played in place
// of the sheet. A pose runs once and returns to the idle pose (loop mode
// 0), repeats (1) or holds its last frame (2). A 2000 game shows nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "battle/model/animation_slot.hpp"
#include "battle/model/battler_place.hpp"
#include "gfx/sprite/sprite.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::lcf {
struct BattlerAnimation;
struct BattlerAnimationPose;
}

namespace corvalen::battle {

enum class PoseLoop : std::uint8_t { ReturnToIdle = 0, Repeat = 1, Hold = 2 };

namespace pose {
inline constexpr std::int32_t kIdle = 1;
inline constexpr std::int32_t kDead = 5;
inline constexpr std::int32_t kDamaged = 6;
inline constexpr std::int32_t kBadState = 7;
inline constexpr std::int32_t kDefending = 8;
inline constexpr std::int32_t kVictory = 11;
// Asked for as the bad-state pose.
inline constexpr std::int32_t kBadStateRequest = 101;
}  // namespace pose

class ActorBattlerSprite {
 public:
  // The frame of a sheet pose.
  static constexpr std::int32_t kCell = 48;

  // At the actor's place, idle; `condition` fixes the facing.
  ActorBattlerSprite(std::int32_t actor_id, std::int32_t condition, const runtime::GameParts& game);

  // Pose p (101 as 7) in a loop mode; an animation pose plays `animation`
  // when above 0, else the pose's own.
  void set_pose(std::int32_t p, PoseLoop loop, std::int32_t animation, const runtime::GameParts& game);
  // Defending, the ruling state's pose, dead, or idle.
  void choose_idle_pose(const runtime::GameParts& game);
  // One frame of the pose.
  void update(const runtime::GameParts& game);
  void draw(const runtime::GameParts& game, gfx::Bitmap& frame);

  std::int32_t actor_id() const { return actor_id_; }
  std::int32_t current_pose() const { return pose_; }
  PoseLoop loop() const { return loop_; }
  // The sheet column shown, -1 before the first.
  std::int32_t column() const { return column_; }
  bool done() const { return done_; }
  bool has_graphic() const { return !no_graphic_; }
  const gfx::Sprite& sprite() const { return sprite_; }
  std::uint64_t z = 0;
  bool visible = true;

 private:
  const lcf::BattlerAnimationPose* pose_record(const runtime::GameParts& game) const;
  bool defending(const runtime::GameParts& game) const;
  // The actor's mirror flag: it faces the other way.
  bool mirrored(const runtime::GameParts& game) const;
  ScreenPoint position(const runtime::GameParts& game) const;
  void update_sheet(const runtime::GameParts& game);
  void update_animation(const runtime::GameParts& game);

  std::int32_t actor_id_ = 0;
  gfx::Sprite sprite_;
  // The battle animation of an animation pose.
  std::optional<AnimationSlot> animation_;
  std::int32_t pose_ = 0;
  PoseLoop loop_ = PoseLoop::Repeat;
  std::int32_t counter_ = 0;
  std::int32_t column_ = -1;
  std::int32_t sheet_row_ = 0;
  bool done_ = false;
  bool was_hidden_ = false;
  bool no_graphic_ = true;
  // 0: the actor's own facing; 1: mirrored; 2: not mirrored.
  std::int32_t facing_mode_ = 0;
};

// The actor's battler animation: its own override, its class's, or its
// database actor's (0 counting as 1); none in a 2000 game.
const lcf::BattlerAnimation* actor_battler_animation(std::int32_t actor_id, const runtime::GameParts& game);

// The facing mode of a fixed-facing option (1 or 2) for battle condition
// `condition`: kept only in 2003 battles without a pincer or surround.
std::int32_t fixed_facing(std::int32_t option, std::int32_t condition, const runtime::GameParts& game);

}  // namespace corvalen::battle
