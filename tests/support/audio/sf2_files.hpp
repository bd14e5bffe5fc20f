// SoundFonts for the engine's tests: fonts opened from memory through the
// engine's own opening, synthesiser handles that clean up after
// themselves, and the fixture files the tools write.
#pragma once

#include <cstdint>
#include <vector>

#include "soundfont_engine/api.hpp"
#include "soundfont_engine/parse/font_model.hpp"
#include "support/audio/sampled_fixtures.hpp"

namespace corvalen::test {

// A font opened from bytes it keeps; released with the object.
class MemoryFont {
 public:
  explicit MemoryFont(std::vector<std::uint8_t> bytes, std::uint64_t budget = 0);
  MemoryFont(const MemoryFont&) = delete;
  MemoryFont& operator=(const MemoryFont&) = delete;
  ~MemoryFont();

  soundfont_engine::SfeFont* font() const { return font_; }
  std::int32_t error() const { return error_; }
  // Only for an opened font.
  const soundfont_engine::SfeFontModel& model() const;
  soundfont_engine::SfeFontStats stats() const;

 private:
  std::vector<std::uint8_t> bytes_;
  soundfont_engine::SfeFont* font_ = nullptr;
  std::int32_t error_ = 0;
};

// A synthesiser destroyed with the object.
class SynthHandle {
 public:
  explicit SynthHandle(soundfont_engine::SfeFont* font, std::int32_t rate = 44100);
  SynthHandle(const SynthHandle&) = delete;
  SynthHandle& operator=(const SynthHandle&) = delete;
  ~SynthHandle();

  soundfont_engine::SfeSynth* get() const { return synth_; }
  void send(std::uint8_t status, std::uint8_t data1, std::uint8_t data2 = 0) const;
  // `frames` stereo frames.
  std::vector<std::int16_t> render(std::int32_t frames) const;

 private:
  soundfont_engine::SfeSynth* synth_;
};

// "plain.sf2" and "streaming.sf3": the fixture font in both forms.
std::vector<NamedFixture> soundfont_fixtures();

}  // namespace corvalen::test
