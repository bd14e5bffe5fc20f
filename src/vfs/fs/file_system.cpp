/*
 * Supplies the whole-file read that backends inherit and the fixed answers of read-only ones.
 * read_file opens a stream through the backend's own open_read and drains it, so an open error is
 * returned before any reading. The read-only operations ignore their arguments: a write or folder
 * creation is refused without looking at the path.
 */
#include "vfs/fs/file_system.hpp"

#include "lcf/propagate.hpp"
#include "vfs/fs/view.hpp"

namespace corvalen::vfs {
namespace {

VfsError read_only() { return VfsError::unsupported("read-only filesystem"); }

}  // namespace

VfsResult<Bytes> FileSystem::read_file(std::string_view path) const {
  CORVALEN_ASSIGN_OR_RETURN(const auto stream, open_read(path));
  return stream->read_to_end();
}

VfsResult<std::unique_ptr<WriteStream>> ReadOnlyFileSystem::open_write(std::string_view, bool) const {
  return std::unexpected(read_only());
}

VfsResult<std::unique_ptr<WriteStream>> ReadOnlyFileSystem::open_write_in(std::string_view, std::string_view,
                                                                         bool) const {
  return std::unexpected(read_only());
}

VfsResult<void> ReadOnlyFileSystem::write_file(std::string_view, std::span<const std::uint8_t>) const {
  return std::unexpected(read_only());
}

VfsResult<void> ReadOnlyFileSystem::create_directory(std::string_view, bool) const {
  return std::unexpected(read_only());
}

VfsResult<void> ReadOnlyFileSystem::create_directory_in(std::string_view, std::string_view, bool) const {
  return std::unexpected(read_only());
}

bool ReadOnlyFileSystem::is_confined(std::string_view, std::string_view) const { return true; }

bool ReadOnlyFileSystem::is_writable() const { return false; }

// Returning NotRedirecting tells the caller that this backend hands the path to no other one.
ViewRedirect ReadOnlyFileSystem::resolve_view(const FileSystemPtr&, std::string_view) const {
  return {ViewRedirect::NotRedirecting{}};
}

}  // namespace corvalen::vfs
