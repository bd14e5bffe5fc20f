// Small ZIP and TAR archives built in memory, so the archive tests and
// fuzz seeds never depend on files from other tools. Each writer puts down
// exactly what the entry describes, including the damage a test wants.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vfs/fs/stream.hpp"

namespace corvalen::test {

using vfs::Bytes;

Bytes bytes_of(std::string_view text);

// Raw deflate (no zlib header), as ZIP stores it.
Bytes deflate_raw(const Bytes& data);

struct ZipEntrySpec {
  // Stored as given, undecoded.
  Bytes name;
  // Uncompressed; compressed here when the method is 8.
  Bytes data;
  // 0 stored, 8 deflate; any other method stores the data as it is.
  std::uint16_t method = 0;
  // Bit 0 marks the entry as encrypted.
  std::uint16_t flags = 0;
  // The recorded CRC-32 and uncompressed size, when not the data's own.
  std::optional<std::uint32_t> crc32;
  std::optional<std::uint64_t> recorded_size;
  // Sizes and offset through the ZIP64 extra field.
  bool zip64 = false;
  // Further extra-field records, appended as they are.
  Bytes extra;
};

ZipEntrySpec zip_file(std::string_view name, std::string_view data, std::uint16_t method = 0);
ZipEntrySpec zip_directory(std::string_view name);

// Local headers and data, the central directory, and the end record,
// preceded by the ZIP64 end record and locator when `zip64_end` is set.
Bytes write_zip(const std::vector<ZipEntrySpec>& entries, bool zip64_end = false);

struct TarEntrySpec {
  std::string name;
  std::string prefix;
  // '0' file, '5' folder, '\0' old-style file, or any other type byte.
  char type = '0';
  std::string data;
  // The size field as written; the data's length in octal when absent.
  std::optional<std::string> size_field;
  std::string magic = "ustar";
};

TarEntrySpec tar_file(std::string name, std::string data);
TarEntrySpec tar_directory(std::string name);

// A header block per entry, each followed by its data padded with zeros
// to whole blocks, then `end_blocks` zero blocks.
Bytes write_tar(const std::vector<TarEntrySpec>& entries, int end_blocks = 2);

inline constexpr std::size_t kTarBlock = 512;

}  // namespace corvalen::test
