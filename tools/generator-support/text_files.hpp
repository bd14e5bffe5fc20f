// Whole-file reads and writes for the generators.
#pragma once

#include <expected>
#include <string>
#include <string_view>

namespace corvalen::tools {

// Reads a whole file.
std::expected<std::string, std::string> read_text_file(const std::string& path);

// Writes a whole file, replacing it.
std::expected<void, std::string> write_text_file(const std::string& path, std::string_view text);

}  // namespace corvalen::tools
