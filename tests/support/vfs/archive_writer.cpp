/*
 * Builds zip and tar archives in memory, with optional entry fields that replace computed ones, so
 * tests can record values that disagree with the data. write_zip writes a local header and data
 * per entry, keeps the crc, size and offset in Written, then repeats them in the central directory
 * and closes with the end records. write_tar needs no second pass: each header is followed by its
 * padded data.
 */
#include "support/vfs/archive_writer.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>

namespace corvalen::test {
namespace {

// Lowest byte first, keeping the low 16 bits: 0x1234 is written as 34 12.
void put16(Bytes& out, std::uint64_t value) {
  for (int i = 0; i < 2; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void put32(Bytes& out, std::uint64_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void put64(Bytes& out, std::uint64_t value) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
void append(Bytes& out, const Bytes& bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// A 32-bit zip field with all bits set tells the reader to take the value from the zip64 data
// instead.
constexpr std::uint32_t kMarker = 0xFFFFFFFF;

struct Written {
  Bytes packed;
  std::uint32_t crc;
  std::uint64_t size;
  std::uint64_t offset;
};

Bytes zip64_extra(std::uint64_t size, std::uint64_t packed, std::optional<std::uint64_t> offset) {
  Bytes extra;
  put16(extra, 0x0001);
  // Length of what follows: two 8-byte values, or three with the offset. Local headers have no
  // offset field, so they use the 16-byte form.
  put16(extra, offset ? 24 : 16);
  put64(extra, size);
  put64(extra, packed);
  if (offset) put64(extra, *offset);
  return extra;
}

}  // namespace

Bytes bytes_of(std::string_view text) { return Bytes(text.begin(), text.end()); }

Bytes deflate_raw(const Bytes& data) {
  z_stream z{};
  // Negative window bits give a bare deflate stream without zlib's header and checksum, which is
  // what zip method 8 stores.
  if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
    ADD_FAILURE() << "deflateInit2 failed";
    return {};
  }
  // deflateBound gives the worst-case size, so the single Z_FINISH call has room to end the
  // stream; spare bytes are cut off afterwards.
  Bytes out(deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) ADD_FAILURE() << "deflate did not finish";
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

ZipEntrySpec zip_file(std::string_view name, std::string_view data, std::uint16_t method) {
  ZipEntrySpec entry;
  entry.name = bytes_of(name);
  entry.data = bytes_of(data);
  entry.method = method;
  return entry;
}

// The name is stored as given, so the caller supplies the trailing slash that marks a directory in
// a zip.
ZipEntrySpec zip_directory(std::string_view name) { return zip_file(name, {}); }

Bytes write_zip(const std::vector<ZipEntrySpec>& entries, bool zip64_end) {
  Bytes out;
  std::vector<Written> written;
  for (const auto& entry : entries) {
    Written w;
    // Only method 8 compresses; another method number goes into the headers over data stored as it
    // is.
    w.packed = entry.method == 8 ? deflate_raw(entry.data) : entry.data;
    w.crc = entry.crc32.value_or(static_cast<std::uint32_t>(crc32_z(0, entry.data.data(), entry.data.size())));
    // An override changes only the uncompressed size; the packed size written is the real one.
    w.size = entry.recorded_size.value_or(entry.data.size());
    // Taken before the local header is written, since the directory must point at that header's
    // first byte.
    w.offset = out.size();
    const Bytes extra = entry.zip64 ? zip64_extra(w.size, w.packed.size(), std::nullopt) : Bytes{};
    put32(out, 0x04034b50);
    put16(out, entry.zip64 ? 45 : 20);
    put16(out, entry.flags);
    put16(out, entry.method);
    put32(out, 0);  // time and date
    put32(out, w.crc);
    put32(out, entry.zip64 ? kMarker : w.packed.size());
    put32(out, entry.zip64 ? kMarker : w.size);
    put16(out, entry.name.size());
    // Covers the generated zip64 field and the caller's own, which are written in that order after
    // the name.
    put16(out, extra.size() + entry.extra.size());
    append(out, entry.name);
    append(out, extra);
    append(out, entry.extra);
    append(out, w.packed);
    written.push_back(std::move(w));
  }
  const std::uint64_t directory_offset = out.size();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const auto& entry = entries[i];
    const auto& w = written[i];
    const Bytes extra = entry.zip64 ? zip64_extra(w.size, w.packed.size(), w.offset) : Bytes{};
    put32(out, 0x02014b50);
    put16(out, 45);
    put16(out, entry.zip64 ? 45 : 20);
    put16(out, entry.flags);
    put16(out, entry.method);
    put32(out, 0);
    put32(out, w.crc);
    put32(out, entry.zip64 ? kMarker : w.packed.size());
    put32(out, entry.zip64 ? kMarker : w.size);
    put16(out, entry.name.size());
    put16(out, extra.size() + entry.extra.size());
    put16(out, 0);  // comment
    put16(out, 0);  // disk
    put16(out, 0);  // internal attributes
    put32(out, 0);  // external attributes
    put32(out, entry.zip64 ? kMarker : w.offset);
    append(out, entry.name);
    append(out, extra);
    append(out, entry.extra);
  }
  // Measured before the end records are added, so it counts the directory entries alone.
  const std::uint64_t directory_size = out.size() - directory_offset;
  if (zip64_end) {
    const std::uint64_t record_offset = out.size();
    put32(out, 0x06064b50);
    // The record's size leaves out its signature and this field: 2 + 2 + 4 + 4 + 4 * 8 = 44.
    put64(out, 44);
    put16(out, 45);
    put16(out, 45);
    put32(out, 0);
    put32(out, 0);
    put64(out, entries.size());
    put64(out, entries.size());
    put64(out, directory_size);
    put64(out, directory_offset);
    // The locator leads a reader that starts from the end of the archive back to the zip64 record.
    put32(out, 0x07064b50);
    put32(out, 0);
    put64(out, record_offset);
    put32(out, 1);
  }
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  // With zip64_end, the counts, size and offset here are all ones, sending the reader to the zip64
  // record for the real values.
  put16(out, zip64_end ? 0xFFFF : entries.size());
  put16(out, zip64_end ? 0xFFFF : entries.size());
  put32(out, zip64_end ? kMarker : directory_size);
  put32(out, zip64_end ? kMarker : directory_offset);
  put16(out, 0);
  return out;
}

TarEntrySpec tar_file(std::string name, std::string data) {
  TarEntrySpec entry;
  entry.name = std::move(name);
  entry.data = std::move(data);
  return entry;
}

TarEntrySpec tar_directory(std::string name) {
  TarEntrySpec entry;
  entry.name = std::move(name);
  entry.type = '5';
  return entry;
}

Bytes write_tar(const std::vector<TarEntrySpec>& entries, int end_blocks) {
  Bytes out;
  for (const auto& entry : entries) {
    Bytes header(kTarBlock, 0);
    // Text longer than its field is cut to the width; shorter text leaves the zero bytes of the
    // block after it.
    const auto put = [&](std::size_t offset, std::size_t width, std::string_view text) {
      std::copy_n(text.begin(), std::min(width, text.size()), header.begin() + static_cast<std::ptrdiff_t>(offset));
    };
    put(0, 100, entry.name);
    put(100, 8, "0000644");
    // Eleven octal digits leave a zero byte to end the 12-byte field: 1000 bytes is "00000001750".
    put(124, 12, entry.size_field.value_or(fmt::format("{:011o}", entry.data.size())));
    header[156] = static_cast<std::uint8_t>(entry.type);
    put(257, 6, entry.magic);
    put(263, 2, "00");
    put(345, 155, entry.prefix);
    append(out, header);
    append(out, bytes_of(entry.data));
    // Pads to a whole block: with 512-byte blocks, 700 bytes become 1024, and an exact multiple
    // stays as it is.
    out.resize((out.size() + kTarBlock - 1) / kTarBlock * kTarBlock, 0);
  }
  // Zero-filled blocks mark the end of a tar; an end_blocks of 0 adds none.
  out.resize(out.size() + static_cast<std::size_t>(end_blocks) * kTarBlock, 0);
  return out;
}

}  // namespace corvalen::test
