/*
 * Fills "%" codes in templates and converts between UTF-8 text and code points. fill_term_codes
 * splits its pairs into two parallel lists for substitute_term_codes, which edits a copy of the
 * template from left to right.
 */
#include "runtime/messages/term_codes.hpp"

#include <algorithm>

#include "lcf/text/unicode.hpp"

namespace corvalen::runtime {

std::string substitute_term_codes(std::string_view template_text, std::span<const char32_t> codes,
                                  std::span<const std::string> values) {
  const std::size_t count = std::min(codes.size(), values.size());
  std::string out(template_text);
  std::size_t position = out.find('%');
  // A "%" at the very end has no letter after it and stops the scan.
  while (position != std::string::npos && position + 1 < out.size()) {
    const auto c = static_cast<unsigned char>(out[position + 1]);
    // Moving on by one byte lets the second "%" of "%%" start a code: with S standing for "Bo",
    // "%%S" becomes "%Bo".
    std::size_t next = position + 1;
    if (c != '%' && c < 0x80) {
      // Only the template's letter is raised to upper case, so a lower-case letter in codes never
      // matches.
      const char32_t letter = c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c;
      const auto match = std::find(codes.begin(), codes.begin() + static_cast<std::ptrdiff_t>(count), letter);
      if (match != codes.begin() + static_cast<std::ptrdiff_t>(count)) {
        const std::string& value = values[static_cast<std::size_t>(match - codes.begin())];
        out.replace(position, 2, value);
        next = position + value.size();
      }
    }
    position = out.find('%', next);
  }
  return out;
}

std::vector<char32_t> text_to_code_points(std::string_view text) {
  std::vector<char32_t> code_points;
  while (!text.empty()) {
    std::size_t length = 0;
    const char32_t cp = lcf::next_code_point(text, length);
    code_points.push_back(cp == lcf::kMalformed ? lcf::kReplacementCharacter : cp);
    text.remove_prefix(length);
  }
  return code_points;
}

std::string code_points_to_text(std::span<const char32_t> code_points) {
  std::string text;
  for (const char32_t cp : code_points) {
    // Stops at the bad value rather than skipping it: A, 0xD800, B gives "A".
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) break;
    lcf::append_utf8(text, cp);
  }
  return text;
}

// Both lists grow together and so have equal length. If a letter is given twice, the first value
// is used.
std::string fill_term_codes(std::string_view template_text, std::initializer_list<TermCode> codes) {
  std::vector<char32_t> letters;
  std::vector<std::string> values;
  for (const TermCode& code : codes) {
    letters.push_back(code.letter);
    values.emplace_back(code.value);
  }
  return substitute_term_codes(template_text, letters, values);
}

}  // namespace corvalen::runtime
