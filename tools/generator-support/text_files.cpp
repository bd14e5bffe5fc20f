/*
 * Carries whole files between disk and strings through byte-based helpers, passing any error text
 * up to the caller.
 */
#include "text_files.hpp"

#include <cstdint>
#include <span>

#include "lcf/propagate.hpp"
#include "support/base/file_bytes.hpp"

namespace corvalen::tools {

std::expected<std::string, std::string> read_text_file(const std::filesystem::path& file) {
  CORVALEN_ASSIGN_OR_RETURN(const auto bytes, test::read_whole_file(file));
  // The bytes are copied one for one; no newline or encoding conversion happens here.
  return std::string(bytes.begin(), bytes.end());
}

std::expected<void, std::string> write_text_file(const std::filesystem::path& file, std::string_view text) {
  return test::write_whole_file(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace corvalen::tools
