/*
 * Replaces a file by writing its new content beside it and renaming that over the target.
 * open_atomic_writer picks either this writer or a plain appending one. For a replacement, create
 * claims a temporary name, write and flush work on the open descriptor, and commit finishes or
 * gives up. Whether file_ is open tells write, flush, commit and discard if the writer is still
 * live, while failure_ and synced_ carry the outcome of earlier calls into commit.
 */
#include "vfs/fs/atomic_writer.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include <fmt/format.h>

#include "lcf/propagate.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/fs/fd_stream.hpp"
#include "vfs/fs/write_path.hpp"

namespace corvalen::vfs {
namespace {

// Shared by every writer of the process; with the process id and the
// exclusive create it keeps temporary names of concurrent writers, and of
// several engine processes writing into one folder, apart.
std::atomic<std::uint64_t> attempt_counter{1};

constexpr int kTempNameAttempts = 64;

struct TargetParts {
  std::string folder;
  std::string name;
};

// Splits at the last slash: "save.dat" gives "." and "save.dat", "/a" gives "/" and "a", "d/a"
// gives "d" and "a". A target ending in a slash gives an empty name, which create has to handle.
TargetParts split_target(std::string_view target) {
  const auto slash = target.rfind('/');
  if (slash == std::string_view::npos) return {".", std::string(target)};
  return {slash == 0 ? "/" : std::string(target.substr(0, slash)), std::string(target.substr(slash + 1))};
}

VfsError atomic_writer_closed() { return VfsError::io(IoError::own(IoErrorKind::BrokenPipe, "atomic writer already closed")); }

// Repeats the call for as long as it reports EINTR, with no upper bound; success or another error
// ends the loop.
template <typename Call>
std::expected<void, int> retry_interrupted(Call call) {
  while (true) {
    auto result = call();
    if (result || result.error() != EINTR) return result;
  }
}

std::expected<void, int> fsync_once(int fd) {
  if (::fsync(fd) != 0) return std::unexpected(errno);
  return {};
}

}  // namespace

// The count may be smaller than the span, and a short write is a success. EINTR is passed up
// rather than retried, since AtomicWriter::write treats it separately.
std::expected<std::size_t, int> WriterSystemCalls::write(int fd, std::span<const std::uint8_t> bytes) const {
  const ssize_t count = ::write(fd, bytes.data(), bytes.size());
  if (count < 0) return std::unexpected(errno);
  return static_cast<std::size_t>(count);
}

std::expected<void, int> WriterSystemCalls::sync_file(int fd) const { return fsync_once(fd); }

std::expected<void, int> WriterSystemCalls::rename(const std::string& from, const std::string& to) const {
  if (::rename(from.c_str(), to.c_str()) != 0) return std::unexpected(errno);
  return {};
}

std::expected<void, int> WriterSystemCalls::sync_directory(const std::string& path) const {
  auto folder = host_open(path, O_RDONLY | O_DIRECTORY);
  // The interface promises an errno value, so an error that carries none (os_error 0) is reported
  // as EINVAL instead of as the number 0.
  if (!folder) return std::unexpected(folder.error().os_error != 0 ? folder.error().os_error : EINVAL);
  if (auto synced = retry_interrupted([&] { return fsync_once(folder->get()); }); !synced) return synced;
  if (const int error = folder->close(); error != 0) return std::unexpected(error);
  return {};
}

const WriterSystemCalls& default_writer_system_calls() {
  static const WriterSystemCalls calls;
  return calls;
}

// Only the address of calls is kept, so the object must outlive the writer; the default one is a
// static.
AtomicWriter::AtomicWriter(std::string temp_path, std::string target_path, UniqueFd file,
                           const WriterSystemCalls& calls)
    : temp_path_(std::move(temp_path)), target_path_(std::move(target_path)), file_(std::move(file)), calls_(&calls) {}

VfsResult<std::unique_ptr<AtomicWriter>> AtomicWriter::create(std::string target, const WriterSystemCalls& calls) {
  const auto [folder, name] = split_target(target);
  // The name part only helps to recognise the file, so an empty or non-UTF-8 name can give way to
  // "file". split_target returned its own strings, so this view stays valid when target is moved
  // below.
  const std::string_view temp_name = !name.empty() && lcf::is_valid_utf8(name) ? std::string_view(name) : "file";
  const auto process = static_cast<long long>(::getpid());
  for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
    // Taken anew on each pass, so a name found in use is not tried again: after 7 fails, this
    // writer goes on with 8 or higher.
    const std::uint64_t counter = attempt_counter.fetch_add(1);
    std::string temp = host_join(folder, fmt::format(".{}.corvalen.{}.{}.tmp", temp_name, process, counter));
    // O_EXCL makes the open fail if the name exists, even as a link, so another writer's file is
    // never opened or truncated here.
    auto file = host_open(temp, O_WRONLY | O_CREAT | O_EXCL, 0666);
    if (file)
      return std::unique_ptr<AtomicWriter>(new AtomicWriter(std::move(temp), std::move(target), std::move(*file), calls));
    // Only a taken name is worth another attempt; a missing folder or denied permission would fail
    // the same way with the next counter.
    if (file.error().kind != IoErrorKind::AlreadyExists) return std::unexpected(VfsError::io(std::move(file.error())));
  }
  return std::unexpected(
      VfsError::io(IoError::own(IoErrorKind::AlreadyExists, "failed to allocate unique atomic temporary file")));
}

AtomicWriter::~AtomicWriter() { discard(); }

// Keeps the first error for commit but returns the current one, so the caller sees what has just
// happened.
VfsResult<void> AtomicWriter::fail(VfsError error) {
  if (!failure_) failure_ = error;
  return std::unexpected(std::move(error));
}

void AtomicWriter::discard() {
  // A closed file means that commit or an earlier discard has already dealt with the temporary
  // name, so the destructor can call this at any time.
  if (!file_.is_open()) return;
  file_.close();
  ::unlink(temp_path_.c_str());
}

VfsResult<std::size_t> AtomicWriter::write(std::span<const std::uint8_t> bytes) {
  if (!file_.is_open()) return std::unexpected(fail(atomic_writer_closed()).error());
  // Cleared before the call, so even a write that fails or is interrupted makes commit sync again.
  synced_ = false;
  const auto count = calls_->write(file_.get(), bytes);
  if (count) return *count;
  VfsError error = VfsError::from_errno(count.error());
  // Not recorded in failure_: nothing was written, and the caller may repeat the same bytes.
  if (count.error() == EINTR) return std::unexpected(std::move(error));
  return std::unexpected(fail(std::move(error)).error());
}

VfsResult<void> AtomicWriter::write_all(std::span<const std::uint8_t> bytes) {
  auto written = WriteStream::write_all(bytes);
  // An error here can leave part of the bytes in the file, so it condemns the writer whatever its
  // kind, including an interruption that write alone would let pass.
  if (!written) return fail(std::move(written.error()));
  return written;
}

VfsResult<void> AtomicWriter::flush() {
  // Unlike write and commit, flushing a closed writer succeeds and does nothing.
  if (!file_.is_open()) return {};
  if (auto synced = retry_interrupted([&] { return calls_->sync_file(file_.get()); }); !synced)
    return fail(VfsError::from_errno(synced.error()));
  synced_ = true;
  return {};
}

// The order matters: the data is synced before the rename, so that after a crash the target's name
// does not lead to content that never reached storage, and the folder is synced last because it
// records the rename.
VfsResult<void> AtomicWriter::commit() {
  if (!file_.is_open()) return std::unexpected(atomic_writer_closed());
  const auto give_up = [this](VfsError error) -> VfsResult<void> {
    discard();
    return std::unexpected(std::move(error));
  };
  if (failure_) return give_up(*failure_);
  // After write, flush, commit the sync is not repeated; after write, flush, write, commit it is,
  // because the second write cleared the flag.
  if (!synced_) {
    if (auto synced = retry_interrupted([&] { return calls_->sync_file(file_.get()); }); !synced)
      return give_up(VfsError::from_errno(synced.error()));
  }
  // The descriptor is given up even when close reports an error, so discard would do nothing from
  // here on; this branch and the rename's remove the temporary file themselves.
  if (const int error = file_.close(); error != 0) {
    ::unlink(temp_path_.c_str());
    return std::unexpected(VfsError::from_errno(error));
  }
  if (auto renamed = calls_->rename(temp_path_, target_path_); !renamed) {
    ::unlink(temp_path_.c_str());
    return std::unexpected(VfsError::from_errno(renamed.error()));
  }
  // The target holds the new bytes now; a failure here means only that
  // the rename may not survive a power cut.
  const std::string folder = split_target(target_path_).folder;
  if (auto synced = retry_interrupted([&] { return calls_->sync_directory(folder); }); !synced)
    return std::unexpected(VfsError::from_errno(synced.error()));
  return {};
}

VfsResult<std::unique_ptr<WriteStream>> open_atomic_writer(std::string_view target, bool append,
                                                           const WriterSystemCalls& calls) {
  if (append) {
    // Appended bytes reach the target at once and cannot be withdrawn; calls plays no part on this
    // path.
    auto file = host_open(target, O_WRONLY | O_APPEND | O_CREAT, 0666);
    if (!file) return std::unexpected(VfsError::io(std::move(file.error())));
    return std::make_unique<AppendWriter>(std::move(*file));
  }
  CORVALEN_ASSIGN_OR_RETURN(auto writer, AtomicWriter::create(std::string(target), calls));
  return std::unique_ptr<WriteStream>(std::move(writer));
}

}  // namespace corvalen::vfs
