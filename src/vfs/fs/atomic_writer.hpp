// Writes that never change a target in place. The bytes go to a new
// temporary file beside the target ("." + name + ".corvalen.<pid>.<n>.tmp"),
// and only commit() replaces the target: fsync, close, rename, fsync of the
// folder, every failure reported, the rename's included. A writer destroyed
// without commit(), or after a failed write, removes its temporary file and
// leaves the target untouched, so a crash or an error path never leaves a
// half-written save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "vfs/fs/host.hpp"
#include "vfs/fs/stream.hpp"

namespace corvalen::vfs {

// The system calls of an AtomicWriter, behind one seam so that tests can
// make each of them fail. Each answers its result or an errno value; the
// defaults make the real calls.
class WriterSystemCalls {
 public:
  virtual ~WriterSystemCalls() = default;
  virtual std::expected<std::size_t, int> write(int fd, std::span<const std::uint8_t> bytes) const;
  virtual std::expected<void, int> sync_file(int fd) const;
  virtual std::expected<void, int> rename(const std::string& from, const std::string& to) const;
  // Opens the folder read-only and forces its entries to storage.
  virtual std::expected<void, int> sync_directory(const std::string& path) const;
};

const WriterSystemCalls& default_writer_system_calls();

class AtomicWriter final : public WriteStream {
 public:
  // Creates the temporary file beside `target` (exclusively, at most 64
  // names tried).
  static VfsResult<std::unique_ptr<AtomicWriter>> create(std::string target,
                                                          const WriterSystemCalls& calls = default_writer_system_calls());

  AtomicWriter(const AtomicWriter&) = delete;
  AtomicWriter& operator=(const AtomicWriter&) = delete;
  // Discards unless committed.
  ~AtomicWriter() override;

  const std::string& temp_path() const { return temp_path_; }
  const std::string& target_path() const { return target_path_; }

  // An interrupted call is returned without harm (retry it); any other
  // failure marks the writer failed, and commit() then discards it.
  VfsResult<std::size_t> write(std::span<const std::uint8_t> bytes) override;
  VfsResult<void> write_all(std::span<const std::uint8_t> bytes) override;
  // Forces the temporary file to storage.
  VfsResult<void> flush() override;
  // Replaces the target. On any failure before the rename the temporary
  // file is removed and the target keeps its old bytes.
  VfsResult<void> commit() override;

 private:
  AtomicWriter(std::string temp_path, std::string target_path, UniqueFd file, const WriterSystemCalls& calls);

  VfsResult<void> fail(VfsError error);
  void discard();

  std::string temp_path_;
  std::string target_path_;
  // Closed once committed or discarded.
  UniqueFd file_;
  const WriterSystemCalls* calls_;
  // The first failure of a write or flush; the writer is then discarded.
  std::optional<VfsError> failure_;
  // The temporary file was forced to storage since the last write.
  bool synced_ = false;
};

// A plain appending handle of `target` (created when missing) when `append`
// is set, else an AtomicWriter.
VfsResult<std::unique_ptr<WriteStream>> open_atomic_writer(
    std::string_view target, bool append, const WriterSystemCalls& calls = default_writer_system_calls());

}  // namespace corvalen::vfs
