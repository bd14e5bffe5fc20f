// The Maniac global save: switches and variables that belong to no save
// slot, kept in "Save.lgs" in the save folder so they survive new games and
// loading. The game state holds the one copy every interpreter works on.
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

#include "lcf/log_sink.hpp"
#include "lcf/reader/flag_set.hpp"
#include "lcf/text/encoding.hpp"

namespace corvalen::vfs {
class GameFileSystem;
}

namespace corvalen::runtime {

inline constexpr std::string_view kGlobalSaveHeader = "LcfGlobalSave";
inline constexpr std::string_view kGlobalSaveFileName = "Save.lgs";

struct GlobalSave {
  // Global switch n is flag n - 1, global variable n element n - 1.
  lcf::FlagSet switches{};
  std::vector<std::int32_t> variables{};
  // Set by every attempt to load the file; writing requires it.
  bool open = false;
  // The last load read the file whole, or found none: only then may the
  // lists replace it. A file that could not be read or was refused stays
  // as it is until a later load reads it.
  bool writable = false;
  // A refused Save has been reported since the last load.
  bool refusal_warned = false;

  // Global switch or variable `id` (1-based); OFF or 0 outside the lists.
  bool switch_on(std::int64_t id) const;
  std::int32_t variable(std::int64_t id) const;
  // Writes `id`, growing its list to it; ids outside 1 to the game's own
  // cap (limits::kMaxSwitchId, kMaxVariableId) are ignored, as they could
  // not be copied back.
  void set_switch(std::int64_t id, bool on);
  void set_variable(std::int64_t id, std::int32_t value);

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

  // While closed (and enabled): opens, then reads "Save.lgs" from the save
  // folder. False when there is no save folder or file, the file cannot be
  // read, is above limits::kGlobalSaveBytes or is refused by parse; the
  // global save is open either way, writable only after a good read or
  // when no file exists. A failure other than a missing file is logged.
  bool load_once(const vfs::GameFileSystem& files, bool enabled, const lcf::LogSink& log);

  // While open (and enabled): writes the lists as "Save.lgs" through the
  // atomic writer and closes when `close_after`. Not writable: nothing is
  // written and false (one warning per load). A failed write keeps the old
  // file, leaves `open` and answers false.
  bool store(const vfs::GameFileSystem& files, bool enabled, bool close_after, const lcf::LogSink& log);

  // Closed and empty, as a new game data set starts.
  void reset() { *this = GlobalSave{}; }

  friend bool operator==(const GlobalSave&, const GlobalSave&) = default;
};

}  // namespace corvalen::runtime
