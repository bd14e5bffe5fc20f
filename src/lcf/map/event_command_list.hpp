// The command list of one script in three blocks: a 12-byte head per
// command (code and indent packed into one word, and where its parameters
// and text end), all parameter values one after another, and all texts one
// after another. A large game holds hundreds of thousands of commands;
// stored this way a list costs three allocations whatever its length, and
// a command costs its head and its own values, not a string and a
// parameter list each. The rare code or indent that does not fit the
// packed word follows the command's parameters in their block.
//
// Commands are read as EventCommandView: the code, the indent and views
// of the text and the parameters into the list's blocks. A view stays
// valid while its list lives and is not changed. Lists are built by
// appending (push_back), from any range of commands or from a braced list
// of EventCommand.
#pragma once

#include <algorithm>
#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace corvalen::lcf {

struct EventCommand;

struct EventCommandView {
  std::int32_t code = 0;
  std::int32_t indent = 0;  // depth in the script's branches and loops
  std::string_view string;
  std::span<const std::int32_t> parameters;

  friend bool operator==(const EventCommandView& a, const EventCommandView& b) noexcept {
    return a.code == b.code && a.indent == b.indent && a.string == b.string &&
           std::ranges::equal(a.parameters, b.parameters);
  }
};

class EventCommandList {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = EventCommandView;
    using difference_type = std::ptrdiff_t;
    using reference = EventCommandView;
    struct pointer {
      EventCommandView command;
      const EventCommandView* operator->() const noexcept { return &command; }
    };

    const_iterator() = default;
    EventCommandView operator*() const noexcept { return (*list_)[index_]; }
    pointer operator->() const noexcept { return {**this}; }
    EventCommandView operator[](difference_type offset) const noexcept { return *(*this + offset); }
    const_iterator& operator++() noexcept { return *this += 1; }
    const_iterator operator++(int) noexcept {
      const_iterator before = *this;
      ++*this;
      return before;
    }
    const_iterator& operator--() noexcept { return *this -= 1; }
    const_iterator operator--(int) noexcept {
      const_iterator before = *this;
      --*this;
      return before;
    }
    const_iterator& operator+=(difference_type offset) noexcept {
      index_ = static_cast<std::size_t>(static_cast<difference_type>(index_) + offset);
      return *this;
    }
    const_iterator& operator-=(difference_type offset) noexcept { return *this += -offset; }
    friend const_iterator operator+(const_iterator it, difference_type offset) noexcept { return it += offset; }
    friend const_iterator operator+(difference_type offset, const_iterator it) noexcept { return it += offset; }
    friend const_iterator operator-(const_iterator it, difference_type offset) noexcept { return it -= offset; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) noexcept {
      return static_cast<difference_type>(a.index_) - static_cast<difference_type>(b.index_);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) noexcept { return a.index_ == b.index_; }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) noexcept { return a.index_ <=> b.index_; }

   private:
    friend class EventCommandList;
    const_iterator(const EventCommandList* list, std::size_t index) : list_(list), index_(index) {}
    const EventCommandList* list_ = nullptr;
    std::size_t index_ = 0;
  };

  using value_type = EventCommandView;
  using size_type = std::size_t;
  using difference_type = std::ptrdiff_t;
  using reference = EventCommandView;
  using const_reference = EventCommandView;
  using iterator = const_iterator;

  EventCommandList() = default;
  // A table of commands written out in place (EventCommand is defined in
  // event_command.hpp).
  EventCommandList(std::initializer_list<EventCommand> commands);
  // Any range of commands: views, lists, or commands that convert to views.
  template <std::ranges::input_range Range>
    requires(!std::same_as<std::remove_cvref_t<Range>, EventCommandList> &&
             std::convertible_to<std::ranges::range_reference_t<Range>, EventCommandView>)
  EventCommandList(const Range& commands) {  // NOLINT(google-explicit-constructor): lists are built from tables
    append_all(commands);
  }

  std::size_t size() const noexcept { return heads_.size(); }
  bool empty() const noexcept { return heads_.empty(); }
  EventCommandView operator[](std::size_t index) const noexcept {
    const Head& head = heads_[index];
    const std::uint32_t parameters_begin = index == 0 ? 0 : heads_[index - 1].parameters_end;
    const std::uint32_t text_begin = index == 0 ? 0 : heads_[index - 1].text_end;
    std::uint32_t parameters_end = head.parameters_end;
    std::int32_t code = static_cast<std::int32_t>(head.code_indent & kPackedCodeMask);
    std::int32_t indent = static_cast<std::int32_t>(head.code_indent >> kPackedCodeBits);
    if (head.code_indent == kWide) {
      parameters_end -= kWideValues;
      code = parameters_[parameters_end];
      indent = parameters_[parameters_end + 1];
    }
    return {code, indent, std::string_view(texts_.data() + text_begin, head.text_end - text_begin),
            std::span(parameters_.data() + parameters_begin, parameters_end - parameters_begin)};
  }
  EventCommandView front() const noexcept { return (*this)[0]; }
  EventCommandView back() const noexcept { return (*this)[size() - 1]; }
  const_iterator begin() const noexcept { return {this, 0}; }
  const_iterator end() const noexcept { return {this, size()}; }

  // Room for `commands` more commands holding `parameters` more values and
  // `text_bytes` more bytes of text, so that appending them allocates
  // nothing.
  void reserve(std::size_t commands, std::size_t parameters, std::size_t text_bytes);
  // Appends a copy of `command`, which may view this list. A list holds
  // fewer than 2^32 parameter values and text bytes: std::length_error
  // beyond.
  void push_back(EventCommandView command);
  void clear() noexcept;

  // Building in place, for readers that decode straight into the list:
  // append a command's text to text_block() and its values to
  // parameter_block() (appending only), then close_command makes them one
  // command; drop_open drops what was appended since the last command
  // closed.
  std::string& text_block() noexcept { return texts_; }
  std::vector<std::int32_t>& parameter_block() noexcept { return parameters_; }
  void close_command(std::int32_t code, std::int32_t indent) {
    // Inline for the packed case: a reader closes every command it reads.
    const auto packed_code = static_cast<std::uint32_t>(code);
    const auto packed_indent = static_cast<std::uint32_t>(indent);
    if (packed_code < kPackedCodeMask && packed_indent < kPackedIndentLimit && parameters_.size() <= kMaxBlockEnd &&
        texts_.size() <= kMaxBlockEnd) {
      heads_.push_back({packed_code | packed_indent << kPackedCodeBits, static_cast<std::uint32_t>(parameters_.size()),
                        static_cast<std::uint32_t>(texts_.size())});
    } else {
      close_rare_command(code, indent);
    }
  }
  void drop_open() noexcept;

  friend bool operator==(const EventCommandList&, const EventCommandList&) = default;

 private:
  // A code below 2^24 - 1 and an indent below 256 (every command the
  // editors write) share one word: the code in the low bits. kWide marks
  // a command whose code and indent are the last two (kWideValues) of its
  // values in the parameter block.
  static constexpr unsigned kPackedCodeBits = 24;
  static constexpr std::uint32_t kPackedCodeMask = (std::uint32_t{1} << kPackedCodeBits) - 1;
  static constexpr std::uint32_t kWide = 0xFFFFFFFF;
  static constexpr std::uint32_t kWideValues = 2;
  static constexpr std::uint32_t kPackedIndentLimit = std::uint32_t{1} << (32 - kPackedCodeBits);
  static constexpr std::size_t kMaxBlockEnd = std::numeric_limits<std::uint32_t>::max();

  // Where the command's parameters and text end in their blocks; they
  // begin where the command before ends them.
  struct Head {
    std::uint32_t code_indent;
    std::uint32_t parameters_end;
    std::uint32_t text_end;
    friend bool operator==(const Head&, const Head&) = default;
  };
  static_assert(sizeof(Head) == 12);

  // close_command for a wide command or a block too long for a head.
  void close_rare_command(std::int32_t code, std::int32_t indent);

  template <typename Range>
  void append_all(const Range& commands) {
    if constexpr (std::ranges::sized_range<Range>) heads_.reserve(std::ranges::size(commands));
    for (const EventCommandView command : commands) push_back(command);
  }

  std::vector<Head> heads_;
  std::vector<std::int32_t> parameters_;
  std::string texts_;
};

}  // namespace corvalen::lcf
