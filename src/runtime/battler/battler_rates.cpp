/*
 * Looks up a battler's rank lists and worn armour once, then lets the armour lower its state rates
 * and raise its attribute ranks. The constructor fills the borrowed pointers; the inline questions
 * read them and turn to resisted_rate or armored_rank only when there is armour or an unresolved
 * slot to weigh. The battler, its equipment list and the database must stay in place and unchanged
 * while the object is used.
 */
#include "runtime/battler/battler_rates.hpp"

#include <algorithm>

#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "runtime/actors/game_actor.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/battle/game_enemy.hpp"
#include "runtime/battler/battler.hpp"
#include "runtime/battler_records/find_record.hpp"

namespace corvalen::runtime {

namespace {

// The ranks of a battler without a record: every id falls back.
const std::vector<std::uint8_t> kNoRanks;

// A worn shield, armour, helmet or accessory in a slot, or none.
const lcf::Item* armor_in(const lcf::Database& db, std::int16_t item_id) {
  const lcf::Item* item = find_record(db.items, item_id);
  return item != nullptr && item->type >= 2 && item->type <= 5 ? item : nullptr;
}

}  // namespace

BattlerRates::BattlerRates(const Battler& battler, const lcf::Database& db, std::int32_t flags)
    : db_(&db),
      states_(db.states),
      state_ranks_(&kNoRanks),
      attribute_ranks_(&kNoRanks),
      data_(&battler.battler_data()),
      rpg2003_(has_engine_flags(flags, engine_flags::kRpg2003)) {
  if (const GameEnemy* enemy = battler.as_enemy()) {
    state_fallback_ = 1;
    if (const lcf::Enemy* record = enemy->record(db)) {
      state_ranks_ = &record->state_ranks;
      attribute_ranks_ = &record->attribute_ranks;
    }
    // An enemy leaves with no armour and no unresolved slots, so its answers skip the armour pass.
    return;
  }
  const GameActor& actor = *battler.as_actor();
  if (const lcf::Actor* record = find_record(db.actors, actor.saved.id)) {
    state_ranks_ = &record->state_ranks;
    attribute_ranks_ = &record->attribute_ranks;
  }
  const std::span<const std::int16_t> slots(actor.saved.equipped);
  const std::size_t resolved = std::min(slots.size(), kResolvedSlots);
  for (const std::int16_t item_id : slots.first(resolved))
    if (const lcf::Item* item = armor_in(db, item_id)) armor_[armor_count_++] = item;
  // Slots past the fifth stay as ids in the actor's own list, and for_each_armor resolves them on
  // each pass.
  unresolved_slots_ = slots.subspan(resolved);
}

template <typename Visit>
void BattlerRates::for_each_armor(Visit visit) const {
  for (std::size_t index = 0; index < armor_count_; ++index) visit(*armor_[index]);
  for (const std::int16_t item_id : unresolved_slots_)
    if (const lcf::Item* item = armor_in(*db_, item_id)) visit(*item);
}

std::int32_t BattlerRates::resisted_rate(std::int32_t rate, std::size_t index) const {
  std::int64_t chance = 100;
  for_each_armor([&](const lcf::Item& item) {
    if (rpg2003_ && item.reverse_state_effect) return;
    // Only the strongest resistance counts: pieces of 30 and 50 leave a chance of 50, so a rate of
    // 60 becomes 60 * 50 / 100 = 30.
    if (item.state_set.get(index)) chance = std::min<std::int64_t>(chance, std::int64_t{100} - item.state_chance);
  });
  return lcf::saturating_cast<std::int32_t>(std::int64_t{rate} * chance / 100);
}

std::int32_t BattlerRates::armored_rank(std::int32_t rank, std::size_t index) const {
  bool armored = false;
  // Several pieces with the attribute still raise the rank by a single step.
  for_each_armor([&](const lcf::Item& item) { armored = armored || item.attribute_set.get(index); });
  return std::min(armored ? rank + 1 : rank, 4);
}

}  // namespace corvalen::runtime
