// Reading a game's save files: found in the save folder by a
// case-insensitive lookup, read whole and decoded into a Save. The load
// screen, the map scene's Load request and the host's load all read here;
// each words the failures its own way and does its own steps after the load.
#pragma once

#include <cstdint>
#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "lcf/save/save.hpp"
#include "vfs/discovery/game_fs.hpp"

namespace corvalen::vfs {

// Where reading a save file stopped, and the text of the error that stopped
// it (empty for NotFound).
struct SaveReadFailure {
  enum class Stage : std::uint8_t {
    NoSaveFolder,  // the game has no usable save folder
    NotFound,      // no file of that name in it
    Read,          // found, but not read to the end, or XML that is not UTF-8
    Decode,        // read whole, but the save reader refused it
  };
  Stage stage = Stage::NotFound;
  std::string reason;
};

using SaveReadResult = std::expected<lcf::Save, SaveReadFailure>;

// The file `name` of the save folder in the binary form, decoded with the
// game's `encoding`; with `xml`, in the XML form (UTF-8 text). With
// `max_bytes` a bigger file fails at the Read stage unread.
SaveReadResult read_save_file(const GameFileSystem& files, std::string_view encoding, std::string_view name,
                              bool xml, std::optional<std::size_t> max_bytes = std::nullopt);

// The save of `slot`: its binary file, or, when that is missing or cannot
// be read, its XML file. A binary file that was read is never passed over
// for the XML one, even when it fails to decode.
SaveReadResult read_save_slot(const GameFileSystem& files, std::string_view encoding, std::int32_t slot);

}  // namespace corvalen::vfs
