// The backend over host folders. Paths are relative to `root`, or host
// paths themselves when the root is empty. Every open, and every folder
// created below a base, passes resolve_write_path, so relative paths stay
// inside their base; every non-appending write is an AtomicWriter.
#pragma once

#include <optional>
#include <string>

#include "vfs/fs/atomic_writer.hpp"
#include "vfs/fs/file_system.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::vfs {

class NativeFs final : public FileSystem {
 public:
  // `calls` is the seam of the atomic writes (tests inject failures).
  explicit NativeFs(std::string root, std::optional<FileSystemView> parent_view = std::nullopt,
                    const WriterSystemCalls& calls = default_writer_system_calls());

  // "[Native] " followed by the root.
  std::string name() const override;
  std::string root_path() const override;
  std::optional<FileSystemView> parent_view() const override;
  bool is_valid() const override;

  // A link is never a file.
  bool is_file(std::string_view path) const override;
  bool is_directory(std::string_view path) const override;
  bool is_directory_ext(std::string_view path, bool follow_links) const override;
  // A dangling link exists.
  bool exists(std::string_view path) const override;
  std::optional<std::uint64_t> file_size(std::string_view path) const override;
  // Names that are not valid UTF-8 are listed with U+FFFD in place of each
  // bad sequence (and so cannot be opened by that name).
  VfsResult<std::vector<DirEntry>> list_directory(std::string_view path) const override;

  VfsResult<std::unique_ptr<ReadStream>> open_read(std::string_view path) const override;
  VfsResult<std::unique_ptr<ReadStream>> open_read_in(std::string_view base, std::string_view relative) const override;
  VfsResult<std::unique_ptr<WriteStream>> open_write(std::string_view path, bool append) const override;
  VfsResult<std::unique_ptr<WriteStream>> open_write_in(std::string_view base, std::string_view relative,
                                                       bool append) const override;
  VfsResult<void> write_file(std::string_view path, std::span<const std::uint8_t> bytes) const override;
  // With a root the path is relative to it and confined below it.
  VfsResult<void> create_directory(std::string_view path, bool recursive) const override;
  VfsResult<void> create_directory_in(std::string_view base, std::string_view relative, bool recursive) const override;
  bool is_confined(std::string_view base, std::string_view relative) const override;
  bool is_writable() const override;
  ViewRedirect resolve_view(const FileSystemPtr& self, std::string_view path) const override;

 private:
  std::string host_path(std::string_view path) const;
  VfsResult<std::unique_ptr<ReadStream>> open_resolved(VfsResult<std::string> resolved) const;

  std::string root_;
  std::optional<FileSystemView> parent_view_;
  const WriterSystemCalls* calls_;
};

}  // namespace corvalen::vfs
