#include "vfs/archive/archive_index.hpp"

#include <fmt/format.h>

#include "lcf/limits.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::vfs {

std::string archive_key(std::string_view path) {
  // Resolved like normalize_path, except that inside an archive "://" and
  // "C:/" are plain names, not a scheme or a drive to keep; so every key is
  // its own key.
  std::vector<std::string> kept;
  for (auto& component : split_path_components(path)) {
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (!kept.empty()) kept.pop_back();
      continue;
    }
    kept.push_back(std::move(component));
  }
  std::string key;
  for (const auto& component : kept) {
    if (!key.empty()) key += '/';
    key += component;
  }
  return key;
}

VfsResult<void> check_archive_entry_size(std::uint64_t size) {
  if (size <= limits::kArchiveEntryBytes) return {};
  return std::unexpected(VfsError::io(IoError::own(
      IoErrorKind::FileTooLarge,
      fmt::format("archive entry of {} bytes exceeds the limit of {} bytes", size, limits::kArchiveEntryBytes))));
}

}  // namespace corvalen::vfs
