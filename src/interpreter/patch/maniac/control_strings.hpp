// Maniac_ControlStrings: assigns, appends, converts, measures, searches,
// splits and rewrites string variables, reads them from and writes them to
// text files, and fetches names and descriptions from the database. The
// handler (cmd_maniac_control_strings, declared with the other Maniac
// commands) does nothing unless Maniac is on for the interpreter.
//
// Game data can ask for far more than memory holds: built texts stop at
// the bridge's text_value_limit (limits::kMaxTextValueBytes in a game), a
// text copied to many targets stops once the bridge's stored_text_limit is
// written, and target ranges, split counters and joins stop once nothing
// left lands within the string-variable or variable ids.
// A source file that does not exist gives the empty text.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace corvalen::lcf {
struct Database;
}

namespace corvalen::interpreter {

class RuntimeBridge;

namespace maniac {

// The name of a database entry by table kind (0 actors .. 15 battler
// animations, 16 maps, 17 events of the current map, 18 party members by
// 0-based position); with `runtime` actors are read from the running game.
// Empty for an id that names nothing and for kind 12 or above 18.
std::string fetch_database_name(const lcf::Database& database, std::int32_t kind, std::int32_t id, bool runtime,
                                RuntimeBridge& bridge, std::span<const std::int32_t> party);
// The second text of an entry: an actor's title (kinds 0 and 18), a
// skill's or item's description (1, 2); empty for every other kind.
std::string fetch_database_description(const lcf::Database& database, std::int32_t kind, std::int32_t id,
                                       bool runtime, RuntimeBridge& bridge, std::span<const std::int32_t> party);

}  // namespace maniac
}  // namespace corvalen::interpreter
