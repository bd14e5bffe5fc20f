/*
 * Computes two figures from the party's members without changing anything. Both look each member
 * id up in the actor list and pass over ids that find no actor.
 */
#include "runtime/party/party_status.hpp"

#include <algorithm>
#include <cmath>

#include "lcf/arith.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/battler_records/find_record.hpp"

namespace corvalen::runtime {

std::int32_t party_equipped_count(const GameParty& party, std::int32_t item_id, const std::vector<GameActor>& actors) {
  if (item_id < 0) return 0;
  std::int32_t count = 0;
  for (const std::int16_t member : party.party) {
    if (const GameActor* actor = find_record(actors, member)) {
      // One actor can add several to the count, one for each slot holding the id.
      count += static_cast<std::int32_t>(std::ranges::count(actor->saved.equipped, item_id));
    }
  }
  return count;
}

std::int32_t party_fatigue_percent(const GameParty& party, const std::vector<GameActor>& actors,
                                   const lcf::Database& db, const EngineLimits& limits, std::int32_t flags) {
  if (party.party.empty()) return 0;
  // Four members' sums of 32-bit values fit in 64 bits.
  std::int64_t hp = 0;
  std::int64_t sp = 0;
  std::int64_t max_hp = 0;
  std::int64_t max_sp = 0;
  for (const std::int16_t member : party.party) {
    const GameActor* actor = find_record(actors, member);
    if (actor == nullptr) continue;
    hp += actor->saved.current_hp;
    sp += actor->saved.current_sp;
    max_hp += actor->calc_max_hp(true, db, limits, flags);
    max_sp += actor->calc_max_sp(true, db, limits);
  }
  // Leaves before the division below, which has no other protection against a zero HP total.
  if (max_hp == 0) return 100;
  // HP 150 of 300 and SP 20 of 80 give (1.0 + 0.25) / 3 * 100 = 41.67, rounded to 42, so fatigue
  // is 58. The SP divisor is at least 1, so a party at full HP with no SP at all scores 67 and
  // fatigue 33.
  const double health = (2.0 * static_cast<double>(hp) / static_cast<double>(max_hp) +
                         static_cast<double>(sp) / static_cast<double>(std::max<std::int64_t>(max_sp, 1))) /
                        3.0 * 100.0;
  // Halves round to the even neighbour.
  const auto rounded = lcf::saturating_cast<std::int32_t>(std::nearbyint(health));
  return lcf::saturating_sub(100, rounded);
}

}  // namespace corvalen::runtime
