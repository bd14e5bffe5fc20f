// The read-only backend over an uncompressed TAR archive in the POSIX
// ustar format. Opening reads every header once into a tree of folders and
// files that remembers where each file's data lies, and indexes the tree;
// reading a file copies its data into memory. Only regular files and folders are supported: any
// other entry type (links, devices, the long-name and extended headers of
// other dialects) makes the whole archive unusable as TAR. Names are
// compared byte for byte; case-insensitive access is the views' business.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "vfs/archive/archive_fs.hpp"

namespace corvalen::vfs {

class TarFs final : public ArchiveFs {
 public:
  // Opens `archive_path` through the parent view; its error comes back
  // unchanged.
  static VfsResult<std::shared_ptr<TarFs>> open(std::string archive_path, const FileSystemView& parent);

  // Reads every header of an opened stream, which it keeps. An archive
  // that ends early, even inside a header, opens with what came before;
  // a file cut short fails only when read. Folders have no size.
  static VfsResult<std::shared_ptr<TarFs>> from_stream(std::string archive_path, std::optional<FileSystemView> parent,
                                                       std::unique_ptr<ReadStream> stream);

  // "[Tar] <archive path>".
  std::string name() const override;

 private:
  TarFs(std::string archive_path, std::optional<FileSystemView> parent, std::unique_ptr<ReadStream> stream,
        std::uint64_t length, std::vector<ArchiveEntry> entries);

  // The locator is the archive position of the first data byte. A file
  // whose data the archive cuts short fails as invalid archive
  // "truncated file '<path>' (expected <size>, read <count>)".
  VfsResult<std::unique_ptr<ReadStream>> open_entry(const ArchiveEntry& entry, std::string_view path) const override;

  mutable std::mutex stream_mutex_;
  std::unique_ptr<ReadStream> stream_;
  std::uint64_t length_ = 0;
};

}  // namespace corvalen::vfs
