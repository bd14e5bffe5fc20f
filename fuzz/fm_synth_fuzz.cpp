// The FM synthesiser driven by any messages: each input chunk is a short
// message, a SysEx or a render. No channel ever holds more than its voice
// cap and every sample stays within +-32767.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/midi/synth/fm_midi_synth.hpp"
#include "sampled_decoder_checks.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace corvalen;
  audio::FmInstrumentBank bank;
  bank.load_defaults();
  audio::FmMidiSynth synth(std::move(bank), 8000);
  std::vector<std::uint8_t> out(64 * 4);
  std::size_t pos = 0;
  const auto next = [&] { return pos < size ? data[pos++] : std::uint8_t{0}; };
  while (pos < size) {
    const std::uint8_t kind = next();
    if (kind < 0x80) {
      const std::uint8_t status = next();
      const std::uint8_t d1 = next();
      synth.handle_message(status | 0x80, d1, next());
    } else if (kind < 0xC0) {
      const std::size_t length = std::min<std::size_t>(kind & 0x0F, size - pos);
      synth.handle_sysex({data + pos, length});
      pos += length;
    } else {
      for (int i = 0; i <= (kind & 0x0F); ++i) {
        fuzz::require(synth.render(out) == static_cast<std::int32_t>(out.size()));
        for (std::size_t s = 0; s + 1 < out.size(); s += 2) {
          const auto sample = static_cast<std::int16_t>(out[s] | out[s + 1] << 8);
          fuzz::require(sample >= -32767);
        }
      }
    }
    for (const auto& channel : synth.channels()) fuzz::require(channel.voices.size() <= audio::kFmVoicesPerChannel);
  }
  return 0;
}
