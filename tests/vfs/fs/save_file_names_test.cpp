/*
 * Checks the function that builds a save file's name from a slot and the one that recognises such
 * names. The middle test ties them together: names built for slots 1 to kSaveSlotCount must be
 * recognised in both forms. Outside that range they can disagree, as slot 0 gives "Save00.lsd",
 * which is not recognised.
 */
#include "vfs/fs/save_file_names.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

namespace corvalen::vfs {
namespace {

TEST(SaveSlotFileName, PadsTheSlotToTwoDigitsInEitherForm) {
  struct Case {
    std::int32_t slot;
    bool xml;
    const char* name;
  };
  // Two is a minimum width, so 123 keeps its three digits, and a minus sign counts towards it: -5
  // already fills both places.
  const Case cases[] = {
      {1, false, "Save01.lsd"},     {9, false, "Save09.lsd"},   {10, true, "Save10.nsd"},
      {15, true, "Save15.nsd"},     {0, false, "Save00.lsd"},   {123, false, "Save123.lsd"},
      {9999, true, "Save9999.nsd"}, {-5, false, "Save-5.lsd"},
  };
  for (const Case& c : cases) EXPECT_EQ(save_slot_file_name(c.slot, c.xml), c.name) << c.slot;
}

TEST(SaveSlotFileName, EverySlotOfTheScreensIsASaveFile) {
  for (std::int32_t slot = 1; slot <= kSaveSlotCount; ++slot) {
    for (const bool xml : {false, true}) EXPECT_TRUE(is_save_file_name(save_slot_file_name(slot, xml))) << slot;
  }
}

TEST(IsSaveFileName, AcceptsSaveSlotsAndTheGlobalSave) {
  // A slot needs one to four digits that are not all zero, while the ".lgs" name takes none. Case
  // is ignored, but nothing may stand before or after the name.
  const std::pair<const char*, bool> cases[] = {
      {"Save01.lsd", true},    {"SAVE15.NSD", true},  {"save3.dyn", true},    {"Save.lgs", true},
      {"save0001.lsd", true},  {"save9999.lsd", true}, {"save00.lsd", false}, {"save12345.lsd", false},
      {"save01.lsdx", false},  {"save01.ls", false},   {"save.lsd", false},   {".save01.lsd", false},
      {"save01.lgs", false},   {"save01", false},      {"save1a.lsd", false}, {"autosave01.lsd", false},
      {"save01.lsd.bak", false}, {"", false},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(is_save_file_name(name), expected) << name;
}

}  // namespace
}  // namespace corvalen::vfs
