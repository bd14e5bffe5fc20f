/*
 * Builds the name of a slot's save file and recognises save names again. The check takes more than
 * the builder makes: slot 7 gives "Save07.lsd", but "save7.lsd" passes too.
 */
#include "vfs/fs/save_file_names.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "lcf/text/ascii_case.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::vfs {
namespace {

constexpr std::size_t kMaxSaveSlotDigits = 4;

}  // namespace

std::string save_slot_file_name(std::int32_t slot, bool xml) {
  return fmt::format("Save{:02}.{}", slot, xml ? "nsd" : "lsd");
}

bool is_save_file_name(std::string_view name) {
  if (name.empty() || name.starts_with('.')) return false;
  const std::string lowered = lcf::ascii_lower(name);
  if (lowered == "save.lgs") return true;
  std::string_view rest = lowered;
  if (!rest.starts_with("save")) return false;
  rest.remove_prefix(4);
  // The first dot splits, so "save01.bak.lsd" has the extension "bak.lsd" and is refused.
  const auto dot = rest.find('.');
  if (dot == std::string_view::npos) return false;
  const std::string_view digits = rest.substr(0, dot);
  // Zero is refused at any width, "save0.lsd" as well as "save0000.lsd".
  if (digits.empty() || digits.size() > kMaxSaveSlotDigits || !std::all_of(digits.begin(), digits.end(), lcf::is_ascii_digit) ||
      digits.find_first_not_of('0') == std::string_view::npos)
    return false;
  const std::string_view extension = rest.substr(dot + 1);
  return extension == "lsd" || extension == "nsd" || extension == "dyn";
}

}  // namespace corvalen::vfs
