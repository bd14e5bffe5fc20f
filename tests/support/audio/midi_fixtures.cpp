/*
 * Composes small MIDI songs in code as inputs for synthesizer tests, from single effects such as
 * pedal, bend and hi-hat cuts to dense and loud mixes. Each builder adds notes and raw messages at
 * absolute ticks to an SmfScore, and single_track turns the score into a format 0 file. The order
 * of calls therefore matters little between different ticks, while the tail given at the end
 * decides where the song stops.
 */
#include "support/audio/midi_fixtures.hpp"

#include <array>

#include "support/audio/smf_builder.hpp"

namespace corvalen::test {
namespace {

// All positions count in 480 ticks per quarter, so a bar is 1920 ticks, an eighth 240 and a
// sixteenth 120.
constexpr std::uint16_t kDivision = 480;
constexpr std::uint32_t kQuarter = kDivision;
constexpr std::uint32_t kBar = 4 * kQuarter;
// Channels count from 0 here, so 9 is the one General MIDI calls channel 10 and reserves for
// percussion.
constexpr std::uint8_t kDrums = 9;

// Merges the channel into the low four bits, for example 0xB9 for the drums; a channel above 15
// would change the kind of message.
std::uint8_t cc(std::uint8_t channel) { return static_cast<std::uint8_t>(0xB0 | channel); }
std::uint8_t program_change(std::uint8_t channel) { return static_cast<std::uint8_t>(0xC0 | channel); }

// The tail is the time in ticks between the last event and the end of the track, which sets the
// loop length of songs that repeat.
ByteVector single_track(const SmfScore& score, std::uint32_t tail = 0) {
  return smf_file(0, kDivision, {score.track(tail)});
}

void chord(SmfScore& score, std::uint32_t tick, std::uint32_t length, std::uint8_t channel,
           std::initializer_list<std::uint8_t> keys, std::uint8_t velocity) {
  for (const std::uint8_t key : keys) score.note(tick, length, channel, key, velocity);
}

}  // namespace

ByteVector piano_chords_with_pedal_and_bend() {
  SmfScore s;
  s.at(0, {program_change(0), 0}).at(0, {cc(0), 64, 127});
  chord(s, 0, 240, 0, {60, 64, 67}, 100);  // released early, held by the pedal
  // Keys are released at 720 but the pedal stays down until 900, so up to then this chord sounds
  // together with the first one.
  chord(s, 480, 240, 0, {65, 69, 72}, 90);
  s.at(900, {cc(0), 64, 0});
  chord(s, 960, 840, 0, {60, 64, 67, 72}, 110);
  for (std::uint32_t step = 0; step <= 8; ++step) {
    const std::uint32_t bend = 8192 + step * 512;  // up to a whole tone
    // Splits the 14-bit value into low and high seven bits: the centre 8192 is sent as 0, 64 and
    // the last step, 12288, as 0, 96. The nine steps run from tick 1200 to 1440, within the chord
    // that lasts from 960 to 1800.
    s.at(1200 + step * 30, {0xE0, static_cast<std::uint8_t>(bend & 0x7F), static_cast<std::uint8_t>(bend >> 7 & 0x7F)});
  }
  // Returns to the centre 60 ticks before the chord is released, so its end is heard unbent.
  s.at(1740, {0xE0, 0, 64});
  return single_track(s, 120);
}

ByteVector drum_kit_hihat_cuts() {
  SmfScore s;
  // Every hit lasts 60 ticks, so the note-off of an open hi-hat comes well before the hit meant to
  // cut it: released at 60, cut at 240.
  const auto hit = [&](std::uint32_t tick, std::uint8_t key, std::uint8_t velocity = 100) {
    s.note(tick, 60, kDrums, key, velocity);
  };
  hit(0, 36, 120);
  hit(0, 46);  // open hi-hat ...
  hit(240, 42);  // ... cut by the closed one
  hit(480, 38, 110);
  hit(480, 46);
  hit(720, 44);  // the pedal hi-hat cuts it too
  hit(960, 35, 120);
  hit(960, 49, 90);
  hit(1200, 40);
  hit(1200, 46);
  hit(1320, 42);
  hit(1440, 45);
  hit(1560, 48);
  hit(1680, 50);
  return single_track(s, 240);
}

ByteVector loop_marker_song() {
  SmfScore s;
  s.at(0, {program_change(0), 73});
  s.note(0, 200, 0, 72, 100).note(240, 200, 0, 74, 100);
  // Controller 111 marks the loop start: the first two notes play once and the last two repeat.
  // The final note ends at 920, and the tail of 40 makes the loop run from 480 to 960.
  s.at(480, {cc(0), 111, 0});
  s.note(480, 200, 0, 76, 100).note(720, 200, 0, 79, 100);
  return single_track(s, 40);  // the song ends on the beat
}

// Plays each of the 128 programs on three keys and then each percussion key from 35 to 81, one at
// a time, so every patch is heard on its own.
ByteVector fm_tour() {
  SmfScore s;
  std::uint32_t tick = 0;
  for (std::uint8_t program = 0; program < 128; ++program) {
    s.at(tick, {program_change(0), program});
    for (const std::uint8_t key : {48, 60, 72}) {
      s.note(tick, 200, 0, key, 100);
      tick += 240;
    }
    // An extra pause between programs, making 3 * 240 + 120 = 840 ticks for each.
    tick += 120;
  }
  for (std::uint8_t key = 35; key <= 81; ++key) {
    s.note(tick, 120, kDrums, key, 110);
    tick += 240;
  }
  return single_track(s, kQuarter);
}

ByteVector dense_song() {
  SmfScore s;
  static constexpr std::array<std::uint8_t, 16> kPrograms = {0, 4, 48, 19, 88, 89, 11, 46, 24, 0, 52, 61, 5, 95, 50, 33};
  static constexpr std::array<std::array<std::uint8_t, 4>, 4> kChords = {
      {{60, 64, 67, 71}, {57, 60, 64, 67}, {62, 65, 69, 72}, {55, 59, 62, 67}}};
  static constexpr std::array<std::uint8_t, 4> kRoots = {36, 33, 38, 31};
  for (std::uint8_t ch = 0; ch < 16; ++ch) {
    // The drum channel gets no program, so the tenth entry of the table is only a filler that
    // keeps the others aligned with their channels.
    if (ch != kDrums) s.at(0, {program_change(ch), kPrograms[ch]}).at(0, {cc(ch), 7, 90});
  }
  // The loop starts at the second bar, so the first is played only once.
  s.at(kBar, {cc(0), 111, 0});
  for (std::uint32_t bar = 0; bar < 4; ++bar) {
    const std::uint32_t start = bar * kBar;
    const auto& notes = kChords[bar % 4];
    for (std::uint8_t ch = 0; ch < 15; ++ch) {
      if (ch == kDrums) continue;
      // Channels take turns at -12, 0 and +12, which keeps the keys between 55 - 12 = 43 and 72 +
      // 12 = 84.
      const int octave = 12 * (ch % 3) - 12;  // spread over three octaves
      // With the pedal down, both chords of the bar keep ringing: 14 channels with 4 keys struck
      // twice are 112 held notes. The release 10 ticks before the bar line clears them for the
      // next chord.
      s.at(start, {cc(ch), 64, 127});
      for (std::uint32_t half = 0; half < 2; ++half)
        for (const std::uint8_t key : notes)
          s.note(start + half * 2 * kQuarter + ch * 7, kQuarter / 2, ch, static_cast<std::uint8_t>(key + octave), 70);
      s.at(start + kBar - 10, {cc(ch), 64, 0});
    }
    for (std::uint32_t eighth = 0; eighth < 8; ++eighth) {
      const std::uint32_t tick = start + eighth * kQuarter / 2;
      // The bass alternates between the root and its octave, such as 36 and 48 in the first bar,
      // on channel 15, which the chord loop leaves out.
      s.note(tick, kQuarter / 2 - 20, 15, static_cast<std::uint8_t>(kRoots[bar % 4] + (eighth % 2 == 1 ? 12 : 0)), 100);
      s.note(tick, 60, kDrums, 42, 80);
      if (eighth % 4 == 0) s.note(tick, 60, kDrums, 36, 120);
      if (eighth % 4 == 2) s.note(tick, 60, kDrums, 38, 110);
    }
  }
  return single_track(s);
}

namespace {

// 16 hi-hats a bar with an open one, kicks, snares with the electric
// snare, a crash and a china, toms in the last bar: the FM kit's noisiest
// patches, all at velocity 127.
void battle_drums(SmfScore& s, std::uint32_t bars) {
  s.at(0, {cc(kDrums), 7, 127});
  for (std::uint32_t bar = 0; bar < bars; ++bar) {
    for (std::uint32_t sixteenth = 0; sixteenth < 16; ++sixteenth) {
      const std::uint32_t tick = bar * kBar + sixteenth * kQuarter / 4;
      const auto hit = [&](std::uint8_t key) { s.note(tick, 60, kDrums, key, 127); };
      // The open hi-hat falls on sixteenths 6 and 14, and the closed one on the next step follows
      // it closely enough to cut it.
      hit(sixteenth % 8 == 6 ? 46 : 42);
      if (sixteenth % 4 == 0) hit(36);
      if (sixteenth % 8 == 4) {
        hit(38);
        hit(40);
      }
      if (sixteenth == 0) hit(49);
      if (sixteenth == 8) hit(52);
      if (bar % 4 == 3 && sixteenth >= 12) hit(static_cast<std::uint8_t>(50 - 2 * (sixteenth - 12)));
    }
  }
}

}  // namespace

ByteVector loud_dense_song() {
  SmfScore s;
  // Lead, brass, strings, bass, distortion guitar, piano, organ, trumpet.
  static constexpr std::array<std::uint8_t, 8> kPrograms = {81, 61, 48, 38, 30, 0, 19, 56};
  static constexpr std::array<std::array<std::uint8_t, 3>, 4> kChords = {
      {{57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}}};
  // 400,000 microseconds per quarter is 150 beats a minute.
  s.tempo(0, 400'000);
  for (std::uint8_t ch = 0; ch < kPrograms.size(); ++ch) {
    // Volume and expression are both at their maximum, so neither holds back the level of the mix.
    s.at(0, {program_change(ch), kPrograms[ch]}).at(0, {cc(ch), 7, 127}).at(0, {cc(ch), 11, 127});
  }
  for (std::uint32_t bar = 0; bar < 4; ++bar) {
    const std::uint32_t start = bar * kBar;
    const auto& c = kChords[bar];
    const auto up = [](std::uint8_t key, int by) { return static_cast<std::uint8_t>(key + by); };
    for (std::uint32_t i = 0; i < 8; ++i) {
      s.note(start + i * kQuarter / 2, kQuarter / 2 - 20, 0, up(c[i % 3], 12), 120);
      s.note(start + i * kQuarter / 2, kQuarter / 2 - 20, 3, up(c[0], -24), 120);
    }
    for (std::uint32_t beat = 0; beat < 4; ++beat) {
      chord(s, start + beat * kQuarter, kQuarter - 20, 1, {c[0], c[1], c[2]}, 115);
      // The two keys lie 7 semitones apart, a fifth: for 57 they are 45 and 52.
      chord(s, start + beat * kQuarter, kQuarter - 20, 4, {up(c[0], -12), up(c[0], -5)}, 127);
    }
    chord(s, start, kBar - 20, 2, {up(c[0], -12), up(c[1], -12), up(c[2], -12)}, 110);
    chord(s, start, kBar - 20, 6, {c[0], c[1], c[2]}, 100);
    for (std::uint32_t i = 0; i < 16; ++i) {
      // Runs up the chord and then up again an octave higher: 57, 60, 64, 69, 72, 76 in the first
      // bar. These notes fill their whole step, so the last one ends exactly on the final bar
      // line.
      s.note(start + i * kQuarter / 4, kQuarter / 4, 5, up(c[i % 3], i % 6 > 2 ? 12 : 0), 100);
    }
    for (const std::uint32_t beat : {0u, 2u}) s.note(start + beat * kQuarter, kQuarter - 20, 7, up(c[2], 12), 115);
  }
  battle_drums(s, 4);
  return single_track(s);
}

// The drums of loud_dense_song alone and at the same tempo, so the percussion can be judged
// without the other channels.
ByteVector drum_groove() {
  SmfScore s;
  s.tempo(0, 400'000);
  battle_drums(s, 4);
  return single_track(s);
}

ByteVector village_song() {
  SmfScore s;
  s.at(0, {program_change(0), 73}).at(0, {program_change(1), 32}).at(0, {cc(0), 7, 100}).at(0, {cc(1), 7, 90});
  s.tempo(0, 600'000);
  // Intro: a rising call on the flute.
  static constexpr std::uint8_t kIntro[] = {67, 72, 76, 79};
  for (std::uint32_t i = 0; i < 4; ++i) s.note(i * kQuarter, kQuarter - 40, 0, kIntro[i], 90);
  // The tempo changes on the same tick as the loop marker, so the repeated part has one tempo: the
  // intro takes 4 * 0.6 = 2.4 seconds and the loop 8 * 0.5 = 4.
  s.tempo(kBar, 500'000);
  s.at(kBar, {cc(0), 111, 0});
  // The loop: two bars of melody over a walking bass and a light beat.
  static constexpr std::uint8_t kMelody[] = {76, 74, 72, 74, 76, 76, 76, 0, 74, 74, 74, 0, 76, 79, 79, 0};
  for (std::uint32_t i = 0; i < 16; ++i) {
    // A 0 in the melody stands for a rest, not for key 0.
    if (kMelody[i] != 0) s.note(kBar + i * kQuarter / 2, kQuarter / 2 - 30, 0, kMelody[i], 95);
  }
  static constexpr std::uint8_t kBass[] = {48, 55, 52, 55, 53, 57, 55, 43};
  // The last bass note ends at 1920 + 7 * 480 + 440 = 5720, and the tail of 40 brings the end to
  // 5760, three full bars. A change to this length needs a matching tail.
  for (std::uint32_t i = 0; i < 8; ++i) s.note(kBar + i * kQuarter, kQuarter - 40, 1, kBass[i], 100);
  for (std::uint32_t i = 0; i < 16; ++i) {
    const std::uint32_t tick = kBar + i * kQuarter / 2;
    s.note(tick, 60, kDrums, 42, 70);
    if (i % 4 == 0) s.note(tick, 60, kDrums, 36, 110);
    if (i % 4 == 2) s.note(tick, 60, kDrums, 38, 90);
  }
  return single_track(s, 40);  // the loop ends on the bar line
}

// Builds the songs anew on each call and pairs them with file names; only the long or loud ones
// are listed, while the others are reached through their own functions.
std::vector<NamedFixture> midi_fixtures() {
  return {{"fm_tour.mid", fm_tour()}, {"dense.mid", dense_song()}, {"loud.mid", loud_dense_song()},
          {"drums.mid", drum_groove()}};
}

}  // namespace corvalen::test
