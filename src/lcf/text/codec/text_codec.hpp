// The legacy character-encoding library: every encoding of the WHATWG
// Encoding Standard with its decoder, encoder and labels. The engine ships
// on platforms without a system codec library, so the codecs are our own;
// the index tables are generated (see tools/encoding-indexes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace corvalen::lcf::codec {

enum class EncodingId : std::uint8_t {
  Utf8,
  Ibm866,
  Iso8859_2,
  Iso8859_3,
  Iso8859_4,
  Iso8859_5,
  Iso8859_6,
  Iso8859_7,
  Iso8859_8,
  Iso8859_8I,
  Iso8859_10,
  Iso8859_13,
  Iso8859_14,
  Iso8859_15,
  Iso8859_16,
  Koi8R,
  Koi8U,
  Macintosh,
  Windows874,
  Windows1250,
  Windows1251,
  Windows1252,
  Windows1253,
  Windows1254,
  Windows1255,
  Windows1256,
  Windows1257,
  Windows1258,
  XMacCyrillic,
  Gbk,
  Gb18030,
  Big5,
  EucJp,
  Iso2022Jp,
  ShiftJis,
  EucKr,
  Replacement,
  Utf16Be,
  Utf16Le,
  XUserDefined,
};
inline constexpr std::size_t kEncodingCount = static_cast<std::size_t>(EncodingId::XUserDefined) + 1;

class Encoding;

// Encodes UTF-8 text into one encoding. Stateful encodings (ISO-2022-JP)
// keep their state between calls on one encoder.
class Encoder {
 public:
  struct Step {
    // Bytes of the input taken, the unmappable character included.
    std::size_t consumed = 0;
    // The character that stopped encoding, if one did.
    std::optional<char32_t> unmappable;
  };

  explicit Encoder(const Encoding& encoding);

  // Appends the encoding of `text` to `out` until the end of `text` or the
  // first character the encoding cannot represent, which is reported and not
  // written. Reaching the end with `last` set returns a stateful encoder to
  // its initial state (ISO-2022-JP then writes ESC ( B when needed).
  // Ill-formed UTF-8 in `text` is read as U+FFFD.
  Step encode(std::string_view text, std::string& out, bool last = true);

 private:
  const Encoding* encoding_;
  std::uint8_t state_ = 0;
};

class Encoding {
 public:
  EncodingId id() const { return id_; }
  // The standard's name, e.g. "Shift_JIS", "windows-1252", "UTF-16LE".
  std::string_view name() const { return name_; }

  // The encoding used to write text: UTF-8 for UTF-16LE, UTF-16BE and
  // replacement, the encoding itself otherwise.
  const Encoding& output_encoding() const;

  // Decodes all of `bytes` with no byte-order-mark handling; each malformed
  // sequence becomes U+FFFD as the standard's decoder prescribes.
  std::string decode(std::span<const std::uint8_t> bytes) const;
  // decode onto the end of `out`.
  void decode_append(std::span<const std::uint8_t> bytes, std::string& out) const;

  // The same, but fails (no value) at the first malformed sequence.
  std::optional<std::string> decode_strict(std::span<const std::uint8_t> bytes) const;

  Encoder new_encoder() const { return Encoder(*this); }

 private:
  friend const Encoding& encoding(EncodingId);
  constexpr Encoding(EncodingId id, std::string_view name) : id_(id), name_(name) {}

  EncodingId id_;
  std::string_view name_;
};

// The static encoding object for `id`; never freed.
const Encoding& encoding(EncodingId id);

// The standard's "get an encoding": ASCII white space trimmed, ASCII letters
// lowered, then looked up among all labels. No value when it is no label.
const Encoding* encoding_for_label(std::string_view label);

}  // namespace corvalen::lcf::codec
