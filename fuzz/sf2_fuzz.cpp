// A SoundFont opened from memory, plain or streaming, then a synthesiser
// on it fed MIDI from the input's end: the last byte says how many bytes
// before it are messages (three each, a render after every eighth). Every
// rendered sample is in range and the store stays within its budget.
// libvorbisfile's own leak on a damaged SF3 sample is not a finding
// (vorbisfile_leak.hpp).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "sampled_decoder_checks.hpp"
#include "soundfont_engine/font.hpp"
#include "vorbisfile_leak.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace se = corvalen::soundfont_engine;
  using corvalen::fuzz::require;
  if (size == 0) return 0;
  const std::size_t midi = std::min<std::size_t>(data[size - 1], size - 1);
  const std::size_t font_size = size - 1 - midi;
  constexpr std::uint64_t kBudget = 256 * 1024;
  std::int32_t error = -1;
  se::SfeFont* font = se::sfe_open_font_memory(data, font_size, kBudget, &error);
  require((font != nullptr) == (error == se::kSfeOk));
  if (font == nullptr) return 0;
  se::SfeSynth* synth = se::sfe_create_synth(font, 8000, &error, 0.0f);
  require(synth != nullptr);
  std::vector<std::int16_t> out(2 * 64);
  const std::uint8_t* messages = data + font_size;
  for (std::size_t i = 0; i + 3 <= midi; i += 3) {
    se::sfe_send_short_message(synth, messages[i] | 0x80u | messages[i + 1] << 8 | messages[i + 2] << 16);
    if (i % 24 == 21) se::sfe_render_s16(synth, out.data(), 64, 0);
  }
  se::sfe_render_s16(synth, out.data(), 64, 1);
  se::SfeFontStats stats{};
  require(se::sfe_get_font_stats(font, &stats) == 0);
  if (stats.mode == se::kSfeModeStreaming) require(stats.peak <= stats.budget && stats.budget == kBudget);
  se::sfe_destroy_synth(synth);
  se::sfe_release_font(font);
  return 0;
}
