/*
 * Appends commands to the list's blocks and rolls back unfinished ones. Text and values go in
 * first and belong to no command until a head recording both block ends is pushed. push_back and
 * in-place readers finish through close_command, which passes what it cannot pack inline to
 * close_rare_command.
 */
#include "lcf/map/event_command_list.hpp"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "lcf/map/event_command.hpp"

namespace corvalen::lcf {

namespace {

// A block end as a head stores it.
std::uint32_t block_end(std::size_t size) {
  if (size > std::numeric_limits<std::uint32_t>::max()) throw std::length_error("EventCommandList");
  return static_cast<std::uint32_t>(size);
}

}  // namespace

EventCommandList::EventCommandList(std::initializer_list<EventCommand> commands) { append_all(commands); }

void EventCommandList::reserve(std::size_t commands, std::size_t parameters, std::size_t text_bytes) {
  heads_.reserve(heads_.size() + commands);
  parameters_.reserve(parameters_.size() + parameters);
  texts_.reserve(texts_.size() + text_bytes);
}

void EventCommandList::push_back(EventCommandView command) {
  // Parameters from this list's own block are taken by offset: appending
  // may move the block.
  const std::int32_t* const values = parameters_.data();
  const std::size_t count = command.parameters.size();
  if (count != 0 && command.parameters.data() >= values && command.parameters.data() < values + parameters_.size()) {
    // With 10 values stored and a view of 3 starting at index 4, the block grows to 13 and indexes
    // 4 to 6 are copied to 10 to 12.
    const std::size_t first = static_cast<std::size_t>(command.parameters.data() - values);
    const std::size_t old_size = parameters_.size();
    parameters_.resize(old_size + count);
    std::copy_n(parameters_.data() + first, count, parameters_.data() + old_size);
  } else {
    parameters_.insert(parameters_.end(), command.parameters.begin(), command.parameters.end());
  }
  // std::string::append copes with text from the string itself.
  texts_.append(command.string);
  close_command(command.code, command.indent);
}

void EventCommandList::clear() noexcept {
  heads_.clear();
  parameters_.clear();
  texts_.clear();
}

void EventCommandList::close_rare_command(std::int32_t code, std::int32_t indent) {
  const auto packed_code = static_cast<std::uint32_t>(code);
  const auto packed_indent = static_cast<std::uint32_t>(indent);
  std::uint32_t code_indent = packed_code | packed_indent << kPackedCodeBits;
  // Negative numbers become huge when unsigned, so they go wide too. Code 0xFFFFFF is kept out
  // because with indent 255 it would pack to kWide itself.
  if (packed_code >= kPackedCodeMask || packed_indent >= kPackedIndentLimit) {
    code_indent = kWide;
    parameters_.insert(parameters_.end(), {code, indent});
  }
  try {
    // The ends are taken after the wide pair is added, so parameters_end covers it and operator[]
    // subtracts it again.
    heads_.push_back({code_indent, block_end(parameters_.size()), block_end(texts_.size())});
  } catch (...) {
    // The command stays open, as it was.
    if (code_indent == kWide) parameters_.resize(parameters_.size() - kWideValues);
    throw;
  }
}

void EventCommandList::drop_open() noexcept {
  // Open commands only append, so both resizes shrink and need no allocation.
  parameters_.resize(heads_.empty() ? 0 : heads_.back().parameters_end);
  texts_.resize(heads_.empty() ? 0 : heads_.back().text_end);
}

}  // namespace corvalen::lcf
