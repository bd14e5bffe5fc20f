// What the archive backends share about their index: the key a lookup
// path becomes, and the order of the entries, sorted once when the archive
// is mounted so that each lookup is a binary search.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "vfs/fs/vfs_error.hpp"

namespace corvalen::vfs {

// A lookup path as an index key: "/" as the only separator, relative to
// the archive's root, without empty, "." or ".." components (".." drops
// the component before it); "", "." and "/" all name the root ("./Data/A"
// and "\Data\A" give "Data/A"). A key is its own key.
std::string archive_key(std::string_view path);

// Refuses an entry size read from an archive (packed or unpacked) beyond
// limits::kArchiveEntryBytes, before anything is allocated for it: a
// file-too-large I/O error.
VfsResult<void> check_archive_entry_size(std::uint64_t size);

// Sorts by the path bytes `path_of` gives (a prefix before its
// extensions), keeping equal paths in their order, then keeps only the
// last of each run of equal paths: the entry added last replaces the
// others.
template <typename Entry, typename PathOf>
void sort_archive_entries(std::vector<Entry>& entries, PathOf path_of) {
  const auto path = [&](const Entry& entry) -> const std::string& { return std::invoke(path_of, entry); };
  std::ranges::stable_sort(entries, std::less<>(), path);
  std::size_t kept = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (i + 1 < entries.size() && path(entries[i]) == path(entries[i + 1])) continue;
    if (kept != i) entries[kept] = std::move(entries[i]);
    ++kept;
  }
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(kept), entries.end());
}

}  // namespace corvalen::vfs
