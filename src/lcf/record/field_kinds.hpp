// Chunk forms beyond the basic ones of lcf_reader.hpp and lcf_writer.hpp,
// so far used by saved games only: reals, single bytes, flags records read
// back from their packed bytes, flag lists written one byte per flag, and
// the sparse text list of the string variables with its 64-bit BER numbers.
// They follow the conventions of lcf_reader.hpp and lcf_writer.hpp: readers
// are called at the first byte of the chunk's data with the chunk size
// taken as signed, and each *_chunk_size is the exact byte count its
// write_*_chunk appends.
//
// Kinds the general readers and writers already cover are not repeated:
// flag lists read with read_lcf_flag_set_field, byte lists with
// read_lcf_bytes_field / write_bytes_chunk, flags records are written with
// flags_chunk_size / write_flags_chunk.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "lcf/reader/flag_set.hpp"
#include "lcf/reader/lcf_error.hpp"
#include "lcf/reader/lcf_reader.hpp"
#include "lcf/reader/lcf_writer.hpp"

namespace corvalen::lcf {

// A 64-bit IEEE-754 double, 8 bytes little-endian at the chunk start,
// whatever the chunk's size; then the position moves to the chunk's end.
// Eof (offset = chunk start, wanted = 8) when fewer than 8 bytes are left.
LcfResult<void> read_lcf_real_field(double& field, LcfReader& reader, std::int64_t size);

// id, 8, the 8 bytes.
std::uint32_t real_chunk_size(std::uint32_t id);
void write_real_chunk(LcfWriter& writer, std::uint32_t id, double value);

// Whether a real field is written: by numeric comparison, so -0.0 counts as
// equal to 0.0 and is left out, while a NaN equals nothing and is always
// written.
bool real_differs(double value, double default_value);

// One byte at the chunk start, whatever the chunk's size; then the
// position moves to the chunk's end. Eof (offset = chunk start, wanted = 1)
// when no byte is left.
LcfResult<void> read_lcf_byte_field(std::uint8_t& field, LcfReader& reader, std::int64_t size);

// id, 1, the byte.
std::uint32_t byte_chunk_size(std::uint32_t id);
void write_byte_chunk(LcfWriter& writer, std::uint32_t id, std::uint8_t value);

// A flags record packed 8 to a byte, flag k in bit (k mod 8) of byte
// (k div 8). Every flag is replaced: size 0 clears them all (which is how a
// record of 2003-only flags written without the 2003 setting reads back);
// otherwise the chunk's first min(size, ceil(flags / 8)) bytes give the
// flags, flags without a byte are cleared, unused bits and further bytes
// are ignored, and the position moves to the chunk's end. Eof at the chunk
// start when the data holds fewer than those bytes; the flags keep their
// values then.
LcfResult<void> read_lcf_flags_record_field(std::span<bool> flags, LcfReader& reader, std::int64_t size);

// A flag list: id, the flag count, then one byte per flag, 1 or 0.
std::uint32_t flag_list_chunk_size(std::uint32_t id, const FlagSet& flags);
void write_flag_list_chunk(LcfWriter& writer, std::uint32_t id, const FlagSet& flags);

// BER numbers of up to 9 bytes (63 bits), for the sparse text list whose
// skip markers lie above 2^32. A run of 9 or more bytes with the
// continuation bit is consumed up to its last byte (or the end of the data)
// and reads as none. Data that ends inside a shorter number is a Ber error
// at the data length. At the end of the data it reads as 0.
LcfResult<std::optional<std::uint64_t>> read_ber64(LcfReader& reader);
// The shortest form, 1 to 10 bytes.
std::uint32_t ber64_length(std::uint64_t value);
void write_ber64(LcfWriter& writer, std::uint64_t value);

// The sparse text list, entry i being string variable i + 1. The body has
// no count and no indices: each non-empty text is its BER byte length and
// its encoded bytes, preceded, when k >= 1 empty texts stand before it
// since the last non-empty one, by the marker BER(2^35 - k), always 5
// bytes. Trailing empty texts are not written, so a list of empty texts
// only has an empty body.
std::uint32_t sparse_text_list_lcf_size(const LcfWriter& writer, std::span<const std::string> texts);
void write_sparse_text_list(LcfWriter& writer, std::span<const std::string> texts);
// The body as a chunk: id, the body size, the body.
std::uint32_t sparse_text_list_chunk_size(const LcfWriter& writer, std::uint32_t id,
                                          std::span<const std::string> texts);
void write_sparse_text_list_chunk(LcfWriter& writer, std::uint32_t id, std::span<const std::string> texts);

// Replaces `texts` with the list read up to the chunk's end (clamped to
// the data): a number v below 2^32 is a text of v bytes, v from 2^32 to
// 2^35 adds 2^35 - v empty texts, a larger v adds nothing, an over-long
// number adds one empty text. Entries at positions from
// limits::kMaxIndexedStrings on are dropped, so a damaged marker cannot
// ask for billions of texts. Eof when a text runs past the data.
LcfResult<void> read_lcf_sparse_text_list(std::vector<std::string>& texts, LcfReader& reader, std::int64_t size);

}  // namespace corvalen::lcf
