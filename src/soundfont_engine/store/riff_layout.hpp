// The strict walk of a SoundFont file's RIFF layout that the streaming
// store needs before it trusts any offset: where the preset data, the
// sample headers and the sample data lie. Offsets are summed in 64 bits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace corvalen::soundfont_engine {

struct SfeRiffLayout {
  std::uint64_t pdta_at = 0, pdta_size = 0;  // the list with its 8-byte header
  std::uint64_t shdr_at = 0, shdr_size = 0;  // the header records
  std::uint64_t smpl_at = 0, smpl_size = 0;  // the sample data
  std::uint32_t sample_count() const { return static_cast<std::uint32_t>(shdr_size / 46 - 1); }
};

// None when any chunk leaves its parent, a required chunk is missing or
// repeated, the headers hold no sample, or 24-bit sample data is present.
std::optional<SfeRiffLayout> check_riff_layout(const std::uint8_t* file, std::size_t size);

// The sample-header record `index` of a checked layout.
inline const std::uint8_t* sample_header_at(const std::uint8_t* file, const SfeRiffLayout& layout, std::uint32_t index) {
  return file + layout.shdr_at + std::uint64_t{index} * 46;
}

}  // namespace corvalen::soundfont_engine
