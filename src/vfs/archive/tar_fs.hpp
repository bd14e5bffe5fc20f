// The read-only backend over an uncompressed TAR archive in the POSIX
// ustar format. Opening reads every header once into a tree of folders and
// files that remembers where each file's data lies; reading a file copies
// its data into memory. Only regular files and folders are supported: any
// other entry type (links, devices, the long-name and extended headers of
// other dialects) makes the whole archive unusable as TAR. Names are
// compared byte for byte; case-insensitive access is the views' business.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "vfs/fs/file_system.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::vfs {

struct TarNode {
  bool is_directory = true;
  // Folders only: the children by name, as stored.
  std::map<std::string, std::unique_ptr<TarNode>> children;
  // Files only: the archive position of the first data byte, and the size.
  std::uint64_t data_offset = 0;
  std::uint64_t size = 0;
};

class TarFs final : public ReadOnlyFileSystem {
 public:
  // Opens `archive_path` through the parent view; its error comes back
  // unchanged.
  static VfsResult<std::shared_ptr<TarFs>> open(std::string archive_path, const FileSystemView& parent);

  // Reads every header of an opened stream, which it keeps. An archive
  // that ends early, even inside a header, opens with what came before;
  // a file cut short fails only when read.
  static VfsResult<std::shared_ptr<TarFs>> from_stream(std::string archive_path, std::optional<FileSystemView> parent,
                                                       std::unique_ptr<ReadStream> stream);

  // The node of a path ("/"-separated; leading, trailing and repeated "/"
  // ignored; the empty path is the root).
  const TarNode* lookup(std::string_view path) const;

  // "[Tar] <archive path>".
  std::string name() const override;
  std::string root_path() const override;
  std::optional<FileSystemView> parent_view() const override;
  bool is_valid() const override;
  bool is_file(std::string_view path) const override;
  bool is_directory(std::string_view path) const override;
  bool is_directory_ext(std::string_view path, bool follow_links) const override;
  bool exists(std::string_view path) const override;
  // None for a folder.
  std::optional<std::uint64_t> file_size(std::string_view path) const override;
  VfsResult<std::vector<DirEntry>> list_directory(std::string_view path) const override;
  // A file whose data the archive cuts short fails as invalid archive
  // "truncated file '<path>' (expected <size>, read <count>)".
  VfsResult<std::unique_ptr<ReadStream>> open_read(std::string_view path) const override;
  VfsResult<std::unique_ptr<ReadStream>> open_read_in(std::string_view base, std::string_view relative) const override;

 private:
  TarFs(std::string archive_path, std::optional<FileSystemView> parent, std::unique_ptr<ReadStream> stream,
        std::uint64_t length, TarNode root);

  std::string archive_path_;
  std::optional<FileSystemView> parent_;
  mutable std::mutex stream_mutex_;
  std::unique_ptr<ReadStream> stream_;
  std::uint64_t length_ = 0;
  TarNode root_;
};

}  // namespace corvalen::vfs
