#include "player/host_file.hpp"

#include <fcntl.h>

#include <string>

#include "lcf/propagate.hpp"
#include "vfs/fs/atomic_writer.hpp"
#include "vfs/fs/fd_stream.hpp"

namespace corvalen::player {

std::optional<vfs::Bytes> read_capped_file(std::string_view path, std::size_t max_bytes) {
  if (!vfs::host_is_file(path, true)) return std::nullopt;
  auto fd = vfs::host_open(path, O_RDONLY);
  if (!fd) return std::nullopt;
  vfs::FdReadStream stream(std::move(*fd));
  auto bytes = vfs::read_to_end_capped(stream, max_bytes);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

vfs::VfsResult<void> write_host_file(std::string_view path, std::span<const std::uint8_t> bytes) {
  CORVALEN_ASSIGN_OR_RETURN(auto writer, vfs::AtomicWriter::create(std::string(path)));
  CORVALEN_RETURN_IF_ERROR(writer->write_all(bytes));
  return writer->commit();
}

}  // namespace corvalen::player
