// What the view opens hand out.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "vfs/fs/stream.hpp"
#include "vfs/fs/vfs_error.hpp"

namespace corvalen::vfs {

struct OpenedFile {
  // Base and relative path joined, in the backend's form.
  std::string path;
  std::unique_ptr<ReadStream> stream;
};

// A file being written. The bytes reach the target only through commit(),
// which reports every failure and then runs the close action (the view's
// invalidation of the parent folder). Released without commit(), or after
// discard(), the writer is dropped: an atomic writer removes its temporary
// file and leaves the target as it was, and the close action never runs.
class OpenedWriter {
 public:
  OpenedWriter(std::string path, std::unique_ptr<WriteStream> writer, std::function<void()> on_close);

  OpenedWriter(OpenedWriter&&) noexcept = default;
  OpenedWriter& operator=(OpenedWriter&&) noexcept = default;
  OpenedWriter(const OpenedWriter&) = delete;
  OpenedWriter& operator=(const OpenedWriter&) = delete;
  ~OpenedWriter() = default;

  const std::string& path() const { return path_; }

  // Present until commit() or discard().
  WriteStream* writer() const { return writer_.get(); }

  // Commits at most once; a second call, or one after discard(), fails
  // with a broken-pipe error.
  VfsResult<void> commit();

  void discard();

 private:
  std::string path_;
  std::unique_ptr<WriteStream> writer_;
  std::function<void()> on_close_;
};

}  // namespace corvalen::vfs
