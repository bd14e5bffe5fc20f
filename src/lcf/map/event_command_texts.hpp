// The texts of an event-command list without the rest of it, for readers
// that look at what a game says and nothing else (encoding detection reads
// every common event of a database this way before the game's encoding is
// known).
#pragma once

#include <cstdint>
#include <vector>

#include "lcf/map/event_command.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"

namespace corvalen::lcf {

// The list of read_lcf_event_commands with only the commands whose code
// `keep` accepts, each holding its code, indent and text; the other
// commands and every parameter are stepped over undecoded. Fails where
// read_lcf_event_commands fails.
LcfResult<void> read_lcf_event_command_texts(EventCommandList& commands, LcfReader& reader,
                                             std::int64_t chunk_size, bool (*keep)(std::int32_t code));

}  // namespace corvalen::lcf
