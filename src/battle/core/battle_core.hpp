// The part both battle scenes share: the battle's state and its own event
// interpreter, the command windows, the strategies and the result. The
// core starts the battle, runs the step every frame begins with (the
// troop's events, ForceFlee, what game code asked of the scene stack,
// TerminateBattle), turns the player's window choices into actions, pays
// the victory's rewards and ends the battle once.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "battle/model/battle_state.hpp"
#include "battle/rules/strategies.hpp"
#include "battle/windows/battle_message_window.hpp"
#include "battle/windows/battle_status_window.hpp"
#include "interpreter/core/interpreter.hpp"
#include "runtime/battle/battle_request.hpp"
#include "runtime/scene/scene_action.hpp"
#include "runtime/scene/scene_type.hpp"
#include "runtime/state/game_parts.hpp"
#include "scenes/windows/command.hpp"
#include "scenes/windows/help.hpp"
#include "scenes/windows/item_list.hpp"
#include "scenes/windows/message.hpp"
#include "scenes/windows/skill_list.hpp"

namespace corvalen::gfx {
class Bitmap;
}

namespace corvalen::battle {

// The rows a party command window may offer.
enum class PartyCommandKind : std::int32_t { Fight = 0, Auto = 1, Escape = 2, Win = 3, Lose = 4 };

// The results a battle hands to the scene below.
inline constexpr std::uint8_t kBattleVictory = 0;
inline constexpr std::uint8_t kBattleEscape = 1;
inline constexpr std::uint8_t kBattleDefeat = 2;
inline constexpr std::uint8_t kBattleEndedByEvent = 3;
inline constexpr std::uint8_t kBattleRunning = 255;

// The escape phase, which ForceFlee switches to in both scenes.
inline constexpr std::uint8_t kEscapePhase = 12;
// `confirm_skill` stored the action itself.
inline constexpr std::uint8_t kActionStored = 255;

class BattleCore {
 public:
  // Clears the message face, remembers the music, plays the battle-start
  // sound and the battle music. Nothing is set up yet.
  BattleCore(const runtime::BattleRequest& request, runtime::GameState& game);

  BattleState state;
  // Unchanged: formation and condition are clamped where read.
  runtime::BattleRequest request;
  interpreter::Interpreter interpreter;
  std::vector<PartyCommandKind> party_command_kinds;
  // Battlers in the order their actions were chosen; the scenes order and
  // consume it.
  std::deque<BattlerRef> turn_queue;
  std::optional<scenes::CommandWindow> party_command_window;
  std::optional<scenes::CommandWindow> enemy_target_window;
  std::optional<scenes::CommandWindow> actor_command_window;
  std::optional<scenes::ItemListWindow> item_window;
  std::optional<scenes::SkillListWindow> skill_window;
  std::optional<scenes::HelpWindow> help_window;
  std::optional<BattleStatusWindow> status_window;
  // Event messages during the battle.
  std::optional<scenes::MessageWindow> message_window;
  bool commanding = false;
  std::int32_t commanded_actor = 0;
  runtime::SceneAction pending_scene_action;
  std::size_t auto_battle_strategy = 0;
  std::size_t enemy_strategy = 0;
  std::int32_t escape_chance = 50;
  // The scene's Scene::wait_frames counter.
  std::int32_t wait_frames = 0;
  bool ended = false;
  std::uint8_t result = kBattleRunning;
  std::uint8_t phase = 0;
  std::uint8_t previous_phase = 0;
  // The step inside the phase; every phase change starts it at 0.
  std::int32_t phase_step = 0;

  // The one way the phase changes: the old one is kept, the step starts
  // at 0.
  void change_phase(std::uint8_t next);

  // Strategies, the battle state, the windows and the escape chance; false
  // when the troop does not exist (the battle then ended as a victory).
  bool begin(runtime::GameState& game);
  // The frame's shared step; true when the scene's phase machine runs.
  bool update_common(runtime::GameState& game);
  // Ends the battle with `outcome` once: counters, tear-down, music and
  // the pending Pop (or game over).
  void finish(std::uint8_t outcome, runtime::GameState& game);

  void set_action(const BattlerRef& battler, BattleAction action);
  // The action stored and its start recorded: the battler joins the turn
  // queue.
  void queue_action(const BattlerRef& battler, BattleAction action, runtime::GameState& game);
  // The pending attack, item or skill of the previous phase aimed at the
  // target; none when the windows name nothing usable.
  std::optional<BattleAction> action_from_selection(std::int32_t actor_id, const BattlerRef& target,
                                                    runtime::GameState& game);
  // Stores the skill's action when it needs no target choice
  // (kActionStored), else the next phase (7 enemy, 8 ally).
  std::uint8_t confirm_skill(std::int32_t actor_id, const lcf::Skill& skill, const lcf::Item* item,
                             runtime::GameState& game);
  // The commanded actor's chosen item or skill: its action stored and
  // recorded (kActionStored), or the target phase it needs; none when the
  // item's skill is not in the database.
  std::optional<std::uint8_t> choose_item(const lcf::Item& item, runtime::GameState& game);
  std::uint8_t choose_skill(const lcf::Skill& skill, runtime::GameState& game);
  // The selection's action on the target stored and recorded with the
  // decision sound; false when the windows name nothing usable.
  bool choose_target(const BattlerRef& target, runtime::GameState& game);
  // Before the battler acts: a restricted battler attacks at random, one
  // that cannot act or whose action became unusable does nothing.
  void apply_restriction(const BattlerRef& battler, runtime::GameState& game);
  // The Maniac action hook, then the battler joins the turn queue.
  void record_action_start(const BattlerRef& battler, runtime::GameState& game);
  // Applies EXP, gold and drops; the victory's message lines.
  std::vector<std::string> grant_victory_rewards(const runtime::GameParts& game);
  // Effects of every battler and the battle animations, once a frame.
  void update_enemies(runtime::GameState& game);
  // One frame of the active-time gauges: each battler without an action
  // fills by its share of the battle's agility, up to a full gauge.
  void update_atb_gauges(runtime::GameState& game);

  void create_windows(const runtime::GameParts& game);
  void build_party_command_window(const runtime::GameParts& game);
  void update_windows(const runtime::GameParts& game);
  // The actor's skill list (of the skill type `subset`, 0: every skill) or
  // its battle items opened with the decision sound, in their phase.
  void open_skill_list(std::int32_t actor_id, std::int32_t subset, const runtime::GameParts& game);
  void open_item_list(std::int32_t actor_id, const runtime::GameParts& game);
  // The party command, actor command, target, item, skill and help windows
  // inactive and invisible; the status window inactive.
  void hide_windows();
  // The frame's world: screen, weather, pictures, battlers and windows.
  // The common step must follow in the same frame: it redraws the status
  // window, which this step leaves undrawn.
  void update_world(runtime::GameState& game);
  void draw_windows(gfx::Bitmap& frame);

  void transition_in(const runtime::GameParts& game, runtime::SceneType previous) const;
  void transition_out(const runtime::GameParts& game, runtime::SceneType next) const;

  const AutoBattleStrategy& auto_battle() const { return kAutoBattleStrategies[auto_battle_strategy]; }
  // The member's own enemy strategy when its database record names a valid
  // one, else the battle's.
  const EnemyAiStrategy& enemy_ai(std::uint64_t troop_index, const runtime::GameState& game) const;
  // The battle interpreter runs a command list.
  bool event_running() const { return !interpreter.idle(); }

 private:
  void choose_strategies(const runtime::GameParts& game);
  std::uint8_t choose_skill_with(const lcf::Skill& skill, const lcf::Item* item, runtime::GameState& game);
};

// The names of the troop members that exist, in troop order.
std::vector<std::string> enemy_target_names(const runtime::GameParts& game);

// The troop members that exist, in troop order (the enemy target window's
// rows).
std::vector<BattlerRef> existing_enemies(const runtime::GameParts& game);

// The battler's index in the Maniac hooks: the troop index, or the
// actor's party position (-1 when not in the party).
std::int32_t hook_battler_index(const BattlerRef& ref, const runtime::GameState& game);

// The 320 x 240 battle area's offset on the screen.
struct BattleArea {
  std::int32_t x = 0;
  std::int32_t y = 0;
};
BattleArea battle_area(const runtime::GameParts& game);

// The band of windows along the bottom of the battle area: its top and
// height, and the widths of a command window and of the status window
// beside it.
inline constexpr std::int32_t kBandTop = 160;
inline constexpr std::int32_t kBandHeight = 80;
inline constexpr std::int32_t kCommandWidth = 76;
inline constexpr std::int32_t kStatusWidth = 244;

}  // namespace corvalen::battle
