// What the host's save browser shows of one save file, read from its bytes
// alone: a binary or XML slot save, the Maniac global save, or DynRPG's
// per-slot data (known by its file name only). Numbers default to 0 and
// texts to empty when the file does not tell.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "ios/save_file_name.hpp"
#include "lcf/save/save.hpp"

namespace corvalen::ios {

struct SaveSummary {
  SaveFileKind kind = SaveFileKind::Slot;
  // From the save's title section.
  std::string hero_name{};
  std::array<std::string, 4> face_names{};
  // The file name the host gave ("Save.lgs" for a global save without one).
  std::optional<std::string> file_name{};
  bool has_slot = false;
  std::int32_t slot = 0;
  // Unix time in seconds; 0 when unknown.
  std::int64_t saved_at = 0;
  std::uint64_t party_size = 0;
  std::uint64_t switch_count = 0;
  std::uint64_t variable_count = 0;
  std::int32_t hero_level = 0;
  std::int32_t hero_hp = 0;
  // The map of the party's position.
  std::int32_t map_id = 0;
  std::int32_t save_count = 0;
  // Played seconds.
  std::int32_t playtime = 0;

  friend bool operator==(const SaveSummary&, const SaveSummary&) = default;
};

// The kind is told by the first bytes: the binary save header, the global
// save header, or XML whose first element is "LSD" (after byte-order marks
// and white space). Texts of a binary save are read in `encoding` unless the
// save stores its own code page; an empty name or "auto" leaves the
// reader's default, and a name no codec knows fails. Nothing for bytes
// beyond limits::kDescribedSaveBytes, for any read failure and for other
// bytes, unless the file name names DynRPG data.
std::optional<SaveSummary> summarize_save(std::span<const std::uint8_t> bytes, std::string_view encoding,
                                          std::optional<std::string_view> file_name);

// A slot save's summary. The slot is the one the file name gives, else the
// save's own save-slot value when positive; the party size counts the
// party list, or the face graphics when the list is empty.
SaveSummary summary_from_save(const lcf::Save& save, std::optional<std::string_view> file_name);

}  // namespace corvalen::ios
