/*
 * Checks the airship's shadow in two steps: the level computed from the remaining climb or
 * descent, and then whether a drawn shadow leaves a mark on a white frame. Drawing needs both the
 * visible flag and a level above 0.
 */
#include "scenes/spriteset_map/shadow_sprite.hpp"

#include "lcf/save/save_system.hpp"
#include "runtime/map/game_map.hpp"
#include "support/game/record_owner.hpp"

#include <gtest/gtest.h>

#include <algorithm>


namespace corvalen::scenes {
namespace {

TEST(ShadowSprite, LevelFollowsTheAltitude) {
  struct Case {
    const char* what;
    bool flying;
    std::int32_t ascent;
    std::int32_t descent;
    std::int32_t level;
  };
  // Rising gives (256 - 192) / 16 = 4 and landing 80 / 16 = 5. When both distances are set, the
  // descent decides: 2147483647 / 16 = 134217727. The lowest 32-bit value is written as a
  // subtraction because its positive part doesn't fit an int.
  const Case cases[] = {
      {"on the ground", false, 0, 0, 0},
      {"rising", true, 192, 0, 4},
      {"fully risen", true, 0, 0, 16},
      {"landing", true, 0, 80, 5},
      {"saved extreme", true, -2147483647 - 1, 2147483647, 134217727},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    runtime::GameVehicle airship;
    airship.flying = c.flying;
    airship.remaining_ascent = c.ascent;
    airship.remaining_descent = c.descent;
    EXPECT_EQ(shadow_level(airship), c.level);
  }
}

TEST(ShadowSprite, DrawnOnlyWhenShownAndAloft) {
  corvalen::test::OwnedGame game;
  game.system.graphics_name = "\x01";  // the built-in System graphic
  game.map.player.position_x = 3;
  game.map.player.position_y = 4;
  ShadowSprite shadow(game, 0, 0);
  const auto draw = [&] {
    const auto frame = gfx::Bitmap::create_filled(320, 240, 0xFFFFFFFF);
    shadow.draw(game, {}, {}, *frame);
    return !std::ranges::all_of(frame->pixels(), [](gfx::Pixel p) { return p == 0xFFFFFFFF; });
  };
  game.map.airship.flying = true;
  EXPECT_FALSE(draw());  // hidden
  shadow.visible = true;
  EXPECT_TRUE(draw());
  // The visible flag stays true here, so only the altitude can hide the shadow.
  game.map.airship.flying = false;
  EXPECT_FALSE(draw());  // opacity 0 on the ground
}

}  // namespace
}  // namespace corvalen::scenes
