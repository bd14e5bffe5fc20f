// A battle animation that an event shows on the map: it starts in the
// frame the screen asks for it, restarts when the asked id changes, plays
// its sound cues, and ends (clearing the screen's request) once its counter
// reaches twice its frame count.
#pragma once

#include <cstdint>
#include <optional>

#include "gfx/animation/battle_animation.hpp"
#include "gfx/bitmap/bitmap.hpp"
#include "runtime/state/game_parts.hpp"

namespace corvalen::scenes {

struct MapPlacement;

struct AnimationAnchor {
  std::int32_t x = 0;
  std::int32_t y = 0;

  friend bool operator==(const AnimationAnchor&, const AnimationAnchor&) = default;
};

// Where a map battle animation is anchored: the target character's feet
// (with the map's centring), or the screen's centre when the target is not
// on the map. Targets 10001 to 10004 are the player, boat, ship and
// airship, 10005 the event with id 0, others the first event of that id.
// Clamped far outside the screen for characters a save put far away.
AnimationAnchor map_battle_animation_anchor(const runtime::GameParts& game, const MapPlacement& placement);

class MapBattleAnimation {
 public:
  // One frame of the screen's request; drops the animation when the request
  // is gone or the animation ended. Ids outside the database keep what is
  // held.
  void update(const runtime::GameParts& game);

  // At its anchor.
  void draw(const runtime::GameParts& game, const MapPlacement& placement, gfx::Bitmap& frame);

  bool active() const { return animation_.has_value(); }

 private:
  std::optional<gfx::BattleAnimation> animation_;
  // The id the held animation was made for; 0 when none.
  std::int32_t id_ = 0;
};

}  // namespace corvalen::scenes
