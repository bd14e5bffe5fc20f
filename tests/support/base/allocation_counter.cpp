/*
 * Replaces the global operator new and delete families with versions that count before forwarding
 * to the C allocator. Every new form goes through allocate or allocate_aligned, and every delete
 * form through release, which update three process-wide totals. The totals only grow; an
 * AllocationCounter notes them at construction and reports the differences, so several counters
 * can overlap without disturbing each other.
 */
#include "support/base/allocation_counter.hpp"

#include <atomic>
#include <cstdlib>
#include <new>

namespace corvalen::test {
namespace {

// Constant-initialized, so the totals are ready for allocations made by static constructors in
// other files. Relaxed order is enough because no other data is published through them; each total
// is exact, but the three are not read as one snapshot.
std::atomic<std::uint64_t> allocated_total{0};
std::atomic<std::uint64_t> allocation_total{0};
std::atomic<std::uint64_t> free_total{0};

void count_allocation(std::size_t size) noexcept {
  allocated_total.fetch_add(size, std::memory_order_relaxed);
  allocation_total.fetch_add(1, std::memory_order_relaxed);
}

// Reports failure as null, which suits the nothrow forms directly; the throwing forms wrap it in
// allocate_or_throw. The request is counted before it is tried, so a failed one counts too.
void* allocate(std::size_t size) noexcept {
  count_allocation(size);
  // malloc(0) may return null, which would look like a failure. The total still grows by the 0
  // bytes asked for.
  return std::malloc(size == 0 ? 1 : size);
}

void* allocate_aligned(std::size_t size, std::align_val_t alignment) noexcept {
  count_allocation(size);
  const auto align = static_cast<std::size_t>(alignment);
  // aligned_alloc wants a whole number of alignments.
  const std::size_t rounded = (size == 0 ? align : (size + align - 1) / align * align);
  return std::aligned_alloc(align, rounded);
}

void* allocate_or_throw(void* block) {
  if (block == nullptr) throw std::bad_alloc();
  return block;
}

// Serves plain and aligned blocks alike, since free accepts what malloc and aligned_alloc return.
void release(void* block) noexcept {
  if (block != nullptr) free_total.fetch_add(1, std::memory_order_relaxed);
  std::free(block);
}

}  // namespace

// The object's own construction allocates nothing, so the measurement starts at zero.
AllocationCounter::AllocationCounter()
    : start_(allocated_total.load(std::memory_order_relaxed)),
      start_allocations_(allocation_total.load(std::memory_order_relaxed)),
      start_frees_(free_total.load(std::memory_order_relaxed)) {}

std::uint64_t AllocationCounter::allocated_bytes() const {
  return allocated_total.load(std::memory_order_relaxed) - start_;
}

std::uint64_t AllocationCounter::allocations() const {
  return allocation_total.load(std::memory_order_relaxed) - start_allocations_;
}

std::uint64_t AllocationCounter::frees() const { return free_total.load(std::memory_order_relaxed) - start_frees_; }

}  // namespace corvalen::test

using corvalen::test::allocate;
using corvalen::test::allocate_aligned;
using corvalen::test::allocate_or_throw;
using corvalen::test::release;

// Must not return null, so a failed allocation becomes std::bad_alloc.
void* operator new(std::size_t size) { return allocate_or_throw(allocate(size)); }
void* operator new[](std::size_t size) { return allocate_or_throw(allocate(size)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate_or_throw(allocate_aligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate_or_throw(allocate_aligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate_aligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate_aligned(size, alignment);
}

// All delete forms end in release; the size and alignment arguments are not needed to free a
// block. Each form is replaced so that no block from these new operators reaches a foreign
// deallocator.
void operator delete(void* block) noexcept { release(block); }
void operator delete[](void* block) noexcept { release(block); }
void operator delete(void* block, std::size_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t) noexcept { release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { release(block); }
void operator delete(void* block, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { release(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { release(block); }
