#include "interpreter/patch/maniac/expression.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <optional>

#include "interpreter/patch/patch_entry_points.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "lcf/arith.hpp"

namespace corvalen::interpreter {
namespace maniac {
namespace {

using Values = ManiacValues;

// The opcodes that name an operation; any other byte yields [0].
constexpr std::array<bool, 79> kValidOpcodes = [] {
  std::array<bool, 79> valid{};
  for (const int op : {0, 1, 2, 3, 4, 5, 6, 8, 9, 13, 14, 19, 24, 25, 26, 72, 78}) valid[op] = true;
  for (int op = 34; op <= 44; ++op) valid[op] = true;
  for (int op = 48; op <= 67; ++op) valid[op] = true;
  return valid;
}();

// The bytes of `parameters`, four each, lowest first, into `out`.
void unpack_into(std::span<const std::int32_t> parameters, std::span<std::uint8_t> out) {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    const auto word = static_cast<std::uint32_t>(parameters[i]);
    for (unsigned k = 0; k < 4; ++k) out[4 * i + k] = static_cast<std::uint8_t>(word >> (8 * k));
  }
}

// Runs `evaluate` over the bytes of `parameters`; the few bytes of an
// ordinary expression stay on the stack.
template <typename Evaluate>
auto over_bytes(std::span<const std::int32_t> parameters, ExpressionHost& host, Evaluate evaluate) {
  constexpr std::size_t kLocalBytes = 256;
  std::array<std::uint8_t, kLocalBytes> local;
  std::vector<std::uint8_t> heap;
  const std::size_t size = parameters.size() * 4;
  std::span<std::uint8_t> bytes(local.data(), size);
  if (size > kLocalBytes) {
    heap.resize(size);
    bytes = heap;
  }
  unpack_into(parameters, bytes);
  ExpressionContext context{.bytes = bytes, .host = host};
  return evaluate(context);
}

// The budget is spent: this operation yields [0] and nothing after it is
// read.
Values exhausted(ExpressionContext& c) {
  c.work_left = 0;
  c.stop();
  return {0};
}

// Takes `count` values from the budget; false (and reading stopped) when
// that many are not left.
bool charge(ExpressionContext& c, std::uint64_t count) {
  if (count > c.work_left) {
    exhausted(c);
    return false;
  }
  c.work_left -= count;
  return true;
}

// Reads one nested expression, whole or its first value, with the
// evaluate flag set to `evaluate`.
template <typename Read>
auto read_with(ExpressionContext& c, bool evaluate, Read read) {
  const bool saved = c.evaluate;
  c.evaluate = evaluate;
  auto result = read(c);
  c.evaluate = saved;
  return result;
}

std::int32_t first_of(const Values& values) { return values.empty() ? 0 : values.front(); }

std::uint64_t bytes_left(const ExpressionContext& c) { return c.at_end() ? 0 : c.bytes.size() - c.position; }

// A little-endian literal of `width` bytes; 0 and the end when fewer are
// left. Literals of one and two bytes are unsigned.
std::int32_t literal(ExpressionContext& c, unsigned width) {
  if (bytes_left(c) < width) {
    c.stop();
    return 0;
  }
  std::uint32_t value = 0;
  for (unsigned i = 0; i < width; ++i) value |= std::uint32_t{c.bytes[c.position + i]} << (8 * i);
  c.position += width;
  return static_cast<std::int32_t>(value);
}

// The binary operators in the order both their forms use: opcodes 48 to
// 57 and the compound assignments 35 to 44.
enum class Binary : std::uint8_t { Add, Sub, Mul, Div, Mod, Or, And, Xor, Shl, Shr };

std::int32_t apply_binary(Binary op, std::int32_t a, std::int32_t b) {
  switch (op) {
    case Binary::Add: return lcf::saturating_add(a, b);
    case Binary::Sub: return lcf::saturating_sub(a, b);
    case Binary::Mul: return lcf::saturating_mul(a, b);
    case Binary::Div: return b == 0 ? a : lcf::wrapping_div(a, b);
    case Binary::Mod: return b == 0 ? 0 : lcf::wrapping_rem(a, b);
    case Binary::Or: return a | b;
    case Binary::And: return a & b;
    case Binary::Xor: return a ^ b;
    case Binary::Shl: return lcf::wrapping_shl(a, static_cast<unsigned>(b & 31));
    case Binary::Shr: return lcf::logical_shr(a, static_cast<unsigned>(b & 31));
  }
  return 0;
}

bool compare(std::int32_t opcode, std::int32_t a, std::int32_t b) {
  switch (opcode) {
    case 58: return a == b;
    case 59: return a >= b;
    case 60: return a <= b;
    case 61: return a > b;
    case 62: return a < b;
    default: return a != b;
  }
}

// Variable and switch reads over a list: opcodes 8, 9, 13 and 14.
std::int32_t read_element(std::uint8_t kind, std::int32_t index, ExpressionHost& host) {
  switch (kind) {
    case 8: return host.variable(index);
    case 9: return host.switch_value(index) ? 1 : 0;
    case 13: return host.variable(host.variable(index));
    case 14: return host.switch_value(host.variable(index)) ? 1 : 0;
    default: return 0;
  }
}

Values read_list(ExpressionContext& c, std::uint8_t kind) {
  Values values = evaluate_maniac_expression(c);
  for (auto& value : values) value = read_element(kind, value, c.host);
  return values;
}

// Opcode 19: a count (one byte, or with bit 7 set the next four), then
// that many expressions whose lists are joined. Once the bytes end each
// remaining expression would yield [0]; those zeros are added at once.
Values list(ExpressionContext& c) {
  if (c.at_end()) return {};
  const std::uint8_t count_byte = c.bytes[c.position++];
  std::int64_t count = count_byte;
  if ((count_byte & 0x80) != 0) {
    if (bytes_left(c) < 4) {
      c.stop();
      return {};
    }
    count = literal(c, 4);
  }
  Values joined;
  for (std::int64_t i = 0; i < count; ++i) {
    if (c.at_end()) {
      const auto remaining = static_cast<std::uint64_t>(count - i);
      if (!charge(c, remaining)) return {0};
      joined.append(remaining, 0);
      break;
    }
    const Values part = evaluate_maniac_expression(c);
    joined.append(part);
  }
  return joined;
}

// Opcode 66: a, a+1, ..., b or a, a-1, ..., b.
Values range(ExpressionContext& c) {
  const std::int64_t a = evaluate_maniac_operand(c);
  const std::int64_t b = evaluate_maniac_operand(c);
  const auto count = static_cast<std::uint64_t>((a <= b ? b - a : a - b) + 1);
  if (count > c.work_left) return exhausted(c);
  Values values;
  values.reserve(count);
  const std::int64_t step = a <= b ? 1 : -1;
  for (std::uint64_t i = 0; i < count; ++i) values.push_back(static_cast<std::int32_t>(a + step * static_cast<std::int64_t>(i)));
  return values;
}

Values conditional(ExpressionContext& c) {
  const std::int32_t condition = evaluate_maniac_operand(c);
  const bool on = c.evaluate;
  Values first = read_with(c, on && condition != 0, evaluate_maniac_expression);
  Values second = read_with(c, on && condition == 0, evaluate_maniac_expression);
  return condition != 0 ? first : second;
}

// Opcodes 34 to 44. With the flag off nothing is read from the game or
// written: a plain assignment yields its values, a compound one [0]. A
// compound assignment combines each current value with the value at its
// place, 0 past the values' end, which leaves it unchanged for + - / OR
// XOR and the shifts and makes it 0 for x % AND.
Values assignment(ExpressionContext& c, std::int32_t opcode) {
  const ManiacTarget target = evaluate_maniac_target(c);
  Values values = evaluate_maniac_expression(c);
  if (!c.evaluate) return opcode == 34 ? values : Values{0};
  if (opcode == 34) return assign_maniac_targets(target, c.host, values.view());
  const auto op = static_cast<Binary>(opcode - 35);
  Values combined = read_maniac_targets(target, c.host);
  for (std::size_t k = 0; k < combined.size(); ++k)
    combined[k] = apply_binary(op, combined[k], k < values.size() ? values[k] : 0);
  return assign_maniac_targets(target, c.host, combined.view());
}

// A floating-point result as an i32: NaN 0, limited to the range, truncated.
std::int32_t to_int(double value) { return lcf::saturating_cast<std::int32_t>(value); }

double degrees_to_radians(std::int32_t a, std::int32_t b) {
  const float angle = static_cast<float>(a) / static_cast<float>(b == 0 ? 1 : b);
  return static_cast<double>(angle) * std::numbers::pi / 180.0;
}

// Functions 20 to 22 over the variables s .. s + n - 1: ids outside
// 1..kMaxVariableId read as one 0 together.
std::int32_t fold_variables(ExpressionContext& c, std::int32_t id, std::int32_t start, std::int32_t count) {
  if (!c.evaluate || count < 1) return 0;
  const std::int64_t first = start;
  const std::int64_t last = first + count - 1;
  const std::int64_t low = std::max<std::int64_t>(first, 1);
  const std::int64_t high = std::min<std::int64_t>(last, limits::kMaxVariableId);
  const std::int64_t inside = high >= low ? high - low + 1 : 0;
  if (!charge(c, static_cast<std::uint64_t>(inside))) return 0;
  std::int64_t sum = 0;
  std::int32_t smallest = inside < count ? 0 : std::numeric_limits<std::int32_t>::max();
  std::int32_t largest = inside < count ? 0 : std::numeric_limits<std::int32_t>::min();
  for (std::int64_t variable = low; variable <= high; ++variable) {
    const std::int32_t value = c.host.variable(static_cast<std::int32_t>(variable));
    sum += value;
    smallest = std::min(smallest, value);
    largest = std::max(largest, value);
  }
  if (id == 20) return lcf::saturating_cast<std::int32_t>(sum);
  return id == 21 ? smallest : largest;
}

// Whether an attribute kind may be asked: the plain kinds always, the
// Maniac ones only with Maniac on.
bool attribute_allowed(ExpressionContext& c, std::int32_t kind, std::int32_t plain_limit) {
  return kind <= plain_limit || c.host.is_maniac_enabled();
}

std::int32_t apply_function(ExpressionContext& c, std::uint8_t id, const std::array<std::int32_t, 4>& arg) {
  const auto [a, b, third, fourth] = arg;
  switch (id) {
    case 0: return c.evaluate ? c.host.random_range(std::min(a, b), std::max(a, b)) : 0;
    case 1: return b == 0 ? c.host.item_count(a) : b == 1 ? c.host.item_equipped_count(a) : 0;
    case 2: return c.host.character_attribute(b, a);
    case 3: return attribute_allowed(c, b, 14) ? c.host.actor_attribute(b, a) : 0;
    case 4: {
      const auto actor = c.host.party_member_at(a);
      return actor && attribute_allowed(c, b, 14) ? c.host.actor_attribute(b, *actor) : 0;
    }
    case 5: return attribute_allowed(c, b, 7) ? c.host.enemy_attribute(b, a) : 0;
    case 6: return attribute_allowed(c, a, 9) ? c.host.evaluate_game_info(a) : 0;
    case 7: return to_int(std::pow(static_cast<double>(a), static_cast<double>(b)));
    case 8: {
      const double root = std::sqrt(static_cast<double>(std::abs(std::int64_t{a})));
      const std::int32_t value = to_int(static_cast<double>(b) * root);
      return a < 0 ? lcf::wrapping_neg(value) : value;
    }
    case 9: return to_int(std::sin(degrees_to_radians(a, b)) * third);
    case 10: return to_int(std::cos(degrees_to_radians(a, b)) * third);
    case 11: return to_int(std::atan2(static_cast<double>(a), static_cast<double>(b)) * 180.0 / std::numbers::pi * third);
    case 12: return std::min(a, b);
    case 13: return std::max(a, b);
    case 14: return a < 0 ? lcf::wrapping_neg(a) : a;
    case 15: return std::clamp(a, std::min(b, third), std::max(b, third));
    case 16: {
      const std::int64_t quotient = std::int64_t{a} * b / (third == 0 ? 1 : third);
      return static_cast<std::int32_t>(static_cast<std::uint32_t>(quotient));
    }
    case 17: return to_int(third * (static_cast<double>(a) / (b == 0 ? 1 : b)));
    case 18: return std::min(b, third) <= a && a <= std::max(b, third) ? 1 : 0;
    case 19: {
      if (!c.evaluate) return 0;
      if (fourth == 0) return a;
      const std::int64_t step = (std::int64_t{b} - a) * third / fourth;
      return lcf::wrapping_add(a, static_cast<std::int32_t>(static_cast<std::uint32_t>(step)));
    }
    default: return fold_variables(c, id, a, b);
  }
}

// How many arguments each defined function takes (ids 0 to 22).
constexpr std::array<std::uint8_t, 23> kArgumentCounts = {2, 2, 2, 2, 2, 2, 1, 2, 2, 3, 3, 3,
                                                          2, 2, 1, 3, 3, 3, 3, 4, 2, 2, 2};

// Opcode 78: function id and argument count, then the arguments.
std::int32_t function_call(ExpressionContext& c) {
  if (bytes_left(c) < 2) {
    c.stop();
    return 0;
  }
  const std::uint8_t id = c.bytes[c.position];
  const std::uint8_t count = c.bytes[c.position + 1];
  c.position += 2;
  if ((count & 0x80) != 0) return 0;
  if (id >= kArgumentCounts.size()) {
    for (std::uint8_t i = 0; i < count; ++i) evaluate_maniac_expression(c);
    return 0;
  }
  if (count != kArgumentCounts[id]) return 0;
  std::array<std::int32_t, 4> arguments{};
  for (std::uint8_t i = 0; i < count; ++i) arguments[i] = evaluate_maniac_operand(c);
  return apply_function(c, id, arguments);
}

// The operations that can yield other than one value.
bool yields_list(std::int32_t opcode) {
  return opcode == 8 || opcode == 9 || opcode == 13 || opcode == 14 || opcode == 19 ||
         (opcode >= 34 && opcode <= 44) || opcode == 66 || opcode == 72;
}

Values perform_list(ExpressionContext& c, std::int32_t opcode) {
  switch (opcode) {
    case 19: return list(c);
    case 66: return range(c);
    case 72: return conditional(c);
    default: break;
  }
  if (opcode >= 34 && opcode <= 44) return assignment(c, opcode);
  return read_list(c, static_cast<std::uint8_t>(opcode));
}

// Every other operation, invalid opcodes and 0 included: one value.
std::int32_t perform_scalar(ExpressionContext& c, std::int32_t opcode) {
  switch (opcode) {
    case 1:
    case 4: return literal(c, 1);
    case 2:
    case 5: return literal(c, 2);
    case 3:
    case 6: return literal(c, 4);
    case 24: return lcf::wrapping_neg(evaluate_maniac_operand(c));
    case 25: return evaluate_maniac_operand(c) == 0 ? 1 : 0;
    case 26: return ~evaluate_maniac_operand(c);
    case 64:
    case 65: {
      const std::int32_t a = evaluate_maniac_operand(c);
      const bool needs_b = opcode == 64 ? a == 0 : a != 0;
      const std::int32_t b = read_with(c, c.evaluate && needs_b, evaluate_maniac_operand);
      return opcode == 64 ? (a != 0 || b != 0) : (a != 0 && b != 0);
    }
    case 67: {
      const Values values = evaluate_maniac_expression(c);
      const std::int32_t index = evaluate_maniac_operand(c);
      return index >= 0 && static_cast<std::size_t>(index) < values.size() ? values[static_cast<std::size_t>(index)]
                                                                            : 0;
    }
    case 78: return function_call(c);
    default: break;
  }
  if (opcode >= 48 && opcode <= 57) {
    const std::int32_t a = evaluate_maniac_operand(c);
    const std::int32_t b = evaluate_maniac_operand(c);
    return apply_binary(static_cast<Binary>(opcode - 48), a, b);
  }
  if (opcode >= 58 && opcode <= 63) {
    const std::int32_t a = evaluate_maniac_operand(c);
    const std::int32_t b = evaluate_maniac_operand(c);
    return compare(opcode, a, b) ? 1 : 0;
  }
  return 0;
}

// Enters the next nested expression: false (and the position at the end)
// when the bytes have ended or the nesting is too deep; else the opcode.
std::optional<std::int32_t> enter(ExpressionContext& c) {
  if (c.at_end()) return std::nullopt;
  if (c.depth >= limits::kMaxExpressionDepth) {
    c.stop();
    return std::nullopt;
  }
  ++c.depth;
  return classify_maniac_opcode(c.bytes[c.position++]);
}

}  // namespace

std::vector<std::uint8_t> unpack_maniac_expression(std::span<const std::int32_t> parameters) {
  std::vector<std::uint8_t> bytes(parameters.size() * 4);
  unpack_into(parameters, bytes);
  return bytes;
}

std::int32_t classify_maniac_opcode(std::int32_t opcode) {
  const auto index = static_cast<std::uint32_t>(opcode);
  return index < kValidOpcodes.size() && kValidOpcodes[index] ? opcode : -1;
}

ManiacValues evaluate_maniac_expression(ExpressionContext& c) {
  const auto opcode = enter(c);
  if (!opcode) return {0};
  if (!yields_list(*opcode)) {
    const std::int32_t value = perform_scalar(c, *opcode);
    --c.depth;
    return {charge(c, 1) ? value : 0};
  }
  Values result = perform_list(c, *opcode);
  --c.depth;
  // A list and a conditional hand on values their parts have counted.
  const bool counted = *opcode == 19 || *opcode == 72;
  if (!counted && !charge(c, result.size())) return {0};
  return result;
}

// The same as the first value of evaluate_maniac_expression, without a
// list for the operations that yield one value.
std::int32_t evaluate_maniac_operand(ExpressionContext& c) {
  if (!c.at_end() && yields_list(classify_maniac_opcode(c.bytes[c.position])))
    return first_of(evaluate_maniac_expression(c));
  const auto opcode = enter(c);
  if (!opcode) return 0;
  const std::int32_t value = perform_scalar(c, *opcode);
  --c.depth;
  return charge(c, 1) ? value : 0;
}

ManiacTarget evaluate_maniac_target(ExpressionContext& c) {
  if (c.at_end()) return {{0}, 0};
  ManiacTarget target;
  const std::uint8_t next = c.bytes[c.position];
  if (next == 8 || next == 9 || next == 13 || next == 14) {
    target.kind = next;
    ++c.position;
  }
  target.indices = evaluate_maniac_expression(c);
  return target;
}

ManiacValues read_maniac_targets(const ManiacTarget& target, ExpressionHost& host) {
  ManiacValues values;
  values.reserve(target.indices.size());
  for (const std::int32_t index : target.indices) values.push_back(read_element(target.kind, index, host));
  return values;
}

ManiacValues assign_maniac_targets(const ManiacTarget& target, ExpressionHost& host,
                                   std::span<const std::int32_t> values) {
  ManiacValues written;
  written.reserve(target.indices.size());
  for (std::size_t k = 0; k < target.indices.size(); ++k) {
    const std::int32_t value = k < values.size() ? values[k] : 0;
    const std::int32_t index = target.indices[k];
    switch (target.kind) {
      case 8:
      case 13: {
        const std::int32_t id = target.kind == 8 ? index : host.variable(index);
        host.notify_variable_changed(id);
        host.set_variable(id, value);
        break;
      }
      case 9:
      case 14: {
        const std::int32_t id = target.kind == 9 ? index : host.variable(index);
        host.notify_switch_changed(id);
        host.set_switch(id, value > 0);
        break;
      }
      default: written.push_back(0); continue;
    }
    written.push_back(value);
  }
  return written;
}

}  // namespace maniac

std::int32_t evaluate_maniac_value(std::span<const std::int32_t> parameters, ExpressionHost& host) {
  return maniac::over_bytes(parameters, host, maniac::evaluate_maniac_operand);
}

std::vector<std::int32_t> evaluate_maniac_value_list(std::span<const std::int32_t> parameters, ExpressionHost& host) {
  return maniac::over_bytes(parameters, host, [](maniac::ExpressionContext& context) {
    std::vector<std::int32_t> values;
    if (context.at_end()) return values;
    do {
      const auto result = maniac::evaluate_maniac_expression(context);
      if (!result.empty()) values.push_back(result.front());
    } while (!context.at_end() && context.bytes[context.position] != 0);
    return values;
  });
}

}  // namespace corvalen::interpreter
