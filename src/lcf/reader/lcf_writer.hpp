// The output side of the LCF container, used to write saved games. A record
// is written as its chunks followed by one 0 byte, and every chunk gives its
// size before its data. A nested record is written in one pass and its size
// put in front of it afterwards (write_sized), so no record is measured
// before it is written. Some records also state another chunk's size in a
// chunk of their own, so each record has a size function as well that
// computes, without writing, exactly the bytes its writer appends; both
// apply the same leave-out tests (a field equal to its default is left
// out), measure texts after encoding and pack flags with the same
// engine_2003 setting. The chunk helpers below come in matching pairs so
// that each field is one line in both.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "lcf/text/encoding.hpp"

namespace corvalen::lcf {

class LcfWriter {
 public:
  // Texts are written with EncodingChoice::from_name(encoding_name); never
  // fails. A caller that must refuse an unusable encoding checks
  // encoding().recognised itself.
  LcfWriter(bool engine_2003, std::string_view encoding_name);

  // Chunk ids below 128 and the record terminator are one byte.
  void write_byte(std::uint8_t byte);
  void write_bytes(std::span<const std::uint8_t> bytes);

  // The shortest big-endian base-128 form, 1 to 5 bytes; signed fields
  // pass their two's-complement pattern, so negative values take 5 bytes.
  void write_ber(std::uint32_t value);

  // Calls `body`, which appends to this writer, and puts the BER of the
  // byte count it appended in front of those bytes.
  template <typename Body>
  void write_sized(Body&& body) {
    const std::size_t start = bytes_.size();
    std::forward<Body>(body)();
    insert_ber(start, static_cast<std::uint32_t>(bytes_.size() - start));
  }

  // The text's bytes in the writer's encoding, no length, no terminator.
  // Characters the encoding cannot hold become "?".
  void write_string(std::string_view text);

  // The byte length write_string will give `text`; size functions measure
  // texts with it, never in characters.
  std::uint32_t text_length(std::string_view text) const;

  // Packs the flags of a flags record 8 to a byte, flag k written in bit
  // (k mod 8) of byte (k div 8). Without engine_2003 the flags whose
  // `only_2003` entry is true are left out, so the byte count depends on
  // the engine. Only the first min(flags, mask) flags are considered.
  void write_flag_bits(std::span<const bool> flags, std::span<const bool> only_2003);

  // The byte count write_flag_bits appends: ceil(written flags / 8).
  std::uint32_t flag_bits_length(std::span<const bool> flags, std::span<const bool> only_2003) const;

  const EncodingChoice& encoding() const { return encoding_; }
  bool engine_2003() const { return engine_2003_; }

  // Hands the written bytes over; the writer is spent.
  Bytes into_bytes() && { return std::move(bytes_); }

 private:
  // Small saves need no reallocation.
  static constexpr std::size_t kInitialCapacity = 4096;

  // write_ber's bytes placed at `at` instead of at the end.
  void insert_ber(std::size_t at, std::uint32_t value);

  Bytes bytes_;
  EncodingChoice encoding_;
  bool engine_2003_ = false;
};

// Bytes write_ber appends for `value`: 1 below 2^7, 2 below 2^14, 3 below
// 2^21, 4 below 2^28, else 5.
std::uint32_t ber_length(std::uint32_t value);

// Chunk forms. Each *_chunk_size is the exact count write_*_chunk appends,
// id and size included.

// id, BER of the value's BER length, BER of the value.
std::uint32_t int_chunk_size(std::uint32_t id, std::int32_t value);
void write_int_chunk(LcfWriter& writer, std::uint32_t id, std::int32_t value);

// id, size 1, then 1 or 0.
std::uint32_t flag_chunk_size(std::uint32_t id);
void write_flag_chunk(LcfWriter& writer, std::uint32_t id, bool value);

// id, the encoded length, the encoded bytes (none for an empty text).
std::uint32_t text_chunk_size(const LcfWriter& writer, std::uint32_t id, std::string_view text);
void write_text_chunk(LcfWriter& writer, std::uint32_t id, std::string_view text);

std::uint32_t bytes_chunk_size(std::uint32_t id, std::span<const std::uint8_t> bytes);
void write_bytes_chunk(LcfWriter& writer, std::uint32_t id, std::span<const std::uint8_t> bytes);

// Little-endian values, 2 or 4 bytes each.
std::uint32_t i16_array_chunk_size(std::uint32_t id, std::span<const std::int16_t> values);
void write_i16_array_chunk(LcfWriter& writer, std::uint32_t id, std::span<const std::int16_t> values);
std::uint32_t i32_array_chunk_size(std::uint32_t id, std::span<const std::int32_t> values);
void write_i32_array_chunk(LcfWriter& writer, std::uint32_t id, std::span<const std::int32_t> values);

// A flags record: id, the packed byte count, the packed bytes.
std::uint32_t flags_chunk_size(const LcfWriter& writer, std::uint32_t id, std::span<const bool> flags,
                               std::span<const bool> only_2003);
void write_flags_chunk(LcfWriter& writer, std::uint32_t id, std::span<const bool> flags,
                       std::span<const bool> only_2003);

// A chunk whose body the caller writes next: a nested record (its chunks
// and the 0, `body_size` from its size function) or a list of records
// (BER count, then per element BER id and body).
std::uint32_t chunk_size(std::uint32_t id, std::uint32_t body_size);
void write_chunk_header(LcfWriter& writer, std::uint32_t id, std::uint32_t body_size);

// Which flags of each flags record in a save exist only in RPG Maker 2003
// saves, in the record's flag order. A mask must have one entry per flag:
// flags beyond it are never written.
inline constexpr std::array<bool, 7> kSavePictureFlags2003Only = {true, true, true, true, true, true, true};
inline constexpr std::array<bool, 4> kSaveSystemManiacMessageHookFlags2003Only{};
inline constexpr std::array<bool, 2> kSaveCExtWindowFlags2003Only{};
inline constexpr std::array<bool, 4> kSaveCExtTextFlags2003Only{};
// Shared by the party, vehicle and map-event locations.
inline constexpr std::array<bool, 1> kSaveMapEventBaseCExtEventRuntimeFlags2003Only{};
inline constexpr std::array<bool, 1> kSaveEventExecFrameCExtFrameRuntimeFlags2003Only{};
inline constexpr std::array<bool, 20> kSaveEventExecStateCExtStateRuntimeFlags2003Only{};

}  // namespace corvalen::lcf
