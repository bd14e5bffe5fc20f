// The numbers an event command carries. Most commands hold a handful
// (branches 6, variable operations 7), so up to kInlineCapacity values live
// inside the list itself and only longer lists (pictures, move routes)
// take heap memory: reading a script then costs one allocation for its
// command list, not one more per command. Otherwise it behaves as the
// std::vector<std::int32_t> its callers treat it as: contiguous, copyable,
// compared by its values, built from a vector or a braced list. It holds
// fewer than 2^31 values, and is 32 bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <span>
#include <vector>

namespace corvalen::lcf {

class alignas(8) ParameterList {
 public:
  using value_type = std::int32_t;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = std::int32_t&;
  using const_reference = const std::int32_t&;
  using pointer = std::int32_t*;
  using const_pointer = const std::int32_t*;
  using iterator = std::int32_t*;
  using const_iterator = const std::int32_t*;

  static constexpr std::size_t kInlineCapacity = 7;

  ParameterList() noexcept {}
  explicit ParameterList(std::span<const std::int32_t> values) { assign(values); }
  ParameterList(std::initializer_list<std::int32_t> values) : ParameterList(std::span(values.begin(), values.size())) {}
  ParameterList(const std::vector<std::int32_t>& values) : ParameterList(std::span(values)) {}
  ParameterList(const ParameterList& other) : ParameterList(std::span(other)) {}
  ParameterList(ParameterList&& other) noexcept { take(other); }
  ParameterList& operator=(const ParameterList& other);
  ParameterList& operator=(ParameterList&& other) noexcept;
  ~ParameterList() {
    if (on_heap()) free_heap();
  }

  std::size_t size() const noexcept { return size_ & ~kOnHeap; }
  bool empty() const noexcept { return size() == 0; }
  std::size_t capacity() const noexcept {
    return on_heap() ? static_cast<std::uint32_t>(words_[0]) : kInlineCapacity;
  }

  std::int32_t* data() noexcept { return on_heap() ? heap_values() : words_; }
  const std::int32_t* data() const noexcept { return on_heap() ? heap_values() : words_; }
  iterator begin() noexcept { return data(); }
  iterator end() noexcept { return data() + size(); }
  const_iterator begin() const noexcept { return data(); }
  const_iterator end() const noexcept { return data() + size(); }
  std::int32_t& operator[](std::size_t index) noexcept { return data()[index]; }
  const std::int32_t& operator[](std::size_t index) const noexcept { return data()[index]; }

  // Replaces the values with a copy of `values`, which may not lie in
  // this list.
  void assign(std::span<const std::int32_t> values);
  void push_back(std::int32_t value);
  // New values past the old size are `value`.
  void resize(std::size_t count, std::int32_t value = 0) {
    reserve(count);
    if (count > size()) std::fill(end(), data() + count, value);
    set_size(count);
  }
  // resize without setting the new values: the caller writes them before
  // anything reads them.
  void resize_for_overwrite(std::size_t count) {
    reserve(count);
    set_size(count);
  }
  // Fails with std::length_error from 2^31 values on.
  void reserve(std::size_t count) {
    if (count > capacity()) grow(count);
  }
  void clear() noexcept { set_size(0); }

  friend bool operator==(const ParameterList& a, const ParameterList& b) noexcept;

 private:
  static constexpr std::uint32_t kOnHeap = 0x8000'0000u;

  bool on_heap() const noexcept { return (size_ & kOnHeap) != 0; }
  std::int32_t* heap_values() const noexcept {
    std::int32_t* values = nullptr;
    std::memcpy(&values, &words_[kPointerWord], sizeof values);
    return values;
  }
  void set_size(std::size_t count) noexcept { size_ = (size_ & kOnHeap) | static_cast<std::uint32_t>(count); }
  // Moves the values to heap storage of `count` values.
  void grow(std::size_t count);
  void free_heap() noexcept;
  // Frees heap storage and leaves the list empty and inline.
  void release() noexcept {
    if (on_heap()) free_heap();
    size_ = 0;
  }
  // Moves `other`'s values into this empty inline list; `other` is left
  // empty.
  void take(ParameterList& other) noexcept;

  // The count, with kOnHeap set when the values are on the heap. Then
  // words_ holds the capacity (word 0) and the pointer (from word 1, which
  // is 8-aligned); otherwise the values themselves. Keeping the count
  // beside the inline values makes the list 32 bytes.
  static constexpr std::size_t kPointerWord = 1;
  std::uint32_t size_ = 0;
  std::int32_t words_[kInlineCapacity];

  static_assert(sizeof(std::int32_t*) <= 2 * sizeof(std::int32_t));
};

static_assert(sizeof(ParameterList) == 32);

}  // namespace corvalen::lcf
