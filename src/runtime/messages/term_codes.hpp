// Small text operations of the message texts: "%" codes in vocabulary
// templates, and texts as lists of code points.
#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::runtime {

// Replaces each "%c" whose letter (taken in upper case) is one of `codes`
// by the value at the same index; only as many codes are used as both lists
// hold. "%%" and "%" before a non-ASCII character are not codes (the scan
// goes on at the second character); a code without a match stays;
// inserted values are never scanned.
std::string substitute_term_codes(std::string_view template_text, std::span<const char32_t> codes,
                                  std::span<const std::string> values);

// One "%" code's letter and its value.
struct TermCode {
  char32_t letter;
  std::string_view value;
};

// `substitute_term_codes` with the codes given as pairs.
std::string fill_term_codes(std::string_view template_text, std::initializer_list<TermCode> codes);

// Every character as its code point (ill-formed bytes as U+FFFD).
std::vector<char32_t> text_to_code_points(std::string_view text);
// The code points as UTF-8, up to the first that is not a scalar value.
std::string code_points_to_text(std::span<const char32_t> code_points);

}  // namespace corvalen::runtime
