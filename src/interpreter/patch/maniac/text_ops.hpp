// The text operations of the Maniac string commands. Positions and lengths
// are counted in characters (each maximal ill-formed UTF-8 subpart counts
// as one); every text built here stops growing at `limit` bytes, cut on a
// character boundary, so counts from game data cannot ask for gigabytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "lcf/limits.hpp"

namespace corvalen::interpreter::maniac {

inline constexpr std::size_t kTextLimit = limits::kMaxTextValueBytes;

std::int64_t character_count(std::string_view text);
// The byte offset of character `index`; the text's size past its end.
std::size_t byte_offset(std::string_view text, std::int64_t index);

// `text` cut to at most `limit` bytes on a character boundary.
void cap_text(std::string& text, std::size_t limit = kTextLimit);
// Appends `piece` as far as the limit allows; false once it is reached.
bool append_capped(std::string& text, std::string_view piece, std::size_t limit = kTextLimit);

// Appends `piece` `count` times as far as the limit allows; false once it
// is reached.
bool append_repeated(std::string& text, std::string_view piece, std::int64_t count, std::size_t limit = kTextLimit);

// `fill` (an ASCII character) put before `text` as often as `text` is
// shorter than `width` characters.
std::string pad(std::string_view text, std::int64_t width, char fill, std::size_t limit = kTextLimit);

// The character index of the first `needle` at or after character `start`
// (not below 0); an empty needle gives `start`, no match -1.
std::int64_t find_text(std::string_view text, std::string_view needle, std::int64_t start);

// Calls `piece` for each text between occurrences of `separator` (the
// whole text for an empty separator) while it returns true; the number of
// pieces, all counted.
std::uint64_t split_text(std::string_view text, std::string_view separator,
                         const std::function<bool(std::string_view)>& piece);

// Every `from` replaced by `to`, left to right without overlap (only the
// first with `first_only`); unchanged for an empty `from`.
std::string replace_text(std::string_view text, std::string_view from, std::string_view to, bool first_only,
                         std::size_t limit = kTextLimit);

// `piece` inserted before character `position` (limited to 0..length).
std::string insert_text(std::string_view text, std::string_view piece, std::int64_t position,
                        std::size_t limit = kTextLimit);
// The `count` characters from `start` (limited to 0..length); empty for a
// count of 0 or below.
std::string substring(std::string_view text, std::int64_t start, std::int64_t count);
// Without the `count` characters from `start` (limited to 0..length).
std::string remove_text(std::string_view text, std::int64_t start, std::int64_t count);

// The first line (up to the first line feed, carriage returns at its end
// removed) and what follows the line feed; the whole text and nothing
// when there is no line feed.
struct TakenLine {
  std::string_view line;
  std::string_view rest;
};
TakenLine take_line(std::string_view text);

// Leading white space, an optional sign, then the digits up to the first
// other character, saturated to the i32 range; 0 without digits.
std::int32_t parse_decimal(std::string_view text);
// Trimmed, every leading "0x" removed, then a signed base-16 number that
// must fill the rest and fit i32; 0 otherwise.
std::int32_t parse_hexadecimal(std::string_view text);

}  // namespace corvalen::interpreter::maniac
