// How strongly states and attributes take on one battler: its state rates
// and attribute ranks, with the record, the rank lists and the worn armour
// looked up once. A hit asks for a score of ids on one target in a row, so
// the common answers (no armour worn) are inline; a single question is just
// as well answered by a fresh one.
// Borrows the battler's records and the database: a short-lived view.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "lcf/database/terrain.hpp"
#include "runtime/battler_records/battler_data.hpp"
#include "runtime/battler_records/state_rules.hpp"

namespace corvalen::lcf {
struct Database;
struct Item;
}  // namespace corvalen::lcf

namespace corvalen::runtime {

class Battler;

class BattlerRates {
 public:
  // `flags` are the engine flags (2003 armour that reverses its states
  // does not resist them).
  BattlerRates(const Battler& battler, const lcf::Database& db, std::int32_t flags);

  // Percent chance that the state takes: the rate of the battler's rank
  // for it (no record: rank 2 for actors, 1 for enemies), lowered by
  // resisting armour; 0 for an id outside the state table.
  std::int32_t state_rate(std::int32_t state_id) const;
  // 0 (A) .. 4 (E): the record's rank (2 without one or past its list),
  // one more, up to 4, when worn armour has the attribute.
  std::int32_t attribute_rank(std::int32_t attribute_id) const;
  // The rank plus the battle's attribute shift, within 0 and 4.
  std::int32_t effective_attribute_rank(std::int32_t attribute_id) const;

 private:
  // An actor's first five slots are kept resolved; a save may list more,
  // which are looked up on each question.
  static constexpr std::size_t kResolvedSlots = 5;

  bool wears_armor() const { return armor_count_ != 0 || !unresolved_slots_.empty(); }
  template <typename Visit>
  void for_each_armor(Visit visit) const;
  // `rate` lowered by the worn armour that resists state `index` + 1.
  std::int32_t resisted_rate(std::int32_t rate, std::size_t index) const;
  // `rank` raised by one, up to 4, when worn armour has attribute
  // `index` + 1.
  std::int32_t armored_rank(std::int32_t rank, std::size_t index) const;

  const lcf::Database* db_;
  std::span<const lcf::State> states_;
  const std::vector<std::uint8_t>* state_ranks_;
  const std::vector<std::uint8_t>* attribute_ranks_;
  std::int32_t state_fallback_ = 2;
  const BattlerData* data_;
  bool rpg2003_;
  std::array<const lcf::Item*, kResolvedSlots> armor_{};
  std::size_t armor_count_ = 0;
  std::span<const std::int16_t> unresolved_slots_;
};

inline std::int32_t BattlerRates::state_rate(std::int32_t state_id) const {
  if (state_id < 1 || static_cast<std::uint64_t>(state_id) > states_.size()) return 0;
  const auto index = static_cast<std::size_t>(state_id - 1);
  const std::int32_t rate = rate_for_rank(states_[index], rank_of(*state_ranks_, state_id, state_fallback_));
  return wears_armor() ? resisted_rate(rate, index) : rate;
}

inline std::int32_t BattlerRates::attribute_rank(std::int32_t attribute_id) const {
  const std::int32_t rank = rank_of(*attribute_ranks_, attribute_id, 2);
  return wears_armor() && attribute_id >= 1 ? armored_rank(rank, static_cast<std::size_t>(attribute_id - 1))
                                            : std::min(rank, 4);
}

inline std::int32_t BattlerRates::effective_attribute_rank(std::int32_t attribute_id) const {
  const std::vector<std::int8_t>& shifts = data_->attribute_shifts;
  std::int32_t shift = 0;
  if (attribute_id >= 1 && static_cast<std::uint64_t>(attribute_id) <= shifts.size())
    shift = shifts[static_cast<std::size_t>(attribute_id - 1)];
  return std::clamp(attribute_rank(attribute_id) + shift, 0, 4);
}

}  // namespace corvalen::runtime
