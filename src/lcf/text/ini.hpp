// INI-style configuration files (RPG_RT.ini, Corvalen.ini, a translation's
// meta.ini, the user's config.ini, key-patch scripts). Reading never fails:
// malformed lines are skipped and the first one's number is remembered, so
// a caller can decide whether to trust the file at all.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace corvalen::lcf {

// The key under which `entries` stores a key of a section: the section,
// "=", then the key, with ASCII capitals lowered in both. Other characters,
// non-ASCII letters included, are kept, so lookups ignore ASCII case only.
std::string ini_entry_key(std::string_view section, std::string_view key);

class IniDocument {
 public:
  // Lookup key (see ini_entry_key) to value. A key given twice in a section,
  // or continued on indented lines, holds its texts joined by a line feed.
  // Keys before the first header, or under "[]", belong to section "".
  std::map<std::string, std::string, std::less<>> entries;
  // Line number (from 1) of the first malformed line; 0 when there is none.
  std::uint32_t first_error_line = 0;

  // Drops a UTF-8 byte-order mark and replaces every ill-formed sequence
  // with U+FFFD, so text in a legacy encoding keeps only its ASCII part.
  static IniDocument from_bytes(std::span<const std::uint8_t> bytes);
  static IniDocument parse(std::string_view text);

  // Values come trimmed and without trailing comments ("; ..." after a
  // blank). A present but empty value is not the same as an absent key:
  // callers that must leave a setting alone ask has_key first.
  std::string get_str(std::string_view section, std::string_view key,
                      std::string_view default_value) const;
  // The leading "-"? digits+ of the value; the default when there is none
  // or it does not fit in 64 bits. "640x480" gives 640.
  std::int64_t get_int(std::string_view section, std::string_view key,
                       std::int64_t default_value) const;
  // 1/on/yes/true and 0/off/no/false in any ASCII case; else the default.
  bool get_bool(std::string_view section, std::string_view key, bool default_value) const;
  bool has_key(std::string_view section, std::string_view key) const;

  // Stores `value`, or appends a line feed and `value` to the text already
  // stored for that section and key.
  void insert_or_append(std::string_view section, std::string_view key, std::string_view value);

 private:
  const std::string* find(std::string_view section, std::string_view key) const;
};

}  // namespace corvalen::lcf
