// The listing cache of one mount of a backend. It lists each directory
// once, keys every name with file_name_key, and answers lookups with the
// real stored path, so lookups ignore letter case and Unicode form.
// Nothing but invalidate() empties it: files that appear or vanish on the
// host after a folder was listed are seen only once it is invalidated.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "vfs/fs/file_query.hpp"
#include "vfs/fs/file_system.hpp"

namespace corvalen::vfs {

struct TreeEntry {
  // file_name_key of the name.
  std::string key;
  // As the backend listed it.
  std::string name;
  bool is_directory = false;
  friend bool operator==(const TreeEntry&, const TreeEntry&) = default;
};

// The cached listing of one directory.
class DirListing {
 public:
  explicit DirListing(const std::vector<DirEntry>& listed);

  // Sorted by key, byte by byte; names with equal keys keep the backend's
  // order, and only the first of them is ever found.
  const std::vector<TreeEntry>& entries() const { return entries_; }

  // The entry whose key, or the key of one of whose legacy re-decodings,
  // is `key`; directories included.
  const TreeEntry* entry_for_key(const std::string& key) const;

  // The first file (never a directory) under `key`, or, with `wildcard`,
  // the first whose key the pattern `key` accepts.
  std::optional<TreeEntry> lookup(const std::string& key, bool wildcard) const;

 private:
  std::vector<TreeEntry> entries_;
  // Each key's first index in entries_.
  std::unordered_map<std::string, std::size_t> first_index_;
  // Keys of legacy_name_variants of non-ASCII names that no name has
  // itself; the first entry to claim a key keeps it.
  std::unordered_map<std::string, std::size_t> aliases_;
};

struct ListedDirectory {
  std::string real_path;
  std::vector<TreeEntry> entries;
};

// Thread-safe: one reader-writer lock guards the tables, never held while
// the backend is asked. Two threads listing the same new folder both ask
// the backend; the later store wins.
class DirectoryTree {
 public:
  // The real path and entries of `directory`, listing it on first use.
  std::optional<ListedDirectory> list(const FileSystem& backend, std::string_view directory);

  // The real path of the first file matching the query: directories
  // resolved ignoring case, the final name by key, extensions in order.
  std::optional<std::string> find(const FileSystem& backend, const FileQuery& query);

  // Forgets one directory, and every missing folder whose key starts with
  // its key or its path; the empty path forgets everything.
  void invalidate(std::string_view path);

 private:
  struct Cached {
    std::string real_path;
    std::shared_ptr<const DirListing> listing;
  };

  std::optional<Cached> lookup_cached(const std::string& key, bool& is_missing) const;
  std::optional<Cached> list_real(const FileSystem& backend, const std::string& key, std::string real_path);
  std::optional<Cached> resolve(const FileSystem& backend, std::string_view directory);
  void add_missing(std::string key);

  mutable std::shared_mutex mutex_;
  // Keyed by file_name_key of the directory path as asked.
  std::unordered_map<std::string, Cached> listings_;
  // Directories known not to exist or not to be listable.
  std::unordered_set<std::string> missing_;
};

// Byte patterns over keys: "*x" accepts a non-empty key ending in x, "x*"
// one starting with x, "*x*" either of those (the first star taken as a
// plain byte for the second); without a star, "?" accepts any one byte.
bool wildcard_match(std::string_view pattern, std::string_view key);

}  // namespace corvalen::vfs
