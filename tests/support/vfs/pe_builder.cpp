/*
 * Builds PE images in memory, along with version resources, bitmap data and data with a chosen
 * CRC-32. build_pe writes the headers, appends each section together with its table entry, and
 * adds last a resource section laid out by ResourceSection. Both write through put16 and put32,
 * which grow the buffer with zeros, so fields can be filled in any order and those never written
 * stay 0. version_resource, dib and with_crc32 work on their own and return plain bytes.
 */
#include "support/vfs/pe_builder.hpp"

#include <algorithm>

#include <zlib.h>

namespace corvalen::test {
namespace {

constexpr std::uint32_t kPeHeaderOffset = 64;
constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::uint32_t kSectionAlignment = 0x1000;
constexpr std::uint32_t kSubdirectoryBit = 0x80000000;

std::uint32_t align(std::uint64_t value, std::uint32_t to) {
  return static_cast<std::uint32_t>((value + to - 1) / to * to);
}

void put16(Bytes& out, std::size_t at, std::uint16_t value) {
  if (out.size() < at + 2) out.resize(at + 2);
  out[at] = static_cast<std::uint8_t>(value);
  out[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(Bytes& out, std::size_t at, std::uint32_t value) {
  put16(out, at, static_cast<std::uint16_t>(value));
  put16(out, at + 2, static_cast<std::uint16_t>(value >> 16));
}

void append16(Bytes& out, std::uint16_t value) { put16(out, out.size(), value); }
void append32(Bytes& out, std::uint32_t value) { put32(out, out.size(), value); }
void pad4(Bytes& out) { out.resize(align(out.size(), 4)); }

bool is_named(const PeResourceId& id) { return std::holds_alternative<std::u16string>(id); }

// Named entries first, the order given kept otherwise.
template <typename T>
std::vector<const T*> directory_order(const std::vector<T>& items) {
  std::vector<const T*> ordered;
  for (const auto& item : items) ordered.push_back(&item);
  std::stable_partition(ordered.begin(), ordered.end(), [](const T* item) { return is_named(item->id); });
  return ordered;
}

// The resource directory and its data, laid out for a section at
// `section_address`.
class ResourceSection {
 public:
  // All table sizes are summed first, so a directory can point to places not yet written. One type
  // with one entry puts the type directory at 0, its entry directory at 24, the language directory
  // at 48, the data entry at 72 and the tail at 88.
  ResourceSection(const std::vector<PeResourceType>& types, std::uint32_t section_address)
      : address_(section_address) {
    const auto ordered_types = directory_order(types);
    std::size_t entries = 0;
    for (const auto* type : ordered_types) entries += type->entries.size();
    // Directories, then data entries, then names and data.
    const std::size_t type_directories = 16 + 8 * ordered_types.size();
    std::size_t next_directory = type_directories;
    std::size_t next_language = type_directories;
    for (const auto* type : ordered_types) next_language += 16 + 8 * type->entries.size();
    std::size_t next_data_entry = next_language + 24 * entries;
    tail_ = next_data_entry + 16 * entries;

    write_directory_header(0, ordered_types);
    for (std::size_t t = 0; t < ordered_types.size(); ++t) {
      const PeResourceType& type = *ordered_types[t];
      write_entry(16 + 8 * t, type.id, kSubdirectoryBit | static_cast<std::uint32_t>(next_directory));
      const auto ordered = directory_order(type.entries);
      write_directory_header(next_directory, ordered);
      for (std::size_t e = 0; e < ordered.size(); ++e) {
        write_entry(next_directory + 16 + 8 * e, ordered[e]->id,
                    kSubdirectoryBit | static_cast<std::uint32_t>(next_language));
        // Every entry gets a directory with a single language id. The offset lacks the
        // subdirectory bit, so it leads to a data entry and not to another directory.
        put16(bytes_, next_language + 14, 1);
        put32(bytes_, next_language + 16, 0x409);
        put32(bytes_, next_language + 20, static_cast<std::uint32_t>(next_data_entry));
        const std::size_t data = append_tail(ordered[e]->data);
        // A data entry holds an address in the image, so the section address is added; the
        // directory offsets count from the section's start.
        put32(bytes_, next_data_entry, address_ + static_cast<std::uint32_t>(data));
        put32(bytes_, next_data_entry + 4,
              ordered[e]->recorded_size.value_or(static_cast<std::uint32_t>(ordered[e]->data.size())));
        next_language += 24;
        next_data_entry += 16;
      }
      next_directory += 16 + 8 * ordered.size();
    }
  }

  const Bytes& bytes() const { return bytes_; }

 private:
  template <typename T>
  void write_directory_header(std::size_t at, const std::vector<const T*>& items) {
    const auto named = std::count_if(items.begin(), items.end(), [](const T* item) { return is_named(item->id); });
    put16(bytes_, at + 12, static_cast<std::uint16_t>(named));
    put16(bytes_, at + 14, static_cast<std::uint16_t>(items.size() - static_cast<std::size_t>(named)));
  }

  void write_entry(std::size_t at, const PeResourceId& id, std::uint32_t offset) {
    if (const auto* name = std::get_if<std::u16string>(&id)) {
      Bytes text;
      // A name is its length in UTF-16 units followed by the units, with no terminator. The high
      // bit set below marks the offset as a name's.
      append16(text, static_cast<std::uint16_t>(name->size()));
      for (const char16_t c : *name) append16(text, c);
      put32(bytes_, at, kSubdirectoryBit | static_cast<std::uint32_t>(append_tail(text)));
    } else {
      put32(bytes_, at, std::get<std::uint32_t>(id));
    }
    put32(bytes_, at + 4, offset);
  }

  // Places bytes after the directories; answers their offset.
  std::size_t append_tail(const Bytes& data) {
    const std::size_t at = tail_;
    if (bytes_.size() < at + data.size()) bytes_.resize(at + data.size());
    std::copy(data.begin(), data.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
    tail_ = align(at + data.size(), 4);
    return at;
  }

  std::uint32_t address_;
  std::size_t tail_ = 0;
  Bytes bytes_;
};

// One block of a version resource: length, value length, type, key, value
// and children, each part aligned to 4 bytes.
Bytes version_block(std::u16string_view key, const Bytes& value, bool text, const std::vector<Bytes>& children) {
  // Six bytes are reserved for the three fields that are filled in at the end, once the sizes are
  // known.
  Bytes block(6);
  for (const char16_t c : key) append16(block, c);
  append16(block, 0);
  pad4(block);
  block.insert(block.end(), value.begin(), value.end());
  for (const auto& child : children) {
    // Padding goes in before a child, so the block's length never counts padding after its last
    // child.
    pad4(block);
    block.insert(block.end(), child.begin(), child.end());
  }
  put16(block, 0, static_cast<std::uint16_t>(block.size()));
  // Text values count in UTF-16 units, terminator included, and binary ones in bytes: "1.0" takes
  // 8 bytes and records 4.
  put16(block, 2, static_cast<std::uint16_t>(text ? value.size() / 2 : value.size()));
  put16(block, 4, text ? 1 : 0);
  return block;
}

Bytes utf16_text(std::u16string_view text) {
  Bytes bytes;
  for (const char16_t c : text) append16(bytes, c);
  append16(bytes, 0);
  return bytes;
}

}  // namespace

Bytes build_pe(const PeSpec& spec) {
  const bool has_resources = !spec.resources.empty();
  const std::size_t section_count = spec.sections.size() + (has_resources ? 1 : 0);
  // The optional header's size moves the section table. With magic 0x20B and one section the table
  // runs from 64 + 24 + 240 = 328 to 368, and the headers are padded to 512.
  const std::uint16_t optional_size = spec.magic == 0x20B ? 240 : 224;
  const std::uint32_t section_table = kPeHeaderOffset + 24 + optional_size;
  const std::uint32_t headers_end = align(section_table + 40 * section_count, kFileAlignment);

  Bytes file = {'M', 'Z'};
  put32(file, 0x3C, kPeHeaderOffset);
  put32(file, kPeHeaderOffset, 0x00004550);  // "PE\0\0"
  put16(file, kPeHeaderOffset + 4, spec.machine);
  put16(file, kPeHeaderOffset + 6, static_cast<std::uint16_t>(section_count));
  put16(file, kPeHeaderOffset + 20, optional_size);
  put16(file, kPeHeaderOffset + 22, 0x0102);
  const std::uint32_t optional_header = kPeHeaderOffset + 24;
  put16(file, optional_header, spec.magic);
  // Has to precede the first add_section, which writes names straight into the table and takes the
  // file's end as an aligned data offset.
  file.resize(headers_end);

  std::uint32_t next_address = kSectionAlignment;
  const auto add_section = [&](std::size_t index, const std::string& name, const Bytes& data,
                               std::uint32_t virtual_size) {
    const std::size_t header = section_table + 40 * index;
    for (std::size_t i = 0; i < std::min<std::size_t>(name.size(), 8); ++i)
      file[header + i] = static_cast<std::uint8_t>(name[i]);
    const std::uint32_t raw_offset = static_cast<std::uint32_t>(file.size());
    const std::uint32_t size = virtual_size == 0 ? static_cast<std::uint32_t>(data.size()) : virtual_size;
    put32(file, header + 8, size);
    put32(file, header + 12, next_address);
    put32(file, header + 16, static_cast<std::uint32_t>(data.size()));
    put32(file, header + 20, raw_offset);
    file.insert(file.end(), data.begin(), data.end());
    file.resize(align(file.size(), kFileAlignment));
    // Steps by the larger of virtual and data size, and by at least one byte, so even an empty
    // section gets its own 0x1000 and no two overlap.
    next_address += align(std::max<std::size_t>({size, data.size(), 1}), kSectionAlignment);
  };
  for (std::size_t i = 0; i < spec.sections.size(); ++i)
    add_section(i, spec.sections[i].name, spec.sections[i].data, spec.sections[i].virtual_size);
  if (has_resources) {
    // ResourceSection writes this address into its data entries, so it has to be the one
    // add_section is about to give the section.
    const std::uint32_t address = next_address;
    const ResourceSection resources(spec.resources, address);
    // With magic 0x20B the data directories begin 16 bytes later, which shifts both the address
    // and the size field.
    put32(file, optional_header + (spec.magic == 0x20B ? 128 : 112), address);
    put32(file, optional_header + (spec.magic == 0x20B ? 132 : 116),
          static_cast<std::uint32_t>(resources.bytes().size()));
    add_section(spec.sections.size(), ".rsrc", resources.bytes(), 0);
  }
  return file;
}

Bytes version_resource(std::array<std::uint16_t, 4> product_version,
                       const std::vector<std::pair<std::u16string, std::u16string>>& strings) {
  Bytes fixed;
  append32(fixed, 0xFEEF04BD);
  append32(fixed, 0x00010000);
  const std::uint32_t high = (std::uint32_t{product_version[0]} << 16) | product_version[1];
  const std::uint32_t low = (std::uint32_t{product_version[2]} << 16) | product_version[3];
  // The same version goes in twice, as file and as product version; 1, 2, 3, 4 gives 0x00010002
  // and 0x00030004.
  for (int i = 0; i < 2; ++i) {
    append32(fixed, high);
    append32(fixed, low);
  }
  fixed.resize(52);
  std::vector<Bytes> entries;
  for (const auto& [key, value] : strings) entries.push_back(version_block(key, utf16_text(value), true, {}));
  // Built from the inside out, since a block's length covers its children.
  const Bytes table = version_block(u"040904b0", {}, true, entries);
  const Bytes string_info = version_block(u"StringFileInfo", {}, true, {table});
  return version_block(u"VS_VERSION_INFO", fixed, false, {string_info});
}

Bytes dib(std::uint32_t header_bytes, std::uint16_t bit_count, std::uint32_t colours_used, std::size_t pixel_bytes) {
  Bytes bytes;
  append32(bytes, header_bytes);
  if (header_bytes == 12) {
    append16(bytes, 156);
    append16(bytes, 48);
    append16(bytes, 1);
    append16(bytes, bit_count);
    bytes.resize(bytes.size() + (std::size_t{1} << bit_count) * 3, 0x40);
  } else {
    append32(bytes, 156);
    append32(bytes, 48);
    append16(bytes, 1);
    append16(bytes, bit_count);
    // Zeros the fields in between, so that the colour count lands at offset 32.
    bytes.resize(32);
    append32(bytes, colours_used);
    bytes.resize(header_bytes);
    // A colour count of 0 means a full palette up to 8 bits and none above: 8 bits give 256
    // entries of 4 bytes.
    const std::size_t colours = colours_used != 0 ? colours_used : bit_count <= 8 ? std::size_t{1} << bit_count : 0;
    bytes.resize(bytes.size() + colours * 4, 0x40);
  }
  for (std::size_t i = 0; i < pixel_bytes; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
  return bytes;
}

// The result is four bytes longer than the data passed in. The CRC value is the complement of the
// register, hence the inversions.
Bytes with_crc32(Bytes data, std::uint32_t crc) {
  // CRC-32 is linear: four bytes can steer its register anywhere. Walk
  // back from the wanted register to the four table indices that reach
  // it, then choose the bytes that select those indices.
  std::array<std::uint32_t, 256> table{};
  // The 256 table values all differ in their top byte, so that byte alone identifies the index.
  std::array<std::uint8_t, 256> index_of_top{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t value = i;
    for (int bit = 0; bit < 8; ++bit) value = (value & 1) != 0 ? (value >> 1) ^ 0xEDB88320 : value >> 1;
    table[i] = value;
    index_of_top[value >> 24] = static_cast<std::uint8_t>(i);
  }
  std::array<std::uint8_t, 4> indices{};
  std::uint32_t wanted = ~crc;
  for (int k = 3; k >= 0; --k) {
    indices[k] = index_of_top[wanted >> 24];
    // Undoes one step: the older register's upper bytes come back, and its unknown low byte is
    // left 0. Only the top byte is looked up each time, so the unknown bytes are never used within
    // four steps.
    wanted = (wanted ^ table[indices[k]]) << 8;
  }
  std::uint32_t reg = ~static_cast<std::uint32_t>(crc32_z(0, data.data(), data.size()));
  for (const std::uint8_t index : indices) {
    // A CRC step picks the index (reg ^ byte) & 0xFF, so this byte makes it pick the wanted one.
    // After four steps the starting register is shifted out entirely.
    const auto byte = static_cast<std::uint8_t>((reg ^ index) & 0xFF);
    data.push_back(byte);
    reg = (reg >> 8) ^ table[index];
  }
  return data;
}

}  // namespace corvalen::test
