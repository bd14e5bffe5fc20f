/*
 * Turns the raw bytes of archive file names into UTF-8, guesses which encoding a sample of such
 * bytes uses, and proposes repairs for names already decoded wrongly. Guessing yields a label that
 * decode_file_name takes along with the bytes. The repair path works backwards:
 * legacy_name_variants recovers the bytes a name may have come from, by way of code page 437 or
 * Latin-1, then decodes them as Shift_JIS, EUC-KR or windows-1251 and keeps the results that pass
 * a script or byte test. The functions share no state beyond constant tables.
 */
#include "vfs/archive/file_name_decoding.hpp"

#include <algorithm>
#include <array>
#include <initializer_list>

#include "lcf/text/encoding.hpp"
#include "lcf/text/encoding_detection.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::vfs {
namespace {

using lcf::codec::EncodingId;

// The upper half of code page 437: the character of each byte 0x80 + i.
constexpr std::array<char16_t, 128> kCp437UpperHalf = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

bool is_ascii(std::span<const std::uint8_t> bytes) {
  return std::ranges::all_of(bytes, [](std::uint8_t byte) { return byte < 0x80; });
}

std::size_t high_byte_count(std::span<const std::uint8_t> bytes) {
  return static_cast<std::size_t>(std::ranges::count_if(bytes, [](std::uint8_t byte) { return byte >= 0x80; }));
}

// Both ends are included.
struct Range {
  char32_t first;
  char32_t last;
};

// One matching character is enough. The walk relies on next_code_point reporting a length of at
// least 1, or it would not advance.
bool holds_character_in(std::string_view text, std::initializer_list<Range> ranges) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t length = 0;
    const char32_t cp = lcf::next_code_point(text.substr(i), length);
    for (const Range range : ranges)
      if (cp >= range.first && cp <= range.last) return true;
    i += length;
  }
  return false;
}

// Kana, CJK ideographs and half-width katakana. Ideographs alone pass too, so a Chinese name also
// counts.
bool looks_japanese(std::string_view text) {
  return holds_character_in(text, {{0x3040, 0x30FF}, {0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}, {0xFF61, 0xFF9F}});
}

// Precomposed Hangul syllables only; a name written wholly in ideographs does not pass.
bool looks_korean(std::string_view text) { return holds_character_in(text, {{0xAC00, 0xD7A3}}); }

// Cyrillic, kana, CJK ideographs, Hangul or half-width katakana: a name in
// one of the scripts the variants would produce needs no repair.
bool holds_target_script(std::string_view text) {
  return holds_character_in(text, {{0x0400, 0x04FF}, {0x3040, 0x30FF}, {0x3400, 0x9FFF}, {0xAC00, 0xD7AF}, {0xFF61, 0xFF9F}});
}

// windows-1251 is tried only when every high byte is a Cyrillic letter of
// that code page, so Latin names with one accent are left alone.
bool looks_like_windows1251(std::span<const std::uint8_t> bytes) {
  return high_byte_count(bytes) >= 2 && std::ranges::all_of(bytes, [](std::uint8_t byte) {
           // In windows-1251, 0xC0 to 0xFF are the letters from А to я, while Ё and ё lie apart at
           // 0xA8 and 0xB8.
           return byte < 0x80 || byte >= 0xC0 || byte == 0xA8 || byte == 0xB8;
         });
}

// One byte per character of the text in form C, when every character is
// below U+0100 (a name that was decoded as Latin-1).
std::optional<Bytes> latin1_bytes(std::string_view text) {
  // Composing first lets a decomposed name through: "e" followed by U+0301 becomes U+00E9 and so
  // byte 0xE9, where U+0301 by itself would be refused.
  const std::string composed = lcf::normalize_nfc(text);
  Bytes bytes;
  std::size_t i = 0;
  while (i < composed.size()) {
    std::size_t length = 0;
    const char32_t cp = lcf::next_code_point(std::string_view(composed).substr(i), length);
    if (cp >= 0x100) return std::nullopt;
    bytes.push_back(static_cast<std::uint8_t>(cp));
    i += length;
  }
  return bytes;
}

// At least one Shift_JIS character (a half-width katakana byte, or a lead
// byte with a valid trail byte) and no high byte that fits neither.
bool reads_as_shift_jis(std::span<const std::uint8_t> bytes) {
  // Stays false for pure ASCII, which is no evidence of Shift_JIS.
  bool good = false;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t byte = bytes[i];
    if (byte < 0x80) continue;
    if (byte >= 0xA1 && byte <= 0xDF) {
      good = true;
      continue;
    }
    const bool lead = (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    // A lead byte at the very end gets trail 0, which is in neither range, so a sample cut in the
    // middle of a character is rejected.
    const std::uint8_t trail = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    if (!lead || !((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC))) return false;
    good = true;
    // The trail byte is consumed with its lead: in 83 41 the 0x41 is half of a character, not the
    // letter A.
    ++i;
  }
  return good;
}

std::string decode_with(const lcf::codec::Encoding& codec, std::span<const std::uint8_t> bytes) {
  lcf::EncodingChoice choice;
  choice.codec = &codec;
  return choice.decode_bytes(bytes);
}

}  // namespace

std::string decode_cp437(std::span<const std::uint8_t> bytes) {
  std::string text;
  // Twice the size is only an estimate: an accented letter takes two bytes in UTF-8, but a
  // box-drawing character takes three.
  text.reserve(bytes.size() * 2);
  for (const std::uint8_t byte : bytes) {
    if (byte < 0x80) {
      text += static_cast<char>(byte);
    } else {
      lcf::append_utf8(text, kCp437UpperHalf[byte - 0x80]);
    }
  }
  return text;
}

// The inverse of decode_cp437, on the text in form C. One character without a byte in the code
// page makes the whole result empty, since a partial byte string could not be decoded again.
std::optional<Bytes> encode_cp437(std::string_view text) {
  const std::string composed = lcf::normalize_nfc(text);
  Bytes bytes;
  bytes.reserve(composed.size());
  std::size_t i = 0;
  while (i < composed.size()) {
    std::size_t length = 0;
    const char32_t cp = lcf::next_code_point(std::string_view(composed).substr(i), length);
    i += length;
    if (cp < 0x80) {
      bytes.push_back(static_cast<std::uint8_t>(cp));
      continue;
    }
    const auto found = std::ranges::find(kCp437UpperHalf, cp);
    if (found == kCp437UpperHalf.end()) return std::nullopt;
    // The position in the table gives the byte: U+00E9 stands at index 2 and becomes 0x82.
    bytes.push_back(static_cast<std::uint8_t>(0x80 + (found - kCp437UpperHalf.begin())));
  }
  return bytes;
}

std::string decode_file_name(std::span<const std::uint8_t> bytes, std::string_view encoding_name) {
  // For pure ASCII the label is not consulted, so even an unknown one does no harm.
  if (is_ascii(bytes)) return std::string(bytes.begin(), bytes.end());
  const std::string lowered = lcf::ascii_lower(lcf::trim_white_space(encoding_name));
  // Code page 437 is decoded with the table above, so it is picked out before the general lookup.
  // An empty normalized label falls to UTF-8 below, and a label that find_encoding does not know
  // falls to windows-1252.
  if (lowered == "437" || lowered == "cp437" || lowered == "ibm437") return decode_cp437(bytes);
  const std::string normalized = lcf::normalize_encoding_name(encoding_name);
  if (lowered == "utf8" || lowered == "utf-8" || lowered == "65001" || normalized.empty())
    return lcf::decode_utf8_lossy(bytes);
  const lcf::codec::Encoding* codec = lcf::find_encoding(normalized);
  // decode_bytes lets a byte-order mark choose, which is the rule for
  // unknown labels too.
  return decode_with(codec != nullptr ? *codec : lcf::codec::encoding(EncodingId::Windows1252), bytes);
}

std::string guess_name_encoding(std::span<const std::uint8_t> sample) {
  // This comes before any ranking because text in a legacy encoding seldom forms valid UTF-8 by
  // chance.
  if (lcf::is_valid_utf8(sample)) return "UTF-8";
  return name_encoding_from_ranking(sample, lcf::guess_encodings(sample));
}

// Only the first name of the ranking counts. "ibm-943_P15A-2003" becomes "932", and a name missing
// from the table is returned unchanged. Without a usable first name, the byte pattern decides
// between Shift_JIS and windows-1252.
std::string name_encoding_from_ranking(std::span<const std::uint8_t> sample, std::span<const std::string> ranking) {
  if (ranking.empty() || ranking.front().empty()) return reads_as_shift_jis(sample) ? "932" : "windows-1252";
  // The detector's names for the code pages the name decoder knows by number.
  static constexpr std::pair<std::string_view, std::string_view> kShortNames[] = {
      {"Big5", "950"},
      {"windows-949-2000", "949"},
      {"windows-936-2000", "936"},
      {"ibm-943_P15A-2003", "932"},
      {"ibm-5347_P100-1998", "1251"},
      {"ibm-5346_P100-1998", "1250"},
  };
  const std::string& best = ranking.front();
  for (const auto& [detected, short_name] : kShortNames)
    if (best == detected) return std::string(short_name);
  return best;
}

// Shift_JIS bytes 83 41 read as code page 437 show as "âA"; encoding that back gives 83 41, which
// decodes to the katakana ア as the first variant. Variants of the code page 437 bytes come before
// those of the Latin-1 bytes, and the result is empty when nothing plausible is found.
std::vector<std::string> legacy_name_variants(std::string_view name) {
  if (is_ascii(lcf::as_bytes(name)) || holds_target_script(name)) return {};

  std::vector<Bytes> candidates;
  const auto add_candidate = [&](std::optional<Bytes> bytes) {
    // Form C can turn a non-ASCII name into plain ASCII, as U+212A into "K"; such bytes leave
    // nothing to reinterpret.
    if (bytes && high_byte_count(*bytes) > 0 && std::ranges::find(candidates, *bytes) == candidates.end())
      candidates.push_back(std::move(*bytes));
  };
  add_candidate(encode_cp437(name));
  // Covers names that code page 437 cannot hold: "Ìèð" has no byte for Ì there, but as Latin-1 it
  // gives CC E8 F0, which windows-1251 reads as "Мир".
  add_candidate(latin1_bytes(name));

  std::vector<std::string> variants;
  const auto add_variant = [&](std::string text) {
    // A text equal to the name itself is no repair, and two candidates may lead to the same text.
    if (text != name && std::ranges::find(variants, text) == variants.end()) variants.push_back(std::move(text));
  };
  const auto& shift_jis = lcf::codec::encoding(EncodingId::ShiftJis);
  const auto& euc_kr = lcf::codec::encoding(EncodingId::EucKr);
  for (const Bytes& candidate : candidates) {
    // Strict decoding drops bytes that are malformed in the encoding, and the script test then
    // drops text that decoded but shows no sign of the language. The tests are independent, so one
    // candidate can yield several variants.
    if (auto text = shift_jis.decode_strict(candidate); text && looks_japanese(*text)) add_variant(std::move(*text));
    if (auto text = euc_kr.decode_strict(candidate); text && looks_korean(*text)) add_variant(std::move(*text));
    if (looks_like_windows1251(candidate))
      add_variant(decode_with(lcf::codec::encoding(EncodingId::Windows1251), candidate));
  }
  return variants;
}

}  // namespace corvalen::vfs
