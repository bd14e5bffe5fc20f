// What the party's members add up to: the equipment they wear and how worn
// out they are. Members that name no actor are left out.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/party/game_party.hpp"

namespace corvalen::runtime {

// The members' equipment slots that hold `item_id` (0 counts empty slots);
// 0 for a negative id. Ids are compared whole: 65536 is not item 0.
std::int32_t party_equipped_count(const GameParty& party, std::int32_t item_id, const std::vector<GameActor>& actors);

// 0 for a fresh party, up to 100 for one out of HP and SP: HP weighs twice
// as much as SP. 0 for an empty party, 100 when the members' maximum HP
// adds up to 0.
std::int32_t party_fatigue_percent(const GameParty& party, const std::vector<GameActor>& actors,
                                   const lcf::Database& db, const EngineLimits& limits, std::int32_t flags);

}  // namespace corvalen::runtime
