/*
 * Reads saves by slot number or by file name, in binary or XML form, and checks that a failure
 * names its stage and carries the text of the underlying error. Each table row lists the files of
 * a save folder; SaveFolder creates them and attaches the folder to a GameFileSystem, the reader
 * runs on it, and expect_outcome compares the result. The hero level in the save's title is the
 * one value followed from writing to reading.
 */
#include "vfs/discovery/save_reader.hpp"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <fmt/format.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "lcf/error_format.hpp"
#include "lcf/save/lsd.hpp"
#include "support/vfs/archive_writer.hpp"
#include "vfs/fs/native_fs.hpp"
#include "vfs/vfs_fixtures.hpp"

namespace corvalen::vfs {
namespace {

using Stage = SaveReadFailure::Stage;
// A file of the save folder and its content.
using SaveFile = std::pair<std::string, std::string>;

constexpr const char* kEncoding = "1252";
// Its level 4 differs from the 9 and 7 of the binary saves, so the level read back tells which
// file was used.
constexpr const char* kXmlSave =
    "<LSD><Save><title><SaveTitle><hero_level>4</hero_level></SaveTitle></title></Save></LSD>";

std::string lsd_file(std::int32_t hero_level) {
  lcf::Save save;
  save.title.hero_level = hero_level;
  const auto bytes = lcf::write_lsd(save, true, kEncoding);
  EXPECT_TRUE(bytes.has_value());
  return {bytes->begin(), bytes->end()};
}

// The content of a file that is listed but cannot be opened: a socket.
constexpr const char* kUnreadable = "<unreadable>";

// Binding creates an entry at the path that stays after the descriptor is closed. A folder listing
// shows it, but opening it as a file fails.
void make_socket(const std::string& path) {
  const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The strict comparison leaves room for the ending zero, which comes from the zeroed address
  // because copy writes none.
  ASSERT_LT(path.size(), sizeof(address.sun_path));
  path.copy(address.sun_path, path.size());
  EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0) << path;
  ::close(fd);
}

// A game whose save folder holds `files`. The folder view lists its files
// once, so they are made first.
struct SaveFolder {
  explicit SaveFolder(const std::vector<SaveFile>& files) {
    for (const auto& [name, content] : files) {
      if (content == kUnreadable) {
        make_socket(dir / name);
      } else {
        dir.write(name, content);
      }
    }
    fs.configured_save_view = FileSystemView::from_filesystem(std::make_shared<NativeFs>(dir.path()));
  }

  // Declared before fs and so destroyed after it: the folder outlives the view that reads it.
  test::TempDir dir;
  GameFileSystem fs;
};

// What a read gave: the hero level of the save, or the stage it stopped at.
struct Outcome {
  // Zero marks an expected failure, and only then is the stage compared, so no row can expect a
  // save of level 0.
  std::int32_t level = 0;
  Stage stage = Stage::NotFound;
};

void expect_outcome(const SaveReadResult& read, const Outcome& expected) {
  if (expected.level != 0) {
    // A failed ASSERT leaves this function before the result is dereferenced below, which is why
    // the function returns void.
    ASSERT_TRUE(read.has_value()) << read.error().reason;
    EXPECT_EQ(read->title.hero_level, expected.level);
  } else {
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error().stage, expected.stage) << read.error().reason;
  }
}

TEST(ReadSaveSlot, PrefersTheBinaryFormAndFallsBackToXml) {
  struct Case {
    const char* what;
    std::vector<SaveFile> files;
    Outcome outcome;
  };
  // An absent or unopenable binary file hands over to the XML one. A binary file that opens but
  // does not decode ends the read at Decode, so damage is reported instead of being covered by the
  // other file. The bytes ff and fe never occur in UTF-8, and that row stops at Read, before any
  // decoding.
  const Case cases[] = {
      {"no file", {}, {0, Stage::NotFound}},
      {"binary", {{"Save01.lsd", lsd_file(9)}, {"Save01.nsd", kXmlSave}}, {9}},
      {"only XML", {{"Save01.nsd", kXmlSave}}, {4}},
      {"damaged binary hides a valid XML file", {{"Save01.lsd", "garbage"}, {"Save01.nsd", kXmlSave}},
       {0, Stage::Decode}},
      {"XML that is not UTF-8", {{"Save01.nsd", "<LSD>\xff\xfe</LSD>"}}, {0, Stage::Read}},
      {"an unreadable binary file gives way to XML", {{"Save01.lsd", kUnreadable}, {"Save01.nsd", kXmlSave}}, {4}},
      {"another letter case", {{"SAVE01.LSD", lsd_file(9)}}, {9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveFolder folder(c.files);
    // Slot 1 stands for the name Save01, padded to two digits.
    expect_outcome(read_save_slot(folder.fs, kEncoding, 1), c.outcome);
  }
}

TEST(ReadSaveFile, ReadsOneFormAndSaysWhereItStopped) {
  struct Case {
    const char* what;
    std::vector<SaveFile> files;
    const char* name;
    bool xml;
    Outcome outcome;
  };
  // The xml flag picks the decoder, not the extension: the same .nsd file gives level 4 with true
  // and stops at Decode with false. The unreadable file stops at Read here, where read_save_slot
  // would go on to the XML form.
  const Case cases[] = {
      {"binary", {{"save05.LSD", lsd_file(7)}}, "Save05.lsd", false, {7}},
      {"XML", {{"Save05.nsd", kXmlSave}}, "Save05.nsd", true, {4}},
      {"no XML fallback", {{"Save05.nsd", kXmlSave}}, "Save05.lsd", false, {0, Stage::NotFound}},
      {"XML read as binary", {{"Save05.nsd", kXmlSave}}, "Save05.nsd", false, {0, Stage::Decode}},
      {"unreadable", {{"Save05.lsd", kUnreadable}}, "Save05.lsd", false, {0, Stage::Read}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveFolder folder(c.files);
    expect_outcome(read_save_file(folder.fs, kEncoding, c.name, c.xml), c.outcome);
  }
}

TEST(ReadSaveFile, FailuresCarryTheTextOfTheirError) {
  const SaveFolder folder(std::vector<SaveFile>{{"Save02.lsd", "garbage"}});
  const auto damaged = read_save_file(folder.fs, kEncoding, "Save02.lsd", false);
  ASSERT_FALSE(damaged.has_value());
  // Decoding the same bytes directly yields the error whose text the reader must pass on, so the
  // wording is not repeated here.
  const auto expected = lcf::read_lsd(corvalen::test::bytes_of("garbage"), kEncoding);
  ASSERT_FALSE(expected.has_value());
  EXPECT_EQ(damaged.error().reason, fmt::format("{}", expected.error()));

  // Having no save folder is a stage of its own, apart from NotFound for a folder that lacks the
  // file.
  const GameFileSystem no_folder;
  const auto unavailable = read_save_slot(no_folder, kEncoding, 2);
  ASSERT_FALSE(unavailable.has_value());
  EXPECT_EQ(unavailable.error().stage, Stage::NoSaveFolder);
  EXPECT_EQ(unavailable.error().reason, no_folder.save_view().error().format_message());
}

}  // namespace
}  // namespace corvalen::vfs
