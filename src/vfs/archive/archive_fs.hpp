// The read-only file system over an archive: a sorted index of entries,
// built once when the archive is mounted, answers every query with a binary
// search; the backend only reads the index and unpacks one entry on open.
// Archives hold no links, and names are compared byte for byte (the views
// do case-insensitive access).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vfs/fs/file_system.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::vfs {

// One entry of an archive's index.
struct ArchiveEntry {
  // Its key (see archive_key): "/"-separated, without a leading "/"; the
  // root is "".
  std::string path;
  bool is_directory = false;
  // What file_size answers for it.
  std::optional<std::uint64_t> size;
  // The backend's own reference to its data: an index or an offset.
  std::uint64_t locator = 0;
};

class ArchiveFs : public ReadOnlyFileSystem {
 public:
  // The entry under archive_key(path): an exact match among the entries,
  // else among the aliases.
  const ArchiveEntry* lookup(std::string_view path) const;
  // Sorted by key, one entry per key; the aliases aside.
  const std::vector<ArchiveEntry>& entries() const { return entries_; }

  std::string root_path() const override;
  std::optional<FileSystemView> parent_view() const override;
  bool is_valid() const override;
  bool is_file(std::string_view path) const override;
  bool is_directory(std::string_view path) const override;
  bool is_directory_ext(std::string_view path, bool follow_links) const override;
  bool exists(std::string_view path) const override;
  std::optional<std::uint64_t> file_size(std::string_view path) const override;
  // The folder's children in key order, the entries' before the aliases'.
  VfsResult<std::vector<DirEntry>> list_directory(std::string_view path) const override;
  // A folder or a missing path is "path not found"; a file is unpacked
  // whole by the backend.
  VfsResult<std::unique_ptr<ReadStream>> open_read(std::string_view path) const final;
  VfsResult<std::unique_ptr<ReadStream>> open_read_in(std::string_view base, std::string_view relative) const final;

 protected:
  // Sorts both lists with sort_archive_entries: of equal keys the one added
  // last stays.
  ArchiveFs(std::string archive_path, std::optional<FileSystemView> parent, std::vector<ArchiveEntry> entries,
            std::vector<ArchiveEntry> aliases = {});

  const std::string& archive_path() const { return archive_path_; }

  // Reads the data of a file entry; `path` is the path it was opened by,
  // for error texts.
  virtual VfsResult<std::unique_ptr<ReadStream>> open_entry(const ArchiveEntry& entry, std::string_view path) const = 0;

 private:
  std::string archive_path_;
  std::optional<FileSystemView> parent_;
  std::vector<ArchiveEntry> entries_;
  std::vector<ArchiveEntry> aliases_;
};

}  // namespace corvalen::vfs
