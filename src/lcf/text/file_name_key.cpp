#include "lcf/text/file_name_key.hpp"

#include <utf8proc.h>

#include <algorithm>

#include "lcf/text/unicode.hpp"

namespace corvalen::lcf {
namespace {

bool is_ascii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// The full lower-case mapping. utf8proc gives the simple one; U+0130 is the
// only character whose unconditional special lower-casing differs.
void append_lower(std::string& out, char32_t cp) {
  if (cp == U'\u0130') {
    out += "i\u0307";
    return;
  }
  append_utf8(out, static_cast<char32_t>(utf8proc_tolower(static_cast<utf8proc_int32_t>(cp))));
}

}  // namespace

std::string file_name_key(std::string_view name) {
  // ASCII capitals are lowered without the tables; ASCII needs no normalising.
  std::string ascii_lowered = ascii_lower(name);
  const auto first = std::ranges::find_if_not(ascii_lowered, is_ascii);
  if (first == ascii_lowered.end()) return ascii_lowered;

  std::string_view rest(first, ascii_lowered.end());
  std::string lowered(ascii_lowered.begin(), first);
  lowered.reserve(ascii_lowered.size());
  while (!rest.empty()) {
    if (is_ascii(rest.front())) {
      lowered += rest.front();
      rest.remove_prefix(1);
      continue;
    }
    std::size_t length = 0;
    const char32_t cp = next_code_point(rest, length);
    // An ill-formed sequence is written as U+FFFD, as normalising would.
    if (cp == kMalformed) {
      append_utf8(lowered, kReplacementCharacter);
    } else {
      append_lower(lowered, cp);
    }
    rest.remove_prefix(length);
  }
  return normalize_nfkc(lowered);
}

}  // namespace corvalen::lcf
