/*
 * Drives one engine synthesiser for the MIDI decoder: messages go straight to the engine handle,
 * and render pulls 16-bit stereo out of it through a scratch buffer into the caller's bytes. The
 * object owns the handle and holds its own reference on the font, so a font opened by someone else
 * can be released by them while this still plays.
 */
#include "audio/decoders/sf2/sf2_engine_synth.hpp"

#include <algorithm>
#include <cstring>

#include "audio/decoders/sf2/soundfont_cache.hpp"

namespace corvalen::audio {
namespace se = soundfont_engine;

AudioResult<std::unique_ptr<Sf2EngineSynth>> Sf2EngineSynth::create(se::SfeFont* font, std::uint32_t rate) {
  // 4000 becomes 8000, 44100 stays, 400000 becomes 192000, so the cast to a signed rate below
  // always fits.
  rate = std::min<std::uint32_t>(rate < 8001 ? 8000 : rate, 192000);
  std::int32_t error = se::kSfeBadArgument;
  se::SfeSynth* handle = se::sfe_create_synth(font, static_cast<std::int32_t>(rate), &error, 0.0f);
  if (handle == nullptr) {
    return std::unexpected(AudioError::decode("soundfont synth init failed: " + soundfont_engine_error_text(error)));
  }
  se::SfeFontStats stats{};
  se::sfe_get_font_stats(font, &stats);
  return std::unique_ptr<Sf2EngineSynth>(new Sf2EngineSynth(font, handle, rate, stats.mode == se::kSfeModeStreaming));
}

Sf2EngineSynth::Sf2EngineSynth(se::SfeFont* font, se::SfeSynth* handle, std::uint32_t rate, bool is_sf3)
    : font_(font), handle_(handle), rate_(rate), is_sf3_(is_sf3) {
  se::sfe_retain_font(font_);
  scratch_.reserve(2048);
}

Sf2EngineSynth::~Sf2EngineSynth() {
  // The synthesiser goes before the reference on the font it was created on.
  se::sfe_destroy_synth(handle_);
  se::sfe_release_font(font_);
}

std::int32_t Sf2EngineSynth::render(std::span<std::uint8_t> out) {
  if (out.size() < 4) return 0;
  // A stereo frame is 4 bytes: 10 bytes hold 2 frames, so 4 samples are rendered and the last 2
  // bytes stay untouched.
  const std::size_t samples = out.size() / 4 * 2;
  if (scratch_.size() < samples) scratch_.resize(samples);
  constexpr std::size_t kPiece = 0x8000;
  for (std::size_t done = 0; done < samples; done += kPiece) {
    // A piece is an even number of samples, at most 16384 frames, so each one starts on a left
    // sample.
    const std::size_t n = std::min(kPiece, samples - done);
    se::sfe_render_s16(handle_, scratch_.data() + done, static_cast<std::int32_t>(n / 2), 0);
  }
  // Little-endian i16, as the host's samples are.
  std::memcpy(out.data(), scratch_.data(), samples * 2);
  return static_cast<std::int32_t>(samples * 2);
}

void Sf2EngineSynth::send_short_message(std::uint32_t message) { se::sfe_send_short_message(handle_, message); }

void Sf2EngineSynth::send_midi_bytes(std::span<const std::uint8_t> bytes) {
  se::sfe_send_midi_bytes(handle_, bytes.data(), bytes.size());
}

void Sf2EngineSynth::prefetch(std::span<const std::uint32_t> messages) {
  if (messages.empty()) return;
  // The list is queued first: the budgeted decoding below then has it to work on.
  se::sfe_prefetch_later(handle_, messages.data(), messages.size());
  se::sfe_load_ahead(font_, std::chrono::nanoseconds(kPrefetchBudget).count());
}

void Sf2EngineSynth::reset() {
  se::sfe_unpin_samples(handle_);
  se::sfe_reset_synth(handle_);
}

}  // namespace corvalen::audio
