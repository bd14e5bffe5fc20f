// A battle animation running on its targets: one of the two slots of the
// battle state (party side, troop side). It plays the database animation
// through the graphics layer's player and carries out the cues of each
// frame on the battle screen and on its targets.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "battle/model/battler_ref.hpp"
#include "gfx/animation/battle_animation.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::battle {

struct AnimationSlot {
  gfx::BattleAnimation animation;
  std::vector<BattlerRef> targets;
  std::int32_t elapsed = 0;
  // In game frames: two a frame of the animation, or the caller's own.
  std::int32_t duration = 0;
  std::array<std::uint8_t, 2> options{};

  // The database animation with its sheet (from "Battle", or "Battle2" for
  // a large one; none when it cannot be loaded) on `targets`. An explicit
  // duration counts when 0 <= it < 2 x frames.
  static AnimationSlot start(const lcf::Animation& record, std::vector<BattlerRef> targets,
                             std::array<std::uint8_t, 2> options, std::int32_t explicit_duration,
                             const runtime::GameParts& game);

  // One game frame: the animation steps and its cues take effect.
  void advance(const runtime::GameParts& game);
  bool done() const { return elapsed >= duration; }
};

// Carries out cues of the slot's animation: sounds are played, flashes and
// shakes go to the battle screen or to every target that resolves.
void apply_animation_cues(const AnimationSlot& slot, const std::vector<gfx::BattleAnimationEffect>& cues,
                          const runtime::GameParts& game);

}  // namespace corvalen::battle
