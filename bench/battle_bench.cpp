// Speed of the battle rules the scenes run every turn: one attack hit
// executed and applied against a target holding states, with attribute
// rates to weigh; the auto-battle's choice over twenty skills and eight
// enemies; an enemy's draw among its eight action patterns. And of what
// the battle shows every frame: the whole field with its windows, and the
// 2000 status window's refresh. And a whole 2000 battle turn, frame by
// frame, with and without drawing, and a 2003 battle until everyone has
// acted once.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "battle/field/battle_spriteset.hpp"
#include "battle/scenes/rpg2k/rpg2k_battle_scene.hpp"
#include "battle/scenes/rpg2k3/rpg2k3_battle_scene.hpp"
#include "battle/rules/action_targets.hpp"
#include "battle/rules/strategies.hpp"
#include "battle/windows/battle_message_window.hpp"
#include "battle/windows/battle_status_window.hpp"
#include "runtime/state/game_state.hpp"
#include "support/battle/battle_fixture.hpp"
#include "support/gfx/battle_images.hpp"

namespace {

using namespace corvalen;

constexpr std::size_t kStates = 20;
constexpr std::size_t kAttributes = 10;
constexpr std::size_t kSkills = 20;

// The battle database grown to 20 states and 10 attributes, the sword
// carrying every attribute and inflicting every state.
void grow_tables(lcf::Database& db) {
  while (db.states.size() < kStates) {
    lcf::State state = db.states.back();
    state.id = static_cast<std::int32_t>(db.states.size() + 1);
    state.name = "State" + std::to_string(state.id);
    state.release_by_damage = 10;
    db.states.push_back(state);
  }
  while (db.attributes.size() < kAttributes) {
    lcf::Attribute attribute = db.attributes.back();
    attribute.id = static_cast<std::int32_t>(db.attributes.size() + 1);
    attribute.type = static_cast<std::int32_t>(attribute.id % 2);
    db.attributes.push_back(attribute);
  }
  lcf::Item& sword = db.items[test::battle_item_id::kSword - 1];
  sword.attribute_set = lcf::FlagSet(kAttributes);
  sword.state_set = lcf::FlagSet(kStates);
  for (std::size_t index = 0; index < kAttributes; ++index) sword.attribute_set.set(index, true);
  for (std::size_t index = 1; index < kStates; ++index) sword.state_set.set(index, true);
  while (db.skills.size() < kSkills) {
    lcf::Skill skill = db.skills[test::battle_skill_id::kFire - 1];
    skill.id = static_cast<std::int32_t>(db.skills.size() + 1);
    db.skills.push_back(skill);
  }
}

test::BattleFixture grown_battle(std::int32_t troop_id) {
  test::ClockedState clocked = test::started_battle_game();
  grow_tables(clocked.state->database);
  test::BattleFixture fixture{std::move(clocked), {}, nullptr};
  battle::BattleSetup setup;
  setup.troop_id = troop_id;
  (void)fixture.battle.setup(setup, fixture.game());
  return fixture;
}

void BM_BattleAttackHit(benchmark::State& state) {
  test::BattleFixture fixture = grown_battle(test::kBattleTroopId);
  runtime::GameState& game = fixture.game();
  runtime::GameEnemy& target = game.troop.enemies[0];
  battle::BattleAction action =
      battle::new_attack_action_with_target(battle::BattlerRef::actor(1), battle::BattlerRef::enemy(0), 1, true, game);
  action.resolve_targets(game);
  for (auto _ : state) {
    target.hp = 60;
    target.states.assign(kStates, 0);
    target.states[4] = 1;
    target.states[9] = 1;
    benchmark::DoNotOptimize(action.execute(0, game));
    action.apply_result(game, nullptr);
  }
}
BENCHMARK(BM_BattleAttackHit);

void BM_BattleAutoBattleChoice(benchmark::State& state) {
  test::BattleFixture fixture = grown_battle(test::kLargeTroopId);
  runtime::GameState& game = fixture.game();
  runtime::GameActor& actor = game.actors[0];
  actor.saved.skills.clear();
  for (std::size_t id = 1; id <= kSkills; ++id) actor.saved.skills.push_back(static_cast<std::int16_t>(id));
  actor.saved.current_sp = 999;
  for (auto _ : state) benchmark::DoNotOptimize(battle::choose_auto_battle_action(1, 0, true, true, game));
}
BENCHMARK(BM_BattleAutoBattleChoice);

void BM_BattleEnemyChoice(benchmark::State& state) {
  test::BattleFixture fixture = grown_battle(test::kBattleTroopId);
  runtime::GameState& game = fixture.game();
  // The bat has eight patterns, one of each condition.
  for (auto _ : state) benchmark::DoNotOptimize(battle::choose_enemy_action(1, true, 1, game));
}
BENCHMARK(BM_BattleEnemyChoice);

// The coded battle pictures in a game folder of their own, removed with
// it.
struct PictureFolder {
  std::filesystem::path root = std::filesystem::temp_directory_path() / "corvalen-battle-bench";

  explicit PictureFolder(runtime::GameState& game) {
    for (const auto& [name, content] : test::battle_image_files()) {
      const std::filesystem::path file = root / name;
      std::filesystem::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary) << content;
    }
    if (auto view = game.file_system.root_view.open_archive_view("file://" + root.string()))
      game.file_system.game_view = *view;
    game.database.system.system2_name = "coded";
  }
  ~PictureFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};

void add_marks_animation(lcf::Database& db, bool screen) {
  lcf::Animation made;
  made.id = static_cast<std::int32_t>(db.animations.size()) + 1;
  made.animation_name = "marks";
  made.scope = screen ? 1 : 0;
  made.frames.resize(4);
  for (lcf::AnimationFrame& frame : made.frames) frame.cells.resize(3);
  db.animations.push_back(made);
}

void BM_BattleFrame(benchmark::State& state) {
  test::ClockedState clocked = test::started_battle_game(lcf::engine_flags::kRpg2003);
  runtime::GameState& game = *clocked.state;
  PictureFolder pictures(game);
  for (lcf::Enemy& enemy : game.database.enemies) enemy.battler_name = "coded";
  game.database.enemies[test::battle_enemy_id::kWisp - 1].battler_hue = 90;
  lcf::BattlerAnimation poses;
  poses.id = 1;
  poses.poses.resize(11);
  for (lcf::BattlerAnimationPose& pose : poses.poses) pose.battler_name = "numbered";
  game.database.battleranimations = {poses};
  game.database.battlecommands.battle_type = 2;
  add_marks_animation(game.database, false);
  add_marks_animation(game.database, true);
  game.party.party = {1, 2, 3, 4};

  test::BattleFixture fixture{std::move(clocked), {}, nullptr};
  battle::BattleSetup setup;
  setup.troop_id = test::kLargeTroopId;
  setup.background_name = "sky";
  (void)fixture.battle.setup(setup, game);
  battle::BattleState& battle = fixture.battle;
  game.troop.enemies[0].countdowns[runtime::GameEnemy::kDamageBlink] = 7;
  for (std::size_t i = 0; i < game.actors.size(); ++i) {
    game.actors[i].battler.battle_x = 230 + 20 * static_cast<std::int32_t>(i);
    game.actors[i].battler.battle_y = 90 + 30 * static_cast<std::int32_t>(i);
  }
  const auto count = static_cast<std::int32_t>(game.database.animations.size());
  battle.show_animation(count - 1, std::vector{battle::BattlerRef::enemy(1), battle::BattlerRef::enemy(4)}, {}, -1,
                        game);
  battle.show_animation(count, std::vector{battle::BattlerRef::actor(1)}, {}, -1, game);
  game.screen.set_weather(1, 2, game.rng);
  game.screen.tone = {110, 90, 90, 100};
  auto status = battle::BattleStatusWindow::make(game, 0, 160, 320, 80, false);
  auto log = battle::BattleMessageWindow::make(game, 0, 0, 320, 80);
  for (const char* line : {"Alex attacks", "The slime takes 12 damage", "Brenda casts Heal", "Cleo defends"})
    log.push_line(line, game);
  gfx::Bitmap& frame = game.graphics.frame;
  battle::BattleSpriteset& field = *battle.spriteset;

  for (auto _ : state) {
    field.damage_numbers.clear();
    for (std::int32_t i = 0; i < 12; ++i) field.damage_numbers.push_back({"123", 20 * i, 60, 0, i, 40});
    field.update("sky", game);
    field.draw(game, frame);
    battle::draw_battle_animation(*battle.slot_a, game, &field, frame);
    battle::draw_battle_animation(*battle.slot_b, game, &field, frame);
    status.refresh(game);
    log.refresh(game);
    benchmark::DoNotOptimize(frame.pixels().data());
  }
}
BENCHMARK(BM_BattleFrame);

void BM_BattleStatusRefresh2000(benchmark::State& state) {
  test::BattleFixture fixture = test::set_up_battle(lcf::engine_flags::kRpg2000);
  runtime::GameState& game = fixture.game();
  game.party.party = {1, 2, 3, 4};
  auto status = battle::BattleStatusWindow::make(game, 0, 160, 320, 80, false);
  for (auto _ : state) {
    status.refresh(game);
    benchmark::DoNotOptimize(status.contents->pixels().data());
  }
}
BENCHMARK(BM_BattleStatusRefresh2000);

// Four actors against the eight of the large troop, drawn from the coded
// pictures, with so much HP that nobody falls: the battle both scenes'
// frame benchmarks play.
struct EnduringBattle {
  test::ClockedState clocked;
  PictureFolder pictures;
  runtime::BattleRequest request;

  explicit EnduringBattle(std::int32_t engine_flags)
      : clocked(test::started_battle_game(engine_flags)), pictures(*clocked.state) {
    runtime::GameState& game = *clocked.state;
    for (lcf::Enemy& enemy : game.database.enemies) {
      enemy.battler_name = "coded";
      enemy.max_hp = 9999;
    }
    game.party.party = {1, 2, 3, 4};
    for (runtime::GameActor& actor : game.actors) actor.saved.current_hp = 999;
    request.troop_id = test::kLargeTroopId;
    request.background_name = "sky";
  }
  runtime::GameState& game() { return *clocked.state; }
};

// The frames played over the iterations, as `per_iteration` and as the
// time a frame takes.
void report_frames(benchmark::State& state, std::int64_t frames, const char* per_iteration) {
  const double iterations = static_cast<double>(state.iterations());
  state.counters[per_iteration] = iterations > 0 ? static_cast<double>(frames) / iterations : 0;
  state.counters["time_per_frame"] =
      benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The enduring battle in the 2000 scene; DECISION is pressed every frame.
// One iteration is one turn: from a party command to the next, every frame
// updated (and drawn when `draw`). Reports the frames a turn takes and the
// time per frame.
void run_2000_turns(benchmark::State& state, bool draw) {
  EnduringBattle battle(lcf::engine_flags::kRpg2000);
  runtime::GameState& game = battle.game();
  battle::Rpg2kBattleScene scene(battle.request, game);
  scene.start(game);
  const std::size_t decision = runtime::InputState::index(runtime::InputButton::DECISION);
  std::int64_t frames = 0;
  auto frame_step = [&] {
    game.input.triggered[decision] = 1;
    game.input.held[decision] += 1;
    (void)scene.update(game);
    if (draw) scene.draw(game, game.graphics.frame);
    ++frames;
  };
  auto at_party_command = [&] {
    return scene.phase() == battle::Rpg2kPhase::PartyCommand && scene.core.phase_step == 3;
  };
  auto heal_everyone = [&] {
    for (runtime::GameActor& actor : game.actors) actor.saved.current_hp = 999;
    for (runtime::GameEnemy& enemy : game.troop.enemies)
      runtime::Battler(enemy).set_hp(9999, game.database, game.engine_limits, game.engine_flags);
  };
  while (!at_party_command() && !scene.core.ended) frame_step();
  frames = 0;
  for (auto _ : state) {
    heal_everyone();
    frame_step();
    while (!at_party_command() && !scene.core.ended) frame_step();
    if (scene.core.ended) {
      state.SkipWithError("the battle ended");
      break;
    }
  }
  report_frames(state, frames, "frames_per_turn");
}

void BM_Battle2000Turn(benchmark::State& state) { run_2000_turns(state, true); }
BENCHMARK(BM_Battle2000Turn)->Unit(benchmark::kMillisecond);

void BM_Battle2000TurnUpdateOnly(benchmark::State& state) { run_2000_turns(state, false); }
BENCHMARK(BM_Battle2000TurnUpdateOnly)->Unit(benchmark::kMillisecond);

// The enduring battle in the 2003 scene, the actors fighting by themselves
// (the party command auto). One iteration is a battle from its start until
// every battler has acted once, every frame updated (and drawn when the
// argument is 1): the gauges filling, the readiness, each action stepping
// through. Reports the frames it takes and the time per frame.
void BM_Battle2003Gauges(benchmark::State& state) {
  constexpr std::int64_t kMaxBattleFrames = 100000;
  const bool draw = state.range(0) != 0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    EnduringBattle battle(lcf::engine_flags::kRpg2003);
    runtime::GameState& game = battle.game();
    for (runtime::GameActor& actor : game.actors) actor.saved.auto_battle = true;
    battle::Rpg2k3BattleScene scene(battle.request, game);
    scene.start(game);
    // The party command auto, chosen by DECISION held all along.
    scene.core.party_command_window->index = 1;
    const std::size_t decision = runtime::InputState::index(runtime::InputButton::DECISION);
    auto everyone_acted = [&] {
      for (const battle::Side side : {battle::kPartySide, battle::kTroopSide}) {
        for (const battle::BattlerRef& ref : battle::side_battlers(side, game)) {
          const auto battler = battle::resolve(ref, game);
          if (battler && battler->battler_data().*runtime::kBattleTurns < 1) return false;
        }
      }
      return true;
    };
    state.ResumeTiming();
    std::int64_t battle_frames = 0;
    while (!everyone_acted() && !scene.core.ended && battle_frames++ < kMaxBattleFrames) {
      game.input.triggered[decision] = 1;
      game.input.held[decision] += 1;
      (void)scene.update(game);
      if (draw) scene.draw(game, game.graphics.frame);
      ++frames;
    }
    if (!everyone_acted()) {
      state.SkipWithError("the battle ended or stalled");
      break;
    }
  }
  report_frames(state, frames, "frames_per_battle");
}
BENCHMARK(BM_Battle2003Gauges)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
