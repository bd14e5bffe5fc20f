// The state of one running stack of event command lists. An interpreter is
// a plain value inside its owner (the map scene, a battle) and holds no
// reference to the game: every operation that needs the game is handed the
// RuntimeBridge, and battle commands the BattleBridge.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "interpreter/core/execution_frame.hpp"
#include "interpreter/core/feature_overrides.hpp"
#include "interpreter/core/interpreter_request.hpp"
#include "interpreter/core/interpreter_snapshot.hpp"
#include "interpreter/core/key_input_config.hpp"
#include "interpreter/core/recent_commands.hpp"
#include "interpreter/patch/patch_states.hpp"
#include "lcf/database/enemy.hpp"
#include "lcf/log_sink.hpp"
#include "lcf/save/save_event_exec.hpp"

namespace corvalen::runtime {
class GameState;
}

namespace corvalen::interpreter {

class RuntimeBridge;
class BattleBridge;

inline constexpr std::size_t kMaxFrames = 1000;
// The event id that event commands use for "this event".
inline constexpr std::int32_t kThisEventId = 10005;
inline constexpr std::int32_t kCommandsPerUpdate = 10000;
// Work that grows with a range from game data (a range of variables summed
// or written, of switches, of pictures) costs one command of the update's
// budget per started run of this many ids, so a frame walks at most about
// 640,000 ids (well under a millisecond) whatever the ranges; a command
// within one run costs what any command does.
inline constexpr std::int64_t kIdsPerCommand = 64;
// No cap on the parameters `Interpreter::fetch_command` builds.
inline constexpr std::size_t kAllParameters = static_cast<std::size_t>(-1);

// The ids from max(first, 1) to min(last, cap): what a range walk over a
// store capped at `cap` visits; 0 for an empty range.
constexpr std::int64_t ids_in_range(std::int64_t first, std::int64_t last, std::int64_t cap) {
  const auto from = first < 1 ? 1 : first;
  const auto to = last < cap ? last : cap;
  return to < from ? 0 : to - from + 1;
}
// Recent commands shown in the interpreter's log messages.
inline constexpr std::size_t kRecentShown = 16;

// A push onto a full stack; carries the limit.
struct FrameLimitError {
  std::size_t limit = kMaxFrames;
};

struct InnWait {
  std::int32_t indent = 0;
  std::int32_t price = 0;
};

struct BattleWait {
  std::int32_t indent = 0;
  std::int32_t defeat_allowed = 0;
};

// Who acts while the battle looks for a troop page to start: nobody, an
// actor (by id) or a troop member (by index).
enum class BattlePageContext : std::uint8_t { None, Actor, Enemy };

// The values a Maniac battle hook hands to its common event's variables.
using BattleHookValues = std::array<std::int32_t, 6>;

class Interpreter {
 public:
  // A fresh, idle interpreter.
  explicit Interpreter(bool is_main);

  // A main battle interpreter owning the troop's pages.
  static Interpreter new_for_battle(std::vector<lcf::TroopPage> troop_pages);

  // --- Saved group ---
  // Saved with key_input_wait (below), which the save keeps in key fields
  // of its own.
  std::vector<ExecutionFrame> stack;
  std::string cext_string;
  std::vector<std::int32_t> cext_parameters;
  FeatureOverrides runtime_flags;
  std::int32_t wait_time = 0;
  bool show_message = false;
  bool abort_on_escape = false;
  bool wait_movement = false;
  bool wait_key_enter = false;
  bool cext_active = false;

  // --- Running group ---
  InterpreterRequest request;
  std::optional<std::int32_t> message_result_wait;
  std::optional<InnWait> inn_wait;
  std::optional<std::int32_t> shop_wait;
  std::optional<BattleWait> battle_wait;
  KeyInputConfig key_input_wait;
  // Commands run in this update, range work included (charge_range_work).
  std::int32_t commands_this_update = 0;
  // The part of commands_this_update that range work took.
  std::int32_t range_work_this_update = 0;

  // --- Battle group ---
  std::vector<lcf::TroopPage> troop_pages;
  std::vector<bool> troop_page_done;
  // Hook kind to (common event id, first variable id).
  std::map<std::int32_t, std::pair<std::int32_t, std::int32_t>> maniac_battle_hooks;
  std::int32_t target_index = 0;
  std::int32_t acting_actor_id = 0;
  bool context_set = false;
  bool forced_flee = false;
  std::unique_ptr<Interpreter> hook_interpreter;

  // --- Patch group ---
  DestinyState destiny;
  DynRpgRegistry dynrpg_plugins;

  // --- Diagnostic group ---
  RecentCommandRing recent_commands;
  // Saturates.
  std::uint64_t commands_executed = 0;
  // Unknown and unsupported codes met, by code.
  std::map<std::int32_t, std::uint64_t> unsupported_command_counts;

  // --- Identity ---
  bool is_main = false;
  bool is_battle = false;

  bool idle() const { return stack.empty(); }
  ExecutionFrame* top_frame() { return stack.empty() ? nullptr : &stack.back(); }
  const ExecutionFrame* top_frame() const { return stack.empty() ? nullptr : &stack.back(); }
  // The top frame's event id, 0 when idle.
  std::int32_t top_event_id() const;

  // Drops every frame and resets the saved group and the waits; keeps the
  // battle, patch and diagnostic groups and the identity.
  void clear();

  // Pushes a list to run from its first command at the next step of the
  // update loop. An empty list pushes nothing.
  std::expected<void, FrameLimitError> push_frame(RuntimeBridge& bridge, std::int32_t trigger, FrameKind kind,
                                                   CommandList commands, std::int32_t source_id,
                                                   std::int32_t page_id);
  std::expected<void, FrameLimitError> push_frame(RuntimeBridge& bridge, std::int32_t trigger, FrameKind kind,
                                                   lcf::EventCommandList commands, std::int32_t source_id,
                                                   std::int32_t page_id);

  // Turns 10005 (this event) into a real event id; other ids unchanged.
  std::optional<std::int32_t> resolve_this_event(RuntimeBridge& bridge, std::int32_t id) const;

  // The top frame's branch state at the indent (clamped to 0 ..
  // kMaxCommandIndent); resolves a waiting inn of that indent instead.
  // Both do nothing while idle.
  void set_branch_state(RuntimeBridge& bridge, std::int32_t indent, std::int32_t value);
  // Result 0 stays (pays, posts CallInn, state 0); any other state 1.
  void resolve_inn_choice(RuntimeBridge& bridge, std::int32_t indent, std::int32_t result, std::int32_t price);

  // `name` empty for a code not in the table.
  void record_recent_command(std::int32_t map_id, std::int32_t code, std::string_view name);
  std::string format_recent_commands(std::size_t count) const;

  // The feature test of every handler.
  bool feature_enabled(RuntimeBridge& bridge, PatchFeature feature) const {
    return runtime_flags.enabled(feature, bridge);
  }

  // One game frame: serves the waits, then runs commands until something
  // stops it. Afterwards the owner serves `request`.
  void update(RuntimeBridge& bridge, BattleBridge& battle, bool new_frame);

  // For the map scene while this (main) interpreter is idle: pushes the
  // first autorun common event that may run, else takes the first map
  // event waiting to start. True when either happened, even for an event
  // whose page has no commands (then nothing is pushed).
  bool start_triggered_event(runtime::GameState& state);

  // --- Saved form, scene results and the debug view ---
  // The saved group and the key-input wait as the save file keeps them;
  // the key fields' meaning depends on the engine (is_2003) and Maniac.
  lcf::SaveEventExecState to_save_state(bool is_2003, bool maniac) const;
  // Clears the interpreter, then takes the saved group over. The state is
  // untrusted: at most kMaxFrames frames are kept (the rest dropped with a
  // warning to `log`), indices are kept within their lists and branch and
  // loop data within the indent cap.
  void restore_save_state(lcf::SaveEventExecState state, bool is_2003, bool maniac, const lcf::LogSink& log = {});
  static void pack_key_input(const KeyInputConfig& config, lcf::SaveEventExecState& state, bool is_2003, bool maniac);
  static KeyInputConfig unpack_key_input(const lcf::SaveEventExecState& state, bool is_2003, bool maniac);
  // A closed shop's answer to the OpenShop waiting for it; nothing without
  // one.
  void apply_shop_result(bool transaction);
  // A closed battle's outcome (0 victory, 1 escape, 2 defeat, 3 none) to
  // the EnemyEncounter waiting for it; nothing without one.
  void apply_battle_result(RuntimeBridge& bridge, std::uint8_t outcome);
  InterpreterSnapshot debug_snapshot(std::uint64_t parallel_count) const;

  // --- Battle pages, hooks and context ---
  // While idle: starts the first troop page not run yet whose conditions
  // hold, trying only pages with a condition kind named in `mask`. The
  // page's 1-based number, or 0 when none started.
  std::int32_t start_battle_event_page(const lcf::TroopPageCondition::Flags& mask, BattlePageContext context,
                                       std::int32_t battler, RuntimeBridge& bridge, BattleBridge& battle);
  // Every condition the page sets holds; a page without any is false.
  static bool check_battle_page_conditions(const lcf::TroopPageCondition& condition, BattlePageContext context,
                                           std::int32_t battler, RuntimeBridge& bridge, BattleBridge& battle);
  // With Maniac on, runs the common event mapped to the hook kind on the
  // hook interpreter, its six variables set first; true when it ran.
  bool run_maniac_battle_hook(std::int32_t kind, const BattleHookValues& values, RuntimeBridge& bridge,
                              BattleBridge& battle);
  // What the battle is doing now, for ConditionalBranch_B: the targeted
  // troop member and the actor whose command is carried out.
  void set_battle_context(std::int32_t target, std::int32_t acting_actor);
  void clear_battle_context();

  // The actors a party command acts on: mode 0 the party in order, 1 the
  // actor `value`, 2 the actor in variable `value`; invalid ids give none.
  std::vector<std::int32_t> actor_targets(RuntimeBridge& bridge, std::int32_t mode, std::int32_t value) const;

  // Runs one command through the command table; the continue flag.
  bool execute_command(const lcf::EventCommandView& command, RuntimeBridge& bridge, BattleBridge& battle);

  // The effective command: a Maniac_CallCommand (with Maniac on) is
  // resolved into the command it builds; any other command is copied. At
  // most `max_parameters` parameters are built or copied: a search that
  // reads only a command's code, indent, text and first parameters asks for
  // those, so passing a call that would read thousands of variables costs
  // a few reads (building has no side effect to miss). Building parameters
  // from variables or operands is charged as range work. Only a fetch of
  // all parameters, for a call about to run, warns of an unsupported mode.
  lcf::EventCommand fetch_command(RuntimeBridge& bridge, lcf::EventCommandView command,
                                  std::size_t max_parameters = kAllParameters);

  // Charges a command's walk over `ids` ids against this update's budget:
  // one command more for each started kIdsPerCommand past the first. The
  // budget is never passed; once it is spent the update stops after the
  // running command.
  void charge_range_work(std::int64_t ids);

  // Operand modes: 0 the value, 1 the variable; with Maniac on 2 the
  // variable through a variable, 3 the switch (1 or 0), 4 the switch
  // through a variable; anything else -1.
  std::int32_t read_operand(RuntimeBridge& bridge, std::int32_t mode, std::int32_t value) const;
  // The mode is 4-bit field `field` of `mode_word`.
  std::int32_t read_packed_operand(RuntimeBridge& bridge, std::int32_t mode_word, std::int32_t field,
                                   std::int32_t value) const;
  // The 4-bit field `field` of a mode word (fields 0 .. 7, low bits first).
  static std::int32_t packed_mode(std::int32_t mode_word, std::int32_t field);

  // Enters the case when the top frame's branch state at the indent equals
  // the value's low byte (the state becomes unset), else skips to the next
  // command of `end_codes` at or above the indent.
  void enter_branch_case(RuntimeBridge& bridge, std::int32_t indent, std::int32_t value,
                         std::span<const std::int32_t> end_codes);
  // Moves the top frame to the next command after its index whose indent
  // is at most `indent` and whose code is in `codes`; none ends the frame.
  // A Maniac_CallCommand counts as the command it builds, so a built
  // EndBranch or EndLoop ends the skip.
  void skip_to_command(RuntimeBridge& bridge, std::int32_t indent, std::span<const std::int32_t> codes);
  // The top frame's branch state byte at the indent (clamped to 0 ..
  // kMaxCommandIndent), the list grown unset up to it. Not while idle.
  std::uint8_t& branch_state(std::int32_t indent);

  // Counts a command that is not (yet) carried out and warns about it
  // once per code and update.
  void note_unsupported(RuntimeBridge& bridge, std::int32_t code, std::string_view warning);
  // The same for a command that is accepted and only noted: `text` goes to
  // the debug log once per code and update.
  void note_ignored(RuntimeBridge& bridge, std::int32_t code, std::string_view text);
  // "[interp] " + text + "; recent(16): [...]" at warning level.
  void log_with_recent(RuntimeBridge& bridge, std::string_view text) const;

 private:
  bool run_loop(RuntimeBridge& bridge, BattleBridge& battle);
  // Counts one command (a command run or a frame ended); false once the
  // budget is spent.
  bool count_command();
  // A wait or state that stops the loop before the next command.
  bool waits_stop(RuntimeBridge& bridge);
  bool key_input_stops(RuntimeBridge& bridge);
  // Ends the top frame; false when the loop must stop.
  bool end_top_frame(RuntimeBridge& bridge, BattleBridge& battle);

  // Counts the code; true the first time in this update.
  bool count_unsupported(std::int32_t code);

  // Codes warned about in this update.
  std::vector<std::int32_t> warned_codes_;
};

}  // namespace corvalen::interpreter
