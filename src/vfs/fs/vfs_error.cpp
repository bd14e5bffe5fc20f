/*
 * Makes errors out of errno values or own messages and turns any VfsError into its display text.
 * Callers branch on the kind, so a new errno case changes what they see: EINTR, for one, is what
 * makes WriteStream::write_all retry.
 */
#include "vfs/fs/vfs_error.hpp"

#include <cerrno>
#include <system_error>

namespace corvalen::vfs {
namespace {

// Joins several lambdas into one object whose call operators overload each other, as std::visit
// needs a single visitor.
template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

IoErrorKind kind_of_errno(int error) {
  switch (error) {
    case ENOENT: return IoErrorKind::NotFound;
    case EACCES:
    case EPERM: return IoErrorKind::PermissionDenied;
    case EEXIST: return IoErrorKind::AlreadyExists;
    case EPIPE: return IoErrorKind::BrokenPipe;
    case EINVAL: return IoErrorKind::InvalidInput;
    case EINTR: return IoErrorKind::Interrupted;
    case EFBIG: return IoErrorKind::FileTooLarge;
    default: return IoErrorKind::Other;
  }
}

}  // namespace

IoError IoError::from_errno(int error) {
  // std::system_category's message is thread-safe, unlike strerror.
  return {kind_of_errno(error), error, std::system_category().message(error)};
}

// An os_error of 0 tells such an error from one of the system.
IoError IoError::own(IoErrorKind kind, std::string message) { return {kind, 0, std::move(message)}; }

std::string VfsError::format_message() const {
  // There is no catch-all handler, so a variant added to VfsError without a text here does not
  // compile.
  return std::visit(
      Overloaded{
          [](const Io& e) { return fmt::format("I/O error: {}", e.error.message); },
          [](const PathNotFound& e) { return fmt::format("path not found: {}", e.path); },
          [](const InvalidArchive& e) { return fmt::format("invalid archive ({}): {}", e.kind, e.detail); },
          [](const Unsupported& e) { return fmt::format("unsupported operation: {}", e.what); },
          [](const Parse& e) { return fmt::format("parse error: {}", e.message); },
          [](const Lcf& e) { return fmt::format("LCF error: {}", e.error.format_message()); },
      },
      value);
}

}  // namespace corvalen::vfs
