/*
 * Drives a map scene through the requests that events make of it, such as teleports, screen
 * erasing, saves, loads and scene changes, and checks the game state, the transition and the drawn
 * frame afterwards. Requests go straight into serve_request, while a posted teleport waits in the
 * game state until a frame or a ShowScreen picks it up. A frame does not advance a running
 * transition, so a test that needs its end calls finish_transition before the next step. Save and
 * load tests that need real files use a temporary folder, with a replaced writer call where the
 * commit has to fail.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <string>
#include <variant>

#include "map_scene_game.hpp"
#include "runtime/state/game_state.hpp"
#include "scenes/map_scene/system_transitions.hpp"
#include "scenes/save_slots/save_slots.hpp"
#include "support/base/temp_dir.hpp"

namespace corvalen::scenes::test {
namespace {

namespace actions = runtime::scene_actions;
namespace requests = interpreter::requests;

constexpr std::int32_t kParallel = runtime::page_trigger::kParallel;

// Every rename fails: the atomic writer's commit cannot replace the target.
class FailingRename final : public vfs::WriterSystemCalls {
 public:
  // Only this call is overridden, so the rest of a write goes through the base class. Neither path
  // is touched, which lets the test compare the old file's bytes afterwards.
  std::expected<void, int> rename(const std::string&, const std::string&) const override {
    return std::unexpected(EIO);
  }
};

// Only posts the teleport, to tile 4,4; the player stays put until the scene handles it. Mode 1
// asks for an erase and a show around the move, mode 2 for neither.
void post_teleport(MapSceneGame& g, std::int32_t map_id, std::uint8_t mode) {
  g.game().pending_teleport = runtime::PendingTeleport{.map_id = map_id, .x = 4, .y = 4, .mode = mode, .pending = true};
}

// Compares whole pixels, alpha included, so a black pixel that is not opaque fails too. An empty
// bitmap would pass, so the frame must have a size.
bool all_black(const gfx::Bitmap& frame) {
  return std::ranges::all_of(frame.pixels(), [](gfx::Pixel p) { return p == 0xFF000000u; });
}

// What the scene draws after one more frame.
std::shared_ptr<gfx::Bitmap> drawn(MapSceneGame& g) {
  // The update comes before the draw, so a call also moves the game on by a frame: a teleport
  // still pending would be handled here, not just drawn.
  g.frame();
  auto frame = gfx::Bitmap::create(320, 240, false);
  g.scene.draw(g.game(), *frame);
  return frame;
}

// A flash that keeps the map view visibly red until it is erased.
void light_up(MapSceneGame& g) { g.game().screen.flash(31, 0, 0, 31, 0, true); }

// Returns the live transition by reference, so each call shows the state left by whatever ran just
// before it.
const gfx::Transition& transition(MapSceneGame& g) { return g.game().graphics.transition; }

// Each case gets a fresh game whose one map event is parallel and sits in a long wait, which gives
// the scene exactly one event interpreter to keep or drop. The act function sets the situation up
// and check reads the outcome, though check may run further frames or requests of its own.
TEST(MapSceneRequests, TeleportsTransitionsAndSaves) {
  struct Case {
    const char* what;
    std::function<void(MapSceneGame&)> act;
    std::function<void(MapSceneGame&)> check;
  };
  const Case cases[] = {
      {"EraseScreen twice keeps the screen black",
       [](MapSceneGame& g) {
         // The red flash gives the map something other than black to draw, so an all-black frame
         // can only come from the erased screen.
         light_up(g);
         g.scene.serve_request(g.game(), requests::EraseScreen{0});
         g.finish_transition();
         g.scene.serve_request(g.game(), requests::EraseScreen{0});
         g.finish_transition();
       },
       [](MapSceneGame& g) {
         EXPECT_TRUE(g.scene.screen_erased());
         EXPECT_TRUE(all_black(*drawn(g)));
       }},
      {"EraseScreen then a teleport: carried out at once, black until ShowScreen",
       [](MapSceneGame& g) {
         light_up(g);
         g.scene.serve_request(g.game(), requests::EraseScreen{0});
         g.finish_transition();
         post_teleport(g, 2, 1);
         // With the screen already erased there is nothing to fade out, so this one frame carries
         // out the whole move.
         EXPECT_TRUE(std::holds_alternative<actions::None>(g.frame()));
       },
       [](MapSceneGame& g) {
         EXPECT_EQ(g.game().map.player.map_id, 2);
         EXPECT_FALSE(transition(g).running());
         // The finished move must not reveal the new map. Only the ShowScreen request below clears
         // the erased state and starts a transition.
         EXPECT_TRUE(all_black(*drawn(g)));
         g.scene.serve_request(g.game(), requests::ShowScreen{0});
         EXPECT_FALSE(g.scene.screen_erased());
         EXPECT_TRUE(transition(g).running());
       }},
      {"ShowScreen carries a pending teleport out first, then fades in",
       [](MapSceneGame& g) {
         post_teleport(g, 2, 1);
         // No frame has run since the teleport was posted, so the request itself has to move the
         // player before it starts the show. Otherwise the old map would fade in.
         g.scene.serve_request(g.game(), requests::ShowScreen{5});
       },
       [](MapSceneGame& g) {
         EXPECT_EQ(g.game().map.player.map_id, 2);
         EXPECT_FALSE(g.game().pending_teleport.pending);
         EXPECT_EQ(transition(g).kind, 5);
         EXPECT_FALSE(transition(g).erased);
       }},
      {"a mode 2 teleport has no transition", [](MapSceneGame& g) {
         post_teleport(g, 2, 2);
         g.frame();
       },
       [](MapSceneGame& g) {
         EXPECT_EQ(g.game().map.player.map_id, 2);
         EXPECT_FALSE(transition(g).running());
       }},
      {"a mode 1 teleport erases, moves, then shows by the teleport settings",
       [](MapSceneGame& g) {
         // Setting 3 selects erase kind 4 and setting 5 selects show kind 7. The first frame only
         // starts the erase and leaves the player on map 1; once that has ended, the second frame
         // moves the player and starts the show.
         g.game().database.system.transition_out = 3;
         g.game().database.system.transition_in = 5;
         post_teleport(g, 2, 1);
         EXPECT_TRUE(std::holds_alternative<actions::None>(g.frame()));
         EXPECT_EQ(transition(g).kind, 4);
         EXPECT_TRUE(transition(g).erased);
         EXPECT_EQ(g.game().map.player.map_id, 1) << "moved before the erase ended";
         g.finish_transition();
         g.frame();
       },
       [](MapSceneGame& g) {
         EXPECT_EQ(g.game().map.player.map_id, 2);
         EXPECT_EQ(transition(g).kind, 7);
         EXPECT_TRUE(transition(g).running());
       }},
      {"setting index 20 and an override of 25 teleport without a visible transition",
       [](MapSceneGame& g) {
         // The 25 stands in for the database's erase setting, while the show uses the database's
         // 20. Both select kind 37, which leaves nothing running, so a single frame is enough to
         // finish the move.
         g.game().system.transition_out = 25;
         g.game().database.system.transition_in = 20;
         post_teleport(g, 2, 0);
         g.frame();
       },
       [](MapSceneGame& g) {
         EXPECT_EQ(g.game().map.player.map_id, 2);
         EXPECT_FALSE(transition(g).running());
       }},
      {"a teleport on the map keeps its parallel events and pictures, another map drops them",
       [](MapSceneGame& g) {
         runtime::GamePicture* picture = g.game().pictures.get_picture(1, g.game().log);
         picture->name = "sign";
         picture->flags[static_cast<std::size_t>(lcf::SavePictureFlag::erase_on_map_change)] = true;
         g.frame();
         // The frame before this created the parallel event's interpreter, so there is one to
         // keep. Map 1 is the current map: the interpreter and the flagged picture stay, and the
         // later move to map 2 removes both.
         g.scene.serve_request(g.game(), requests::QuickTeleport{.map_id = 1, .x = 2, .y = 2});
         EXPECT_EQ(g.scene.event_interpreters().size(), 1u);
         EXPECT_EQ(g.game().pictures.list[0].name, "sign");
         g.scene.serve_request(g.game(), requests::QuickTeleport{.map_id = 2, .x = 2, .y = 2});
       },
       [](MapSceneGame& g) {
         EXPECT_TRUE(g.scene.event_interpreters().empty());
         EXPECT_EQ(g.game().pictures.list[0].name, "");
         EXPECT_EQ(g.scene.map_id(), 2);
       }},
      {"a Save without a result variable writes none, one beyond the store grows it",
       [](MapSceneGame& g) {
         // Result variable 0 means that no variable is written, so the store must stay empty. With
         // 7 the store grows to 7 entries and the last one receives the failure value 0.
         g.scene.serve_request(g.game(), requests::Save{.save_slot = 1, .save_result_var = 0});
         EXPECT_TRUE(g.game().variables.values().empty());
         g.scene.serve_request(g.game(), requests::Save{.save_slot = 1, .save_result_var = 7});
       },
       [](MapSceneGame& g) {
         EXPECT_EQ(g.game().variables.values().size(), 7u);
         EXPECT_EQ(g.variable(7), 0) << "a game without a save folder cannot save";
       }},
      {"a Load of an empty slot leaves the game as it was",
       [](MapSceneGame& g) {
         // Position 9 marks the running game: a load that replaced any of the map state would be
         // likely to lose it.
         g.game().map.player.position_x = 9;
         g.scene.serve_request(g.game(), requests::Load{.save_slot = 3});
       },
       [](MapSceneGame& g) {
         EXPECT_EQ(g.game().map.player.position_x, 9);
         EXPECT_FALSE(transition(g).running());
       }},
      {"ToTitle and ExitGame ask for their scene changes", [](MapSceneGame&) {},
       [](MapSceneGame& g) {
         const auto title = g.scene.serve_request(g.game(), requests::ToTitle{});
         // The action is optional, so its presence is asserted before it is dereferenced. A failed
         // assert leaves only this lambda, and the loop goes on with the next case.
         ASSERT_TRUE(title.has_value());
         EXPECT_TRUE(std::holds_alternative<actions::ReturnToTitle>(*title));
         const auto quit = g.scene.serve_request(g.game(), requests::ExitGame{});
         ASSERT_TRUE(quit.has_value());
         EXPECT_EQ(std::get<actions::Quit>(*quit).exit_code, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MapSceneGame g({corvalen::test::map_event(1, 1, 1, {page_with(kParallel, EventScript().Wait({50}))})});
    c.act(g);
    c.check(g);
  }
}

TEST(MapSceneRequests, SaveWhoseCommitFailsWritesZeroAndKeepsTheOldFile) {
  corvalen::test::TempDir dir;
  dir.write("Save01.lsd", "old bytes");
  // Declared before the game and so destroyed after it, which keeps the writer calls alive for as
  // long as the game's file system can use them.
  const FailingRename failing;
  MapSceneGame g;
  g.use_save_folder(dir.path(), failing);
  g.scene.serve_request(g.game(), requests::Save{.save_slot = 1, .save_result_var = 5});
  EXPECT_EQ(g.variable(5), 0);
  EXPECT_EQ(dir.read("Save01.lsd"), "old bytes");

  // A second game with the normal writer calls makes the same kind of request and gets 1, so the 0
  // above is the result of the failed commit and not of the request's form.
  MapSceneGame working;
  working.use_save_folder(dir.path());
  working.scene.serve_request(working.game(), requests::Save{.save_slot = 2, .save_result_var = 5});
  EXPECT_EQ(working.variable(5), 1);
  EXPECT_TRUE(dir.exists("Save02.lsd"));
}

TEST(MapSceneRequests, DamagedSlotIsNotLoaded) {
  corvalen::test::TempDir dir;
  dir.write("Save01.lsd", "garbage");
  MapSceneGame g;
  g.use_save_folder(dir.path());
  g.game().map.player.position_x = 9;
  // A file that cannot be read must be refused before any of the running game is replaced:
  // position 9 survives, no transition starts, and a warning naming the file is logged.
  g.scene.serve_request(g.game(), requests::Load{.save_slot = 1});
  EXPECT_EQ(g.game().map.player.position_x, 9);
  EXPECT_FALSE(transition(g).running());
  const auto& records = g.game().log.records();
  EXPECT_TRUE(std::ranges::any_of(records, [](const runtime::GameLogRecord& record) {
    return record.level == lcf::LogLevel::Warning && record.text.starts_with("Could not load Save01.lsd");
  }));
}

TEST(MapSceneRequests, LoadWhileErasedShowsTheLoadedMapAfterSixFrames) {
  corvalen::test::TempDir dir;
  MapSceneGame g;
  g.use_save_folder(dir.path());
  g.game().map.player.position_x = 7;
  // The slot is written with position 7 and the running game then moves to 9, so reading 7 after
  // the load proves that the state came from the file.
  ASSERT_TRUE(write_save_slot(g.game(), 1));
  g.game().map.player.position_x = 9;
  g.scene.serve_request(g.game(), requests::EraseScreen{0});
  g.finish_transition();
  light_up(g);
  ASSERT_TRUE(all_black(*drawn(g)));

  g.scene.serve_request(g.game(), requests::Load{.save_slot = 1});
  EXPECT_EQ(g.game().map.player.position_x, 7);
  EXPECT_FALSE(g.scene.screen_erased());
  EXPECT_EQ(transition(g).kind, 0);
  EXPECT_EQ(transition(g).frames, 6);
  // The slot was written before any flash was lit, so it is lit again to give the pixel check some
  // red to find.
  light_up(g);
  // Seven steps are one more than the transition's six frames, which puts it past its end.
  for (int frame = 0; frame < 7; ++frame) g.game().graphics.transition.advance();
  EXPECT_FALSE(transition(g).running());
  EXPECT_GT(gfx::red(drawn(g)->pixel(100, 100)), 0u);
}

// With a saved value of 255 the database setting decides, and settings outside the range act like
// its ends: -4 gives the kinds of 0, and 40 those of 20. A saved 12 replaces the database's 5 and
// gives kinds 22 and 18, a saved 25 acts like 20, and a saved 200 falls back to the database's 5
// with kinds 8 and 7.
TEST(MapSceneRequests, TransitionSettingsSelectTheirKinds) {
  struct Case {
    std::int32_t database;
    std::uint8_t saved;
    std::uint8_t erase;
    std::uint8_t show;
  };
  const Case cases[] = {
      {0, 255, 1, 0},   {-4, 255, 1, 0},   {1, 255, 2, 2},   {8, 255, 14, 13}, {9, 255, 19, 15},
      {16, 255, 29, 30}, {19, 255, 36, 35}, {20, 255, 37, 37}, {40, 255, 37, 37}, {5, 0, 1, 0},
      {5, 12, 22, 18},  {5, 25, 37, 37},   {5, 200, 8, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.database << " " << int{c.saved});
    lcf::System database;
    database.transition_out = database.transition_in = c.database;
    lcf::SaveSystem saved;
    saved.transition_out = saved.transition_in = c.saved;
    EXPECT_EQ(system_transition_kind(database, saved, SystemTransition::TeleportErase), c.erase);
    EXPECT_EQ(system_transition_kind(database, saved, SystemTransition::TeleportShow), c.show);
  }
}

TEST(MapSceneRequests, SceneTransitionsFollowTheNextAndPreviousScene) {
  MapSceneGame g;
  // The battle rows depend on these two settings: fade-out 2 gives kind 3 on leaving for the
  // battle, and fade-in 3 gives kind 4 on coming back.
  g.game().database.system.battle_start_fadeout = 2;
  g.game().database.system.battle_end_fadein = 3;
  struct Case {
    runtime::SceneType next;
    std::uint8_t kind;
    std::int32_t frames;
  };
  const Case cases[] = {{runtime::SceneType::Settings, 1, 6},
                        {runtime::SceneType::Battle, 3, 41},
                        {runtime::SceneType::Debug, 36, 1},
                        {runtime::SceneType::GameOver, 1, 35},
                        {runtime::SceneType::Menu, 1, 6}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.next));
    g.scene.transition_out(g.game(), c.next);
    EXPECT_EQ(transition(g).kind, c.kind);
    EXPECT_EQ(transition(g).frames, c.frames);
    // Clears the transition so that the next row cannot pass on values left by this one.
    g.game().graphics.transition = gfx::Transition{};
  }
  g.scene.transition_in(g.game(), runtime::SceneType::Battle);
  EXPECT_EQ(transition(g).kind, 4);
  g.scene.transition_in(g.game(), runtime::SceneType::Menu);
  EXPECT_EQ(transition(g).kind, 0);
  EXPECT_EQ(transition(g).frames, 6);

  // Leaving for the menu forgets an erased screen; the battle keeps it.
  g.scene.serve_request(g.game(), requests::EraseScreen{0});
  // The battle has to be checked first, because the call for the menu clears the erased state that
  // both checks read.
  g.scene.transition_out(g.game(), runtime::SceneType::Battle);
  EXPECT_TRUE(g.scene.screen_erased());
  g.scene.transition_out(g.game(), runtime::SceneType::Menu);
  EXPECT_FALSE(g.scene.screen_erased());
}

}  // namespace
}  // namespace corvalen::scenes::test
