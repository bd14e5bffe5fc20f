#include "runtime/values/game_variables.hpp"

#include <algorithm>
#include <limits>

#include "lcf/limits.hpp"
#include "runtime/base/engine_rules.hpp"
#include "runtime/random/game_rng.hpp"

namespace corvalen::runtime {

std::optional<VariableOp> variable_op_from_code(std::int32_t code) {
  if (code < 0 || code > static_cast<std::int32_t>(VariableOp::Shr)) return std::nullopt;
  return static_cast<VariableOp>(code);
}

VariableRange GameVariables::compute_limits(const EngineLimits& limits, const lcf::System& system,
                                            std::int32_t engine_flags, std::int32_t maniac) {
  const bool full = maniac > 0 && maniac != 2;
  return {resolve_limit(LimitKind::VariableMin, limits, system, engine_flags, full),
          resolve_limit(LimitKind::VariableMax, limits, system, engine_flags, full)};
}

void GameVariables::reset(VariableRange range) {
  values_.clear();
  range_ = range;
}

std::int32_t GameVariables::read(std::int64_t id) const {
  if (id < 1 || id > size()) return 0;
  return values_[static_cast<std::size_t>(id - 1)];
}

std::int32_t GameVariables::get(std::int32_t id) const { return read(id); }

void GameVariables::write_existing(std::int64_t id, std::int32_t value) {
  if (id >= 1 && id <= size()) at(id) = value;
}

void GameVariables::grow_to(std::int64_t id) {
  const std::int64_t wanted = std::min<std::int64_t>(id, limits::kMaxVariableId);
  if (wanted > size()) values_.resize(static_cast<std::size_t>(wanted), 0);
}

std::pair<std::int64_t, std::int64_t> GameVariables::prepare(std::int32_t first, std::int32_t last) {
  grow_to(last);
  return {std::max<std::int64_t>(first, 1), std::min<std::int64_t>(last, size())};
}

std::int32_t GameVariables::set(std::int32_t id, std::int32_t value) { return apply(VariableOp::Set, id, value); }

std::int32_t GameVariables::apply(VariableOp op, std::int32_t id, std::int32_t x) {
  if (id < 1 || id > limits::kMaxVariableId) return 0;
  grow_to(id);
  std::int32_t& value = at(id);
  value = clamp(variable_op_result(op, value, x));
  return value;
}

namespace {

// Applies `Op` with `x` to the ids [begin, end] of `values` (1-based).
template <VariableOp Op>
void apply_span(std::vector<std::int32_t>& values, std::int64_t begin, std::int64_t end, std::int32_t x,
                VariableRange range) {
  if (begin > end) return;
  auto* value = values.data() + (begin - 1);
  auto* const stop = values.data() + end;
  for (; value != stop; ++value) {
    *value = range.clamp(variable_op_result<Op>(*value, x));
  }
}

}  // namespace

void GameVariables::apply_range_const(VariableOp op, std::int32_t first, std::int32_t last, std::int32_t x) {
  const auto [begin, end] = prepare(first, last);
  with_variable_op(op, [&]<VariableOp Op>() { apply_span<Op>(values_, begin, end, x, range_); });
}

void GameVariables::apply_range_var(VariableOp op, std::int32_t first, std::int32_t last, std::int32_t source) {
  const auto [begin, end] = prepare(first, last);
  with_variable_op(op, [&]<VariableOp Op>() {
    if (first <= source && source <= last) {
      // The source changes itself on the way: the ids after it see its
      // new value.
      apply_span<Op>(values_, begin, std::min<std::int64_t>(source, end), read(source), range_);
      apply_span<Op>(values_, std::max<std::int64_t>(begin, std::int64_t{source} + 1), end, read(source), range_);
    } else {
      apply_span<Op>(values_, begin, end, read(source), range_);
    }
  });
}

void GameVariables::apply_range_indirect(VariableOp op, std::int32_t first, std::int32_t last,
                                         std::int32_t pointer) {
  const auto [begin, end] = prepare(first, last);
  if (pointer < 1 || pointer > size()) {
    with_variable_op(op, [&]<VariableOp Op>() { apply_span<Op>(values_, begin, end, 0, range_); });
    return;
  }
  for (std::int64_t id = begin; id <= end; ++id) {
    const std::int32_t x = read(read(pointer));
    at(id) = clamp(variable_op_result(op, at(id), x));
  }
}

void GameVariables::apply_range_random(VariableOp op, std::int32_t first, std::int32_t last, std::int32_t lo,
                                       std::int32_t hi, GameRng& rng) {
  const auto [begin, end] = prepare(first, last);
  for (std::int64_t id = begin; id <= end; ++id) {
    const std::int32_t x = rng.range(lo, hi);
    at(id) = clamp(variable_op_result(op, at(id), x));
  }
}

void GameVariables::ensure_ranges(std::int32_t first, std::int32_t last, std::int32_t source) {
  grow_to(last);
  grow_to(lcf::wrapping_add(source, lcf::wrapping_sub(last, first)));
}

void GameVariables::copy_range(std::int32_t first, std::int32_t last, std::int32_t source) {
  ensure_ranges(first, last, source);
  // Targets outside the store are never written and reads have no effect,
  // so only the targets inside it are visited. Walking away from the source
  // (ascending when it lies after the target) reads every source before it
  // is written, so the copy acts on a snapshot of the source range.
  const std::int64_t begin = std::max<std::int64_t>(first, 1);
  const std::int64_t end = std::min<std::int64_t>(last, size());
  if (begin > end) return;
  const std::int64_t offset = std::int64_t{source} - first;
  // The targets whose source lies inside the store, copied first: the
  // others read 0 and may be sources of these.
  const std::int64_t low = std::max(begin, 1 - offset);
  const std::int64_t high = std::min(end, size() - offset);
  const VariableRange range = range_;
  auto fill_zero = [this, range](std::int64_t from, std::int64_t to) {
    if (from <= to) std::fill(values_.begin() + (from - 1), values_.begin() + to, range.clamp(0));
  };
  if (low > high) {
    fill_zero(begin, end);
    return;
  }
  std::int32_t* const target = values_.data() + (low - 1);
  const std::int32_t* const from = target + offset;
  const auto count = static_cast<std::size_t>(high - low + 1);
  if (offset > 0) {
    for (std::size_t i = 0; i < count; ++i) target[i] = range.clamp(from[i]);
  } else {
    for (std::size_t i = count; i-- > 0;) target[i] = range.clamp(from[i]);
  }
  fill_zero(begin, low - 1);
  fill_zero(high + 1, end);
}

void GameVariables::fill_sequence(std::int32_t first, std::int32_t last, std::int32_t start) {
  const auto [begin, end] = prepare(first, last);
  std::int32_t value = start;
  for (std::int64_t id = begin; id <= end; ++id) {
    at(id) = clamp(value);
    value = lcf::wrapping_add(value, 1);
  }
}

void GameVariables::sort_range(std::int32_t first, std::int32_t last, bool ascending) {
  const auto [begin, end] = prepare(first, last);
  if (begin > end) return;
  const auto from = values_.begin() + (begin - 1);
  const auto to = values_.begin() + end;
  if (ascending) {
    std::sort(from, to);
  } else {
    std::sort(from, to, std::greater<>());
  }
}

void GameVariables::shuffle_range(std::int32_t first, std::int32_t last, GameRng& rng) {
  const auto [begin, end] = prepare(first, last);
  for (std::int64_t j = begin; j <= end; ++j) {
    const std::int32_t r = rng.range(first, last);
    // An id beyond the cap does not exist; swapping with it would lose a value.
    if (r >= 1 && r <= size()) std::swap(at(j), at(r));
  }
}

namespace {

// Inclusive index intervals; empty when begin > end.
struct Window {
  std::int64_t begin = 0;
  std::int64_t end = -1;

  bool empty() const { return begin > end; }
  Window within(std::int64_t low, std::int64_t high) const {
    return {std::max(begin, low), std::min(end, high)};
  }
};

// The union of two windows as at most two disjoint windows in ascending
// order (the second empty when they merge).
std::pair<Window, Window> ordered_union(Window a, Window b) {
  if (a.empty()) return {b, {}};
  if (b.empty()) return {a, {}};
  if (b.begin < a.begin) std::swap(a, b);
  if (b.begin <= a.end + 1) return {{a.begin, std::max(a.end, b.end)}, {}};
  return {a, b};
}

// Calls visit(k) for every k of the union of `a` and `b` once, ascending.
template <typename Visit>
void for_each_in_union(Window a, Window b, Visit visit) {
  const auto [low, high] = ordered_union(a, b);
  for (std::int64_t k = low.begin; k <= low.end; ++k) visit(k);
  for (std::int64_t k = high.begin; k <= high.end; ++k) visit(k);
}

}  // namespace

// The steps of the pair operations and of the reverse walk whose ids all
// lie outside the store only read zeros and write nothing; the walks below
// cover just the steps that touch an id inside it, so a range over the
// whole 32-bit span costs no more than the store.

void GameVariables::reverse_range(std::int32_t first, std::int32_t last) {
  grow_to(last);
  const std::int64_t span = std::int64_t{last} - first;
  if (span < 1) return;
  const std::int64_t steps = (span + 1) / 2;
  const Window low = Window{1 - std::int64_t{first}, size() - first}.within(0, steps - 1);
  const Window high = Window{std::int64_t{last} - size(), std::int64_t{last} - 1}.within(0, steps - 1);
  for_each_in_union(low, high, [&](std::int64_t k) {
    const std::int64_t i = first + k;
    const std::int64_t j = last - k;
    const std::int32_t a = read(i);
    const std::int32_t b = read(j);
    write_existing(i, b);
    write_existing(j, a);
  });
}

void GameVariables::sort_range_pairs(std::int32_t first, std::int32_t last, std::int32_t source, bool ascending) {
  ensure_ranges(first, last, source);
  const std::int64_t n = std::int64_t{last} - first;
  if (n < 1) return;
  // Positions whose key id and companion id both lie outside the store are
  // (0, 0) pairs that are never written; each run of them becomes one
  // weighted block, which a stable sort keeps together in index order.
  struct Pair {
    std::int32_t key;
    std::int32_t companion;
    std::int64_t weight;
  };
  const Window keys = Window{1 - std::int64_t{first}, size() - first}.within(0, n);
  const Window companions = Window{1 - std::int64_t{source}, size() - source}.within(0, n);
  const auto [low, high] = ordered_union(keys, companions);
  std::vector<Pair> pairs;
  std::int64_t position = 0;
  auto add_live = [&](Window live) {
    if (live.empty()) return;
    if (live.begin > position) pairs.push_back({0, 0, live.begin - position});
    for (std::int64_t i = live.begin; i <= live.end; ++i) pairs.push_back({read(first + i), read(source + i), 1});
    position = live.end + 1;
  };
  add_live(low);
  add_live(high);
  if (position <= n) pairs.push_back({0, 0, n + 1 - position});
  if (ascending) {
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.key < b.key; });
  } else {
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.key > b.key; });
  }
  position = 0;
  for (const Pair& pair : pairs) {
    const Window placed{position, position + pair.weight - 1};
    for_each_in_union(low.within(placed.begin, placed.end), high.within(placed.begin, placed.end),
                      [&](std::int64_t i) {
                        write_existing(first + i, pair.key);
                        write_existing(source + i, pair.companion);
                      });
    position += pair.weight;
  }
}

void GameVariables::shuffle_range_pairs(std::int32_t first, std::int32_t last, std::int32_t source, GameRng& rng) {
  ensure_ranges(first, last, source);
  const std::int64_t n = std::int64_t{last} - first + 1;
  if (n <= 1) return;
  const Window keys = Window{1 - std::int64_t{first}, size() - first}.within(0, n - 1);
  const Window companions = Window{1 - std::int64_t{source}, size() - source}.within(0, n - 1);
  for_each_in_union(keys, companions, [&](std::int64_t k) {
    const std::int64_t i = first + k;
    const std::int64_t r = rng.range(first, last);
    const std::int64_t ci = source + k;
    const std::int64_t cr = source + (r - first);
    const std::int32_t a = read(i);
    const std::int32_t b = read(r);
    const std::int32_t c = read(ci);
    const std::int32_t d = read(cr);
    write_existing(i, b);
    write_existing(r, a);
    write_existing(ci, d);
    write_existing(cr, c);
  });
}

void GameVariables::load_save(std::span<const std::int32_t> saved) {
  const auto count = std::min<std::size_t>(saved.size(), limits::kMaxVariableId);
  values_.assign(saved.begin(), saved.begin() + static_cast<std::ptrdiff_t>(count));
}

}  // namespace corvalen::runtime
