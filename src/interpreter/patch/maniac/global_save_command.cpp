// Maniac_ControlGlobalSave: opens, closes and writes "Save.lgs" and copies
// switches and variables between it and the game. Every interpreter works
// on the game state's one global save, so a parallel event's Save writes
// what the main interpreter copied in.
#include <cstddef>
#include <cstdint>

#include "interpreter/patch/maniac/command_args.hpp"
#include "interpreter/patch/maniac_commands.hpp"
#include "lcf/limits.hpp"
#include "runtime/patch/global_save.hpp"

namespace corvalen::interpreter {
namespace {

enum Operation : std::int32_t { Open = 0, Close, Save, SaveAndClose, CopyToGame, CopyFromGame };

struct CopyRun {
  std::int32_t game_id = 0;
  std::int32_t global_index = 0;
  std::int32_t count = 0;
};

// Global value i (1-based) of the chosen list; OFF or 0 outside it.
std::int32_t global_value(const runtime::GlobalSave& save, bool switches, std::int64_t i) {
  if (switches) return save.switch_on(i) ? 1 : 0;
  return save.variable(i);
}

void copy_to_game(maniac::CommandArgs& c, runtime::GlobalSave& save, bool switches, const CopyRun& run) {
  const auto cap = switches ? limits::kMaxSwitchId : limits::kMaxVariableId;
  const auto landing = maniac::landing_offsets(run.game_id, run.count, cap);
  c.interpreter.charge_range_work(landing.size());
  for (auto k = landing.begin; k < landing.end; ++k) {
    const auto id = static_cast<std::int32_t>(run.game_id + k);
    const auto value = global_value(save, switches, std::int64_t{run.global_index} + k);
    if (switches) {
      c.bridge.set_switch(id, value != 0);
    } else {
      c.bridge.set_variable(id, value);
    }
  }
}

// The lists grow to the highest index written, never past the game's own
// caps: an index beyond them could not be copied back.
void copy_from_game(maniac::CommandArgs& c, runtime::GlobalSave& save, bool switches, const CopyRun& run) {
  const auto cap = switches ? limits::kMaxSwitchId : limits::kMaxVariableId;
  const auto landing = maniac::landing_offsets(run.global_index, run.count, cap);
  c.interpreter.charge_range_work(landing.size());
  for (auto k = landing.begin; k < landing.end; ++k) {
    const auto game_id = std::int64_t{run.game_id} + k;
    const bool game_id_valid = game_id >= 1 && game_id <= cap;
    const auto global_id = std::int64_t{run.global_index} + k;
    if (switches) {
      save.set_switch(global_id, game_id_valid && c.bridge.switch_value(static_cast<std::int32_t>(game_id)));
    } else {
      save.set_variable(global_id, game_id_valid ? c.bridge.variable(static_cast<std::int32_t>(game_id)) : 0);
    }
  }
}

}  // namespace

namespace patch {

bool cmd_maniac_control_global_save(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                    BattleBridge&) {
  maniac::CommandArgs c{interpreter, command, bridge};
  if (!c.maniac_on()) return true;
  auto& save = bridge.global_save();
  const auto& files = bridge.filesystem();
  const auto log = maniac::bridge_log(bridge);
  const auto operation = c.p(0);
  switch (operation) {
    case Open: save.load_once(files, true, log); break;
    case Close: save.open = false; break;
    case Save: save.store(files, true, false, log); break;
    case SaveAndClose: save.store(files, true, true, log); break;
    case CopyToGame:
    case CopyFromGame: {
      save.load_once(files, true, log);
      const CopyRun run{c.packed(1, 0, 3), c.packed(1, 1, 4), c.packed(1, 2, 5)};
      const auto kind = c.p(2);
      if (kind == 0 || kind == 1) {
        if (operation == CopyToGame) {
          copy_to_game(c, save, kind == 0, run);
        } else {
          copy_from_game(c, save, kind == 0, run);
        }
      }
      if (operation == CopyToGame) bridge.set_map_refresh_needed(true);
      break;
    }
    default: break;
  }
  return true;
}

}  // namespace patch
}  // namespace corvalen::interpreter
