// File names stored as bytes in a legacy code page (archive entries), and
// the repair of names that reached us decoded in the wrong one. Pure
// functions; the decoders never fail (malformed bytes become U+FFFD).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vfs/fs/stream.hpp"

namespace corvalen::vfs {

// IBM code page 437, the code page of old DOS and ZIP tools.
std::string decode_cp437(std::span<const std::uint8_t> bytes);

// The code page 437 bytes of `text` (taken in Unicode form C), or none when
// a character has no byte there.
std::optional<Bytes> encode_cp437(std::string_view text);

// Decodes a stored name with an encoding name: a Windows code page number
// ("932"), "437" and its aliases, a UTF-8 name or any accepted label. An
// unknown label decodes as windows-1252 unless a byte-order mark says
// otherwise. Pure ASCII is returned as it is.
std::string decode_file_name(std::span<const std::uint8_t> bytes, std::string_view encoding_name);

// The encoding name for the raw bytes of archive entry names (run
// together): "UTF-8" when they are ASCII or UTF-8, else the best of
// lcf::guess_encodings as a short code-page name where there is one
// ("932", "949", "936", "950", "1251", "1250").
std::string guess_name_encoding(std::span<const std::uint8_t> sample);

// The choice guess_name_encoding makes from a ranking, best first. Without
// a usable candidate it tests the sample as Shift_JIS: "932" when it holds
// a Shift_JIS character and nothing that cannot be one, else
// "windows-1252".
std::string name_encoding_from_ranking(std::span<const std::uint8_t> sample, std::span<const std::string> ranking);

// Re-decodings of a non-ASCII name that was decoded in the wrong code page:
// its bytes under code page 437 or Latin-1 read as Shift_JIS, EUC-KR or
// windows-1251, in that order, each kept only when it looks like that
// script. Empty for ASCII names and for names already in one of those
// scripts.
std::vector<std::string> legacy_name_variants(std::string_view name);

}  // namespace corvalen::vfs
