// The error of the whole virtual file system. Audio, image and game-state
// errors wrap it and show its display text, so the texts are fixed.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <variant>


#include "lcf/error_format.hpp"
#include "lcf/reader/lcf_error.hpp"

namespace corvalen::vfs {

// The kinds of I/O failure callers tell apart; every other system error
// is Other.
enum class IoErrorKind : std::uint8_t {
  NotFound,
  PermissionDenied,
  AlreadyExists,
  BrokenPipe,
  InvalidInput,
  WriteZero,
  Interrupted,
  FileTooLarge,
  Other,
};

// Either an operating-system error (its errno and the system's
// description) or one of our own (a kind and a message). The display text
// is the description or the message.
struct IoError {
  IoErrorKind kind = IoErrorKind::Other;
  // The errno value; 0 for our own errors.
  int os_error = 0;
  std::string message;

  static IoError from_errno(int error);
  static IoError own(IoErrorKind kind, std::string message);

  friend bool operator==(const IoError&, const IoError&) = default;
};

struct VfsError {
  struct Io {
    IoError error;
    friend bool operator==(const Io&, const Io&) = default;
  };
  struct PathNotFound {
    std::string path;
    friend bool operator==(const PathNotFound&, const PathNotFound&) = default;
  };
  struct InvalidArchive {
    std::string kind;
    std::string detail;
    friend bool operator==(const InvalidArchive&, const InvalidArchive&) = default;
  };
  struct Unsupported {
    std::string what;
    friend bool operator==(const Unsupported&, const Unsupported&) = default;
  };
  struct Parse {
    std::string message;
    friend bool operator==(const Parse&, const Parse&) = default;
  };
  struct Lcf {
    lcf::LcfError error;
    friend bool operator==(const Lcf&, const Lcf&) = default;
  };

  std::variant<Io, PathNotFound, InvalidArchive, Unsupported, Parse, Lcf> value;

  static VfsError io(IoError error) { return {Io{std::move(error)}}; }
  static VfsError from_errno(int error) { return io(IoError::from_errno(error)); }
  static VfsError path_not_found(std::string path) { return {PathNotFound{std::move(path)}}; }
  static VfsError unsupported(std::string what) { return {Unsupported{std::move(what)}}; }

  // The I/O error inside, or null for the other variants.
  const IoError* io_error() const { return std::get_if<Io>(&value) ? &std::get<Io>(value).error : nullptr; }

  // "I/O error: {}", "path not found: {}", "invalid archive ({}): {}",
  // "unsupported operation: {}", "parse error: {}" or "LCF error: {}".
  std::string format_message() const;

  friend bool operator==(const VfsError&, const VfsError&) = default;
};

template <typename T>
using VfsResult = std::expected<T, VfsError>;

}  // namespace corvalen::vfs
