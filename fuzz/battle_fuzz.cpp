// A whole battle over the battle database, with its values and the fight
// chosen by the bytes: the engine flags and which battle system a 2003
// game uses, the 2003 battle layout and gauge mode, each actor's and
// enemy's HP, SP and agility, each skill's power and SP cost, each enemy's
// pattern ratings, the battle request (troop, formation, condition, the
// escape, defeat and first-strike flags), the party commands offered, then
// one byte of buttons a frame (bit n: the n-th button of the list below)
// for up to 600 frames; the run ends with the input. No input may crash or
// hang the battle, and a battle that ended hands down one of the four
// results. The game runs on the records of reused_game_state.hpp: one per
// choice of engine flags, each set back when the input ends to a
// checkpoint of the battle game started under those flags, so that no
// input pays for the new game.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>
#include <variant>

#include "battle/core/battle_scene_factory.hpp"
#include "player/scene_stack.hpp"
#include "reused_game_state.hpp"
#include "runtime/state/game_state.hpp"
#include "support/battle/battle_fixture.hpp"

namespace {

using namespace corvalen;
using runtime::InputButton;

// Enough for a battle of a few turns, its messages paced, to reach its
// end and rewards; past that a frame costs as much and finds little new.
// Half as many frames left the battle's later paths unreached: the inputs
// of a minute's search, cut at 300 frames, reached 0.3 % fewer branches
// and 4 % fewer features.
constexpr int kFrames = 600;
constexpr InputButton kButtons[] = {InputButton::DECISION, InputButton::CANCEL, InputButton::UP,
                                    InputButton::DOWN,     InputButton::LEFT,   InputButton::RIGHT,
                                    InputButton::SHIFT,    InputButton::DEBUG_MENU};

std::uint8_t next_byte(std::string_view& bytes) {
  if (bytes.empty()) return 0;
  const auto value = static_cast<std::uint8_t>(bytes.front());
  bytes.remove_prefix(1);
  return value;
}

// A small signed value: -16 .. 239.
std::int32_t small_value(std::string_view& bytes) { return static_cast<std::int32_t>(next_byte(bytes)) - 16; }

void press(runtime::InputState& input, std::uint8_t bits) {
  input.triggered.fill(0);
  input.repeated.fill(0);
  for (std::size_t n = 0; n < std::size(kButtons); ++n) {
    const std::size_t index = runtime::InputState::index(kButtons[n]);
    const bool down = (bits >> n & 1) != 0;
    input.triggered[index] = down ? 1 : 0;
    input.repeated[index] = down ? 1 : 0;
    input.held[index] = down ? input.held[index] + 1 : 0;
  }
}

void choose_database(lcf::Database& db, std::string_view& bytes) {
  for (lcf::Actor& actor : db.actors) {
    actor.parameters.maxhp.assign(actor.parameters.maxhp.size(), static_cast<std::int16_t>(small_value(bytes)));
    actor.parameters.agility.assign(actor.parameters.agility.size(), static_cast<std::int16_t>(small_value(bytes)));
  }
  for (lcf::Enemy& enemy : db.enemies) {
    enemy.max_hp = small_value(bytes);
    enemy.max_sp = small_value(bytes);
    enemy.agility = small_value(bytes);
    for (lcf::EnemyAction& pattern : enemy.actions) pattern.rating = small_value(bytes);
  }
  for (lcf::Skill& skill : db.skills) {
    skill.power = small_value(bytes);
    skill.sp_cost = small_value(bytes);
  }
  db.system.corvalen_battle_options.clear();
  for (std::uint8_t count = next_byte(bytes) % 6; count > 0; --count)
    db.system.corvalen_battle_options.push_back(static_cast<std::int16_t>(small_value(bytes) % 6));
}

constexpr std::int32_t kFlags[] = {lcf::engine_flags::kRpg2000, lcf::engine_flags::kRpg2000 | 4,
                                   lcf::engine_flags::kRpg2000 | 8, lcf::engine_flags::kRpg2003};

// For each choice of engine flags, the started battle game and the record
// that inputs play on.
fuzz::PreparedRecord* started_battle(std::uint8_t choice) {
  static std::array<fuzz::PreparedRecord, std::size(kFlags)> started = [] {
    std::array<fuzz::PreparedRecord, std::size(kFlags)> made;
    for (std::size_t n = 0; n < made.size(); ++n) {
      made[n] = fuzz::prepare_record(
          [flags = kFlags[n]](runtime::GameState& game) { return test::start_battle_game(game, flags).has_value(); });
    }
    return made;
  }();
  fuzz::PreparedRecord& battle = started[choice % started.size()];
  return battle.record.state ? &battle : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::uint8_t setup = next_byte(bytes);
  fuzz::PreparedRecord* started = started_battle(setup);
  if (started == nullptr) return 0;
  fuzz::ReusedGameState record(*started);
  runtime::GameState& game = record.game();
  game.database.system.cext_use_rpg2k_battle_system = (setup & 16) != 0;
  const std::uint8_t layout = next_byte(bytes);
  game.database.battlecommands.battle_type = layout % 4;
  game.database.battlecommands.window_size = layout >> 2 & 1;
  game.database.battlecommands.transparency = layout >> 3 & 1;
  game.database.battlecommands.placement = layout >> 4 & 1;
  game.system.atb_mode = layout >> 5 & 1;
  game.test_play = (setup & 4) != 0;
  game.game_config.maniac.value = (setup & 8) != 0 ? 1 : 0;
  choose_database(game.database, bytes);

  runtime::BattleRequest request;
  request.troop_id = small_value(bytes) % 5;
  request.formation = small_value(bytes);
  request.condition = small_value(bytes);
  const std::uint8_t request_flags = next_byte(bytes);
  request.escape_allowed = (request_flags & 1) != 0;
  request.defeat_allowed = (request_flags & 2) != 0;
  request.first_strike = (request_flags & 4) != 0;

  // The battle starts and is drawn as the scene stack pushes it, without
  // the screen transition the stack then begins: the battle never reads it,
  // no frame here advances or draws it, and its copy of the screen took
  // nearly a tenth of a short input.
  const std::unique_ptr<scenes::Scene> battle = battle::create_battle_scene(request, game);
  battle->start(game);
  player::draw_scene(*battle, game);
  for (int frame = 0; frame < kFrames && !bytes.empty(); ++frame) {
    press(game.input, next_byte(bytes));
    const runtime::SceneAction action = battle->update(game);
    if (battle->battle_result() != scenes::kNoBattleResult && battle->battle_result() > 3) std::abort();
    // Only the battle itself is exercised: anything it opens ends the run.
    if (!std::holds_alternative<runtime::scene_actions::None>(action)) break;
    // Drawn after every eighth frame (the start's drawing stands for the
    // first) and at the end: a draw costs several updates, and most of
    // what it shows lasts longer than a frame.
    if (frame % 8 != 7 && !bytes.empty() && frame + 1 != kFrames) continue;
    player::draw_scene(*battle, game);
  }
  return 0;
}
