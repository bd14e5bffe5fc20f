// The database record of a 1-based id, or none when the id names nothing.
#pragma once

#include <cstdint>
#include <vector>

namespace corvalen::runtime {

template <typename Record>
const Record* find_record(const std::vector<Record>& records, std::int32_t id) {
  if (id < 1 || static_cast<std::uint64_t>(id) > records.size()) return nullptr;
  return &records[static_cast<std::size_t>(id - 1)];
}

}  // namespace corvalen::runtime
