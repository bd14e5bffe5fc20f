// EUC-KR (the Unified Hangul Code superset, as browsers read it), as the
// Encoding Standard defines its decoder and encoder.
#include "lcf/text/codec/codec_impl.hpp"
#include "lcf/text/codec/indexes.hpp"
#include "lcf/text/codec/multi_byte.hpp"

namespace corvalen::lcf::codec::detail {

// A lead of 0x80 or 0xFF is an error by itself and takes no trail, so the next byte is read
// afresh.
void decode_euc_kr(std::span<const std::uint8_t> bytes, DecodeSink& sink) {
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
    if (lead == 0x80 || lead == 0xFF) {
      if (!sink.error()) return;
      continue;
    }
    // A lead with nothing after it is one error; there is no input left, so the result of error()
    // does not matter.
    if (i == size) {
      sink.error();
      return;
    }
    const std::uint8_t trail = bytes[i];
    // 190 trails per lead: 0xB0 0xA1 gives 47 * 190 + 96 = 9026. A trail outside 0x41..0xFE skips
    // the lookup and becomes an error.
    const char32_t cp = in_range(trail, 0x41, 0xFE) ? index::euc_kr[(lead - 0x81) * 190 + trail - 0x41] : 0;
    if (!finish_trail(cp, trail, i, sink)) return;
  }
}

Encoder::Step encode_euc_kr(std::string_view text, std::string& out) {
  static const ReverseIndex<std::uint16_t> reverse(index::euc_kr, {});
  return encode_code_points(text, out, [&out](char32_t cp) {
    const auto pointer = reverse.find(cp);
    if (!pointer) return false;
    // Undoes the decoder's pointer arithmetic: 9026 gives 47 and 96, so 0xB0 0xA1.
    out.push_back(static_cast<char>(*pointer / 190 + 0x81));
    out.push_back(static_cast<char>(*pointer % 190 + 0x41));
    return true;
  });
}

}  // namespace corvalen::lcf::codec::detail
