// Whole files as text for the generators, over the tests' file helpers.
#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace corvalen::tools {

std::expected<std::string, std::string> read_text_file(const std::filesystem::path& file);

// Replaces the file, creating missing folders.
std::expected<void, std::string> write_text_file(const std::filesystem::path& file, std::string_view text);

}  // namespace corvalen::tools
