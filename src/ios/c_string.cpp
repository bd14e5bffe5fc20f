#include "ios/c_string.hpp"

#include <algorithm>
#include <cstring>

#include "lcf/text/unicode.hpp"

namespace corvalen::ios {

std::string to_c_string(std::string_view text) {
  std::string copy(text);
  std::ranges::replace(copy, '\0', ' ');
  return copy;
}

namespace {

// In place, so that copying never allocates.
void copy_terminated(std::string_view text, char* buffer) {
  std::memcpy(buffer, text.data(), text.size());
  std::replace(buffer, buffer + text.size(), '\0', ' ');
  buffer[text.size()] = '\0';
}

}  // namespace

bool copy_c_string(std::string_view text, char* buffer, std::size_t capacity) {
  if (buffer == nullptr || text.size() >= capacity) return false;
  copy_terminated(text, buffer);
  return true;
}

void copy_c_string_prefix(std::string_view text, char* buffer, std::size_t capacity) {
  if (buffer == nullptr || capacity == 0) return;
  // A NUL is one byte and no part of another character, so replacing it
  // after the cut keeps the cut on a character boundary.
  copy_terminated(lcf::utf8_prefix(text, capacity - 1), buffer);
}

}  // namespace corvalen::ios
