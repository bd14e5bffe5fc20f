/*
 * Turns reals, single bytes, packed flags, flag lists and the sparse text list into chunk data and
 * back. The field readers note where the data starts, take the bytes they need and seek to the
 * chunk's end, so a chunk of unexpected length still leaves the reader at the next one. The chunk
 * writers put out a header whose length must equal the data after it. For the sparse list, sizing
 * and writing share one walk over the texts.
 */
#include "lcf/record/field_kinds.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "lcf/limits.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::lcf {
namespace {

// Groups of 7 bits: nine carry 63, the widest number the sparse list uses.
constexpr int kMaxBer64Bytes = 9;

// The skip marker of the sparse list: BER(2^35 - k) stands for k empty
// texts. Numbers from 2^32 on are never text lengths.
constexpr std::uint64_t kSkipBase = std::uint64_t{1} << 35;
constexpr std::uint64_t kFirstMarker = std::uint64_t{1} << 32;
// 2^35 - 1 fills five groups of 7 bits, and the length stays 5 down to 2^28, so sizing a marker
// needs no look at the run.
constexpr std::uint32_t kMarkerLength = 5;

// Calls `on_text(empty_run, text)` for each non-empty text with the number
// of empty texts since the previous one.
template <typename OnText>
void walk_sparse_texts(std::span<const std::string> texts, OnText&& on_text) {
  // The list {"", "", "a", ""} gives one call, on_text(2, "a"): the run after the last text is
  // counted but never handed on.
  std::uint64_t empty_run = 0;
  for (const std::string& text : texts) {
    if (text.empty()) {
      ++empty_run;
      continue;
    }
    on_text(empty_run, text);
    empty_run = 0;
  }
}

}  // namespace

LcfResult<void> read_lcf_real_field(double& field, LcfReader& reader, std::int64_t size) {
  const std::size_t start = reader.position();
  CORVALEN_ASSIGN_OR_RETURN(const auto bytes, reader.read_bytes(sizeof(double)));
  std::uint64_t bits = 0;
  // The bytes are joined by shifts, lowest first, so the result does not depend on the host's byte
  // order.
  for (std::size_t i = 0; i < sizeof(double); ++i) bits |= std::uint64_t{bytes[i]} << (8 * i);
  field = std::bit_cast<double>(bits);
  // The end is worked out from the saved start because read_bytes has moved the position: a chunk
  // of size 4 has had 8 bytes read and goes back by 4.
  reader.seek(reader.chunk_end(start, size));
  return {};
}

std::uint32_t real_chunk_size(std::uint32_t id) { return chunk_size(id, sizeof(double)); }

void write_real_chunk(LcfWriter& writer, std::uint32_t id, double value) {
  write_chunk_header(writer, id, sizeof(double));
  const auto bits = std::bit_cast<std::uint64_t>(value);
  for (std::size_t i = 0; i < sizeof(double); ++i) writer.write_byte(static_cast<std::uint8_t>(bits >> (8 * i)));
}

bool real_differs(double value, double default_value) { return std::isnan(value) || value != default_value; }

LcfResult<void> read_lcf_byte_field(std::uint8_t& field, LcfReader& reader, std::int64_t size) {
  const std::size_t start = reader.position();
  CORVALEN_ASSIGN_OR_RETURN(const auto byte, reader.read_bytes(1));
  field = byte[0];
  reader.seek(reader.chunk_end(start, size));
  return {};
}

std::uint32_t byte_chunk_size(std::uint32_t id) { return chunk_size(id, 1); }

void write_byte_chunk(LcfWriter& writer, std::uint32_t id, std::uint8_t value) {
  write_chunk_header(writer, id, 1);
  writer.write_byte(value);
}

LcfResult<void> read_lcf_flags_record_field(std::span<bool> flags, LcfReader& reader, std::int64_t size) {
  const std::size_t start = reader.position();
  // No seek is needed here, since an empty chunk ends where it starts.
  if (size == 0) {
    std::ranges::fill(flags, false);
    return {};
  }
  const std::uint64_t needed = (flags.size() + 7) / 8;
  // Ten flags need 2 bytes: a size of 1 takes one byte and leaves flags 8 and 9 to be cleared
  // below, while a negative size takes both.
  const std::uint64_t taken = size < 0 ? needed : std::min<std::uint64_t>(needed, static_cast<std::uint64_t>(size));
  CORVALEN_ASSIGN_OR_RETURN(const auto bytes, reader.read_bytes(taken));
  for (std::size_t i = 0; i < flags.size(); ++i) {
    const std::size_t byte = i / 8;
    flags[i] = byte < bytes.size() && ((bytes[byte] >> (i % 8)) & 1) != 0;
  }
  reader.seek(reader.chunk_end(start, size));
  return {};
}

std::uint32_t flag_list_chunk_size(std::uint32_t id, const FlagSet& flags) {
  return chunk_size(id, static_cast<std::uint32_t>(flags.size()));
}

void write_flag_list_chunk(LcfWriter& writer, std::uint32_t id, const FlagSet& flags) {
  write_chunk_header(writer, id, static_cast<std::uint32_t>(flags.size()));
  for (std::size_t i = 0; i < flags.size(); ++i) writer.write_byte(flags.get(i) ? 1 : 0);
}

LcfResult<std::optional<std::uint64_t>> read_ber64(LcfReader& reader) {
  if (reader.at_end()) return std::optional<std::uint64_t>(0);
  std::uint64_t value = 0;
  for (int i = 0; i < kMaxBer64Bytes; ++i) {
    const auto byte = reader.read_bytes(1);
    if (!byte) return std::unexpected(LcfError{LcfError::Ber{reader.length()}});
    // The highest group comes first: 0x82 0x2C gives 2, then 2 * 128 + 44 = 300.
    value = (value << 7) | ((*byte)[0] & 0x7Fu);
    if ((*byte)[0] < 0x80) return std::optional<std::uint64_t>(value);
  }
  // Too long for any number: consume the rest of the run.
  while (!reader.at_end()) {
    const auto byte = reader.read_bytes(1);
    if ((*byte)[0] < 0x80) break;
  }
  return std::optional<std::uint64_t>();
}

std::uint32_t ber64_length(std::uint64_t value) {
  std::uint32_t length = 1;
  while ((value >>= 7) != 0) ++length;
  return length;
}

void write_ber64(LcfWriter& writer, std::uint64_t value) {
  // All groups but the last carry the continuation bit, so 300 goes out as 0x82, 0x2C and
  // read_ber64 gets it back.
  for (std::uint32_t group = ber64_length(value) - 1; group > 0; --group) {
    writer.write_byte(static_cast<std::uint8_t>(((value >> (7 * group)) & 0x7F) | 0x80));
  }
  writer.write_byte(static_cast<std::uint8_t>(value & 0x7F));
}

std::uint32_t sparse_text_list_lcf_size(const LcfWriter& writer, std::span<const std::string> texts) {
  std::uint32_t size = 0;
  walk_sparse_texts(texts, [&](std::uint64_t empty_run, const std::string& text) {
    const std::uint32_t length = writer.text_length(text);
    // This must count what write_sparse_text_list appends: two empty texts before one of 3 encoded
    // bytes take 5 + 1 + 3 = 9 bytes.
    size += (empty_run > 0 ? kMarkerLength : 0) + ber_length(length) + length;
  });
  return size;
}

void write_sparse_text_list(LcfWriter& writer, std::span<const std::string> texts) {
  walk_sparse_texts(texts, [&](std::uint64_t empty_run, const std::string& text) {
    // A run may be at most 2^35 - 2^32 long; beyond that the marker would fall below kFirstMarker
    // and read back as a text length.
    if (empty_run > 0) write_ber64(writer, kSkipBase - empty_run);
    writer.write_ber(writer.text_length(text));
    writer.write_string(text);
  });
}

std::uint32_t sparse_text_list_chunk_size(const LcfWriter& writer, std::uint32_t id,
                                          std::span<const std::string> texts) {
  return chunk_size(id, sparse_text_list_lcf_size(writer, texts));
}

void write_sparse_text_list_chunk(LcfWriter& writer, std::uint32_t id, std::span<const std::string> texts) {
  write_chunk_header(writer, id, sparse_text_list_lcf_size(writer, texts));
  write_sparse_text_list(writer, texts);
}

LcfResult<void> read_lcf_sparse_text_list(std::vector<std::string>& texts, LcfReader& reader, std::int64_t size) {
  texts.clear();
  const std::size_t end = reader.chunk_end(reader.position(), size);
  constexpr std::size_t kCap = limits::kMaxIndexedStrings;
  while (reader.position() < end) {
    CORVALEN_ASSIGN_OR_RETURN(const auto number, read_ber64(reader));
    if (!number) {
      if (texts.size() < kCap) texts.emplace_back();
      continue;
    }
    const std::uint64_t v = *number;
    if (v < kFirstMarker) {
      // The bytes are read even when the list is full, so that the position passes them and the
      // next number is found.
      CORVALEN_ASSIGN_OR_RETURN(const auto bytes, reader.read_bytes(v));
      if (texts.size() < kCap) texts.push_back(reader.decode_text(bytes));
    } else if (v <= kSkipBase) {
      const std::uint64_t grown = texts.size() + (kSkipBase - v);
      // Neither bound is below the present count, so resize never drops a text, and the cap is
      // applied in 64 bits before narrowing.
      texts.resize(static_cast<std::size_t>(std::min<std::uint64_t>(grown, kCap)));
    }
  }
  reader.seek(end);
  return {};
}

}  // namespace corvalen::lcf
