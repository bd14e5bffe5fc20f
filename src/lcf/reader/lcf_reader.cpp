/*
 * Moves a cursor over borrowed bytes and turns the data of one chunk into one field. The readers
 * that copy bytes compare the chunk size with the bytes left before they allocate, so a size that
 * is too large becomes an error value. All of them share the reader's position; the bool and array
 * readers put it at the chunk's end themselves. Two allowances, for going back and for elements
 * past the end, only shrink during a read, which bounds the work a damaged file can cause.
 */
#include "lcf/reader/lcf_reader.hpp"

#include <limits>

#include "lcf/propagate.hpp"
#include "lcf/text/encoding_detection.hpp"

namespace corvalen::lcf {
namespace {

std::unexpected<LcfError> eof_error(std::size_t offset, std::uint64_t wanted) {
  return std::unexpected(LcfError{LcfError::Eof{offset, wanted}});
}

// A negative chunk size reaches past any data; the error shows the size as
// the file holds it.
std::unexpected<LcfError> negative_size_error(std::size_t offset, std::int64_t size) {
  // Going through 32 bits keeps the sign from being extended: -1 is reported as 4294967295, not as
  // 2^64 - 1.
  return eof_error(offset, static_cast<std::uint32_t>(size));
}

LcfResult<std::span<const std::uint8_t>> read_chunk_bytes(LcfReader& reader, std::int64_t size) {
  if (size < 0) return negative_size_error(reader.position(), size);
  return reader.read_bytes(static_cast<std::uint64_t>(size));
}

template <typename T>
T read_little_endian(const std::uint8_t* bytes) {
  // The first byte is the lowest: 34 12 gives 0x1234. The final cast sets the sign, so FF FF is -1
  // as int16_t and 65535 as uint16_t.
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) value |= std::uint32_t{bytes[i]} << (8 * i);
  return static_cast<T>(value);
}

template <typename T>
LcfResult<void> read_array(std::vector<T>& field, LcfReader& reader, std::int64_t size) {
  constexpr std::size_t kWidth = sizeof(T);
  const std::size_t start = reader.position();
  if (size < 0) return negative_size_error(start, size);
  field.clear();
  const auto bytes = static_cast<std::uint64_t>(size);
  const std::uint64_t count = bytes / kWidth;
  // Size 10 with 7 bytes left and 2-byte values gives count 5 but fitting 3, so memory follows the
  // data present; the error below then names start + 6.
  const std::size_t fitting = static_cast<std::size_t>(std::min<std::uint64_t>(count, reader.remaining() / kWidth));
  const bool padded = bytes % kWidth != 0;
  field.reserve(fitting + (padded ? 1 : 0));
  field.resize(fitting);
  const std::uint8_t* values = reader.data().data() + start;
  for (std::size_t i = 0; i < fitting; ++i) field[i] = read_little_endian<T>(values + i * kWidth);
  if (fitting < count) {
    const std::size_t offset = start + fitting * kWidth;
    reader.seek(offset);
    return eof_error(offset, kWidth);
  }
  // Size 5 with 2-byte values gives two values and a 0. If only the odd byte lies past the data
  // this still succeeds, as chunk_end clamps.
  if (padded) field.push_back(0);
  reader.seek(reader.chunk_end(start, size));
  return {};
}

}  // namespace

// The allowance for going back saturates instead of wrapping when the data is very long.
LcfReader::LcfReader(std::span<const std::uint8_t> data, EncodingChoice encoding)
    : data_(data),
      encoding_(std::move(encoding)),
      reread_left_(data.size() > std::numeric_limits<std::size_t>::max() / limits::kLcfRereadFactor
                       ? std::numeric_limits<std::size_t>::max()
                       : data.size() * limits::kLcfRereadFactor) {}

LcfReader::LcfReader(std::span<const std::uint8_t> data, std::string_view encoding_name)
    : LcfReader(data, EncodingChoice::from_name(encoding_name)) {}

LcfReader LcfReader::raw(std::span<const std::uint8_t> data) { return LcfReader(data, EncodingChoice::raw()); }

std::string LcfReader::decode_text(std::span<const std::uint8_t> bytes) {
  std::string text = encoding_.decode_bytes(bytes);
  if (counting_doubtful_ && contains_doubtful_character(text)) ++doubtful_texts_;
  return text;
}

void LcfReader::append_decoded_text(std::span<const std::uint8_t> bytes, std::string& out) {
  // Only the part added here is examined, so doubtful characters already in `out` are not counted
  // again.
  const std::size_t start = out.size();
  encoding_.append_decoded(bytes, out);
  if (counting_doubtful_ && contains_doubtful_character(std::string_view(out).substr(start))) ++doubtful_texts_;
}

std::optional<std::uint32_t> LcfReader::read_multi_byte_ber() {
  if (at_end()) return 0;
  std::uint32_t value = 0;
  for (int i = 0; i < kMaxBerBytes; ++i) {
    if (at_end()) return std::nullopt;
    const std::uint8_t byte = data_[position_++];
    // 81 80 00 builds 1, 128, then 16384. A fifth group shifts the top 3 of its 35 bits out.
    value = (value << 7) | (byte & 0x7Fu);
    if (byte < 0x80) return value;
  }
  // Five bytes with the high bit set and nothing after them are a cut-off value; one byte more
  // makes the run over-long.
  if (at_end()) return std::nullopt;
  // Too long for any value: consume the rest of the run and read it as 0.
  while (!at_end() && data_[position_++] >= 0x80) {
  }
  return 0;
}

std::unexpected<LcfError> LcfReader::cut_off_ber_error() const {
  return std::unexpected(LcfError{LcfError::Ber{data_.size()}});
}

// The qualified name reaches the helper above; unqualified, the call would find this member
// itself.
std::unexpected<LcfError> LcfReader::eof_error(std::uint64_t count) const { return lcf::eof_error(position_, count); }

LcfResult<FlagSet> LcfReader::read_flag_set(std::uint64_t count) {
  CORVALEN_ASSIGN_OR_RETURN(const auto bytes, read_bytes(count));
  return FlagSet(bytes);
}

void LcfReader::seek_back(std::size_t position) {
  const std::size_t back = position_ - position;
  // With 100 left, going back 60 leaves 40; going back 50 more then jumps to the end, as does each
  // later move back.
  if (back > reread_left_) {
    reread_left_ = 0;
    position_ = data_.size();
  } else {
    reread_left_ -= back;
    position_ = position;
  }
}

bool LcfReader::take_element_past_end() {
  if (elements_past_end_left_ == 0) return false;
  --elements_past_end_left_;
  return true;
}

LcfResult<void> read_lcf_bool_field(bool& field, LcfReader& reader, std::int64_t size) {
  if (size == 0) {
    field = false;
    return {};
  }
  // Kept because the seek below counts from the chunk's start, not from the end of the BER. A
  // negative size is no error here: the seek goes to the end of the data.
  const std::size_t start = reader.position();
  CORVALEN_ASSIGN_OR_RETURN(const auto value, reader.read_ber());
  field = static_cast<std::int32_t>(value) > 0;
  reader.seek(reader.chunk_end(start, size));
  return {};
}

LcfResult<void> read_lcf_string_field(std::string& field, LcfReader& reader, std::int64_t size) {
  CORVALEN_ASSIGN_OR_RETURN(const auto bytes, read_chunk_bytes(reader, size));
  field = reader.decode_text(bytes);
  return {};
}

LcfResult<void> read_lcf_bytes_field(Bytes& field, LcfReader& reader, std::int64_t size) {
  CORVALEN_ASSIGN_OR_RETURN(const auto bytes, read_chunk_bytes(reader, size));
  field.assign(bytes.begin(), bytes.end());
  return {};
}

LcfResult<void> read_lcf_i16_array_field(std::vector<std::int16_t>& field, LcfReader& reader, std::int64_t size) {
  return read_array(field, reader, size);
}

LcfResult<void> read_lcf_i16_array_field(std::vector<std::uint16_t>& field, LcfReader& reader, std::int64_t size) {
  return read_array(field, reader, size);
}

LcfResult<void> read_lcf_i32_array_field(std::vector<std::int32_t>& field, LcfReader& reader, std::int64_t size) {
  return read_array(field, reader, size);
}

LcfResult<void> read_lcf_i32_array_field(std::vector<std::uint32_t>& field, LcfReader& reader, std::int64_t size) {
  return read_array(field, reader, size);
}

LcfResult<void> read_lcf_flag_set_field(FlagSet& field, LcfReader& reader, std::int64_t size) {
  if (size < 0) return negative_size_error(reader.position(), size);
  CORVALEN_ASSIGN_OR_RETURN(auto flags, reader.read_flag_set(static_cast<std::uint64_t>(size)));
  field = std::move(flags);
  return {};
}

LcfResult<void> skip_lcf_ber(LcfReader& reader) {
  CORVALEN_RETURN_IF_ERROR(reader.read_ber());
  return {};
}

}  // namespace corvalen::lcf
