// The Maniac global save: switches and variables that belong to no save
// slot, kept in "Save.lgs" in the save folder so they survive new games and
// loading. Each interpreter holds its own copy.
//
// The file is the BER length 13, the text "LcfGlobalSave", then chunks of a
// BER id and a BER byte length: id 1 holds one byte per switch (1 ON, 0
// OFF), id 2 one little-endian i32 per variable. Nothing follows the last
// chunk. The writer always writes both chunks, switches first, in the
// shortest BER forms.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "lcf/text/encoding.hpp"
#include "lcf/reader/flag_set.hpp"

namespace corvalen::interpreter {

inline constexpr std::string_view kGlobalSaveHeader = "LcfGlobalSave";
inline constexpr std::string_view kGlobalSaveFileName = "Save.lgs";

struct GlobalSave {
  // Global switch n is flag n - 1, global variable n element n - 1.
  lcf::FlagSet switches{};
  std::vector<std::int32_t> variables{};
  // Set by every attempt to load the file; writing requires it.
  bool open = false;

  // The file image.
  lcf::Bytes serialize() const;

  // Reads a file image over this record: each list whose chunk is present
  // is replaced, `open` is left alone. False for an empty image or another
  // header (nothing changed) and for a switch or variable chunk that runs
  // past the end; lists replaced before that stay replaced. An image that
  // ends inside a chunk's id or length integer is accepted with what was
  // read before it. Unknown chunks are skipped, and 1 to 3 bytes left over
  // at the end of the variable chunk are ignored.
  bool parse(std::span<const std::uint8_t> bytes);

  friend bool operator==(const GlobalSave&, const GlobalSave&) = default;
};

}  // namespace corvalen::interpreter
