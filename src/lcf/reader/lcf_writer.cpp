/*
 * Appends LCF data to one growing buffer and computes the same sizes without writing. The chunk
 * writers put id and body size first, so they measure the body before they append it. Each size
 * function and its writer rest on the same rules: ber_length mirrors insert_ber, text_length
 * mirrors write_string, and both flag functions run walk_written_flags. A change to one side needs
 * the same change to the other, or the stated sizes no longer match the bytes.
 */
#include "lcf/reader/lcf_writer.hpp"

#include <algorithm>
#include <type_traits>

#include "lcf/text/unicode.hpp"

namespace corvalen::lcf {
namespace {

// Calls `place(bit, value)` for each flag that is written, bit counting from
// 0, and gives the number written.
template <typename Place>
std::uint32_t walk_written_flags(std::span<const bool> flags, std::span<const bool> only_2003, bool engine_2003,
                                 Place&& place) {
  const std::size_t n = std::min(flags.size(), only_2003.size());
  std::uint32_t written = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // A left-out flag takes no bit, so later flags move down: with mask {true, false} and no
    // engine_2003, flag 1 is placed at bit 0.
    if (only_2003[i] && !engine_2003) continue;
    place(written++, flags[i]);
  }
  return written;
}

template <typename T>
void write_little_endian(LcfWriter& writer, T value) {
  // The unsigned pattern goes out low byte first: int16_t -2 becomes 0xFFFE, written as FE FF.
  const auto bits = static_cast<std::make_unsigned_t<T>>(value);
  for (std::size_t i = 0; i < sizeof(T); ++i) writer.write_byte(static_cast<std::uint8_t>(bits >> (8 * i)));
}

template <typename T>
std::uint32_t array_chunk_size(std::uint32_t id, std::span<const T> values) {
  return chunk_size(id, static_cast<std::uint32_t>(values.size() * sizeof(T)));
}

template <typename T>
void write_array_chunk(LcfWriter& writer, std::uint32_t id, std::span<const T> values) {
  write_chunk_header(writer, id, static_cast<std::uint32_t>(values.size() * sizeof(T)));
  for (T value : values) write_little_endian(writer, value);
}

}  // namespace

LcfWriter::LcfWriter(bool engine_2003, std::string_view encoding_name)
    : encoding_(EncodingChoice::from_name(encoding_name)), engine_2003_(engine_2003) {
  bytes_.reserve(kInitialCapacity);
}

void LcfWriter::write_byte(std::uint8_t byte) { bytes_.push_back(byte); }

void LcfWriter::write_bytes(std::span<const std::uint8_t> bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
}

void LcfWriter::write_ber(std::uint32_t value) { insert_ber(bytes_.size(), value); }

void LcfWriter::insert_ber(std::size_t at, std::uint32_t value) {
  std::array<std::uint8_t, 5> ber{};
  std::size_t length = 0;
  // The test looks at all bits from the shift up, not at one group, so leading zero groups are
  // dropped but inner ones stay: 300 gives 82 2C, 16384 gives 81 80 00.
  for (int shift = 28; shift > 0; shift -= 7) {
    if ((value >> shift) != 0) ber[length++] = static_cast<std::uint8_t>(((value >> shift) & 0x7F) | 0x80);
  }
  ber[length++] = static_cast<std::uint8_t>(value & 0x7F);
  // When `at` is not the end, the bytes after it move up by 1 to 5, so an offset past `at` taken
  // earlier no longer holds.
  bytes_.insert(bytes_.begin() + static_cast<std::ptrdiff_t>(at), ber.begin(), ber.begin() + length);
}

void LcfWriter::write_string(std::string_view text) {
  if (encoding_.name.empty()) {
    write_bytes(as_bytes(text));
  } else {
    write_bytes(encoding_.encode_text(text));
  }
}

std::uint32_t LcfWriter::text_length(std::string_view text) const {
  // Must choose the same branch as write_string. Measuring encodes the whole text and drops the
  // result, so a text chunk is encoded twice.
  const std::size_t length = encoding_.name.empty() ? text.size() : encoding_.encode_text(text).size();
  return static_cast<std::uint32_t>(length);
}

void LcfWriter::write_flag_bits(std::span<const bool> flags, std::span<const bool> only_2003) {
  std::uint8_t pending = 0;
  const std::uint32_t written = walk_written_flags(flags, only_2003, engine_2003_, [&](std::uint32_t bit, bool value) {
    if (value) pending |= static_cast<std::uint8_t>(1u << (bit % 8));
    if (bit % 8 == 7) {
      write_byte(pending);
      pending = 0;
    }
  });
  // With 10 written flags, the first byte went out at bit 7; this one holds the last two in bits 0
  // and 1, the rest 0.
  if (written % 8 != 0) write_byte(pending);
}

std::uint32_t LcfWriter::flag_bits_length(std::span<const bool> flags, std::span<const bool> only_2003) const {
  // The same walk with nothing placed: 10 written flags give (10 + 7) / 8 = 2, none give 0.
  return (walk_written_flags(flags, only_2003, engine_2003_, [](std::uint32_t, bool) {}) + 7) / 8;
}

std::uint32_t ber_length(std::uint32_t value) {
  // Each limit matches insert_ber, which writes the byte for a shift s exactly when the value is
  // at least 2^s.
  if (value < (1u << 7)) return 1;
  if (value < (1u << 14)) return 2;
  if (value < (1u << 21)) return 3;
  if (value < (1u << 28)) return 4;
  return 5;
}

std::uint32_t int_chunk_size(std::uint32_t id, std::int32_t value) {
  return chunk_size(id, ber_length(static_cast<std::uint32_t>(value)));
}

void write_int_chunk(LcfWriter& writer, std::uint32_t id, std::int32_t value) {
  // -1 becomes 0xFFFFFFFF, a 5-byte body; with a one-byte id the chunk takes 1 + 1 + 5 = 7 bytes.
  const auto bits = static_cast<std::uint32_t>(value);
  write_chunk_header(writer, id, ber_length(bits));
  writer.write_ber(bits);
}

std::uint32_t flag_chunk_size(std::uint32_t id) { return chunk_size(id, 1); }

void write_flag_chunk(LcfWriter& writer, std::uint32_t id, bool value) {
  write_chunk_header(writer, id, 1);
  writer.write_byte(value ? 1 : 0);
}

std::uint32_t text_chunk_size(const LcfWriter& writer, std::uint32_t id, std::string_view text) {
  return chunk_size(id, writer.text_length(text));
}

void write_text_chunk(LcfWriter& writer, std::uint32_t id, std::string_view text) {
  write_chunk_header(writer, id, writer.text_length(text));
  writer.write_string(text);
}

std::uint32_t bytes_chunk_size(std::uint32_t id, std::span<const std::uint8_t> bytes) {
  return array_chunk_size(id, bytes);
}

void write_bytes_chunk(LcfWriter& writer, std::uint32_t id, std::span<const std::uint8_t> bytes) {
  write_chunk_header(writer, id, static_cast<std::uint32_t>(bytes.size()));
  writer.write_bytes(bytes);
}

std::uint32_t i16_array_chunk_size(std::uint32_t id, std::span<const std::int16_t> values) {
  return array_chunk_size(id, values);
}

void write_i16_array_chunk(LcfWriter& writer, std::uint32_t id, std::span<const std::int16_t> values) {
  write_array_chunk(writer, id, values);
}

std::uint32_t i32_array_chunk_size(std::uint32_t id, std::span<const std::int32_t> values) {
  // The body is counted in bytes, not values: three values give 12.
  return array_chunk_size(id, values);
}

void write_i32_array_chunk(LcfWriter& writer, std::uint32_t id, std::span<const std::int32_t> values) {
  write_array_chunk(writer, id, values);
}

std::uint32_t flags_chunk_size(const LcfWriter& writer, std::uint32_t id, std::span<const bool> flags,
                               std::span<const bool> only_2003) {
  return chunk_size(id, writer.flag_bits_length(flags, only_2003));
}

void write_flags_chunk(LcfWriter& writer, std::uint32_t id, std::span<const bool> flags,
                       std::span<const bool> only_2003) {
  // When all flags are left out, the chunk is still written, with size 0 and no body.
  write_chunk_header(writer, id, writer.flag_bits_length(flags, only_2003));
  writer.write_flag_bits(flags, only_2003);
}

std::uint32_t chunk_size(std::uint32_t id, std::uint32_t body_size) {
  // The size field is counted too: id 5 with a 200-byte body takes 1 + 2 + 200 = 203 bytes.
  return ber_length(id) + ber_length(body_size) + body_size;
}

// Exactly `body_size` bytes must follow, because read_lcf_chunks finds the next chunk by this
// number, not by what the body holds.
void write_chunk_header(LcfWriter& writer, std::uint32_t id, std::uint32_t body_size) {
  writer.write_ber(id);
  writer.write_ber(body_size);
}

}  // namespace corvalen::lcf
