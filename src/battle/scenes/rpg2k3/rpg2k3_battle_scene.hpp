// The battle screen of RPG Maker 2003 games: every battler's active-time
// gauge fills with its agility; a troop member with a full gauge acts at
// once, a ready actor acts automatically or waits in the ready queue for
// the player's command. Chosen actions run one at a time: the battler
// steps forward, strikes with its pose and animation, damage numbers
// rise, and the battle ends in victory, defeat or escape.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>

#include "battle/core/battle_core.hpp"
#include "battle/scenes/common/battle_scene.hpp"
#include "scenes/scene.hpp"

namespace corvalen::battle {

enum class Rpg2k3Phase : std::uint8_t {
  Start = 0,
  PartyCommand = 1,
  ActorCommand = 4,
  ItemSelect = 5,
  SkillSelect = 6,
  EnemyTarget = 7,
  AllyTarget = 8,
  ActiveTime = 9,
  Victory = 10,
  Defeat = 11,
  Escape = 12,
};

class Rpg2k3BattleScene final : public BattleScene {
 public:
  Rpg2k3BattleScene(const runtime::BattleRequest& request, runtime::GameState& game)
      : BattleScene(request, game), first_strike(request.first_strike) {}

  // Party positions of the actors whose gauge is full and who wait for a
  // command, in the order they became ready.
  std::deque<std::uint64_t> ready_queue;
  std::pair<std::int32_t, std::int32_t> move_from{0, 0};
  std::pair<std::int32_t, std::int32_t> move_to{0, 0};
  // Progress of the step forward or back: 2 a frame up to 25.
  std::int32_t move_progress = 0;
  bool first_strike = false;
  bool escaped = false;
  bool debug_return = false;
  // The party command auto is in force: every ready actor acts by itself.
  bool auto_battle = false;
  bool move_returning = false;
  std::uint8_t action_step = 0;
  // The text the help window shows centred, to redraw only on a change.
  std::string label;

  void start(const runtime::GameParts& parts) override;
  scenes::SceneAction update(const runtime::GameParts& parts) override;
  void draw(const runtime::GameParts& parts, gfx::Bitmap& frame) override;
  void reserved_hook_11(const runtime::GameParts& parts) override;
  void reserved_hook_12(const runtime::GameParts& parts, std::int32_t actor_id, std::int32_t value) override;
  void publish_text_layout(std::vector<gfx::TextLayoutBlock>& blocks) const override;

  Rpg2k3Phase phase() const { return static_cast<Rpg2k3Phase>(core.phase); }
  void change_phase(Rpg2k3Phase next) { core.change_phase(static_cast<std::uint8_t>(next)); }

  bool update_battle(runtime::GameState& game) override;
  // The gauges run this frame (phases, messages, events, animations, the
  // turn queue and the wait mode allow it).
  bool gauges_run(const runtime::GameState& game) const;
  // Troop members with a full gauge act; ready actors act automatically or
  // join the ready queue.
  void update_readiness(runtime::GameState& game);
  // Victory or defeat when a side has fallen (false), else starts the
  // first troop page of the condition kinds `mask` allows (0: the turn
  // kinds, 1: the first seven, 2: all) for `battler`; true when no event
  // runs.
  bool check_battle_end(std::int32_t mask, const BattlerRef& battler, runtime::GameState& game);
  // The text centred in the help window.
  void show_label(const std::string& text, runtime::GameState& game);

 private:
  void place_windows(runtime::GameState& game);
  void show_damage_pops(runtime::GameState& game);
  // A damage number of `value` over the battler.
  void pop_value(const BattlerRef& battler, std::int64_t value, runtime::GameState& game);
  void deselect();
  // Back to the running battle with no commanded actor.
  void back_to_battle();
  std::int32_t status_x(runtime::GameState& game) const;

  // --- Command phases (rpg2k3_commands.cpp) ---
  bool update_start(runtime::GameState& game);
  bool update_party_command(runtime::GameState& game);
  bool update_actor_command(runtime::GameState& game);
  bool run_actor_command(std::int32_t kind, std::int32_t subset, runtime::GameState& game);
  // After confirm_skill: the action recorded and back to the running
  // battle, or the target phase it named.
  void follow_confirmation(std::uint8_t next) override;
  bool update_enemy_target(runtime::GameState& game);
  bool update_ally_target(runtime::GameState& game);
  void choose_target(const BattlerRef& target, runtime::GameState& game);

  // --- Action execution and the end (rpg2k3_actions.cpp) ---
  bool update_active_time(runtime::GameState& game);
  bool run_front_action(bool fresh, runtime::GameState& game);
  bool run_action_step(const BattlerRef& battler, BattleAction& action, runtime::GameState& game);
  // The effect on the current target with its damage number and sounds,
  // or the miss.
  void show_result(BattleAction& action, runtime::GameState& game);
  // The action dropped and its battler off the turn queue; with the action,
  // the gauge emptied and the defence ended unless it defended.
  bool end_action(const BattlerRef& battler, const BattleAction* action, runtime::GameState& game);
  bool update_victory(runtime::GameState& game);
  bool update_defeat(runtime::GameState& game);
  bool update_escape(runtime::GameState& game);
};

}  // namespace corvalen::battle
