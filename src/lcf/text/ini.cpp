/*
 * Parses INI text line by line into the flat `entries` map of IniDocument and answers typed
 * lookups from it. from_bytes decodes and hands over to parse, which cuts the text into lines for
 * Parser; Parser carries the current section and the key that an indented line may extend. Storing
 * and finding both build the map key with ini_entry_key, so ASCII letter case never matters. A
 * malformed line does not stop the parse: it is skipped, and only the number of the first one is
 * kept.
 */
#include "lcf/text/ini.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "lcf/text/unicode.hpp"

namespace corvalen::lcf {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Blanks that open a continuation line or introduce a trailing comment;
// narrower than White_Space on purpose.
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\f'; }

// A value as written after the separator or on a continuation line.
std::string_view value_text(std::string_view text) {
  // Trimming comes first so that position 0 is the first real character: "key = ; x" has the value
  // "; x", not an empty one.
  text = trim_white_space_start(text);
  // Position 0 cannot start a comment: a value may begin with ";".
  for (auto semicolon = text.find(';', 1); semicolon != std::string_view::npos;
       semicolon = text.find(';', semicolon + 1)) {
    // Only a semicolon after a blank opens a comment: in "a;b ; note" the one at 1 follows 'a' and
    // stays, the one at 4 cuts, leaving "a;b".
    if (is_blank(text[semicolon - 1])) {
      text = text.substr(0, semicolon);
      break;
    }
  }
  return trim_white_space_end(text);
}

class Parser {
 public:
  explicit Parser(IniDocument& document) : document_(document) {}

  void read_line(std::string_view line) {
    // The count stops at the maximum rather than wrapping to 0, which first_error_line uses for
    // "no error".
    if (line_number_ < std::numeric_limits<std::uint32_t>::max()) ++line_number_;
    const auto trimmed = trim_white_space(line);
    // Skipped lines leave open_key_ set, so an indented line after a blank or comment line still
    // extends the last key.
    if (trimmed.empty() || trimmed.front() == '#' || trimmed.front() == ';') return;
    if (trimmed.front() == '[') {
      // Tested before continuation, so an indented "[x]" is still a header.
      read_header(trimmed);
    } else if (open_key_ && is_blank(line.front())) {
      // The whole line is value text even if it holds a separator: "a=1" followed by " b=c" gives
      // a the value "1\nb=c".
      document_.insert_or_append(section_, *open_key_, value_text(trimmed));
    } else {
      read_key_line(trimmed);
    }
  }

 private:
  void read_header(std::string_view trimmed) {
    const auto close = trimmed.find(']');
    // An unclosed header changes nothing: the following keys still go to the previous section.
    if (close == std::string_view::npos) return malformed();
    section_ = trim_white_space(trimmed.substr(1, close - 1));
    // Without this, an indented line after the header would store the old section's key under the
    // new section.
    open_key_.reset();
  }

  void read_key_line(std::string_view trimmed) {
    // Whichever separator comes first wins: "a:b=c" is key "a" with value "b=c".
    const auto separator = trimmed.find_first_of(":=");
    if (separator == std::string_view::npos) return malformed();
    const auto key = trim_white_space(trimmed.substr(0, separator));
    if (key.empty()) return malformed();
    document_.insert_or_append(section_, key, value_text(trimmed.substr(separator + 1)));
    open_key_ = key;
  }

  void malformed() {
    if (document_.first_error_line == 0) document_.first_error_line = line_number_;
  }

  IniDocument& document_;
  // Empty until the first header, so keys above it are found under section "".
  std::string section_;
  std::optional<std::string> open_key_;
  std::uint32_t line_number_ = 0;
};

}  // namespace

// read_key_line cuts keys at the first '=', so in a parsed entry the last '=' divides section from
// key, even if the section name contains one.
std::string ini_entry_key(std::string_view section, std::string_view key) {
  std::string entry = ascii_lower(section);
  entry += '=';
  entry += ascii_lower(key);
  return entry;
}

IniDocument IniDocument::from_bytes(std::span<const std::uint8_t> bytes) {
  const auto mark = as_bytes(kUtf8ByteOrderMark);
  if (bytes.size() >= mark.size() && std::ranges::equal(bytes.first(mark.size()), mark)) {
    bytes = bytes.subspan(mark.size());
  }
  return parse(decode_utf8_lossy(bytes));
}

IniDocument IniDocument::parse(std::string_view text) {
  IniDocument document;
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  Parser parser(document);
  while (!text.empty()) {
    // A line ends at LF, at CR, or at CR LF taken together.
    const auto end = text.find_first_of("\r\n");
    parser.read_line(text.substr(0, end));
    if (end == std::string_view::npos) break;
    // Taken as two ends, CR LF would count an extra empty line and shift first_error_line.
    const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
    text.remove_prefix(end + (crlf ? 2 : 1));
  }
  return document;
}

const std::string* IniDocument::find(std::string_view section, std::string_view key) const {
  const auto it = entries.find(ini_entry_key(section, key));
  // The pointer leads into `entries`, so it must not outlive the document.
  return it == entries.end() ? nullptr : &it->second;
}

std::string IniDocument::get_str(std::string_view section, std::string_view key,
                                 std::string_view default_value) const {
  const auto* value = find(section, key);
  return value ? *value : std::string(default_value);
}

std::int64_t IniDocument::get_int(std::string_view section, std::string_view key,
                                  std::int64_t default_value) const {
  const auto* value = find(section, key);
  if (!value) return default_value;
  // from_chars takes exactly an optional "-" and decimal digits, stops at
  // the first other character and refuses numbers beyond 64 bits.
  std::int64_t number = 0;
  const auto [end, error] = std::from_chars(value->data(), value->data() + value->size(), number);
  // Digits followed by other text still count: "12px" gives 12. An empty value or "+5" gives the
  // default.
  return error == std::errc{} ? number : default_value;
}

bool IniDocument::get_bool(std::string_view section, std::string_view key, bool default_value) const {
  const auto* value = find(section, key);
  // No known word is longer than "false"; longer values need no lowering.
  if (!value || value->size() > 5) return default_value;
  const auto word = ascii_lower(*value);
  if (word == "1" || word == "on" || word == "yes" || word == "true") return true;
  if (word == "0" || word == "off" || word == "no" || word == "false") return false;
  return default_value;
}

bool IniDocument::has_key(std::string_view section, std::string_view key) const {
  return find(section, key) != nullptr;
}

void IniDocument::insert_or_append(std::string_view section, std::string_view key,
                                   std::string_view value) {
  auto [it, inserted] = entries.try_emplace(ini_entry_key(section, key), value);
  // A repeated key gathers its values instead of replacing them: "a=1" then "a=2" gives "1\n2".
  if (!inserted) {
    it->second += '\n';
    it->second += value;
  }
}

}  // namespace corvalen::lcf
