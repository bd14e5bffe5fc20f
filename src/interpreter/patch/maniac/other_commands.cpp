// The remaining Maniac commands: the mouse, battle hooks, the active-time
// gauge, the battle's party commands, variable arrays, raw keys, rewriting
// map tiles, game options, a command built at run time, and four commands
// that are accepted and only noted.
#include <array>
#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "interpreter/bridge/battle_bridge.hpp"
#include "interpreter/patch/maniac/command_args.hpp"
#include "interpreter/patch/maniac_commands.hpp"
#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "lcf/limits.hpp"

namespace corvalen::interpreter {
namespace {

using maniac::CommandArgs;

// The hook kinds a battle fires (0 to 4).
constexpr std::uint32_t kMaxHookKind = 4;

// `kind` decides how `target` is read: an actor id from 1, a 0-based party position or a 0-based
// troop index. The kinds for the whole party and the whole troop ignore it. A target out of range
// changes nothing.
void change_atb_of(CommandArgs& c, std::int32_t kind, std::int32_t target, std::int32_t operation,
                   std::int32_t amount, bool percent) {
  auto& bridge = c.bridge;
  switch (kind) {
    case 0:
      if (target >= 1) bridge.change_actor_atb(target, operation, amount, percent);
      break;
    case 1: {
      const auto party = bridge.party_member_ids();
      // The position is turned into an actor id, because the bridge changes gauges by actor.
      if (target >= 0 && static_cast<std::size_t>(target) < party.size())
        bridge.change_actor_atb(party[static_cast<std::size_t>(target)], operation, amount, percent);
      break;
    }
    case 2:
      for (const auto actor : bridge.party_member_ids()) bridge.change_actor_atb(actor, operation, amount, percent);
      break;
    case 3:
      // The target is the 0-based troop index, so the first member can be
      // named too.
      if (target >= 0) bridge.change_enemy_atb(target, operation, amount, percent);
      break;
    case 4:
      for (std::int32_t index = 0; index < bridge.troop_size(); ++index)
        bridge.change_enemy_atb(index, operation, amount, percent);
      break;
    default: break;
  }
}

// The party commands that parameter 1's bits leave: fight, auto and escape
// unless their bit is set, win and lose when theirs is.
std::vector<std::int16_t> party_commands(std::int32_t bits) {
  std::vector<std::int16_t> kinds;
  for (std::int16_t kind = 0; kind < 5; ++kind) {
    const bool bit = ((bits >> kind) & 1) != 0;
    // The first three bits remove a command and the last two add one. Bits 0 give kinds 0, 1 and
    // 2; bits 10 (binary 01010) drop 1 and add 3, giving 0, 2 and 3. The kinds stay in ascending
    // order.
    if (kind < 3 ? !bit : bit) kinds.push_back(kind);
  }
  return kinds;
}

void rewrite_map(CommandArgs& c) {
  // This is the tile id itself, or the number of the first variable to read ids from when p(1) is
  // not 0.
  const auto tile = c.packed(0, 0, 3);
  const auto x = c.packed(0, 1, 4);
  const auto y = c.packed(0, 2, 5);
  const auto width = c.packed(0, 3, 6);
  const auto height = c.packed(0, 4, 7);
  // Width and height must be positive before they are used as run lengths.
  if (width <= 0 || height <= 0) return;
  const bool upper = c.p(2) != 0;
  const bool from_variables = c.p(1) != 0;
  // Only the cells of the map are visited: the tile operation ignores the
  // others, and the rectangle may ask for 2^62 of them.
  const auto columns = maniac::landing_offsets(std::int64_t{x} + 1, width, c.bridge.map_width());
  // landing_offsets() counts ids from 1 and map cells start at 0, hence the + 1 in both calls.
  // With y = -2 and height 5, the offsets 2 to 4 land, which are rows 0 to 2.
  const auto rows = maniac::landing_offsets(std::int64_t{y} + 1, height, c.bridge.map_height());
  // The charge covers the cells on the map, not the area that was asked for.
  c.interpreter.charge_range_work(columns.size() * rows.size());
  for (auto r = rows.begin; r < rows.end; ++r) {
    for (auto col = columns.begin; col < columns.end; ++col) {
      std::int32_t id = tile;
      if (from_variables) {
        // The variables are laid out by the full width asked for, so clipping does not shift them.
        // From variable 100 with width 5, row 1 and column 2 read variable 107. The sum is taken
        // in 64 bits and checked before it is narrowed.
        const auto variable = std::int64_t{tile} + r * width + col;
        // A cell whose variable is out of range is set to tile 0; it is not skipped.
        id = variable >= 1 && variable <= limits::kMaxVariableId ? c.bridge.variable(static_cast<std::int32_t>(variable))
                                                                  : 0;
      }
      // The id is cut to its low 16 bits and read as signed: 65535 becomes -1 and 70000 becomes
      // 4464.
      c.bridge.set_tile(upper, static_cast<std::int32_t>(x + col), static_cast<std::int32_t>(y + r),
                        static_cast<std::int16_t>(static_cast<std::uint16_t>(id)));
    }
  }
}

void set_game_option(CommandArgs& c) {
  auto& bridge = c.bridge;
  // Kept as a lambda because options 3 and 5 take p(2) as a plain number, without the operand mode
  // in p(0).
  const auto value = [&] { return c.operand(c.p(0), c.p(2)); };
  switch (c.p(1)) {
    // The sense is inverted: a value of 0 turns the pause on, and other values turn it off.
    case 0: bridge.set_pause_when_focus_lost(value() == 0); break;
    case 1: {
      const auto limit = value();
      // A limit of 0 or below keeps the present one, while the flags that follow are still
      // handled.
      if (limit > 0) bridge.set_fps_limit(limit);
      const auto bits = c.p(3);
      // Of the two low bits, 1 clears the flag and 2 sets it; 0 and 3 leave it as it was. The flag
      // from bit 4 has no such neutral value and is written on each call.
      if ((bits & 3) == 1) bridge.set_fps_option_flag(false);
      if ((bits & 3) == 2) bridge.set_fps_option_flag(true);
      bridge.set_game_option_1_flag(((bits >> 4) & 1) != 0);
      break;
    }
    case 3: {
      constexpr std::array<std::int32_t, 3> kSpeeds = {20, 33, 50};
      const auto choice = c.p(2);
      // Choices 1, 2 and 3 give 20, 33 and 50; another choice gives 100, and the range test keeps
      // the index within the table.
      bridge.set_game_speed(choice >= 1 && choice <= 3 ? kSpeeds[static_cast<std::size_t>(choice - 1)] : 100);
      break;
    }
    case 4: bridge.set_game_option_4_flag(value() == 0); break;
    case 5: bridge.set_game_option_5_value(c.p(2)); break;
    case 7: bridge.set_game_option_7_values(value(), c.operand(c.p(0), c.p(3))); break;
    default: break;
  }
}

// The commands a built command runs in place, in the caller's frame.
bool runs_in_place(std::int32_t code) {
  // Labels, jumps and loops work on the list of the frame they run in. In a pushed frame they
  // would find just the one built command, so they have to run in the caller's.
  switch (static_cast<CommandKind>(code)) {
    case CommandKind::Label:
    case CommandKind::JumpToLabel:
    case CommandKind::Loop:
    case CommandKind::BreakLoop:
    case CommandKind::EndEventProcessing:
    case CommandKind::EraseEvent:
    case CommandKind::EndLoop: return true;
    default: return false;
  }
}

bool note_logged_command(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                         std::string_view name) {
  if (!interpreter.feature_enabled(bridge, PatchFeature::Maniac)) return true;
  // The parameters are counted for the note but not evaluated. With the patch off, even the note
  // is left out.
  interpreter.note_ignored(bridge, command.code, fmt::format("{} ({} params)", name, command.parameters.size()));
  return true;
}

}  // namespace

namespace patch {

bool cmd_maniac_get_mouse_position(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                   BattleBridge&) {
  CommandArgs c{interpreter, command, bridge};
  if (!c.maniac_on()) return true;
  const auto at = bridge.mouse_position();
  bridge.set_variable(c.p(0), at.x);
  bridge.set_variable(c.p(1), at.y);
  // The refresh is requested after both coordinates are stored, so it follows the new values.
  bridge.set_map_refresh_needed(true);
  return true;
}

bool cmd_maniac_control_battle(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                               BattleBridge&) {
  CommandArgs c{interpreter, command, bridge};
  if (!c.maniac_on()) return true;
  const auto kind = c.p(0);
  // The cast turns a negative kind into a large number (-1 becomes 4294967295), so one comparison
  // rejects both ends before the kind is used as an index.
  if (static_cast<std::uint32_t>(kind) > kMaxHookKind) return true;
  // The entry replaces the earlier hook of the same kind. The operand is evaluated now, so later
  // changes to its variable do not reach the stored hook.
  interpreter.maniac_battle_hooks[kind] = {c.operand(c.p(1), c.p(2)), c.p(3)};
  return true;
}

bool cmd_maniac_control_atb_gauge(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                  BattleBridge&) {
  CommandArgs c{interpreter, command, bridge};
  if (!c.maniac_on()) return true;
  // Target and amount each come as a mode and value pair, p(1) with p(2) and p(5) with p(6). The
  // amount is a percentage just when p(4) is exactly 1.
  change_atb_of(c, c.p(0), c.operand(c.p(1), c.p(2)), c.p(3), c.operand(c.p(5), c.p(6)), c.p(4) == 1);
  return true;
}

bool cmd_maniac_change_battle_command_ex(Interpreter& interpreter, const lcf::EventCommandView& command,
                                         RuntimeBridge& bridge, BattleBridge& battle) {
  CommandArgs c{interpreter, command, bridge};
  if (!c.maniac_on()) return true;
  // The changes go into the database itself. The command list is replaced as a whole, so bits from
  // an earlier call do not add up with these.
  auto& database = bridge.database_mut();
  database.battlecommands.cext_disable_row_feature = c.p(0) != 0;
  database.system.corvalen_battle_options = party_commands(c.p(1));
  // The battle flag is set with or without a runtime state; the branch just picks the call that
  // does not need one.
  if (auto* state = bridge.runtime_state_mut()) {
    battle.set_battle_flag(*state);
  } else {
    battle.set_battle_flag_without_state();
  }
  return true;
}

bool cmd_maniac_control_var_array(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                  BattleBridge&) {
  CommandArgs c{interpreter, command, bridge};
  if (!c.maniac_on()) return true;
  // The mode word is parameter 1 here, as parameter 0 holds the operation.
  const auto first = c.packed(1, 0, 2);
  const auto count = c.packed(1, 1, 3);
  const auto operand = c.packed(1, 2, 4);
  if (first < 1 || count < 1) return true;
  // `last` is inclusive: first 10 and count 5 end at 14. The addition saturates, so a huge count
  // cannot wrap to a negative id.
  const auto last = lcf::saturating_add(first, count - 1);
  // The charge counts ids up to the variable limit, though `last` itself is passed on uncapped.
  interpreter.charge_range_work(ids_in_range(first, last, limits::kMaxVariableId));
  bridge.apply_variable_array_op(c.p(0), first, last, operand);
  bridge.set_map_refresh_needed(true);
  return true;
}

bool cmd_maniac_key_input_proc_ex(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                  BattleBridge&) {
  CommandArgs c{interpreter, command, bridge};
  if (!c.maniac_on()) return true;
  const auto operation = c.p(0);
  const auto first = c.p(1);
  // Operations 0 and 1 do the same: key i of the snapshot goes to variable first + i.
  if (operation == 0 || operation == 1) {
    const auto keys = bridge.key_states_snapshot();
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // Each id is formed in 64 bits and checked by itself, so a run that starts below 1 or passes
      // the limit still stores the keys that fit.
      const auto id = std::int64_t{first} + static_cast<std::int64_t>(i);
      if (id >= 1 && id <= limits::kMaxVariableId) bridge.set_variable(static_cast<std::int32_t>(id), keys[i]);
    }
  } else if (operation == 2) {
    bridge.set_variable(first, bridge.raw_key_state(c.operand(c.p(2), c.p(3))) ? 1 : 0);
  }
  // This is reached for unknown operations too, which request the refresh without writing a
  // variable.
  bridge.set_map_refresh_needed(true);
  return true;
}

bool cmd_maniac_rewrite_map(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                            BattleBridge&) {
  CommandArgs c{interpreter, command, bridge};
  if (c.maniac_on()) rewrite_map(c);
  return true;
}

bool cmd_maniac_set_game_option(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                BattleBridge&) {
  CommandArgs c{interpreter, command, bridge};
  if (c.maniac_on()) set_game_option(c);
  return true;
}

bool cmd_maniac_call_command(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                             BattleBridge& battle) {
  if (!interpreter.feature_enabled(bridge, PatchFeature::Maniac)) return true;
  auto built = interpreter.fetch_command(bridge, command);
  // The result of the command run in place is handed back as this handler's own, whereas a pushed
  // command always yields true.
  if (runs_in_place(built.code)) return interpreter.execute_command(built, bridge, battle);
  // The built command becomes the sole entry of a new list, so it must sit at the outermost level.
  // The list takes ownership of it by move, so `built` must not be read after the push.
  built.indent = 0;
  // A push refused at the frame limit drops the command.
  (void)interpreter.push_frame(bridge, triggers::kCallCommand, FrameKind::Generated,
                               lcf::EventCommandList{std::move(built)}, interpreter.top_event_id(), 0);
  return true;
}

// This handler and the three after it change no game state themselves and differ just in the name
// they note.
bool cmd_maniac_add_move_route(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                               BattleBridge&) {
  return note_logged_command(interpreter, command, bridge, "Maniac_AddMoveRoute");
}

bool cmd_maniac_edit_tile(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                          BattleBridge&) {
  return note_logged_command(interpreter, command, bridge, "Maniac_EditTile");
}

bool cmd_maniac_control_text_processing(Interpreter& interpreter, const lcf::EventCommandView& command,
                                        RuntimeBridge& bridge, BattleBridge&) {
  return note_logged_command(interpreter, command, bridge, "Maniac_ControlTextProcessing");
}

bool cmd_maniac_zoom(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                     BattleBridge&) {
  return note_logged_command(interpreter, command, bridge, "Maniac_Zoom");
}

}  // namespace patch
}  // namespace corvalen::interpreter
