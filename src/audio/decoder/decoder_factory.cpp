/*
 * Turns a file's bytes into a decoder by looking up the sniffed kind in the factory's table.
 * Building and opening are separate steps: open_decoder() first lets create_decoder() look at the
 * bytes, then moves them into the decoder it got, whose outermost layer may be the Resampler.
 */
#include "audio/decoder/decoder_factory.hpp"

#include "audio/resample/resampler.hpp"
#include "lcf/propagate.hpp"

namespace corvalen::audio {

std::unique_ptr<Decoder> create_decoder(std::span<const std::uint8_t> data, const AudioSettings& settings,
                                        bool resampled, const DecoderFactory& factory, const lcf::LogSink& log) {
  const AudioKind kind = detect_audio_kind(data);
  if (kind == AudioKind::Unknown) return nullptr;
  const DecoderEntry& entry = factory.entry(kind);
  if (entry.build == nullptr) return nullptr;
  std::unique_ptr<Decoder> decoder = entry.build(entry.type_name, settings, resampled, log);
  // Both flags must agree, so a kind whose entry says false stays unwrapped even for music. A null
  // decoder skips the wrapping.
  if (decoder && resampled && entry.resampled) return std::make_unique<Resampler>(std::move(decoder), true);
  return decoder;
}

AudioResult<std::unique_ptr<Decoder>> open_decoder(Bytes data, const AudioSettings& settings, bool resampled,
                                                   const DecoderFactory& factory, const lcf::LogSink& log) {
  std::unique_ptr<Decoder> decoder = create_decoder(data, settings, resampled, factory, log);
  if (!decoder) return std::unexpected(AudioError::decode("unrecognized audio format"));
  CORVALEN_RETURN_IF_ERROR(decoder->open(std::move(data)));
  return decoder;
}

}  // namespace corvalen::audio
