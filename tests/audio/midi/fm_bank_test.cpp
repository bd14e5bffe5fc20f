/*
 * Checks the FM synthesiser's lookup tables, its built-in instrument bank and the loudness of what
 * the bank plays. The first tests compare table entries and patches with fixed values and try the
 * range checks on insertion. The last two go through peak, which loads a fresh bank into a synth,
 * plays one note and measures the output, so they cover the path from patch to sample. Key or
 * program -1 asks the bank for its fallback patch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "audio/midi/synth/fm_instrument_bank.hpp"
#include "audio/midi/synth/fm_midi_synth.hpp"
#include "audio/midi/synth/fm_tables.hpp"

namespace corvalen::test {
namespace {

using audio::FmDrumPatch;
using audio::FmInstrumentBank;
using audio::FmMidiSynth;
using audio::FmOperatorPatch;
using audio::FmPatch;

bool same(const FmOperatorPatch& a, const FmOperatorPatch& b) {
  return a.attack_rate == b.attack_rate && a.decay_rate == b.decay_rate && a.sustain_rate == b.sustain_rate &&
         a.release_rate == b.release_rate && a.sustain_level == b.sustain_level && a.total_level == b.total_level &&
         a.key_scale == b.key_scale && a.multiple == b.multiple && a.detune == b.detune && a.ams == b.ams;
}

bool same(const FmPatch& a, const FmPatch& b) {
  // All four operators have to match before the settings they share are compared; a drum's key,
  // panpot and assign are not part of a patch, so the tests check those separately.
  for (std::size_t k = 0; k < 4; ++k)
    if (!same(a.operators[k], b.operators[k])) return false;
  return a.algorithm == b.algorithm && a.feedback == b.feedback && a.lfo == b.lfo;
}

TEST(FmTables, HoldTheirDefiningValues) {
  const auto& t = audio::fm_tables();
  EXPECT_EQ(t.sine[0], 0);
  // The sine table spans 4096 entries per turn, so a quarter turn is at 1024 and three quarters
  // are at 3072.
  EXPECT_EQ(t.sine[1024], 32767);
  EXPECT_EQ(t.sine[3072], -32767);
  EXPECT_EQ(t.level[0], 1);
  EXPECT_EQ(t.level[4095], 32683);
  EXPECT_EQ(t.att[0], 32767u);
  EXPECT_GE(t.att[56], 2u);
  // The table levels off at 1 and never reaches 0 in this range.
  for (std::size_t k = 57; k < 128; ++k) EXPECT_EQ(t.att[k], 1u) << k;
  EXPECT_EQ(t.log_level[0][0], 268435456u);
  // Each row lowers the amplitude by 10^-0.3.
  const double step = 0.3 * audio::kFmLogScale;
  // Rows 0 and 4 are four steps apart; the tolerance of 2 leaves room for rounding both entries to
  // integers.
  EXPECT_NEAR(static_cast<double>(t.log_level[0][0]) - t.log_level[4][0], 4 * step, 2.0);
  EXPECT_EQ(t.pitch[8192], 0);
  EXPECT_EQ(t.pitch[8192 + 64 * 12], 65536);
  EXPECT_EQ(t.key_scale[3][106], 30);
  EXPECT_EQ(t.key_scale[3][107], 31);
  EXPECT_FLOAT_EQ(t.detune[3][127], 1.164f);
  EXPECT_FLOAT_EQ(t.detune[2][12], 0.0f);
}

TEST(FmInstrumentBank, LoadsEveryBuiltInRecordWithTheGivenRowsExact) {
  FmInstrumentBank bank;
  bank.load_defaults();
  for (const auto& record : audio::fm_melodic_patches()) {
    EXPECT_TRUE(record.patch.is_valid()) << record.program;
    ASSERT_NE(bank.melodic(record.program), nullptr) << record.program;
  }
  EXPECT_EQ(audio::fm_melodic_patches().size(), 128u);
  for (const auto& record : audio::fm_drum_patches()) EXPECT_NE(bank.drum(record.key), nullptr) << record.key;
  EXPECT_EQ(audio::fm_drum_patches().size(), 21u);

  const FmPatch piano{{{{26, 10, 1, 0, 0, 2, 0, 1, 3, 0},
                        {26, 10, 2, 7, 2, 0, 0, 2, 3, 0},
                        {26, 10, 2, 0, 0, 4, 0, 1, 7, 0},
                        {18, 6, 1, 6, 4, 2, 1, 1, 7, 0}}},
                      4,
                      3,
                      0};
  const FmPatch trumpet{{{{22, 0, 0, 0, 0, 1, 0, 1, 0, 0},
                          {22, 0, 0, 8, 0, 0, 0, 1, 0, 0},
                          {22, 0, 0, 0, 0, 8, 0, 1, 0, 0},
                          {22, 0, 0, 8, 0, 0, 0, 1, 0, 0}}},
                        4,
                        4,
                        0};
  const FmOperatorPatch silent{31, 31, 31, 15, 0, 127, 0, 1, 0, 0};
  const FmPatch square{{{{31, 0, 0, 15, 0, 4, 0, 2, 0, 0}, {31, 0, 0, 15, 0, 1, 0, 1, 0, 0}, silent, silent}}, 6, 5, 0};
  EXPECT_TRUE(same(*bank.melodic(0), piano));
  EXPECT_TRUE(same(*bank.melodic(56), trumpet));
  EXPECT_TRUE(same(*bank.melodic(80), square));

  // The fallback drum has key 36 and assign 1, and its noise comes from the first operator alone:
  // the other three sit at total level 127, the highest value a patch may have.
  const FmDrumPatch* fallback = bank.drum(-1);
  const FmOperatorPatch quiet{31, 0, 0, 15, 0, 127, 0, 1, 0, 0};
  const FmPatch noise{{{{31, 0, 17, 8, 0, 0, 0, 1, 0, 0}, quiet, quiet, quiet}}, 7, 7, 0};
  EXPECT_TRUE(same(fallback->patch, noise));
  EXPECT_EQ(fallback->key, 36);
  EXPECT_EQ(fallback->assign, 1);
  const FmDrumPatch* kick = bank.drum(35);
  for (std::size_t k = 0; k < 4; ++k) {
    FmOperatorPatch expected{31, 0, 17, 8, 0, 0, 0, k == 0 ? 3 : 1, 0, 0};
    EXPECT_TRUE(same(kick->patch.operators[k], expected)) << k;
  }
  EXPECT_EQ(kick->patch.algorithm, 5);
  EXPECT_EQ(kick->patch.feedback, 0);
  EXPECT_EQ(kick->key, 11);
  EXPECT_EQ(kick->assign, 35);
  const FmDrumPatch* hat = bank.drum(42);
  EXPECT_EQ(hat->patch.algorithm, 6);
  EXPECT_EQ(hat->patch.feedback, 7);
  EXPECT_EQ(hat->key, 99);
  // The panpot is a 14-bit value like a MIDI controller pair: 84 * 128 = 10752, to one side of the
  // centre at 8192.
  EXPECT_EQ(hat->panpot, 10752);
  EXPECT_EQ(hat->assign, 42);
  // Drums with the same assign value form a group in which a new note cuts the older ones. Keys
  // 42, 44 and 46 share 42, and keys 80 and 81 share 80.
  EXPECT_EQ(bank.drum(44)->assign, 42);
  EXPECT_EQ(bank.drum(46)->assign, 42);
  EXPECT_EQ(bank.drum(80)->assign, 80);
  EXPECT_EQ(bank.drum(81)->assign, 80);
  EXPECT_EQ(bank.drum(49)->patch.lfo, 3);
  EXPECT_EQ(bank.drum(52)->patch.lfo, 3);
}

TEST(FmInstrumentBank, RefusesPatchesOutOfRange) {
  FmInstrumentBank bank;
  // No defaults are loaded here, so the fallback patch must exist in a newly made bank.
  ASSERT_NE(bank.melodic(-1), nullptr);
  EXPECT_EQ(bank.melodic(-1)->operators[0].multiple, 0);  // a sine at half the note
  FmDrumPatch drum{*bank.melodic(-1), 60, 8192, 0};
  // Each step mends one fault and leaves or adds exactly one other: total level 128, then panpot
  // 16384, then key 128. A refusal can thus have only one cause, and the final insert shows the
  // highest allowed values passing.
  drum.patch.operators[2].total_level = 128;
  EXPECT_FALSE(drum.patch.is_valid());
  EXPECT_FALSE(bank.insert_drum(40, drum));
  drum.patch.operators[2].total_level = 127;
  drum.panpot = 16384;
  EXPECT_FALSE(bank.insert_drum(40, drum));
  drum.panpot = 16383;
  EXPECT_FALSE(bank.insert_drum(128, drum));
  EXPECT_TRUE(bank.insert_drum(40, drum));
}

// The peak sample of one note held for `seconds` at 22050 Hz.
int peak(std::uint8_t channel, std::uint8_t program, std::uint8_t key, double seconds = 0.4) {
  // A new bank and synth for each call keep notes of an earlier call out of the measurement.
  FmInstrumentBank bank;
  bank.load_defaults();
  FmMidiSynth synth(std::move(bank), 22050);
  synth.handle_message(0xC0 | channel, program, 0);
  synth.handle_message(0x90 | channel, key, 100);
  // A frame is two 16-bit samples, so 0.4 s takes 8820 * 4 = 35280 bytes.
  std::vector<std::uint8_t> out(static_cast<std::size_t>(22050 * seconds) * 4);
  synth.render(out);
  int top = 0;
  // Samples are stored low byte first. The cast to 16 bits restores the sign, and widening to int
  // before abs keeps -32768 from overflowing.
  for (std::size_t i = 0; i + 1 < out.size(); i += 2)
    top = std::max(top, std::abs(static_cast<int>(static_cast<std::int16_t>(out[i] | out[i + 1] << 8))));
  return top;
}

TEST(FmInstrumentBank, EveryProgramSoundsNearTheLoudnessOfThePiano) {
  const double piano = peak(0, 0, 60);
  // The piano is the divisor for the ratios below, so a silent one has to stop the test here.
  ASSERT_GT(piano, 1000);
  for (std::uint8_t program = 0; program < 128; ++program) {
    for (const std::uint8_t key : {36, 84}) EXPECT_GT(peak(0, program, key), 30) << int{program} << " key " << int{key};
    // Twelve decibels is a factor of about 4, so a program may peak between a quarter of the
    // piano's level and four times it.
    const double db = 20.0 * std::log10(peak(0, program, 60) / piano);
    EXPECT_LE(std::abs(db), 12.0) << "program " << int{program} << ": " << db << " dB";
  }
}

TEST(FmInstrumentBank, EveryDrumKeySounds) {
  // Channel 9 is the drum channel. Only 21 drum patches are built in, so most of these keys sound
  // through the fallback drum.
  for (int key = 0; key < 128; ++key) EXPECT_GT(peak(9, 0, static_cast<std::uint8_t>(key), 0.2), 30) << key;
}

}  // namespace
}  // namespace corvalen::test
