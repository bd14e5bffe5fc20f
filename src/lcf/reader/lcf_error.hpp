// The error of every game-data reader and writer and of the file entry
// points. Readers return either their result or one LcfError; the error
// travels up unchanged and the partly read record is dropped.
#pragma once

#include <cstdint>
#include <expected>
#include <string>
#include <variant>

#include "lcf/error_format.hpp"


namespace corvalen::lcf {

struct LcfError {
  // An I/O failure of a caller that reads files.
  struct Io {
    std::string message;
    friend bool operator==(const Io&, const Io&) = default;
  };
  // The file's header text is not the expected one.
  struct Header {
    std::string expected;
    std::string found;
    friend bool operator==(const Header&, const Header&) = default;
  };
  // A BER integer cut off by the end of the data.
  struct Ber {
    std::uint64_t offset = 0;
    friend bool operator==(const Ber&, const Ber&) = default;
  };
  // A field whose bytes run past the end of the data.
  struct Eof {
    std::uint64_t offset = 0;
    std::uint64_t wanted = 0;
    friend bool operator==(const Eof&, const Eof&) = default;
  };
  struct Xml {
    std::string message;
    friend bool operator==(const Xml&, const Xml&) = default;
  };
  struct Encoding {
    std::string message;
    friend bool operator==(const Encoding&, const Encoding&) = default;
  };

  std::variant<Io, Header, Ber, Eof, Xml, Encoding> value;

  // "I/O error: {}", "invalid LCF header: expected {}, got {}",
  // "malformed BER/VLQ integer at offset {}", "unexpected EOF at offset {}",
  // "XML error: {}" or "encoding error: {}".
  std::string format_message() const;

  friend bool operator==(const LcfError&, const LcfError&) = default;
};

template <typename T>
using LcfResult = std::expected<T, LcfError>;

}  // namespace corvalen::lcf
