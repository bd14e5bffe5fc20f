/*
 * Carries out the text-block calls and keeps the blocks by id within the caps. A call that sets or
 * extends text takes the old entry out of the map, builds the new one and hands both to put_back,
 * which renders the new entry and lets store accept or refuse it. line_bytes_ has to match the
 * lines held in entries_, so code that removes, empties or replaces an entry must adjust it in the
 * same step.
 */
#include "interpreter/patch/dynrpg/dyntext_plugin.hpp"

#include <fmt/format.h>

#include "interpreter/patch/dynrpg/call_parser.hpp"
#include "interpreter/patch/patch_hosts.hpp"
#include "lcf/limits.hpp"

namespace corvalen::interpreter {
namespace {

std::size_t entry_bytes(const DynTextEntry& entry) {
  std::size_t bytes = 0;
  for (const auto& line : entry.lines) bytes += line.size();
  return bytes;
}

}  // namespace

bool DynTextPlugin::invoke(std::string_view function, std::span<const std::string> args, bool&, DynRpgHost& host) {
  if (function == "write_text") {
    write_text(args, host);
    return true;
  }
  if (function == "remove_all") {
    // full_warned_ is left alone, so clearing the blocks does not bring the warning back.
    entries_.clear();
    line_bytes_ = 0;
    return true;
  }
  const bool known = function == "append_line" || function == "append_text" || function == "change_text" ||
                     function == "change_position" || function == "remove_text";
  if (!known) return false;
  // The name is this plug-in's own, so the call counts as taken even when it can do nothing; false
  // would get it logged as unsupported.
  if (args.empty()) return true;
  // Ids may hold codes too: with variable 3 at 7, "\V[3]" addresses the block "7".
  std::string id = expand_dyn_text_codes(args[0], entries_, host);
  const auto found = entries_.find(id);
  if (found == entries_.end()) return true;
  DynTextEntry& entry = found->second;

  if (function == "change_position") {
    if (args.size() < 3) return true;
    const auto x = parse_dynrpg_int(args[1]);
    const auto y = parse_dynrpg_int(args[2]);
    // Both numbers must parse before either is stored, so a bad y never leaves the block half
    // moved.
    if (!x || !y) return true;
    entry.x = *x;
    entry.y = *y;
  } else if (function == "remove_text") {
    // The entry stays in the map with its position, so append_line can fill it again, and its id
    // still counts towards the cap.
    line_bytes_ -= entry_bytes(entry);
    entry.lines.clear();
    entry.image.reset();
  } else if (args.size() >= (function == "change_text" ? 3u : 2u)) {
    // Taken out while it changes: its own "\X" code finds nothing.
    DynTextEntry previous = std::move(entries_.extract(found).mapped());
    // `entry` and `found` are dead from here on: the extracted node is already destroyed. Only
    // `previous` holds the block.
    line_bytes_ -= entry_bytes(previous);
    // A copy, because put_back needs the untouched entry if the new one is refused.
    DynTextEntry changed = previous;
    if (function == "append_line") {
      changed.lines.push_back(args[1]);
    } else if (function == "append_text") {
      if (changed.lines.empty()) {
        changed.lines.push_back(args[1]);
      } else {
        changed.lines.back() += args[1];
      }
    } else {
      // "end" keeps the present extra_a.
      if (args[2] != "end") changed.extra_a = read_dynrpg_int_leniently(args[2]);
      changed.lines = {args[1]};
    }
    put_back(std::move(id), std::move(changed), std::move(previous), host);
  }
  return true;
}

void DynTextPlugin::write_text(std::span<const std::string> args, DynRpgHost& host) {
  if (args.size() < 4) {
    host.log_warn("write_text: Not enough args");
    return;
  }
  DynTextEntry entry;
  const auto x = parse_dynrpg_int(args[1]);
  const auto y = parse_dynrpg_int(args[2]);
  // A missing argument takes its default, while one that is there but does not parse drops the
  // whole call.
  const auto extra_a = args.size() >= 6 ? parse_dynrpg_int(args[5]) : std::optional<std::int32_t>(0);
  const auto extra_b = args.size() >= 7 ? parse_dynrpg_int(args[6]) : std::optional<std::int32_t>(1);
  if (!x || !y || !extra_a || !extra_b) return;
  entry.lines = {args[3]};
  entry.x = *x;
  entry.y = *y;
  entry.fixed = args.size() >= 5 && args[4] == "fixed";
  entry.extra_a = *extra_a;
  entry.extra_b = *extra_b;
  std::string id = expand_dyn_text_codes(args[0], entries_, host);
  std::optional<DynTextEntry> previous;
  // Taken out before rendering, so the old lines neither answer an "\X" code nor count against the
  // new ones.
  if (auto node = entries_.extract(id)) {
    line_bytes_ -= entry_bytes(node.mapped());
    previous = std::move(node.mapped());
  }
  put_back(std::move(id), std::move(entry), std::move(previous), host);
}

void DynTextPlugin::put_back(std::string id, DynTextEntry entry, std::optional<DynTextEntry> previous,
                             DynRpgHost& host) {
  // Must come before store: rendering replaces the codes in the lines, and the caps apply to the
  // expanded bytes.
  render_dyn_text_picture(entry, entries_, host);
  if (store(id, std::move(entry), host) || !previous) return;
  // What was there before was within the caps.
  store(std::move(id), std::move(*previous), host);
}

bool DynTextPlugin::store(std::string id, DynTextEntry entry, DynRpgHost& host) {
  const std::size_t bytes = entry_bytes(entry);
  // Compared by subtraction so that no sum can overflow; line_bytes_ never exceeds the cap, since
  // it grows only below, after this check.
  const bool fits = entry.lines.size() <= limits::kMaxDynTextEntries &&
                    bytes <= limits::kMaxStoredTextBytes - line_bytes_ &&
                    (entries_.contains(id) || entries_.size() < limits::kMaxDynTextEntries);
  if (!fits) {
    warn_full(host);
    return false;
  }
  // Matters for load_state, which can meet an id already in the map; put_back's callers have taken
  // theirs out beforehand.
  if (const auto found = entries_.find(id); found != entries_.end()) line_bytes_ -= entry_bytes(found->second);
  line_bytes_ += bytes;
  entries_.insert_or_assign(std::move(id), std::move(entry));
  return true;
}

void DynTextPlugin::warn_full(DynRpgHost& host) {
  if (full_warned_) return;
  full_warned_ = true;
  host.log_warn(fmt::format("DynText: at most {} texts of {} lines and {} bytes of lines in all; the rest is ignored",
                            limits::kMaxDynTextEntries, limits::kMaxDynTextEntries, limits::kMaxStoredTextBytes));
}

}  // namespace corvalen::interpreter
