// The read-only backend over a ZIP archive. Games made on non-Latin
// systems store entry names in their creator's code page, so the names are
// decoded here (the UTF-8 flag is not trusted): with the encoding given at
// opening, else one guessed from the names that are not UTF-8. Each file
// also answers to its code page 437 reading, which is what the ZIP format
// says an unflagged name means. The index is built once; every open
// unpacks one entry whole into memory.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vfs/fs/file_system.hpp"
#include "vfs/fs/view.hpp"
#include "vfs/archive/zip_archive.hpp"

namespace corvalen::vfs {

struct ZipEntryInfo {
  // Position in the central directory; all ones for a directory.
  std::uint64_t index = 0;
  // Uncompressed size as recorded; 0 for a directory.
  std::uint64_t size = 0;
  bool is_directory = false;
  friend bool operator==(const ZipEntryInfo&, const ZipEntryInfo&) = default;
};

// Keys are decoded names with "/" for "\", otherwise as stored; the root
// is the empty key.
using ZipIndexEntry = std::pair<std::string, ZipEntryInfo>;

class ZipFs final : public ReadOnlyFileSystem {
 public:
  static constexpr std::uint64_t kDirectoryIndex = ~std::uint64_t{0};

  // Opens `archive_path` through the parent view. A path ending in ".tar"
  // is refused untouched, so mounting moves on to the TAR backend. An
  // empty or absent encoding asks for guessing.
  static VfsResult<std::shared_ptr<ZipFs>> open(std::string archive_path, const FileSystemView& parent,
                                                std::optional<std::string> encoding = std::nullopt);

  // Builds the index over an opened stream, which it keeps.
  static VfsResult<std::shared_ptr<ZipFs>> from_stream(std::string archive_path, std::optional<FileSystemView> parent,
                                                       std::unique_ptr<ReadStream> stream,
                                                       std::optional<std::string> encoding = std::nullopt);

  // The entry of a path, by its decoded name or its code page 437 name.
  std::optional<ZipEntryInfo> lookup(std::string_view path) const;

  // The encoding the names were decoded with: the given one, the guessed
  // one, or "UTF-8".
  const std::string& name_encoding() const { return encoding_; }

  // "[Zip] <archive path> (<name encoding>)".
  std::string name() const override;
  std::string root_path() const override;
  std::optional<FileSystemView> parent_view() const override;
  bool is_valid() const override;
  bool is_file(std::string_view path) const override;
  bool is_directory(std::string_view path) const override;
  bool is_directory_ext(std::string_view path, bool follow_links) const override;
  bool exists(std::string_view path) const override;
  std::optional<std::uint64_t> file_size(std::string_view path) const override;
  // Children in key order; a file with a code page 437 alias is listed
  // under both names.
  VfsResult<std::vector<DirEntry>> list_directory(std::string_view path) const override;
  VfsResult<std::unique_ptr<ReadStream>> open_read(std::string_view path) const override;
  VfsResult<std::unique_ptr<ReadStream>> open_read_in(std::string_view base, std::string_view relative) const override;

 private:
  ZipFs(std::string archive_path, std::string encoding, std::vector<ZipIndexEntry> entries,
        std::vector<ZipIndexEntry> aliases, std::optional<FileSystemView> parent, ZipArchive archive);

  std::string archive_path_;
  std::string encoding_;
  // Both sorted by key, keys unique within each.
  std::vector<ZipIndexEntry> entries_;
  std::vector<ZipIndexEntry> aliases_;
  std::optional<FileSystemView> parent_;
  mutable std::mutex archive_mutex_;
  mutable ZipArchive archive_;
};

}  // namespace corvalen::vfs
