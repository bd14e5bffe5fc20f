/*
 * Wraps the POSIX file calls so that descriptors have one owner and failures come back as values.
 * Paths are checked for NUL bytes and copied into a terminated string before they reach the
 * system. host_status answers the type questions and drops the reason for a failure, while
 * host_open and host_canonical return it.
 */
#include "vfs/fs/host.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace corvalen::vfs {
namespace {

// A C string ends at the first NUL, so "a\0b" would otherwise act on "a".
bool holds_nul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

}  // namespace

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    // Releases the descriptor held so far, which would leak if it were overwritten.
    close();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

UniqueFd::~UniqueFd() { close(); }

int UniqueFd::close() {
  if (fd_ < 0) return 0;
  // Cleared before the result is known, so a failed close is not repeated on a number that another
  // thread may have been given since.
  const int result = ::close(std::exchange(fd_, -1));
  // An interrupted close counts as done, since Linux has released the descriptor by then.
  return result == 0 || errno == EINTR ? 0 : errno;
}

IoError nul_in_path_error() { return IoError::own(IoErrorKind::InvalidInput, "path contains a NUL byte"); }

std::optional<struct stat> host_status(std::string_view path, bool follow_links) {
  if (holds_nul(path)) return std::nullopt;
  const std::string text(path);
  struct stat status {};
  const int result = follow_links ? ::stat(text.c_str(), &status) : ::lstat(text.c_str(), &status);
  if (result != 0) return std::nullopt;
  return status;
}

bool host_is_directory(std::string_view path, bool follow_links) {
  const auto status = host_status(path, follow_links);
  return status && S_ISDIR(status->st_mode);
}

bool host_is_file(std::string_view path, bool follow_links) {
  const auto status = host_status(path, follow_links);
  return status && S_ISREG(status->st_mode);
}

std::expected<std::string, IoError> host_canonical(std::string_view path) {
  if (holds_nul(path)) return std::unexpected(nul_in_path_error());
  const std::string text(path);
  // With a null buffer realpath allocates the result, which must go back through free.
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(text.c_str(), nullptr), &std::free);
  if (!resolved) return std::unexpected(IoError::from_errno(errno));
  return std::string(resolved.get());
}

std::expected<UniqueFd, IoError> host_open(std::string_view path, int flags, mode_t mode) {
  if (holds_nul(path)) return std::unexpected(nul_in_path_error());
  const std::string text(path);
  while (true) {
    // O_CLOEXEC keeps the descriptor from passing to programs started by exec.
    const int fd = ::open(text.c_str(), flags | O_CLOEXEC, mode);
    if (fd >= 0) return UniqueFd(fd);
    if (errno != EINTR) return std::unexpected(IoError::from_errno(errno));
  }
}

}  // namespace corvalen::vfs
