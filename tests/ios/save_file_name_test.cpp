/*
 * Checks how a name alone marks a file as a numbered slot, the global save or DynRPG data, and how
 * a folder's slots are counted. Classifying needs no file behind the name; counting runs over a
 * temporary folder with real files, folders and links.
 */
#include "ios/save_file_name.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "vfs/vfs_fixtures.hpp"

namespace corvalen::ios {
namespace {

TEST(SaveFileName, Classify) {
  struct Case {
    std::string_view name;
    std::optional<SaveFileName> expected;
  };
  const auto slot = [](std::int32_t n) { return SaveFileName{SaveFileKind::Slot, n}; };
  // Folder part and letter case are ignored, and a slot has one to four digits: 9999 passes, 12345
  // does not. The extension must fit too, so Save01.lgs is nothing. The \xFF name is split because
  // the 1 would join the hex escape.
  const Case cases[] = {
      {"Save01.lsd", slot(1)},
      {"SAVE1.LSD", slot(1)},
      {"save0001.lsd", slot(1)},
      {"Save9999.nsd", slot(9999)},
      {"Save0.lsd", slot(0)},
      {"games/hero/Save15.lsd", slot(15)},
      {"Save05.dyn", SaveFileName{SaveFileKind::DynRpg, 5}},
      {"save.LGS", SaveFileName{SaveFileKind::Global, std::nullopt}},
      {"/saves/Save.lgs", SaveFileName{SaveFileKind::Global, std::nullopt}},
      {"Save12345.lsd", std::nullopt},
      {"Save.lsd", std::nullopt},
      {"Save1a.lsd", std::nullopt},
      {"Save01.lsdx", std::nullopt},
      {"Save01.lsd.bak", std::nullopt},
      {"Save01", std::nullopt},
      {"Save01.lgs", std::nullopt},
      {"MySave01.lsd", std::nullopt},
      {".Save01.lsd", std::nullopt},
      {"Save01.lsd/", std::nullopt},
      {"", std::nullopt},
      {"Save\xFF"
       "1.lsd",
       std::nullopt},
      {"Save\xEF\xBC\x91.lsd", std::nullopt},  // a full-width digit
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(classify_save_file_name(c.name), c.expected);
  }
  EXPECT_EQ(save_file_kind_name(SaveFileKind::Slot), "slot");
  EXPECT_EQ(save_file_kind_name(SaveFileKind::Global), "global");
  EXPECT_EQ(save_file_kind_name(SaveFileKind::DynRpg), "dynrpg");
}

TEST(SaveFileName, CountSaveFilesCountsDistinctSlotsOfRegularFiles) {
  const vfs::test::TempDir folder;
  // The first three names all mean slot 1 and count once; the global save and the DynRPG file add
  // nothing.
  for (const char* name : {"Save01.lsd", "Save1.lsd", "save01.NSD", "Save02.lsd", "Save.lgs", "Save03.dyn",
                           "Save7.txt", "notes.lsd"}) {
    folder.write(name, "x");
  }
  // A folder named like a slot is not counted, nor is a save inside a subfolder, so slots 4 and 8
  // stay out.
  folder.make_dir("Save04.lsd");
  folder.make_dir("sub");
  folder.write("sub/Save08.lsd", "x");
  folder.link(folder / "Save02.lsd", "Save05.lsd");
  folder.link(folder / "missing", "Save06.lsd");
  // Slots 1, 2 and 5 (the link to a file).
  EXPECT_EQ(count_save_files(folder.path()), 3u);
  // A missing folder, or a file in its place, counts as 0.
  EXPECT_EQ(count_save_files(folder / "nothing-here"), 0u);
  EXPECT_EQ(count_save_files(folder / "Save01.lsd"), 0u);
}

}  // namespace
}  // namespace corvalen::ios
