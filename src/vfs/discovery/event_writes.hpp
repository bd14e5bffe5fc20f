// What event commands may write into the save folder. When the host gives
// no save folder of its own the save folder is the game folder, so a name
// that a script chooses must never be a save file or one of the game's own
// data files; and a script that writes in a loop must not fill the
// device, so the files and bytes they write in one session are bounded.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "vfs/discovery/meta.hpp"

namespace corvalen::vfs {

// What a written name would replace.
enum class ProtectedFile : std::uint8_t {
  SaveFile,
  GameFile,
};

// Whether the last component of `path` names a save file ("Save01.lsd",
// "Save.lgs") or one of the game's data files: "RPG_RT.ldb", "RPG_RT.lmt"
// and "MapNNNN.lmu" under their aliased names too, "LOAM_RT.ndb",
// "LOAM_RT.nmt" and "MapNNNN.nmu" of the XML form, "RPG_RT.exe" and
// "RPG_RT.ini". Letter case does not matter, nor characters that fold into
// one (full-width letters), nor trailing dots and spaces, which the FAT
// file systems of memory cards drop when they store a name.
std::optional<ProtectedFile> protected_file(std::string_view path, const FileAliases& aliases);

// The files (each new sub-folder counting as one) and bytes that event
// commands wrote in one session, each file at its last written size, held
// against limits::kEventFileEntries and limits::kEventFileBytes.
class EventWriteBudget {
 public:
  // Why writing `bytes` as the normalised `path` would pass a limit; none
  // when it fits.
  std::optional<std::string> refusal(std::string_view path, std::size_t bytes) const;
  // Counts a write that was committed.
  void charge(std::string_view path, std::size_t bytes);

 private:
  // New folders and the file that writing `path` would add.
  std::size_t new_entries(std::string_view path) const;

  // Folders and files by their file-name key; folders weigh 0 bytes.
  std::map<std::string, std::size_t, std::less<>> entries_;
  std::size_t bytes_ = 0;
};

}  // namespace corvalen::vfs
