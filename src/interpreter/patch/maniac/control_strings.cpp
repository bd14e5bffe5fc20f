#include "interpreter/patch/maniac/control_strings.hpp"

#include <algorithm>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

#include "interpreter/bridge/runtime_bridge.hpp"
#include "interpreter/core/interpreter.hpp"
#include "interpreter/patch/maniac/command_args.hpp"
#include "interpreter/patch/maniac/text_ops.hpp"
#include "interpreter/patch/maniac_commands.hpp"
#include "lcf/arith.hpp"
#include "lcf/database/database.hpp"
#include "lcf/limits.hpp"
#include "runtime/battler_records/find_record.hpp"

namespace corvalen::interpreter {
namespace maniac {
namespace {

template <typename Record>
std::string name_of(const std::vector<Record>& records, std::int32_t id) {
  const Record* record = runtime::find_record(records, id);
  return record ? record->name : std::string();
}

// The actor at a 0-based party position; none past the party.
std::optional<std::int32_t> party_actor(std::span<const std::int32_t> party, std::int32_t position) {
  if (position < 0 || static_cast<std::size_t>(position) >= party.size()) return std::nullopt;
  return party[static_cast<std::size_t>(position)];
}

std::string actor_name(const lcf::Database& database, std::int32_t id, bool runtime, RuntimeBridge& bridge) {
  return runtime ? bridge.actor_name(id).value_or(std::string()) : name_of(database.actors, id);
}

std::string actor_title(const lcf::Database& database, std::int32_t id, bool runtime, RuntimeBridge& bridge) {
  if (runtime) return bridge.actor_title(id).value_or(std::string());
  const auto* actor = runtime::find_record(database.actors, id);
  return actor ? actor->title : std::string();
}

constexpr std::int64_t kStringCap = static_cast<std::int64_t>(limits::kMaxIndexedStrings);
constexpr std::int64_t kVariableCap = limits::kMaxVariableId;

// The last variable id a walk writes: the bridge's last, never past the
// game's. Past it a target outside the string variables has only an empty
// text to measure and nowhere to write the measure.
std::int64_t written_variable_cap(RuntimeBridge& bridge) {
  return std::min<std::int64_t>(bridge.last_variable_id(), kVariableCap);
}

// An id computed in 64 bits as the stores take it: beyond i32 it names
// nothing either way.
std::int32_t as_id(std::int64_t id) { return static_cast<std::int32_t>(std::clamp<std::int64_t>(id, INT32_MIN, INT32_MAX)); }

// The command's parameters as the handler reads them.
class Command {
 public:
  Command(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge)
      : interpreter_(interpreter), command_(command), bridge_(bridge), limit_(bridge.text_value_limit()) {}

  std::int32_t p(std::size_t i) const { return i < command_.parameters.size() ? command_.parameters[i] : 0; }
  // The 4-bit field n of p0: 0 the target mode, 1 to 3 the modes of S, A, B.
  std::int32_t mode(int field) const { return (p(0) >> (4 * field)) & 15; }
  std::int32_t operation() const { return p(3) & 0xFF; }
  std::int32_t source() const { return (p(3) >> 8) & 0xFF; }
  bool bit(int n) const { return ((p(3) >> n) & 1) != 0; }

  std::int32_t operand(std::int32_t mode, std::int32_t value) const {
    return interpreter_.read_operand(bridge_, mode, value);
  }
  // The numeric operand S, A or B by field 1 to 3 (values p4 to p6).
  std::int32_t number(int field) const { return operand(mode(field), p(static_cast<std::size_t>(3 + field))); }
  std::int32_t a() const { return number(2); }
  std::int32_t b() const { return number(3); }
  // A string operand read whole.
  std::string whole(int field) const {
    return bridge_.resolve_string_operand(command_.string, mode(field), p(static_cast<std::size_t>(3 + field)));
  }
  // A string operand read in sequence from the command text.
  std::string next(int field) {
    return bridge_.read_string_operand(command_.string, mode(field), p(static_cast<std::size_t>(3 + field)), cursor_);
  }

  RuntimeBridge& bridge() const { return bridge_; }
  // The longest text the command builds.
  std::size_t limit() const { return limit_; }

 private:
  Interpreter& interpreter_;
  const lcf::EventCommandView& command_;
  RuntimeBridge& bridge_;
  const std::size_t limit_;
  std::size_t cursor_ = 0;
};

// The target ids, lowest first, in 64 bits; none for mode 4.
struct Targets {
  std::int64_t first = 0;
  std::int64_t count = 1;
};

std::optional<Targets> targets(const Command& c) {
  RuntimeBridge& bridge = c.bridge();
  std::int64_t first = 0;
  std::int64_t second = 0;
  switch (c.mode(0)) {
    case 0:
    case 1:
      first = c.p(1);
      second = c.p(2);
      break;
    case 2:
    case 3:
      first = bridge.variable(c.p(1));
      second = c.mode(0) == 3 ? bridge.variable(c.p(2)) : first;
      break;
    case 4: return std::nullopt;
    default: return Targets{};
  }
  if ((c.mode(0) & 1) == 0) return Targets{first, 1};
  return Targets{std::min(first, second), (first > second ? first - second : second - first) + 1};
}

// A store written at ids base + k for target positions k.
struct Reach {
  std::int64_t base = 0;
  std::int64_t cap = 0;
};

// Calls `each(k)` for the positions k in [from, to), ascending, where some
// reach's id base + k lies within 1..cap: ranges over all of i32 cost no
// more than the stores hold.
template <typename Each>
void for_reaching(std::int64_t from, std::int64_t to, std::initializer_list<Reach> reaches, Each each) {
  std::vector<std::pair<std::int64_t, std::int64_t>> spans;
  for (const Reach& reach : reaches) {
    const std::int64_t low = std::max(from, 1 - reach.base);
    const std::int64_t high = std::min(to, reach.cap - reach.base + 1);
    if (low < high) spans.emplace_back(low, high);
  }
  std::ranges::sort(spans);
  std::int64_t next = from;
  for (const auto& [low, high] : spans) {
    for (std::int64_t k = std::max(low, next); k < high; ++k) each(k);
    next = std::max(next, high);
  }
}

// Each target whose string variable lands, or whose variable does:
// `each(id, k)`.
template <typename Each>
void for_targets(const Targets& ids, std::optional<Reach> variables, Each each) {
  const Reach strings{ids.first, kStringCap};
  const auto call = [&](std::int64_t k) { each(as_id(ids.first + k), k); };
  if (variables) return for_reaching(0, ids.count, {strings, *variables}, call);
  for_reaching(0, ids.count, {strings}, call);
}

// Source 10: n entries from `start` joined by `separator`: string
// variables, or the decimal text of variables. Entries outside their store
// are empty, so only separators stand for them.
std::string join(RuntimeBridge& bridge, std::string_view separator, std::int64_t start, std::int64_t n,
                 bool strings, std::size_t limit) {
  std::string out;
  if (n <= 0) return out;
  const std::int64_t last = start + n - 1;
  const std::int64_t low = std::max<std::int64_t>(start, 1);
  const std::int64_t high = std::min(last, strings ? kStringCap : kVariableCap);
  std::int64_t joined = 0;
  // `count` empty entries.
  const auto empties = [&](std::int64_t count) {
    if (count <= 0) return true;
    const std::int64_t separators = joined == 0 ? count - 1 : count;
    joined += count;
    return append_repeated(out, separator, separators, limit);
  };
  if (!empties(std::min(n, low - start))) return out;
  for (std::int64_t id = low; id <= high; ++id) {
    if (joined++ > 0 && !append_capped(out, separator, limit)) return out;
    const std::string entry = strings ? bridge.string_var(as_id(id)) : std::to_string(bridge.variable(as_id(id)));
    if (!append_capped(out, entry, limit)) return out;
  }
  empties(n - joined);
  return out;
}

std::string source_text(Command& c) {
  RuntimeBridge& bridge = c.bridge();
  switch (c.source()) {
    case 0: return pad(c.whole(1), c.a(), ' ', c.limit());
    case 1: return pad(std::to_string(c.number(1)), c.a(), '0', c.limit());
    case 2: {
      const std::int32_t id = c.mode(1) == 1 ? bridge.variable(c.p(4)) : c.p(4);
      return pad(bridge.switch_value(id) ? "ON" : "OFF", c.a(), ' ', c.limit());
    }
    case 3:
    case 4: {
      const auto party = bridge.party_member_ids();
      const auto fetch = c.source() == 3 ? fetch_database_name : fetch_database_description;
      return fetch(bridge.database(), c.p(4), c.a(), c.p(6) != 0, bridge, party);
    }
    case 6: {
      std::string out = c.next(1);
      append_capped(out, c.next(2), c.limit());
      append_capped(out, c.next(3), c.limit());
      return out;
    }
    case 7: {
      const std::string text = c.next(1);
      const std::string piece = c.next(3);
      return insert_text(text, piece, c.a(), c.limit());
    }
    case 8:
    case 14: {
      const std::string text = c.next(1);
      const std::string from = c.next(2);
      const std::string to = c.next(3);
      return replace_text(text, from, to, c.source() == 14 && c.bit(19), c.limit());
    }
    case 9: return substring(c.whole(1), std::max(c.a(), 0), c.b());
    case 10: {
      const std::int32_t start = c.operand((c.p(0) >> 8) & 1, c.p(5));
      return join(bridge, c.whole(1), start, c.b(), c.mode(2) < 2, c.limit());
    }
    case 12: return bridge.read_text_file(c.whole(1), c.p(5)).value_or(std::string());
    case 13: return remove_text(c.whole(1), std::max(c.a(), 0), c.b());
    default: return {};
  }
}

// Operations 0 and 1: every target set to, or followed by, the source text.
// Once the command has written as many bytes as all string variables hold
// together the store is full, so the targets left are not copied to.
void assign_text(Command& c, const Targets& ids, bool append) {
  RuntimeBridge& bridge = c.bridge();
  std::string text = source_text(c);
  if (c.bit(18)) text = bridge.format_message_text(text, c.bit(17));
  cap_text(text, c.limit());
  const std::size_t stored = bridge.stored_text_limit();
  std::size_t written = 0;
  for_targets(ids, std::nullopt, [&](std::int32_t id, std::int64_t) {
    if (written > stored) return;
    std::string value = append ? bridge.string_var(id) : std::string();
    append_capped(value, text, c.limit());
    written += value.size();
    bridge.set_string_var(id, std::move(value));
  });
}

// Operations 2 to 4, 9 and 10: a number of each target's text into the
// variables from `base` on.
template <typename Measure>
void measure(Command& c, const Targets& ids, std::int64_t base, Measure value_of) {
  RuntimeBridge& bridge = c.bridge();
  for_targets(ids, Reach{base, written_variable_cap(bridge)}, [&](std::int32_t id, std::int64_t k) {
    bridge.set_variable(as_id(base + k), value_of(bridge.string_var(id)));
  });
}

std::int32_t to_i32(std::int64_t value) { return lcf::saturating_cast<std::int32_t>(value); }

void find(Command& c, const Targets& ids, bool keep) {
  RuntimeBridge& bridge = c.bridge();
  const std::string needle = c.whole(1);
  const std::int64_t start = std::max(c.b(), 0);
  const std::int32_t keeper = c.p(7);
  const std::int64_t base = c.a();
  // An empty needle is found in every text, the empty one of a target
  // outside both stores too: it is kept once any target is measured.
  const bool measures_any = landing_offsets(ids.first, ids.count, kStringCap).size() > 0 ||
                            landing_offsets(base, ids.count, kVariableCap).size() > 0;
  if (keep && keeper > 0 && needle.empty() && measures_any) bridge.set_string_var(keeper, needle);
  measure(c, ids, base, [&](const std::string& text) {
    const std::int64_t found = find_text(text, needle, start);
    if (keep && found >= 0 && keeper > 0) bridge.set_string_var(keeper, needle);
    return to_i32(found);
  });
}

// Operation 5: the pieces of every target go to the string variables from
// P on, one counter across the targets; each target's count to Q + k.
class Split {
 public:
  explicit Split(Command& c)
      : bridge_(c.bridge()),
        separator_(c.whole(1)),
        pieces_(c.a()),
        counts_(c.b()),
        counts_cap_(written_variable_cap(bridge_)) {}

  void run(const Targets& ids) {
    // Targets below id 1 and above the store have empty texts: one piece
    // each, so only the positions where a piece or a count lands matter.
    const std::int64_t below = std::clamp<std::int64_t>(1 - ids.first, 0, ids.count);
    for_reaching(0, below, {{pieces_, kStringCap}, {counts_, counts_cap_}},
                 [&](std::int64_t k) { one(ids.first + k, k, k); });
    std::int64_t counter = below;
    const std::int64_t stored_end = std::clamp<std::int64_t>(kStringCap - ids.first + 1, below, ids.count);
    for (std::int64_t k = below; k < stored_end; ++k) counter += one(ids.first + k, k, counter);
    const std::int64_t shift = counter - stored_end;
    for_reaching(stored_end, ids.count, {{pieces_ + shift, kStringCap}, {counts_, counts_cap_}},
                 [&](std::int64_t k) { one(ids.first + k, k, k + shift); });
  }

 private:
  // Splits target `id` at position k, its pieces numbered from `counter`;
  // the number of pieces.
  std::int64_t one(std::int64_t id, std::int64_t k, std::int64_t counter) {
    const std::string text = bridge_.string_var(as_id(id));
    std::int64_t next = pieces_ + counter;
    const auto count = split_text(text, separator_, [&](std::string_view piece) {
      if (next >= 1) bridge_.set_string_var(as_id(next), std::string(piece));
      return ++next <= kStringCap;
    });
    bridge_.set_variable(as_id(counts_ + k), to_i32(static_cast<std::int64_t>(count)));
    return static_cast<std::int64_t>(count);
  }

  RuntimeBridge& bridge_;
  const std::string separator_;
  const std::int64_t pieces_;
  const std::int64_t counts_;
  const std::int64_t counts_cap_;
};

// Operation 8: as many lines as there are targets from the front of the
// first target; the rest stays there and the last line goes to p4.
void take_lines(Command& c, const Targets& ids) {
  RuntimeBridge& bridge = c.bridge();
  const std::int32_t first = as_id(ids.first);
  const std::string text = bridge.string_var(first);
  std::string_view rest = text;
  std::string_view line;
  for (std::int64_t taken = 0; taken < ids.count; ++taken) {
    if (rest.empty()) {
      line = {};
      break;
    }
    const TakenLine next = take_line(rest);
    line = next.line;
    rest = next.rest;
  }
  const std::string last(line);
  bridge.set_string_var(first, std::string(rest));
  bridge.set_string_var(c.p(4), last);
}

void run_operation(Command& c, const Targets& ids) {
  RuntimeBridge& bridge = c.bridge();
  switch (c.operation()) {
    case 0:
    case 1: return assign_text(c, ids, c.operation() == 1);
    case 2: {
      const bool hex = c.bit(17);
      const bool codes = c.bit(18);
      return measure(c, ids, c.p(4), [&](const std::string& text) {
        const std::string expanded = codes ? bridge.format_message_text(text, hex) : text;
        return hex ? parse_hexadecimal(expanded) : parse_decimal(expanded);
      });
    }
    case 3: return measure(c, ids, c.p(4), [](const std::string& text) { return to_i32(character_count(text)); });
    case 4:
    case 9:
    case 10: return find(c, ids, c.operation() == 10);
    case 5: return Split(c).run(ids);
    case 7: return bridge.write_text_file(as_id(ids.first), c.whole(1), c.a());
    case 8: return take_lines(c, ids);
    default: return;
  }
}

}  // namespace

std::string fetch_database_name(const lcf::Database& database, std::int32_t kind, std::int32_t id, bool runtime,
                                RuntimeBridge& bridge, std::span<const std::int32_t> party) {
  switch (kind) {
    case 0: return actor_name(database, id, runtime, bridge);
    case 1: return name_of(database.skills, id);
    case 2: return name_of(database.items, id);
    case 3: return name_of(database.enemies, id);
    case 4: return name_of(database.troops, id);
    case 5: return name_of(database.terrains, id);
    case 6: return name_of(database.attributes, id);
    case 7: return name_of(database.states, id);
    case 8: return name_of(database.animations, id);
    case 9: return name_of(database.chipsets, id);
    case 10: return name_of(database.switches, id);
    case 11: return name_of(database.variables, id);
    case 13: return name_of(database.commonevents, id);
    case 14: return name_of(database.classes, id);
    case 15: return name_of(database.battleranimations, id);
    case 16: return bridge.map_name(id);
    case 17: return bridge.event_name(id).value_or(std::string());
    case 18: {
      const auto actor = party_actor(party, id);
      return actor ? actor_name(database, *actor, runtime, bridge) : std::string();
    }
    default: return {};
  }
}

std::string fetch_database_description(const lcf::Database& database, std::int32_t kind, std::int32_t id,
                                       bool runtime, RuntimeBridge& bridge, std::span<const std::int32_t> party) {
  switch (kind) {
    case 0: return actor_title(database, id, runtime, bridge);
    case 1: {
      const auto* skill = runtime::find_record(database.skills, id);
      return skill ? skill->description : std::string();
    }
    case 2: {
      const auto* item = runtime::find_record(database.items, id);
      return item ? item->description : std::string();
    }
    case 18: {
      const auto actor = party_actor(party, id);
      return actor ? actor_title(database, *actor, runtime, bridge) : std::string();
    }
    default: return {};
  }
}

}  // namespace maniac

namespace patch {

bool cmd_maniac_control_strings(Interpreter& interpreter, const lcf::EventCommandView& command, RuntimeBridge& bridge,
                                BattleBridge&) {
  if (!interpreter.feature_enabled(bridge, PatchFeature::Maniac)) return true;
  maniac::Command c(interpreter, command, bridge);
  if (const auto ids = maniac::targets(c)) maniac::run_operation(c, *ids);
  return true;
}

}  // namespace patch
}  // namespace corvalen::interpreter
