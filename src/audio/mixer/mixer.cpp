/*
 * Mixes music and sound-effect decoders into interleaved stereo floats. For each playing slot,
 * render() reads the gains, decodes a block into one shared byte buffer and adds it to a float
 * accumulator, whose sum is limited at the end. The other calls fill, flag or empty slots. A
 * decoder leaving its slot is parked in a fixed list, which the control calls free, so render()
 * destroys one itself just when that list is full. Opening a decoder is separate from starting it,
 * so the opening functions touch no slot.
 */
#include "audio/mixer/mixer.hpp"

#include <algorithm>
#include <cmath>

#include "audio/resample/sample_conversion.hpp"
#include "lcf/propagate.hpp"
#include "lcf/soft_knee.hpp"

namespace corvalen::audio {
namespace {

// Samples per frame of the mixer's output.
constexpr std::size_t kOutputChannels = 2;
// Bytes one source may decode per output sample: a stereo F32 block.
constexpr std::size_t kBlockBytesPerSample = 4;

// The larger gain; the left one when the right is not a number.
float peak(float left, float right) { return right > left ? right : left; }

// Settings outside 0..100 are pulled to the nearest end: 150 gives 1.0 and -5 gives 0.
float percent_of(std::int32_t volume) { return static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f; }

// A source's gains (percent) as factors, scaled by the user volume.
Gains scaled_gains(const Decoder& decoder, float user_volume) {
  const Gains gains = decoder.gains();
  return {user_volume * (gains.left / 100.0f), user_volume * (gains.right / 100.0f)};
}

}  // namespace

// The factory is kept by address, so it must outlive the mixer. Both buffers start at the size of
// a kBlockFrames block, so render() allocates nothing for them up to that length.
Mixer::Mixer(AudioSettings settings_in, const DecoderFactory& factory)
    : settings(std::move(settings_in)),
      cache(factory),
      factory_(&factory),
      mix_buffer_(kBlockFrames * kOutputChannels),
      byte_block_(kBlockFrames * kOutputChannels * kBlockBytesPerSample) {}

void Mixer::render(std::span<float> out) {
  const std::size_t frames = out.size() / kOutputChannels;
  if (frames == 0) {
    std::fill(out.begin(), out.end(), 0.0f);
    return;
  }
  const std::size_t count = frames * kOutputChannels;
  // The buffers grow for a longer request and keep that size, so later calls of the same length do
  // not allocate again.
  if (mix_buffer_.size() < count) mix_buffer_.resize(count);
  if (byte_block_.size() < count * kBlockBytesPerSample) byte_block_.resize(count * kBlockBytesPerSample);
  const std::span<float> mix(mix_buffer_.data(), count);
  std::fill(mix.begin(), mix.end(), 0.0f);

  // Read on every call, so a changed user volume takes effect with the next block.
  const float music_volume = percent_of(settings.music_volume);
  const float sound_volume = percent_of(settings.sound_volume);
  // Adds up the louder side's gain of each source; it decides at the end which limiter is used.
  float sum = 0.0f;
  bool mixed = false;

  for (MusicSlot& slot : music) {
    if (slot.paused) continue;
    if (slot.stopped) {
      // start_bgm() merely flags the old music as stopped; its decoder leaves the slot here.
      drop(slot.decoder);
      continue;
    }
    if (!slot.decoder) continue;
    Decoder& decoder = *slot.decoder;
    const Gains gains = scaled_gains(decoder, music_volume);
    // Copied now because the slot may lose its decoder below. The rate turns frames into
    // microseconds for the update: 480 frames at 48000 Hz are 10000.
    const AudioFormat format = decoder.format();
    // The block plays at the gains read before the fade moves on.
    decoder.update(static_cast<std::int64_t>(frames) * 1'000'000 / std::max<std::uint32_t>(format.rate, 1));
    sum += peak(gains.left, gains.right);
    const std::span<const std::uint8_t> block = decode_or_drop(slot.decoder, frames);
    // An empty block means the decoder has been dropped and may already be destroyed, so the
    // reference must not be used past this point.
    if (block.empty()) continue;
    if (decoder.loop_count() > 0) music_played_once = true;
    mix_block(block, format.sample_type, format.channels, mix, gains.left, gains.right);
    mixed = true;
  }

  for (SoundSlot& slot : sound_slots) {
    if (slot.done) {
      drop(slot.decoder);
      continue;
    }
    if (!slot.decoder) continue;
    Decoder& decoder = *slot.decoder;
    const Gains gains = scaled_gains(decoder, sound_volume);
    const AudioFormat format = decoder.format();
    sum += peak(gains.left, gains.right);
    const std::span<const std::uint8_t> block = decode_or_drop(slot.decoder, frames);
    if (block.empty()) continue;
    if (decoder.is_finished()) {
      // The final block is still mixed below: its bytes lie in byte_block_ and the format is a
      // copy, so neither needs the decoder any more.
      drop(slot.decoder);
      slot.done = true;
    }
    mix_block(block, format.sample_type, format.channels, mix, gains.left, gains.right);
    mixed = true;
  }

  // Done after the loop so that the count leaves out effects that ended in this block.
  publish_sound_effects();
  if (!mixed) {
    std::fill(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(count), 0.0f);
    return;
  }
  // Gains that add up to more than 1 could push the mix past full scale, so it is bent smoothly:
  // two sources at 0.6 make 1.2 and take this path. At 1 or below, a plain clamp catches what
  // remains.
  if (sum > 1.0f) {
    const float width = lcf::knee_width(sum);
    for (std::size_t i = 0; i < count; ++i) out[i] = lcf::soft_knee(mix[i], width);
  } else {
    for (std::size_t i = 0; i < count; ++i) out[i] = std::clamp(mix[i], -1.0f, 1.0f);
  }
}

// The returned span points into byte_block_, which the next call overwrites, so each block must be
// mixed before another source is decoded.
std::span<const std::uint8_t> Mixer::decode_or_drop(std::unique_ptr<Decoder>& decoder, std::size_t frames) {
  const AudioFormat format = decoder->format();
  const std::size_t frame_bytes = std::max<std::size_t>(format.channels, 1) * sample_size(format.sample_type);
  // Asks for the requested frames in the source's own format, capped at the buffer: 480 stereo
  // frames of 2-byte samples need 1920 bytes.
  const std::size_t need = std::min(frames * frame_bytes, byte_block_.size());
  const std::int32_t n = decoder->decode({byte_block_.data(), need});
  // Zero bytes and an error code are treated alike: the source is over.
  if (n <= 0) {
    drop(decoder);
    return {};
  }
  return {byte_block_.data(), static_cast<std::size_t>(n)};
}

void Mixer::drop(std::unique_ptr<Decoder>& decoder) {
  if (!decoder) return;
  // With no room left to park it, the decoder is destroyed at once on the calling thread.
  if (dropped_count_ == dropped_.size()) {
    decoder.reset();
    return;
  }
  dropped_[dropped_count_++] = std::move(decoder);
  parked_.store(true, std::memory_order_relaxed);
}

// Frees the parked decoders. The control calls run it first, which also makes room for those they
// are about to drop.
void Mixer::collect_dropped() {
  for (std::size_t i = 0; i < dropped_count_; ++i) dropped_[i].reset();
  dropped_count_ = 0;
  parked_.store(false, std::memory_order_relaxed);
}

// Moves the parked decoders out instead of destroying them, so the caller chooses when and where
// they are freed.
Mixer::DroppedDecoders Mixer::take_dropped() {
  DroppedDecoders taken;
  for (std::size_t i = 0; i < dropped_count_; ++i) taken[i] = std::move(dropped_[i]);
  dropped_count_ = 0;
  parked_.store(false, std::memory_order_relaxed);
  return taken;
}

void Mixer::publish_sound_effects() {
  const auto live = std::count_if(sound_slots.begin(), sound_slots.end(),
                                  [](const SoundSlot& slot) { return slot.decoder && !slot.done; });
  published_sound_effects_.store(static_cast<std::uint32_t>(live), std::memory_order_relaxed);
}

AudioResult<std::unique_ptr<Decoder>> open_music(Bytes data, const AudioSettings& settings, AudioFormat output,
                                                 const MusicStart& start, const DecoderFactory& factory,
                                                 const lcf::LogSink& log) {
  CORVALEN_ASSIGN_OR_RETURN(auto decoder, open_decoder(std::move(data), settings, true, factory, log));
  decoder->set_pitch(start.tempo);
  decoder->set_format(output);
  // The volume is set to 0 before the fade so that the music rises from silence to start.volume.
  decoder->set_volume(0);
  decoder->set_fade(start.volume, start.fade_in_ms);
  decoder->set_looping(true);
  decoder->set_pan(start.balance);
  return decoder;
}

AudioResult<void> Mixer::play_bgm(Bytes data, std::string_view, std::int32_t volume, std::int32_t tempo,
                                  std::int32_t fade_in_ms, std::int32_t balance, const lcf::LogSink& log) {
  collect_dropped();
  auto opened = open_music(std::move(data), settings, output, {volume, tempo, fade_in_ms, balance}, *factory_, log);
  // Runs even when opening failed: the null decoder stops the current music, and the error is
  // returned afterwards.
  start_bgm(opened ? std::move(*opened) : nullptr);
  if (!opened) return std::unexpected(std::move(opened.error()));
  return {};
}

void Mixer::start_bgm(std::unique_ptr<Decoder> decoder) {
  // Flags both slots; the flag is cleared again below for the slot that takes the new decoder.
  for (MusicSlot& slot : music) slot.stopped = true;
  music_played_once = false;
  if (!decoder) {
    music_type.clear();
    return;
  }
  // Takes the second slot when just the first is occupied, which leaves the old decoder for
  // render() to drop. In the other cases the first slot is used, and a decoder still in it is
  // parked.
  MusicSlot& target = music[0].decoder && !music[1].decoder ? music[1] : music[0];
  // Must be read before the decoder is moved into the slot.
  music_type = decoder->type_name();
  drop(target.decoder);
  target.decoder = std::move(decoder);
  target.paused = false;
  target.stopped = false;
}

AudioResult<std::unique_ptr<Decoder>> open_sound_effect(std::shared_ptr<const CachedSound> sound, AudioFormat output,
                                                        std::int32_t volume, std::int32_t tempo, std::int32_t balance) {
  CORVALEN_ASSIGN_OR_RETURN(auto decoder, SoundCache::playback(std::move(sound), true));
  decoder->set_pitch(tempo);
  decoder->set_format(output);
  decoder->set_volume(volume);
  decoder->set_pan(balance);
  return decoder;
}

AudioResult<void> Mixer::play_se(Bytes data, std::string_view name, std::int32_t volume, std::int32_t tempo,
                                 std::int32_t balance, const lcf::LogSink& log) {
  collect_dropped();
  // With every slot busy the effect is skipped and reported as success, before any loading or
  // decoding work is done.
  if (!has_free_sound_slot()) return {};
  CORVALEN_ASSIGN_OR_RETURN(auto sound, cache.get_or_load(name, std::move(data), settings, log));
  CORVALEN_ASSIGN_OR_RETURN(auto decoder, open_sound_effect(std::move(sound), output, volume, tempo, balance));
  start_se(std::move(decoder));
  return {};
}

bool Mixer::has_free_sound_slot() const {
  return std::ranges::any_of(sound_slots, [](const SoundSlot& s) { return !s.decoder || s.done; });
}

void Mixer::start_se(std::unique_ptr<Decoder> decoder) {
  // Searches again rather than relying on has_free_sound_slot(), since a decoder can also be
  // passed in directly; without a free slot it is parked and never plays.
  const auto free =
      std::find_if(sound_slots.begin(), sound_slots.end(), [](const SoundSlot& s) { return !s.decoder || s.done; });
  if (free == sound_slots.end()) {
    drop(decoder);
    return;
  }
  // A slot marked done may still hold its decoder, which has to be parked before it is replaced.
  drop(free->decoder);
  free->decoder = std::move(decoder);
  free->done = false;
  publish_sound_effects();
}

void Mixer::stop_all_se() {
  collect_dropped();
  for (SoundSlot& slot : sound_slots) {
    slot.done = true;
    drop(slot.decoder);
  }
  // Every slot is done by now, so this publishes 0.
  publish_sound_effects();
}

void Mixer::stop_bgm() {
  collect_dropped();
  for (MusicSlot& slot : music) {
    // The slots stay paused and stopped until start_bgm() clears both flags on the one it fills.
    slot.paused = true;
    slot.stopped = true;
    drop(slot.decoder);
  }
  music_played_once = false;
  music_type.clear();
}

void Mixer::pause_bgm() {
  collect_dropped();
  for (MusicSlot& slot : music) {
    if (!slot.decoder) continue;
    // The slot flag makes render() skip the source entirely, so its fade stands still as well.
    slot.paused = true;
    slot.decoder->pause();
  }
}

void Mixer::resume_bgm() {
  collect_dropped();
  for (MusicSlot& slot : music) {
    if (!slot.decoder) continue;
    slot.paused = false;
    slot.decoder->resume();
  }
}

void Mixer::set_bgm_volume(std::int32_t volume) {
  collect_dropped();
  for (MusicSlot& slot : music) {
    if (slot.decoder) slot.decoder->set_volume(volume);
  }
}

void Mixer::fade_out_bgm(std::int32_t ms) {
  collect_dropped();
  for (MusicSlot& slot : music) {
    // The slot is not marked stopped, so the decoder stays in place after the fade until it ends
    // or another call removes it.
    if (slot.decoder) slot.decoder->set_fade(0, ms);
  }
}

std::int32_t Mixer::bgm_ticks() const {
  std::int32_t ticks = 0;
  for (const MusicSlot& slot : music) {
    if (slot.stopped || !slot.decoder) continue;
    const std::int32_t t = slot.decoder->ticks();
    // Negative positions are ignored. If both slots qualify the second one wins, and without music
    // the result is 0.
    if (t >= 0) ticks = t;
  }
  return ticks;
}

void mix_block(std::span<const std::uint8_t> block, SampleFormat type, std::uint16_t channels,
               std::span<float> accumulator, float gain_left, float gain_right) {
  // Zero channels count as mono, which also keeps the frame size below from being zero.
  const std::size_t channel_count = std::max<std::uint16_t>(channels, 1);
  const std::size_t size = sample_size(type);
  const std::size_t frame_bytes = channel_count * size;
  // An incomplete frame at the end is left out: 10 bytes of 2-byte stereo give 2 frames.
  const std::size_t frames = std::min(block.size() / frame_bytes, accumulator.size() / kOutputChannels);
  // The sample type is resolved once per block, so the loop reads samples without testing the
  // format each time.
  with_sample_format(type, [&](auto t) {
    constexpr SampleFormat kType = decltype(t)::value;
    // A mono source feeds its one sample to both sides; with more than two channels, just the
    // first two are heard.
    const std::size_t right = channel_count == 1 ? 0 : size;
    for (std::size_t f = 0; f < frames; ++f) {
      const std::uint8_t* at = block.data() + f * frame_bytes;
      accumulator[f * 2] += read_sample<kType>(at) * gain_left;
      accumulator[f * 2 + 1] += read_sample<kType>(at + right) * gain_right;
    }
  });
}

// Applies the same limiting rule as the end of render() to a single sample, working out the knee
// width anew on each call.
float apply_knee(float sample, float gain_sum) {
  return gain_sum > 1.0f ? lcf::soft_knee(sample, lcf::knee_width(gain_sum)) : std::clamp(sample, -1.0f, 1.0f);
}

}  // namespace corvalen::audio
