// DynText's saved text: eight comma-separated fields per entry.
#include <string>
#include <vector>

#include <fmt/format.h>

#include "interpreter/patch/dynrpg/call_parser.hpp"
#include "interpreter/patch/dynrpg/dyntext_plugin.hpp"
#include "lcf/limits.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::interpreter {
namespace {

// The fields are found by position alone: x, y, the lines, extra_a, the constant 255, fixed,
// extra_b, the id. A change here must be made in serialize_dyn_text_entries and load_state
// together.
constexpr std::size_t kFieldsPerEntry = 8;
// Stands for a comma inside a line.
constexpr char kCommaMark = '\x01';

// Gives one part more than there are separators, so "a,,b" yields "a", "" and "b", and an empty
// text yields one empty part. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const auto end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

// Undoes the joining in serialize_dyn_text_entries: the field is cut at line feeds first, then the
// comma marks in each line turn back into commas. An empty field gives no lines, although split
// would return one empty part.
std::vector<std::string> read_lines(std::string_view field) {
  std::vector<std::string> lines;
  if (field.empty()) return lines;
  for (const auto part : split(field, '\n')) {
    std::string line(lcf::utf8_prefix(part, limits::kMaxTextValueBytes));
    for (char& c : line) {
      if (c == kCommaMark) c = ',';
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace

std::string serialize_dyn_text_entries(const DynTextEntry& entry, std::string_view id) {
  std::string lines;
  for (std::size_t i = 0; i < entry.lines.size(); ++i) {
    if (i > 0) lines += '\n';
    for (const char c : entry.lines[i]) lines += c == ',' ? kCommaMark : c;
  }
  return fmt::format("{},{},{},{},255,{},{},{}", entry.x, entry.y, lines, entry.extra_a, entry.fixed ? 1 : 0,
                     entry.extra_b, id);
}

std::vector<std::uint8_t> DynTextPlugin::save_state() const {
  std::string text;
  for (const auto& [id, entry] : entries_) {
    if (id.find(',') != std::string::npos) continue;
    if (!text.empty()) text += ',';
    text += serialize_dyn_text_entries(entry, id);
  }
  return {text.begin(), text.end()};
}

void DynTextPlugin::load_state(std::span<const std::uint8_t> bytes, DynRpgHost& host) {
  const std::string text = lcf::decode_utf8_lossy(bytes);
  const auto fields = split(text, ',');
  // Seventeen fields give two entries and leave the last field unread; an empty text splits into
  // one field and so gives none.
  for (std::size_t at = 0; at + kFieldsPerEntry <= fields.size(); at += kFieldsPerEntry) {
    DynTextEntry entry;
    entry.x = read_dynrpg_int_leniently(fields[at]);
    entry.y = read_dynrpg_int_leniently(fields[at + 1]);
    entry.lines = read_lines(fields[at + 2]);
    // Cut here because store refuses an entry with too many lines as a whole.
    if (entry.lines.size() > limits::kMaxDynTextEntries) {
      entry.lines.resize(limits::kMaxDynTextEntries);
      warn_full(host);
    }
    entry.extra_a = read_dynrpg_int_leniently(fields[at + 3]);
    entry.fixed = fields[at + 5] == "1";
    entry.extra_b = read_dynrpg_int_leniently(fields[at + 6]);
    // Stored without rendering, so a loaded entry has no image until a call changes its text.
    store(std::string(fields[at + 7]), std::move(entry), host);
  }
}

}  // namespace corvalen::interpreter

