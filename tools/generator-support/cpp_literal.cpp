/*
 * Writes bytes as quoted C++ literals, in one piece or split over lines.
 */
#include "cpp_literal.hpp"

#include <fmt/format.h>

namespace corvalen::tools {

std::string cpp_string_piece(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    // Plain char may be signed; unsigned, byte 0xFF becomes \377.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += c;
    } else {
      out += fmt::format("\\{:03o}", byte);
    }
  }
  out += '"';
  return out;
}

std::string cpp_string_lines(std::string_view bytes, std::size_t bytes_per_line, std::string_view indent) {
  std::string out;
  // `bytes_per_line` must not be zero, or the loop never advances; the last piece may be shorter.
  for (std::size_t at = 0; at < bytes.size(); at += bytes_per_line) {
    out += indent;
    out += cpp_string_piece(bytes.substr(at, bytes_per_line));
    out += '\n';
  }
  return out;
}

}  // namespace corvalen::tools
