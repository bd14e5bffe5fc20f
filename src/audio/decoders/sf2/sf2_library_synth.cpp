// FluidSynth behind the MidiSynth face.
#include "audio/decoders/sf2/sf2_library_synth.hpp"

#include <fluidsynth.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

#include "lcf/soft_knee.hpp"

namespace corvalen::audio {
namespace {

// The library's messages print nothing; the last one of a thread is kept
// to explain a refused font.
thread_local std::string library_error;

// Runs on the thread that logs, so a creation reads back only what its own thread's calls left; a
// null text counts as empty.
void keep_message(int, const char* message, void*) { library_error = message != nullptr ? message : ""; }

// FluidSynth's log functions are process-wide, one per level, so they are set once for every level
// from panic to debug, however many synthesisers are made.
void silence_library_log() {
  static std::once_flag once;
  std::call_once(once, [] {
    for (int level = FLUID_PANIC; level <= FLUID_DBG; ++level) fluid_set_log_function(level, keep_message, nullptr);
  });
}

struct SettingsDeleter {
  void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter {
  void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};

// Owns a FluidSynth instance whose font is already loaded. Audio comes out as two float planes,
// one a side, which render limits and interleaves into little-endian 16-bit samples; MIDI messages
// are unpacked into the matching library calls.
class Sf2LibrarySynth final : public MidiSynth {
 public:
  Sf2LibrarySynth(std::unique_ptr<fluid_settings_t, SettingsDeleter> settings,
                  std::unique_ptr<fluid_synth_t, SynthDeleter> synth, std::uint32_t rate)
      : settings_(std::move(settings)), synth_(std::move(synth)), rate_(rate) {}

  std::int32_t render(std::span<std::uint8_t> out) override {
    if (out.size() < 4) return 0;
    // Only whole frames are filled: 11 bytes hold 2 frames, and the last 3 bytes are left as they
    // were.
    const std::size_t frames = out.size() / 4;
    // Both planes grow together, so the size of the left one speaks for both.
    if (left_.size() < frames) {
      left_.resize(frames);
      right_.resize(frames);
    }
    // Each plane is written from offset 0 with a stride of 1, left and right apart.
    fluid_synth_write_float(synth_.get(), static_cast<int>(frames), left_.data(), 0, 1, right_.data(), 0, 1);
    for (std::size_t i = 0; i < frames; ++i) {
      for (std::size_t c = 0; c < 2; ++c) {
        // The library's master volume is its headroom.
        const float v = lcf::synth_knee(c == 0 ? left_[i] : right_[i]);
        // The cast drops the fraction and is defined only while the product fits 16 bits, so v has
        // to stay within -1..1. A v of 0.5 gives 16383 (0x3FFF), stored as FF then 3F whatever the
        // host's byte order.
        const auto s = static_cast<std::int16_t>(v * 32767.0f);
        out[i * 4 + c * 2] = static_cast<std::uint8_t>(s);
        out[i * 4 + c * 2 + 1] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(s) >> 8);
      }
    }
    return static_cast<std::int32_t>(frames * 4);
  }

  // The status is the lowest byte, the data bytes follow above it: 0x643C90 is a note on for
  // channel 0, key 60, velocity 100. Data bytes are masked to 7 bits, and system statuses (0xF0
  // and up) fall through to nothing.
  void send_short_message(std::uint32_t message) override {
    fluid_synth_t* s = synth_.get();
    const int channel = static_cast<int>(message & 0x0F);
    const int d1 = static_cast<int>((message >> 8) & 0x7F);
    const int d2 = static_cast<int>((message >> 16) & 0x7F);
    switch (message & 0xF0) {
      case 0x80:
        fluid_synth_noteoff(s, channel, d1);
        break;
      case 0x90:
        fluid_synth_noteon(s, channel, d1, d2);
        break;
      case 0xA0:
        fluid_synth_key_pressure(s, channel, d1, d2);
        break;
      case 0xB0:
        fluid_synth_cc(s, channel, d1, d2);
        break;
      case 0xC0:
        fluid_synth_program_change(s, channel, d1);
        break;
      case 0xD0:
        fluid_synth_channel_pressure(s, channel, d1);
        break;
      case 0xE0:
        // Two 7-bit halves make a 14-bit bend, the low half first: d1 = 0 and d2 = 64 give 8192,
        // the centre.
        fluid_synth_pitch_bend(s, channel, d1 | d2 << 7);
        break;
      default:
        break;
    }
  }

  // Only General MIDI (level 1 or 2) system on: a reset.
  void send_midi_bytes(std::span<const std::uint8_t> b) override {
    // F0 7E 7F 09 01 F7 is level 1 on and 03 in the fifth place level 2 on; 02 there switches
    // General MIDI off and is not taken. The device byte has to be 7F, which addresses all
    // devices.
    if (b.size() == 6 && b[0] == 0xF0 && b[1] == 0x7E && b[2] == 0x7F && b[3] == 0x09 && (b[4] == 1 || b[4] == 3) &&
        b[5] == 0xF7) {
      fluid_synth_system_reset(synth_.get());
    }
  }
  // The font is loaded when the synthesiser is created, so there is no list to work ahead on.
  void prefetch(std::span<const std::uint32_t>) override {}
  AudioFormat format() const override { return {rate_, 2, SampleFormat::S16}; }
  bool set_format(AudioFormat wanted) override { return wanted == format(); }
  bool applies_volume() const override { return true; }
  bool wants_all_sound_off() const override { return true; }
  void reset() override { fluid_synth_system_reset(synth_.get()); }
  std::string_view name() const override { return "fluidsynth"; }

 private:
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings_;  // outlives the synthesiser
  // Members are destroyed in reverse order of declaration, so this has to stay below the settings
  // it was made from.
  std::unique_ptr<fluid_synth_t, SynthDeleter> synth_;
  std::vector<float> left_, right_;
  std::uint32_t rate_;
};

}  // namespace

bool soundfont_library_available() { return true; }

// Works in stages, each with its own error prefix: the file is opened and closed again, settings
// and synthesiser are made, then the font is loaded. The unique_ptrs free whatever was made when a
// later stage fails, the synthesiser before its settings.
AudioResult<std::unique_ptr<MidiSynth>> create_library_synth(const std::string& path, std::uint32_t rate) {
  silence_library_log();
  rate = std::min<std::uint32_t>(rate < 16001 ? 16000 : rate, 192000);
  // Our own open first, for the system's reason.
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return std::unexpected(AudioError::decode(std::string("sf2 open failed: ") + std::strerror(errno)));
  std::fclose(file);

  // A text left by an earlier attempt on this thread must not explain this one.
  library_error.clear();
  std::unique_ptr<fluid_settings_t, SettingsDeleter> settings(new_fluid_settings());
  std::unique_ptr<fluid_synth_t, SynthDeleter> synth;
  if (settings) {
    // The settings are filled in before new_fluid_synth, which reads them as it builds the
    // synthesiser.
    fluid_settings_setnum(settings.get(), "synth.sample-rate", rate);
    fluid_settings_setint(settings.get(), "synth.polyphony", 256);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 0);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    fluid_settings_setint(settings.get(), "synth.cpu-cores", 1);
    fluid_settings_setnum(settings.get(), "synth.gain", 0.6);
    synth.reset(new_fluid_synth(settings.get()));
  }
  if (!synth) return std::unexpected(AudioError::decode("sf2 synth init failed: " + library_error));
  // Cleared again, so that a message logged while the synthesiser was made is not given as the
  // reason the font was refused.
  library_error.clear();
  // The 1 has the library reassign the channels' presets, so that they play from the font just
  // loaded.
  if (fluid_synth_sfload(synth.get(), path.c_str(), 1) == FLUID_FAILED) {
    return std::unexpected(
        AudioError::decode("sf2 parse failed: " + (library_error.empty() ? "unreadable SoundFont" : library_error)));
  }
  return std::make_unique<Sf2LibrarySynth>(std::move(settings), std::move(synth), rate);
}

}  // namespace corvalen::audio
