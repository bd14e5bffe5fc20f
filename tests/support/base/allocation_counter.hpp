// Measures how many bytes a piece of code allocates through the global
// operator new, to hold readers of untrusted data to a memory budget.
// Linking this file replaces the global new/delete family for the whole
// test program (they forward to malloc/free, so AddressSanitizer still
// sees every block). Allocations and frees of every thread are counted.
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
  // Blocks allocated and blocks freed since construction (freeing null
  // does not count), for code that must neither allocate nor free.
  std::uint64_t allocations() const;
  std::uint64_t frees() const;

 private:
  std::uint64_t start_;
  std::uint64_t start_allocations_;
  std::uint64_t start_frees_;
};

}  // namespace corvalen::test
