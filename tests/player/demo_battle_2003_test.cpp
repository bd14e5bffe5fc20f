// The demo's soldier battle in its 2003 form, played through the player on
// the fixed clock with the random numbers seeded: the actor command once
// the gauges filled, Brina stepping up to cast Spark, a damage number and
// the victory poses, pinned by golden frames; the battle test with a pincer
// attack places the party on both sides. A battle repeated, or recorded and
// replayed, gives the same frames and the same state.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "battle/field/battle_spriteset.hpp"
#include "battle/scenes/rpg2k3/rpg2k3_battle_scene.hpp"
#include "player/demo_battle_run.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/state/game_state.hpp"
#include "support/base/golden.hpp"

namespace corvalen::test {
namespace {

using battle::Rpg2k3BattleScene;
using battle::Rpg2k3Phase;

// A damage number rises for this many frames.
constexpr std::int32_t kRisen = 8;
// Brina (actor 2) casts Spark: her second command, then her first skill.
constexpr std::int32_t kBrina = 2;

class DemoBattle2003 {
 public:
  explicit DemoBattle2003(std::vector<std::string> options = {}) : demo_(DemoSetup{true, std::move(options), {}}) {}

  DemoPlayer& demo() { return demo_; }
  runtime::GameState& game() { return demo_.game(); }

  Rpg2k3BattleScene* battle() { return dynamic_cast<Rpg2k3BattleScene*>(demo_.harness().player().scenes().top()); }
  bool in(Rpg2k3Phase phase) {
    const Rpg2k3BattleScene* scene = battle();
    return scene && scene->phase() == phase && scene->core.phase_step == 1 && !windows_moving();
  }

  void meet_the_soldier() { corvalen::test::meet_the_soldier(demo_); }
  void wait_for(Rpg2k3Phase phase) { demo_.step_until([&] { return in(phase); }); }
  void wait_for_party_command() { wait_for(Rpg2k3Phase::PartyCommand); }

  // Plays until the battle is gone: each party command `choice`; Alex
  // attacks the first enemy, Brina casts Spark on it; messages are closed.
  // `on_frame` sees each frame of the battle first.
  void play_out(PartyChoice choice, const std::function<void()>& on_frame = [] {}) {
    for (int frame = 0; frame < kBattleFrameLimit; ++frame) {
      Rpg2k3BattleScene* scene = battle();
      if (!scene) return;
      on_frame();
      if (in(Rpg2k3Phase::PartyCommand)) {
        if (choice == PartyChoice::Escape) tap(demo_, {InputButton::DOWN, InputButton::DOWN});
        tap(demo_, {InputButton::DECISION});
      } else if (in(Rpg2k3Phase::ActorCommand)) {
        if (scene->core.commanded_actor == kBrina) tap(demo_, {InputButton::DOWN});
        tap(demo_, {InputButton::DECISION});
      } else if (in(Rpg2k3Phase::SkillSelect) || in(Rpg2k3Phase::EnemyTarget) ||
                 (scene->core.message_window && scene->core.message_window->visible)) {
        tap(demo_, {InputButton::DECISION});
      } else {
        demo_.wait(1);
      }
    }
    FAIL() << "the battle never ended";
  }

 private:
  bool windows_moving() {
    const battle::BattleCore& core = battle()->core;
    for (const auto* window : {&core.party_command_window, &core.actor_command_window}) {
      if (*window && (*window)->move_duration > 0 && (*window)->move_count <= (*window)->move_duration) return true;
    }
    return false;
  }

  DemoPlayer demo_;
};

BattleRun win_the_battle() {
  BattleRun run;
  DemoBattle2003 b;
  b.meet_the_soldier();
  b.wait_for_party_command();
  b.demo().press(InputButton::DECISION);
  b.wait_for(Rpg2k3Phase::ActorCommand);
  // The status window drew its gauges before they filled this frame: one
  // more shows Alex's full.
  b.demo().wait(1);
  run.frames.push_back(b.demo().capture("Battle2003ActorCommand"));

  bool stepped = false;
  bool damage_shown = false;
  bool victory_shown = false;
  b.play_out(PartyChoice::Fight, [&] {
    Rpg2k3BattleScene* scene = b.battle();
    // Half-way to the target, going there.
    if (!stepped && scene->phase() == Rpg2k3Phase::ActiveTime && scene->action_step == 7 &&
        !scene->move_returning && scene->move_progress == 12) {
      stepped = true;
      run.frames.push_back(b.demo().capture("Battle2003StepForward"));
    }
    // The first number, Alex's blow, at the top of its rise.
    const battle::BattleSpriteset* field = scene->core.state.spriteset.get();
    if (!damage_shown && field && !field->damage_numbers.empty()) {
      damage_shown = true;
      b.demo().step_until([&] { return field->damage_numbers.front().age >= kRisen; });
      EXPECT_EQ(field->damage_numbers.front().age, kRisen);
      run.frames.push_back(b.demo().capture("Battle2003DamageNumber"));
    }
    if (!victory_shown && scene->phase() == Rpg2k3Phase::Victory) {
      victory_shown = true;
      b.demo().wait(90);
      run.frames.push_back(b.demo().capture("Battle2003VictoryPoses"));
    }
  });
  run.reply = reply_on_the_map(b.demo());
  run.digest = state_digest(b.game());
  return run;
}

TEST(DemoBattle2003, VictoryGoldenFramesAndTheSameBattleTwice) {
  const BattleRun first = win_the_battle();
  EXPECT_EQ(first.reply, "Well fought!");
  ASSERT_EQ(first.frames.size(), 4u);
  for (const Frame& frame : first.frames) {
    EXPECT_TRUE(matches_golden_image("battle", frame.behaviour, 320, 240, frame.pixels));
  }
  expect_same_frames(first, win_the_battle());
}

// An escape recorded, then replayed from the recording: the same frames
// and state; no battle update reads the clock.
TEST(DemoBattle2003, ARecordedEscapeReplaysAlike) { expect_a_recorded_escape_replays_alike<DemoBattle2003>(); }

TEST(DemoBattle2003, BattleUpdatesReadNoClock) {
  DemoBattle2003 b;
  b.meet_the_soldier();
  b.wait_for_party_command();
  b.demo().press(InputButton::DECISION);
  Rpg2k3BattleScene* scene = b.battle();
  const FakeClock& clock = b.demo().harness().clock();
  const std::uint64_t reads = clock.monotonic_reads + clock.wall_reads;
  // The gauges fill until the first actor waits for a command.
  for (int frame = 0; frame < kSettleLimit && scene->phase() != Rpg2k3Phase::ActorCommand; ++frame)
    scene->update(b.game());
  EXPECT_EQ(clock.monotonic_reads + clock.wall_reads, reads);
  EXPECT_EQ(scene->phase(), Rpg2k3Phase::ActorCommand);
}

// The battle test opens with only the battle's own windows: through the
// fade-in and the first frames no actor command, target, item or skill
// window shows, and the party command only once its phase opens it.
TEST(DemoBattle2003, TheBattleOpensWithOnlyItsOwnWindows) {
  DemoBattle2003 b({"--battle-test", "1"});
  b.demo().step_until([&] { return b.battle() != nullptr; });
  const auto shown = [](const auto& window) { return window && window->visible; };
  for (int frame = 0; frame < 40; ++frame) {
    SCOPED_TRACE(frame);
    const battle::BattleCore& core = b.battle()->core;
    EXPECT_FALSE(shown(core.actor_command_window));
    EXPECT_FALSE(shown(core.enemy_target_window));
    EXPECT_FALSE(shown(core.item_window));
    EXPECT_FALSE(shown(core.skill_window));
    if (b.battle()->phase() == Rpg2k3Phase::Start) {
      EXPECT_FALSE(shown(core.party_command_window));
    }
    b.demo().wait(1);
  }
}

// The battle test of troop 1 with a pincer attack on terrain 1: the party
// stands on both sides of the troop.
TEST(DemoBattle2003, ThePincerBattleTestPlacesThePartyOnBothSides) {
  DemoBattle2003 b({"--battle-test", "1", "0", "3", "1"});
  b.demo().settle_on(SceneType::Battle);
  b.wait_for_party_command();
  EXPECT_EQ(b.battle()->core.state.condition, 3);
  // Alex (first in the party) right of the troop, Brina left of it.
  const auto x_of = [&](std::int32_t actor) { return runtime::find_record(b.game().actors, actor)->battler.battle_x; };
  EXPECT_GT(x_of(1), 220);
  EXPECT_LT(x_of(kBrina), 100);
  b.demo().wait(1);
  const Frame frame = b.demo().capture("Battle2003PincerPositions");
  EXPECT_TRUE(matches_golden_image("battle", frame.behaviour, 320, 240, frame.pixels));
}

}  // namespace
}  // namespace corvalen::test
