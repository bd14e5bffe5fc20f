/*
 * Reads and writes whole files in binary mode, returning failures as messages that name the path
 * instead of throwing for stream errors.
 */
#include "support/base/file_bytes.hpp"

#include <fstream>
#include <iterator>

namespace corvalen::test {

std::expected<std::vector<std::uint8_t>, std::string> read_whole_file(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::unexpected("cannot open " + file.string());
  // The extra parentheses keep this from being parsed as a function declaration. An empty file
  // gives an empty vector.
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::unexpected("cannot read " + file.string());
  return bytes;
}

std::expected<void, std::string> write_whole_file(const std::filesystem::path& file,
                                                  std::span<const std::uint8_t> bytes) {
  std::error_code error;
  // A bare file name has no parent to create; a directory that already exists is no error.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), error);
  if (error) return std::unexpected("cannot create " + file.parent_path().string() + ": " + error.message());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes buffered bytes, so the check below covers opening, writing and the final
  // flush.
  out.close();
  if (!out) return std::unexpected("cannot write " + file.string());
  return {};
}

}  // namespace corvalen::test
