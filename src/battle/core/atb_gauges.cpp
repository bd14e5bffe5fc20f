// The active-time gauges of the 2003 battle: every battler that waits for
// its turn fills its gauge by the share its agility has of the battle's.
#include <algorithm>
#include <cmath>

#include "battle/core/battle_core.hpp"
#include "interpreter/state_bridge/game_state_bridge.hpp"
#include "lcf/arith.hpp"
#include "lcf/engine_flags.hpp"
#include "runtime/battle/atb_gauge.hpp"
#include "runtime/state/game_state.hpp"

namespace corvalen::battle {
namespace {

constexpr std::int32_t kManiacGaugeHook = 0;
// The updated English release slows a gauge less the emptier it is.
constexpr std::int32_t kCatchUpFlags =
    lcf::engine_flags::kRpg2003 | lcf::engine_flags::kUpdatedRelease | lcf::engine_flags::kEnglishRelease;

std::int64_t agility_of(const runtime::Battler& battler, const runtime::GameState& game) {
  return battler.agility(0, game.database, game.engine_limits);
}

// The battle's whole agility: every member on either side that is not
// hidden.
std::int64_t total_agility(runtime::GameState& game) {
  std::int64_t sum = 0;
  for (const Side side : {kTroopSide, kPartySide}) {
    for (const BattlerRef& ref : side_battlers(side, game)) {
      const auto battler = resolve(ref, game);
      if (battler && !battler->is_hidden()) sum += agility_of(*battler, game);
    }
  }
  return sum;
}

std::int32_t gauge_step(std::int64_t scaled_total, std::int64_t agility, std::int32_t gauge, std::int32_t flags) {
  const std::int64_t share = scaled_total / std::max<std::int64_t>(agility + 1, 1);
  const std::int64_t step = runtime::kAtbGaugeFull / std::max<std::int64_t>(share, 1);
  if ((flags & kCatchUpFlags) == kCatchUpFlags) {
    const double factor = std::max((275000.0 - gauge) / 55000.0, 1.0);
    return lcf::saturating_cast<std::int32_t>(std::nearbyint(static_cast<double>(step) * factor));
  }
  return lcf::saturating_cast<std::int32_t>(step);
}

}  // namespace

void BattleCore::update_atb_gauges(runtime::GameState& game) {
  const std::int64_t scaled_total = 100 * total_agility(game);
  if (scaled_total <= 0) return;
  const bool maniac = game.game_config.maniac.value > 0;
  for (const Side side : {kTroopSide, kPartySide}) {
    for (const BattlerRef& ref : side_battlers(side, game)) {
      if (state.pending_actions.contains(ref)) continue;
      auto battler = resolve(ref, game);
      if (!battler || !battler->exists() || (ref.is_actor() && !battler->can_act(game.database))) continue;
      const std::int32_t gauge = battler->battler_data().battle_value;
      const std::int32_t step = gauge_step(scaled_total, agility_of(*battler, game), gauge, game.engine_flags);
      if (maniac) {
        interpreter::GameStateBridge bridge(game);
        interpreter.run_maniac_battle_hook(kManiacGaugeHook, {side, hook_battler_index(ref, game), gauge, step, 0, 0},
                                           bridge, state);
        // The hook may have changed the list or the gauge.
        battler = resolve(ref, game);
        if (!battler) continue;
      }
      std::int32_t& value = battler->battler_data_mut().battle_value;
      value = std::clamp(lcf::saturating_add(value, step), 0, runtime::kAtbGaugeFull);
    }
  }
}

}  // namespace corvalen::battle
