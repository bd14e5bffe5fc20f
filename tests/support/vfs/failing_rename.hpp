// System calls of the atomic writer whose every rename fails, so that a
// commit cannot replace its target: the old file stays.
#pragma once

#include <cerrno>
#include <expected>
#include <string>

#include "vfs/fs/atomic_writer.hpp"

namespace corvalen::test {

class FailingRename final : public vfs::WriterSystemCalls {
 public:
  std::expected<void, int> rename(const std::string&, const std::string&) const override {
    return std::unexpected(EIO);
  }
};

}  // namespace corvalen::test
