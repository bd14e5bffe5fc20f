/*
 * Checks how a MapBattleAnimation follows the request held in game.screen, and where the animation
 * is anchored. show_battle_animation only records a request; the next update starts it, advances
 * it and clears the request when the last frame is over. The anchor is computed separately from
 * the requested target and the map placement, so that test never needs an update.
 */
#include "scenes/spriteset_map/map_battle_animation.hpp"

#include <gtest/gtest.h>

#include "lcf/database/database.hpp"
#include "runtime/map/game_map.hpp"
#include "runtime/screen/game_screen.hpp"
#include "scenes/spriteset_map/map_view.hpp"
#include "support/game/record_owner.hpp"

namespace corvalen::scenes {
namespace {

lcf::Animation animation_of(std::size_t frames) {
  lcf::Animation animation;
  animation.frames.resize(frames);
  return animation;
}

TEST(MapBattleAnimation, EndsOnTheTwentiethUpdateOfTenFrames) {
  corvalen::test::OwnedGame game;
  game.database.animations = {animation_of(10)};
  game.screen.show_battle_animation(1, 10001, false);
  MapBattleAnimation shown;
  // A frame lasts two updates, so 10 frames survive 19 updates and end on the 20th, which must
  // also clear the flag in game.screen.
  for (int update = 1; update < 20; ++update) {
    shown.update(game);
    ASSERT_TRUE(shown.active()) << update;
    ASSERT_TRUE(game.screen.battle_animation_active) << update;
  }
  shown.update(game);
  EXPECT_FALSE(shown.active());
  EXPECT_FALSE(game.screen.battle_animation_active);
}

TEST(MapBattleAnimation, RequestsOutsideTheDatabaseOrWithdrawn) {
  corvalen::test::OwnedGame game;
  game.database.animations = {animation_of(10), animation_of(3)};
  MapBattleAnimation shown;
  game.screen.show_battle_animation(3, 10001, false);
  shown.update(game);
  EXPECT_FALSE(shown.active());  // no animation 3: nothing starts

  game.screen.show_battle_animation(1, 10001, false);
  shown.update(game);
  game.screen.show_battle_animation(7, 10001, false);
  shown.update(game);
  EXPECT_TRUE(shown.active());  // an unknown id keeps the running one

  game.screen.show_battle_animation(2, 10001, false);  // restarts with 3 frames
  // Six updates are just enough for 3 frames. Had the 10-frame animation gone on instead, it would
  // have had only 8 of its 20 updates and would still be active.
  for (int update = 0; update < 6; ++update) shown.update(game);
  EXPECT_FALSE(shown.active());

  game.screen.show_battle_animation(1, 10001, false);
  shown.update(game);
  // Clearing the flag from outside withdraws the request, and the next update must drop the
  // animation although it has frames left.
  game.screen.battle_animation_active = false;
  shown.update(game);
  EXPECT_FALSE(shown.active());
}

TEST(MapBattleAnimation, Anchors) {
  corvalen::test::OwnedGame game;
  game.map.player.position_x = 3;
  game.map.player.position_y = 4;
  runtime::GameEvent event;
  event.event_id = 7;
  event.character.position_x = 5;
  event.character.position_y = 2;
  game.map.events.push_back(event);
  struct Case {
    const char* what;
    std::int32_t target;
    MapPlacement placement;
    AnimationAnchor expected;
  };
  // An anchor is the middle of the cell's bottom edge: cell (3, 4) gives 3 * 16 + 8 = 56 and (4 +
  // 1) * 16 = 80. The placement offset is added on top, so 80 and 8 turn that into 136 and 88.
  const Case cases[] = {
      {"the player", 10001, {}, {56, 80}},
      {"the player on a centred map", 10001, {.offset_x = 80, .offset_y = 8}, {136, 88}},
      {"an event by id", 7, {}, {88, 48}},
      {"event 0 is absent: the centre", 10005, {}, {160, 120}},
      {"an unknown event: the centre", 8, {}, {160, 120}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    game.screen.show_battle_animation(1, c.target, false);
    EXPECT_EQ(map_battle_animation_anchor(game, c.placement), c.expected);
  }
  // Target 10005 means event id 0, so the same request that fell back to the centre now finds the
  // event on cell (5, 2).
  game.map.events[0].event_id = 0;
  game.screen.show_battle_animation(1, 10005, false);
  EXPECT_EQ(map_battle_animation_anchor(game, {}), (AnimationAnchor{88, 48}));
}

}  // namespace
}  // namespace corvalen::scenes
