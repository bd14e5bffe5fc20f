/*
 * Recognises save files by their names alone and counts the slots a folder holds.
 * classify_save_file_name does the matching without touching the disk; count_save_files applies it
 * to a directory listing and collects the slot numbers in a set, which merges several files of one
 * slot.
 */
#include "ios/save_file_name.hpp"

#include <algorithm>
#include <set>
#include <string>

#include "lcf/text/unicode.hpp"
#include "vfs/fs/host.hpp"
#include "vfs/fs/native_fs.hpp"
#include "vfs/fs/write_path.hpp"

namespace corvalen::ios {
namespace {

constexpr std::string_view kPrefix = "save";
// Caps a slot at 9999, so the digit sum below cannot overflow 32 bits.
constexpr std::size_t kMaxSlotDigits = 4;

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::string_view save_file_kind_name(SaveFileKind kind) {
  switch (kind) {
    case SaveFileKind::Slot:
      return "slot";
    case SaveFileKind::Global:
      return "global";
    case SaveFileKind::DynRpg:
      return "dynrpg";
  }
  // Reached only by a value outside the enumerators; the switch covers all three.
  return "slot";
}

std::optional<SaveFileName> classify_save_file_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  // A path ending in '/' leaves an empty name, which the next check refuses.
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  if (name.empty() || name.front() == '.' || !lcf::is_valid_utf8(name)) return std::nullopt;
  const std::string lower = lcf::ascii_lower(name);
  if (lower == "save.lgs") return SaveFileName{SaveFileKind::Global, std::nullopt};
  if (!lower.starts_with(kPrefix)) return std::nullopt;
  // For "SAVE01.LSD" the rest is "01.lsd", the dot is at 2, the digits are "01" and the slot is 1.
  const std::string_view rest = std::string_view(lower).substr(kPrefix.size());
  // The first dot ends the digits, so "save01.bak.lsd" has the extension "bak.lsd" and matches
  // nothing.
  const std::size_t dot = rest.find('.');
  if (dot == std::string_view::npos) return std::nullopt;
  const std::string_view digits = rest.substr(0, dot);
  if (digits.empty() || digits.size() > kMaxSlotDigits || !std::ranges::all_of(digits, is_ascii_digit)) {
    return std::nullopt;
  }
  std::int32_t slot = 0;
  for (const char digit : digits) slot = slot * 10 + (digit - '0');
  const std::string_view extension = rest.substr(dot + 1);
  if (extension == "lsd" || extension == "nsd") return SaveFileName{SaveFileKind::Slot, slot};
  if (extension == "dyn") return SaveFileName{SaveFileKind::DynRpg, slot};
  return std::nullopt;
}

std::uint64_t count_save_files(std::string_view folder) {
  // The host backend reads an empty path as the current folder; here it
  // names none.
  if (folder.empty()) return 0;
  const vfs::NativeFs host_folders{std::string{}};
  const auto entries = host_folders.list_directory(folder);
  if (!entries) return 0;
  std::set<std::int32_t> slots;
  for (const vfs::DirEntry& entry : *entries) {
    if (entry.is_directory || !vfs::host_is_file(vfs::host_join(folder, entry.name), true)) continue;
    const auto file_name = classify_save_file_name(entry.name);
    // The slot is read unchecked because classify_save_file_name sets it for every name of kind
    // Slot.
    if (file_name && file_name->kind == SaveFileKind::Slot) slots.insert(*file_name->slot);
  }
  return slots.size();
}

}  // namespace corvalen::ios
