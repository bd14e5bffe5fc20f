/*
 * Checks the error type that the file layer returns for different kinds of failure. Each kind has
 * its own prefix in the text, which must be the same through format_message() and through fmt.
 * Errors from the system also keep their number next to a broader kind, so callers can test
 * either.
 */
#include "vfs/fs/vfs_error.hpp"

#include <gtest/gtest.h>

#include <cerrno>

namespace corvalen::vfs {
namespace {

TEST(VfsError, DisplayTexts) {
  // Of the two numbers in the LCF error, the text shows only the first, the offset 12.
  const std::pair<VfsError, std::string_view> cases[] = {
      {VfsError::io(IoError::own(IoErrorKind::BrokenPipe, "closed")), "I/O error: closed"},
      {VfsError::path_not_found("Title/a"), "path not found: Title/a"},
      {VfsError{VfsError::InvalidArchive{"zip", "bad header"}}, "invalid archive (zip): bad header"},
      {VfsError::unsupported("read-only filesystem"), "unsupported operation: read-only filesystem"},
      {VfsError{VfsError::Parse{"line 3"}}, "parse error: line 3"},
      {VfsError{VfsError::Lcf{lcf::LcfError{lcf::LcfError::Eof{12, 4}}}}, "LCF error: unexpected EOF at offset 12"},
  };
  for (const auto& [error, text] : cases) {
    EXPECT_EQ(error.format_message(), text);
    EXPECT_EQ(fmt::format("{}", error), text);
  }
  // Width and alignment still apply to an error's text.
  EXPECT_EQ(fmt::format("[{:>20}]", VfsError::path_not_found("a")), "[   path not found: a]");
}

TEST(VfsError, SystemErrorsKeepTheirNumberAndKind) {
  const IoError missing = IoError::from_errno(ENOENT);
  EXPECT_EQ(missing.kind, IoErrorKind::NotFound);
  EXPECT_EQ(missing.os_error, ENOENT);
  // The wording comes from the system and may differ between hosts, so it is only required not to
  // be empty.
  EXPECT_FALSE(missing.message.empty());
  EXPECT_EQ(IoError::from_errno(EACCES).kind, IoErrorKind::PermissionDenied);
  EXPECT_EQ(IoError::from_errno(EEXIST).kind, IoErrorKind::AlreadyExists);
  EXPECT_EQ(IoError::from_errno(EINTR).kind, IoErrorKind::Interrupted);
  // A full disk has no kind of its own and falls under Other; the number is what tells it apart.
  EXPECT_EQ(IoError::from_errno(ENOSPC).kind, IoErrorKind::Other);
  // An error that is not an I/O error has no IoError, so the pointer needs a check before its kind
  // is read.
  EXPECT_EQ(VfsError::path_not_found("x").io_error(), nullptr);
}

}  // namespace
}  // namespace corvalen::vfs
