/*
 * Exercises a writer that collects bytes in a temporary file beside its target and swaps it in
 * with a rename, and the appending mode that writes to the target itself. InjectedCalls sits
 * between the writer and the system, so a test can break the sequence of write, file sync, rename
 * and folder sync at a chosen step. A failure up to the rename must leave the old bytes and no
 * temporary file. A failure after it is still reported, although the new bytes are already in
 * place.
 */
#include "vfs/fs/atomic_writer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "lcf/text/unicode.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

using test::TempDir;

// Fails the chosen call with the chosen errno, `times` times in a row.
class InjectedCalls final : public WriterSystemCalls {
 public:
  // None matches no call and so injects nothing. WriteNothing makes write succeed with 0 bytes,
  // while Write makes it return the error.
  enum class Call { None, Write, SyncFile, Rename, SyncDirectory, WriteNothing };

  // The large default count outlasts the calls a test makes, so the failure is lasting. A small
  // count lets the call succeed afterwards.
  InjectedCalls(Call call = Call::None, int error = EIO, int times = 1000) : call_(call), error_(error), times_(times) {}

  // The limit goes through min because first(1) is undefined on an empty span. The nine bytes of
  // "new bytes" need nine successful calls, so write_all has to loop.
  std::expected<std::size_t, int> write(int fd, std::span<const std::uint8_t> bytes) const override {
    if (hit(Call::WriteNothing)) return 0;
    if (hit(Call::Write)) return std::unexpected(error_);
    // One byte at a time, so partial writes are exercised.
    return WriterSystemCalls::write(fd, bytes.first(std::min<std::size_t>(bytes.size(), 1)));
  }
  std::expected<void, int> sync_file(int fd) const override {
    // Counted before the injection, so failed attempts count as well.
    ++file_syncs;
    if (hit(Call::SyncFile)) return std::unexpected(error_);
    return WriterSystemCalls::sync_file(fd);
  }
  std::expected<void, int> rename(const std::string& from, const std::string& to) const override {
    if (hit(Call::Rename)) return std::unexpected(error_);
    return WriterSystemCalls::rename(from, to);
  }
  std::expected<void, int> sync_directory(const std::string& path) const override {
    synced_folder = path;
    if (hit(Call::SyncDirectory)) return std::unexpected(error_);
    return WriterSystemCalls::sync_directory(path);
  }

  // Mutable because the overrides are const; tests read these fields after the writer has run.
  mutable int file_syncs = 0;
  mutable std::string synced_folder;

 private:
  // Uses up one failure when the call is the chosen one. With times at 2, the first two matching
  // calls fail and the third reaches the system; other calls leave the count alone.
  bool hit(Call call) const {
    if (call != call_ || times_ == 0) return false;
    --times_;
    return true;
  }

  Call call_;
  int error_;
  mutable int times_;
};

using Call = InjectedCalls::Call;

std::unique_ptr<AtomicWriter> create(const std::string& target, const WriterSystemCalls& calls) {
  auto writer = AtomicWriter::create(target, calls);
  // The message is evaluated only when the check fails, so error() is not called on a good result.
  EXPECT_TRUE(writer.has_value()) << writer.error().format_message();
  return writer ? std::move(*writer) : nullptr;
}

TEST(AtomicWriter, CommitReplacesTheTargetThroughATempFileBesideIt) {
  TempDir dir;
  dir.write("Save01.lsd", "old");
  // The writer goes on using this object after its creation, so it is declared first and destroyed
  // last.
  const InjectedCalls calls;
  auto writer = create(dir / "Save01.lsd", calls);
  ASSERT_NE(writer, nullptr);
  // ".Save01.lsd.corvalen.<pid>.<counter>.tmp"
  const std::string temp = std::filesystem::path(writer->temp_path()).filename().string();
  const std::string prefix = ".Save01.lsd.corvalen." + std::to_string(::getpid()) + ".";
  ASSERT_TRUE(temp.starts_with(prefix) && temp.ends_with(".tmp")) << temp;
  // The 4 is the length of ".tmp"; what is left between prefix and suffix is the counter.
  const std::string counter = temp.substr(prefix.size(), temp.size() - prefix.size() - 4);
  EXPECT_TRUE(!counter.empty() && counter.find_first_not_of("0123456789") == std::string::npos) << temp;
  // The temporary file shares the target's folder because a rename cannot cross file systems.
  EXPECT_EQ(writer->temp_path(), dir / temp);

  ASSERT_TRUE(writer->write_all(lcf::as_bytes("new bytes")).has_value());
  EXPECT_EQ(dir.read("Save01.lsd"), "old");  // nothing changes before the commit
  ASSERT_TRUE(writer->commit().has_value());
  EXPECT_EQ(dir.read("Save01.lsd"), "new bytes");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"Save01.lsd"}));
  // Syncing the file alone does not make its new folder entry durable, so the folder is synced
  // too.
  EXPECT_EQ(calls.synced_folder, dir.path());
  EXPECT_EQ(writer->write(lcf::as_bytes("x")).error().format_message(), "I/O error: atomic writer already closed");
  // A second commit fails like a late write instead of touching the target again.
  EXPECT_EQ(writer->commit().error().io_error()->kind, IoErrorKind::BrokenPipe);
}

TEST(AtomicWriter, EachWriterTakesANewName) {
  TempDir dir;
  const InjectedCalls calls;
  auto first = create(dir / "a", calls);
  auto second = create(dir / "a", calls);
  ASSERT_TRUE(first && second);
  // Two writers open on one target must not share a temporary file, or their bytes would mix.
  EXPECT_NE(first->temp_path(), second->temp_path());
  // A target without a valid UTF-8 name gets a neutral one.
  auto odd = create(dir / "bad\xFF", calls);
  ASSERT_NE(odd, nullptr);
  EXPECT_TRUE(std::filesystem::path(odd->temp_path()).filename().string().starts_with(".file.corvalen."));
}

TEST(AtomicWriter, ACommittedEmptyWriterLeavesAnEmptyFile) {
  TempDir dir;
  dir.write("Save01.lsd", "old");
  const InjectedCalls calls;
  auto writer = create(dir / "Save01.lsd", calls);
  // With nothing written, the commit still replaces the old content.
  ASSERT_TRUE(writer->commit().has_value());
  EXPECT_EQ(dir.read("Save01.lsd"), "");
}

TEST(AtomicWriter, ReleaseWithoutCommitKeepsTheOldFile) {
  TempDir dir;
  dir.write("Save01.lsd", "old");
  const InjectedCalls calls;
  auto writer = create(dir / "Save01.lsd", calls);
  ASSERT_TRUE(writer->write_all(lcf::as_bytes("new")).has_value());
  ASSERT_TRUE(writer->flush().has_value());
  // The flush synced the temporary file but did not rename it, so destroying the writer still
  // discards the bytes.
  writer.reset();
  EXPECT_EQ(dir.read("Save01.lsd"), "old");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"Save01.lsd"}));
}

TEST(AtomicWriter, AnyFailureKeepsTheOldBytesAndIsReported) {
  struct Case {
    const char* what;
    Call call;
    int error;
    bool fails_at_write;
    IoErrorKind kind;
  };
  // Write errors already show in write_all, while fsync and rename run inside commit. A write that
  // takes 0 bytes sets no errno, hence the 0 in that row; it must end as WriteZero, since
  // repeating it could loop forever.
  const Case cases[] = {
      {"write", Call::Write, ENOSPC, true, IoErrorKind::Other},
      {"write of nothing", Call::WriteNothing, 0, true, IoErrorKind::WriteZero},
      {"fsync", Call::SyncFile, EIO, false, IoErrorKind::Other},
      {"rename", Call::Rename, EXDEV, false, IoErrorKind::Other},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    dir.write("Save01.lsd", "old");
    const InjectedCalls calls(c.call, c.error);
    auto writer = create(dir / "Save01.lsd", calls);
    const auto written = writer->write_all(lcf::as_bytes("new bytes"));
    EXPECT_EQ(written.has_value(), !c.fails_at_write);
    // Called even after a failed write: it must return the stored failure and not rename a partial
    // file over the target.
    const auto committed = writer->commit();
    ASSERT_FALSE(committed.has_value());
    EXPECT_EQ(committed.error().io_error()->kind, c.kind);
    if (c.fails_at_write) {
      EXPECT_EQ(committed.error(), written.error());  // the first failure, again
    }
    if (c.error != 0) {
      EXPECT_EQ(committed.error().io_error()->os_error, c.error);
    }
    EXPECT_EQ(dir.read("Save01.lsd"), "old");
    // The writer is still alive here, so the failure itself has removed the temporary file.
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"Save01.lsd"}));
  }
}

TEST(AtomicWriter, AFailedFlushIsReportedAndDiscards) {
  TempDir dir;
  dir.write("Save01.lsd", "old");
  // Just one failure, so a second fsync would succeed. That success would not prove that the
  // earlier bytes reached the disk, so commit has to repeat the first error.
  const InjectedCalls calls(Call::SyncFile, EIO, 1);
  auto writer = create(dir / "Save01.lsd", calls);
  ASSERT_TRUE(writer->write_all(lcf::as_bytes("new")).has_value());
  EXPECT_EQ(writer->flush().error(), VfsError::from_errno(EIO));
  EXPECT_EQ(writer->commit().error(), VfsError::from_errno(EIO));  // the fsync would pass now
  EXPECT_EQ(dir.read("Save01.lsd"), "old");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"Save01.lsd"}));
}

TEST(AtomicWriter, AFolderSyncFailureIsReportedAfterTheRename) {
  TempDir dir;
  const InjectedCalls calls(Call::SyncDirectory, EIO);
  auto writer = create(dir / "Save01.lsd", calls);
  ASSERT_TRUE(writer->write_all(lcf::as_bytes("new")).has_value());
  // The rename is done by now. The error means that the new content is visible but may not survive
  // a crash.
  EXPECT_EQ(writer->commit().error(), VfsError::from_errno(EIO));
  EXPECT_EQ(dir.read("Save01.lsd"), "new");
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"Save01.lsd"}));
}

TEST(AtomicWriter, InterruptedCallsAreRetried) {
  // Two interruptions in a row, then the real call. For Write both hit the first byte, and reading
  // back "new" shows that no byte was lost or doubled.
  for (const Call call : {Call::Write, Call::SyncFile, Call::SyncDirectory}) {
    TempDir dir;
    const InjectedCalls calls(call, EINTR, 2);
    auto writer = create(dir / "Save01.lsd", calls);
    ASSERT_TRUE(writer->write_all(lcf::as_bytes("new")).has_value());
    ASSERT_TRUE(writer->commit().has_value());
    EXPECT_EQ(dir.read("Save01.lsd"), "new");
  }
  // A single write reports the interruption and leaves the writer usable.
  TempDir dir;
  const InjectedCalls calls(Call::Write, EINTR, 1);
  auto writer = create(dir / "Save01.lsd", calls);
  // The injected failure comes before the real write, so the "n" never lands and the file ends as
  // "new", not "nnew". Unlike other errors, an interruption is not kept as the writer's first
  // failure.
  EXPECT_EQ(writer->write(lcf::as_bytes("n")).error().io_error()->kind, IoErrorKind::Interrupted);
  ASSERT_TRUE(writer->write_all(lcf::as_bytes("new")).has_value());
  ASSERT_TRUE(writer->commit().has_value());
  EXPECT_EQ(dir.read("Save01.lsd"), "new");
}

TEST(AtomicWriter, AFlushedWriterIsNotSyncedAgain) {
  TempDir dir;
  const InjectedCalls calls;
  auto writer = create(dir / "a", calls);
  ASSERT_TRUE(writer->write_all(lcf::as_bytes("x")).has_value());
  ASSERT_TRUE(writer->flush().has_value());
  ASSERT_TRUE(writer->commit().has_value());
  // Nothing was written after the flush, so commit can go on to the rename without another sync.
  EXPECT_EQ(calls.file_syncs, 1);
}

TEST(OpenAtomicWriter, AppendingWritesStraightIntoTheTarget) {
  TempDir dir;
  // The first round creates the file and the second adds to it.
  for (int round = 0; round < 2; ++round) {
    auto writer = open_atomic_writer(dir / "log.txt", true);
    ASSERT_TRUE(writer.has_value());
    ASSERT_TRUE((*writer)->write_all(lcf::as_bytes("line\n")).has_value());
    EXPECT_EQ(dir.names(), (std::vector<std::string>{"log.txt"}));  // no temporary file
    ASSERT_TRUE((*writer)->commit().has_value());
  }
  EXPECT_EQ(dir.read("log.txt"), "line\nline\n");
  // Neither mode creates a missing parent folder.
  EXPECT_FALSE(open_atomic_writer(dir / "missing/log.txt", true).has_value());
  EXPECT_EQ(open_atomic_writer(dir / "missing/x", false).error(), VfsError::from_errno(ENOENT));
}

}  // namespace
}  // namespace corvalen::vfs
