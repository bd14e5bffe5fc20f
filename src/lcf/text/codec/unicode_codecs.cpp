// UTF-8, UTF-16LE/BE and replacement. Their output encoding is UTF-8, so
// encode_utf8 serves all four.
#include "lcf/text/codec/codec_impl.hpp"

namespace corvalen::lcf::codec::detail {
namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

bool is_lead_surrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_trail_surrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

// Copies well-formed sequences unchanged instead of decoding and re-encoding them, so only
// malformed ones go to the sink's error handling. The reserve is just a hint: a replaced byte can
// take more room than it had.
void decode_utf8(std::span<const std::uint8_t> bytes, DecodeSink& sink) {
  sink.out().reserve(sink.out().size() + bytes.size());
  std::size_t pos = 0;
  while (pos < bytes.size()) {
    if (bytes[pos] < 0x80) {
      sink.out().push_back(static_cast<char>(bytes[pos++]));
      continue;
    }
    std::size_t length = 0;
    if (next_code_point(bytes.subspan(pos), length) == kMalformed) {
      if (!sink.error()) return;
    } else {
      sink.out().append(reinterpret_cast<const char*>(bytes.data() + pos), length);
    }
    // Malformed input is skipped by the same length, so next_code_point must set it above zero
    // there too, or the loop would not end.
    pos += length;
  }
}

void decode_utf16(bool big_endian, std::span<const std::uint8_t> bytes, DecodeSink& sink) {
  const auto unit_at = [&](std::size_t pos) -> char32_t {
    return big_endian ? (bytes[pos] << 8) | bytes[pos + 1] : (bytes[pos + 1] << 8) | bytes[pos];
  };
  std::size_t pos = 0;
  // pos never passes the end, so this unsigned subtraction cannot wrap.
  while (bytes.size() - pos >= 2) {
    const char32_t unit = unit_at(pos);
    pos += 2;
    if (is_lead_surrogate(unit)) {
      // A lead surrogate at the end, even with an odd byte after it, is one error.
      if (bytes.size() - pos < 2) {
        sink.error();
        return;
      }
      const char32_t trail = unit_at(pos);
      if (is_trail_surrogate(trail)) {
        // The units D83D DE00 give 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        sink.push(0x10000 + ((unit - 0xD800) << 10) + (trail - 0xDC00));
        pos += 2;
      } else if (!sink.error()) {
        return;  // the unit after an unpaired lead surrogate is read on its own
      }
    } else if (is_trail_surrogate(unit)) {
      if (!sink.error()) return;
    } else {
      sink.push(unit);
    }
  }
  // A single byte left over cannot form a unit and counts as one error.
  if (pos < bytes.size()) sink.error();
}

// The byte values do not matter: non-empty input is one error however long it is, and empty input
// is none.
void decode_replacement(std::span<const std::uint8_t> bytes, DecodeSink& sink) {
  if (!bytes.empty()) sink.error();
}

Encoder::Step encode_utf8(std::string_view text, std::string& out) {
  out.reserve(out.size() + text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t length = 0;
    if (next_code_point(text.substr(pos), length) == kMalformed) {
      out.append(kReplacementUtf8);
    } else {
      out.append(text.substr(pos, length));
    }
    pos += length;
  }
  // Ill-formed text was replaced above, so nothing is unmappable and the whole input counts as
  // consumed.
  return {text.size(), std::nullopt};
}

}  // namespace corvalen::lcf::codec::detail
