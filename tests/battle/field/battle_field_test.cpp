// The battle field: monsters, the party's battler sprites, animations on
// their targets, damage numbers, the backdrop and the weather.
#include "battle/field/battle_spriteset.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <set>

#include "battle/field/draw_key.hpp"
#include "battle/field_test_support.hpp"
#include "battle/rules/battle_action.hpp"
#include "gfx/image/image_folder.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "runtime/battle/game_enemy.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::battle::testing {
namespace {

using runtime::GameEnemy;

// The ground of each blank frame; a pixel that still has this colour has not been drawn on.
constexpr gfx::Pixel kBlack = gfx::rgba(0, 0, 0, 255);

// Gives monsters and actors pictures whose pixels can be told apart, then builds the spriteset
// anew so that its sprites use them. Tests that change what sprites are built from call rebuild()
// afterwards.
class BattleFieldTest : public FieldTest {
 protected:
  BattleFieldTest() {
    for (lcf::Enemy& enemy : game.database.enemies) enemy.battler_name = "coded";
    lcf::BattlerAnimation poses;
    poses.id = 1;
    for (std::int32_t p = 1; p <= 11; ++p) {
      lcf::BattlerAnimationPose made;
      made.id = p;
      made.battler_name = "numbered";
      // Rows repeat every four poses: pose 6 takes row (6 - 1) % 4 = 1 and pose 9 takes row 0.
      made.battler_index = (p - 1) % 4;
      poses.poses.push_back(made);
    }
    game.database.battleranimations = {poses};
    rebuild();
  }

  // Replaces the whole spriteset, so references into the old one, including those to its sprites,
  // dangle afterwards and have to be taken again.
  void rebuild() {
    fixture.battle.spriteset = std::make_unique<BattleSpriteset>(fixture.battle.background_name,
                                                                 fixture.battle.terrain_id, 0, game);
  }
  // Needs a spriteset; it must not be called after a reset or teardown.
  BattleSpriteset& field() { return *fixture.battle.spriteset; }

  // An animation of one frame showing mark `cell`, over the whole screen
  // or at a vertical position on its targets.
  std::int32_t add_animation(std::int32_t cell, bool screen, std::int32_t position) {
    lcf::Animation made;
    // The id is the new size of the list, so the entry stands at slot id - 1 like the rest of the
    // database.
    made.id = static_cast<std::int32_t>(game.database.animations.size()) + 1;
    made.animation_name = "marks";
    made.scope = screen ? 1 : 0;
    made.position = position;
    made.frames.resize(1);
    lcf::AnimationCellData data;
    data.cell_id = cell;
    made.frames[0].cells.push_back(data);
    game.database.animations.push_back(made);
    return made.id;
  }

  std::shared_ptr<gfx::Bitmap> blank_frame() { return gfx::Bitmap::create_filled(320, 240, kBlack); }

  // The centres of the 20 x 20 marks of `colour`, top to bottom, left to
  // right.
  static std::vector<ScreenPoint> marks(const gfx::Bitmap& frame, gfx::Pixel colour) {
    // A pixel counts when its left and upper neighbours have another colour, which is true of just
    // the top left corner of a mark. A corner at (30, 80) gives the centre (40, 90). Scanning row
    // by row yields the promised order.
    std::vector<ScreenPoint> found;
    for (std::int32_t y = 0; y < static_cast<std::int32_t>(frame.height()); ++y)
      for (std::int32_t x = 0; x < static_cast<std::int32_t>(frame.width()); ++x)
        if (frame.pixel(x, y) == colour && frame.pixel(x - 1, y) != colour && frame.pixel(x, y - 1) != colour)
          found.push_back({x + 10, y + 10});
    return found;
  }
};

TEST_F(BattleFieldTest, DamagedMonstersBlinkForHalfTheirFrames) {
  EnemySprite& sprite = field().enemies[0];
  auto frame = blank_frame();
  std::int32_t shown = 0;
  for (std::int32_t blink = 30; blink >= 1; --blink) {
    enemy(0).countdowns[GameEnemy::kDamageBlink] = blink;
    // This is pixel (40, 110), the slime's centre. It is blackened before each update, as a
    // picture left from the last frame would count as shown.
    frame->pixels()[110 * 320 + 40] = kBlack;
    update_enemy_sprite(sprite, game, *frame);
    if (frame->pixel(40, 110) != kBlack) ++shown;
  }
  // Only the total is fixed: 15 of the 30 countdown values draw the monster, whichever they are.
  EXPECT_EQ(shown, 15);
}

TEST_F(BattleFieldTest, DefeatedAndBurstingMonstersFade) {
  EnemySprite& sprite = field().enemies[0];
  auto frame = blank_frame();
  // The fades belong to a monster without HP; a living one is checked at the end.
  enemy(0).hp = 0;
  struct Case {
    std::int32_t death, burst, opacity;
    double zoom;
  };
  // A death fade has 7 opacity for each frame left: 30 gives 210 and 1 gives 7. A burst has 12 a
  // frame, capped at 255, so 30 gives 255 and 20 gives 240. Its zoom grows as (40 - frames) / 20:
  // 0.5 at 30, 1.0 at 20 and 1.95 at 1.
  for (const Case& c : {Case{30, 0, 210, 1.0}, Case{1, 0, 7, 1.0}, Case{0, 30, 255, 0.5}, Case{0, 20, 240, 1.0},
                        Case{0, 1, 12, 1.95}}) {
    enemy(0).countdowns[GameEnemy::kDeathFade] = c.death;
    enemy(0).countdowns[GameEnemy::kBurstFade] = c.burst;
    update_enemy_sprite(sprite, game, *frame);
    EXPECT_EQ(sprite.sprite.opacity, c.opacity) << c.death << " " << c.burst;
    EXPECT_DOUBLE_EQ(sprite.sprite.zoom_x, c.zoom) << c.death << " " << c.burst;
  }
  enemy(0).countdowns[GameEnemy::kBurstFade] = 0;
  // A new frame is needed because the fades above have already drawn on the old one.
  frame = blank_frame();
  update_enemy_sprite(sprite, game, *frame);
  EXPECT_EQ(frame->pixel(40, 110), kBlack) << "gone once the fade ends";

  // Alive again and with both fades at 0, the monster's opacity comes from the transparent flag
  // alone.
  enemy(0).hp = 10;
  game.database.enemies[0].transparent = true;
  update_enemy_sprite(sprite, game, *frame);
  EXPECT_EQ(sprite.sprite.opacity, 160);
}

// A turned troop member is drawn mirrored under flip mode 0; the fixed
// facings mirror only what they name.
TEST_F(BattleFieldTest, MonstersFaceByTheirFlagOrTheFixedFacing) {
  struct Case {
    bool mirrored;
    std::int32_t flip_mode;
    bool flipped;
  };
  EnemySprite& sprite = field().enemies[0];
  // Mode 1 keeps a turned monster unflipped, and mode 2 flips one that is not turned.
  for (const Case c : {Case{false, 0, false}, Case{true, 0, true}, Case{true, 1, false}, Case{false, 2, true}}) {
    enemy(0).battler.mirrored = c.mirrored;
    sprite.flip_mode = c.flip_mode;
    auto frame = blank_frame();
    update_enemy_sprite(sprite, game, *frame);
    // The monster's red grows to the right; it spans x 24..55 at row 110.
    const auto red = [&](std::int32_t x) { return frame->pixel(x, 110) & 0xFF; };
    // Both samples lie one pixel inside the picture's edges; more red on the left means it was
    // mirrored.
    EXPECT_EQ(red(25) > red(54), c.flipped) << c.mirrored << " mode " << c.flip_mode;
  }
}

TEST_F(BattleFieldTest, OnlyAShiftedHueCopiesTheMonster) {
  // Loading the same picture again yields the cache's shared bitmap, so comparing pointers shows
  // whether the sprite made a copy.
  const auto cached = game.graphics.image_cache.load(game.file_system, gfx::ImageFolder::Monster, "coded", true);
  ASSERT_TRUE(cached.has_value());
  EnemySprite& sprite = field().enemies[0];
  EXPECT_EQ(sprite.sprite.bitmap, *cached);
  // The origin is the middle of the 32 x 40 picture.
  EXPECT_EQ(sprite.sprite.origin_x, 16);
  EXPECT_EQ(sprite.sprite.origin_y, 20);

  // The sprite takes up the new hue only through the refresh call.
  game.database.enemies[0].battler_hue = 120;
  refresh_enemy_graphic_if_changed(sprite, game);
  ASSERT_TRUE(sprite.sprite.bitmap);
  // The hue has to be shifted in a separate bitmap, or every user of the cached picture would
  // change colour.
  EXPECT_NE(sprite.sprite.bitmap, *cached);
  EXPECT_EQ(sprite.sprite.bitmap->width(), 32u);
  EXPECT_NE(sprite.sprite.bitmap->pixel(16, 20), (*cached)->pixel(16, 20));
  EXPECT_EQ(sprite.hue, 120);
}

TEST_F(BattleFieldTest, AnimationsShowOnVisibleTargetsOrOnceOnTheScreen) {
  // The slime's monster is 40 pixels high and stands at (40, 110).
  for (const auto& [position, y] : {std::pair{0, 90}, {1, 110}, {2, 130}}) {
    fixture.battle.show_animation(add_animation(0, false, position), std::vector{kSlime}, {}, -1, game);
    auto frame = blank_frame();
    draw_battle_animation(*fixture.battle.slot_b, game, &field(), *frame);
    EXPECT_EQ(marks(*frame, test::animation_mark_colour(0)), (std::vector<ScreenPoint>{{40, y}})) << position;
  }
  // Without a spriteset the height is half a cell.
  auto frame = blank_frame();
  draw_battle_animation(*fixture.battle.slot_b, game, nullptr, *frame);
  // The slot still holds the loop's last animation, at position 2. The height is now 48, which
  // puts the bottom at 110 + 24 = 134.
  EXPECT_EQ(marks(*frame, test::animation_mark_colour(0)), (std::vector<ScreenPoint>{{40, 134}}));

  fixture.battle.show_animation(add_animation(0, false, 1), std::vector{kSlime, kBat}, {}, -1, game);
  // Hidden after the animation began: targets are looked at when drawing, not just when it is
  // started.
  enemy(1).battler.hidden = true;
  frame = blank_frame();
  draw_battle_animation(*fixture.battle.slot_b, game, &field(), *frame);
  EXPECT_EQ(marks(*frame, test::animation_mark_colour(0)).size(), 1u);
  enemy(0).battler.hidden = true;
  frame = blank_frame();
  draw_battle_animation(*fixture.battle.slot_b, game, &field(), *frame);
  EXPECT_TRUE(marks(*frame, test::animation_mark_colour(0)).empty());

  // Both targets are still hidden, yet an animation over the screen shows, and once rather than
  // per target. The frame can be reused because nothing was drawn on it.
  fixture.battle.show_animation(add_animation(1, true, 1), std::vector{kSlime, kBat}, {}, -1, game);
  draw_battle_animation(*fixture.battle.slot_b, game, &field(), *frame);
  EXPECT_EQ(marks(*frame, test::animation_mark_colour(1)), (std::vector<ScreenPoint>{{160, 80}}));
}

TEST_F(BattleFieldTest, DamageNumbersRiseFallAndExpire) {
  // The number climbs 2 pixels a frame up to age 8, falls back at the same pace until age 16, and
  // then rests: age 15 is at -2.
  for (const auto& [age, rise] : {std::pair{0, 0}, {1, -2}, {7, -14}, {8, -16}, {15, -2}, {16, 0}, {39, 0}}) {
    DamageNumber number;
    number.age = age;
    EXPECT_EQ(number.rise(), rise) << age;
  }
  EXPECT_EQ(damage_text(-15), "15");
  // The positive value does not fit into 32 bits, so negating it there would overflow.
  EXPECT_EQ(damage_text(INT32_MIN), "2147483648");

  enemy(2).battler.frame_counter = 64;
  // With no hook context the number is placed without any event being run.
  place_damage_number(fixture.battle, nullptr, kWisp, 0, "12", 0, game);
  ASSERT_EQ(field().damage_numbers.size(), 1u);
  const DamageNumber& shown = field().damage_numbers[0];
  EXPECT_EQ(shown.text, "12");
  // The wisp flies: its bob is 4 pixels a quarter into its cycle.
  EXPECT_EQ(shown.x, 120);
  EXPECT_EQ(shown.y, 134);
  // Runs one update fewer than the life, which leaves age 39; the next update removes the number.
  for (std::int32_t frame = 1; frame < DamageNumber::kLife; ++frame) field().update(field().background_name, game);
  ASSERT_EQ(field().damage_numbers.size(), 1u);
  EXPECT_EQ(field().damage_numbers[0].age, 39);
  field().update(field().background_name, game);
  EXPECT_TRUE(field().damage_numbers.empty());
}

TEST_F(BattleFieldTest, TheDamageNumberHookRunsWithoutAField) {
  constexpr std::int32_t kFirstVariable = 10;
  interpreter::GameStateBridge bridge{game};
  HookContext hooks{*fixture.interpreter, bridge, fixture.battle};
  // The second hook slot is the one for damage numbers; it names the common event to run and the
  // first variable to fill.
  fixture.interpreter->maniac_battle_hooks[1] = {test::kHookCommonEvent, kFirstVariable};
  game.game_config.maniac.value = 1;
  // The hook must still get its position and value when there are no sprites to show the number
  // on.
  fixture.battle.spriteset.reset();
  const auto values = [&] {
    std::vector<std::int32_t> read;
    for (std::int32_t id = kFirstVariable; id < kFirstVariable + 6; ++id) read.push_back(game.variables.get(id));
    return read;
  };
  place_damage_number(fixture.battle, &hooks, kBat, 0, "miss", 2, game);
  // The bat's troop position is 1 and its number stands at (80, 120). A text that is no number
  // gives the value 0.
  EXPECT_EQ(values(), (std::vector<std::int32_t>{1, 1, 80, 120, 0, 2}));
  // Alex now stands second, so his position, counted from 0, is 1.
  game.party.party = {2, 1};
  place_damage_number(fixture.battle, &hooks, kAlex, 0, "12345", 0, game);
  EXPECT_EQ(values()[1], 1);
  EXPECT_EQ(values()[4], 12345);
  place_damage_number(fixture.battle, &hooks, kAlex, 0, "-42", 1, game);
  EXPECT_EQ(values()[4], -42);
}

TEST_F(BattleFieldTest, ActorsAreDrawnBeforeTroopMembersOfTheSameDepth) {
  // Depth decides first, then the kind of battler. Within a kind the lower index has the higher
  // key, so the first troop member is drawn over the second at equal depth.
  EXPECT_LT(battle_draw_key(100, BattlerTag::Actor, 1), battle_draw_key(100, BattlerTag::Enemy, 1));
  EXPECT_GT(battle_draw_key(100, BattlerTag::Enemy, 0), battle_draw_key(100, BattlerTag::Enemy, 1));
  EXPECT_LT(battle_draw_key(100, BattlerTag::Enemy, 0), battle_draw_key(102, BattlerTag::Actor, 5));
  // A negative depth and a huge index stop at the bottom of the battle sprite layer instead of
  // falling below it.
  EXPECT_EQ(battle_draw_key(-50, BattlerTag::Enemy, 500), kBattleSpriteLayer);
}

// Steps single actor sprites by hand, without updating the whole field, so that each count of
// updates belongs to one pose.
class ActorPosesTest : public BattleFieldTest {
 protected:
  // The distinct columns shown over `frames` updates, in order.
  std::vector<std::int32_t> columns(ActorBattlerSprite& sprite, std::int32_t frames) {
    std::vector<std::int32_t> shown;
    for (std::int32_t frame = 0; frame < frames; ++frame) {
      sprite.update(game);
      // Repeats are folded: 29 updates that stay on each column for several frames give just {0,
      // 1, 2}.
      if (shown.empty() || shown.back() != sprite.column()) shown.push_back(sprite.column());
    }
    return shown;
  }
};

TEST_F(ActorPosesTest, PosesCycleAndEndByTheirLoopMode) {
  ASSERT_EQ(field().actors.size(), 2u);
  ActorBattlerSprite& sprite = field().actors[0];
  EXPECT_EQ(sprite.current_pose(), pose::kIdle);
  EXPECT_TRUE(sprite.done());

  sprite.set_pose(pose::kDamaged, PoseLoop::ReturnToIdle, 0, game);
  // The pose lasts 30 updates: after 29 it still stands, and the single one below returns to idle.
  EXPECT_EQ(columns(sprite, 29), (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(sprite.current_pose(), pose::kDamaged);
  sprite.update(game);
  EXPECT_EQ(sprite.current_pose(), pose::kIdle);

  sprite.set_pose(9, PoseLoop::Repeat, 0, game);
  // A repeating pose goes back through the middle column and takes 40 updates. After 39 it is on
  // column 1, hence x = 48, and pose 9 is on row 0.
  EXPECT_EQ(columns(sprite, 39), (std::vector<std::int32_t>{0, 1, 2, 1}));
  EXPECT_EQ(sprite.sprite().src_rect, (gfx::PixelRect{48, 0, 48, 48}));
  // The fortieth update starts the cycle again, so the next nine show only column 0.
  columns(sprite, 1);
  EXPECT_EQ(columns(sprite, 9), (std::vector<std::int32_t>{0}));
  EXPECT_EQ(sprite.current_pose(), 9);

  sprite.set_pose(pose::kDamaged, PoseLoop::Hold, 0, game);
  columns(sprite, 30);
  // A held pose reports that it is done but stays, where the first mode went back to idle.
  EXPECT_TRUE(sprite.done());
  EXPECT_EQ(sprite.current_pose(), pose::kDamaged);

  sprite.set_pose(pose::kBadStateRequest, PoseLoop::Repeat, 0, game);
  // The request is turned into the real pose at once, before any update.
  EXPECT_EQ(sprite.current_pose(), pose::kBadState);
  columns(sprite, 1);
  EXPECT_EQ(sprite.sprite().src_rect, (gfx::PixelRect{0, 48 * 2, 48, 48}));
}

// A turned actor runs its sheet pose from the last column and is drawn
// mirrored, unless a fixed facing says otherwise; an animation pose plays
// mirrored too, even when the actor turned after the pose began.
TEST_F(ActorPosesTest, TurnedActorsShowTheMirroredColumn) {
  struct Case {
    bool mirrored;
    std::int32_t fixed_facing;
    std::int32_t column;
    bool flipped;
  };
  actor(1).battler.battle_x = 200;
  actor(1).battler.battle_y = 100;
  // Turning reverses the order of the columns, while the fixed facing decides only the mirroring:
  // 2 draws a turned actor unmirrored, and 1 mirrors one that is not turned.
  for (const Case c : {Case{false, 0, 0, false}, Case{true, 0, 2, true}, Case{true, 2, 2, false},
                       Case{false, 1, 0, true}}) {
    SCOPED_TRACE(::testing::Message() << "mirrored " << c.mirrored << " facing " << c.fixed_facing);
    game.database.battlecommands.cext_fixed_actor_facing_direction = c.fixed_facing;
    rebuild();
    actor(1).battler.mirrored = c.mirrored;
    ActorBattlerSprite& sprite = field().actors[0];
    sprite.set_pose(pose::kDamaged, PoseLoop::ReturnToIdle, 0, game);
    const std::vector<std::int32_t> cycle = c.mirrored ? std::vector{2, 1, 0} : std::vector{0, 1, 2};
    EXPECT_EQ(columns(sprite, 29), cycle);
    // The pose is started again because the 29 updates above ran it to its last column; one update
    // shows its first.
    sprite.set_pose(pose::kDamaged, PoseLoop::ReturnToIdle, 0, game);
    sprite.update(game);
    auto frame = blank_frame();
    sprite.draw(game, *frame);
    // Pose 6 is row 1; its 24 x 40 figure spans x 188..211 from y 80, the
    // column's count of white marks at the left end of its top row, or at
    // the right end when mirrored.
    const gfx::Pixel white = gfx::rgba(255, 255, 255, 255);
    EXPECT_EQ(frame->pixel(200, 100), test::charset_cell_colour(c.column, 1));
    for (std::int32_t k = 0; k <= c.column; ++k)
      EXPECT_EQ(frame->pixel(c.flipped ? 211 - k : 188 + k, 80), white) << k;
    // The pixel after the last mark must not be white, which makes the count exact: column 2 has
    // marks at x 188 to 190 and none at 191, or mirrored at 211 to 209 and none at 208.
    EXPECT_NE(frame->pixel(c.flipped ? 210 - c.column : 189 + c.column, 80), white);
  }

  const std::int32_t right_mark = add_animation(0, false, 0);
  // Moves the mark 30 pixels to the right of the actor at x 200, so it shows at 230, or at 170
  // when mirrored.
  game.database.animations.back().frames[0].cells[0].x = 30;
  game.database.battleranimations[0].poses[pose::kDamaged - 1].animation_type = 1;
  game.database.battleranimations[0].poses[pose::kDamaged - 1].battle_animation_id = right_mark;
  game.database.battlecommands.cext_fixed_actor_facing_direction = 0;
  rebuild();
  actor(1).battler.mirrored = false;
  ActorBattlerSprite& sprite = field().actors[0];
  // Set once, before the loop, so the second pass turns the actor while the pose is already
  // running.
  sprite.set_pose(pose::kDamaged, PoseLoop::Repeat, 0, game);
  for (const bool mirrored : {false, true}) {
    actor(1).battler.mirrored = mirrored;
    sprite.update(game);
    auto frame = blank_frame();
    sprite.draw(game, *frame);
    EXPECT_EQ(marks(*frame, test::animation_mark_colour(0)),
              (std::vector<ScreenPoint>{{mirrored ? 170 : 230, 100}}));
  }
}

TEST_F(ActorPosesTest, IdlePosesFollowDefendingAndStates) {
  ActorBattlerSprite& sprite = field().actors[0];
  actor(1).battler.defending = true;
  sprite.choose_idle_pose(game);
  EXPECT_EQ(sprite.current_pose(), pose::kDefending);
  actor(1).battler.defending = false;
  battler(kAlex).add_state(state_id::kDeath, true, game.database, game.engine_limits, game.engine_flags);
  // The state names the pose by this number; a dead actor holds it instead of returning to idle.
  game.database.states[state_id::kDeath - 1].battler_animation_id = 4;
  sprite.choose_idle_pose(game);
  EXPECT_EQ(sprite.current_pose(), pose::kDead);
  EXPECT_EQ(sprite.loop(), PoseLoop::Hold);

  // Without a battler animation only death has a pose, and a 2000 game
  // shows no actor at all.
  game.database.battleranimations.clear();
  sprite.choose_idle_pose(game);
  EXPECT_EQ(sprite.current_pose(), pose::kDead);
  game.engine_flags = lcf::engine_flags::kRpg2000;
  // Frees the sprite that `sprite` refers to, so it must not be used below.
  rebuild();
  EXPECT_TRUE(field().actors.empty());
}

TEST_F(BattleFieldTest, BackdropWeatherAndScroll) {
  field().update("sky", game);
  ASSERT_TRUE(field().backdrop.layer1);
  EXPECT_EQ(field().backdrop.layer1->pixel(0, 0), gfx::rgba(60, 110, 200, 255));
  // A changed name loads the new backdrop during the update; the pixel tells the two pictures
  // apart.
  field().update("dusk", game);
  EXPECT_EQ(field().background_name, "dusk");
  EXPECT_EQ(field().backdrop.layer1->pixel(0, 0), gfx::rgba(120, 60, 140, 255));

  game.screen.weather = 1;
  field().update("dusk", game);
  EXPECT_EQ(field().weather.kind, 1);
  EXPECT_FALSE(field().weather.layer) << "made when rain is first drawn";

  gfx::Backdrop& backdrop = field().backdrop;
  // A speed s moves the layer by 2 to the power |s| + 1, with the sign of s: 1 gives 4 and -2
  // gives -8. The power is capped at 30, which covers 31 and INT_MIN, whose absolute value does
  // not fit an int.
  backdrop.speed1 = {1, -2};
  backdrop.speed2 = {31, INT_MIN};
  field().update("dusk", game);
  EXPECT_EQ(backdrop.scroll1, (gfx::LayerVector{4, -8}));
  EXPECT_EQ(backdrop.scroll2, (gfx::LayerVector{1 << 30, -(1 << 30)}));
  field().update("dusk", game);
  // A second step of 1 << 30 passes the largest int and wraps round to INT_MIN; the negative one
  // lands on it exactly.
  EXPECT_EQ(backdrop.scroll2, (gfx::LayerVector{INT_MIN, INT_MIN}));
}

TEST_F(BattleFieldTest, SetUpBuildsTheFieldAndTearDownDropsIt) {
  EXPECT_EQ(field().enemies.size(), 3u);
  fixture.battle.teardown(game);
  EXPECT_EQ(fixture.battle.spriteset, nullptr);
}

TEST_F(BattleFieldTest, FieldSpriteOrder) {
  // The weather draws from this generator, so the seed must come before it for the picture to be
  // the same on each run.
  game.rng.seed(7);
  game.database.enemies[0].battler_hue = 120;
  game.database.enemies[1].transparent = true;
  enemy(2).battler.frame_counter = 64;
  actor(1).battler.battle_x = 250;
  actor(1).battler.battle_y = 110;
  actor(2).battler.battle_x = 280;
  actor(2).battler.battle_y = 150;
  rebuild();
  field().actors[1].set_pose(pose::kDamaged, PoseLoop::Repeat, 0, game);
  // Stops part way through the pose, so that the second actor is not drawn in its first column.
  for (std::int32_t frame = 0; frame < 15; ++frame) field().actors[1].update(game);
  game.screen.set_weather(1, 2, game.rng);
  for (std::int32_t frame = 0; frame < 20; ++frame) game.screen.update_weather(game.rng);
  game.screen.tone = {110, 90, 90, 100};
  field().update("sky", game);
  // Added after the update, which would have aged them by one. The integer division puts them at x
  // 150, 190 and 230, and their ages raise them by 0, 14 and 2 pixels.
  for (const std::int32_t age : {0, 7, 15})
    field().damage_numbers.push_back({"123", 150 + 40 * (age / 7), 60, 0, age, DamageNumber::kLife});
  fixture.battle.show_animation(add_animation(0, false, 0), std::vector{kBat}, {}, -1, game);
  fixture.battle.show_animation(add_animation(1, true, 1), std::vector{kAlex}, {}, -1, game);

  auto frame = blank_frame();
  // The order of these three calls is part of the expected picture: both animations lie over the
  // field, and slot_a lies over slot_b.
  field().draw(game, *frame);
  draw_battle_animation(*fixture.battle.slot_b, game, &field(), *frame);
  draw_battle_animation(*fixture.battle.slot_a, game, &field(), *frame);
  EXPECT_TRUE(matches_golden("BattleFieldSpriteOrder", *frame));
}

}  // namespace
}  // namespace corvalen::battle::testing
