#include "audio/decoders/midi/midi_factory.hpp"

#include "audio/decoders/midi/fmmidi.hpp"
#include "audio/midi/midi_decoder.hpp"
#include "audio/resample/resampler.hpp"

namespace corvalen::audio {
namespace {

constexpr std::uint32_t kMidiRate = 44100;

std::unique_ptr<Decoder> build_decoder(std::unique_ptr<MidiSynth> synth, bool resampled) {
  auto decoder = std::make_unique<MidiDecoder>(std::move(synth));
  if (!resampled) return decoder;
  return std::make_unique<Resampler>(std::move(decoder), true);
}

}  // namespace

std::unique_ptr<Decoder> create_fm_midi_decoder(bool resampled) {
  FmInstrumentBank bank;
  bank.load_defaults();
  return build_decoder(std::make_unique<FmMidi>(FmMidiSynth(std::move(bank), kMidiRate)), resampled);
}

std::unique_ptr<Decoder> create_soundfont_midi_decoder(const AudioSettings&, bool resampled) {
  // The SoundFont back-ends are not built yet: every song plays through FM.
  return create_fm_midi_decoder(resampled);
}

}  // namespace corvalen::audio
