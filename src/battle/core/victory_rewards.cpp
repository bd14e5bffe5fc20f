// What a victory pays: EXP (with the EXPlus bonus per party position),
// gold and the dropped items, and the lines that say so.
#include <limits>

#include "battle/core/battle_core.hpp"
#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battle/game_troop.hpp"
#include "runtime/config.hpp"
#include "runtime/messages/battle_texts.hpp"
#include "runtime/party/game_party.hpp"
#include "runtime/state/message_context.hpp"
#include "runtime/values/game_variables.hpp"

namespace corvalen::battle {
namespace {

// Ids count from 1, so id 1 is actors[0]; 0, a negative id or one past the table gives null, which
// the callers skip.
runtime::GameActor* member_actor(std::int16_t id, const runtime::GameParts& game) {
  if (id < 1 || static_cast<std::size_t>(id) > game.actors.size()) return nullptr;
  return &game.actors[static_cast<std::size_t>(id) - 1];
}

// Party ids without an actor are left out of both the sum and the count. The division drops the
// fraction: levels 10, 11 and 11 give 10.
std::int32_t average_party_level(const runtime::GameParts& game) {
  std::int64_t sum = 0;
  std::int64_t count = 0;
  for (const std::int16_t id : game.party.party) {
    if (const runtime::GameActor* actor = member_actor(id, game)) {
      sum += actor->saved.level;
      ++count;
    }
  }
  return count == 0 ? 0 : static_cast<std::int32_t>(sum / count);
}

// The EXP of party position `position`: with EXPlus, each position has a
// bonus percentage in its own variable.
std::int32_t exp_gain(std::int32_t exp, std::size_t position, const runtime::GameParts& game) {
  // With the option at 10, position 2 reads variable 12; if that holds 50, 200 EXP becomes 200 *
  // 150 / 100 = 300. An option below 1 leaves the EXP as it is.
  const std::int32_t boost_variable = game.game_config.explus_var_exp_boost.value;
  if (boost_variable < 1) return exp;
  const std::int64_t id = static_cast<std::int64_t>(boost_variable) + static_cast<std::int64_t>(position);
  // The id is summed in 64 bits, so one past the 32-bit range gives no bonus instead of wrapping
  // round to another variable.
  const std::int64_t bonus =
      id <= std::numeric_limits<std::int32_t>::max() ? game.variables.get(static_cast<std::int32_t>(id)) : 0;
  return lcf::saturating_cast<std::int32_t>(static_cast<std::int64_t>(exp) * (bonus + 100) / 100);
}

}  // namespace

std::vector<std::string> BattleCore::grant_victory_rewards(const runtime::GameParts& game) {
  // The level factor is taken before any EXP is paid, so level-ups from this victory don't change
  // its rewards.
  const runtime::RewardScaling scaling{.settings = &game.game_config,
                                       .switches = &game.switches,
                                       .variables = &game.variables,
                                       .level_factor = average_party_level(game)};
  const std::int32_t exp = game.troop.exp_reward(game.database, scaling);
  const std::int32_t gold = game.troop.gold_reward(game.database, scaling);
  // Rolled once and kept for both the item lines and the handing out below; a second roll could
  // give other items than the lines name.
  const std::vector<std::int32_t> drops = game.troop.roll_item_drops(game.database, game.rng, scaling);

  std::vector<std::string> lines;
  runtime::push_message_line(lines, game.database.terms.victory, nullptr);
  const runtime::TermContext terms = game.term_context();
  if (exp > 0) runtime::push_message_line(lines, runtime::format_exp_received_message(terms, exp), nullptr);
  if (gold > 0) runtime::push_message_line(lines, runtime::format_gold_received_message(terms, gold), nullptr);
  for (const std::int32_t item_id : drops) {
    const auto index = static_cast<std::size_t>(std::max(item_id - 1, 0));
    const lcf::Item* item = index < game.database.items.size() ? &game.database.items[index] : nullptr;
    runtime::push_message_line(lines, runtime::format_item_received_message(terms, item), nullptr);
  }

  const runtime::ActorMessages messages{.lines = &lines, .terms = &terms};
  // A copy, so the walk and its positions hold even if the party list changes meanwhile.
  const std::vector<std::int16_t> party = game.party.party;
  for (std::size_t position = 0; position < party.size(); ++position) {
    runtime::GameActor* actor = member_actor(party[position], game);
    if (actor == nullptr) continue;
    const runtime::Battler battler(*actor);
    // A member at 0 HP or with state 1 gets nothing but still takes up a position, so the bonus
    // variables of those behind don't shift.
    if (battler.hp() <= 0 || battler.has_state(1)) continue;
    // change_exp is passed the new total, not the gain, and the sum saturates rather than
    // overflowing.
    actor->change_exp(lcf::saturating_add(actor->saved.exp, exp_gain(exp, position, game)), messages, game.database,
                      game.engine_limits, game.engine_flags);
  }
  runtime::gain_party_gold(game.party, gold, game.database, game.engine_limits);
  for (const std::int32_t item_id : drops)
    runtime::change_party_item_count(game.party, item_id, 1, game.database, game.engine_limits);

  // back() needs a line to exist, so the result has at least one, and its last ends in a form
  // feed.
  if (lines.empty()) lines.emplace_back();
  lines.back().push_back('\f');
  return lines;
}

}  // namespace corvalen::battle
