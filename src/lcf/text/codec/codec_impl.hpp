// How the codec families plug into Encoding and Encoder. Internal to the
// codec library.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "lcf/text/codec/text_codec.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::lcf::codec::detail {

// Collects decoded code points. In fatal mode the first error stops the
// decoder; otherwise each error writes U+FFFD.
class DecodeSink {
 public:
  DecodeSink(std::string& out, bool fatal) : out_(out), fatal_(fatal) {}

  void push(char32_t cp) { append_utf8(out_, cp); }
  void push_ascii(std::uint8_t byte) { out_.push_back(static_cast<char>(byte)); }

  // Records a malformed sequence. Returns false when decoding must stop.
  bool error() {
    if (fatal_) {
      failed_ = true;
      return false;
    }
    append_utf8(out_, kReplacementCharacter);
    return true;
  }

  bool failed() const { return failed_; }
  std::string& out() { return out_; }

 private:
  std::string& out_;
  bool fatal_;
  bool failed_ = false;
};

// Each family decodes the whole input into the sink (stopping early only
// when the sink says so), and encodes as Encoder::encode describes, with the
// encoder's state byte.
void decode_single_byte(EncodingId id, std::span<const std::uint8_t> bytes, DecodeSink& sink);
Encoder::Step encode_single_byte(EncodingId id, std::string_view text, std::string& out);

void decode_utf8(std::span<const std::uint8_t> bytes, DecodeSink& sink);
void decode_utf16(bool big_endian, std::span<const std::uint8_t> bytes, DecodeSink& sink);
void decode_replacement(std::span<const std::uint8_t> bytes, DecodeSink& sink);
Encoder::Step encode_utf8(std::string_view text, std::string& out);

void decode_shift_jis(std::span<const std::uint8_t> bytes, DecodeSink& sink);
Encoder::Step encode_shift_jis(std::string_view text, std::string& out);
void decode_euc_jp(std::span<const std::uint8_t> bytes, DecodeSink& sink);
Encoder::Step encode_euc_jp(std::string_view text, std::string& out);
void decode_iso_2022_jp(std::span<const std::uint8_t> bytes, DecodeSink& sink);
Encoder::Step encode_iso_2022_jp(std::string_view text, std::string& out, bool last, std::uint8_t& state);

// GBK shares the gb18030 decoder; its encoder differs (`gbk` set).
void decode_gb18030(std::span<const std::uint8_t> bytes, DecodeSink& sink);
Encoder::Step encode_gb18030(bool gbk, std::string_view text, std::string& out);
void decode_big5(std::span<const std::uint8_t> bytes, DecodeSink& sink);
Encoder::Step encode_big5(std::string_view text, std::string& out);

void decode_euc_kr(std::span<const std::uint8_t> bytes, DecodeSink& sink);
Encoder::Step encode_euc_kr(std::string_view text, std::string& out);

}  // namespace corvalen::lcf::codec::detail
