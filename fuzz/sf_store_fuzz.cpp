// The streaming store opened from memory with a budget of a few pages:
// every preset's keys played at two velocities, with unpinning and purging
// in between. The resident bytes never pass the budget and the output
// stays in range. The samples of an SF3 font are Ogg Vorbis, opened with
// libvorbisfile, whose own leak on a damaged stream is not a finding
// (vorbisfile_leak.hpp).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sampled_decoder_checks.hpp"
#include "soundfont_engine/font.hpp"
#include "vorbisfile_leak.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace se = corvalen::soundfont_engine;
  using corvalen::fuzz::require;
  const std::uint64_t budget = 4 * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
  std::int32_t error = -1;
  se::SfeFont* font = se::sfe_open_font_memory(data, size, budget, &error);
  if (font == nullptr) return 0;
  se::SfeSynth* synth = se::sfe_create_synth(font, 11025, &error, 0.0f);
  require(synth != nullptr);
  std::vector<std::int16_t> out(2 * 32);
  const auto& presets = font->data.model().presets;
  for (std::size_t p = 0; p < presets.size() && p < 16; ++p) {
    se::sfe_send_short_message(synth, 0xB0u | presets[p].bank << 16);
    se::sfe_send_short_message(synth, 0xC0u | (presets[p].number & 0x7Fu) << 8);
    for (std::uint32_t key = 0; key < 128; key += 9) {
      for (std::uint32_t velocity : {1u, 127u}) se::sfe_send_short_message(synth, 0x90u | key << 8 | velocity << 16);
      se::sfe_render_s16(synth, out.data(), 32, 0);
      se::SfeFontStats stats{};
      se::sfe_get_font_stats(font, &stats);
      require(stats.sample_memory <= budget || stats.mode != se::kSfeModeStreaming);
    }
    se::sfe_unpin_samples(synth);
    if (p % 2 == 1) se::sfe_purge_font(font);
  }
  se::sfe_destroy_synth(synth);
  se::sfe_release_font(font);
  return 0;
}
