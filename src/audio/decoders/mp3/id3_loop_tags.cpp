/*
 * Walks the frames of an ID3v2 tag and collects loop tags from its user-defined text frames. The
 * walk first fixes where the tag ends and where the first frame begins, then moves by each frame's
 * declared size, checking it against the end before the body is touched. Text frames go to a
 * narrow or a wide reader by their encoding byte, and both split the body into description and
 * value and add the pair to the same result.
 */
#include "audio/decoders/mp3/id3_loop_tags.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "audio/decoders/byte_fields.hpp"
#include "lcf/text/codec/text_codec.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::audio {
namespace {

using fields::Data;
using fields::synchsafe;
using fields::u32_be;

// Encodings 0 and 3: description and value each end at a zero byte (the
// value also at the end of the frame); no zero after the description skips
// the frame.
void read_narrow_txxx(Data text, CommentLoopTags& tags) {
  const auto zero = std::ranges::find(text, std::uint8_t{0});
  if (zero == text.end()) return;
  const Data rest(zero + 1, text.end());
  const std::string name = lcf::decode_utf8_lossy(Data(text.begin(), zero));
  const std::string value = lcf::decode_utf8_lossy(Data(rest.begin(), std::ranges::find(rest, std::uint8_t{0})));
  add_loop_tag(tags, name, value);
}

// Encodings 1 and 2: 16-bit units, big-endian unless encoding 1 begins with
// a little-endian byte-order mark.
void read_wide_txxx(std::uint8_t encoding, Data text, CommentLoopTags& tags) {
  // An odd trailing byte is dropped so that every 16-bit unit has both its bytes.
  text = text.first(text.size() & ~std::size_t{1});
  bool little = false;
  if (encoding == 1 && text.size() >= 2 && ((text[0] == 0xFF && text[1] == 0xFE) || (text[0] == 0xFE && text[1] == 0xFF))) {
    little = text[0] == 0xFF;
    text = text.subspan(2);
    if (text.empty()) return;
  }
  // Reads the unit at a byte offset: the bytes 31 00 are the digit 1 in little-endian order, 00 31
  // in big-endian.
  const auto unit = [&](std::size_t i) {
    return little ? std::uint16_t(text[i] | text[i + 1] << 8) : std::uint16_t(text[i] << 8 | text[i + 1]);
  };
  // Steps by whole units, since a zero byte alone is half of an ordinary character. The size of
  // the text stands for no terminator, which rejects a description but simply ends a value.
  const auto zero_from = [&](std::size_t from) {
    for (std::size_t i = from; i + 1 < text.size(); i += 2) {
      if (unit(i) == 0) return i;
    }
    return text.size();
  };
  const std::size_t name_end = zero_from(0);
  if (name_end == text.size()) return;
  std::size_t value_start = name_end + 2;
  // The value may carry a byte-order mark of its own, skipped so that it is not decoded as part of
  // the text.
  if (value_start + 1 < text.size() && (unit(value_start) == 0xFEFF || unit(value_start) == 0xFFFE)) value_start += 2;
  const std::size_t value_end = zero_from(value_start);
  const auto& codec = lcf::codec::encoding(little ? lcf::codec::EncodingId::Utf16Le : lcf::codec::EncodingId::Utf16Be);
  add_loop_tag(tags, codec.decode(text.first(name_end)),
               codec.decode(text.subspan(std::min(value_start, text.size()), value_end - std::min(value_start, value_end))));
}

}  // namespace

CommentLoopTags read_id3_tags(Data data) {
  CommentLoopTags tags;
  if (data.size() < 10 || fields::tag(data, 0, 3) != "ID3") return tags;
  const std::uint8_t major = data[3];
  const std::uint8_t flags = data[5];
  // The size field leaves out the 10-byte header and, when flag 0x10 is set, the 10-byte footer.
  // Clipping to the data covers a truncated file.
  std::uint64_t tag_end = std::uint64_t{synchsafe(data, 6)} + 10 + ((flags & 0x10) != 0 ? 10 : 0);
  tag_end = std::min<std::uint64_t>(tag_end, data.size());
  if (tag_end < 11) return tags;
  std::uint64_t at = 10;
  // Before version 4 the extended header's size leaves out its own 4 bytes, so a size of 6 puts
  // the first frame at 10 + 4 + 6 = 20. From version 4 on the size counts them, and the same 6
  // gives 16.
  if ((flags & 0x40) != 0 && tag_end > 13) at = major < 4 ? 14 + std::uint64_t{u32_be(data, 10)} : 10 + std::uint64_t{synchsafe(data, 10)};
  // Offsets add in 64 bits: no size can wrap the walk back into the tag.
  while (at + 10 <= tag_end) {
    if (data[at] == 0) break;
    // Version 4 stores frame sizes with 7 bits per byte: 00 00 02 01 is 2 x 128 + 1 = 257 there,
    // but 513 as a plain big-endian number.
    const std::uint64_t size = major < 4 ? u32_be(data, at + 4) : synchsafe(data, at + 4);
    const std::uint64_t body = at + 10;
    // The loop condition keeps body within tag_end, so the subtraction cannot wrap.
    if (size == 0 || size > tag_end - body) break;
    if (fields::tag(data, at) == "TXXX" && size > 2) {
      const std::uint8_t encoding = data[body];
      // The encoding byte is not part of the text, hence one byte less.
      const Data text = data.subspan(body + 1, size - 1);
      if (encoding == 0 || encoding == 3) read_narrow_txxx(text, tags);
      if (encoding == 1 || encoding == 2) read_wide_txxx(encoding, text, tags);
    }
    at = body + size;
  }
  return tags;
}

LoopWindow read_id3_loop_tags(Data data, std::int64_t total) { return loop_window_for_tags(total, read_id3_tags(data)); }

}  // namespace corvalen::audio
