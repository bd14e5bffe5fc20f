// A save file written back: what the engine does on every save, checked on
// saves the engine did not write.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "data_file_check.hpp"
#include "lcf/save/save.hpp"

namespace corvalen::corpus {

// Writes the save with the game's engine (the 2003 flag) and encoding, reads
// it back and writes it again: the two writes must be the same bytes and the
// save read back must equal `save`. A save whose texts hold U+FFFD did not
// decode cleanly and cannot come back the same: it is Lossy, and only a
// second write that differs from the first fails it.
FileOutcome round_trip_save(std::string name, const lcf::Save& save, bool engine_2003, std::string_view encoding);

// Whether the save, written with the game's engine and encoding, gives back
// the file it was read from byte for byte. Saves written by other programs
// may order or size their chunks differently, so a difference is only
// counted, never failed.
bool rewrites_exactly(const lcf::Save& save, std::span<const std::uint8_t> original, bool engine_2003,
                      std::string_view encoding);

}  // namespace corvalen::corpus
