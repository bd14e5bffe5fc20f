// SoundFont 2 files built in code, and SoundFont 3 files whose samples the
// Vorbis encoder compresses: presets, instruments, zones with any
// generators, generated samples, and switches that break the file the way
// hostile ones do.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace corvalen::test {

// Generator operators the fixtures use by name.
enum Sf2Op : std::uint16_t {
  kOpStartOffset = 0,
  kOpEndOffset = 1,
  kOpModLfoToPitch = 5,
  kOpVibLfoToPitch = 6,
  kOpModEnvToPitch = 7,
  kOpFilterCutoff = 8,
  kOpFilterQ = 9,
  kOpModLfoToCutoff = 10,
  kOpModEnvToCutoff = 11,
  kOpModLfoToVolume = 13,
  kOpPan = 17,
  kOpModLfoDelay = 21,
  kOpModLfoFreq = 22,
  kOpVibLfoDelay = 23,
  kOpVibLfoFreq = 24,
  kOpModEnvAttack = 26,
  kOpModEnvDecay = 28,
  kOpModEnvSustain = 29,
  kOpModEnvRelease = 30,
  kOpVolEnvDelay = 33,
  kOpVolEnvAttack = 34,
  kOpVolEnvHold = 35,
  kOpVolEnvDecay = 36,
  kOpVolEnvSustain = 37,
  kOpVolEnvRelease = 38,
  kOpKeyToVolEnvHold = 39,
  kOpInstrument = 41,
  kOpKeyRange = 43,
  kOpVelocityRange = 44,
  kOpAttenuation = 48,
  kOpCoarseTune = 51,
  kOpFineTune = 52,
  kOpSampleId = 53,
  kOpSampleModes = 54,
  kOpScaleTuning = 56,
  kOpExclusiveClass = 57,
  kOpRootKey = 58,
};

struct Sf2Gen {
  std::uint16_t op = 0;
  std::uint16_t amount = 0;
};

// A range generator's amount.
constexpr std::uint16_t range(std::uint8_t low, std::uint8_t high) {
  return static_cast<std::uint16_t>(low | high << 8);
}

struct Sf2Zone {
  std::vector<Sf2Gen> generators;  // an instrument or sample ID last, or none for a global zone
};

struct Sf2Instrument {
  std::string name;
  std::vector<Sf2Zone> zones;
};

struct Sf2Preset {
  std::string name;
  std::uint16_t number = 0;
  std::uint16_t bank = 0;
  std::vector<Sf2Zone> zones;
};

struct Sf2Sample {
  std::string name;
  std::vector<std::int16_t> frames;
  std::uint32_t loop_start = 0;  // frames into the sample
  std::uint32_t loop_end = 0;
  std::uint32_t rate = 44100;
  std::uint8_t root_key = 60;
  std::int8_t correction = 0;
  std::uint16_t type = 1;  // mono; 0x10 is added for compressed samples
  bool stereo_vorbis = false;  // compressed as a two-channel stream
  // Compressed with its middle audio pages cut out: the last page still
  // declares every frame, which no longer arrive.
  bool truncated_vorbis = false;
};

struct Sf2Font {
  std::vector<Sf2Preset> presets;
  std::vector<Sf2Instrument> instruments;
  std::vector<Sf2Sample> samples;
  bool compressed = false;  // SF3: every sample an Ogg Vorbis stream
  // Broken variants.
  bool preset_terminal = true;
  bool instrument_terminal = true;
  bool modulators = true;
  std::uint32_t smpl_size_override = 0;  // nonzero: the "smpl" chunk's size
  // The forms real files take. SF3 writers store the Ogg streams back to
  // back (the "smpl" chunk may then be odd-sized) rather than each on an
  // even byte, and leave out the pad byte after an odd-sized chunk.
  bool packed_streams = false;
  bool pad_chunks = true;
  std::string comment;  // an INFO "ICMT" text (with its NUL) before the name
  bool sm24 = false;  // 24-bit sample data: an "sm24" chunk after "smpl", one byte a frame
};

std::vector<std::uint8_t> build_sf2(const Sf2Font& font);

// Generated samples.
std::vector<std::int16_t> sine_frames(double frequency, std::uint32_t rate, std::uint32_t frames, double amplitude);
// A sine with two overtones, `periods` whole periods of `period` frames.
std::vector<std::int16_t> organ_frames(std::uint32_t period, std::uint32_t periods, double amplitude);
std::vector<std::int16_t> decaying_noise(std::uint32_t frames, double amplitude, std::uint32_t seed);
std::vector<std::int16_t> constant_frames(std::uint32_t frames, std::int16_t value);

// One preset (0:0) over one instrument with one zone on one sample; the
// zones take the extra generators.
Sf2Font single_sample_font(Sf2Sample sample, std::vector<Sf2Gen> instrument_generators = {},
                           std::vector<Sf2Gen> preset_generators = {});

// The fixture fonts the goldens, the tools and the end-to-end runs play: a
// looped organ on every melodic program with a filter, vibrato and a
// modulation envelope, a global zone, and a drum kit (bank 128) of
// decaying noise with hi-hats in one exclusive class. `streaming` builds
// the SF3 form.
Sf2Font fixture_font(bool streaming);

}  // namespace corvalen::test
