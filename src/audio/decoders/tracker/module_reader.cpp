/*
 * Turns raw module bytes into the values the format loaders build a song from. Multi-byte reads
 * are assembled from single checked bytes, so a field cut by the end of the data reads its absent
 * bytes as 0. The loaders pass one SongBudget through all their pattern and sample reads, and it
 * only grows, so earlier items take room before later ones.
 */
#include "audio/decoders/tracker/module_reader.hpp"

#include <algorithm>

#include "lcf/limits.hpp"
#include "lcf/text/unicode.hpp"

namespace corvalen::audio::tracker {

std::span<const std::uint8_t> ModuleBytes::cut(std::uint64_t at, std::uint64_t length) const {
  // A subspan starting past the end is undefined, so that case leaves before the call; the length
  // is then cut to what is left.
  if (at >= size()) return {};
  return data_.subspan(at, std::min(length, size() - at));
}

bool ModuleBytes::tag_at(std::uint64_t at, std::string_view tag) const {
  // The tag's characters are converted to unsigned bytes, since char may be signed and would then
  // compare unequal from 0x80 up.
  return fits(at, tag.size()) && std::ranges::equal(data_.subspan(at, tag.size()), tag, {}, {},
                                                    [](char c) { return static_cast<std::uint8_t>(c); });
}

std::uint16_t ModuleBytes::u16(std::uint64_t at) const {
  return static_cast<std::uint16_t>(u8(at) | u8(at + 1) << 8);
}

std::uint16_t ModuleBytes::u16_be(std::uint64_t at) const {
  return static_cast<std::uint16_t>(u8(at) << 8 | u8(at + 1));
}

std::uint32_t ModuleBytes::u32(std::uint64_t at) const {
  // The halves are widened before the shift, as a 16-bit value would otherwise be promoted to a
  // signed int and shifted there.
  return std::uint32_t{u16(at)} | std::uint32_t{u16(at + 2)} << 16;
}

std::string ModuleBytes::title(std::uint64_t at, std::uint64_t length) const {
  const auto field = cut(at, length);
  const auto end = std::ranges::find(field, std::uint8_t{0});
  return lcf::decode_utf8_lossy(field.first(static_cast<std::size_t>(end - field.begin())));
}

bool SongBudget::take_cells(std::uint64_t cells) {
  // The total never exceeds the cap, so this subtraction cannot wrap, while adding `cells` to the
  // total first could.
  if (cells > limits::kTrackerCells - cells_) return false;
  cells_ += cells;
  return true;
}

bool SongBudget::take_sample_frames(std::uint64_t frames) {
  constexpr std::uint64_t kFrameBytes = sizeof(float);
  // Divides the room left instead of multiplying `frames`, which could overflow for a huge count.
  if (frames > (limits::kTrackerSampleBytes - sample_bytes_) / kFrameBytes) return false;
  sample_bytes_ += frames * kFrameBytes;
  return true;
}

TrackerPattern budgeted_pattern(SongBudget& budget, std::uint64_t rows, std::uint64_t channels) {
  TrackerPattern pattern;
  pattern.rows = rows;
  pattern.channels = channels;
  // Rows and channels are set even when the cells are refused, so the player still spends the
  // pattern's full length on it.
  if (budget.take_cells(rows * channels)) pattern.cells.resize(rows * channels);
  return pattern;
}

std::vector<float> read_pcm(const ModuleBytes& bytes, std::uint64_t at, std::uint64_t frames, PcmLayout layout,
                            SongBudget& budget) {
  const std::uint64_t width = layout.sixteen_bit ? 2 : 1;
  // Only whole frames count: 5 bytes left hold 2 frames of 16 bits. The budget is charged for
  // these, not for the length the file claims.
  const std::uint64_t present = std::min(frames, bytes.remaining(at) / width);
  std::vector<float> data;
  if (!budget.take_sample_frames(present)) return data;
  data.reserve(present);
  for (std::uint64_t i = 0; i < present; ++i) {
    if (layout.sixteen_bit) {
      const std::uint16_t raw = bytes.u16(at + 2 * i);
      const int value = layout.is_signed ? static_cast<std::int16_t>(raw) : int{raw} - 32768;
      data.push_back(static_cast<float>(value) / 32768.0f);
    } else {
      const std::uint8_t raw = bytes.u8(at + i);
      // Unsigned data has its midpoint moved to 0: 192 becomes 64, or 0.5, and 0 becomes -128, or
      // -1.
      const int value = layout.is_signed ? static_cast<std::int8_t>(raw) : int{raw} - 128;
      data.push_back(static_cast<float>(value) / 128.0f);
    }
  }
  return data;
}

std::vector<std::uint8_t> read_order_list(const ModuleBytes& bytes, std::uint64_t at, std::uint64_t count) {
  std::vector<std::uint8_t> orders;
  for (const std::uint8_t entry : bytes.cut(at, count)) {
    if (entry == kOrderEnd) break;
    if (entry != kOrderSkip) orders.push_back(entry);
  }
  return orders;
}

std::vector<std::uint64_t> read_offsets(const ModuleBytes& bytes, std::uint64_t at, std::uint64_t count,
                                        std::uint64_t width) {
  std::vector<std::uint64_t> offsets;
  // Bounded by the bytes present, so a large count in a short file does not reserve memory for
  // entries that cannot exist.
  offsets.reserve(std::min(count, bytes.remaining(at) / width));
  for (std::uint64_t i = 0; i < count && bytes.fits(at + i * width, width); ++i)
    offsets.push_back(width == 2 ? bytes.u16(at + i * width) : bytes.u32(at + i * width));
  return offsets;
}

// Maps onto the numbers that apply_cell switches on, which are those of MOD effects.
void translate_effect(std::uint8_t command, std::uint8_t parameter, TrackerCell& cell) {
  constexpr std::uint8_t kSetSpeedOrTempo = 15;
  cell.parameter = parameter;
  switch (command) {
    case 1:  // A: set speed
      cell.effect = kSetSpeedOrTempo;
      // Speed and tempo share effect 15, where apply_cell takes 32 and up as a tempo. The cap
      // keeps a speed of 40 a speed, at 31; command T is raised to 32 for the same reason.
      cell.parameter = std::min<std::uint8_t>(parameter, 31);
      return;
    case 2: cell.effect = 11; return;  // B: jump to order
    case 3: cell.effect = 13; return;  // C: pattern break
    case 4: cell.effect = 10; return;  // D: volume slide
    case 7: cell.effect = 3; return;  // G: tone portamento
    case 8: cell.effect = 4; return;  // H: vibrato
    case 20:  // T: set tempo
      cell.effect = kSetSpeedOrTempo;
      cell.parameter = std::max<std::uint8_t>(parameter, 32);
      return;
    default:
      cell.effect = 0;
      // Cleared because effect 0 with a parameter is an arpeggio in the MOD numbering.
      cell.parameter = 0;
  }
}

// The offset of 16 keeps 0 free for no volume: a volume of 0 is stored as 16 and 64 as 80.
std::uint8_t volume_column(std::uint8_t value) { return value <= 64 ? static_cast<std::uint8_t>(value + 16) : 0; }

}  // namespace corvalen::audio::tracker
