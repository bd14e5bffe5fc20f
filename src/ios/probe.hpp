// The host's question "is there a game in this folder, and which?", asked
// before and independently of any session. The answer is one line of JSON
// without white space, keys in this order:
//   valid game: "valid" (true), "title", "variant", "engine_version",
//     "is_xml_project", "encoding", "full_package", "requires_rtp",
//     "rtp_name", "patches", "resolution" ([width,height]), "map_count",
//     "save_count", "title_image" (only when there is one),
//     "has_translations", "languages", "identity_paths", "warnings";
//   anything else: "valid" (false), "encrypted", "warnings".
// Text that is not valid UTF-8 is written with U+FFFD in its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "ios/game_folder.hpp"
#include "lcf/environment.hpp"

namespace corvalen::ios {

std::string probe_answer_json(const GameInspection& inspection);

// The probe with the locale taken from `environment`. 0 for a null or
// empty path (nothing written); otherwise the inspection's status (1, 0 or
// -1), or -2 when the answer and its NUL do not fit `capacity` (nothing
// written). A null buffer or a capacity of 0 writes nothing and is not an
// error.
std::int32_t probe_game_with(const char* path, char* buffer, std::size_t capacity,
                             const lcf::Environment& environment) noexcept;

// The descriptor's probe slot: probe_game_with the process environment.
// The second argument is not read.
std::int32_t probe_game(const char* path, const void* unused, char* buffer, std::size_t capacity) noexcept;

}  // namespace corvalen::ios
