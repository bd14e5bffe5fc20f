/*
 * Reads a catalogue line by line into a map from context and source text to translation.
 * PoCatalog::parse drops the header, then uses the keyword at the start of each line to decide
 * what follows; read_continued joins a keyword's string with its continuation lines, and
 * parse_po_string unescapes each quoted piece. All of them draw on one LineCursor, whose
 * look-ahead lets a reader stop before a line that belongs to the next keyword. The first string
 * that fails to parse ends the whole parse with its line number.
 */
#include "vfs/translation/po_reader.hpp"

#include <optional>

#include <fmt/format.h>

#include "lcf/propagate.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::vfs {
namespace {

constexpr std::string_view kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// The lines of a catalogue, split at line feeds and trimmed, with their
// numbers from 1 and one line of look-ahead for continuation lines.
class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  // Gives the coming line without moving on. Text that ends in a line feed still yields one last
  // empty line, and empty text yields a single empty one.
  std::optional<std::string_view> peek() const {
    if (done_) return std::nullopt;
    const auto end = text_.find('\n', position_);
    return lcf::trim_white_space(text_.substr(position_, end == std::string_view::npos ? end : end - position_));
  }

  std::optional<std::string_view> next() {
    auto line = peek();
    if (!line) return std::nullopt;
    // The line from peek() is already trimmed, so its length cannot tell where the next one
    // starts; the line feed is searched for again.
    const auto end = text_.find('\n', position_);
    if (end == std::string_view::npos) {
      done_ = true;
    } else {
      position_ = end + 1;
    }
    ++number_;
    return line;
  }

  // The number of the line next() gave last.
  std::size_t number() const { return number_; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
  std::size_t number_ = 0;
  bool done_ = false;
};

VfsError parse_error(std::size_t line_number, std::string_view what) {
  return {VfsError::Parse{fmt::format("PO parse error (line {}): {}", line_number, what)}};
}

// The whole character at `position`, for messages.
std::string_view character_at(std::string_view line, std::size_t position) {
  std::size_t length = 0;
  lcf::next_code_point(line.substr(position), length);
  return line.substr(position, length);
}

bool starts_with_quote(std::string_view line) { return line.starts_with('"'); }

// After msgid, every line is a continuation until one that plainly starts
// something else; a stray keyword there is an error, not the next entry.
bool ends_msgid(std::string_view line) {
  return line.empty() || line.starts_with('#') || (line.size() > 5 && line.starts_with("msgstr"));
}

// QuotedLines stops quietly at the first line without an opening quote. UntilEntryBreak reads on
// until ends_msgid, so "msgid_plural" or "msgctxt" right after a msgid goes to parse_po_string and
// fails there.
enum class Continuation : std::uint8_t { QuotedLines, UntilEntryBreak };

// The string of `line` from `offset`, joined with its continuation lines.
VfsResult<std::string> read_continued(LineCursor& lines, std::string_view line, std::size_t offset,
                                      Continuation continuation) {
  // The offset skips the keyword. number() still belongs to `line` here, because next() gave it
  // last.
  auto text = parse_po_string(line, offset, lines.number());
  if (!text) return text;
  while (const auto following = lines.peek()) {
    const bool continues =
        continuation == Continuation::QuotedLines ? starts_with_quote(*following) : !ends_msgid(*following);
    if (!continues) break;
    // Consumed before it is parsed, so that number() names this line in an error.
    lines.next();
    const auto more = parse_po_string(*following, 0, lines.number());
    if (!more) return more;
    *text += *more;
  }
  return text;
}

// The header entry is never stored: everything up to the first msgstr and
// its quoted lines goes.
void skip_header(LineCursor& lines) {
  // The header's strings are never unescaped, so a malformed one raises no error.
  while (const auto line = lines.next()) {
    if (line->starts_with("msgstr")) break;
  }
  while (const auto line = lines.peek()) {
    if (!starts_with_quote(*line)) break;
    lines.next();
  }
}

}  // namespace

VfsResult<std::string> parse_po_string(std::string_view line, std::size_t offset, std::size_t line_number) {
  // A bare keyword ends up here: "msgstr" alone has size 6 and is read from offset 6.
  if (offset >= line.size()) return std::unexpected(parse_error(line_number, "empty string literal"));
  auto position = line.find_first_not_of(" \t", offset);
  if (position == std::string_view::npos) return std::unexpected(parse_error(line_number, "empty string literal"));
  if (line[position] != '"')
    return std::unexpected(
        parse_error(line_number, fmt::format("expected '\"', got '{}'", character_at(line, position))));
  std::string text;
  // Works byte by byte, which is sound for UTF-8: no byte of a multi-byte character equals a quote
  // or a backslash.
  for (++position; position < line.size(); ++position) {
    const char c = line[position];
    if (c == '"') return text;
    if (c != '\\') {
      text.push_back(c);
      continue;
    }
    // A backslash as the last character has nothing to escape and leaves the string unterminated.
    if (++position == line.size()) break;
    switch (line[position]) {
      case '"': text.push_back('"'); break;
      case '\\': text.push_back('\\'); break;
      case 'n': text.push_back('\n'); break;
      case 'r': text.push_back('\r'); break;
      case 't': text.push_back('\t'); break;
      default:
        return std::unexpected(
            parse_error(line_number, fmt::format("unsupported escape '\\{}'", character_at(line, position))));
    }
  }
  return std::unexpected(parse_error(line_number, "unterminated string"));
}

VfsResult<PoCatalog> PoCatalog::parse(std::string_view text) {
  // Left in place, the mark would hide the keyword or "#" that opens the first line.
  if (text.starts_with(kUtf8ByteOrderMark)) text.remove_prefix(kUtf8ByteOrderMark.size());
  LineCursor lines(text);
  skip_header(lines);

  PoCatalog catalog;
  std::string context;
  std::string source;
  // True from a msgctxt or msgid until its msgstr. A msgstr outside an entry matches no branch
  // below and is passed over, as are its quoted lines.
  bool inside_entry = false;
  while (const auto line = lines.next()) {
    if (line->empty() || line->starts_with('#')) continue;
    if (line->starts_with("msgid")) {
      CORVALEN_ASSIGN_OR_RETURN(source, read_continued(lines, *line, 5, Continuation::UntilEntryBreak));
      inside_entry = true;
    } else if (!inside_entry && line->starts_with("msgctxt")) {
      CORVALEN_ASSIGN_OR_RETURN(context, read_continued(lines, *line, 7, Continuation::QuotedLines));
      inside_entry = true;
    } else if (inside_entry && line->starts_with("msgstr")) {
      CORVALEN_ASSIGN_OR_RETURN(auto translation, read_continued(lines, *line, 6, Continuation::QuotedLines));
      // The context's map is created only for a non-empty translation, so empty() holds for a
      // catalogue in which nothing is translated.
      if (!translation.empty()) catalog.entries[context].insert_or_assign(std::move(source), std::move(translation));
      // The context is cleared too, or the next entry without a msgctxt would inherit it.
      context.clear();
      source.clear();
      inside_entry = false;
    }
  }
  return catalog;
}

// The result points into the catalogue and lasts only as long as its entry stays there unchanged.
const std::string* PoCatalog::lookup(std::string_view context, std::string_view source) const {
  const auto in_context = entries.find(context);
  if (in_context == entries.end()) return nullptr;
  const auto found = in_context->second.find(source);
  return found == in_context->second.end() ? nullptr : &found->second;
}

}  // namespace corvalen::vfs
