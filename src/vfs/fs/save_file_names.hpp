// The names of a game's save files in its save folder: one file per slot,
// "Save01.lsd" in the binary form or "Save01.nsd" in the XML form, and the
// global save "Save.lgs". Every place that names or recognises a save file
// asks here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvalen::vfs {

// The slots the save and load screens offer, the title looks through for a
// save to continue and the save-file count covers.
inline constexpr std::int32_t kSaveSlotCount = 15;

// "Save" and the slot padded with zeros to two digits (more digits, and a
// sign, print whole), then ".lsd", or ".nsd" for the XML form.
std::string save_slot_file_name(std::int32_t slot, bool xml);

// "Save.lgs", or "Save" + 1 to 4 digits of a value from 1 + "." + "lsd",
// "nsd" or "dyn", in any ASCII case: the names that save import copies.
bool is_save_file_name(std::string_view name);

}  // namespace corvalen::vfs
