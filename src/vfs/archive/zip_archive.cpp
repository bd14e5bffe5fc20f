/*
 * Finds a ZIP archive's directory from its end, checks it against the archive's length, and
 * unpacks stored and deflated entries into memory. Opening runs from the end record, or its ZIP64
 * counterpart, to the central directory and then to the local header of every entry, which gives
 * the position of the data. These steps report failure as plain text, while reading an entry
 * reports a VfsError. Reading uses the stream kept from opening and moves its position, so calls
 * on one archive must not overlap. The bytes are handed out after their length and CRC-32 match
 * the directory.
 */
#include "vfs/archive/zip_archive.hpp"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <optional>

#include "lcf/propagate.hpp"
#include "vfs/archive/archive_index.hpp"
#include "vfs/archive/archive_io.hpp"

namespace corvalen::vfs {
namespace {

// Compared with values loaded as little-endian, so the end record's mark lies in the archive as
// the bytes 50 4B 05 06.
constexpr std::uint32_t kEndSignature = 0x06054b50;
constexpr std::uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr std::uint32_t kZip64EndSignature = 0x06064b50;
constexpr std::uint32_t kCentralSignature = 0x02014b50;
constexpr std::uint32_t kLocalSignature = 0x04034b50;

// Sizes of the fixed parts; names, extra fields and comments come on top of them.
constexpr std::size_t kEndSize = 22;
constexpr std::size_t kZip64LocatorSize = 20;
constexpr std::size_t kZip64EndSize = 56;
constexpr std::size_t kCentralHeaderSize = 46;
constexpr std::size_t kLocalHeaderSize = 30;
constexpr std::size_t kMaxCommentSize = 0xFFFF;

constexpr std::uint16_t kZip64ExtraId = 0x0001;
constexpr std::uint16_t kAesExtraId = 0x9901;
constexpr std::uint32_t kZip64Marker = 0xFFFFFFFF;
constexpr std::uint16_t kEncryptedFlag = 0x0001;
constexpr std::uint16_t kStored = 0;
constexpr std::uint16_t kDeflated = 8;

// Serves both as the most input taken from the stream at once and as the first size of the output
// buffer.
constexpr std::size_t kInputChunk = 64 * 1024;

using Failure = std::unexpected<std::string>;

// Whether `size` bytes at `offset` lie inside an archive of `length` bytes.
bool fits(std::uint64_t offset, std::uint64_t size, std::uint64_t length) {
  // Subtracting instead of adding keeps huge offsets from wrapping round. With a length of 100,
  // offset 90 and size 20 fail because 20 exceeds the 10 bytes left; an offset past the end fails
  // the first test, so the subtraction never goes below zero.
  return offset <= length && size <= length - offset;
}

// The reader's text for a failing stream: "i/o error: " and the stream's
// own words.
std::string io_failure(const VfsError& error) {
  const IoError* io = error.io_error();
  return fmt::format("i/o error: {}", io != nullptr ? io->message : error.format_message());
}

// Reads at absolute positions from a stream it borrows, which must outlive it. Every read seeks
// first, so the order of reads does not matter.
class Source {
 public:
  Source(ReadStream& stream, std::uint64_t length) : stream_(stream), length_(length) {}

  std::uint64_t length() const { return length_; }

  // Exactly `size` bytes at `offset`, which the caller has checked with fits.
  std::expected<Bytes, std::string> read_at(std::uint64_t offset, std::size_t size) {
    if (const auto moved = stream_.seek(static_cast<std::int64_t>(offset), SeekFrom::Start); !moved)
      return Failure(io_failure(moved.error()));
    // The buffer is allocated in full before reading, which is why the caller has to bound the
    // size first.
    Bytes bytes(size);
    const auto count = read_fully(stream_, bytes);
    if (!count) return Failure(io_failure(count.error()));
    if (*count != size) return Failure("unexpected end of archive");
    return bytes;
  }

 private:
  ReadStream& stream_;
  std::uint64_t length_;
};

// Where the central directory lies and how many entries it holds, in 64 bits whichever end record
// it came from.
struct Directory {
  std::uint64_t count = 0;
  std::uint64_t size = 0;
  std::uint64_t offset = 0;
};

// The end record, searched backwards over the last bytes of the archive,
// where a comment of up to 65535 bytes may follow it.
std::expected<std::uint64_t, std::string> find_end_record(Source& source) {
  const std::uint64_t tail_size = std::min<std::uint64_t>(source.length(), kEndSize + kMaxCommentSize);
  if (tail_size < kEndSize) return Failure("could not find the end of the central directory");
  const std::uint64_t tail_start = source.length() - tail_size;
  const auto tail = source.read_at(tail_start, static_cast<std::size_t>(tail_size));
  if (!tail) return Failure(tail.error());
  // The decrement happens in the test, so the first position tried is the last one with 22 bytes
  // after it, and position 0 is tried too.
  for (std::size_t at = tail->size() - kEndSize + 1; at-- > 0;) {
    if (load_le32(*tail, at) != kEndSignature) continue;
    // The same four bytes may turn up inside a comment, so a match counts when the comment length
    // it claims fits in the tail; otherwise the search goes on towards the front. Bytes left over
    // after the comment are accepted.
    if (at + kEndSize + load_le16(*tail, at + 20) <= tail->size()) return tail_start + at;
  }
  return Failure("could not find the end of the central directory");
}

// `locator` is the ZIP64 locator found right before the end record.
std::expected<Directory, std::string> read_zip64_end(Source& source, std::span<const std::uint8_t> locator,
                                                     std::uint64_t end_offset) {
  const std::uint64_t record_offset = load_le64(locator, 8);
  if (load_le32(locator, 16) > 1) return Failure("multi-disk ZIP archives are not supported");
  // The record must end no later than the end record begins, which also bounds the read that
  // follows.
  if (!fits(record_offset, kZip64EndSize, end_offset)) return Failure("invalid ZIP64 end of central directory locator");
  const auto record = source.read_at(record_offset, kZip64EndSize);
  if (!record) return Failure(record.error());
  if (load_le32(*record, 0) != kZip64EndSignature) return Failure("invalid ZIP64 end of central directory record");
  const std::uint64_t on_disk = load_le64(*record, 24);
  const std::uint64_t total = load_le64(*record, 32);
  if (load_le32(*record, 16) != 0 || load_le32(*record, 20) != 0 || on_disk != total)
    return Failure("multi-disk ZIP archives are not supported");
  return Directory{total, load_le64(*record, 40), load_le64(*record, 48)};
}

// A ZIP64 locator wins whenever it is present, even if the plain end record holds usable values.
std::expected<Directory, std::string> read_directory_location(Source& source) {
  const auto end_offset = find_end_record(source);
  if (!end_offset) return Failure(end_offset.error());
  // With fewer than 20 bytes before the end record there is no room for a locator, and the
  // subtraction below would wrap.
  if (*end_offset >= kZip64LocatorSize) {
    const auto locator = source.read_at(*end_offset - kZip64LocatorSize, kZip64LocatorSize);
    if (!locator) return Failure(locator.error());
    if (load_le32(*locator, 0) == kZip64LocatorSignature) return read_zip64_end(source, *locator, *end_offset);
  }
  const auto end = source.read_at(*end_offset, kEndSize);
  if (!end) return Failure(end.error());
  const std::uint16_t on_disk = load_le16(*end, 8);
  const std::uint16_t total = load_le16(*end, 10);
  if (load_le16(*end, 4) != 0 || load_le16(*end, 6) != 0 || on_disk != total)
    return Failure("multi-disk ZIP archives are not supported");
  return Directory{total, load_le32(*end, 12), load_le32(*end, 16)};
}

// Sizes and offset marked 0xFFFFFFFF come from the ZIP64 extra field, in
// that order; an AES record names the real method.
std::expected<void, std::string> apply_extra_fields(std::span<const std::uint8_t> extra, ZipEntryRecord& entry,
                                                    bool size_marked, bool compressed_marked, bool offset_marked) {
  std::size_t at = 0;
  while (at + 4 <= extra.size()) {
    const std::uint16_t id = load_le16(extra, at);
    const std::uint16_t size = load_le16(extra, at + 2);
    at += 4;
    // A record claiming more than is left ends the walk without an error; what earlier records
    // gave stays in place.
    if (size > extra.size() - at) break;
    const auto data = extra.subspan(at, size);
    at += size;
    if (id == kZip64ExtraId) {
      std::size_t field = 0;
      // Takes the next eight bytes for a marked value and leaves an unmarked one alone without
      // using up any bytes. If the compressed size and the offset are marked but the uncompressed
      // size is not, they come from bytes 0 to 7 and 8 to 15.
      const auto take = [&](bool marked, std::uint64_t& value) {
        if (!marked) return true;
        if (field + 8 > data.size()) return false;
        value = load_le64(data, field);
        field += 8;
        return true;
      };
      if (!take(size_marked, entry.uncompressed_size) || !take(compressed_marked, entry.compressed_size) ||
          !take(offset_marked, entry.local_header_offset))
        return Failure("invalid ZIP64 extra field");
    } else if (id == kAesExtraId && data.size() >= 7) {
      entry.aes = true;
      // The method sits in bytes 5 and 6 of the record, hence the minimum of seven bytes.
      entry.method = load_le16(data, 5);
    }
  }
  return {};
}

std::expected<std::vector<ZipEntryRecord>, std::string> read_central_directory(Source& source,
                                                                               const Directory& directory) {
  if (!fits(directory.offset, directory.size, source.length()))
    return Failure("central directory runs past the end of the archive");
  // Bounds the reservation below by bytes that really exist: a directory of 460 bytes can hold at
  // most 10 headers, so a count of 11 is refused. Dividing avoids the overflow that multiplying
  // the count could cause.
  if (directory.count > directory.size / kCentralHeaderSize)
    return Failure("central directory is too small for its entry count");
  const auto bytes = source.read_at(directory.offset, static_cast<std::size_t>(directory.size));
  if (!bytes) return Failure(bytes.error());
  const std::span<const std::uint8_t> all(*bytes);

  std::vector<ZipEntryRecord> entries;
  entries.reserve(static_cast<std::size_t>(directory.count));
  std::size_t at = 0;
  for (std::uint64_t i = 0; i < directory.count; ++i) {
    // The position never passes the end of the directory, because the length check below covers
    // the whole entry before moving on; the subtraction therefore cannot wrap.
    if (all.size() - at < kCentralHeaderSize || load_le32(all, at) != kCentralSignature)
      return Failure("invalid central directory header");
    const auto header = all.subspan(at, kCentralHeaderSize);
    const std::size_t name_size = load_le16(header, 28);
    const std::size_t extra_size = load_le16(header, 30);
    const std::size_t comment_size = load_le16(header, 32);
    if (all.size() - at - kCentralHeaderSize < name_size + extra_size + comment_size)
      return Failure("central directory entry runs past the central directory");
    ZipEntryRecord entry;
    entry.flags = load_le16(header, 8);
    entry.method = load_le16(header, 10);
    entry.crc32 = load_le32(header, 16);
    entry.compressed_size = load_le32(header, 20);
    entry.uncompressed_size = load_le32(header, 24);
    entry.local_header_offset = load_le32(header, 42);
    const auto name = all.subspan(at + kCentralHeaderSize, name_size);
    entry.name.assign(name.begin(), name.end());
    // The marks are worked out before the call and passed by value, since the call overwrites the
    // very fields they are read from.
    const auto applied = apply_extra_fields(
        all.subspan(at + kCentralHeaderSize + name_size, extra_size), entry, entry.uncompressed_size == kZip64Marker,
        entry.compressed_size == kZip64Marker, entry.local_header_offset == kZip64Marker);
    if (!applied) return Failure(applied.error());
    entries.push_back(std::move(entry));
    at += kCentralHeaderSize + name_size + extra_size + comment_size;
  }
  return entries;
}

// The local header confirms the entry and tells where its data starts.
std::expected<void, std::string> locate_data(Source& source, ZipEntryRecord& entry) {
  if (!fits(entry.local_header_offset, kLocalHeaderSize, source.length())) return Failure("invalid local file header");
  const auto header = source.read_at(entry.local_header_offset, kLocalHeaderSize);
  if (!header) return Failure(header.error());
  if (load_le32(*header, 0) != kLocalSignature) return Failure("invalid local file header");
  // The name and extra lengths come from the local header, as they may differ from those in the
  // central directory. A header at 100 with a 5-byte name and no extra field puts the data at 135.
  entry.data_offset = entry.local_header_offset + kLocalHeaderSize + load_le16(*header, 26) + load_le16(*header, 28);
  if (!fits(entry.data_offset, entry.compressed_size, source.length()))
    return Failure("entry data runs past the end of the archive");
  return {};
}

// For entries turned down before their data is read; damage found while reading goes through
// read_failure as an I/O error instead.
VfsError refusal(std::string detail) { return {VfsError::InvalidArchive{"zip", std::move(detail)}}; }

VfsError read_failure(std::string message) {
  return VfsError::io(IoError::own(IoErrorKind::Other, std::move(message)));
}

VfsError size_mismatch() { return read_failure("entry data does not match its recorded size"); }

// Owns the zlib state so that every way out of the decoding loop frees it. It cannot be copied,
// because zlib's internal state points back to its z_stream.
class Inflater {
 public:
  // Negative window bits select raw deflate, without the zlib header and checksum, which is how
  // ZIP stores its data.
  Inflater() { ok_ = inflateInit2(&stream_, -MAX_WBITS) == Z_OK; }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  ~Inflater() {
    if (ok_) inflateEnd(&stream_);
  }
  bool ok() const { return ok_; }
  z_stream& stream() { return stream_; }

 private:
  // Zeroed so that zlib uses its default allocators and the decoding loop starts with no input
  // pending.
  z_stream stream_{};
  bool ok_ = false;
};

}  // namespace

// Every entry is located before the archive is returned, so one bad local header fails the whole
// opening.
std::expected<ZipArchive, std::string> ZipArchive::open(std::unique_ptr<ReadStream> stream) {
  const auto length = stream_length(*stream);
  if (!length) return Failure(io_failure(length.error()));
  Source source(*stream, *length);
  const auto directory = read_directory_location(source);
  if (!directory) return Failure(directory.error());
  auto entries = read_central_directory(source, *directory);
  if (!entries) return Failure(entries.error());
  for (auto& entry : *entries)
    if (auto located = locate_data(source, entry); !located) return Failure(located.error());
  return ZipArchive(std::move(stream), std::move(*entries));
}

// The checks run in a fixed order that decides which error is reported: index, encryption flag,
// seek, method, AES record, size.
VfsResult<Bytes> ZipArchive::read(std::uint64_t index) {
  if (index >= entries_.size()) return std::unexpected(refusal("specified file not found in archive"));
  const ZipEntryRecord& entry = entries_[static_cast<std::size_t>(index)];
  if ((entry.flags & kEncryptedFlag) != 0)
    return std::unexpected(refusal("unsupported Zip archive: Password required to decrypt file"));
  // Both readers below start from the current position and rely on this seek.
  if (const auto moved = stream_->seek(static_cast<std::int64_t>(entry.data_offset), SeekFrom::Start); !moved)
    return std::unexpected(refusal(io_failure(moved.error())));
  if (entry.method != kStored && entry.method != kDeflated)
    return std::unexpected(refusal(fmt::format("compression method not supported: {}", entry.method)));
  if (entry.aes) return std::unexpected(refusal("provided password is incorrect"));
  // Has to come before the readers, which size their buffers by this value.
  CORVALEN_RETURN_IF_ERROR(check_archive_entry_size(entry.uncompressed_size));

  auto bytes = entry.method == kStored ? read_stored(entry) : read_deflated(entry);
  if (!bytes) return bytes;
  // The checksum covers the unpacked bytes; crc32_z takes a size_t length, so a large buffer is
  // not cut to 32 bits.
  if (crc32_z(0, bytes->data(), bytes->size()) != entry.crc32) return std::unexpected(read_failure("Invalid checksum"));
  return bytes;
}

VfsResult<Bytes> ZipArchive::read_stored(const ZipEntryRecord& entry) {
  if (entry.compressed_size != entry.uncompressed_size) return std::unexpected(size_mismatch());
  Bytes bytes(static_cast<std::size_t>(entry.uncompressed_size));
  CORVALEN_ASSIGN_OR_RETURN(const auto count, read_fully(*stream_, bytes));
  if (count != bytes.size()) return std::unexpected(size_mismatch());
  return bytes;
}

// Inflates into a buffer that grows towards the recorded size, never past
// it: output beyond that size, or a stream that ends short of it, is a
// mismatch.
VfsResult<Bytes> ZipArchive::read_deflated(const ZipEntryRecord& entry) {
  Inflater inflater;
  if (!inflater.ok()) return std::unexpected(read_failure("could not start the deflate decoder"));
  z_stream& z = inflater.stream();
  const auto expected = static_cast<std::size_t>(entry.uncompressed_size);
  // Starts small, so a large recorded size costs memory only as output arrives. For 200000 bytes
  // the buffer goes from 65536 to 131072 and then to 200000.
  Bytes out(std::min(expected, kInputChunk));
  std::size_t produced = 0;
  std::uint64_t input_left = entry.compressed_size;
  std::array<std::uint8_t, kInputChunk> input;
  std::uint8_t overflow = 0;
  while (true) {
    if (z.avail_in == 0 && input_left > 0) {
      const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(input_left, input.size()));
      CORVALEN_ASSIGN_OR_RETURN(const auto count, read_fully(*stream_, std::span(input).first(wanted)));
      // Entry data is still due but the stream has ended. Without this exit the loop would spin,
      // since inflate without input returns Z_BUF_ERROR and the test below waits for the input
      // count to reach zero.
      if (count == 0) return std::unexpected(size_mismatch());
      input_left -= count;
      z.next_in = input.data();
      z.avail_in = static_cast<uInt>(count);
    }
    if (produced == out.size() && out.size() < expected) out.resize(std::min(expected, out.size() * 2));
    const bool full = produced == expected;
    // Once the recorded size is reached, inflate may still need to read the end mark, so it gets
    // one spare byte to write to. If that byte gets used, the data is too long. An empty entry
    // takes this path from the first round.
    z.next_out = full ? &overflow : out.data() + produced;
    z.avail_out = full ? 1 : static_cast<uInt>(out.size() - produced);
    const uInt room = z.avail_out;
    const int status = inflate(&z, Z_NO_FLUSH);
    // Tested before the end of the stream, so an extra byte is refused even when the same call
    // finishes the stream.
    if (full && z.avail_out == 0) return std::unexpected(size_mismatch());
    if (!full) produced += room - z.avail_out;
    if (status == Z_STREAM_END) break;
    // Z_BUF_ERROR only means that no progress was possible, so it is final just when no input
    // remains; otherwise the next round supplies more input or room.
    if (status == Z_BUF_ERROR && z.avail_in == 0 && input_left == 0) return std::unexpected(size_mismatch());
    if (status != Z_OK && status != Z_BUF_ERROR) return std::unexpected(read_failure("invalid deflate data"));
  }
  // Catches a stream that ends properly but gives fewer bytes than recorded.
  if (produced != expected) return std::unexpected(size_mismatch());
  out.resize(produced);
  return out;
}

}  // namespace corvalen::vfs
