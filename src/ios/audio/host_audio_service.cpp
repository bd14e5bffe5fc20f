/*
 * Turns the game's music and sound calls into short steps on the shared mixer. A play copies the
 * settings and output format out under the mutex, opens or decodes without it, then takes it again
 * to hand the decoder over. Calls that can make the mixer drop decoders go through collecting,
 * which frees them after unlocking. update runs once per game frame: it ages the sound cache,
 * feeds the streaming SoundFont and refreshes the cached settings and music type that other
 * methods fall back on.
 */
#include "ios/audio/host_audio_service.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "audio/decoders/sf2/soundfont_cache.hpp"

namespace corvalen::ios {
namespace {

using audio::Mixer;

// The music slots' decoders that are live: held and not stopped.
template <typename Fn>
void for_each_live_music(const Mixer& mixer, Fn&& fn) {
  // A stopped slot may still hold its decoder, so both conditions are needed. The callers run this
  // inside with_mixer, as the slots are guarded by the mixer's mutex.
  for (const audio::MusicSlot& slot : mixer.music) {
    if (slot.decoder && !slot.stopped) fn(slot);
  }
}

// The file name of a SoundFont path, for the reports: the folders it lies
// in are the device's business.
std::string_view file_name(std::string_view path) {
  // "/fonts/gm.sf3" gives "gm.sf3", and a path without a slash comes back whole. The result is a
  // view into path and must not outlive it.
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The base is initialised before the member, so shared.settings is read before shared is moved
// from.
HostAudioService::HostAudioService(SharedAudio shared)
    : AudioService(shared.settings), shared_(std::move(shared)) {}

void HostAudioService::publish_music_type() { shared_.set_current_music_type(shared_.music_type); }

template <typename Fn>
bool HostAudioService::collecting(Fn&& fn) {
  // Declared before the mutex is taken, so destroyed after it is released.
  Mixer::DroppedDecoders before;
  Mixer::DroppedDecoders after;
  return shared_.with_mixer([&](Mixer& mixer) {
    // The first take collects what was parked since the last call, the second what fn itself made
    // the mixer drop. When the mutex is poisoned neither runs and both stay empty.
    before = mixer.take_dropped();
    fn(mixer);
    after = mixer.take_dropped();
  });
}

// Each call decodes one frame's portion, and goes on doing so after the report is settled, until
// another play or a stop resets streaming_.
void HostAudioService::load_streaming_samples() {
  if (!streaming_) return;
  const audio::SoundFontLoading loading = audio::load_soundfont_samples(audio::kSoundFontLoadingPerFrame);
  if (streaming_->reported || loading.waiting != 0) return;
  streaming_->reported = true;
  // The refusal count runs on across songs, so only the growth counts: 5 before the music opened
  // and 8 once nothing is waiting makes 3 refused loads.
  const std::uint64_t refused = loading.stats.refusals - streaming_->refusals_before;
  if (refused == 0) return;
  lcf::log(log_sink(), lcf::LogLevel::Warning,
           fmt::format("SoundFont sample budget of {} MiB refused {} sample loads for the music {}",
                       audio::kSoundFontSampleBudget >> 20, refused, streaming_->name));
}

void HostAudioService::update() {
  // Stands before the early return so that the cache's clock also advances in frames that leave
  // the mixer alone.
  shared_.advance_sound_clock();
  load_streaming_samples();
  // Every frame would otherwise take the mutex the audio thread needs.
  if (shared_.mixer_changes() == seen_changes_ && !shared_.mixer_parked()) return;
  const bool ran = collecting([&](Mixer& mixer) {
    settings_ = mixer.settings;
    shared_.music_type = mixer.music_type;
  });
  // Read after collecting, which raises the count itself; a value read before it would differ in
  // the next frame and make every update take the mutex.
  seen_changes_ = shared_.mixer_changes();
  if (ran) publish_music_type();
}

audio::AudioResult<void> HostAudioService::play_bgm(audio::Bytes data, std::string_view name, std::int32_t volume,
                                                    std::int32_t tempo, std::int32_t fade_in_ms,
                                                    std::int32_t balance) {
  // Set before anything can fail, so the name is that of the music last requested, even if it does
  // not open.
  shared_.set_last_music_name(name);
  audio::AudioSettings settings;
  audio::AudioFormat output;
  // Copies taken here let the slow opening below run without the mutex.
  if (!shared_.with_mixer([&](const Mixer& mixer) {
        settings = mixer.settings;
        output = mixer.output;
      })) {
    return {};
  }
  // Read before the opening, so that loads refused during it count towards this song.
  const std::uint64_t refusals_before = audio::load_soundfont_samples({}).stats.refusals;
  // The old music plays on while the new one opens.
  auto opened =
      audio::open_music(std::move(data), settings, output, {volume, tempo, fade_in_ms, balance}, shared_.factory(),
                        log_sink());
  const std::string_view synth = opened ? (*opened)->synth_name() : std::string_view();
  // Both texts are copied while this function still owns the decoder that the synth name was asked
  // from; start_bgm takes it over below. "sf2" with "/fonts/gm.sf2" gives "gm.sf2", while "fmmidi"
  // or no synthesiser gives an empty name.
  const std::string soundfont(synth.empty() || synth == "fmmidi" ? std::string_view() : file_name(settings.soundfont));
  const std::string synth_text(synth);
  audio::AudioResult<void> played;
  if (!opened) played = std::unexpected(std::move(opened.error()));
  const bool ran = collecting([&](Mixer& mixer) {
    // A failed opening still reaches the mixer, as a null decoder, and the error is returned only
    // after the type and synthesiser texts are brought up to date.
    mixer.start_bgm(opened ? std::move(*opened) : nullptr);
    shared_.music_type = mixer.music_type;
  });
  if (!ran) return {};
  publish_music_type();
  shared_.set_music_synth(synth_text, soundfont);
  streaming_.reset();
  if (synth_text == "sf3") streaming_ = StreamingSong{std::string(name), refusals_before, false};
  return played;
}

void HostAudioService::stop_bgm() {
  shared_.set_last_music_name({});
  // Under a poisoned mutex only the last music name is cleared; the cached type, the synthesiser
  // texts and streaming_ stay as they were.
  if (!collecting([](Mixer& mixer) { mixer.stop_bgm(); })) return;
  shared_.music_type.clear();
  publish_music_type();
  shared_.set_music_synth({}, {});
  streaming_.reset();
}

void HostAudioService::pause_bgm() {
  collecting([](Mixer& mixer) { mixer.pause_bgm(); });
}

void HostAudioService::resume_bgm() {
  collecting([](Mixer& mixer) { mixer.resume_bgm(); });
}

void HostAudioService::fade_out_bgm(std::int32_t ms) {
  collecting([&](Mixer& mixer) { mixer.fade_out_bgm(ms); });
}

void HostAudioService::set_bgm_volume(std::int32_t volume) {
  collecting([&](Mixer& mixer) { mixer.set_bgm_volume(volume); });
}

// Reaches both slots, stopped ones included, as long as they hold a decoder. Nothing is swapped
// out here, so with_mixer is enough and collecting is not needed.
void HostAudioService::set_bgm_tempo(std::int32_t tempo) {
  shared_.with_mixer([&](Mixer& mixer) {
    for (audio::MusicSlot& slot : mixer.music) {
      if (slot.decoder) slot.decoder->set_pitch(tempo);
    }
  });
}

void HostAudioService::set_bgm_balance(std::int32_t balance) {
  shared_.with_mixer([&](Mixer& mixer) {
    for (audio::MusicSlot& slot : mixer.music) {
      if (slot.decoder) slot.decoder->set_pan(balance);
    }
  });
}

bool HostAudioService::is_bgm_playing() const {
  bool playing = false;
  shared_.with_mixer([&](const Mixer& mixer) { for_each_live_music(mixer, [&](const auto&) { playing = true; }); });
  return playing;
}

bool HostAudioService::bgm_played_once() const {
  bool once = false;
  shared_.with_mixer([&](const Mixer& mixer) {
    once = mixer.music_played_once;
    for_each_live_music(mixer, [&](const audio::MusicSlot& slot) { once = once || slot.decoder->loop_count() > 0; });
  });
  return once;
}

std::int32_t HostAudioService::bgm_ticks() const {
  std::int32_t ticks = 0;
  shared_.with_mixer([&](const Mixer& mixer) { ticks = mixer.bgm_ticks(); });
  return ticks;
}

audio::AudioResult<void> HostAudioService::play_se(audio::Bytes data, std::string_view name, std::int32_t volume,
                                                   std::int32_t tempo, std::int32_t balance) {
  bool free = false;
  // Shared ownership keeps the sound alive between the separate locks below, even if the cache
  // lets go of it.
  std::shared_ptr<const audio::CachedSound> sound;
  audio::AudioSettings settings;
  audio::AudioFormat output;
  shared_.with_mixer([&](Mixer& mixer) {
    // Asked first, so that no sound is decoded when no slot could play it. A poisoned mutex leaves
    // free false and ends the call the same way, without an error.
    free = mixer.has_free_sound_slot();
    if (!free) return;
    sound = mixer.cache.find(name);
    if (!sound) settings = mixer.settings;
    output = mixer.output;
  });
  if (!free) return {};
  if (!sound) {
    // A sound heard for the first time is decoded whole, without the mutex.
    auto decoded = audio::SoundCache::decode(std::move(data), settings, shared_.factory(), log_sink());
    if (!decoded) return std::unexpected(std::move(decoded.error()));
    shared_.with_mixer([&](Mixer& mixer) { sound = mixer.cache.insert(name, std::move(*decoded)); });
    // Still null only when the insertion could not run because the mutex was poisoned, which is
    // not reported as a failure.
    if (!sound) return {};
  }
  auto opened = audio::open_sound_effect(std::move(sound), output, volume, tempo, balance);
  if (!opened) return std::unexpected(std::move(opened.error()));
  collecting([&](Mixer& mixer) { mixer.start_se(std::move(*opened)); });
  return {};
}

void HostAudioService::stop_all_se() {
  collecting([](Mixer& mixer) { mixer.stop_all_se(); });
}

const audio::AudioSettings& HostAudioService::refresh_settings() {
  // The reference returned is to the cached member, so later updates and volume changes show
  // through it; under a poisoned mutex it holds the last values cached.
  shared_.with_mixer([&](const Mixer& mixer) { settings_ = mixer.settings; });
  return settings_;
}

std::int64_t HostAudioService::bgm_stream_position() const {
  std::int64_t position = 0;
  shared_.with_mixer([&](const Mixer& mixer) {
    const audio::MusicSlot& first = mixer.music[0];
    // The first slot wins if it is live and knows its position. If it tells -1 and the second
    // 4410, the answer is 4410; if both are negative, it is 0.
    if (!first.stopped && first.decoder && first.decoder->tell() >= 0) {
      position = first.decoder->tell();
      return;
    }
    const audio::MusicSlot& second = mixer.music[1];
    if (!second.stopped && second.decoder) position = std::max<std::int64_t>(second.decoder->tell(), 0);
  });
  return position;
}

bool HostAudioService::is_bgm_paused() const {
  bool paused = false;
  shared_.with_mixer([&](const Mixer& mixer) {
    for_each_live_music(mixer, [&](const audio::MusicSlot& slot) { paused = paused || slot.paused; });
  });
  return paused;
}

std::int32_t HostAudioService::music_volume() const {
  // Starts from the cached value, which remains the answer when the mutex is poisoned.
  std::int32_t volume = settings_.music_volume;
  shared_.with_mixer([&](const Mixer& mixer) { volume = mixer.settings.music_volume; });
  return volume;
}

void HostAudioService::set_music_volume(std::int32_t volume) {
  // The cached copy changes at once, without waiting for the next update, and the mixer gets the
  // same clamped value: 150 becomes 100, -5 becomes 0.
  settings_.music_volume = std::clamp(volume, 0, 100);
  shared_.set_music_volume(settings_.music_volume);
}

std::int32_t HostAudioService::sound_volume() const {
  std::int32_t volume = settings_.sound_volume;
  shared_.with_mixer([&](const Mixer& mixer) { volume = mixer.settings.sound_volume; });
  return volume;
}

void HostAudioService::set_sound_volume(std::int32_t volume) {
  settings_.sound_volume = std::clamp(volume, 0, 100);
  shared_.set_sound_volume(settings_.sound_volume);
}

}  // namespace corvalen::ios
