// The demo's soldier battle played through the player on the fixed clock
// with the random numbers seeded: the encounter lines, the party command,
// the actor command slid into view, a damage line and the victory, then
// the soldier's answer on the map, pinned by golden frames; escape and
// defeat reach his other answers; the battle test plays the same troop.
// A battle repeated, or recorded and replayed, gives the same frames and
// the same state.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/scenes/rpg2k/rpg2k_battle_scene.hpp"
#include "player/demo_battle_run.hpp"
#include "runtime/state/game_state.hpp"
#include "support/base/golden.hpp"

namespace corvalen::test {
namespace {

using battle::Rpg2kBattleScene;
using battle::Rpg2kPhase;

class DemoBattle {
 public:
  explicit DemoBattle(std::vector<std::string> options = {}) : demo_(DemoSetup{false, std::move(options), {}}) {}

  DemoPlayer& demo() { return demo_; }
  runtime::GameState& game() { return demo_.game(); }

  Rpg2kBattleScene* battle() { return dynamic_cast<Rpg2kBattleScene*>(demo_.harness().player().scenes().top()); }
  bool in(Rpg2kPhase phase, std::int32_t step) {
    const Rpg2kBattleScene* scene = battle();
    return scene && scene->phase() == phase && scene->core.phase_step == step;
  }

  void meet_the_soldier() { corvalen::test::meet_the_soldier(demo_); }

  // Every start line shown: pushed, then drawn on the next frame.
  void wait_for_encounter_lines() {
    demo_.step_until([&] {
      const Rpg2kBattleScene* scene = battle();
      return scene && scene->phase() == Rpg2kPhase::Start && !scene->start_messages.empty() &&
             scene->start_message_index == scene->start_messages.size();
    });
    demo_.wait(1);
  }
  void wait_for_party_command() { demo_.step_until([&] { return in(Rpg2kPhase::PartyCommand, 3); }); }
  // The actor command taking input, its slide over.
  void wait_for_actor_command() {
    demo_.step_until([&] { return in(Rpg2kPhase::ActorCommand, 1) && !sliding(); });
  }

  // Plays turns until the battle is gone: each turn `choice`; a fight
  // attacks the first enemy with every actor; messages are closed.
  // `on_frame` sees each frame of the battle first.
  void play_out(PartyChoice choice, const std::function<void()>& on_frame = [] {}) {
    for (int frame = 0; frame < kBattleFrameLimit; ++frame) {
      Rpg2kBattleScene* scene = battle();
      if (!scene) return;
      on_frame();
      if (in(Rpg2kPhase::PartyCommand, 3)) {
        if (choice == PartyChoice::Escape) {
          tap(demo_, {InputButton::DOWN});
          tap(demo_, {InputButton::DOWN});
        }
        tap(demo_, {InputButton::DECISION});
      } else if ((in(Rpg2kPhase::ActorCommand, 1) && !sliding()) || in(Rpg2kPhase::EnemyTarget, 1) ||
                 (scene->core.message_window && scene->core.message_window->visible)) {
        tap(demo_, {InputButton::DECISION});
      } else {
        demo_.wait(1);
      }
    }
    FAIL() << "the battle never ended";
  }

  std::string reply_on_the_map() { return corvalen::test::reply_on_the_map(demo_); }
  std::string text_block(const std::string& id) { return corvalen::test::text_block(demo_, id); }

 private:
  bool sliding() {
    const auto& window = battle()->core.actor_command_window;
    return window && window->move_duration > 0 && window->move_count <= window->move_duration;
  }

  DemoPlayer demo_;
};

// Victory by fighting, with the goldens of the way there.
BattleRun win_the_battle() {
  BattleRun run;
  DemoBattle b;
  b.meet_the_soldier();
  b.wait_for_encounter_lines();
  run.frames.push_back(b.demo().capture("Battle2000EncounterLines"));
  b.wait_for_party_command();
  run.frames.push_back(b.demo().capture("Battle2000PartyCommand"));
  b.demo().press(InputButton::DECISION);
  b.wait_for_actor_command();
  run.frames.push_back(b.demo().capture("Battle2000ActorCommandSlid"));

  bool damage_shown = false;
  bool victory_shown = false;
  b.play_out(PartyChoice::Fight, [&] {
    Rpg2kBattleScene* scene = b.battle();
    // The first damage line, held by its wait and drawn a frame later.
    if (!damage_shown && scene->phase() == Rpg2kPhase::TurnExecution && scene->action_step == 9) {
      damage_shown = true;
      b.demo().wait(1);
      run.frames.push_back(b.demo().capture("Battle2000DamageLine"));
    }
    if (scene->core.message_window && scene->core.message_window->visible) {
      run.battle_messages.insert(b.text_block("dialogue-0"));
    }
    if (!victory_shown && scene->phase() == Rpg2kPhase::Victory) {
      victory_shown = true;
      b.demo().wait(90);
      run.frames.push_back(b.demo().capture("Battle2000VictoryMessage"));
    }
  });
  run.reply = b.reply_on_the_map();
  run.frames.push_back(b.demo().capture("MapAfterBattleVictory"));
  run.digest = state_digest(b.game());
  return run;
}

TEST(DemoBattle, VictoryGoldenFramesAndTheSameBattleTwice) {
  const BattleRun first = win_the_battle();
  EXPECT_EQ(first.reply, "Well fought!");
  // The troop's page spoke on turn 2.
  EXPECT_TRUE(first.battle_messages.contains("The Slimes quiver."));
  ASSERT_EQ(first.frames.size(), 6u);
  for (const Frame& frame : first.frames) {
    EXPECT_TRUE(matches_golden_image("battle", frame.behaviour, 320, 240, frame.pixels));
  }
  expect_same_frames(first, win_the_battle());
}

TEST(DemoBattle, EscapeAndDefeatReachTheirAnswers) {
  DemoBattle escape;
  escape.meet_the_soldier();
  escape.play_out(PartyChoice::Escape);
  EXPECT_EQ(escape.reply_on_the_map(), demo::kEscapeReply);
  EXPECT_EQ(escape.game().party.escapes, 1);

  // Both heroes at 1 HP fall to the troop's first blows.
  DemoBattle defeat;
  defeat.meet_the_soldier();
  for (runtime::GameActor& actor : defeat.game().actors) actor.saved.current_hp = 1;
  defeat.play_out(PartyChoice::Fight);
  EXPECT_EQ(defeat.reply_on_the_map(), "Rest now, and try again.");
  EXPECT_EQ(defeat.game().party.defeats, 1);
}

// An escape recorded, then replayed from the recording: the same frames
// and state; no battle update reads the clock.
TEST(DemoBattle, ARecordedBattleReplaysAlike) { expect_a_recorded_escape_replays_alike<DemoBattle>(); }

TEST(DemoBattle, BattleUpdatesReadNoClock) {
  DemoBattle b;
  b.meet_the_soldier();
  b.wait_for_encounter_lines();
  Rpg2kBattleScene* scene = b.battle();
  const FakeClock& clock = b.demo().harness().clock();
  const std::uint64_t reads = clock.monotonic_reads + clock.wall_reads;
  for (int frame = 0; frame < 120; ++frame) scene->update(b.game());
  EXPECT_EQ(clock.monotonic_reads + clock.wall_reads, reads);
  EXPECT_EQ(scene->phase(), Rpg2kPhase::PartyCommand);
}

// The battle test starts on the troop with the test party; its scene
// answers for the host: the texts on screen (the skill list's help too)
// and the battle interpreter; the party gets away.
TEST(DemoBattle, TheBattleTestPlaysAndAnswersTheHost) {
  DemoBattle b({"--battle-test", "1"});
  b.demo().settle_on(SceneType::Battle);
  b.wait_for_encounter_lines();
  EXPECT_EQ(b.text_block("battle-dialogue-0"), "Slime appears!\nSlime appears!\nBat appears!");
  ASSERT_NE(b.battle()->interpreter_snapshot(), nullptr);

  // Alex's skills: the first one's description is the help.
  b.wait_for_party_command();
  tap(b.demo(), {InputButton::DECISION});
  b.wait_for_actor_command();
  tap(b.demo(), {InputButton::DOWN, InputButton::DECISION});
  b.demo().step_until([&] { return b.in(Rpg2kPhase::SkillSelect, 1); });
  b.demo().wait(1);
  EXPECT_EQ(b.text_block("ui-help"), "Restores a little HP.");
  tap(b.demo(), {InputButton::CANCEL});
  b.wait_for_actor_command();
  tap(b.demo(), {InputButton::CANCEL});

  b.play_out(PartyChoice::Escape);
  EXPECT_EQ(b.game().party.escapes, 1);
}

// On a 416 x 240 screen the band keeps to the middle 320 pixels: the
// command window waiting for its turn is off the screen, not at its edge.
// Beside the band the party command and the actor command frames show
// what the start showed there, all windows hidden.
TEST(DemoBattle, OnAWideScreenTheParkedCommandWindowsStayOffIt) {
  DemoBattle b({"--game-resolution", "widescreen", "--battle-test", "1"});
  b.demo().settle_on(SceneType::Battle);
  const std::int32_t width = b.game().screen_width;
  ASSERT_EQ(width, 416);
  const std::int32_t cx = (width - 320) / 2;
  // The columns beside the band, over the band's rows.
  const auto beside_the_band = [&](const Frame& frame) {
    std::vector<std::uint32_t> pixels;
    for (std::int32_t y = 160; y < 240; ++y) {
      for (std::int32_t x = 0; x < width; ++x) {
        if (x < cx || x >= cx + 320) pixels.push_back(frame.pixels[static_cast<std::size_t>(y * width + x)]);
      }
    }
    return pixels;
  };
  b.wait_for_encounter_lines();
  const auto nothing_parked = beside_the_band(b.demo().capture("start"));
  b.wait_for_party_command();
  EXPECT_TRUE(beside_the_band(b.demo().capture("party command")) == nothing_parked) << "the actor command shows";
  b.demo().press(InputButton::DECISION);
  b.wait_for_actor_command();
  EXPECT_TRUE(beside_the_band(b.demo().capture("actor command")) == nothing_parked) << "the party command shows";
}

// The debug scene over a battle test: the first battle update after it
// takes no world step.
TEST(DemoBattle, BackFromTheDebugSceneTheFirstUpdateTakesNoWorldStep) {
  DemoBattle b({"--battle-test", "1"});
  b.demo().settle_on(SceneType::Battle);
  b.wait_for_party_command();
  b.demo().press(InputButton::DEBUG_MENU);
  b.demo().settle_on(SceneType::Debug);
  b.demo().press(InputButton::CANCEL);
  b.demo().step_until([&] { return b.battle() != nullptr; });
  Rpg2kBattleScene* scene = b.battle();
  ASSERT_TRUE(scene->debug_return);
  const std::int32_t pictures = b.game().pictures.frame_counter;
  scene->update(b.game());
  EXPECT_EQ(b.game().pictures.frame_counter, pictures);
  scene->update(b.game());
  EXPECT_EQ(b.game().pictures.frame_counter, pictures + 1);
}

}  // namespace
}  // namespace corvalen::test

