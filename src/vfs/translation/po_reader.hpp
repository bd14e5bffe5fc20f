// The gettext catalogues (".po" files) of a translation: which source text
// becomes which translated text, optionally under a context. Only the
// subset that translations of these games use is read: single entries with
// msgctxt, msgid and msgstr, their continuation lines and comments. Plural
// entries are refused.
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "vfs/fs/vfs_error.hpp"

namespace corvalen::vfs {

struct PoCatalog {
  // Context (empty without msgctxt) to source text to translated text.
  // Entries whose translation is empty are never stored, so a catalogue
  // cannot blank a text; a later entry replaces an earlier one.
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> entries;

  // Everything up to the first "msgstr" line and its continuation lines is
  // the header and is skipped, so a file without a header loses its first
  // entry. The first malformed string ends the parse with a Parse error
  // naming its line ("PO parse error (line N): ..."); a "msgid_plural"
  // line is such an error.
  static VfsResult<PoCatalog> parse(std::string_view text);

  // The translation of `source` under `context`, or null.
  const std::string* lookup(std::string_view context, std::string_view source) const;

  bool empty() const { return entries.empty(); }

  friend bool operator==(const PoCatalog&, const PoCatalog&) = default;
};

// The quoted string of `line` that starts at `offset` after optional spaces
// and tabs, unescaped (\" \\ \n \r \t); whatever follows its closing quote
// is ignored. `line_number` goes into the error message.
VfsResult<std::string> parse_po_string(std::string_view line, std::size_t offset, std::size_t line_number);

}  // namespace corvalen::vfs
