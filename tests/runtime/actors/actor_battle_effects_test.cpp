#include <gtest/gtest.h>

#include "runtime/actors/game_actor.hpp"

namespace corvalen::runtime {
namespace {

// The screen's shake and flash rules without their repeating forms, then
// the effect frame counter.
TEST(ActorBattleEffectsTest, ShakeAndFlashRunOutAndTheCounterAdvances) {
  GameActor actor;
  actor.battler.shake_strength = 9;
  actor.battler.shake_speed = 9;
  actor.battler.shake_time = 3;
  actor.battler.flash_intensity = 30;
  actor.battler.flash_time = 2;
  actor.battler.frame_counter = 2147483647;

  actor.update_battle_effects();
  EXPECT_EQ(actor.battler.shake_time, 2);
  EXPECT_NE(actor.battler.shake_offset, 0);
  EXPECT_LE(std::abs(actor.battler.shake_offset), 19);
  EXPECT_EQ(actor.battler.flash_intensity, 15);
  EXPECT_EQ(actor.battler.flash_time, 1);
  EXPECT_EQ(actor.battler.frame_counter, -2147483647 - 1);

  actor.update_battle_effects();
  EXPECT_EQ(actor.battler.flash_intensity, 0);
  EXPECT_EQ(actor.battler.flash_time, 0);
  // At one frame left the shake ends: no continuous form for actors.
  actor.update_battle_effects();
  EXPECT_EQ(actor.battler.shake_time, 0);
  EXPECT_EQ(actor.battler.shake_offset, 0);
  actor.update_battle_effects();
  EXPECT_EQ(actor.battler.shake_time, 0);
  EXPECT_EQ(actor.battler.frame_counter, -2147483647 + 2);
}

}  // namespace
}  // namespace corvalen::runtime
