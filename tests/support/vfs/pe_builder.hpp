// Small Windows PE files built in memory for the executable reader's tests
// and fuzz seeds: a DOS stub pointing at the PE header, the COFF and
// optional headers, sections with the bytes a test chooses and, when asked,
// a ".rsrc" section with a resource directory (type, name and language
// levels) over the given resources.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "vfs/fs/stream.hpp"

namespace corvalen::test {

using vfs::Bytes;

// A number, or a name stored as a counted UTF-16LE text.
using PeResourceId = std::variant<std::uint32_t, std::u16string>;

struct PeResource {
  PeResourceId id;
  Bytes data;
  // The size its data entry records, when not the data's own.
  std::optional<std::uint32_t> recorded_size;
};

struct PeResourceType {
  PeResourceId id;
  std::vector<PeResource> entries;
};

struct PeSection {
  // The first 8 bytes are stored.
  std::string name;
  Bytes data;
  // 0: the data's size.
  std::uint32_t virtual_size = 0;
};

struct PeSpec {
  std::uint16_t machine = 0x14C;
  // 0x10B (PE32) or 0x20B (PE32+); where the resource directory's address
  // sits depends on it.
  std::uint16_t magic = 0x10B;
  std::vector<PeSection> sections;
  // A last section ".rsrc" holds them; none, and the file has no resource
  // directory.
  std::vector<PeResourceType> resources;
};

// Named entries come before numbered ones at each level, in the order
// given; every resource gets one language (0x409).
Bytes build_pe(const PeSpec& spec);

// A version resource with the product version (major, minor, build,
// revision) and one string table of key and value pairs.
Bytes version_resource(std::array<std::uint16_t, 4> product_version,
                       const std::vector<std::pair<std::u16string, std::u16string>>& strings);

// A device-independent bitmap without file header: a 12-byte core header
// or a 40-byte info header with its colours-used value, a palette of the
// size the header implies, and `pixel_bytes` bytes of pixels.
Bytes dib(std::uint32_t header_bytes, std::uint16_t bit_count, std::uint32_t colours_used, std::size_t pixel_bytes);

// `data` with four bytes appended that make its CRC-32 (zlib's) `crc`.
Bytes with_crc32(Bytes data, std::uint32_t crc);

}  // namespace corvalen::test
