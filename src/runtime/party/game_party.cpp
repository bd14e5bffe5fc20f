/*
 * Changes the party: its members, items, equipment and gold, and the effects its members' states
 * have on map steps. The inventory is three parallel lists (ids, counts, uses) in ascending id
 * order; an entry is found by bisecting the ids, and its index then serves all three, so
 * insertions and removals must touch them together. Equipment changes move items between an actor
 * and those lists through change_party_item_count. Saved data has to come in through
 * load_party_save, which evens out and sorts the lists the other functions rely on.
 */
#include "runtime/party/game_party.hpp"

#include <algorithm>
#include <numeric>
#include <optional>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battler_records/find_record.hpp"
#include "runtime/battler_records/state_list.hpp"
#include "runtime/party/party_status.hpp"

namespace corvalen::runtime {

namespace {

// Gives read access only. Functions that change an actor call this first and then index the vector
// with id - 1, so the actor with id n has to sit at index n - 1.
const GameActor* find_actor(const std::vector<GameActor>& actors, std::int32_t id) { return find_record(actors, id); }

const lcf::Item* find_item(const lcf::Database& db, std::int32_t id) { return find_record(db.items, id); }

// The entry of a held item, by bisection of the sorted ids.
std::optional<std::size_t> find_entry(const GameParty& party, std::int32_t item_id) {
  const auto place = std::lower_bound(party.item_ids.begin(), party.item_ids.end(), item_id,
                                      [](std::int16_t held, std::int32_t id) { return held < id; });
  // The comparison is made in 32 bits, so an id too large for the 16-bit list is simply not found,
  // instead of being cut down to some other item's id.
  if (place == party.item_ids.end() || *place != item_id) return std::nullopt;
  return static_cast<std::size_t>(place - party.item_ids.begin());
}

// The index must be valid for item_ids; the other two lists are checked because validate_party
// calls this before a loaded save's lists are cut to one length.
void erase_entry(GameParty& party, std::size_t index) {
  const auto at = static_cast<std::ptrdiff_t>(index);
  party.item_ids.erase(party.item_ids.begin() + at);
  if (index < party.item_counts.size()) party.item_counts.erase(party.item_counts.begin() + at);
  if (index < party.item_usage.size()) party.item_usage.erase(party.item_usage.begin() + at);
}

std::int32_t highest_gold(const lcf::Database& db, const EngineLimits& limits) {
  return resolve_limit(LimitKind::Gold, limits, db.system, 0);
}

}  // namespace

// The party holds at most four members, each once. An unknown actor, a full party or a repeated id
// returns false and changes nothing.
bool add_party_actor(GameParty& party, std::int32_t actor_id, const std::vector<GameActor>& actors) {
  if (find_actor(actors, actor_id) == nullptr || party.party.size() > 3) return false;
  if (std::find(party.party.begin(), party.party.end(), actor_id) != party.party.end()) return false;
  party.party.push_back(static_cast<std::int16_t>(actor_id));
  return true;
}

// The members behind the removed one move up, keeping their order.
bool remove_party_actor(GameParty& party, std::int32_t actor_id) {
  const auto place = std::find(party.party.begin(), party.party.end(), actor_id);
  if (place == party.party.end()) return false;
  party.party.erase(place);
  return true;
}

// A member counts only when not hidden, with HP above 0 and without the death state. An empty
// party gives false.
bool party_has_living_member(const GameParty& party, const std::vector<GameActor>& actors) {
  return std::any_of(party.party.begin(), party.party.end(), [&](std::int16_t id) {
    const GameActor* actor = find_actor(actors, id);
    return actor != nullptr && !actor->battler.hidden && actor->saved.current_hp > 0 &&
           !holds_state(actor->saved.status, kDeathState);
  });
}

std::vector<std::int16_t> party_held_states(const GameParty& party, const std::vector<GameActor>& actors) {
  std::vector<std::int16_t> ids;
  for (std::int16_t member : party.party) {
    const GameActor* actor = find_actor(actors, member);
    if (actor == nullptr) continue;
    const StateList& states = actor->saved.status;
    for (std::size_t index = 0; index < states.size(); ++index) {
      // Index n of a status list belongs to state n + 1, and a value above 0 means the state is
      // held.
      if (states[index] > 0) ids.push_back(static_cast<std::int16_t>(index + 1));
    }
  }
  std::sort(ids.begin(), ids.end());
  // A state shared by several members is kept once, since apply_step_state_effects already visits
  // all its holders for each id. Without this their HP and SP would change several times in one
  // step.
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  return ids;
}

// Works state by state over a list taken at the start, so a state inflicted on the way adds no
// effect of its own in this step. The result tells whether a loss of HP or SP came due.
bool apply_step_state_effects(GameParty& party, std::vector<GameActor>& actors, const lcf::Database& db,
                              const EngineLimits& limits, std::int32_t flags) {
  bool lost = false;
  const auto due = [&](std::int32_t steps, std::int32_t value) {
    // The test of steps comes first and keeps the modulo from dividing by zero. An interval of 3
    // is due at 3, 6 and 9 party steps.
    return steps > 0 && value > 0 && party.steps % steps == 0;
  };
  for (std::int16_t id : party_held_states(party, actors)) {
    const lcf::State* state = find_record(db.states, id);
    if (state == nullptr) continue;
    // Type 0 takes the value away and type 1 adds it; any other type has no effect.
    const bool hp_due = due(state->hp_change_map_steps, state->hp_change_map_val) &&
                        (state->hp_change_type == 0 || state->hp_change_type == 1);
    const bool sp_due = due(state->sp_change_map_steps, state->sp_change_map_val) &&
                        (state->sp_change_type == 0 || state->sp_change_type == 1);
    // Decided from the state alone, so it is true even when the only holder is already at 1 HP and
    // loses nothing.
    lost = lost || (hp_due && state->hp_change_type == 0) || (sp_due && state->sp_change_type == 0);
    for (std::int16_t member : party.party) {
      if (find_actor(actors, member) == nullptr) continue;
      GameActor& actor = actors[static_cast<std::size_t>(member - 1)];
      lcf::SaveActor& saved = actor.saved;
      // Checked for each member at this point because an earlier state in the list may have
      // changed this one's status through inflict_state.
      if (!holds_state(saved.status, id)) continue;
      if (hp_due && saved.current_hp > 0 && !holds_state(saved.status, kDeathState)) {
        const std::int32_t change = state->hp_change_type == 1 ? state->hp_change_map_val : -state->hp_change_map_val;
        const std::int32_t max_hp = actor.calc_max_hp(true, db, limits, flags);
        // A step never takes the last hit point: 3 HP with a change of -5 goes to -2 and is raised
        // to 1. The maximum is applied last and wins over that floor, so a maximum of 0 leaves 0
        // HP, the case the next line turns into the death state. std::clamp would be undefined
        // with a maximum below 1.
        saved.current_hp = std::min(std::max(lcf::saturating_add(saved.current_hp, change), 1), max_hp);
        if (max_hp <= 0) actor.inflict_state(kDeathState, true, db, flags);
      }
      if (sp_due) {
        const std::int32_t change = state->sp_change_type == 1 ? state->sp_change_map_val : -state->sp_change_map_val;
        // SP, unlike HP, may fall to 0: 4 SP with a change of -10 leaves 0.
        saved.current_sp =
            std::clamp(lcf::saturating_add(saved.current_sp, change), 0, actor.calc_max_sp(true, db, limits));
      }
    }
  }
  return lost;
}

std::uint8_t party_item_count(const GameParty& party, std::int32_t item_id) {
  const auto entry = find_entry(party, item_id);
  return entry && *entry < party.item_counts.size() ? party.item_counts[*entry] : 0;
}

// The sum is wider than a single count because held and worn items together can pass 255.
std::int32_t party_item_count_including_equipped(const GameParty& party, std::int32_t item_id,
                                                 const std::vector<GameActor>& actors) {
  return party_item_count(party, item_id) + party_equipped_count(party, item_id, actors);
}

std::int32_t max_item_count(std::int32_t item_id, const lcf::Database& db, const EngineLimits& limits) {
  // An item's own limit takes precedence over the general one; -1 marks an item without its own.
  if (const lcf::Item* item = find_item(db, item_id); item != nullptr && item->cext_max_count != -1) {
    return item->cext_max_count;
  }
  return resolve_limit(LimitKind::ItemCount, limits, db.system, 0);
}

void change_party_item_count(GameParty& party, std::int32_t item_id, std::int32_t delta, const lcf::Database& db,
                             const EngineLimits& limits) {
  if (find_item(db, item_id) == nullptr) return;
  // Counts are stored in one byte, so a higher limit is cut to 255. With a limit of 99 and 95
  // held, gaining 10 stores 99 and the rest is lost.
  const std::int32_t cap = std::min(max_item_count(item_id, db, limits), 255);
  if (const auto entry = find_entry(party, item_id)) {
    const std::int32_t held = *entry < party.item_counts.size() ? party.item_counts[*entry] : 0;
    const std::int32_t wanted = lcf::saturating_add(held, delta);
    // Taking more than is held removes the entry and leaves no debt: 2 held with a delta of -5
    // ends as not held.
    if (wanted <= 0) {
      erase_entry(party, *entry);
      return;
    }
    if (*entry < party.item_counts.size()) {
      party.item_counts[*entry] = static_cast<std::uint8_t>(std::clamp(std::min(wanted, cap), 0, 255));
    }
    // Taking items away also forgets the uses counted so far; a gain leaves them as they are.
    if (delta < 0 && *entry < party.item_usage.size()) party.item_usage[*entry] = 0;
    return;
  }
  if (delta <= 0) return;
  // Inserting at the first id not below the new one keeps the ids sorted, which find_entry depends
  // on.
  const auto place = std::lower_bound(party.item_ids.begin(), party.item_ids.end(), item_id,
                                      [](std::int16_t held, std::int32_t id) { return held < id; });
  // The offset is taken before the insertion, which may invalidate the iterator. It serves the
  // other two lists as well, so they must be at least this long.
  const auto at = place - party.item_ids.begin();
  party.item_ids.insert(place, static_cast<std::int16_t>(item_id));
  party.item_counts.insert(party.item_counts.begin() + at,
                           static_cast<std::uint8_t>(std::clamp(std::min(delta, cap), 0, 255)));
  party.item_usage.insert(party.item_usage.begin() + at, 0);
}

// Counts one use and takes an item away once its uses are spent. With uses = 3 and 2 held, the
// third call leaves 1 held and a usage of 0, and the sixth removes the entry.
void consume_party_item(GameParty& party, std::int32_t item_id, const lcf::Database& db) {
  const lcf::Item* item = find_item(db, item_id);
  // Items of type 5 or below, and items whose uses are 0, are never used up here.
  if (item == nullptr || item->type <= 5 || item->uses == 0) return;
  const auto entry = find_entry(party, item_id);
  if (!entry || *entry >= party.item_counts.size() || *entry >= party.item_usage.size()) return;
  std::uint8_t& usage = party.item_usage[*entry];
  if (usage < 255) ++usage;
  if (usage != item->uses) return;
  if (party.item_counts[*entry] <= 1) {
    // usage refers into a list that this call erases from, so it must not be touched afterwards.
    erase_entry(party, *entry);
    return;
  }
  --party.item_counts[*entry];
  usage = 0;
}

namespace {

// Slot 1 holds a weapon and slot 2 a weapon or shield, and one of them
// needs both hands.
bool hands_clash(const GameActor& actor, const lcf::Database& db) {
  const std::vector<std::int16_t>& equipped = actor.saved.equipped;
  if (equipped.size() < 2) return false;
  const lcf::Item* first = find_item(db, equipped[0]);
  const lcf::Item* second = find_item(db, equipped[1]);
  if (first == nullptr || first->type != 1 || second == nullptr || (second->type != 1 && second->type != 2)) {
    return false;
  }
  // A shield clashes only with a two-handed weapon in slot 1; its own two_handed flag is not read.
  // Two one-handed weapons can be worn together.
  return first->two_handed || (second->type == 1 && second->two_handed);
}

}  // namespace

void change_party_equipment(GameParty& party, std::int32_t actor_id, std::int32_t slot, std::int32_t item_id,
                            std::vector<GameActor>& actors, const lcf::Database& db, const EngineLimits& limits,
                            std::int32_t flags) {
  if (find_actor(actors, actor_id) == nullptr) return;
  GameActor& actor = actors[static_cast<std::size_t>(actor_id - 1)];
  // Item 0 empties the slot and needs no permission check. A refused item returns before anything
  // has changed.
  if (item_id != 0 && !actor.is_item_allowed(item_id, db, flags)) return;
  const std::int32_t old = actor.set_equipment(slot, item_id, db, limits, flags);
  // A slot the actor does not have takes nothing out of the inventory.
  if (old < 0) return;
  // The old item goes back before the new one is taken. Equipping the item already worn with none
  // held then goes 0, 1, 0; in the other order the removal would do nothing and the party would
  // gain one.
  if (old > 0) change_party_item_count(party, old, 1, db, limits);
  if (item_id > 0) change_party_item_count(party, item_id, -1, db, limits);
  std::int32_t changed = slot;
  // Each round clears a lower slot, so the walk ends at slot 1 or 2.
  while (hands_clash(actor, db)) {
    // The slot just changed is kept and the other hand gives way: a two-handed weapon put in slot
    // 1 clears the shield in slot 2, and a shield put in slot 2 clears the two-handed weapon in
    // slot 1.
    const std::int32_t cleared = changed == 1 ? 2 : changed - 1;
    const std::int32_t taken = actor.set_equipment(cleared, 0, db, limits, flags);
    // A slot that could not be set would leave the clash in place, so the walk stops here.
    if (taken < 0) break;
    if (taken > 0) change_party_item_count(party, taken, 1, db, limits);
    changed = cleared;
  }
}

void gain_party_gold(GameParty& party, std::int32_t amount, const lcf::Database& db, const EngineLimits& limits) {
  // A negative amount lowers the gold, down to 0 at least. The inner max keeps the upper bound
  // from falling below the lower one, which std::clamp does not allow.
  party.gold = std::clamp(lcf::saturating_add(party.gold, amount), 0, std::max(highest_gold(db, limits), 0));
}

void lose_party_gold(GameParty& party, std::int32_t amount, const lcf::Database& db, const EngineLimits& limits) {
  // Losing more than the party has leaves 0, so 100 less 150 is 0. The limit matters for a
  // negative amount, which adds gold.
  party.gold = party.gold < amount ? 0 : std::min(lcf::saturating_sub(party.gold, amount), highest_gold(db, limits));
}

void setup_new_game_party(GameParty& party, const lcf::Database& db, const std::vector<GameActor>& actors) {
  // Starting from an empty party drops the items, gold and steps of the previous game before the
  // database's starting members are copied in.
  party = GameParty{};
  party.party = db.system.party;
  validate_party(party, db, actors);
}

void setup_battle_test_party(GameParty& party, const lcf::Database& db, std::vector<GameActor>& actors,
                             const EngineLimits& limits, std::int32_t flags) {
  // Only the member list is cleared; the inventory and gold stay, and the test equipment is set on
  // the actors without being taken from the items.
  party.party.clear();
  for (const lcf::TestBattler& test : db.system.battletest_data) {
    if (find_actor(actors, test.actor_id) == nullptr) continue;
    // The result is ignored, so an actor listed twice keeps one place in the party and ends with
    // the later entry's equipment and level.
    add_party_actor(party, test.actor_id, actors);
    GameActor& actor = actors[static_cast<std::size_t>(test.actor_id - 1)];
    const std::int32_t ids[] = {test.weapon_id, test.shield_id, test.armor_id, test.helmet_id, test.accessory_id};
    for (std::int32_t slot = 1; slot <= 5; ++slot) {
      // The test data holds 16-bit ids.
      const auto id = static_cast<std::int32_t>(static_cast<std::uint16_t>(ids[slot - 1]));
      actor.set_equipment(slot, id, db, limits, flags);
    }
    actor.change_level(test.level, {}, db, limits, flags);
    // HP and SP are filled last, so that the maxima are worked out for the actor with its final
    // equipment and level.
    actor.saved.current_hp = actor.calc_max_hp(true, db, limits, flags);
    actor.saved.current_sp = actor.calc_max_sp(true, db, limits);
  }
}

void load_party_save(GameParty& party, const lcf::SaveInventory& saved, const lcf::Database& db,
                     const std::vector<GameActor>& actors) {
  party = saved;
  validate_party(party, db, actors);
  // The three lists always share one length, so no entry reads past a
  // shorter list; unsorted ids are put in order with their counts and uses.
  const std::size_t length = std::min({party.item_ids.size(), party.item_counts.size(), party.item_usage.size()});
  party.item_ids.resize(length);
  party.item_counts.resize(length);
  party.item_usage.resize(length);
  if (std::is_sorted(party.item_ids.begin(), party.item_ids.end())) return;
  std::vector<std::size_t> order(length);
  std::iota(order.begin(), order.end(), std::size_t{0});
  // Sorts positions rather than ids so that one order can be applied to all three lists: ids 5, 2,
  // 9 give the order 1, 0, 2. The stable sort keeps entries with equal ids in their saved
  // sequence.
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return party.item_ids[a] < party.item_ids[b]; });
  GameParty sorted;
  for (std::size_t index : order) {
    sorted.item_ids.push_back(party.item_ids[index]);
    sorted.item_counts.push_back(party.item_counts[index]);
    sorted.item_usage.push_back(party.item_usage[index]);
  }
  // Only the three lists are moved back; members, gold and steps stay as loaded.
  party.item_ids = std::move(sorted.item_ids);
  party.item_counts = std::move(sorted.item_counts);
  party.item_usage = std::move(sorted.item_usage);
}

void validate_party(GameParty& party, const lcf::Database& db, const std::vector<GameActor>& actors) {
  std::erase_if(party.party, [&](std::int16_t id) { return find_actor(actors, id) == nullptr; });
  // Walking from the back means an erasure shifts only entries already checked. The test reads the
  // index before lowering it, so an empty list runs no round and the unsigned index never wraps
  // inside the loop.
  for (std::size_t index = party.item_ids.size(); index-- > 0;) {
    if (find_item(db, party.item_ids[index]) == nullptr) erase_entry(party, index);
  }
}

}  // namespace corvalen::runtime
