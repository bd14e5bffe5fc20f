// How the codec families plug into Encoding and Encoder. Internal to the
// codec library.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

#include "lcf/text/codec/text_codec.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::lcf::codec::detail {

// A character of the Basic Multilingual Plane in UTF-8: its one to three
// bytes and their count, 0 for no character. Four bytes, so that it is
// copied as one word.
struct EncodedCharacter {
  char bytes[3] = {};
  std::uint8_t length = 0;
};
static_assert(sizeof(EncodedCharacter) == kMaxUtf8Length);

// Collects decoded code points. In fatal mode the first error stops the
// decoder; otherwise each error writes U+FFFD. Characters are staged in a
// small buffer and appended to the output in runs, since appending them one
// by one costs more than decoding them; out() and finish() hand the staged
// ones over first.
class DecodeSink {
 public:
  DecodeSink(std::string& out, bool fatal) : out_(out), fatal_(fatal) {}
  DecodeSink(const DecodeSink&) = delete;
  DecodeSink& operator=(const DecodeSink&) = delete;

  void push(char32_t cp) {
    if (staged_ > kStageSize - kMaxUtf8Length) flush();
    staged_ += lcf::encode_utf8(cp, stage_ + staged_);
  }
  void push_ascii(std::uint8_t byte) { push(byte); }
  // push for a character already in UTF-8, which decoders that look
  // characters up in a table of them use: copied as one word.
  void push_encoded(const EncodedCharacter& character) {
    if (staged_ > kStageSize - kMaxUtf8Length) flush();
    std::memcpy(stage_ + staged_, &character, sizeof character);
    staged_ += character.length;
  }

  // Records a malformed sequence. Returns false when decoding must stop.
  bool error() {
    if (fatal_) {
      failed_ = true;
      return false;
    }
    push(kReplacementCharacter);
    return true;
  }

  bool failed() const { return failed_; }
  // The output with everything pushed so far, for decoders that append to
  // it themselves: they ask for it again after every push or error.
  std::string& out() {
    flush();
    return out_;
  }
  // Ends decoding: the output holds every character pushed.
  void finish() { flush(); }

 private:
  static constexpr std::size_t kStageSize = 256;

  void flush() {
    if (staged_ == 0) return;
    out_.append(stage_, staged_);
    staged_ = 0;
  }

  std::string& out_;
  bool fatal_;
  bool failed_ = false;
  std::size_t staged_ = 0;
  char stage_[kStageSize];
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
