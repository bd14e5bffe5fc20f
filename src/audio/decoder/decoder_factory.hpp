// Builds the decoder for a file's bytes from a registration table: one
// entry per AudioKind with its builder, its type name and whether music
// from it is wrapped in a cubic Resampler. Callers take a factory, by
// default the built-in one, so tests can register their own sources.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "audio/decoder/audio_error.hpp"
#include "audio/decoder/audio_format.hpp"
#include "audio/decoder/audio_kind.hpp"
#include "audio/decoder/audio_settings.hpp"
#include "audio/decoder/decoder.hpp"
#include "lcf/log_sink.hpp"

namespace corvalen::audio {

// Builds an unopened decoder with the DecoderState defaults and the given
// type name. `resampled` is for a builder that wraps its decoder itself
// (MIDI, which knows whether its synthesiser takes the tempo); the others
// ignore it. `log` hears what a decoder plays in a lesser form than the
// file asks (an Opus stream heard as silence).
using DecoderBuilder = std::unique_ptr<Decoder> (*)(std::string_view type_name, const AudioSettings& settings,
                                                    bool resampled, const lcf::LogSink& log);

struct DecoderEntry {
  DecoderBuilder build = nullptr;  // none: the kind is not played
  std::string_view type_name;
  // create_decoder puts the decoder inside a cubic Resampler when asked to
  // resample (not WMA; not MIDI, whose builder wraps itself).
  bool resampled = false;
};

class DecoderFactory {
 public:
  // The decoders this build plays.
  static const DecoderFactory& built_in();

  const DecoderEntry& entry(AudioKind kind) const { return entries_[static_cast<std::size_t>(kind)]; }
  // Unknown cannot be registered.
  void register_kind(AudioKind kind, DecoderEntry entry) {
    if (kind != AudioKind::Unknown) entries_[static_cast<std::size_t>(kind)] = entry;
  }

 private:
  std::array<DecoderEntry, kAudioKindCount> entries_{};
};

// Sniffs and builds, without opening: none for an unknown kind or one
// without a builder. The data is only looked at; `log` goes to the builder.
std::unique_ptr<Decoder> create_decoder(std::span<const std::uint8_t> data, const AudioSettings& settings,
                                        bool resampled, const DecoderFactory& factory = DecoderFactory::built_in(),
                                        const lcf::LogSink& log = {});

// Builds and opens; Decode("unrecognized audio format") when nothing can be
// built, else the open's own failure. Music asks for resampled decoders;
// sound effects, which the cache decodes whole, do not.
AudioResult<std::unique_ptr<Decoder>> open_decoder(Bytes data, const AudioSettings& settings, bool resampled,
                                                   const DecoderFactory& factory = DecoderFactory::built_in(),
                                                   const lcf::LogSink& log = {});

}  // namespace corvalen::audio
