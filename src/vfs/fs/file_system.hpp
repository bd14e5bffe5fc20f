// The interface every backend implements: host folders (NativeFs), the
// root that dispatches by scheme, and the read-only archives. Backends are
// shared between views and take every operation as const, so any thread
// may call them. Paths are in the backend's own form, "/"-separated.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vfs/fs/stream.hpp"
#include "vfs/fs/vfs_error.hpp"

namespace corvalen::vfs {

class FileSystem;
class FileSystemView;
struct ViewRedirect;

using FileSystemPtr = std::shared_ptr<const FileSystem>;

// One entry of a listing: the final component as stored.
struct DirEntry {
  std::string name;
  bool is_directory = false;
  friend bool operator==(const DirEntry&, const DirEntry&) = default;
};

// Questions (is_file, exists, file_size, ...) never fail: an error reads
// as false or absent. Opens and whole-file operations return the error.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Display text: "[Root]", "[Native] <root>", or an archive's own form.
  virtual std::string name() const = 0;
  // The backend's own base path (empty for the root backend).
  virtual std::string root_path() const = 0;
  // The view this backend was opened from (an archive inside a folder).
  virtual std::optional<FileSystemView> parent_view() const = 0;
  virtual bool is_valid() const = 0;

  virtual bool is_file(std::string_view path) const = 0;
  // Links followed.
  virtual bool is_directory(std::string_view path) const = 0;
  virtual bool is_directory_ext(std::string_view path, bool follow_links) const = 0;
  virtual bool exists(std::string_view path) const = 0;
  virtual std::optional<std::uint64_t> file_size(std::string_view path) const = 0;
  // In the backend's own order.
  virtual VfsResult<std::vector<DirEntry>> list_directory(std::string_view path) const = 0;

  virtual VfsResult<std::unique_ptr<ReadStream>> open_read(std::string_view path) const = 0;
  // `relative` is confined below `base`: it cannot climb out, by ".." or
  // through links.
  virtual VfsResult<std::unique_ptr<ReadStream>> open_read_in(std::string_view base, std::string_view relative) const = 0;
  virtual VfsResult<std::unique_ptr<WriteStream>> open_write(std::string_view path, bool append) const = 0;
  virtual VfsResult<std::unique_ptr<WriteStream>> open_write_in(std::string_view base, std::string_view relative,
                                                               bool append) const = 0;
  // open_read, then everything to the end.
  virtual VfsResult<Bytes> read_file(std::string_view path) const;
  // Replaces the file as a whole and reports every failure.
  virtual VfsResult<void> write_file(std::string_view path, std::span<const std::uint8_t> bytes) const = 0;
  virtual VfsResult<void> create_directory(std::string_view path, bool recursive) const = 0;
  // create_directory with `relative` confined below `base` like the opens,
  // so a linked sub-folder cannot place folders outside `base`.
  virtual VfsResult<void> create_directory_in(std::string_view base, std::string_view relative,
                                              bool recursive) const = 0;
  // Whether base joined with relative, which exists, stays below base once
  // links are followed. The views ask before answering a lookup, since a
  // listing follows links wherever they lead.
  virtual bool is_confined(std::string_view base, std::string_view relative) const = 0;
  virtual bool is_writable() const = 0;
  // `self` is this backend's own shared handle.
  virtual ViewRedirect resolve_view(const FileSystemPtr& self, std::string_view path) const = 0;
};

// The answers shared by read-only backends: writes are unsupported
// ("read-only filesystem"), there are no links to leave by, and paths are
// mounted by the backend itself.
class ReadOnlyFileSystem : public FileSystem {
 public:
  VfsResult<std::unique_ptr<WriteStream>> open_write(std::string_view path, bool append) const override;
  VfsResult<std::unique_ptr<WriteStream>> open_write_in(std::string_view base, std::string_view relative,
                                                       bool append) const override;
  VfsResult<void> write_file(std::string_view path, std::span<const std::uint8_t> bytes) const override;
  VfsResult<void> create_directory(std::string_view path, bool recursive) const override;
  VfsResult<void> create_directory_in(std::string_view base, std::string_view relative, bool recursive) const override;
  bool is_confined(std::string_view base, std::string_view relative) const override;
  bool is_writable() const override;
  ViewRedirect resolve_view(const FileSystemPtr& self, std::string_view path) const override;
};

}  // namespace corvalen::vfs
