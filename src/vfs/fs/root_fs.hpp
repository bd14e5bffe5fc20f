// The root of every file-system tree: hands each path of the form
// scheme "://" rest to the backend registered for the scheme ("file" is
// the host, a NativeFs over host paths). A path without a scheme goes
// whole to the last registered backend. Its resolve_view is how a host
// path becomes a view: the rest is mounted (open_archive_view) on the
// scheme's backend, with a directory cache of its own.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "vfs/fs/file_system.hpp"

namespace corvalen::vfs {

class RootFs final : public FileSystem {
 public:
  // Registers "file" as a NativeFs with an empty root; nothing is added
  // later, so any thread may call it.
  RootFs();

  struct Resolved {
    FileSystemPtr target;
    std::string rest;
  };

  // The scheme is compared byte for byte ("FILE" is no "file"). An unknown
  // scheme is PathNotFound "unsupported namespace: <scheme>://".
  VfsResult<Resolved> resolve(std::string_view path) const;

  // "[Root]", which with the empty root path marks the root view.
  std::string name() const override;
  std::string root_path() const override;
  std::optional<FileSystemView> parent_view() const override;
  bool is_valid() const override;

  // The questions answer for the target; a path that resolves nowhere is
  // false or absent. The empty path and "root://" are a directory.
  bool is_file(std::string_view path) const override;
  bool is_directory(std::string_view path) const override;
  bool is_directory_ext(std::string_view path, bool follow_links) const override;
  bool exists(std::string_view path) const override;
  std::optional<std::uint64_t> file_size(std::string_view path) const override;
  // The empty path lists one folder "<scheme>://" per registered backend.
  VfsResult<std::vector<DirEntry>> list_directory(std::string_view path) const override;

  // The opens and writes pass to the target with the rest of the path (of
  // the base, when one is given); errors come back unchanged.
  VfsResult<std::unique_ptr<ReadStream>> open_read(std::string_view path) const override;
  VfsResult<std::unique_ptr<ReadStream>> open_read_in(std::string_view base, std::string_view relative) const override;
  VfsResult<std::unique_ptr<WriteStream>> open_write(std::string_view path, bool append) const override;
  VfsResult<std::unique_ptr<WriteStream>> open_write_in(std::string_view base, std::string_view relative,
                                                        bool append) const override;
  VfsResult<void> write_file(std::string_view path, std::span<const std::uint8_t> bytes) const override;
  VfsResult<void> create_directory(std::string_view path, bool recursive) const override;
  VfsResult<void> create_directory_in(std::string_view base, std::string_view relative, bool recursive) const override;
  bool is_confined(std::string_view base, std::string_view relative) const override;
  // The last registered backend's answer.
  bool is_writable() const override;
  // "root://" is a view of this backend itself, anything longer after
  // "root://" none; every other path is mounted on its scheme's backend
  // with a new tree.
  ViewRedirect resolve_view(const FileSystemPtr& self, std::string_view path) const override;

 private:
  std::vector<std::pair<std::string, FileSystemPtr>> registry_;
};

}  // namespace corvalen::vfs
