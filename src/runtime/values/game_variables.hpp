// The game's integer variables: ids from 1, every written value clamped to
// the store's range [min, max]. Reads outside the store give 0; writes grow
// it with zeros up to the id, never past limits::kMaxVariableId (writes
// above it are ignored and reads give 0). Nothing here fails or logs.
//
// Range operations first grow the store to `last` (also for an empty
// range), then visit the ids from max(first, 1) to last in ascending order,
// each written before the next is read. Only the ids 1..cap are visited, so
// a range over the whole 32-bit span costs at most one pass over the cap.
#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "runtime/values/variable_op.hpp"

namespace corvalen::lcf {
struct System;
}

namespace corvalen::runtime {

class EngineLimits;
class GameRng;
class InputState;
struct GameConfig;

struct VariableRange {
  std::int32_t min = -999999;
  std::int32_t max = 999999;

  constexpr std::int32_t clamp(std::int32_t value) const { return value < min ? min : value < max ? value : max; }

  friend bool operator==(const VariableRange&, const VariableRange&) = default;
};

class GameVariables {
 public:
  // The range of a game: the limit overrides, else the database's values,
  // else the engine defaults (full 32 bits when `maniac` is above 0 and not
  // 2). Callers check that min < max.
  static VariableRange compute_limits(const EngineLimits& limits, const lcf::System& system,
                                      std::int32_t engine_flags, std::int32_t maniac);

  // Empties the store and gives it `range` (min must not be above max).
  void reset(VariableRange range);

  std::int32_t min() const { return range_.min; }
  std::int32_t max() const { return range_.max; }
  std::int32_t clamp(std::int32_t value) const { return range_.clamp(value); }
  std::span<const std::int32_t> values() const { return values_; }

  std::int32_t get(std::int32_t id) const;
  // Writes clamp(value); returns the stored value (0 when the id is ignored).
  std::int32_t set(std::int32_t id, std::int32_t value);
  // Applies `op` with the operand `x` to one variable; returns the stored
  // value (0 when the id is ignored).
  std::int32_t apply(VariableOp op, std::int32_t id, std::int32_t x);
  std::int32_t mul(std::int32_t id, std::int32_t x) { return apply(VariableOp::Mul, id, x); }
  std::int32_t div(std::int32_t id, std::int32_t x) { return apply(VariableOp::Div, id, x); }
  std::int32_t modulo(std::int32_t id, std::int32_t x) { return apply(VariableOp::Mod, id, x); }

  // The range families, one per operand kind. A variable operand inside the
  // range is read again after its own write; an indirect operand re-reads
  // the pointer and its target before every element (operand 0 for all when
  // the pointer id lies outside the store); a random operand draws one
  // value in [lo, hi] per visited element.
  void apply_range_const(VariableOp op, std::int32_t first, std::int32_t last, std::int32_t x);
  void apply_range_var(VariableOp op, std::int32_t first, std::int32_t last, std::int32_t source);
  void apply_range_indirect(VariableOp op, std::int32_t first, std::int32_t last, std::int32_t pointer);
  void apply_range_random(VariableOp op, std::int32_t first, std::int32_t last, std::int32_t lo, std::int32_t hi,
                          GameRng& rng);

  // Grows the store for the target [first, last] and the source range of the
  // same length from `source` (its end computed with 32-bit wrapping).
  void ensure_ranges(std::int32_t first, std::int32_t last, std::int32_t source);
  // Copies the range from `source` onto [first, last] as if every source
  // value were read before any write (overlaps included); values clamped.
  void copy_range(std::int32_t first, std::int32_t last, std::int32_t source);
  // Writes start, start + 1, ... (wrapping) from max(first, 1), clamped.
  void fill_sequence(std::int32_t first, std::int32_t last, std::int32_t start);
  // Sorting, shuffling and reversing move values without clamping them.
  void sort_range(std::int32_t first, std::int32_t last, bool ascending);
  // One draw in [first, last] per position; each position swaps with the
  // drawn id when that is a valid id.
  void shuffle_range(std::int32_t first, std::int32_t last, GameRng& rng);
  // Sorts [first, last] by value with a stable sort and carries the parallel
  // range from `source` along; ids below 1 read 0 and are not written.
  void sort_range_pairs(std::int32_t first, std::int32_t last, std::int32_t source, bool ascending);
  void shuffle_range_pairs(std::int32_t first, std::int32_t last, std::int32_t source, GameRng& rng);
  void reverse_range(std::int32_t first, std::int32_t last);

  // The saved list (variable i + 1 at index i); a longer list keeps the
  // first cap entries, as they are.
  const std::vector<std::int32_t>& to_save() const { return values_; }
  void load_save(std::span<const std::int32_t> saved);

  // The PowerMode2003 input hook, called after every variable write with
  // the written id; does nothing while the setting PowerMode2003 is 0.
  // Returns the request code that a write to id 1 can give (0 none); the
  // interpreter acts on it.
  std::int32_t store_power_mode_input(std::int32_t id, const GameConfig& config, const InputState& input,
                                      bool save_exists);

 private:
  std::int64_t size() const { return static_cast<std::int64_t>(values_.size()); }
  // Grows to min(id, cap) when that is above the length; nothing below 1.
  void grow_to(std::int64_t id);
  // Grows to `last`; returns the visited ids [begin, end] (empty when
  // begin > end).
  std::pair<std::int64_t, std::int64_t> prepare(std::int32_t first, std::int32_t last);
  std::int32_t read(std::int64_t id) const;
  // Writes `value` as it is when the id lies inside the store.
  void write_existing(std::int64_t id, std::int32_t value);
  std::int32_t& at(std::int64_t id) { return values_[static_cast<std::size_t>(id - 1)]; }

  std::vector<std::int32_t> values_;
  VariableRange range_;
};

// After the data reset, when PowerMode2003 is above 0: switches the setting
// NewGame on when it is enabled and not locked, and makes variable 1 tell
// whether a save exists (1 or 0). Returns the mouse-rule flag of the input
// (whether PowerMode2003 is above 0).
bool apply_power_mode_boot(GameConfig& config, GameVariables& variables, bool save_exists);

}  // namespace corvalen::runtime
