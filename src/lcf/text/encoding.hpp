// Text encodings of game data: the one place where stored bytes become text
// and text becomes bytes again. Encodings travel as names: the empty name
// means UTF-8 without conversion, a decimal number is a Windows code page,
// anything else is looked up among the accepted names and WHATWG labels.
// Decoding and encoding never fail: malformed bytes become U+FFFD, and
// characters the target cannot hold become "?".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/text/codec/text_codec.hpp"
#include "lcf/environment.hpp"

namespace corvalen::lcf {

using Bytes = std::vector<std::uint8_t>;

// The engine family's name: the second INI section consulted for the
// encoding, and (lower case) the prefix of its own XML tags and package
// file extension.
inline constexpr std::string_view kEngineFamilyName = "Loamkin";
inline constexpr std::string_view kEngineFamilyPrefix = "loamkin";

// The text-encoding setting of one reader, writer or conversion.
// Invariants: with `raw_bytes` set, `name` is empty, `codec` none and
// `recognised` true; with `recognised` false, `codec` is none (the choice
// still decodes, as lossy UTF-8; whether that is an error is the caller's
// decision).
struct EncodingChoice {
  // The normalised name; empty means UTF-8, no conversion.
  std::string name;
  // None means the bytes are UTF-8 and pass unchanged.
  const codec::Encoding* codec = nullptr;
  // Each byte is one character U+0000..U+00FF and back; reads a file
  // before its encoding is known.
  bool raw_bytes = false;
  // False when a non-empty name resolved to nothing.
  bool recognised = true;

  static EncodingChoice from_name(std::string_view name);
  static EncodingChoice raw();

  // Text of one field or a whole file. A byte-order mark (UTF-8, UTF-16LE,
  // UTF-16BE) overrides the codec; without a codec the bytes are decoded as
  // lossy UTF-8 and a leading mark stays as U+FEFF.
  std::string decode_bytes(std::span<const std::uint8_t> bytes) const;
  // decode_bytes onto the end of `out`.
  void append_decoded(std::span<const std::uint8_t> bytes, std::string& out) const;

  // Bytes in the chosen encoding (UTF-8 when the codec writes no other).
  Bytes encode_text(std::string_view text) const;

  friend bool operator==(const EncodingChoice&, const EncodingChoice&) = default;
};

// Trimmed name; the UTF-8 names ("utf8", "utf-8", "65001",
// "windows-65001", any case) become the empty name.
std::string normalize_encoding_name(std::string_view name);

// The codec a name stands for: a decimal number is a code page first, then
// the accepted names, then the WHATWG labels. None for the empty name, code
// pages of 0 or less, and unknown names.
const codec::Encoding* find_encoding(std::string_view name);

// A name that is a code page: one optional "+" or "-", then ASCII digits,
// within the signed 32-bit range. Anything else is an ordinary name.
std::optional<std::int32_t> parse_code_page(std::string_view text);

// 0 gives the empty name, 932 "ibm-943_P15A-2003", 949 "windows-949-2000",
// 65001 "UTF-8", any other n "windows-n" (minus sign included).
std::string encoding_name_for_codepage(std::int32_t codepage);

// The default encoding name the locale suggests (LC_ALL, LC_CTYPE, LANG);
// never empty: "windows-1252" when nothing else fits.
std::string encoding_from_locale(const Environment& environment = process_environment());

// One byte per character when every character is below U+0100 (undoing
// raw-byte decoding), else the text's UTF-8 bytes, whole.
Bytes to_latin1_bytes(std::string_view text);

// decode_bytes with the choice made from `name`; an unrecognised name
// decodes as lossy UTF-8.
std::string decode_with_encoding_name(std::span<const std::uint8_t> bytes, std::string_view name);

// Text whose encoding is not declared (a game title, a text file): UTF-8
// when it looks like UTF-8 (after a UTF-8 mark, or valid with no U+FFFD and
// no C1 control), else decoded with `name`.
std::string decode_text_prefer_utf8(std::span<const std::uint8_t> bytes, std::string_view name);

}  // namespace corvalen::lcf
