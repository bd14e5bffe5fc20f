// gb18030 (with GBK, its two-byte subset) and Big5, as the Encoding Standard
// defines their decoders and encoders.
#include <algorithm>
#include <array>

#include "lcf/text/codec/codec_impl.hpp"
#include "lcf/text/codec/indexes.hpp"
#include "lcf/text/codec/multi_byte.hpp"

namespace corvalen::lcf::codec::detail {
namespace {

// Pointer 7457 stands for U+E7C7 (and U+E7C7 for it), not for U+1E3F that
// the ranges give, whose form is two bytes.
constexpr std::uint32_t kE7C7Pointer = 7457;

// The code point of a gb18030 four-byte pointer; 0 for the pointers between
// the BMP and the supplementary planes, and for those past U+10FFFF.
char32_t ranges_code_point(std::uint32_t pointer) {
  if ((pointer > 39419 && pointer < 189000) || pointer > 1237575) return 0;
  if (pointer == kE7C7Pointer) return 0xE7C7;
  const auto& ranges = index::gb18030_ranges;
  // The last range starting at or before `pointer`; the first starts at 0.
  const auto range = std::ranges::upper_bound(ranges, pointer, {}, &index::Gb18030Range::pointer) - 1;
  return range->code_point + pointer - range->pointer;
}

std::uint32_t ranges_pointer(char32_t cp) {
  if (cp == 0xE7C7) return kE7C7Pointer;
  const auto& ranges = index::gb18030_ranges;
  // The last range starting at or before `cp`; encoders only ask for
  // code points from U+0080, where the first range starts.
  const auto range = std::ranges::upper_bound(ranges, std::uint32_t{cp}, {}, &index::Gb18030Range::code_point) - 1;
  return range->pointer + cp - range->code_point;
}

// Four Big5 pointers stand for a letter followed by a combining mark.
struct TwoCodePoints {
  unsigned pointer;
  char32_t letter;
  char32_t mark;
};
constexpr std::array<TwoCodePoints, 4> kTwoCodePoints = {{
    {1133, 0x00CA, 0x0304},
    {1135, 0x00CA, 0x030C},
    {1164, 0x00EA, 0x0304},
    {1166, 0x00EA, 0x030C},
}};

}  // namespace

void decode_gb18030(std::span<const std::uint8_t> bytes, DecodeSink& sink) {
  reserve_output(bytes, sink);
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t first = bytes[i];
    if (first < 0x80) {
      i = copy_ascii_run(bytes, i, sink);
      continue;
    }
    ++i;
    if (first == 0x80) {
      sink.push(0x20AC);
      continue;
    }
    if (first == 0xFF) {
      if (!sink.error()) return;
      continue;
    }
    if (i == size) {
      sink.error();
      return;
    }
    const std::uint8_t second = bytes[i];
    if (!in_range(second, 0x30, 0x39)) {
      char32_t cp = 0;
      if (in_range(second, 0x40, 0x7E) || in_range(second, 0x80, 0xFE)) {
        cp = index::gb18030[(first - 0x81) * 190 + second - (second < 0x7F ? 0x40 : 0x41)];
      }
      if (!finish_trail(cp, second, i, sink)) return;
      continue;
    }
    // A four-byte sequence: byte, digit, byte, digit.
    if (i + 1 == size) {
      sink.error();
      return;
    }
    const std::uint8_t third = bytes[i + 1];
    if (!in_range(third, 0x81, 0xFE)) {
      // The digit and this byte are read again.
      if (!sink.error()) return;
      continue;
    }
    if (i + 2 == size) {
      sink.error();
      return;
    }
    const std::uint8_t fourth = bytes[i + 2];
    char32_t cp = 0;
    if (in_range(fourth, 0x30, 0x39)) {
      cp = ranges_code_point((((first - 0x81) * 10 + second - 0x30) * 126 + third - 0x81) * 10 + fourth - 0x30);
    }
    if (cp != 0) {
      sink.push(cp);
      i += 3;
    } else if (!sink.error()) {  // the last three bytes are read again
      return;
    }
  }
}

Encoder::Step encode_gb18030(bool gbk, std::string_view text, std::string& out) {
  static const ReverseIndex<std::uint16_t> reverse(index::gb18030, {});
  return encode_code_points(text, out, [&out, gbk](char32_t cp) {
    // The index maps no pointer to U+E5E5, and the four-byte form must
    // not stand in for it.
    if (cp == 0xE5E5) return false;
    if (gbk && cp == 0x20AC) {
      out.push_back(static_cast<char>(0x80));
      return true;
    }
    if (const auto pointer = reverse.find(cp)) {
      const unsigned trail = *pointer % 190;
      out.push_back(static_cast<char>(*pointer / 190 + 0x81));
      out.push_back(static_cast<char>(trail + (trail < 0x3F ? 0x40 : 0x41)));
      return true;
    }
    if (gbk) return false;
    const std::uint32_t pointer = ranges_pointer(cp);
    const std::array<std::uint32_t, 4> digits = {pointer / 12600, pointer / 1260 % 10, pointer / 10 % 126, pointer % 10};
    out.push_back(static_cast<char>(digits[0] + 0x81));
    out.push_back(static_cast<char>(digits[1] + 0x30));
    out.push_back(static_cast<char>(digits[2] + 0x81));
    out.push_back(static_cast<char>(digits[3] + 0x30));
    return true;
  });
}

void decode_big5(std::span<const std::uint8_t> bytes, DecodeSink& sink) {
  reserve_output(bytes, sink);
  const std::size_t size = bytes.size();
  std::size_t i = 0;
  while (i < size) {
    const std::uint8_t lead = bytes[i];
    if (lead < 0x80) {
      i = copy_ascii_run(bytes, i, sink);
      continue;
    }
    ++i;
    if (!in_range(lead, 0x81, 0xFE)) {
      if (!sink.error()) return;
      continue;
    }
    if (i == size) {
      sink.error();
      return;
    }
    const std::uint8_t trail = bytes[i];
    char32_t cp = 0;
    if (in_range(trail, 0x40, 0x7E) || in_range(trail, 0xA1, 0xFE)) {
      const unsigned pointer = (lead - 0x81) * 157 + trail - (trail < 0x7F ? 0x40 : 0x62);
      const auto pair = std::ranges::find(kTwoCodePoints, pointer, &TwoCodePoints::pointer);
      if (pair != kTwoCodePoints.end()) {
        sink.push(pair->letter);
        sink.push(pair->mark);
        ++i;
        continue;
      }
      cp = index::big5[pointer];
    }
    if (!finish_trail(cp, trail, i, sink)) return;
  }
}

Encoder::Step encode_big5(std::string_view text, std::string& out) {
  // The encoder writes no HKSCS extension (leads below 0xA1), and takes the
  // later of two pointers for these six characters.
  static constexpr std::array<char32_t, 6> kLastPointer = {0x2550, 0x255E, 0x2561, 0x256A, 0x5341, 0x5345};
  static const ReverseIndex<std::uint32_t> reverse(
      index::big5, {.excluded_begin = 0, .excluded_end = (0xA1 - 0x81) * 157, .last_pointer_for = kLastPointer});
  return encode_code_points(text, out, [&out](char32_t cp) {
    const auto pointer = reverse.find(cp);
    if (!pointer) return false;
    const unsigned trail = *pointer % 157;
    out.push_back(static_cast<char>(*pointer / 157 + 0x81));
    out.push_back(static_cast<char>(trail + (trail < 0x3F ? 0x40 : 0x62)));
    return true;
  });
}

}  // namespace corvalen::lcf::codec::detail
