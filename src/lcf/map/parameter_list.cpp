/*
 * Manages the storage of an integer list that keeps up to seven values inside itself and longer
 * ones on the heap. The top bit of size_ tells which form is in force, and words_ then holds
 * either the values or the capacity and pointer. The two must therefore change together.
 */
#include "lcf/map/parameter_list.hpp"

#include <memory>
#include <stdexcept>

namespace corvalen::lcf {

ParameterList& ParameterList::operator=(const ParameterList& other) {
  if (this != &other) assign(other);
  return *this;
}

ParameterList& ParameterList::operator=(ParameterList&& other) noexcept {
  if (this != &other) {
    release();
    take(other);
  }
  return *this;
}

void ParameterList::assign(std::span<const std::int32_t> values) {
  // Emptying first spares grow from copying values about to be replaced; the heap flag survives.
  set_size(0);
  reserve(values.size());
  std::ranges::copy(values, data());
  set_size(values.size());
}

void ParameterList::push_back(std::int32_t value) {
  const std::size_t count = size();
  // A full inline list goes from 7 to 14.
  if (count == capacity()) reserve(count * 2);
  data()[count] = value;
  set_size(count + 1);
}

void ParameterList::grow(std::size_t count) {
  if (count >= kOnHeap) throw std::length_error("ParameterList::reserve");
  auto grown = std::make_unique_for_overwrite<std::int32_t[]>(count);
  std::copy(begin(), end(), grown.get());
  // Saved before release() sets size_ to 0.
  const std::uint32_t kept = static_cast<std::uint32_t>(size());
  release();
  std::int32_t* values = grown.release();
  words_[0] = static_cast<std::int32_t>(count);
  std::memcpy(&words_[kPointerWord], &values, sizeof values);
  size_ = kOnHeap | kept;
}

void ParameterList::free_heap() noexcept { delete[] heap_values(); }

void ParameterList::take(ParameterList& other) noexcept {
  // On the heap, the capacity and the pointer's two words.
  const std::size_t words = other.on_heap() ? kPointerWord + 2 : other.size();
  std::copy(other.words_, other.words_ + words, words_);
  size_ = other.size_;
  // Also clears the heap flag, so `other` will not free the block this list now owns.
  other.size_ = 0;
}

bool operator==(const ParameterList& a, const ParameterList& b) noexcept { return std::ranges::equal(a, b); }

}  // namespace corvalen::lcf
