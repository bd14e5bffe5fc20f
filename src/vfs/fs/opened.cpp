/*
 * Ends a write at most once: commit and discard both empty writer_, and a later commit recognises
 * that by the null pointer.
 */
#include "vfs/fs/opened.hpp"

namespace corvalen::vfs {

OpenedWriter::OpenedWriter(std::string path, std::unique_ptr<WriteStream> writer, std::function<void()> on_close)
    : path_(std::move(path)), writer_(std::move(writer)), on_close_(std::move(on_close)) {}

VfsResult<void> OpenedWriter::commit() {
  if (!writer_) return std::unexpected(VfsError::io(IoError::own(IoErrorKind::BrokenPipe, "writer already closed")));
  // Both members are emptied before committing, so a failed commit cannot be retried and its close
  // action is dropped.
  const auto writer = std::move(writer_);
  auto on_close = std::move(on_close_);
  on_close_ = nullptr;
  if (auto committed = writer->commit(); !committed) return committed;
  if (on_close) on_close();
  return {};
}

void OpenedWriter::discard() {
  writer_.reset();
  on_close_ = nullptr;
}

}  // namespace corvalen::vfs
