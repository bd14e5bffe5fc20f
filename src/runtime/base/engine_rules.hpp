// Which engine's rules a game follows and how far its numbers may go: the
// engine flags word and the limit overrides, with the one resolution of a
// limit (override, else database value, else engine default) that the
// variables, actors, party and battlers share.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "lcf/engine_flags.hpp"

namespace corvalen::lcf {
struct System;
}

namespace corvalen::runtime {

// The rules speak the engine flags and limit kinds of the data layer.
namespace engine_flags = lcf::engine_flags;
using lcf::LimitKind;

// What a game state holds until boot sets the game's value.
inline constexpr std::int32_t kInitialEngineFlags = engine_flags::kRpg2003;

inline bool has_engine_flags(std::int32_t flags, std::int32_t bits) { return (flags & bits) == bits; }

// The 2003 rules: the 2003 bit, or the game setting RPG2k3Commands.
inline bool uses_2003_rules(std::int32_t flags, bool rpg2k3_commands) {
  return has_engine_flags(flags, engine_flags::kRpg2003) || rpg2k3_commands;
}

// The overrides the player core inserts at boot; nothing else writes them.
// One slot per kind: the battle rules ask for several limits every hit.
class EngineLimits {
 public:
  std::optional<std::int32_t> get(LimitKind kind) const {
    const auto index = static_cast<std::size_t>(kind);
    return index < values_.size() ? values_[index] : std::nullopt;
  }
  // A kind outside the enumeration is ignored.
  void set(LimitKind kind, std::int32_t value) {
    if (const auto index = static_cast<std::size_t>(kind); index < values_.size()) values_[index] = value;
  }
  void clear() { values_ = {}; }

 private:
  std::array<std::optional<std::int32_t>, static_cast<std::size_t>(LimitKind::ItemCount) + 1> values_{};
};

// The limit of `kind`: the override, else the database's value, and an
// unset value replaced by the engine default. Kinds 0 and 1 count 0 as
// unset, kinds 2 to 7 count -1; kind 8 takes an override as it is and an
// unset (negative) database value as the default, kind 10 likewise with -1;
// kind 9 has no database value. `maniac_full_range` selects the full 32-bit
// defaults of kinds 0 and 1.
std::int32_t resolve_limit(LimitKind kind, const EngineLimits& limits, const lcf::System& system,
                           std::int32_t engine_flags, bool maniac_full_range = false);

}  // namespace corvalen::runtime
