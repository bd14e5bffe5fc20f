// Which files of a save folder are saves, as the host's save browser and
// the game-folder inspection see them: numbered slots in either form, the
// Maniac global save and DynRPG's per-slot extension data.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace corvalen::ios {

enum class SaveFileKind {
  Slot,    // "save" + 1 to 4 digits + ".lsd" or ".nsd"
  Global,  // "save.lgs"
  DynRpg,  // "save" + 1 to 4 digits + ".dyn"
};

// "slot", "global" or "dynrpg".
std::string_view save_file_kind_name(SaveFileKind kind);

struct SaveFileName {
  SaveFileKind kind = SaveFileKind::Slot;
  // The value of the digits; none for the global save.
  std::optional<std::int32_t> slot{};

  friend bool operator==(const SaveFileName&, const SaveFileName&) = default;
};

// The last '/'-separated component of `path`, compared in ASCII lower case
// (Save01.lsd, SAVE1.LSD and save0001.lsd are all slot 1). Nothing for a
// name that is not valid UTF-8, is empty, starts with "." or matches none
// of the kinds.
std::optional<SaveFileName> classify_save_file_name(std::string_view path);

// The distinct slot numbers of the slot saves directly in the folder
// (regular files, links followed, names valid UTF-8), so Save01.lsd,
// Save1.lsd and Save01.nsd count once. 0 for a folder that cannot be
// listed.
std::uint64_t count_save_files(std::string_view folder);

}  // namespace corvalen::ios
