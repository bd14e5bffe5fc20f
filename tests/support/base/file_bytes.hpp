// Whole files as bytes, for tests that keep fixtures and goldens on disk.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace corvalen::test {

std::expected<std::vector<std::uint8_t>, std::string> read_whole_file(const std::filesystem::path& file);

// Creates missing folders.
std::expected<void, std::string> write_whole_file(const std::filesystem::path& file,
                                                  std::span<const std::uint8_t> bytes);

}  // namespace corvalen::test
