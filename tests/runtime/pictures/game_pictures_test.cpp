/*
 * Drives GamePictures through showing, moving, per-frame updates, swapping, erasing and saving.
 * The fixture holds one set of pictures, windows, variables, configuration and log, and results
 * are read straight from pictures.list, where the picture with id n sits at index n - 1. A move
 * sets finish values and a frame count, and update then carries the current values towards them.
 * Engine flags given to move and to_save, and the rules flag given to update, select the
 * behaviour. A picture whose cext_type is 1 is tied to the window of the same id, so swap and
 * erase act on both lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lcf/limits.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/base/game_log.hpp"
#include "runtime/config.hpp"
#include "runtime/pictures/game_pictures.hpp"
#include "runtime/pictures/game_windows.hpp"
#include "runtime/values/game_variables.hpp"

namespace corvalen::runtime {
namespace {

using namespace engine_flags;

class GamePicturesTest : public ::testing::Test {
 protected:
  // Returns a reference into the list, which grows when a higher id is shown. A test that holds
  // several references shows the highest id first, so that later calls do not grow the list under
  // them. The id must be one that show accepts, since at() throws when the slot is missing.
  GamePicture& show(std::int32_t id, ShowPictureParams request = {.name = "pic"}) {
    pictures.show(id, request, log);
    return pictures.list.at(static_cast<std::size_t>(id) - 1);
  }
  // The two flags stand in the opposite order to those of GamePictures::update. Both are bool, so
  // mixing them up still compiles.
  void update(int frames, bool rules_2003 = false, bool on_battle = false) {
    for (int i = 0; i < frames; ++i) pictures.update(on_battle, rules_2003, config, variables);
  }

  GameLog log;
  GameConfig config;
  GameVariables variables;
  GamePictures pictures;
  GameWindows windows;
};

TEST_F(GamePicturesTest, MoveDurationsInTenthsFramesOrAtOnce) {
  const struct {
    std::int32_t duration;
    // A positive duration counts tenths of a second at 60 frames a second, so 10 gives 10 * 6 =
    // 60. A negative one counts frames directly, so -5 gives 5, and 0 arrives with the next
    // update.
    std::int32_t frames;
  } cases[] = {{10, 60}, {-5, 5}, {0, 0}};
  for (const auto& [duration, frames] : cases) {
    GamePicture& picture = show(1);
    pictures.move(1, {.x = 100, .y = 50, .duration = duration}, kRpg2003, log);
    EXPECT_EQ(picture.time_left, frames) << duration;
    update(1);
    if (duration == 0) {
      EXPECT_EQ(picture.current_x, 100);
    }
  }
}

TEST_F(GamePicturesTest, MoveInterpolatesEveryValue) {
  GamePicture& picture = show(2);
  pictures.move(2,
                {.x = 100, .y = -100, .magnify_width = 200, .magnify_height = 300, .top_trans = 40,
                 .bottom_trans = 80, .red = 0, .green = 200, .blue = 60, .saturation = 20, .duration = -4},
                kRpg2003, log);
  std::vector<double> xs;
  for (int i = 0; i < 4; ++i) {
    update(1);
    xs.push_back(picture.current_x);
  }
  // Duration -4 means four frames, so x covers the distance from 0 to 100 in steps of 25 and lands
  // exactly on the target.
  EXPECT_EQ(xs, (std::vector<double>{25, 50, 75, 100}));
  EXPECT_EQ(picture.current_y, -100);
  EXPECT_EQ(picture.current_magnify, 200);
  EXPECT_EQ(picture.maniac_current_magnify_height, 300);
  EXPECT_EQ(picture.current_top_trans, 40);
  EXPECT_EQ(picture.current_bot_trans, 80);
  EXPECT_EQ(picture.current_red, 0);
  EXPECT_EQ(picture.current_green, 200);
  EXPECT_EQ(picture.current_blue, 60);
  EXPECT_EQ(picture.current_sat, 20);
  EXPECT_EQ(picture.start_x, 0);
}

TEST_F(GamePicturesTest, AnchorsShiftTheFinishByHalfTheImage) {
  const struct {
    std::int32_t anchor;
    double x;
    double y;
  } cases[] = {{1, 15, 27}, {2, 15, 12}, {3, 5, 27}, {4, 5, 12}, {5, 10, 27},
               {6, 10, 12}, {7, 15, 20}, {8, 5, 20}, {9, 10, 20}};
  // The fraction is dropped after the shift, not before: half the height is 7.5, so y 20 becomes
  // 27.5 or 12.5 and ends as 27 or 12. Halving 15 to 7 first would give 13 instead of 12.
  for (const auto& [anchor, x, y] : cases) {
    GamePicture& picture = show(1);
    picture.image_width = 10;
    picture.image_height = 15;
    pictures.move(1, {.x = 10, .y = 20, .origin = anchor}, kRpg2003, log);
    EXPECT_EQ(picture.finish_x, x) << anchor;
    EXPECT_EQ(picture.finish_y, y) << anchor;
    // Applying the anchor clears it, so the same shift is not added a second time.
    EXPECT_EQ(picture.origin, 0);
  }
  // Before the renderer knows the size, the anchor waits.
  GamePicture& unknown = show(2);
  pictures.move(2, {.x = 10, .y = 20, .origin = 4}, kRpg2003, log);
  EXPECT_EQ(unknown.origin, 4);
  EXPECT_EQ(unknown.finish_x, 10);
}

// A picture fixed to the map keeps its finish at the shown x of 5 unless the engine flags include
// kUpdatedRelease.
TEST_F(GamePicturesTest, PositionLockHoldsBeforeTheUpdatedRelease) {
  GamePicture& picture = show(1, {.name = "p", .x = 5, .fixed_to_map = true});
  pictures.move(1, {.x = 50}, kRpg2003, log);
  EXPECT_EQ(picture.finish_x, 5);
  pictures.move(1, {.x = 50}, kRpg2003 | kUpdatedRelease, log);
  EXPECT_EQ(picture.finish_x, 50);
}

TEST_F(GamePicturesTest, EffectTransitions) {
  struct Case {
    std::int32_t shown_kind;
    std::int32_t shown_power;
    std::int32_t engine;
    std::int32_t move_kind;
    std::int32_t move_power;
    std::int32_t kind;
    // No update runs in this test, so this is the power that move itself leaves behind. With the
    // same kind it stays at 5 while the finish becomes 9; with a new kind it jumps to 9 at once.
    double current;
    std::int32_t finish;
  };
  const Case cases[] = {
      {1, 5, kRpg2003, 1, 9, 1, 5, 9},   // same kind: only the finish power
      {1, 5, kRpg2003, 0, 9, 0, 5, 5},   // rotation off: winds down from its power
      {2, 5, kRpg2003, 0, 9, 2, 5, 0},   // waver off: fades to 0
      {2, 5, kRpg2003, 1, 9, 1, 9, 9},   // another kind: both powers
      {0, 0, kRpg2003, 2, 7, 2, 7, 7},   // none to waver
      {0, 0, kRpg2003, 0, 7, 0, 0, 0},   // none stays none
      {0, 0, kRpg2000, 2, 7, 0, 0, 0},   // RPG Maker 2000: no effect added
  };
  for (const Case& c : cases) {
    GamePicture& picture = show(1, {.name = "p", .effect = c.shown_kind, .effect_power = c.shown_power});
    pictures.move(1, {.effect = c.move_kind, .effect_power = c.move_power, .blend_mode = 2, .flip_y = true}, c.engine,
                  log);
    EXPECT_EQ(picture.effect_mode, c.kind) << c.shown_kind << " to " << c.move_kind;
    EXPECT_EQ(picture.current_effect_power, c.current) << c.shown_kind << " to " << c.move_kind;
    EXPECT_EQ(picture.finish_effect_power, c.finish) << c.shown_kind << " to " << c.move_kind;
    EXPECT_EQ(picture.cext_blend_mode, c.engine == kRpg2000 ? 0 : 2);
    // A vertical flip on its own is stored as 2. Under kRpg2000 the requested blend mode and flip
    // are ignored, like the effect.
    EXPECT_EQ(picture.cext_flip, c.engine == kRpg2000 ? 0 : 2);
  }
}

TEST_F(GamePicturesTest, EffectsAdvanceEachFrame) {
  GamePicture& fixed = show(3, {.name = "p", .effect = 3, .effect_power = 64});
  GamePicture& wavering = show(2, {.name = "p", .effect = 2, .effect_power = 10});
  GamePicture& rotating = show(1, {.name = "p", .effect = 1, .effect_power = 10});
  update(3);
  // Rotation adds the power each frame: 3 * 10 = 30. The waver phase moves by 8 a frame rather
  // than by its power of 10, giving 3 * 8 = 24, while effect 3 takes its power of 64 directly as
  // the angle.
  EXPECT_EQ(rotating.current_rotation, 30);
  EXPECT_EQ(wavering.current_waver, 24);
  EXPECT_EQ(fixed.current_rotation, 64);

  // Switched off, the rotation turns on until upright.
  rotating.current_rotation = 240;
  pictures.move(1, {.effect = 0}, kRpg2003, log);
  update(1);
  EXPECT_EQ(rotating.current_rotation, 250);
  update(1);
  // Another step from 250 would give 260. The angle is set to 0 instead of carrying an excess
  // over, and the next frame leaves it there.
  EXPECT_EQ(rotating.current_rotation, 0);
  update(1);
  EXPECT_EQ(rotating.current_rotation, 0);
}

TEST_F(GamePicturesTest, PowerModeTakesAnglesFromVariables) {
  config.power_mode_2003.value = 1;
  // Variable 8 holds the id of the variable with picture 1's angle, and later pictures follow on:
  // with 20 there, picture 1 reads variable 20 and picture 2 reads 21. Picture 51 is outside this
  // scheme and turns by its own power of 4.
  variables.set(8, 20);
  variables.set(20, 77);
  variables.set(21, 88);
  show(1, {.name = "p", .effect = 1, .effect_power = 4});
  show(2, {.name = "p", .effect = 1, .effect_power = 4});
  show(51, {.name = "p", .effect = 1, .effect_power = 4});
  update(1);
  EXPECT_EQ(pictures.list[0].current_rotation, 77);
  EXPECT_EQ(pictures.list[1].current_rotation, 88);
  EXPECT_EQ(pictures.list[50].current_rotation, 4);

  // From this base picture 2 would need variable 2147483648, which no int32 can hold. Its angle
  // has to come out as 0.
  variables.set(8, 2147483647);
  update(1);
  EXPECT_EQ(pictures.list[1].current_rotation, 0);

  // A 0 in variable 8 brings back ordinary rotation by the effect power. The nonzero
  // finish_bot_trans makes picture 1 turn backwards, to -4, while picture 2 goes to 4.
  variables.set(8, 0);
  pictures.list[0].finish_bot_trans = 50;
  update(1);
  EXPECT_EQ(pictures.list[0].current_rotation, -4);
  EXPECT_EQ(pictures.list[1].current_rotation, 4);
}

TEST_F(GamePicturesTest, LayerZeroIsSkippedWhereItApplies) {
  GamePicture& picture = show(1, {.name = "p", .map_layer = 0, .battle_layer = 3});
  pictures.move(1, {.x = 40}, kRpg2003, log);
  update(1);
  // With map_layer 0 the picture is not advanced outside battle, so the pending move waits for a
  // battle frame, where battle_layer 3 counts.
  EXPECT_EQ(picture.current_x, 0);
  update(1, false, true);
  EXPECT_EQ(picture.current_x, 40);
  // With both layers 0 the picture would be skipped on the map and in battle alike, so show gives
  // it map layer 7.
  EXPECT_EQ(show(2, {.name = "p", .map_layer = 0, .battle_layer = 0}).map_layer, 7);
}

TEST_F(GamePicturesTest, PlayOnceSpriteSheetUnderThe2003Rules) {
  GamePicture& picture = show(1, {.name = "sheet",
                                  .spritesheet_cols = 2,
                                  .spritesheet_rows = 2,
                                  .spritesheet_speed = 3,
                                  .spritesheet_play_once = true});
  picture.cext_type = 1;
  std::vector<std::int32_t> cells;
  for (int i = 0; i < 13; ++i) {
    update(1, true);
    cells.push_back(picture.spritesheet_frame);
  }
  // Four cells at 3 frames each last 12 updates. The 13th ends the play-once run: the cell returns
  // to 0, the name is emptied and the window link is dropped.
  EXPECT_EQ(cells, (std::vector<std::int32_t>{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 0}));
  EXPECT_TRUE(picture.name.empty());
  EXPECT_FALSE(picture.carries_window());

  GamePicture& still = show(2, {.name = "sheet", .spritesheet_cols = 2, .spritesheet_speed = 1});
  update(5);
  EXPECT_EQ(still.spritesheet_frame, 0);
}

TEST_F(GamePicturesTest, SwapGrowsTradesAndResets) {
  show(1);
  show(2, {.name = "two"});
  pictures.list[1].cext_type = 1;
  windows.list = {GameWindow{.id = 1}, GameWindow{.id = 2, .system_name = "skin"}};
  pictures.swap(2, 7, windows, log);
  ASSERT_EQ(pictures.list.size(), 7u);
  EXPECT_EQ(pictures.list[6].name, "two");
  // Ids belong to slots, not to contents: the picture moved from 2 takes id 7, and slot 2 gets a
  // blank picture that has id 2. The linked window travels the same way, which makes the window
  // list grow from 2 to 7 as well.
  EXPECT_EQ(pictures.list[6].id, 7);
  EXPECT_EQ(pictures.list[1], GamePicture::make(2));
  ASSERT_EQ(windows.list.size(), 7u);
  EXPECT_EQ(windows.list[6].system_name, "skin");
  EXPECT_EQ(windows.list[6].id, 7);

  // Id 0 stands for a blank partner here: picture 7 is reset and nothing is logged, whereas show
  // and move refuse id 0 with a log record.
  pictures.swap(7, 0, windows, log);
  EXPECT_EQ(pictures.list[6], GamePicture::make(7));
  EXPECT_TRUE(log.records().empty());
}

TEST_F(GamePicturesTest, MoveToIdErasesTheTargetFirst) {
  show(3, {.name = "three"});
  show(5, {.name = "five"});
  pictures.list[4].cext_type = 1;
  windows.list.resize(5);
  for (int i = 0; i < 5; ++i) windows.list[static_cast<std::size_t>(i)].id = i + 1;
  windows.list[4].system_name = "five's";
  pictures.move_to_id(3, 5, windows, log);
  EXPECT_EQ(pictures.list[4].name, "three");
  // A plain swap would leave "five" in this slot. Since the target is erased first, the source
  // slot ends up empty, and the window tied to picture 5 is blank too.
  EXPECT_EQ(pictures.list[2].name, "");
  EXPECT_EQ(windows.list[4], GameWindow{.id = 5});
}

TEST_F(GamePicturesTest, EraseEmptiesTheLinkedWindowOnly) {
  GamePicture& picture = show(2, {.name = "p", .x = 9, .flags = 1});
  picture.cext_type = 1;
  windows.list = {GameWindow{.id = 1, .system_name = "a"}, GameWindow{.id = 2, .system_name = "b"}};
  windows.list[1].texts.push_back({.text = "x"});
  windows.list[1].draw_frame = false;
  pictures.erase(2, windows, log);
  EXPECT_TRUE(picture.name.empty());
  // Erasing empties the name and drops the window link but keeps the position.
  EXPECT_EQ(picture.current_x, 9);
  EXPECT_FALSE(picture.carries_window());
  EXPECT_EQ(windows.list[1], GameWindow{.id = 2});
  EXPECT_EQ(windows.list[0].system_name, "a");
  // An id beyond the end of the list but within the limit is no error: nothing is logged.
  pictures.erase(9, windows, log);

  // Flag value 2 marks a picture for erasing at the end of a battle and 1 for erasing on a map
  // change. erase_all below works on a picture shown with neither requested.
  GamePicture& battle = show(1, {.name = "b", .flags = 2});
  GamePicture& map = show(2, {.name = "m", .flags = 1});
  pictures.erase_on_battle_end(windows);
  EXPECT_TRUE(battle.name.empty());
  EXPECT_EQ(map.name, "m");
  pictures.erase_on_map_change(windows);
  EXPECT_TRUE(map.name.empty());
  show(1);
  pictures.erase_all(windows);
  EXPECT_TRUE(pictures.list[0].name.empty());
  EXPECT_TRUE(log.records().empty());
}

TEST_F(GamePicturesTest, RefusedIdsAreLoggedAndHarmless) {
  pictures.show(0, {.name = "p"}, log);
  pictures.show(-3, {.name = "p"}, log);
  pictures.show(limits::kMaxPictureId + 1, {.name = "p"}, log);
  pictures.move(0, {}, kRpg2003, log);
  pictures.erase(-1, windows, log);
  // Id 1 is valid, yet the refused partner stops the swap before the list grows for it, so the
  // list is still empty afterwards.
  pictures.swap(1, limits::kMaxPictureId + 1, windows, log);
  pictures.move_to_id(limits::kMaxPictureId + 5, 1, windows, log);
  EXPECT_TRUE(pictures.list.empty());
  ASSERT_EQ(log.records().size(), 7u);
  EXPECT_EQ(log.records()[0].text, "GamePictures::get_picture requires id > 0");
  EXPECT_NE(pictures.get_picture(limits::kMaxPictureId, log), nullptr);
}

TEST_F(GamePicturesTest, SaveMinimumCountsAndPaddedTimer) {
  const struct {
    std::int32_t flags;
    bool dynrpg;
    std::size_t count;
    // Tells whether padding records carry the shared frame counter; of the combinations here, just
    // the updated English 2003 one does.
    bool keeps_counter;
  } cases[] = {
      {0, false, 3, false},
      {kRpg2000, false, 20, false},
      {kRpg2003, false, 40, false},
      {kRpg2003 | kUpdatedRelease, false, 50, false},
      {kRpg2000 | kUpdatedRelease, true, 50, false},
      {kRpg2003 | kUpdatedRelease, true, 2000, false},
      {kRpg2003 | kEnglishRelease, true, 1000, false},
      {kRpg2003 | kUpdatedRelease | kEnglishRelease, false, 1000, true},
  };
  show(3);
  pictures.frame_counter = 77;
  // The case with 2000 records comes before those with 1000, so these would fail if to_save padded
  // the live list rather than its result.
  for (const auto& c : cases) {
    const auto saved = pictures.to_save(c.flags, c.dynrpg);
    ASSERT_EQ(saved.size(), c.count) << c.flags;
    EXPECT_EQ(saved[2].name, "pic");
    if (c.count > 3) {
      EXPECT_EQ(saved.back().id, static_cast<std::int32_t>(c.count));
      EXPECT_EQ(saved.back().frames, c.keeps_counter ? 77 : 0) << c.flags;
    }
  }
}

TEST_F(GamePicturesTest, LoadDropsTrailingDefaultsAndMarksShown) {
  show(2, {.name = "p"});
  show(5, {.name = "q", .x = 3});
  pictures.erase(5, windows, log);
  // Under the 2003 rules every picture's timer follows the shared counter.
  update(12, true);
  const auto saved = pictures.to_save(kRpg2003 | kUpdatedRelease | kEnglishRelease, false);
  ASSERT_EQ(saved.size(), 1000u);

  GamePictures loaded;
  loaded.load_save(saved, log);
  EXPECT_EQ(loaded.frame_counter, 12);
  // The 1000 records shrink to 5. Padding carries the counter of 12 in its timer, and a record
  // counts as default when its timer equals the counter, so the trailing run is dropped back to
  // picture 5, which still has x 3.
  ASSERT_EQ(loaded.list.size(), 5u);
  EXPECT_FALSE(loaded.list[0].shown);
  EXPECT_TRUE(loaded.list[1].shown);
  // Erased but not default: still rebuilt and shown.
  EXPECT_TRUE(loaded.list[4].shown);
  EXPECT_EQ(loaded.list[1].name, "p");

  loaded.load_save({}, log);
  EXPECT_TRUE(loaded.list.empty());
  EXPECT_EQ(loaded.frame_counter, 0);

  std::vector<lcf::SavePicture> many(static_cast<std::size_t>(limits::kMaxPictureId) + 3);
  // A changed record in the last permitted slot stops the trimming there, so the size checked
  // below is set by the cap alone.
  many[static_cast<std::size_t>(limits::kMaxPictureId) - 1].name = "last kept";
  loaded.load_save(many, log);
  EXPECT_EQ(loaded.list.size(), static_cast<std::size_t>(limits::kMaxPictureId));
}

TEST_F(GamePicturesTest, IsDefaultLooksAtEveryField) {
  // The id is ignored, and the timer is compared with the second argument rather than with 0.
  EXPECT_TRUE(GamePicture::is_default(lcf::SavePicture{.id = 9}, 0));
  EXPECT_FALSE(GamePicture::is_default(lcf::SavePicture{}, 1));
  // Each entry changes one field of a default record, so a field that is_default overlooks is
  // reported by its index. A newly saved field needs an entry here too.
  std::vector<void (*)(lcf::SavePicture&)> changes = {
      [](lcf::SavePicture& p) { p.name = "a"; },
      [](lcf::SavePicture& p) { p.start_x = 1; },
      [](lcf::SavePicture& p) { p.start_y = 1; },
      [](lcf::SavePicture& p) { p.current_x = 1; },
      [](lcf::SavePicture& p) { p.current_y = 1; },
      [](lcf::SavePicture& p) { p.fixed_to_map = true; },
      [](lcf::SavePicture& p) { p.current_magnify = 1; },
      [](lcf::SavePicture& p) { p.current_top_trans = 1; },
      [](lcf::SavePicture& p) { p.use_transparent_color = true; },
      [](lcf::SavePicture& p) { p.maniac_current_magnify_height = 1; },
      [](lcf::SavePicture& p) { p.current_red = 1; },
      [](lcf::SavePicture& p) { p.current_green = 1; },
      [](lcf::SavePicture& p) { p.current_blue = 1; },
      [](lcf::SavePicture& p) { p.current_sat = 1; },
      [](lcf::SavePicture& p) { p.effect_mode = 1; },
      [](lcf::SavePicture& p) { p.current_effect_power = 1; },
      [](lcf::SavePicture& p) { p.current_bot_trans = 1; },
      [](lcf::SavePicture& p) { p.spritesheet_cols = 2; },
      [](lcf::SavePicture& p) { p.spritesheet_rows = 2; },
      [](lcf::SavePicture& p) { p.spritesheet_frame = 1; },
      [](lcf::SavePicture& p) { p.spritesheet_speed = 1; },
      [](lcf::SavePicture& p) { p.frames = 1; },
      [](lcf::SavePicture& p) { p.spritesheet_play_once = true; },
      [](lcf::SavePicture& p) { p.map_layer = 1; },
      [](lcf::SavePicture& p) { p.battle_layer = 1; },
      [](lcf::SavePicture& p) { p.maniac_image_data = {1}; },
      [](lcf::SavePicture& p) { p.finish_x = 1; },
      [](lcf::SavePicture& p) { p.finish_y = 1; },
      [](lcf::SavePicture& p) { p.finish_magnify = 1; },
      [](lcf::SavePicture& p) { p.finish_top_trans = 1; },
      [](lcf::SavePicture& p) { p.finish_bot_trans = 1; },
      [](lcf::SavePicture& p) { p.maniac_finish_magnify_height = 1; },
      [](lcf::SavePicture& p) { p.finish_red = 1; },
      [](lcf::SavePicture& p) { p.finish_green = 1; },
      [](lcf::SavePicture& p) { p.finish_blue = 1; },
      [](lcf::SavePicture& p) { p.finish_sat = 1; },
      [](lcf::SavePicture& p) { p.finish_effect_power = 1; },
      [](lcf::SavePicture& p) { p.time_left = 1; },
      [](lcf::SavePicture& p) { p.current_rotation = 1; },
      [](lcf::SavePicture& p) { p.current_waver = 1; },
      [](lcf::SavePicture& p) { p.cext_flip = 1; },
      [](lcf::SavePicture& p) { p.cext_blend_mode = 1; },
      [](lcf::SavePicture& p) { p.cext_type = 1; },
  };
  for (std::size_t flag = 0; flag < lcf::kSavePictureFlagCount; ++flag) {
    lcf::SavePicture picture;
    picture.flags[flag] = !picture.flags[flag];
    EXPECT_FALSE(GamePicture::is_default(picture, 0)) << "flag " << flag;
  }
  for (std::size_t i = 0; i < changes.size(); ++i) {
    lcf::SavePicture picture;
    changes[i](picture);
    EXPECT_FALSE(GamePicture::is_default(picture, 0)) << "change " << i;
  }
}

TEST_F(GamePicturesTest, EveryFieldSurvivesTheSave) {
  GamePicture& picture = show(1, {.name = "full", .x = 1, .y = 2, .magnify_width = 3, .magnify_height = 4,
                                  .top_trans = 5, .bottom_trans = 6, .red = 7, .green = 8, .blue = 9,
                                  .saturation = 10, .effect = 2, .effect_power = 11, .spritesheet_cols = 12,
                                  .spritesheet_rows = 13, .spritesheet_frame = 14, .spritesheet_speed = 15,
                                  .map_layer = 16, .battle_layer = 17, .flags = 0x72, .blend_mode = 18,
                                  .fixed_to_map = true, .use_transparent_color = true,
                                  .spritesheet_play_once = true, .flip_x = true});
  // These values differ from those of the show call, and stopping 2 frames into a 9-frame move
  // leaves start, current and finish values apart with 7 frames to go, so a mix-up between them
  // shows. kUpdatedRelease is needed for the move to shift a picture fixed to the map.
  pictures.move(1, {.x = 20, .y = 21, .magnify_width = 22, .magnify_height = 23, .top_trans = 24,
                    .bottom_trans = 25, .red = 26, .green = 27, .blue = 28, .saturation = 29, .effect = 2,
                    .effect_power = 30, .duration = -9},
                kRpg2003 | kUpdatedRelease, log);
  update(2);
  picture.maniac_image_data = {1, 2};
  picture.cext_type = 1;
  picture.frames = 5;
  picture.current_rotation = 3;
  picture.cext_flip = 3;
  picture.cext_blend_mode = 2;
  const auto saved = pictures.to_save(0, false);
  GamePictures loaded;
  loaded.load_save(saved, log);
  ASSERT_EQ(loaded.list.size(), 1u);
  // The casts limit the comparison to the saved record, so the shown mark is checked separately.
  EXPECT_EQ(static_cast<const lcf::SavePicture&>(loaded.list[0]), static_cast<const lcf::SavePicture&>(picture));
  EXPECT_TRUE(loaded.list[0].shown);
}

}  // namespace
}  // namespace corvalen::runtime
