// Reads what the engine needs from a game's Windows executable without
// ever running it: the EXFONT glyph sheet, the engine release (version
// resource, built-in image resources, section sizes), the Maniac patch
// level, and the raised limits of a few known patched builds.
//
// The file is untrusted. Every read stays inside the file's size: a byte
// that cannot be read counts as 0, a block that does not fit (or passes
// limits::kExeResourceBytes) is not read, and nothing here fails outward.
// A file that is no usable PE file for i386 or x86-64 gives architecture 0:
// no glyph sheet, engine value 0 and no limits.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lcf/engine_flags.hpp"
#include "vfs/fs/stream.hpp"

namespace corvalen::vfs {

// Limit kind to the value a patched build allows.
using PatchLimits = std::map<lcf::LimitKind, std::int32_t>;

enum class ExeArchitecture : std::uint8_t { Unusable = 0, I386 = 1, X86_64 = 2 };

// What the reader finds: the section fields when it is made, the rest once
// read_version_info ran.
struct ExeInfo {
  ExeArchitecture architecture = ExeArchitecture::Unusable;
  // The sections whose names begin "CODE", "GEEP" and "CHER"; a section's
  // size is the larger of its virtual and raw sizes. 0 when absent.
  std::uint32_t code_size = 0;
  std::uint32_t code_offset = 0;
  std::uint32_t geep_size = 0;
  std::uint32_t cher_size = 0;
  // File offset and relative virtual address of the resource directory;
  // the offset is 0 when the file has none.
  std::uint32_t resource_offset = 0;
  std::uint32_t resource_address = 0;
  // "major.minor.build.revision"; empty without a version resource.
  std::string version_text;
  // major, minor, build, revision: 16 bits each, most significant first.
  std::uint64_t product_version = 0;
  // Named entries of the resource type "XYZ" (the built-in images), when
  // that is the only named type.
  std::uint16_t xyz_count = 0;
  // The number after "Maniacs, v" in the version strings; 0 when absent.
  std::int32_t maniac_version = 0;
  // The version strings name this engine's own player.
  bool own_player = false;
};

// The glyph sheet as a complete BMP file.
struct ExFontSheet {
  Bytes bmp;
  // Set when the sheet is not the maker's stock one; only then does a game
  // need it instead of the built-in sheet.
  bool differs_from_stock = false;
};

// The CRC-32 of the stock EXFONT bitmap (the resource bytes, 8,552 of
// them), which the official run-times of both editions share byte for byte.
// Games that ship it keep the built-in sheet; only a sheet of their own
// replaces it.
inline constexpr std::uint32_t kStockExFontCrc32 = 0x86BC6C68;

struct EngineDetection {
  // An EngineFlags value: 0 (unknown), 1, 2, 5, 6, 13 or 14.
  std::uint32_t engine = 0;
  std::int32_t maniac_patch = 0;
};

class ExeReader {
 public:
  // Reads the headers and the section table; never fails.
  explicit ExeReader(std::unique_ptr<ReadStream> stream);

  const ExeInfo& info() const { return info_; }

  // The bitmap resource "EXFONT", when it is an 8-bit bitmap.
  std::optional<ExFontSheet> read_exfont();

  // Fills the version fields of info() and answers it.
  const ExeInfo& read_version_info();

  // The limits of the known patched builds; empty for any other file.
  PatchLimits detect_patches();

 private:
  // One byte, or 0 when it cannot be read.
  std::uint8_t read_u8(std::uint64_t offset);
  // Little-endian, each unreadable byte counting as 0.
  std::uint16_t read_u16(std::uint64_t offset);
  std::uint32_t read_u32(std::uint64_t offset);
  // Exactly `size` bytes, or none.
  std::optional<Bytes> read_bytes(std::uint64_t offset, std::uint64_t size);

  // The directory entries of the resource directory at `directory`, named
  // ones first; only those that lie inside the file.
  std::uint64_t entry_count(std::uint64_t directory, bool named_only);
  // Whether the name of the entry (a counted UTF-16LE text) is `name`.
  bool entry_name_is(std::uint64_t entry, std::u16string_view name);
  // The subdirectory of the root entry named by `type`.
  std::optional<std::uint64_t> find_resource_type(std::uint32_t type);
  // The data of the entry, through its language subdirectory when it has
  // one.
  std::optional<Bytes> resource_data(std::uint64_t entry);

  void read_sections(std::uint64_t table, std::uint16_t count);
  bool all_x(std::uint64_t offset);

  std::unique_ptr<ReadStream> stream_;
  std::uint64_t size_ = 0;
  ExeInfo info_;
};

// The engine variant and Maniac patch level that the version information
// and the section sizes point to.
EngineDetection detect_engine_version(const ExeInfo& info);

}  // namespace corvalen::vfs
