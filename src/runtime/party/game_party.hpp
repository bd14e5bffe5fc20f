// The party of the running game: its members, the inventory, the gold,
// the counters and the timers. It is the save file's inventory record
// itself, so saving and loading copy it whole.
#pragma once

#include <cstdint>
#include <vector>

#include "lcf/save/save_actor.hpp"

namespace corvalen::lcf {
struct Database;
}

namespace corvalen::runtime {

class EngineLimits;
class GameRng;
class GameSwitches;
struct EffectContext;
struct GameActor;

using GameParty = lcf::SaveInventory;

// Members. `actors` is the game's actor list (actor id n at index n - 1).
// Adds an actor that exists and is not a member to a party of at most 3.
bool add_party_actor(GameParty& party, std::int32_t actor_id, const std::vector<GameActor>& actors);
// Removes the first occurrence; false when absent.
bool remove_party_actor(GameParty& party, std::int32_t actor_id);
// Some member is not hidden, has HP and does not hold the death state.
bool party_has_living_member(const GameParty& party, const std::vector<GameActor>& actors);
// The states any member holds, ascending, each once.
std::vector<std::int16_t> party_held_states(const GameParty& party, const std::vector<GameActor>& actors);

// One step's HP and SP effects of the members' states (the caller counts
// the step first). HP effects never kill. True when a member lost HP or SP.
bool apply_step_state_effects(GameParty& party, std::vector<GameActor>& actors, const lcf::Database& db,
                              const EngineLimits& limits, std::int32_t flags);

// Inventory.
std::uint8_t party_item_count(const GameParty& party, std::int32_t item_id);
// Held pieces plus the members' equipment slots holding the item.
std::int32_t party_item_count_including_equipped(const GameParty& party, std::int32_t item_id,
                                                 const std::vector<GameActor>& actors);
// The item's own cap, else the limit override, else the database's, else
// 99. A stored count never passes 255 whatever this says.
std::int32_t max_item_count(std::int32_t item_id, const lcf::Database& db, const EngineLimits& limits);
// Gains (delta above 0) or loses pieces; a loss restarts the uses.
void change_party_item_count(GameParty& party, std::int32_t item_id, std::int32_t delta, const lcf::Database& db,
                             const EngineLimits& limits);
// Spends one use of an item with limited uses; the last use takes a piece.
void consume_party_item(GameParty& party, std::int32_t item_id, const lcf::Database& db);

// Whether the item can be used now, by `actor` when given (none: judged
// by the item alone and the members who could use it).
bool is_item_usable(const GameParty& party, std::int32_t item_id, const GameActor* actor,
                    const std::vector<GameActor>& actors, bool in_battle, const lcf::Database& db, std::int32_t flags);
// The menu's item use on one member (`target_id`) or, unless `single`, on
// every member. A skill that reaches beyond one ally is cast by the
// strongest member able to act. True when the item had an effect and was
// spent.
bool use_party_item(GameParty& party, std::int32_t item_id, bool single, std::int32_t target_id,
                    std::vector<GameActor>& actors, bool in_battle, const EffectContext& ctx, GameRng& rng,
                    GameSwitches& switches);

// Equips a member's slot (1..5) from the inventory: the item worn before
// goes back, the new one is taken out, and a two-handed weapon takes the
// other hand off (back into the inventory too).
void change_party_equipment(GameParty& party, std::int32_t actor_id, std::int32_t slot, std::int32_t item_id,
                            std::vector<GameActor>& actors, const lcf::Database& db, const EngineLimits& limits,
                            std::int32_t flags);

// Gold, within 0 and the highest gold.
void gain_party_gold(GameParty& party, std::int32_t amount, const lcf::Database& db, const EngineLimits& limits);
void lose_party_gold(GameParty& party, std::int32_t amount, const lcf::Database& db, const EngineLimits& limits);

// The database's start party with nothing else.
void setup_new_game_party(GameParty& party, const lcf::Database& db, const std::vector<GameActor>& actors);
// The battle-test party: up to four of the database's test battlers, each
// test actor (added or not) with its equipment, level and full HP and SP.
void setup_battle_test_party(GameParty& party, const lcf::Database& db, std::vector<GameActor>& actors,
                             const EngineLimits& limits, std::int32_t flags);
// Takes a saved record, drops what is invalid and restores the item order.
void load_party_save(GameParty& party, const lcf::SaveInventory& saved, const lcf::Database& db,
                     const std::vector<GameActor>& actors);
// Drops members that name no actor and items that name no item.
void validate_party(GameParty& party, const lcf::Database& db, const std::vector<GameActor>& actors);

}  // namespace corvalen::runtime
