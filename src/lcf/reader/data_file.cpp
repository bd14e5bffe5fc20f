/*
 * Opens a reader only when its encoding name is recognised, and checks the header text in front of
 * an LCF body, which is decoded with that reader's encoding.
 */
#include "lcf/reader/data_file.hpp"

#include <fmt/format.h>

#include "lcf/propagate.hpp"

namespace corvalen::lcf {

LcfResult<LcfReader> open_lcf_reader(std::span<const std::uint8_t> bytes, std::string_view encoding_name) {
  LcfReader reader(bytes, encoding_name);
  if (!reader.encoding().recognised) {
    return std::unexpected(LcfError{LcfError::Encoding{fmt::format("unsupported encoding: {}", encoding_name)}});
  }
  return reader;
}

LcfResult<std::string> read_lcf_header(LcfReader& reader, std::string_view expected) {
  CORVALEN_ASSIGN_OR_RETURN(const auto length, reader.read_ber());
  // As a signed number, a length from 2^31 on is negative and is refused together with 0, before
  // any text is read.
  const auto signed_length = static_cast<std::int32_t>(length);
  if (signed_length <= 0) {
    return std::unexpected(LcfError{LcfError::Header{std::string(expected), {}}});
  }
  CORVALEN_ASSIGN_OR_RETURN(const auto bytes, reader.read_bytes(static_cast<std::uint64_t>(signed_length)));
  std::string header = reader.encoding().decode_bytes(bytes);
  if (header != expected) {
    return std::unexpected(LcfError{LcfError::Header{std::string(expected), std::move(header)}});
  }
  return header;
}

}  // namespace corvalen::lcf
