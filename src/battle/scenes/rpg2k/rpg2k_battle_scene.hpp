// The battle screen of RPG Maker 2000 games: turn by turn, the party
// chooses to fight, battle automatically or escape, each actor gets one
// command, the enemies choose theirs, and the turn's actions run one after
// another by speed with paced messages in the four-line log, until one
// side falls or the party gets away.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/core/battle_core.hpp"
#include "battle/scenes/common/battle_scene.hpp"
#include "battle/scenes/common/scene_support.hpp"
#include "runtime/battler_records/battler_data.hpp"
#include "scenes/scene.hpp"

namespace corvalen::battle {

// The white flash of a battler that is chosen or acts: intensity 24,
// fading over 16 frames.
void start_white_flash(runtime::BattlerData& data);

enum class Rpg2kPhase : std::uint8_t {
  Start = 0,
  PartyCommand = 1,
  NextActor = 2,
  AutoBattle = 3,
  ActorCommand = 4,
  ItemSelect = 5,
  SkillSelect = 6,
  EnemyTarget = 7,
  AllyTarget = 8,
  TurnExecution = 9,
  Victory = 10,
  Defeat = 11,
  Escape = 12,
};

class Rpg2kBattleScene final : public BattleScene {
 public:
  Rpg2kBattleScene(const runtime::BattleRequest& request, runtime::GameState& game) : BattleScene(request, game) {}

  std::size_t next_member_index = 0;
  std::vector<std::string> start_messages;
  std::size_t start_message_index = 0;
  std::int32_t target_blink_frames = 0;
  // The scene opened the debug scene: its first update back skips the
  // world step.
  bool debug_return = false;
  std::optional<BattleMessageWindow> message_log_window;
  std::uint8_t action_step = 0;
  // In the 2003 command mode: the actor command window's row kinds and
  // skill subsets; empty in the 2000 command set.
  struct ActorCommand {
    std::int32_t kind = 0;
    std::int32_t subset = 0;
  };
  std::vector<ActorCommand> actor_commands;

  void start(const runtime::GameParts& parts) override;
  scenes::SceneAction update(const runtime::GameParts& parts) override;
  void draw(const runtime::GameParts& parts, gfx::Bitmap& frame) override;
  void publish_text_layout(std::vector<gfx::TextLayoutBlock>& blocks) const override;

  Rpg2kPhase phase() const { return static_cast<Rpg2kPhase>(core.phase); }
  void change_phase(Rpg2kPhase next) { core.change_phase(static_cast<std::uint8_t>(next)); }

  bool update_battle(runtime::GameState& game) override;

  // --- Commands (rpg2k_commands.cpp) ---
  void command_attack(std::int32_t actor_id, runtime::GameState& game);
  void command_defend(std::int32_t actor_id, runtime::GameState& game);
  void next_commanded_actor(bool automatic, runtime::GameState& game);
  void choose_enemy_actions(runtime::GameState& game);
  void setup_actor_command_window(runtime::GameState& game);
  // True when the battle goes on and no battle event was started.
  bool check_battle_end(runtime::GameState& game);

  // --- Turns (rpg2k_turn.cpp) ---
  void order_turn_queue(runtime::GameState& game);

 private:
  bool world_step_blocked_by_timers(runtime::GameState& game);
  void hide_windows();
  void show_log_only();
  // Pushes each line-feed piece and keeps the last four lines in view.
  void push_lines_in_view(std::string_view text, runtime::GameState& game);
  void push_term(std::string_view term, runtime::GameState& game);
  // Places (or slides) the three band windows for the party command
  // (`command_layout` false) or the actor command layout.
  void place_band_windows(runtime::GameState& game, bool command_layout, bool slide);
  std::int32_t parked_party_command_x(const runtime::GameParts& game) const;
  std::int32_t parked_actor_command_x(const runtime::GameParts& game) const;

  bool update_start(runtime::GameState& game);
  bool update_party_command(runtime::GameState& game);
  bool update_actor_command(runtime::GameState& game);
  // After confirm_skill: the action recorded and the next actor, or the
  // target phase it named.
  void follow_confirmation(std::uint8_t next) override;
  bool update_enemy_target(runtime::GameState& game);
  bool update_ally_target(runtime::GameState& game);
  void cancel_actor_command(runtime::GameState& game);
  void choose_target(const BattlerRef& target, runtime::GameState& game);

  bool update_turn(runtime::GameState& game);
  void run_action_step(BattleAction& action, runtime::GameState& game);
  void finish_action(BattleAction& action, runtime::GameState& game);
  bool update_victory(runtime::GameState& game);
  bool update_defeat(runtime::GameState& game);
  bool update_escape(runtime::GameState& game);
};

}  // namespace corvalen::battle
