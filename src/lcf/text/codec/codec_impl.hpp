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
// ones over first. A short text (most texts of game data are names) stays
// staged to the end and becomes the output in one piece of its exact size.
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
  // Characters already in UTF-8 (a run of ASCII), `count` bytes.
  void push_utf8(const char* bytes, std::size_t count) {
    if (count <= kStageSize - staged_) {
      std::memcpy(stage_ + staged_, bytes, count);
      staged_ += count;
      return;
    }
    flush();
    out_.append(bytes, count);
  }
  // Writing straight into the stage, for a decoder's inner loop that keeps
  // its place in a local cursor (the sink's own count cannot stay in a
  // register while characters are stored): run_cursor() gives a cursor
  // with at least kMaxUtf8Length bytes of room before run_limit(), the
  // loop writes a character at the cursor only while it is at most
  // run_limit(), and end_run(cursor) takes what was written.
  char* run_cursor() {
    if (staged_ > kStageSize - kMaxUtf8Length) flush();
    return stage_ + staged_;
  }
  const char* run_limit() const { return stage_ + kStageSize - kMaxUtf8Length; }
  void end_run(const char* cursor) { staged_ = static_cast<std::size_t>(cursor - stage_); }
  // Says the output will take about `size` more bytes: room is reserved at
  // once for a text longer than the stage, so that it is not regrown.
  void expect(std::size_t size) {
    if (size <= kStageSize) return;
    flush();
    out_.reserve(out_.size() + size);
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
    if (out_.empty() && out_.capacity() < staged_) {
      // Constructed, not appended: appending would round the capacity up.
      out_ = std::string(stage_, staged_);
    } else {
      out_.append(stage_, staged_);
    }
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
