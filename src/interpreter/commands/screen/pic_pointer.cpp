/*
 * Swaps the tail of a picture name for a number, cutting only where a character starts.
 */
#include "interpreter/commands/screen/pic_pointer.hpp"

#include <vector>

#include "lcf/text/unicode.hpp"

namespace corvalen::interpreter {

std::string format_pointer_picture_name(std::string_view name, std::int32_t number, std::int32_t count) {
  if (count <= 0) return std::string(name);
  // Byte offset of each character's first byte.
  std::vector<std::size_t> starts;
  // Relies on next_code_point reporting at least one byte, or the loop would not end.
  for (std::size_t at = 0; at < name.size();) {
    starts.push_back(at);
    std::size_t length = 0;
    lcf::next_code_point(name.substr(at), length);
    at += length;
  }
  const auto wanted = static_cast<std::size_t>(count);
  if (starts.size() < wanted) return std::string(name);

  // For "Face0000" and 4, starts[8 - 4] is 4, which keeps "Face"; number 12 then gives "Face0012".
  std::string result(name.substr(0, starts[starts.size() - wanted]));
  const std::string digits = std::to_string(number);
  if (digits.size() < wanted) result.append(wanted - digits.size(), '0');
  result += digits;
  return result;
}

}  // namespace corvalen::interpreter
