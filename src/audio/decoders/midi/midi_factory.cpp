/*
 * Builds a MIDI decoder by trying synthesisers in order of preference and wrapping the first that
 * can be created. The FM synthesiser ends the chain because it loads built-in instruments and has
 * no failure path here, so a caller gets a decoder whatever happens to the font.
 */
#include "audio/decoders/midi/midi_factory.hpp"

#include "audio/decoders/midi/fmmidi.hpp"
#include "audio/decoders/sf2/sf2_engine_synth.hpp"
#include "audio/decoders/sf2/sf2_library_synth.hpp"
#include "audio/decoders/sf2/soundfont_cache.hpp"
#include "audio/midi/midi_decoder.hpp"
#include "audio/resample/resampler.hpp"

namespace corvalen::audio {
namespace {

constexpr std::uint32_t kMidiRate = 44100;

// Ownership passes inward: the decoder owns the synthesiser, and the resampler, if asked for, owns
// the decoder.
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

std::unique_ptr<Decoder> create_soundfont_midi_decoder(const AudioSettings& settings, bool resampled) {
  if (!settings.fluidsynth || settings.soundfont.empty()) return create_fm_midi_decoder(resampled);
  // Each back-end's failure only passes the song to the next one.
  if (AudioResult<soundfont_engine::SfeFont*> font = SoundFontCache::open(settings.soundfont)) {
    auto synth = Sf2EngineSynth::create(*font, kMidiRate);
    // The reference obtained from the cache is given back before the result is tested, so that
    // success and failure both release it. It must stay after create, which still reads the font.
    soundfont_engine::sfe_release_font(*font);
    if (synth) return build_decoder(std::move(*synth), resampled);
  }
  if (auto synth = create_library_synth(settings.soundfont, kMidiRate)) return build_decoder(std::move(*synth), resampled);
  return create_fm_midi_decoder(resampled);
}

}  // namespace corvalen::audio
