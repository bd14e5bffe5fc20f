// Building blocks shared by the multi-byte codecs (Japanese, Chinese,
// Korean): the ASCII fast path and error step of their decoders, the
// code point loop of their encoders, and the reverse index lookups.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lcf/text/codec/codec_impl.hpp"

namespace corvalen::lcf::codec::detail {

constexpr bool in_range(unsigned value, unsigned low, unsigned high) { return value >= low && value <= high; }

// Reserves room for the text decoded from `bytes` in the usual case (a
// two-byte character becomes three UTF-8 bytes), so that decoding a large
// text does not spend its time regrowing the output.
inline void reserve_output(std::span<const std::uint8_t> bytes, DecodeSink& sink) {
  sink.expect(bytes.size() + bytes.size() / 2);
}

// Copies the run of ASCII bytes starting at bytes[i] to the sink and returns
// the index just past it. Game text is often mostly ASCII, so eight bytes
// are checked at a time.
inline std::size_t copy_ascii_run(std::span<const std::uint8_t> bytes, std::size_t i, DecodeSink& sink) {
  const std::uint8_t* data = bytes.data();
  std::size_t end = i;
  for (std::uint64_t word = 0; end + sizeof word <= bytes.size(); end += sizeof word) {
    std::memcpy(&word, data + end, sizeof word);
    if ((word & 0x8080808080808080ULL) != 0) break;
  }
  while (end < bytes.size() && data[end] < 0x80) ++end;
  sink.push_utf8(reinterpret_cast<const char*>(data + i), end - i);
  return end;
}

// The characters of pointers 0 to count - 1 in UTF-8, `code_point(pointer)`
// giving each (0 for none; only characters below U+10000 other than
// surrogates fit, as in the 16-bit indexes): a decoder of a large index looks
// its characters up here instead of encoding each one it meets.
template <typename CodePoint>
std::vector<EncodedCharacter> encoded_characters(std::size_t count, CodePoint&& code_point) {
  std::vector<EncodedCharacter> characters(count);
  for (std::size_t pointer = 0; pointer < count; ++pointer) {
    const char32_t cp = code_point(static_cast<unsigned>(pointer));
    char bytes[kMaxUtf8Length];
    if (cp == 0 || cp > 0xFFFF) continue;
    characters[pointer].length = static_cast<std::uint8_t>(lcf::encode_utf8(cp, bytes));
    std::memcpy(characters[pointer].bytes, bytes, characters[pointer].length);
  }
  return characters;
}

// Ends a two-byte sequence whose trail byte `trail` is bytes[i]: writes `cp`
// and steps past the trail, or, when there is no code point (0), reports an
// error and leaves an ASCII trail to be read again on its own. Returns false
// when decoding must stop.
inline bool finish_trail(char32_t cp, std::uint8_t trail, std::size_t& i, DecodeSink& sink) {
  if (cp != 0) {
    sink.push(cp);
    ++i;
    return true;
  }
  if (trail >= 0x80) ++i;
  return sink.error();
}

// Reads the code point at text[i] and steps past it; ill-formed UTF-8 reads
// as U+FFFD.
inline char32_t read_code_point(std::string_view text, std::size_t& i) {
  std::size_t length = 0;
  const char32_t cp = next_code_point(text.substr(i), length);
  i += length;
  return cp == kMalformed ? kReplacementCharacter : cp;
}

// The encoder loop of the stateless multi-byte encodings, where ASCII always
// maps to itself: `encode_one(cp)` appends a non-ASCII code point to the
// output, or returns false when the encoding has no bytes for it.
template <typename EncodeOne>
Encoder::Step encode_code_points(std::string_view text, std::string& out, EncodeOne&& encode_one) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
      out.push_back(static_cast<char>(byte));
      ++i;
      continue;
    }
    const char32_t cp = read_code_point(text, i);
    if (!encode_one(cp)) return {i, cp};
  }
  return {i, std::nullopt};
}

// Which pointer of an index an encoder picks for a code point.
struct PointerChoice {
  // Pointers in [excluded_begin, excluded_end) are never picked.
  std::size_t excluded_begin = 0;
  std::size_t excluded_end = 0;
  // These code points take their last pointer; all others their first.
  std::span<const char32_t> last_pointer_for = {};
};

// Code point to pointer for one index, built once from the pointer-to-code
// point table: a sorted array searched by bisection, about four (BMP) or
// eight bytes per entry.
template <typename CodePoint>
class ReverseIndex {
 public:
  template <std::size_t N>
  ReverseIndex(const std::array<CodePoint, N>& table, PointerChoice choice) {
    static_assert(N <= 0x10000, "pointers are kept in 16 bits");
    entries_.reserve(N);
    for (std::size_t pointer = 0; pointer < N; ++pointer) {
      if (table[pointer] == 0) continue;
      if (pointer >= choice.excluded_begin && pointer < choice.excluded_end) continue;
      entries_.push_back({table[pointer], static_cast<std::uint16_t>(pointer)});
    }
    // Equal code points stay in pointer order.
    std::ranges::sort(entries_, [](const Entry& a, const Entry& b) {
      return a.code_point != b.code_point ? a.code_point < b.code_point : a.pointer < b.pointer;
    });
    std::vector<Entry> kept;
    kept.reserve(entries_.size());
    for (auto first = entries_.begin(); first != entries_.end();) {
      const auto last = std::find_if(first, entries_.end(),
                                     [&](const Entry& e) { return e.code_point != first->code_point; });
      const bool take_last = std::ranges::find(choice.last_pointer_for, char32_t{first->code_point}) !=
                             choice.last_pointer_for.end();
      kept.push_back(take_last ? *(last - 1) : *first);
      first = last;
    }
    kept.shrink_to_fit();
    entries_ = std::move(kept);
  }

  std::optional<unsigned> find(char32_t cp) const {
    const auto it = std::ranges::lower_bound(entries_, cp, {}, [](const Entry& e) { return char32_t{e.code_point}; });
    if (it == entries_.end() || char32_t{it->code_point} != cp) return std::nullopt;
    return it->pointer;
  }

 private:
  struct Entry {
    CodePoint code_point;
    std::uint16_t pointer;
  };
  std::vector<Entry> entries_;
};

}  // namespace corvalen::lcf::codec::detail
