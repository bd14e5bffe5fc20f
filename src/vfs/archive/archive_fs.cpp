/*
 * Answers path queries from two key-sorted lists, the entries and the aliases, which the
 * constructor sorts and the queries only read. A query turns its path into a key through lookup,
 * which asks the entries first, so an alias never hides an entry of the same key. Listing also
 * scans both lists from the folder's prefix, and opening passes the entry found to the backend's
 * open_entry.
 */
#include "vfs/archive/archive_fs.hpp"

#include <algorithm>

#include "vfs/archive/archive_index.hpp"
#include "vfs/fs/path_utils.hpp"

namespace corvalen::vfs {
namespace {

// The lower bound is only the first key not less than `key`, hence the equality test. The pointer
// leads into the list and holds as long as the list is unchanged.
const ArchiveEntry* find_key(const std::vector<ArchiveEntry>& sorted, const std::string& key) {
  const auto found = std::ranges::lower_bound(sorted, key, std::less<>(), &ArchiveEntry::path);
  return found != sorted.end() && found->path == key ? &*found : nullptr;
}

// Appends each key of the sorted list directly under `prefix`: the keys
// below a folder follow one another from the prefix's lower bound.
void collect_children(std::string_view prefix, const std::vector<ArchiveEntry>& sorted, std::vector<DirEntry>& out) {
  for (auto it = std::ranges::lower_bound(sorted, prefix, std::less<>(), &ArchiveEntry::path);
       it != sorted.end() && it->path.starts_with(prefix); ++it) {
    // With prefix "a/", the keys "a/b", "a/b/c" and "a/d" leave "b", "b/c" and "d"; the slash
    // rules out the second. A subfolder is therefore listed only if it has an entry of its own. An
    // empty rest is the root's own key, met when the prefix is "".
    const std::string_view rest = std::string_view(it->path).substr(prefix.size());
    if (!rest.empty() && rest.find('/') == std::string_view::npos) out.push_back({std::string(rest), it->is_directory});
  }
}

}  // namespace

ArchiveFs::ArchiveFs(std::string archive_path, std::optional<FileSystemView> parent, std::vector<ArchiveEntry> entries,
                     std::vector<ArchiveEntry> aliases)
    : archive_path_(std::move(archive_path)),
      parent_(std::move(parent)),
      entries_(std::move(entries)),
      aliases_(std::move(aliases)) {
  sort_archive_entries(entries_, &ArchiveEntry::path);
  sort_archive_entries(aliases_, &ArchiveEntry::path);
}

const ArchiveEntry* ArchiveFs::lookup(std::string_view path) const {
  const std::string key = archive_key(path);
  if (const ArchiveEntry* found = find_key(entries_, key)) return found;
  return find_key(aliases_, key);
}

std::string ArchiveFs::root_path() const { return archive_path_; }

std::optional<FileSystemView> ArchiveFs::parent_view() const { return parent_; }

// Holds only if the backend supplied an entry or alias for the root, whose key is "".
bool ArchiveFs::is_valid() const { return lookup({}) != nullptr; }

bool ArchiveFs::is_file(std::string_view path) const {
  const ArchiveEntry* entry = lookup(path);
  return entry != nullptr && !entry->is_directory;
}

bool ArchiveFs::is_directory(std::string_view path) const {
  const ArchiveEntry* entry = lookup(path);
  return entry != nullptr && entry->is_directory;
}

bool ArchiveFs::is_directory_ext(std::string_view path, bool) const { return is_directory(path); }

bool ArchiveFs::exists(std::string_view path) const { return lookup(path) != nullptr; }

// No value means either a missing path or an entry whose size is not known.
std::optional<std::uint64_t> ArchiveFs::file_size(std::string_view path) const {
  const ArchiveEntry* entry = lookup(path);
  if (entry == nullptr) return std::nullopt;
  return entry->size;
}

VfsResult<std::vector<DirEntry>> ArchiveFs::list_directory(std::string_view path) const {
  const ArchiveEntry* directory = lookup(path);
  if (directory == nullptr || !directory->is_directory)
    return std::unexpected(VfsError::path_not_found(std::string(path)));
  std::string prefix = archive_key(path);
  // The added slash keeps "Data" from matching "Database/x". The root's prefix stays empty because
  // keys have no leading slash.
  if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
  std::vector<DirEntry> children;
  collect_children(prefix, entries_, children);
  collect_children(prefix, aliases_, children);
  return children;
}

VfsResult<std::unique_ptr<ReadStream>> ArchiveFs::open_read(std::string_view path) const {
  const ArchiveEntry* entry = lookup(path);
  if (entry == nullptr || entry->is_directory) return std::unexpected(VfsError::path_not_found(std::string(path)));
  return open_entry(*entry, path);
}

VfsResult<std::unique_ptr<ReadStream>> ArchiveFs::open_read_in(std::string_view base, std::string_view relative) const {
  return open_read(join_path(base, relative));
}

}  // namespace corvalen::vfs
