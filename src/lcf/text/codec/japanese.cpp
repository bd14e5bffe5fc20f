// Shift_JIS, EUC-JP and ISO-2022-JP, as the Encoding Standard defines their
// decoders and encoders.
#include <array>
#include <cstdint>
#include <utility>

#include "lcf/text/codec/codec_impl.hpp"
#include "lcf/text/codec/indexes.hpp"
#include "lcf/text/codec/multi_byte.hpp"

namespace corvalen::lcf::codec::detail {
namespace {

// Half-width katakana U+FF61..U+FF9F, one byte (after 0x8E in EUC-JP).
constexpr unsigned kKatakanaFirst = 0xFF61;
constexpr unsigned kKatakanaLast = 0xFF9F;

// Both encoders write U+2212 MINUS SIGN as U+FF0D FULLWIDTH HYPHEN-MINUS.
constexpr char32_t fold_minus(char32_t cp) { return cp == 0x2212 ? char32_t{0xFF0D} : cp; }

// EUC-JP and ISO-2022-JP write the first pointer of a code point in index
// jis0208; both reach only its first 94 rows, which hold every first pointer.
std::optional<unsigned> jis0208_pointer(char32_t cp) {
  static const ReverseIndex<std::uint16_t> reverse(index::jis0208, {});
  return reverse.find(cp);
}

// Shift_JIS skips pointers 8272..8835 (duplicates of the IBM extensions
// further on), so those characters are written with their later pointers.
std::optional<unsigned> shift_jis_pointer(char32_t cp) {
  static const ReverseIndex<std::uint16_t> reverse(index::jis0208, {.excluded_begin = 8272, .excluded_end = 8836});
  return reverse.find(cp);
}

constexpr bool is_shift_jis_lead(unsigned byte) { return in_range(byte, 0x81, 0x9F) || in_range(byte, 0xE0, 0xFC); }
constexpr bool is_shift_jis_trail(unsigned byte) { return in_range(byte, 0x40, 0x7E) || in_range(byte, 0x80, 0xFC); }

// A two-byte character's pointer is the sum of its lead byte's entry (where
// the lead's row starts) and its trail byte's entry (the column). A byte
// that cannot stand in that place has kNotTwoByte, far enough below 0 that
// any sum with it stays negative, so one test checks both bytes.
constexpr std::int32_t kNotTwoByte = -0x10000;
constexpr std::array<std::int32_t, 256> kLeadRows = [] {
  std::array<std::int32_t, 256> rows{};
  for (unsigned byte = 0; byte < rows.size(); ++byte)
    rows[byte] = is_shift_jis_lead(byte) ? static_cast<std::int32_t>((byte - (byte < 0xA0 ? 0x81 : 0xC1)) * 188)
                                         : kNotTwoByte;
  return rows;
}();
constexpr std::array<std::int32_t, 256> kTrailColumns = [] {
  std::array<std::int32_t, 256> columns{};
  for (unsigned byte = 0; byte < columns.size(); ++byte)
    columns[byte] =
        is_shift_jis_trail(byte) ? static_cast<std::int32_t>(byte - (byte < 0x7F ? 0x40 : 0x41)) : kNotTwoByte;
  return columns;
}();
static_assert(kLeadRows[0xFC] + kTrailColumns[0xFC] < static_cast<std::int32_t>(index::jis0208.size()));

// Decodes the run of two-byte characters of `two_byte` starting at
// bytes[i] and returns the index just past it: the bulk of Japanese text,
// written through a local cursor. Anything else ends the run.
std::size_t copy_two_byte_run(std::span<const std::uint8_t> bytes, std::size_t i, DecodeSink& sink,
                              const EncodedCharacter* two_byte) {
  const std::uint8_t* const data = bytes.data();
  const std::size_t size = bytes.size();
  char* out = sink.run_cursor();
  while (i + 1 < size) {
    const std::int32_t pointer = kLeadRows[data[i]] + kTrailColumns[data[i + 1]];
    if (pointer < 0) break;
    const EncodedCharacter& character = two_byte[pointer];
    if (character.length == 0) break;
    if (out > sink.run_limit()) {
      sink.end_run(out);
      out = sink.run_cursor();
    }
    std::memcpy(out, &character, sizeof character);
    out += character.length;
    i += 2;
  }
  sink.end_run(out);
  return i;
}

}  // namespace

void decode_shift_jis(std::span<const std::uint8_t> bytes, DecodeSink& sink) {
  static const std::vector<EncodedCharacter> kTwoByte =
      encoded_characters(index::jis0208.size(), [](unsigned pointer) -> char32_t {
        // Pointers 8836..10715 are the user-defined area (Windows EUDC).
        return in_range(pointer, 8836, 10715) ? 0xE000 - 8836 + pointer : index::jis0208[pointer];
      });
  reserve_output(bytes, sink);
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t lead = bytes[i];
    if (lead < 0x80) {
      i = copy_ascii_run(bytes, i, sink);
      continue;
    }
    if (const std::size_t after = copy_two_byte_run(bytes, i, sink, kTwoByte.data()); after != i) {
      i = after;
      continue;
    }
    ++i;
    if (is_shift_jis_lead(lead)) {
      // A two-byte character the run did not take: cut off, or not in the
      // index.
      if (i == size) {
        sink.error();
        return;
      }
      if (!finish_trail(0, bytes[i], i, sink)) return;
    } else if (lead == 0x80) {
      sink.push(0x80);
    } else if (in_range(lead, 0xA1, 0xDF)) {
      sink.push(kKatakanaFirst - 0xA1 + lead);
    } else if (!sink.error()) {
      return;
    }
  }
}

// The user-defined area that the decoder reads as private use characters is
// never written: the standard's encoder has no mapping for U+E000..U+E757.
Encoder::Step encode_shift_jis(std::string_view text, std::string& out) {
  return encode_code_points(text, out, [&out](char32_t cp) {
    if (cp == 0x80) {
      out.push_back(static_cast<char>(0x80));
    } else if (cp == 0xA5) {
      out.push_back(0x5C);
    } else if (cp == 0x203E) {
      out.push_back(0x7E);
    } else if (in_range(cp, kKatakanaFirst, kKatakanaLast)) {
      out.push_back(static_cast<char>(cp - kKatakanaFirst + 0xA1));
    } else {
      const auto pointer = shift_jis_pointer(fold_minus(cp));
      if (!pointer) return false;
      const unsigned lead = *pointer / 188;
      const unsigned trail = *pointer % 188;
      out.push_back(static_cast<char>(lead + (lead < 0x1F ? 0x81 : 0xC1)));
      out.push_back(static_cast<char>(trail + (trail < 0x3F ? 0x40 : 0x41)));
    }
    return true;
  });
}

void decode_euc_jp(std::span<const std::uint8_t> bytes, DecodeSink& sink) {
  reserve_output(bytes, sink);
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    std::uint8_t lead = bytes[i];
    if (lead < 0x80) {
      i = copy_ascii_run(bytes, i, sink);
      continue;
    }
    ++i;
    if (lead != 0x8E && lead != 0x8F && !in_range(lead, 0xA1, 0xFE)) {
      if (!sink.error()) return;
      continue;
    }
    if (i == size) {
      sink.error();
      return;
    }
    std::uint8_t trail = bytes[i];
    if (lead == 0x8E && in_range(trail, 0xA1, 0xDF)) {
      sink.push(kKatakanaFirst - 0xA1 + trail);
      ++i;
      continue;
    }
    // 0x8F starts a three-byte character of index jis0212 (decoded only;
    // the encoder never writes one).
    const bool jis0212 = lead == 0x8F && in_range(trail, 0xA1, 0xFE);
    if (jis0212) {
      lead = trail;
      if (++i == size) {
        sink.error();
        return;
      }
      trail = bytes[i];
    }
    char32_t cp = 0;
    if (in_range(lead, 0xA1, 0xFE) && in_range(trail, 0xA1, 0xFE)) {
      const unsigned pointer = (lead - 0xA1) * 94 + trail - 0xA1;
      cp = jis0212 ? index::jis0212[pointer] : index::jis0208[pointer];
    }
    if (!finish_trail(cp, trail, i, sink)) return;
  }
}

Encoder::Step encode_euc_jp(std::string_view text, std::string& out) {
  return encode_code_points(text, out, [&out](char32_t cp) {
    if (cp == 0xA5) {
      out.push_back(0x5C);
    } else if (cp == 0x203E) {
      out.push_back(0x7E);
    } else if (in_range(cp, kKatakanaFirst, kKatakanaLast)) {
      out.push_back(static_cast<char>(0x8E));
      out.push_back(static_cast<char>(cp - kKatakanaFirst + 0xA1));
    } else {
      const auto pointer = jis0208_pointer(fold_minus(cp));
      if (!pointer) return false;
      out.push_back(static_cast<char>(*pointer / 94 + 0xA1));
      out.push_back(static_cast<char>(*pointer % 94 + 0xA1));
    }
    return true;
  });
}

namespace {

enum class Iso2022JpState : std::uint8_t { Ascii, Roman, Katakana, LeadByte, TrailByte, EscapeStart, Escape };

// The escape sequences: ESC ( B, ESC ( J, ESC ( I, ESC $ @ and ESC $ B.
std::optional<Iso2022JpState> escape_target(std::uint8_t lead, std::uint8_t byte) {
  if (lead == 0x28 && byte == 0x42) return Iso2022JpState::Ascii;
  if (lead == 0x28 && byte == 0x4A) return Iso2022JpState::Roman;
  if (lead == 0x28 && byte == 0x49) return Iso2022JpState::Katakana;
  if (lead == 0x24 && (byte == 0x40 || byte == 0x42)) return Iso2022JpState::LeadByte;
  return std::nullopt;
}

}  // namespace

void decode_iso_2022_jp(std::span<const std::uint8_t> bytes, DecodeSink& sink) {
  reserve_output(bytes, sink);
  using enum Iso2022JpState;
  Iso2022JpState state = Ascii;
  // The state text returns to after a failed escape sequence.
  Iso2022JpState output_state = Ascii;
  std::uint8_t lead = 0;
  // Set by an escape sequence, unset by any byte after it: two escape
  // sequences in a row (nothing written between them) are an error.
  bool output = false;
  // Each step reads bytes[i] or, with i at the end, the end of the stream.
  // A byte the standard "prepends" is simply not stepped past.
  std::size_t i = 0;
  for (;;) {
    const bool end = i == bytes.size();
    const std::uint8_t byte = end ? 0 : bytes[i];
    if (state == EscapeStart) {
      if (!end && (byte == 0x24 || byte == 0x28)) {
        lead = byte;
        state = Escape;
        ++i;
        continue;
      }
      output = false;
      state = output_state;
      if (!sink.error()) return;
      continue;
    }
    if (state == Escape) {
      const auto target = end ? std::nullopt : escape_target(lead, byte);
      lead = 0;
      if (target) {
        ++i;
        state = output_state = *target;
        if (std::exchange(output, true) && !sink.error()) return;
        continue;
      }
      --i;  // the byte after ESC is read again, then this one
      output = false;
      state = output_state;
      if (!sink.error()) return;
      continue;
    }
    if (state == TrailByte) {
      state = LeadByte;
      if (!end) ++i;
      char32_t cp = 0;
      if (!end && byte == 0x1B) {
        state = EscapeStart;
      } else if (!end && in_range(byte, 0x21, 0x7E)) {
        cp = index::jis0208[(lead - 0x21) * 94 + byte - 0x21];
      }
      if (cp != 0) {
        sink.push(cp);
      } else if (!sink.error()) {
        return;
      }
      continue;
    }
    // ASCII, Roman, Katakana and lead byte: the states text is written in.
    if (end) return;
    ++i;
    if (byte == 0x1B) {
      state = EscapeStart;
      continue;
    }
    output = false;
    const bool ascii = byte < 0x80 && byte != 0x0E && byte != 0x0F;
    if (state == Ascii && ascii) {
      sink.push_ascii(byte);
    } else if (state == Roman && ascii) {
      sink.push(byte == 0x5C ? U'\u00A5' : byte == 0x7E ? U'\u203E' : char32_t{byte});
    } else if (state == Katakana && in_range(byte, 0x21, 0x5F)) {
      sink.push(kKatakanaFirst - 0x21 + byte);
    } else if (state == LeadByte && in_range(byte, 0x21, 0x7E)) {
      lead = byte;
      state = TrailByte;
    } else if (!sink.error()) {
      return;
    }
  }
}

Encoder::Step encode_iso_2022_jp(std::string_view text, std::string& out, bool last, std::uint8_t& state) {
  // The encoder state kept by the caller between calls.
  enum : std::uint8_t { kAscii, kRoman, kJis0208 };
  const auto switch_to = [&](std::uint8_t target) {
    out.append(target == kAscii ? "\x1B(B" : target == kRoman ? "\x1B(J" : "\x1B$B");
    state = target;
  };
  std::size_t i = 0;
  while (i < text.size()) {
    const char32_t cp = read_code_point(text, i);
    if (cp < 0x80) {
      // Roman is ASCII but for 0x5C and 0x7E, its yen sign and overline.
      const bool roman_has_it = state == kRoman && cp != 0x5C && cp != 0x7E;
      if (state != kAscii && !roman_has_it) switch_to(kAscii);
      // Shift-out, shift-in and escape would change how the output reads.
      if (cp == 0x0E || cp == 0x0F || cp == 0x1B) return {i, kReplacementCharacter};
      out.push_back(static_cast<char>(cp));
      continue;
    }
    if (cp == 0xA5 || cp == 0x203E) {
      if (state != kRoman) switch_to(kRoman);
      out.push_back(cp == 0xA5 ? 0x5C : 0x7E);
      continue;
    }
    char32_t folded = fold_minus(cp);
    // No half-width katakana here: they are written as their full-width forms.
    if (in_range(folded, kKatakanaFirst, kKatakanaLast)) folded = index::iso_2022_jp_katakana[folded - kKatakanaFirst];
    const auto pointer = jis0208_pointer(folded);
    if (!pointer) {
      // Back to ASCII first, so whatever the caller writes in place of the
      // character is read as ASCII.
      if (state == kJis0208) switch_to(kAscii);
      return {i, cp};
    }
    if (state != kJis0208) switch_to(kJis0208);
    out.push_back(static_cast<char>(*pointer / 94 + 0x21));
    out.push_back(static_cast<char>(*pointer % 94 + 0x21));
  }
  if (last && state != kAscii) switch_to(kAscii);
  return {i, std::nullopt};
}

}  // namespace corvalen::lcf::codec::detail
