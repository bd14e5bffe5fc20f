// What the four tracker loaders share: bounded reads of the module's
// bytes, the song's budgets of cells and sample bytes, sample conversion,
// order lists, offset tables and the S3M/IT effect translation. Every read
// is checked against the end of the data; positions are 64-bit, so sums of
// sizes and offsets read from a file cannot wrap.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "audio/decoders/tracker/song.hpp"

namespace corvalen::audio::tracker {

class ModuleBytes {
 public:
  explicit ModuleBytes(std::span<const std::uint8_t> data) : data_(data) {}

  std::uint64_t size() const { return data_.size(); }
  bool fits(std::uint64_t at, std::uint64_t length) const { return at <= size() && length <= size() - at; }
  // Bytes left from `at` (0 past the end).
  std::uint64_t remaining(std::uint64_t at) const { return at < size() ? size() - at : 0; }
  // The bytes of [at, at + length) that exist.
  std::span<const std::uint8_t> cut(std::uint64_t at, std::uint64_t length) const;
  bool tag_at(std::uint64_t at, std::string_view tag) const;

  // Fields read past the end read as 0.
  std::uint8_t u8(std::uint64_t at) const { return at < size() ? data_[at] : 0; }
  std::int8_t i8(std::uint64_t at) const { return static_cast<std::int8_t>(u8(at)); }
  std::uint16_t u16(std::uint64_t at) const;
  std::uint16_t u16_be(std::uint64_t at) const;
  std::uint32_t u32(std::uint64_t at) const;

  // A title field: its bytes up to the first 0, as UTF-8 with invalid
  // sequences replaced.
  std::string title(std::uint64_t at, std::uint64_t length) const;

 private:
  std::span<const std::uint8_t> data_;
};

// The song's caps on pattern cells and decoded sample bytes: whatever would
// pass them loads empty.
class SongBudget {
 public:
  // Whether `cells` more cells fit; they are then counted.
  bool take_cells(std::uint64_t cells);
  // Whether `frames` more float frames fit; they are then counted.
  bool take_sample_frames(std::uint64_t frames);

 private:
  std::uint64_t cells_ = 0;
  std::uint64_t sample_bytes_ = 0;
};

// A pattern of `rows` x `channels` cells, holding them when the budget
// allows, else empty.
TrackerPattern budgeted_pattern(SongBudget& budget, std::uint64_t rows, std::uint64_t channels);

// How raw PCM samples are stored in S3M and IT files.
struct PcmLayout {
  bool sixteen_bit = false;
  bool is_signed = true;
};

// `frames` mono samples from `at`, cut at the end of the data, as floats
// (8-bit / 128, 16-bit / 32768, unsigned ones centred first); empty when
// the budget has no room for them.
std::vector<float> read_pcm(const ModuleBytes& bytes, std::uint64_t at, std::uint64_t frames, PcmLayout layout,
                            SongBudget& budget);

// `count` order bytes from `at`, cut at the end: kOrderSkip entries are
// dropped and kOrderEnd ends the list.
std::vector<std::uint8_t> read_order_list(const ModuleBytes& bytes, std::uint64_t at, std::uint64_t count);

// `count` little-endian offsets of `width` bytes (2 or 4) from `at`,
// stopping early at the end of the data.
std::vector<std::uint64_t> read_offsets(const ModuleBytes& bytes, std::uint64_t at, std::uint64_t count,
                                        std::uint64_t width);

// An S3M/IT command (letter number, A = 1) with its parameter, as the
// player's effect; commands the player does not know become effect 0 with
// parameter 0.
void translate_effect(std::uint8_t command, std::uint8_t parameter, TrackerCell& cell);

// A volume column of 0..64 as the cell's volume (value + 16), else none.
std::uint8_t volume_column(std::uint8_t value);

}  // namespace corvalen::audio::tracker
