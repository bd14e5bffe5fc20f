#include "support/audio/module_fixtures.hpp"

#include <cmath>

#include "support/audio/module_builders.hpp"

namespace corvalen::test {
namespace {

// The Amiga period of a note (428 plays note 49).
std::uint16_t period(int note) { return static_cast<std::uint16_t>(std::lround(428.0 / std::exp2((note - 49) / 12.0))); }

ModuleSample looped(std::vector<std::int16_t> data, std::uint8_t volume, bool sixteen_bit = false) {
  ModuleSample sample;
  sample.loop_end = static_cast<std::uint32_t>(data.size());
  sample.data = std::move(data);
  sample.loop = ModuleLoop::Forward;
  sample.volume = volume;
  sample.sixteen_bit = sixteen_bit;
  return sample;
}

// A sine whose middle half loops back and forth: the loop turns it into a
// softer, rounder wave.
ModuleSample ping_pong_sine() {
  ModuleSample sample = looped(wave_cycle(64), 56, true);
  sample.loop = ModuleLoop::PingPong;
  sample.loop_start = 16;
  sample.loop_end = 48;
  return sample;
}

// Swells in, falls to the sustain level and holds there until the note
// off, then fades over 16 ticks.
XmInstrument enveloped_instrument() {
  XmInstrument instrument;
  instrument.samples = {ping_pong_sine()};
  instrument.envelope = {{0, 0}, {4, 64}, {16, 40}, {32, 24}};
  instrument.sustain_point = 2;
  instrument.envelope_type = 1 | 2;
  instrument.fade_out = 2048;
  return instrument;
}

XmInstrument square_instrument() {
  XmInstrument instrument;
  instrument.samples = {looped(wave_cycle(32, true), 24)};
  return instrument;
}


}  // namespace

ByteVector arpeggio_mod() {
  ModModule module;
  module.title = "arpeggio";
  module.samples = {looped(wave_cycle(32, true), 40), looped(wave_cycle(32), 64)};
  module.order_table = {0};
  ModulePattern pattern;
  for (std::uint16_t row = 0; row < 20; ++row) {
    // Channel 0: a major, then a minor arpeggio on a square.
    const bool minor = row >= 8;
    const std::uint16_t note = row % 8 == 0 ? period(minor ? 46 : 49) : 0;
    pattern.entries.push_back(ModuleEntry(row, 0, note, note ? 1 : 0, {}, 0, minor ? 0x37 : 0x47));
    // Channel 1: the bass; channel 2: the melody, quieter.
    if (row % 4 == 0) pattern.entries.push_back(ModuleEntry(row, 1, period(row % 8 == 0 ? 25 : 32), 2));
    static constexpr int kMelody[] = {61, 64, 68, 66, 64, 61, 59, 61, 64, 63};
    if (row % 2 == 0) pattern.entries.push_back(ModuleEntry(row, 2, period(kMelody[row / 2]), 2, {}, 12, 40));
    // Channel 3: a high square struck softly, sliding away.
    if (row % 4 == 0)
      pattern.entries.push_back(ModuleEntry(row, 3, period(73), 1, {}, 12, 20));
    else
      pattern.entries.push_back(ModuleEntry(row, 3, 0, 0, {}, 10, 0x01));
  }
  module.patterns = {pattern};
  return mod_file(module);
}

ByteVector slides_s3m() {
  S3mModule module;
  module.title = "slides";
  module.samples = {looped(wave_cycle(32), 64, true)};
  module.orders = {0};
  ModulePattern pattern;
  auto& e = pattern.entries;
  // Channel 0 slides down, then back up (D).
  e.push_back(ModuleEntry(0, 0, 0x40, 1, 64));
  for (std::uint16_t row = 1; row < 7; ++row) e.push_back(ModuleEntry(row, 0, 0, 0, {}, 4, 0x02));
  for (std::uint16_t row = 8; row < 20; ++row) e.push_back(ModuleEntry(row, 0, 0, 0, {}, 4, 0x20));
  // Channel 1 glides up a fifth and back (G), continuing with the
  // remembered speed.
  e.push_back(ModuleEntry(0, 1, 0x40, 1, 40));
  e.push_back(ModuleEntry(4, 1, 0x47, 1, {}, 7, 0x08));
  for (std::uint16_t row = 5; row < 9; ++row) e.push_back(ModuleEntry(row, 1, 0, 0, {}, 7, 0));
  e.push_back(ModuleEntry(10, 1, 0x40, 1, {}, 7, 0x10));
  for (std::uint16_t row = 11; row < 15; ++row) e.push_back(ModuleEntry(row, 1, 0, 0, {}, 7, 0));
  // Channel 2 swells from silence with the remembered slide.
  e.push_back(ModuleEntry(0, 2, 0x34, 1, 0, 4, 0x30));
  for (std::uint16_t row = 1; row < 6; ++row) e.push_back(ModuleEntry(row, 2, 0, 0, {}, 4, 0));
  // Channel 3: a high note, then a faster tempo and speed.
  e.push_back(ModuleEntry(0, 3, 0x50, 1, 20));
  e.push_back(ModuleEntry(8, 3, 0, 0, {}, 20, 150));
  e.push_back(ModuleEntry(12, 3, 0x52, 1, 20, 1, 4));
  module.patterns = {pattern};
  return s3m_file(module);
}

ByteVector envelope_xm() {
  XmModule module;
  module.title = "envelope";
  module.instruments = {enveloped_instrument(), square_instrument()};
  module.orders = {0};
  ModulePattern pattern;
  pattern.rows = 32;
  auto& e = pattern.entries;
  constexpr std::uint8_t kOff = 97;
  for (std::uint16_t row = 0; row < 32; row += 8) {
    e.push_back(ModuleEntry(row, 0, row % 16 == 0 ? 49 : 53, 1));
    e.push_back(ModuleEntry(row + 5, 0, kOff));
    e.push_back(ModuleEntry(row + 2, 1, 56, 1));
    e.push_back(ModuleEntry(row + 6, 1, kOff));
  }
  for (std::uint16_t row = 0; row < 32; row += 4) e.push_back(ModuleEntry(row, 2, row % 8 == 0 ? 37 : 44, 2, 0x30));
  e.push_back(ModuleEntry(4, 3, 61, 1));
  for (std::uint16_t row = 5; row < 12; ++row) e.push_back(ModuleEntry(row, 3, 0, 0, {}, 4, 0x46));
  e.push_back(ModuleEntry(12, 3, kOff));
  module.patterns = {pattern};
  return xm_file(module);
}

ByteVector masks_it() {
  ItModule module;
  module.title = "masks";
  ModuleSample sine = looped(wave_cycle(32), 56);
  sine.rate = 16726;
  sine.pan = 24;  // IT pans run 0..64
  ModuleSample square = looped(wave_cycle(32, true), 28, true);
  square.rate = 16726;
  square.pan = 40;
  square.loop = ModuleLoop::PingPong;
  module.samples = {sine, square};
  ItInstrument soft;
  soft.samples.fill(1);
  ItInstrument bright;
  bright.samples.fill(2);
  bright.fade_out = 512;
  module.instruments = {soft, bright};
  module.orders = {0};
  // Channel bytes with bit 7 bring a new mask; without it the channel's
  // last mask is used. Mask bits 4..7 reuse the last note, instrument,
  // volume and effect.
  ByteVector packed = {
      0x81, 0x07, 48, 1, 64,  0x82, 0x03, 36, 2,  0x83, 0x0B, 55, 1, 8, 0x44,  0x84, 0x03, 60, 2,  0,  // row 0
      0,  0,  0,
      0x01, 52, 1, 48,  0x02, 43, 2,  0,  // row 4: the remembered masks
      0,  0,  0,
      0x81, 0x10,  0x82, 0x30,  0x83, 0x80,  0x84, 0x01, 254,  0,  // row 8: reused values, a cut
      0,  0,  0,
      0x01,  0x85, 0x03, 64, 1,  0,  // row 12: the mask 0x10 again; a fifth channel
      0,  0,  0,
      0x81, 0x05, 55, 40,  0x82, 0x08, 1, 3,  0,  // row 16: faster
      0,  0,  0,  0,  0,  0,  0,  0x01, 59, 36,  0,  // row 24
  };
  ItPattern pattern;
  pattern.cells.rows = 32;
  pattern.packed = packed;
  module.patterns = {pattern};
  return it_file(module);
}

ByteVector garden_xm() {
  XmModule module;
  module.title = "Garden";
  module.instruments = {enveloped_instrument(), square_instrument()};
  module.orders = {0, 1};
  module.restart = 1;
  module.speed = 5;
  constexpr std::uint8_t kOff = 97;
  ModulePattern intro;
  intro.rows = 16;
  intro.entries = {ModuleEntry(0, 0, 49, 1), ModuleEntry(0, 1, 53, 1), ModuleEntry(0, 2, 56, 1), ModuleEntry(12, 0, kOff), ModuleEntry(12, 1, kOff), ModuleEntry(12, 2, kOff)};
  ModulePattern tune;
  tune.rows = 32;
  static constexpr std::uint16_t kMelody[] = {61, 63, 65, 68, 65, 63, 61, 56};
  for (std::uint16_t i = 0; i < 8; ++i) {
    tune.entries.push_back(ModuleEntry(i * 4, 0, kMelody[i], 1));
    tune.entries.push_back(ModuleEntry(i * 4 + 3, 0, kOff));
  }
  for (std::uint16_t row = 0; row < 32; row += 8) {
    tune.entries.push_back(ModuleEntry(row, 1, row % 16 == 0 ? 37 : 44, 2, 0x40));
    tune.entries.push_back(ModuleEntry(row, 2, row % 16 == 0 ? 49 : 56, 1));
    tune.entries.push_back(ModuleEntry(row + 6, 2, kOff));
  }
  for (std::uint16_t row = 4; row < 32; row += 8) tune.entries.push_back(ModuleEntry(row, 3, 73, 2, 0x18));
  module.patterns = {intro, tune};
  return xm_file(module);
}

ByteVector dense_xm() {
  XmModule module;
  module.title = "dense";
  module.channels = 32;
  XmInstrument voice;
  voice.samples = {looped(wave_cycle(64), 48, true)};
  module.instruments = {voice};
  module.orders = {0};
  ModulePattern pattern;
  for (std::uint8_t channel = 0; channel < 32; ++channel) {
    // Each channel keeps playing: struck every 16 rows, with its own slide.
    static constexpr std::uint8_t kEffects[][2] = {{4, 0x38}, {10, 0x10}, {1, 0x01}, {0, 0x37}};
    const auto* effect = kEffects[channel % 4];
    for (std::uint16_t row = 0; row < 64; ++row) {
      const std::uint16_t note = row % 16 == 0 ? static_cast<std::uint16_t>(37 + channel) : 0;
      pattern.entries.push_back(ModuleEntry(row, channel, note, note ? 1 : 0, {}, effect[0], effect[1]));
    }
  }
  module.patterns = {pattern};
  return xm_file(module);
}

std::vector<NamedFixture> module_fixtures() {
  return {{"arpeggio.mod", arpeggio_mod()},
          {"slides.s3m", slides_s3m()},
          {"envelope.xm", envelope_xm()},
          {"masks.it", masks_it()}};
}

}  // namespace corvalen::test
