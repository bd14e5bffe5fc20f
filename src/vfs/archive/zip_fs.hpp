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
#include <vector>

#include "vfs/archive/archive_fs.hpp"
#include "vfs/archive/zip_archive.hpp"

namespace corvalen::vfs {

class ZipFs final : public ArchiveFs {
 public:
  // Opens `archive_path` through the parent view. A path ending in ".tar"
  // is refused untouched, so mounting moves on to the TAR backend. An
  // empty or absent encoding asks for guessing.
  static VfsResult<std::shared_ptr<ZipFs>> open(std::string archive_path, const FileSystemView& parent,
                                                std::optional<std::string> encoding = std::nullopt);

  // Builds the index over an opened stream, which it keeps. Keys are the
  // decoded names with "/" for "\", otherwise as stored; each file's code
  // page 437 name is an alias, listed beside it.
  static VfsResult<std::shared_ptr<ZipFs>> from_stream(std::string archive_path, std::optional<FileSystemView> parent,
                                                       std::unique_ptr<ReadStream> stream,
                                                       std::optional<std::string> encoding = std::nullopt);

  // The encoding the names were decoded with: the given one, the guessed
  // one, or "UTF-8".
  const std::string& name_encoding() const { return encoding_; }

  // "[Zip] <archive path> (<name encoding>)".
  std::string name() const override;

 private:
  ZipFs(std::string archive_path, std::string encoding, std::vector<ArchiveEntry> entries,
        std::vector<ArchiveEntry> aliases, std::optional<FileSystemView> parent, ZipArchive archive);

  // The locator is the entry's position in the central directory.
  VfsResult<std::unique_ptr<ReadStream>> open_entry(const ArchiveEntry& entry, std::string_view path) const override;

  std::string encoding_;
  mutable std::mutex archive_mutex_;
  mutable ZipArchive archive_;
};

}  // namespace corvalen::vfs
