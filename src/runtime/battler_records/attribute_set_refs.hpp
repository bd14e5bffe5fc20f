// The attribute sets a normal attack carries, borrowed from the database
// records: one per chosen weapon, else the one unarmed or enemy set. The
// damage rule weighs them on every hit, so they are not copied.
#pragma once

#include <array>
#include <cstddef>
#include <span>

namespace corvalen::lcf {
class FlagSet;
}

namespace corvalen::runtime {

struct AttributeSetRefs {
  std::array<const lcf::FlagSet*, 2> sets{};
  std::size_t count = 0;

  // Sets past the second (there are two weapon slots) are not kept.
  void add(const lcf::FlagSet& set) {
    if (count < sets.size()) sets[count++] = &set;
  }
  std::span<const lcf::FlagSet* const> view() const { return {sets.data(), count}; }
};

}  // namespace corvalen::runtime
