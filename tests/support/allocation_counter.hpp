// Measures how many bytes a piece of code allocates through the global
// operator new, to hold readers of untrusted data to a memory budget.
// Linking this file replaces the global new/delete family for the whole
// test program (they forward to malloc/free, so AddressSanitizer still
// sees every block). Allocations of every thread are counted.
#pragma once

#include <cstdint>

namespace corvalen::test {

class AllocationCounter {
 public:
  AllocationCounter();
  AllocationCounter(const AllocationCounter&) = delete;
  AllocationCounter& operator=(const AllocationCounter&) = delete;

  // Bytes requested since construction, freed ones included: a vector that
  // grows by doubling counts every step.
  std::uint64_t allocated_bytes() const;

 private:
  std::uint64_t start_;
};

}  // namespace corvalen::test
