// Thin wrappers over the C library for host paths. A path holding a NUL
// byte never reaches the C library: it fails as invalid input.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "vfs/fs/vfs_error.hpp"

namespace corvalen::vfs {

// An owned file descriptor, closed on destruction.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd();

  int get() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }

  // Closes now; answers 0 or the errno of close. An interrupted close has
  // still released the descriptor, so it counts as done.
  int close();

 private:
  int fd_ = -1;
};

IoError nul_in_path_error();

// The status of `path`, links followed or not; none when it cannot be read.
std::optional<struct stat> host_status(std::string_view path, bool follow_links);

bool host_is_directory(std::string_view path, bool follow_links);

// A regular file (with follow_links, also a link that leads to one).
bool host_is_file(std::string_view path, bool follow_links);

// The absolute path with every link resolved.
std::expected<std::string, IoError> host_canonical(std::string_view path);

// open(2), always close-on-exec, retried when interrupted.
std::expected<UniqueFd, IoError> host_open(std::string_view path, int flags, mode_t mode = 0);

}  // namespace corvalen::vfs
