/*
 * Reads a Windows executable's headers, sections and resource tree from a seekable stream, to tell
 * which engine build it is, to extract its EXFONT bitmap and to find patched limits. The
 * constructor fills info_ with the architecture, the section sizes and the file offsets of code
 * and resources, and the later methods start from those offsets. read_version_info adds the
 * version data, so it has to run before its result goes to detect_engine_version, which works on
 * the collected facts alone. Small reads outside the file yield 0 instead of an error, and the
 * checks are written with that in mind.
 */
#include "vfs/discovery/exe_reader.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <limits>
#include <span>

#include <fmt/format.h>
#include <zlib.h>

#include "lcf/text/encoding.hpp"
#include "lcf/limits.hpp"
#include "lcf/text/unicode.hpp"
#include "vfs/archive/archive_io.hpp"

namespace corvalen::vfs {
namespace {

using lcf::LimitKind;

constexpr std::uint64_t kHeaderOffsetField = 0x3C;
constexpr std::uint16_t kMachineI386 = 0x14C;
constexpr std::uint16_t kMachineX86_64 = 0x8664;
constexpr std::uint16_t kMagicPe32 = 0x10B;
constexpr std::uint16_t kMagicPe32Plus = 0x20B;
constexpr std::uint64_t kSectionHeaderBytes = 40;
// The run-time's executables have fewer; later sections are not walked.
constexpr std::uint16_t kMaxSections = 11;

// A resource directory is a 16-byte header followed by 8-byte entries, each a name or id field and
// then an offset field.
constexpr std::uint64_t kDirectoryHeaderBytes = 16;
constexpr std::uint64_t kDirectoryEntryBytes = 8;
// In an entry's first field this bit marks an offset to a name instead of an id; in its second
// field it marks a subdirectory instead of a data entry.
constexpr std::uint32_t kSubdirectoryBit = 0x80000000;
constexpr std::uint32_t kResourceBitmap = 2;
constexpr std::uint32_t kResourceVersion = 16;

// 0xFEEF04BD, little-endian: the signature of the fixed file information.
constexpr std::array<std::uint8_t, 4> kFixedFileInfoSignature = {0xBD, 0x04, 0xEF, 0xFE};
// Six UTF-16 characters.
constexpr std::size_t kManiacVersionBytes = 12;

constexpr std::uint32_t kBmpFileHeaderBytes = 14;
constexpr std::uint32_t kCoreHeaderBytes = 12;
// The colour count, the last header field read here, occupies bytes 32 to 35.
constexpr std::size_t kInfoHeaderMinimum = 36;

// Packs four characters in the order read_u32 loads them, so "CODE" becomes 0x45444F43. The name
// must have at least four characters; a section name is compared by its first four alone.
constexpr std::uint32_t section_tag(std::string_view name) {
  return static_cast<std::uint32_t>(name[0]) | (static_cast<std::uint32_t>(name[1]) << 8) |
         (static_cast<std::uint32_t>(name[2]) << 16) | (static_cast<std::uint32_t>(name[3]) << 24);
}

std::uint32_t saturating_u32(std::uint64_t value) {
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::uint32_t>::max()));
}

// The bytes of an ASCII text stored as UTF-16LE.
Bytes utf16le(std::string_view text) {
  Bytes bytes;
  for (const char c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c));
    bytes.push_back(0);
  }
  return bytes;
}

// The offset of the first occurrence of `needle` at or after `from`.
std::optional<std::size_t> find_bytes(std::span<const std::uint8_t> data, std::span<const std::uint8_t> needle,
                                      std::size_t from = 0) {
  if (from > data.size()) return std::nullopt;
  const auto found = std::search(data.begin() + static_cast<std::ptrdiff_t>(from), data.end(), needle.begin(),
                                 needle.end());
  if (found == data.end()) return std::nullopt;
  return static_cast<std::size_t>(found - data.begin());
}

// Zero bytes dropped, every other byte one Latin-1 character: reads ASCII
// digits stored as UTF-16.
std::string latin1_text_from_bytes(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes)
    if (byte != 0) lcf::append_utf8(text, byte);
  return text;
}

std::optional<std::int32_t> parse_i32(std::string_view text) {
  // from_chars accepts a minus sign but no plus sign. The whole text must then be a number in
  // range: "12a" gives none.
  if (text.starts_with('+')) text.remove_prefix(1);
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The version-string checks, from "StringFileInfo" to the end of the data.
void read_version_strings(std::span<const std::uint8_t> data, ExeInfo& info) {
  const auto strings = find_bytes(data, utf16le("StringFileInfo"));
  if (!strings) return;
  const auto rest = data.subspan(*strings);
  const std::string own_player_name = fmt::format("{} Player", lcf::kEngineFamilyName);
  // The player's own name settles the matter, so the search for a Maniacs version is skipped.
  if (find_bytes(rest, utf16le("CORVALEN")) || find_bytes(rest, utf16le(own_player_name))) {
    info.own_player = true;
    return;
  }
  const Bytes maniac = utf16le("Maniacs, v");
  const auto found = find_bytes(rest, maniac);
  // All 12 bytes after the marker must be present, or the subspan below would run past the data.
  // Text that does not parse leaves maniac_version unchanged.
  if (!found || rest.size() - *found - maniac.size() < kManiacVersionBytes) return;
  const std::string text = latin1_text_from_bytes(rest.subspan(*found + maniac.size(), kManiacVersionBytes));
  if (const auto version = parse_i32(lcf::trim_white_space(text))) info.maniac_version = *version;
}

// The fixed file information: the product version after its signature.
void read_fixed_file_info(std::span<const std::uint8_t> data, ExeInfo& info) {
  const auto found = find_bytes(data, kFixedFileInfoSignature);
  // The two version words must lie inside the data.
  if (!found || data.size() - *found < 24) return;
  const std::uint32_t high = load_le32(data, *found + 16);
  const std::uint32_t low = load_le32(data, *found + 20);
  info.product_version = (static_cast<std::uint64_t>(high) << 32) | low;
  info.version_text = fmt::format("{}.{}.{}.{}", high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF);
}

void put_le32(Bytes& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A device-independent bitmap (no file header) as a BMP file; none unless
// it is an 8-bit bitmap whose pixels start inside it.
std::optional<Bytes> bmp_file_from_dib(std::span<const std::uint8_t> dib) {
  if (dib.size() < kCoreHeaderBytes) return std::nullopt;
  const std::uint32_t header_bytes = load_le32(dib, 0);
  std::uint16_t bit_count = 0;
  std::uint64_t palette_bytes = 0;
  // The 12-byte core header has 3-byte palette entries and no colour count, so the palette size
  // follows from the bit depth: 256 * 3 = 768 bytes at 8 bits. Longer headers use 4-byte entries.
  // The test for less than 32 bounds the shift, as the depth comes from the file and is not
  // checked until later.
  if (header_bytes == kCoreHeaderBytes) {
    bit_count = load_le16(dib, 10);
    palette_bytes = bit_count < 32 ? (std::uint64_t{1} << bit_count) * 3 : 0;
  } else {
    if (dib.size() < kInfoHeaderMinimum) return std::nullopt;
    bit_count = load_le16(dib, 14);
    std::uint64_t colours = std::min<std::uint32_t>(load_le32(dib, 32), 256);
    // A stored count of 0 means the full palette for the depth, so an 8-bit bitmap gets 256
    // colours, or 1024 bytes.
    if (colours == 0) colours = bit_count == 4 ? 16 : bit_count == 8 ? 256 : 0;
    palette_bytes = colours * 4;
  }
  if (bit_count != 8) return std::nullopt;
  // A header or palette that runs past the bitmap's bytes would give a
  // file whose pixels start beyond its end.
  if (header_bytes + palette_bytes > dib.size()) return std::nullopt;
  Bytes file = {'B', 'M'};
  put_le32(file, static_cast<std::uint32_t>(dib.size() + kBmpFileHeaderBytes));
  // These four bytes fill the reserved fields of the BMP file header.
  file.insert(file.end(), {'E', 'x', 'F', 'n'});
  // The pixel offset counts from the start of the new file: a 40-byte header with 256 colours
  // gives 14 + 40 + 1024 = 1078.
  put_le32(file, static_cast<std::uint32_t>(kBmpFileHeaderBytes + header_bytes + palette_bytes));
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

// Limit tables of the patched builds; a later table overrides an earlier.
const PatchLimits& limits_table_a() {
  static const PatchLimits table = {
      {LimitKind::VariableMin, -999'999'999}, {LimitKind::VariableMax, 999'999'999},
      {LimitKind::ActorMaxHp, 99'999},           {LimitKind::ActorMaxSp, 9'999},
      {LimitKind::BaseParameter, 9'999},             {LimitKind::Damage, 99'999},
      {LimitKind::Gold, 9'999'999},
  };
  return table;
}

const PatchLimits& limits_table_b() {
  static const PatchLimits table = {
      {LimitKind::ActorMaxHp, 9'999'999},
      {LimitKind::ActorMaxSp, 9'999'999},
      {LimitKind::BaseParameter, 999'999},
      {LimitKind::BattleParameter, 999'999},
  };
  return table;
}

void insert_patch_limits(PatchLimits& limits, const PatchLimits& table) {
  // With table A inserted before table B, ActorMaxHp goes from 99,999 to 9,999,999, while Gold,
  // which B lacks, stays at 9,999,999.
  for (const auto& [kind, value] : table) limits[kind] = value;
}

}  // namespace

ExeReader::ExeReader(std::unique_ptr<ReadStream> stream) : stream_(std::move(stream)) {
  // The length must be known before the first read, because read_u8 returns 0 for offsets at or
  // past size_.
  if (const auto length = stream_length(*stream_)) size_ = *length;
  const std::uint64_t pe = read_u32(kHeaderOffsetField);
  const std::uint16_t machine = read_u16(pe + 4);
  if (machine != kMachineI386 && machine != kMachineX86_64) return;
  // The 4-byte signature and the 20-byte file header come before the optional header.
  const std::uint64_t optional_header = pe + 24;
  const std::uint16_t magic = read_u16(optional_header);
  if (magic != kMagicPe32 && magic != kMagicPe32Plus) return;
  info_.architecture = machine == kMachineI386 ? ExeArchitecture::I386 : ExeArchitecture::X86_64;
  // The data directories begin at byte 96 of a PE32 optional header and at 112 in PE32+. The
  // resource directory is the third 8-byte entry, hence 16 bytes further on.
  info_.resource_address = read_u32(optional_header + (magic == kMagicPe32 ? 112 : 128));
  const std::uint16_t sections = read_u16(pe + 6);
  // The section table follows the optional header, whose length is stored at pe + 20.
  if (sections != 0 && info_.resource_address != 0) read_sections(optional_header + read_u16(pe + 20), sections);
}

void ExeReader::read_sections(std::uint64_t table, std::uint16_t count) {
  bool resource_found = false;
  for (std::uint16_t index = 0; index < std::min(count, kMaxSections); ++index) {
    const std::uint64_t header = table + index * kSectionHeaderBytes;
    const std::uint32_t tag = read_u32(header);
    const std::uint32_t virtual_size = read_u32(header + 8);
    const std::uint32_t virtual_address = read_u32(header + 12);
    const std::uint32_t raw_size = read_u32(header + 16);
    const std::uint32_t raw_offset = read_u32(header + 20);
    const std::uint32_t size = std::max(virtual_size, raw_size);
    if (tag == section_tag("CODE")) {
      info_.code_size = size;
      info_.code_offset = raw_offset;
    } else if (tag == section_tag("GEEP")) {
      info_.geep_size = size;
    } else if (tag == section_tag("CHER")) {
      info_.cher_size = size;
    }
    const std::uint32_t end = saturating_u32(std::uint64_t{virtual_address} + size);
    // Turns the resource address into a file offset using the first section that contains it; the
    // end is exclusive. With a section at address 0x4000 and raw offset 0x2000, resource address
    // 0x5000 gives file offset 0x3000.
    if (!resource_found && info_.resource_address >= virtual_address && info_.resource_address < end) {
      resource_found = true;
      info_.resource_offset =
          saturating_u32(std::uint64_t{info_.resource_address} - virtual_address + raw_offset);
    }
  }
}

// Gives 0 past the end or on a failed read, which callers cannot tell from a stored 0. It seeks
// for each byte, so the wider reads do not depend on the stream's position or on evaluation order.
std::uint8_t ExeReader::read_u8(std::uint64_t offset) {
  if (offset >= size_) return 0;
  std::uint8_t byte = 0;
  if (!stream_->seek(static_cast<std::int64_t>(offset), SeekFrom::Start)) return 0;
  const auto count = stream_->read({&byte, 1});
  return count && *count == 1 ? byte : 0;
}

std::uint16_t ExeReader::read_u16(std::uint64_t offset) {
  return static_cast<std::uint16_t>(read_u8(offset) | (read_u8(offset + 1) << 8));
}

std::uint32_t ExeReader::read_u32(std::uint64_t offset) {
  return read_u16(offset) | (static_cast<std::uint32_t>(read_u16(offset + 2)) << 16);
}

std::optional<Bytes> ExeReader::read_bytes(std::uint64_t offset, std::uint64_t size) {
  // Testing the offset first keeps size_ - offset from wrapping, and the size cap applies before
  // the buffer is allocated.
  if (offset > size_ || size > size_ - offset || size > limits::kExeResourceBytes) return std::nullopt;
  if (!stream_->seek(static_cast<std::int64_t>(offset), SeekFrom::Start)) return std::nullopt;
  Bytes bytes(static_cast<std::size_t>(size));
  const auto count = read_fully(*stream_, bytes);
  if (!count || *count != bytes.size()) return std::nullopt;
  return bytes;
}

// Named entries precede those with ids, so named_only selects a leading run. The stored count is
// cut to what the file can hold: in a 1000-byte file, a directory at 900 has its first entry at
// 916 and room for 84 / 8 = 10.
std::uint64_t ExeReader::entry_count(std::uint64_t directory, bool named_only) {
  const std::uint64_t count = read_u16(directory + 12) + (named_only ? 0 : read_u16(directory + 14));
  const std::uint64_t first = directory + kDirectoryHeaderBytes;
  if (first >= size_) return 0;
  return std::min(count, (size_ - first) / kDirectoryEntryBytes);
}

bool ExeReader::entry_name_is(std::uint64_t entry, std::u16string_view name) {
  // Names are stored as a 16-bit length and then UTF-16 characters, at an offset from the start of
  // the resources. The caller must know that the entry has a name and not an id. The match is
  // exact, including letter case.
  const std::uint64_t text = std::uint64_t{info_.resource_offset} + (read_u32(entry) & ~kSubdirectoryBit);
  if (read_u16(text) != name.size()) return false;
  for (std::size_t index = 0; index < name.size(); ++index)
    if (read_u16(text + 2 + 2 * index) != name[index]) return false;
  return true;
}

std::optional<std::uint64_t> ExeReader::find_resource_type(std::uint32_t type) {
  if (info_.resource_offset == 0) return std::nullopt;
  const std::uint64_t root = info_.resource_offset;
  const std::uint64_t count = entry_count(root, false);
  for (std::uint64_t index = 0; index < count; ++index) {
    const std::uint64_t entry = root + kDirectoryHeaderBytes + index * kDirectoryEntryBytes;
    // Offsets in the tree count from its root, so the root is added back; the result is the file
    // offset of the type's own directory.
    if (read_u32(entry) == type) return root + (read_u32(entry + 4) & ~kSubdirectoryBit);
  }
  return std::nullopt;
}

std::optional<Bytes> ExeReader::resource_data(std::uint64_t entry) {
  std::uint32_t field = read_u32(entry + 4);
  // A subdirectory here lists languages, and its first entry is taken whichever language that is.
  // With the bit clear, the field already points to the data entry.
  if ((field & kSubdirectoryBit) != 0) {
    const std::uint64_t languages = std::uint64_t{info_.resource_offset} + (field & ~kSubdirectoryBit);
    field = read_u32(languages + kDirectoryHeaderBytes + 4);
  }
  const std::uint64_t data_entry = std::uint64_t{info_.resource_offset} + field;
  // The data entry holds a memory address, not a tree offset. With resources at address 0x5000 and
  // file offset 0x3000, data at 0x5100 is read from 0x3100. Signed arithmetic lets an address too
  // far below the resources show up as negative.
  const std::int64_t offset = std::int64_t{read_u32(data_entry)} + info_.resource_offset - info_.resource_address;
  if (offset < 0) return std::nullopt;
  return read_bytes(static_cast<std::uint64_t>(offset), read_u32(data_entry + 4));
}

std::optional<ExFontSheet> ExeReader::read_exfont() {
  const auto bitmaps = find_resource_type(kResourceBitmap);
  if (!bitmaps) return std::nullopt;
  const std::uint64_t count = entry_count(*bitmaps, true);
  for (std::uint64_t index = 0; index < count; ++index) {
    const std::uint64_t entry = *bitmaps + kDirectoryHeaderBytes + index * kDirectoryEntryBytes;
    if ((read_u32(entry) & kSubdirectoryBit) == 0 || !entry_name_is(entry, u"EXFONT")) continue;
    const auto dib = resource_data(entry);
    if (!dib) return std::nullopt;
    auto bmp = bmp_file_from_dib(*dib);
    if (!bmp) return std::nullopt;
    // The checksum covers the bitmap as stored in the resource, without the file header added
    // above, since that is what the stock value is compared with.
    const std::uint32_t crc = static_cast<std::uint32_t>(crc32_z(0, dib->data(), dib->size()));
    return ExFontSheet{std::move(*bmp), crc != kStockExFontCrc32};
  }
  return std::nullopt;
}

const ExeInfo& ExeReader::read_version_info() {
  const std::uint64_t root = info_.resource_offset;
  const std::uint64_t first = root + kDirectoryHeaderBytes;
  // The count is taken when the root has exactly one named type and it is "XYZ". Being named, that
  // entry comes first, and the count is the number of named resources in its directory.
  if (root != 0 && read_u16(root + 12) == 1 && entry_name_is(first, u"XYZ"))
    info_.xyz_count = read_u16(root + (read_u32(first + 4) & ~kSubdirectoryBit) + 12);

  const auto versions = find_resource_type(kResourceVersion);
  if (!versions) return info_;
  const std::uint64_t count = entry_count(*versions, false);
  for (std::uint64_t index = 0; index < count; ++index) {
    const std::uint64_t entry = *versions + kDirectoryHeaderBytes + index * kDirectoryEntryBytes;
    // The first entry with id 1 ends the search, even if its data cannot be read.
    if (read_u32(entry) != 1) continue;
    if (const auto data = resource_data(entry)) {
      read_fixed_file_info(*data, info_);
      read_version_strings(*data, info_);
    }
    break;
  }
  return info_;
}

bool ExeReader::all_x(std::uint64_t offset) {
  // A position past the end of the file reads as 0, so it counts as no match.
  for (std::uint64_t at = offset; at < offset + 3; ++at)
    if (read_u8(info_.code_offset + at) != 'X') return false;
  return true;
}

PatchLimits ExeReader::detect_patches() {
  PatchLimits limits;
  // The code size picks the build, and each marker offset below, relative to the start of the code
  // section, belongs to that build alone. An unlisted size gives no limits.
  switch (info_.code_size) {
    case 0x9CC00:
      if (all_x(514'726)) insert_patch_limits(limits, limits_table_b());
      break;
    case 0xC8E00: {
      constexpr std::string_view kMarker = "NoTitolo";
      bool marked = true;
      for (std::size_t index = 0; index < kMarker.size(); ++index)
        marked = marked && read_u8(std::uint64_t{info_.code_offset} + 584'672 + index) ==
                               static_cast<std::uint8_t>(kMarker[index]);
      // Table A goes in before table B, so B's values win for the limits both contain when both
      // markers are present.
      if (marked) insert_patch_limits(limits, limits_table_a());
      if (all_x(643'705)) insert_patch_limits(limits, limits_table_b());
      break;
    }
    case 0xC9000:
      if (all_x(640'429)) insert_patch_limits(limits, limits_table_b());
      break;
    default:
      break;
  }
  return limits;
}

EngineDetection detect_engine_version(const ExeInfo& info) {
  const std::int32_t maniac = info.maniac_version;
  if (info.own_player || info.architecture == ExeArchitecture::Unusable) return {0, maniac};
  // Without fixed version information, the XYZ count and code size decide: with one XYZ resource,
  // 0xB0000 gives 5, 0xC0000 gives 2 and 0xC8E00 gives 6.
  if (info.version_text.empty()) {
    if (info.xyz_count == 1) {
      if (info.code_size <= 0xB0000) return {5, maniac};
      return {info.code_size < 0xC7400 ? 2u : 6u, maniac};
    }
    return {info.xyz_count == 3 ? 1u : 0u, maniac};
  }
  // Only the low 8 bits of each number count.
  const auto part = [&](int shift) { return static_cast<std::uint8_t>(info.product_version >> shift); };
  const std::uint8_t major = part(48);
  const std::uint8_t minor = part(32);
  const std::uint8_t build = part(16);
  const std::uint8_t revision = part(0);
  if (info.xyz_count == 0) {
    if (major == 1 && minor == 1 && build == 2 && revision == 1 && info.code_size == 0 && info.cher_size == 0)
      return {14, maniac == 0 ? 1 : maniac};
    return {0, maniac};
  }
  if (info.xyz_count != 1 || major != 1) return {0, maniac};
  switch (minor) {
    case 0:
      // 1.0.4 gives 2 and 1.0.5 gives 6.
      return {build < 5 ? 2u : 6u, maniac};
    case 1:
      // With no version string found, a nonzero GEEP size or a CHER size of at least 0x10001 sets
      // the Maniacs version to 1. A version that was read goes through unchanged below.
      if (maniac == 0 && build == 2 && revision == 1)
        return {14, info.geep_size != 0 || info.cher_size >= 0x10001 ? 1 : 0};
      return {14, maniac};
    case 6:
      return {13, maniac};
    default:
      return {0, maniac};
  }
}

}  // namespace corvalen::vfs
