#include "player/host_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>

#include <string>

#include "lcf/propagate.hpp"
#include "vfs/fs/atomic_writer.hpp"
#include "vfs/fs/fd_stream.hpp"

namespace corvalen::player {

vfs::VfsResult<vfs::Bytes> read_capped_file(std::string_view path, std::size_t max_bytes) {
  // Checked before opening: opening a FIFO or a device can block or act.
  // A path without status fails on opening, with the system's reason.
  if (const auto status = vfs::host_status(path, true); status && !S_ISREG(status->st_mode)) {
    return std::unexpected(vfs::VfsError::io(vfs::IoError::own(vfs::IoErrorKind::InvalidInput, "not a regular file")));
  }
  auto fd = vfs::host_open(path, O_RDONLY);
  if (!fd) return std::unexpected(vfs::VfsError::io(std::move(fd.error())));
  vfs::FdReadStream stream(std::move(*fd));
  return vfs::read_to_end_capped(stream, max_bytes);
}

vfs::VfsResult<void> write_host_file(std::string_view path, std::span<const std::uint8_t> bytes) {
  CORVALEN_ASSIGN_OR_RETURN(auto writer, vfs::AtomicWriter::create(std::string(path)));
  CORVALEN_RETURN_IF_ERROR(writer->write_all(bytes));
  return writer->commit();
}

}  // namespace corvalen::player
