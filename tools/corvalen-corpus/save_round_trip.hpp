// A save file written back: what the engine does on every save, checked on
// saves the engine did not write.
#pragma once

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

}  // namespace corvalen::corpus
