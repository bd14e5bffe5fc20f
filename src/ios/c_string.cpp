#include "ios/c_string.hpp"

#include <algorithm>
#include <cstring>

namespace corvalen::ios {

std::string to_c_string(std::string_view text) {
  std::string copy(text);
  std::ranges::replace(copy, '\0', ' ');
  return copy;
}

bool copy_c_string(std::string_view text, char* buffer, std::size_t capacity) {
  if (buffer == nullptr || text.size() >= capacity) return false;
  // In place, so that copying never allocates.
  std::memcpy(buffer, text.data(), text.size());
  std::replace(buffer, buffer + text.size(), '\0', ' ');
  buffer[text.size()] = '\0';
  return true;
}

}  // namespace corvalen::ios
