/*
 * Turns an LcfError into one line of text by visiting its variant with one lambda for each kind of
 * error.
 */
#include "lcf/reader/lcf_error.hpp"

namespace corvalen::lcf {
namespace {

// Inherits every lambda's call operator into one overload set, from which std::visit picks by the
// alternative's type.
template <typename... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};

}  // namespace

// There is no catch-all lambda, so an alternative added to the variant fails to compile until it
// gets a message here.
std::string LcfError::format_message() const {
  return std::visit(
      Overloaded{
          [](const Io& e) { return fmt::format("I/O error: {}", e.message); },
          [](const Header& e) { return fmt::format("invalid LCF header: expected {}, got {}", e.expected, e.found); },
          [](const Ber& e) { return fmt::format("malformed BER/VLQ integer at offset {}", e.offset); },
          [](const Eof& e) { return fmt::format("unexpected EOF at offset {}", e.offset); },
          [](const Xml& e) { return fmt::format("XML error: {}", e.message); },
          [](const Encoding& e) { return fmt::format("encoding error: {}", e.message); },
      },
      value);
}

}  // namespace corvalen::lcf
