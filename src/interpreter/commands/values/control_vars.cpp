/*
 * Carries out the command that writes variables: it works out an operand, finds the target ids,
 * then applies an operator to one variable or a range through the bridge. `Context` carries the
 * interpreter, the bridge, the parameters and the Maniac flag through every step. Operand kinds 0
 * to 8 are read in `operand_value`, which passes 9 to 25 on to `maniac_operand`; those need
 * Maniac. An empty optional from the operand or the target means the command changes nothing and
 * the event goes on.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <numeric>
#include <optional>
#include <span>

#include <fmt/format.h>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/commands/values/value_commands.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/patch/game_info.hpp"
#include "lcf/arith.hpp"
#include "lcf/limits.hpp"
#include "lcf/map/event_command.hpp"
#include "runtime/values/variable_op.hpp"

namespace corvalen::interpreter {

namespace {

// Reads parameters by index; a parameter the command does not hold is 0.
struct Params {
  std::span<const std::int32_t> values;

  // The readers below index freely and rely on this bounds check, as commands come in different
  // lengths.
  std::int32_t operator[](std::size_t i) const { return i < values.size() ? values[i] : 0; }
  std::size_t size() const { return values.size(); }
};

struct Context {
  Interpreter& interpreter;
  RuntimeBridge& bridge;
  Params p;
  bool maniac = false;

  std::int32_t packed(std::int32_t word, std::int32_t field, std::int32_t value) const {
    return interpreter.read_packed_operand(bridge, word, field, value);
  }
  // A value whose mode is field `field` of p[word_at] when the command holds
  // at least `needed` parameters; else the plain value.
  std::int32_t packed_from(std::size_t word_at, std::size_t needed, std::int32_t field, std::int32_t value) const {
    return p.size() >= needed ? packed(p[word_at], field, value) : value;
  }
  // The id operand of the database kinds: p5, with mode p7 under Maniac.
  std::int32_t id_operand() const {
    return maniac && p.size() > 7 ? interpreter.read_operand(bridge, p[7], p[5]) : p[5];
  }
};

std::int32_t this_event_id(const Interpreter& interpreter, RuntimeBridge& bridge) {
  return interpreter.resolve_this_event(bridge, kThisEventId).value_or(0);
}

// A plain cast of a double outside the 32-bit range is undefined, and a power or a large scale
// factor easily gets there, so floating-point results are converted here.
std::int32_t from_double(double value) { return lcf::saturating_cast<std::int32_t>(value); }

std::int32_t event_value(const Context& c) {
  const auto attribute = c.p[6];
  const auto self = this_event_id(c.interpreter, c.bridge);
  // Attribute 6 is answered before p5 is looked at: it gives the running event's own id, and only
  // under Maniac.
  if (attribute == 6) return c.maniac ? self : 0;
  const auto id = c.interpreter.resolve_this_event(c.bridge, c.id_operand()).value_or(0);
  if (id == 0) return 0;
  // On RPG Maker 2000, attribute 0 is answered only for ids 10001 to 10004; any other character
  // gives 0.
  if (attribute == 0 && c.bridge.is_rpg2k() && (id < 10001 || id > 10004)) return 0;
  return c.bridge.character_attribute(static_cast<std::uint32_t>(attribute), id, self);
}

std::int32_t trig_value(const Context& c, double (*function)(double)) {
  const auto angle = c.packed_from(7, 8, 0, c.p[5]);
  // The divisor is p8 itself, so its mode counts only from nine parameters on. A command without
  // p8 reads 0 here, which becomes 1 and leaves the angle as whole degrees. Angle 900 with divisor
  // 10 is 90 degrees, whose sine times a p6 of 1000 gives 1000.
  auto divisor = c.packed_from(7, 9, 1, c.p[8]);
  if (divisor == 0) divisor = 1;
  const auto degrees = static_cast<double>(static_cast<float>(angle) / static_cast<float>(divisor));
  return from_double(function(degrees * std::numbers::pi / 180.0) * c.p[6]);
}

bool choice_holds(std::int32_t comparison, std::int32_t a, std::int32_t b) {
  switch (comparison) {
    case 0: return a == b;
    case 1: return a >= b;
    case 2: return a <= b;
    case 3: return a > b;
    case 4: return a < b;
    case 5: return a != b;
    default: return false;
  }
}

// Kinds 23 to 25 over `count` variables from `first`. Only the variables
// the store holds are read, straight from the store: every other id reads
// 0, so one 0 stands for all of them, however long the range. The walk may
// cover a million ids, so it folds only what the kind asks for.
std::int32_t variables_fold(const Context& c, std::int32_t kind) {
  // Both ends are kept in 64 bits because `first + count - 1` can pass the 32-bit limit.
  const auto first = std::int64_t{c.packed(c.p[5], 0, c.p[6])};
  const auto count = std::int64_t{c.packed(c.p[5], 1, c.p[7])};
  if (count < 1) return 0;
  const auto last = first + count - 1;
  const auto stored = c.bridge.stored_variables();
  const std::int64_t stored_end = std::ssize(stored);
  // Ids start at 1 and the store at index 0. First -1 and count 5 give last 3, so with 100 stored
  // variables the walk covers ids 1 to 3, and ids -1 and 0 count as unstored.
  const auto from = std::max<std::int64_t>(first, 1);
  const auto to = std::min(last, stored_end);
  const auto walked = to >= from ? stored.subspan(static_cast<std::size_t>(from - 1), static_cast<std::size_t>(to - from + 1))
                                 : std::span<const std::int32_t>{};
  c.interpreter.charge_range_work(std::ssize(walked));
  const bool reads_unstored = first < 1 || last > stored_end;
  // Unstored zeros cannot change a sum, so only the minimum and maximum below look at
  // `reads_unstored`.
  if (kind == 23) {
    return lcf::saturating_cast<std::int32_t>(std::accumulate(walked.begin(), walked.end(), std::int64_t{0}));
  }
  // This must come before the dereferences below, since an empty span has no smallest or largest
  // element to point to.
  if (walked.empty()) return 0;
  const auto [low, high] = std::ranges::minmax_element(walked);
  // If ids 1 to 3 hold 4, 7 and 9 and the range also covers id 0, the minimum is 0, while the
  // maximum stays 9.
  if (kind == 24) return reads_unstored ? std::min(*low, 0) : *low;
  return reads_unstored ? std::max(*high, 0) : *high;
}

std::int32_t maniac_operand(const Context& c, std::int32_t kind) {
  const auto& p = c.p;
  auto& bridge = c.bridge;
  switch (kind) {
    case 9: {
      const auto index = c.id_operand();
      const auto party = bridge.party_member_ids();
      // The operand is a place in the party counted from 0, not an actor id; a place nobody fills
      // gives 0.
      if (index < 0 || static_cast<std::size_t>(index) >= party.size()) return 0;
      return bridge.actor_attribute(p[6], party[static_cast<std::size_t>(index)]);
    }
    case 10: return bridge.switch_value(p[6] != 0 ? bridge.variable(p[5]) : p[5]) ? 1 : 0;
    case 11: {
      const auto base = c.packed_from(7, 8, 0, p[5]);
      const auto exponent = c.packed_from(7, 8, 1, p[6]);
      return from_double(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
    }
    case 12: {
      const auto v = c.packed_from(7, 8, 0, p[5]);
      // The root is taken of the magnitude and the sign put back afterwards: -9 with a p6 of 10
      // gives 3 * 10, then -30.
      const auto root = from_double(std::sqrt(std::abs(static_cast<double>(v))) * p[6]);
      return v < 0 ? lcf::saturating_sub(0, root) : root;
    }
    case 13: return trig_value(c, [](double x) { return std::sin(x); });
    case 14: return trig_value(c, [](double x) { return std::cos(x); });
    case 15: {
      const auto y = c.packed_from(8, 9, 0, p[5]);
      const auto x = c.packed_from(8, 9, 1, p[6]);
      return from_double(std::atan2(y, x) * 180.0 / std::numbers::pi * p[7]);
    }
    case 16:
    case 17: {
      const auto a = c.packed(p[7], 0, p[5]);
      const auto b = c.packed(p[7], 1, p[6]);
      return kind == 16 ? std::min(a, b) : std::max(a, b);
    }
    // The magnitude of -2147483648 does not fit in 32 bits, so it is taken in 64 bits before the
    // saturating cast.
    case 18: return lcf::saturating_cast<std::int32_t>(std::abs(std::int64_t{c.packed(p[6], 0, p[5])}));
    case 19: {
      const auto a = c.packed_from(8, 9, 0, p[6]);
      const auto b = p.size() > 7 ? c.packed_from(8, 9, 1, p[7]) : 0;
      const auto op = runtime::variable_op_from_code(p[5]);
      // Codes below 1 and unknown codes make the operand 0; unlike a bad p3, they do not stop the
      // command.
      if (p[5] < 1 || !op) return 0;
      return runtime::variable_op_result(*op, a, b);
    }
    case 20: {
      const auto a = c.packed_from(10, 11, 0, p[6]);
      const auto b = c.packed_from(10, 11, 1, p[7]);
      // Fields 2 and 3 of p10 belong to the two results, and only the chosen one is read.
      return choice_holds(p[5], a, b) ? c.packed(p[10], 2, p[8]) : c.packed(p[10], 3, p[9]);
    }
    case 21: {
      if (p[5] < 1 || p.size() <= 6) return evaluate_operand_expression(c.interpreter, bridge, {});
      // The stated length is cut to the parameters present: p5 of 4 in a command of nine
      // parameters leaves three, from index 6 on.
      const auto length = std::min<std::size_t>(static_cast<std::size_t>(p[5]), p.size() - 6);
      return evaluate_operand_expression(c.interpreter, bridge, p.values.subspan(6, length));
    }
    case 22: {
      const auto word = p[5] & 0xFFFF;
      const auto a = c.packed(word, 0, p[6]);
      const auto b = c.packed(word, 1, p[7]);
      const auto t = c.packed(word, 2, p[8]);
      const auto d = c.packed(word, 3, p[9]);
      if (d == 0) return a;
      // Steps from a towards b by t / d, multiplying first so the fraction is lost only once: 10
      // to 20 with t 1 and d 4 gives 10 / 4 = 2, so 12. In 64 bits the product fits for any 32-bit
      // inputs.
      const auto step = (std::int64_t{b} - a) * t;
      const auto quotient = static_cast<std::int32_t>(step / d);
      return lcf::wrapping_add(a, quotient);
    }
    case 23:
    case 24:
    case 25: return variables_fold(c, kind);
    default: return 0;
  }
}

// The operand of ControlVars; none for a kind that makes the command do
// nothing.
std::optional<std::int32_t> operand_value(const Context& c) {
  const auto kind = c.p[4];
  const auto& p = c.p;
  auto& bridge = c.bridge;
  switch (kind) {
    case 0: return p[5];
    case 1: return bridge.variable(p[5]);
    case 2: return bridge.variable_indirect(p[5]);
    case 3: {
      const auto low = c.maniac ? c.packed_from(7, 8, 0, p[5]) : p[5];
      const auto high = c.maniac ? c.packed_from(7, 8, 1, p[6]) : p[6];
      // The bounds may come in either order: 9 and 3 draw from 3 to 9.
      return bridge.random_range(std::min(low, high), std::max(low, high));
    }
    case 4: {
      const auto item = c.id_operand();
      if (p[6] == 0) return bridge.item_count(item);
      if (p[6] == 1) return bridge.item_equipped_count(item);
      return 0;
    }
    case 5: return !c.maniac && p[6] > 14 ? 0 : bridge.actor_attribute(p[6], c.id_operand());
    case 6: return event_value(c);
    case 7:
      return game_info_value(bridge, p[5], c.maniac, c.interpreter.feature_enabled(bridge, PatchFeature::KeyPatch));
    case 8: return !c.maniac && p[6] > 7 ? 0 : bridge.enemy_attribute(p[6], c.id_operand());
    default: break;
  }
  if (kind < 0 || kind > 25) return std::nullopt;
  return maniac_operand(c, kind);
}

struct Range {
  std::int32_t first = 0;
  std::int32_t last = 0;
};

// The id of target mode 4: the expression at params[k + 1 ..], its length
// at params[k].
std::int32_t expression_target(const Context& c) {
  const auto k = static_cast<std::size_t>(std::max(c.p[1], 0));
  const auto length = static_cast<std::size_t>(std::max(c.p[k], 0));
  if (k >= c.p.size()) return evaluate_operand_expression(c.interpreter, c.bridge, {});
  const auto begin = k + 1;
  // With k 10, a length of 3 and 13 parameters, begin is 11 and end is 13, so the expression gets
  // two values instead of reading past the end.
  const auto end = std::min(c.p.size(), begin + length);
  return evaluate_operand_expression(c.interpreter, c.bridge, c.p.values.subspan(begin, end - begin));
}

std::optional<Range> target_range(const Context& c) {
  Range range;
  switch (c.p[0]) {
    case 0: range = {c.p[1], c.p[1]}; break;
    case 1: range = {c.p[1], c.p[2]}; break;
    case 2: {
      const auto id = c.bridge.variable(c.p[1]);
      range = {id, id};
      break;
    }
    case 3:
      if (!c.maniac) return std::nullopt;
      range = {c.bridge.variable(c.p[1]), c.bridge.variable(c.p[2])};
      break;
    case 4: {
      if (!c.maniac) return std::nullopt;
      const auto id = expression_target(c);
      range = {id, id};
      break;
    }
    // Any other mode leaves both ends 0, so the command goes on with id 0.
    default: break;
  }
  // Without Maniac a reversed range keeps its order and reaches the bridge as it stands.
  if (c.maniac && range.last < range.first) std::swap(range.first, range.last);
  return range;
}

}  // namespace

std::int32_t clamp_checked(RuntimeBridge& bridge, std::int32_t value, std::int32_t low, std::int32_t high) {
  // `std::clamp` is undefined when low exceeds high, so that case is logged and answered with low:
  // bounds 10 and 5 give 10 for any value.
  if (low > high) {
    bridge.log_error(fmt::format("min > max. min = {}, max = {}", low, high));
    return low;
  }
  return std::clamp(value, low, high);
}

bool cmd_control_vars(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                      BattleBridge&) {
  const Context c{interpreter, bridge, Params{command.parameters},
                  interpreter.feature_enabled(bridge, PatchFeature::Maniac)};
  const auto kind = c.p[4];
  if (kind >= 9 && !c.maniac) return true;
  // The operand is read before anything is written, so an operand that reads the target variable
  // sees its old value.
  const auto value = operand_value(c);
  if (!value) return true;
  const auto range = target_range(c);
  if (!range) return true;
  const auto code = c.p[3];
  if (code > 5 && !c.maniac) return true;
  const auto op = runtime::variable_op_from_code(code);
  if (!op) return true;
  const auto [first, last] = *range;
  if (first == last) {
    bridge.apply_variable_op(first, *op, *value);
    bridge.notify_variable_changed(static_cast<std::uint32_t>(first));
    bridge.notify_variable_written(first);
    return true;
  }
  interpreter.charge_range_work(ids_in_range(first, last, limits::kMaxVariableId));
  // Kinds 1 to 3 hand the bridge the operand's source parameters in place of the value read above;
  // every other kind applies that one value to the whole range.
  switch (kind) {
    case 1: bridge.apply_variable_range_op_var(first, last, *op, c.p[5]); break;
    case 2: bridge.apply_variable_range_op_indirect(first, last, *op, c.p[5]); break;
    case 3:
      bridge.apply_variable_range_op_random(first, last, *op, std::min(c.p[5], c.p[6]), std::max(c.p[5], c.p[6]));
      break;
    default: bridge.apply_variable_range_op(first, last, *op, *value); break;
  }
  bridge.set_map_refresh_needed(true);
  bridge.notify_variable_range_written(first, last);
  return true;
}

}  // namespace corvalen::interpreter
