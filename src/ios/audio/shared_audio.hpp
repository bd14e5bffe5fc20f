// What the game thread and the host's audio thread both hold: the one mixer
// of a runtime under its own mutex, and the few flags and counters the
// audio render reads without it. The handle, the runtime and every host
// audio service keep a copy; a copy has its own settings and music type
// (the service's cached view) and shares everything else.
//
// Game-thread code reaches the mixer only through with_mixer, which waits
// for the mutex. Nothing holds the mutex for more than constant-time work:
// decoders are opened before it is taken and destroyed after it is
// released, a game frame in which the audio did not change takes it not at
// all, and the reports read the music texts (under a mutex of their own)
// and what the mixer publishes in atomics, never the mixer's mutex. So the
// render only tries it, for a moment at most, and the audio thread never
// waits for the game. Nothing logs while the mixer's mutex is held: a log sink
// may call back into the host.
//
// Shutting down: the owner calls close_and_wait() before it lets the last
// copy go. From then on every render answers silence, and close_and_wait
// returns once no render is inside. The host's side of the contract: it
// starts no render after it has asked for the runtime's destruction.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "audio/decoder/audio_settings.hpp"
#include "audio/decoder/decoder_factory.hpp"
#include "audio/mixer/mixer.hpp"
#include "ios/poisonable_mutex.hpp"

namespace corvalen::ios {

class SharedAudio {
 public:
  // The lowest output rate the mixer is given when a rate is set.
  static constexpr std::uint32_t kMinOutputRate = 8000;

  // Builds the mixer on `settings` with `output_rate` as set_output_rate
  // sets it. The factory must outlive every copy.
  SharedAudio(audio::AudioSettings settings, std::uint32_t output_rate,
              const audio::DecoderFactory& factory = audio::DecoderFactory::built_in());

  // The output rate := rate. Above 0 the mixer renders stereo at the rate
  // raised to kMinOutputRate; 0 leaves the mixer's format alone and makes
  // every render silence. Waits for the mixer's mutex; nothing changes
  // when it is poisoned.
  void set_output_rate(std::uint32_t rate);

  // Runs fn(mixer) under the mixer's mutex, waiting for it. A poisoned
  // mutex: fn is not run and the result is false. An exception leaving fn
  // poisons the mutex and propagates.
  template <typename Fn>
    requires std::is_invocable_v<Fn&, audio::Mixer&>
  bool with_mixer(Fn&& fn) {
    const bool ran = locked(*state_, state_->mixer, fn);
    state_->mixer_changes.fetch_add(1, std::memory_order_relaxed);
    return ran;
  }
  // The same for readers.
  template <typename Fn>
    requires std::is_invocable_v<Fn&, const audio::Mixer&>
  bool with_mixer(Fn&& fn) const {
    return locked(*state_, std::as_const(state_->mixer), fn);
  }
  bool mixer_poisoned() const noexcept { return state_->mixer_mutex.poisoned(); }

  // The mixer's settings' music or sound volume := volume, unless the
  // mutex is poisoned. Callers clamp to 0..100.
  void set_music_volume(std::int32_t volume);
  void set_sound_volume(std::int32_t volume);

  // The factory the mixer opens decoders with; callers open through it
  // without the mixer's mutex.
  const audio::DecoderFactory& factory() const noexcept { return state_->factory; }

  // The music last requested through play_bgm and the mixer's music type
  // after the last play or update; both emptied by stop_bgm. The MIDI
  // synthesiser the music plays through ("fmmidi", "sf2", "sf3",
  // "fluidsynth"; empty for other music) and the file name of its
  // SoundFont (empty for FM). Kept under a mutex of their own, never the
  // mixer's; empty when it is poisoned.
  std::string last_music_name() const;
  std::string current_music_type() const;
  std::string music_synth() const;
  std::string music_soundfont() const;
  void set_last_music_name(std::string_view name);
  void set_current_music_type(std::string_view type);
  void set_music_synth(std::string_view synth, std::string_view soundfont);

  // The mixer's published count of playing sound effects, read without
  // its mutex.
  std::uint32_t active_sound_effects() const noexcept { return state_->mixer.published_sound_effects(); }
  // Grows with every with_mixer that may have changed the mixer; with
  // mixer_parked it tells a game-thread reader whether anything moved since
  // it last looked, so a frame in which nothing happened takes no lock.
  std::uint64_t mixer_changes() const noexcept { return state_->mixer_changes.load(std::memory_order_relaxed); }
  bool mixer_parked() const noexcept { return state_->mixer.has_parked(); }
  // One game frame on the sound cache's clock, without the mixer's mutex
  // (the render never touches the cache).
  void advance_sound_clock() noexcept { state_->mixer.cache.advance_clock(); }

  // muted: render advances the mixer but outputs silence.
  // paused: render outputs silence without advancing the mixer.
  bool muted() const noexcept { return state_->muted.load(); }
  void set_muted(bool muted) noexcept { state_->muted.store(muted); }
  bool paused() const noexcept { return state_->paused.load(); }
  void set_paused(bool paused) noexcept { state_->paused.store(paused); }
  // Hz, as set (the mixer's may be raised); 0 = none.
  std::uint32_t output_rate() const noexcept { return state_->output_rate.load(); }

  // Frames handed to the host that were not silent, and all frames handed
  // to the host. They only grow.
  std::uint64_t audible_frames() const noexcept { return state_->audible_frames.load(); }
  std::uint64_t rendered_frames() const noexcept { return state_->rendered_frames.load(); }

  // The audio thread's pull: writes frames x 2 interleaved 16-bit samples
  // (left first) to out and returns frames; out NULL or frames <= 0: 0 and
  // nothing written. Never blocks, allocates, frees or touches a file: a
  // paused, closing or rate-less state, or a mixer mutex still held after
  // a moment's tries (or held by this thread), gives silence of the
  // requested length.
  std::int32_t render(std::int16_t* out, std::int32_t frames) noexcept;

  // Counts as a render while it lives: close_and_wait waits for it. A
  // caller that works on the rendered buffer after render (a session
  // silencing it) holds one around both.
  class RenderScope {
   public:
    explicit RenderScope(std::atomic<std::uint32_t>& count) noexcept : count_(count) { count_.fetch_add(1); }
    RenderScope(const RenderScope&) = delete;
    RenderScope& operator=(const RenderScope&) = delete;
    ~RenderScope() { count_.fetch_sub(1); }

   private:
    std::atomic<std::uint32_t>& count_;
  };
  RenderScope render_scope() noexcept { return RenderScope(state_->renders_in_flight); }

  // Sets paused and closing, then waits until no render is inside. Safe
  // under a poisoned mixer mutex; must not be called from a render.
  void close_and_wait() noexcept;
  bool closing() const noexcept { return state_->closing.load(); }
  std::uint32_t renders_in_flight() const noexcept { return state_->renders_in_flight.load(); }

  // This copy's own: the settings it was made with (a host audio service
  // keeps its cached view of the mixer's in AudioService::settings) and the
  // music type its service last cached.
  audio::AudioSettings settings;
  std::string music_type;

 private:
  struct State {
    State(audio::AudioSettings settings, const audio::DecoderFactory& factory_in)
        : mixer(std::move(settings), factory_in), factory(factory_in) {}

    mutable PoisonableMutex mixer_mutex;
    audio::Mixer mixer;  // guarded by mixer_mutex, but for what it publishes
    const audio::DecoderFactory& factory;
    std::atomic<std::uint64_t> mixer_changes{0};
    mutable PoisonableMutex texts_mutex;
    std::string last_music_name;  // guarded by texts_mutex
    std::string current_music_type;  // guarded by texts_mutex
    std::string music_synth;  // guarded by texts_mutex
    std::string music_soundfont;  // guarded by texts_mutex
    std::atomic<bool> muted{false};
    std::atomic<bool> paused{false};
    std::atomic<std::uint32_t> output_rate{0};
    std::atomic<std::uint64_t> audible_frames{0};
    std::atomic<std::uint64_t> rendered_frames{0};
    std::atomic<std::uint32_t> renders_in_flight{0};
    std::atomic<bool> closing{false};
  };

  static void apply_output_rate(State& state, std::uint32_t rate);
  // A copy of one of the texts, empty when their mutex is poisoned.
  std::string text(std::string State::*field) const;
  // Runs fn on the texts unless their mutex is poisoned.
  template <typename Fn>
  void with_texts(Fn&& fn) {
    auto guard = state_->texts_mutex.lock();
    if (!state_->texts_mutex.poisoned()) fn(*state_);
  }

  template <typename MixerRef, typename Fn>
  static bool locked(State& state, MixerRef& mixer, Fn& fn) {
    auto guard = state.mixer_mutex.lock();
    if (state.mixer_mutex.poisoned()) return false;
    fn(mixer);
    return true;
  }

  std::shared_ptr<State> state_;
};

}  // namespace corvalen::ios
