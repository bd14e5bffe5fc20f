// The decoders this build plays, by the kind sniffed from a file's first
// bytes. Music from every sampled format is resampled to the mixer's rate;
// MIDI plays through a synthesiser and tracker modules through our own player; WMA is recognised only to be refused
// with a message for the player. The Opus decoder warns the log when it
// must play a stream as silence, the tracker player when a module's
// compressed samples stay silent.
#include "audio/decoder/decoder_factory.hpp"
#include "audio/decoders/midi/midi_factory.hpp"
#include "audio/decoders/mp3/mp3_decoder.hpp"
#include "audio/decoders/opus/opus_decoder.hpp"
#include "audio/decoders/tracker/player.hpp"
#include "audio/decoders/vorbis/vorbis_decoder.hpp"
#include "audio/decoders/wav/wav_decoder.hpp"

namespace corvalen::audio {
namespace {

template <typename T>
std::unique_ptr<Decoder> build(std::string_view, const AudioSettings&, bool, const lcf::LogSink&) {
  return std::make_unique<T>();
}

// MIDI wraps itself: its synthesiser takes the pitch as the tempo.
std::unique_ptr<Decoder> build_midi(std::string_view, const AudioSettings& settings, bool resampled,
                                    const lcf::LogSink&) {
  return create_soundfont_midi_decoder(settings, resampled);
}

// The decoders that warn the log.
template <typename T>
std::unique_ptr<Decoder> build_logging(std::string_view, const AudioSettings&, bool, const lcf::LogSink& log) {
  return std::make_unique<T>(log);
}

DecoderFactory make_built_in() {
  DecoderFactory factory;
  factory.register_kind(AudioKind::Midi, {build_midi, "midi", false});
  factory.register_kind(AudioKind::Riff, {build<WavDecoder>, "wav", true});
  factory.register_kind(AudioKind::Form, {build<WavDecoder>, "wav", true});
  factory.register_kind(AudioKind::Flac, {build<WavDecoder>, "wav", true});
  factory.register_kind(AudioKind::Vorbis, {build<VorbisDecoder>, "ogg", true});
  factory.register_kind(AudioKind::Opus, {build_logging<OpusDecoder>, "opus", true});
  factory.register_kind(AudioKind::Mpeg, {build<Mp3Decoder>, "mp3", true});
  factory.register_kind(AudioKind::Tracker, {build_logging<TrackerDecoder>, "mod", true});
  factory.register_kind(AudioKind::Wma, {build<WmaDecoder>, "wma", false});
  return factory;
}

}  // namespace

const DecoderFactory& DecoderFactory::built_in() {
  static const DecoderFactory factory = make_built_in();
  return factory;
}

}  // namespace corvalen::audio
