#include "text_files.hpp"

#include <cstdint>
#include <span>

#include "support/file_bytes.hpp"

namespace corvalen::tools {

std::expected<std::string, std::string> read_text_file(const std::filesystem::path& file) {
  auto bytes = test::read_whole_file(file);
  if (!bytes) return std::unexpected(bytes.error());
  return std::string(bytes->begin(), bytes->end());
}

std::expected<void, std::string> write_text_file(const std::filesystem::path& file, std::string_view text) {
  return test::write_whole_file(file, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

}  // namespace corvalen::tools
