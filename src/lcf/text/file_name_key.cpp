#include "lcf/text/file_name_key.hpp"

#include <algorithm>

#include "lcf/text/unicode.hpp"

namespace corvalen::lcf {
namespace {

bool is_ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }

}  // namespace

std::string file_name_key(std::string_view name) {
  // ASCII capitals are lowered without the tables; ASCII needs no normalising.
  std::string ascii_lowered = ascii_lower(name);
  const auto first = std::ranges::find_if_not(ascii_lowered, is_ascii);
  if (first == ascii_lowered.end()) return ascii_lowered;

  return normalize_nfkc(full_lower(name));
}

}  // namespace corvalen::lcf
