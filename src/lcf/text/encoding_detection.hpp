// Guessing the code page of game texts that do not name their encoding, and
// reading the encoding a game names in its INI file (which callers consult
// before guessing). Detection uses no statistics tables: each detector is
// one pass over the bytes with a few counters, fixed byte ranges and integer
// thresholds; the Korean and both Chinese detectors confirm their count by
// decoding the sample once.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/text/ini.hpp"

namespace corvalen::lcf {

// One detector's proposal. The names are the exact texts callers compare
// against (the map-name repair byte for byte, the archive reader to pick a
// code page), so they never change.
struct EncodingCandidate {
  std::int32_t score = 0;
  std::string_view name;
};

// Every detector's candidate for `sample`, best first; on equal scores the
// earlier detector comes first. The Western European candidate
// ("ibm-5348_P100-1997") is always present. Meant for samples holding a
// byte of 0x80 or more; guess_encodings handles the others.
std::vector<EncodingCandidate> rank_encoding_candidates(std::span<const std::uint8_t> sample);

// Encoding names for `sample`, best first, each one find_encoding resolves.
// Empty only for an empty sample; "windows-1252" alone for plain ASCII;
// otherwise the names of rank_encoding_candidates, so a sample with a high
// byte always gets at least "ibm-5348_P100-1997".
std::vector<std::string> guess_encodings(std::span<const std::uint8_t> sample);

// Whether `text` holds U+FFFD, the mark of a decoding that failed somewhere.
bool contains_replacement_char(std::string_view text);

// Whether `c` betrays text decoded with the wrong code page: U+FFFD, or a
// private-use character (U+E000..U+F8FF), which the CJK codecs give for
// vendor byte pairs no game text means (Big5 punctuation read as GBK, say)
// without any U+FFFD.
bool is_doubtful_character(char32_t c);

// Whether `text` holds such a character.
bool contains_doubtful_character(std::string_view text);

// The value of key "Encoding" in section "Corvalen", else in the engine
// family's section (kEngineFamilyName); empty when neither is set. A
// decimal number is a code page and becomes its encoding name ("932" gives
// "ibm-943_P15A-2003", "0" the empty text, "-3" "windows--3"); any other
// value comes back as written, for find_encoding to resolve or refuse.
std::string encoding_from_ini(const IniDocument& document);

// encoding_from_ini of the document read from undecoded INI bytes.
std::string encoding_from_ini_bytes(std::span<const std::uint8_t> bytes);

}  // namespace corvalen::lcf
