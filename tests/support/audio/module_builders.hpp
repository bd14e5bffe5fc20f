// Tracker modules built in code: MOD, S3M, XM and IT files from small
// descriptions (headers, orders, patterns, samples with forward and
// ping-pong loops, XM instruments with volume envelopes, IT instruments),
// with the patterns packed as each format packs them. Values are the
// file's own: notes, volumes and commands are written as given.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "support/audio/tag_builders.hpp"

namespace corvalen::test {

// One entry of a pattern, in the file's own numbers. MOD: `note` is the
// period, `effect` 0..15. S3M and IT: `note` the file's note byte, `effect`
// the command letter (A = 1, 0 none). XM: everything as stored.
struct ModuleEntry {
  ModuleEntry(std::uint16_t row, std::uint8_t channel, std::uint16_t note, std::uint8_t instrument = 0,
              std::optional<std::uint8_t> volume = {}, std::uint8_t effect = 0, std::uint8_t parameter = 0)
      : row(row), channel(channel), note(note), instrument(instrument), volume(volume), effect(effect),
        parameter(parameter) {}

  std::uint16_t row = 0;
  std::uint8_t channel = 0;
  std::uint16_t note = 0;
  std::uint8_t instrument = 0;
  std::optional<std::uint8_t> volume;  // the volume column, when present
  std::uint8_t effect = 0;
  std::uint8_t parameter = 0;
};

struct ModulePattern {
  std::uint16_t rows = 64;
  std::vector<ModuleEntry> entries;
};

enum class ModuleLoop : std::uint8_t { None, Forward, PingPong };

struct ModuleSample {
  std::vector<std::int16_t> data;  // written as 8-bit (the high byte) unless sixteen_bit
  bool sixteen_bit = false;
  ModuleLoop loop = ModuleLoop::None;
  std::uint32_t loop_start = 0;  // frames
  std::uint32_t loop_end = 0;  // frames, exclusive
  std::uint8_t volume = 64;
  std::int8_t fine_tune = 0;  // MOD: the low nibble's value -8..7
  std::int8_t relative_note = 0;  // XM
  std::uint8_t pan = 128;  // XM 0..255; IT 0..64 (used with bit 7 set)
  std::uint32_t rate = 8363;  // S3M rate, IT C5 speed
  bool compressed = false;  // IT: marked compressed (the data is written as given)
};

struct ModModule {
  std::string title;
  std::string tag = "M.K.";
  std::uint16_t channels = 4;
  std::vector<ModuleSample> samples;  // up to 31
  std::uint8_t song_length = 1;
  std::uint8_t restart = 0;
  std::vector<std::uint8_t> order_table;  // up to 128 entries, the rest 0
  std::vector<ModulePattern> patterns;  // pattern p, or empty when missing
};
ByteVector mod_file(const ModModule& module);

struct S3mModule {
  std::string title;
  std::array<std::uint8_t, 32> channel_settings = {0, 8, 1, 9, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                                   255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255};
  std::vector<std::uint8_t> orders;
  std::vector<ModuleSample> samples;
  std::vector<ModulePattern> patterns;  // 64 rows each
  bool signed_samples = false;
  std::uint8_t global_volume = 64;
  std::uint8_t speed = 6;
  std::uint8_t tempo = 125;
};
ByteVector s3m_file(const S3mModule& module);

struct XmInstrument {
  std::vector<ModuleSample> samples;
  std::array<std::uint8_t, 96> key_map{};
  std::vector<std::pair<std::uint16_t, std::uint16_t>> envelope;  // (position, value 0..64)
  std::uint8_t sustain_point = 0;
  std::uint8_t loop_start_point = 0;
  std::uint8_t loop_end_point = 0;
  std::uint8_t envelope_type = 0;  // bit 0 on, 1 sustain, 2 loop
  std::uint16_t fade_out = 0;
};

struct XmModule {
  std::string title;
  std::uint16_t channels = 4;
  std::vector<std::uint8_t> orders;
  std::uint16_t restart = 0;
  std::vector<ModulePattern> patterns;
  std::vector<XmInstrument> instruments;
  std::uint16_t speed = 6;
  std::uint16_t tempo = 125;
  bool linear = true;
};
ByteVector xm_file(const XmModule& module);

struct ItInstrument {
  std::uint16_t fade_out = 0;
  std::array<std::uint8_t, 120> samples{};  // per note, 1-based, 0 none
};

// An IT pattern either from entries (each with a new mask) or as the packed
// bytes given.
struct ItPattern {
  ModulePattern cells;
  std::optional<ByteVector> packed;
};

struct ItModule {
  std::string title;
  std::vector<std::uint8_t> orders;
  std::vector<ModuleSample> samples;
  std::vector<ItInstrument> instruments;  // written with the instrument flag when not empty
  std::vector<ItPattern> patterns;
  std::array<std::uint8_t, 64> pans = [] {
    std::array<std::uint8_t, 64> pans{};
    pans.fill(32);
    return pans;
  }();
  std::uint8_t global_volume = 128;
  std::uint8_t speed = 6;
  std::uint8_t tempo = 125;
};
ByteVector it_file(const ItModule& module);

// A looped waveform of one period of `frames` frames at full scale:
// a sine, or a square when `square`.
std::vector<std::int16_t> wave_cycle(std::size_t frames, bool square = false);

}  // namespace corvalen::test
