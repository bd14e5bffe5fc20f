// The engine's synthesiser: its C-style surface, channels and notes, and
// what the voices render (pitch, envelopes, loops).
#include <gtest/gtest.h>

#include <cmath>

#include "soundfont_engine/synth_handle.hpp"
#include "support/audio/sf2_builder.hpp"
#include "support/audio/sf2_files.hpp"
#include "support/base/temp_dir.hpp"

namespace corvalen::test {
namespace {

namespace se = soundfont_engine;

// Generator amounts travel as raw 16-bit words, so a negative one keeps its two's complement bits:
// -3986 becomes 61550.
std::uint16_t amount(std::int16_t value) { return static_cast<std::uint16_t>(value); }

// A looped sine at 440 Hz for key 69: 100-frame periods at 44000 Hz.
Sf2Sample looped_sine() { return {"sine", sine_frames(440, 44000, 4000, 0.5), 1000, 3000, 44000, 69}; }

// Programs 5 and 9 in bank 0 (no program 0), kits 0 and 8 in bank 128.
Sf2Font program_font() {
  Sf2Font font = single_sample_font(looped_sine(), {{kOpSampleModes, 1}});
  // The four presets share one zone and so one instrument. They sound alike, and only their names
  // tell a test which one a channel picked.
  const Sf2Zone zone{{{kOpInstrument, 0}}};
  font.presets = {{"p5", 5, 0, {zone}}, {"p9", 9, 0, {zone}}, {"kit0", 0, 128, {zone}}, {"kit8", 8, 128, {zone}}};
  return font;
}

// Goes from the channel's preset index to the name in the parsed font. Font and synthesiser must
// belong together, since the index has no meaning in another font.
std::string preset_name(const MemoryFont& font, const SynthHandle& synth, std::uint8_t channel) {
  return font.model().presets[synth.get()->state->channels()[channel].preset_index].name.data();
}

// Returns the voice in the lowest slot that is not idle, whether held or releasing, or null when
// all are idle. Tests with a single note use null as the sign that it has ended.
const se::SfeVoice* first_voice(const SynthHandle& synth) {
  for (const se::SfeVoice& v : synth.get()->state->voices()) {
    if (!v.idle()) return &v;
  }
  return nullptr;
}

// Voices in their release still count here, as only idle ones are left out.
std::size_t playing(const SynthHandle& synth) {
  std::size_t n = 0;
  for (const se::SfeVoice& v : synth.get()->state->voices()) n += v.idle() ? 0 : 1;
  return n;
}

// Rising zero crossings of the left channel, per second.
double frequency(const std::vector<std::int16_t>& stereo, std::uint32_t rate) {
  // The samples are interleaved, so a step of 2 stays on the left channel. N crossings enclose N -
  // 1 periods: crossings at frames 100, 200 and 300 at 44100 Hz give 2 * 44100 / 200 = 441. With
  // fewer than two there is no distance to divide by, and the result is 0.
  std::size_t first = 0, last = 0, count = 0;
  for (std::size_t i = 2; i < stereo.size(); i += 2) {
    if (stereo[i - 2] < 0 && stereo[i] >= 0) {
      if (count == 0) first = i / 2;
      last = i / 2;
      ++count;
    }
  }
  return count < 2 ? 0 : (count - 1) * static_cast<double>(rate) / static_cast<double>(last - first);
}

TEST(SoundFontSynth, OpenAndCreateCheckTheirArguments) {
  TempDir dir;
  // The explicit length of 11 keeps the zero bytes, at which a plain C string would stop. The size
  // field promises four bytes, but only three follow.
  dir.write("short.sf2", std::string("RIFF\x04\0\0\0sfb", 11));
  const std::string short_file = dir / "short.sf2";
  struct Case {
    const char* path;
    std::int32_t error;
  };
  // The cases below keep bare pointers, so both paths need named strings that outlive the loop.
  const std::string missing = dir / "missing.sf2";
  for (const Case& c : {Case{"", se::kSfeBadArgument}, Case{missing.c_str(), se::kSfeMissing},
                        Case{short_file.c_str(), se::kSfeUnusable}}) {
    std::int32_t error = -1;
    EXPECT_EQ(se::sfe_open_font(c.path, 0, &error), nullptr) << c.path;
    EXPECT_EQ(error, c.error) << c.path;
  }
  MemoryFont font(build_sf2(program_font()));
  // The nearest rates outside the accepted range; the loop further down shows that its two ends,
  // 8000 and 192000, are themselves accepted.
  for (std::int32_t rate : {7999, 192001}) {
    std::int32_t error = -1;
    EXPECT_EQ(se::sfe_create_synth(font.font(), rate, &error, 0), nullptr);
    EXPECT_EQ(error, se::kSfeBadArgument);
  }
  for (std::int32_t rate : {8000, 192000}) EXPECT_NE(SynthHandle(font.font(), rate).get(), nullptr);
}

TEST(SoundFontSynth, AFontLivesAsLongAsItsSynthesisers) {
  TempDir dir;
  const std::vector<std::uint8_t> bytes = build_sf2(program_font());
  dir.write("font.sf2", std::string(bytes.begin(), bytes.end()));
  se::SfeFont* font = se::sfe_open_font((dir / "font.sf2").c_str(), 0, nullptr);
  ASSERT_NE(font, nullptr);
  SynthHandle synth(font);
  // The order matters: the synthesiser exists before the caller gives up its own reference, so
  // from here on only the synthesiser's hold keeps the samples readable for the note that follows.
  se::sfe_release_font(font);
  synth.send(0x90, 69, 100);
  const std::vector<std::int16_t> out = synth.render(64);
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [](std::int16_t s) { return s != 0; }))
      << "the mapping is still there";
}

TEST(SoundFontSynth, MessagesAreCheckedAndDispatched) {
  MemoryFont font(build_sf2(program_font()));
  SynthHandle synth(font.font());
  // The universal message that switches General MIDI on. The next one differs only in its last
  // byte, where the closing 0xF7 is absent.
  const std::vector<std::uint8_t> gm_on{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
  const std::vector<std::uint8_t> unterminated{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0x00};
  const std::vector<std::uint8_t> short_note{0x90, 60};
  const std::vector<std::uint8_t> program{0xC5, 9};
  // The first byte has its top bit clear, so it is no status byte. It is refused although a
  // program change was sent just before, so no running status carries over between calls.
  const std::vector<std::uint8_t> data_byte{0x40, 1, 2};
  const std::vector<std::uint8_t> aftertouch{0xD0, 1};
  struct Case {
    const std::vector<std::uint8_t>* bytes;
    std::int32_t result;
  };
  // The result is 1 for the complete system exclusive and the program change, 0 for the
  // unterminated one and for channel aftertouch, and -1 for a note without its velocity or a
  // message without a status.
  for (const Case& c : {Case{&gm_on, 1}, Case{&unterminated, 0}, Case{&short_note, -1}, Case{&program, 1},
                        Case{&data_byte, -1}, Case{&aftertouch, 0}}) {
    EXPECT_EQ(se::sfe_send_midi_bytes(synth.get(), c.bytes->data(), c.bytes->size()), c.result);
  }
  EXPECT_EQ(se::sfe_send_midi_bytes(nullptr, gm_on.data(), gm_on.size()), -1);
}

TEST(SoundFontSynth, ProgramChangesFallBack) {
  MemoryFont font(build_sf2(program_font()));
  SynthHandle synth(font.font());
  EXPECT_EQ(preset_name(font, synth, 9), "kit0") << "channel 9 starts on the drums";
  struct Case {
    std::uint8_t channel, bank, program;
    const char* preset;
  };
  EXPECT_EQ(preset_name(font, synth, 0), "p5") << "program 0 is missing: the nearest";
  // Program 8 is one step from p9 and three from p5. Bank 3 does not exist, so program 9 comes
  // from bank 0. Channel 9 stays with the kits of bank 128 even though bank 0 is sent, and its
  // missing kit 30 falls back to kit 0.
  for (const Case& c : {Case{0, 0, 9, "p9"}, Case{0, 0, 7, "p5"} /* p-2 before p+2 */, Case{0, 0, 8, "p9"},
                        Case{0, 3, 9, "p9"}, Case{9, 0, 8, "kit8"}, Case{9, 0, 30, "kit0"}}) {
    // The bank goes first because a bank select takes effect with the program change that follows
    // it.
    synth.send(0xB0 | c.channel, 0, c.bank);
    synth.send(0xC0 | c.channel, c.program);
    EXPECT_EQ(preset_name(font, synth, c.channel), c.preset) << int(c.program);
  }
}

TEST(SoundFontSynth, NotesRetriggerAndTheDamperHoldsThem) {
  MemoryFont font(build_sf2(program_font()));
  SynthHandle synth(font.font());
  synth.send(0x90, 69, 100);
  synth.send(0x90, 69, 100);
  std::size_t releasing = 0;
  // Counts voices that still sound but have entered their release; the second condition alone
  // would also count idle slots if they report themselves as released.
  for (const se::SfeVoice& v : synth.get()->state->voices()) releasing += !v.idle() && !v.before_release();
  EXPECT_EQ(playing(synth), 2u);
  EXPECT_EQ(releasing, 1u) << "the first voice released before the second starts";

  // Controller 120 silences both earlier voices, so first_voice can only find the note played
  // next. Controller 64 is the damper, which has to be down before the note off arrives.
  synth.send(0xB0, 120, 0);
  synth.send(0xB0, 64, 127);
  synth.send(0x90, 60, 100);
  synth.send(0x80, 60, 0);
  ASSERT_NE(first_voice(synth), nullptr);
  EXPECT_TRUE(first_voice(synth)->before_release());
  EXPECT_TRUE(first_voice(synth)->sustained);
  // Lifting the damper delivers the note off that was held back.
  synth.send(0xB0, 64, 0);
  EXPECT_FALSE(first_voice(synth)->before_release());
}

TEST(SoundFontSynth, VolumeAndExpressionGiveTheChannelGain) {
  MemoryFont font(build_sf2(program_font()));
  SynthHandle synth(font.font());
  auto gain = [&] { return synth.get()->state->channels()[0].gain; };
  EXPECT_EQ(gain(), 0.0f);
  // Controller 7 sets only the upper seven bits of a 14-bit volume. The lower seven stay at 127,
  // and 40 * log10(127 / 16383) is about -84.4 dB.
  synth.send(0xB0, 7, 0);
  EXPECT_EQ(synth.get()->state->channels()[0].volume, 127);
  EXPECT_NEAR(gain(), -84.4f, 0.1f);
  // Controller 39 clears the lower bits too. The volume is then 0, whose logarithm has no finite
  // value, and the gain rests at its floor of -100 dB.
  synth.send(0xB0, 39, 0);
  EXPECT_EQ(gain(), -100.0f);
  // With the lower bits at 0, the volume is 100 * 128 = 12800.
  synth.send(0xB0, 7, 100);
  EXPECT_EQ(synth.get()->state->channels()[0].volume, 12800);
}

TEST(SoundFontSynth, VelocityAndAttenuationCountTwiceOver) {
  MemoryFont font(build_sf2(single_sample_font(looped_sine(), {{kOpSampleModes, 1}, {kOpAttenuation, 100}})));
  SynthHandle synth(font.font());
  synth.send(0x90, 69, 64);
  ASSERT_NE(first_voice(synth), nullptr);
  // Velocity 64 gives 40 * log10(64 / 127), about -11.9 dB. The attenuation of 100 centibels is 10
  // dB on paper but counts for 4, so the sum is about -15.9 dB.
  EXPECT_NEAR(first_voice(synth)->note_gain, 40 * std::log10(64.0 / 127) - 4.0, 1e-4);
}

TEST(SoundFontSynth, AnExclusiveClassCutsTheOldVoicesQuickly) {
  Sf2Font font = single_sample_font(looped_sine(), {{kOpSampleModes, 1}, {kOpExclusiveClass, 1},
                                                    {kOpVolEnvRelease, 2400}});
  // A second copy of the zone makes each note start two voices, so the test sees whether both
  // voices of the old note are cut and not just one.
  font.instruments[0].zones.push_back(font.instruments[0].zones[0]);
  MemoryFont opened(build_sf2(font));
  SynthHandle synth(opened.font());
  synth.send(0x90, 60, 100);
  synth.send(0x90, 62, 100);
  std::size_t quick = 0;
  for (const se::SfeVoice& v : synth.get()->state->voices()) {
    if (!v.idle() && v.playing_key == 60) {
      EXPECT_EQ(v.amp_env.segment, se::kSegRelease);
      // The font's own release of 2400 timecents lasts 4 s, or 176400 frames. The cut uses 10 ms
      // instead, 441 frames at 44100 Hz, and nothing has been rendered yet to shorten it.
      EXPECT_EQ(v.amp_env.frames_left, 441);
      ++quick;
    }
  }
  EXPECT_EQ(quick, 2u);
}

TEST(SoundFontSynth, PitchFollowsKeyAndBend) {
  MemoryFont font(build_sf2(single_sample_font(looped_sine(), {{kOpSampleModes, 1}})));
  SynthHandle synth(font.font());
  synth.send(0x90, 69, 127);
  EXPECT_NEAR(frequency(synth.render(44100), 44100), 440.0, 0.5);
  // Bend range 12 through the registered parameter, wheel at the top.
  synth.send(0xB0, 101, 0);
  synth.send(0xB0, 100, 0);
  // Data entry writes to the parameter selected by controllers 101 and 100, here 0/0, the bend
  // range, so both must come before it.
  synth.send(0xB0, 6, 12);
  // The low seven bits come first, giving 16383, one step short of a full 12 semitones up. The
  // held note moves to just under 880 Hz, well inside the tolerance.
  synth.send(0xE0, 0x7F, 0x7F);
  EXPECT_NEAR(frequency(synth.render(44100), 44100), 880.0, 1.0);
  // 0x40 in the high byte is 8192, the wheel's centre. The old voice is then silenced, as its
  // crossings would disturb the count for key 57, an octave below 69.
  synth.send(0xE0, 0x00, 0x40);
  synth.send(0xB0, 120, 0);
  synth.send(0x90, 57, 127);
  EXPECT_NEAR(frequency(synth.render(44100), 44100), 220.0, 0.3);
}

TEST(SoundFontSynth, EnvelopeSegmentsShapeAConstantSample) {
  // Delay 0.1 s, attack 0.1 s, hold 0.1 s, a decay of 0.2 s from full to
  // silence that stops at 20 dB down, release 0.1 s, at 10000 Hz on a
  // constant looped sample. Envelopes move in blocks of 64 frames, so each
  // segment starts up to 63 frames late.
  const std::int16_t kLevel = 16384;
  Sf2Sample sample{"dc", constant_frames(2000, kLevel), 100, 1900, 10000, 60};
  // Times are in timecents: 2^(-3986 / 1200) is 0.1 s and 2^(-2786 / 1200) is 0.2 s. The sustain
  // of 200 centibels is 20 dB, a factor of 0.1. Panning hard left puts the whole level into the
  // channel that is measured.
  MemoryFont font(build_sf2(single_sample_font(
      sample, {{kOpSampleModes, 1}, {kOpVolEnvDelay, amount(-3986)}, {kOpVolEnvAttack, amount(-3986)},
               {kOpVolEnvHold, amount(-3986)}, {kOpVolEnvDecay, amount(-2786)}, {kOpVolEnvSustain, 200},
               {kOpVolEnvRelease, amount(-3986)}, {kOpPan, amount(-500)}})));
  SynthHandle synth(font.font(), 10000);
  synth.send(0x90, 60, 127);
  const std::vector<std::int16_t> held = synth.render(6000);
  synth.send(0x80, 60, 0);
  const std::vector<std::int16_t> released = synth.render(2000);
  auto left = [](const std::vector<std::int16_t>& s, std::size_t frame) { return s[frame * 2] / 32767.0; };
  const double full = kLevel / 32767.0 / 2;  // the engine's 6 dB of headroom
  EXPECT_EQ(left(held, 500), 0.0) << "delay";
  // Frame 1500 lies in the block that starts at 1472, and (1472 - 1024) / 1000 frames of attack is
  // 0.448.
  EXPECT_NEAR(left(held, 1500) / full, 0.448, 0.01) << "up the attack from frame 1024";
  EXPECT_NEAR(left(held, 2500) / full, 1.0, 0.02) << "hold";
  const double sustain = 0.1;
  EXPECT_GT(left(held, 3200) / full, sustain + 0.05) << "decaying";
  EXPECT_NEAR(left(held, 5500) / full, sustain, 0.02) << "sustain";
  // 0.01 of full is 40 dB down, 20 dB below the sustain level the release started from.
  EXPECT_LT(left(released, 900), 0.01 * full) << "released";
  EXPECT_EQ(first_voice(synth), nullptr) << "the voice ends with its envelope";
}

TEST(SoundFontSynth, RenderingMixesWithSaturation) {
  MemoryFont font(build_sf2(single_sample_font({"dc", constant_frames(2000, 30000), 100, 1900, 44100, 60},
                                                {{kOpSampleModes, 1}})));
  SynthHandle synth(font.font());
  synth.send(0x90, 60, 127);
  synth.render(4410);  // past the attack
  // 64 stereo frames filled close to the limit. The last argument of 1 adds the voice to them, and
  // a sum that wrapped instead of clamping would turn negative.
  std::vector<std::int16_t> buffer(128, 32000);
  se::sfe_render_s16(synth.get(), buffer.data(), 64, 1);
  EXPECT_EQ(buffer[0], 32767);
  // Without a synthesiser the call still writes 4 frames of silence, so the caller never plays
  // stale samples.
  std::vector<std::int16_t> zeroed(8, 5);
  se::sfe_render_s16(nullptr, zeroed.data(), 4, 0);
  EXPECT_EQ(zeroed, std::vector<std::int16_t>(8, 0));
}

TEST(SoundFontSynth, LoopUntilReleasePlaysOnToTheEnd) {
  MemoryFont font(build_sf2(single_sample_font(looped_sine(), {{kOpSampleModes, 3},
                                                              {kOpVolEnvRelease, 1200}})));
  SynthHandle synth(font.font());
  synth.send(0x90, 69, 127);
  synth.render(44100);
  ASSERT_NE(first_voice(synth), nullptr);
  // One second covers about 44000 source frames of a 4000-frame sample, so a voice that did not
  // loop would have ended long ago.
  EXPECT_LT(first_voice(synth)->source_position, 3000.0) << "looping while held";
  synth.send(0x80, 69, 0);
  // From the loop start at 1000 at most 3000 source frames remain, so 4100 frames suffice. The
  // release of 1200 timecents lasts 2 s, so it is the sample's end that stops the voice and not
  // the envelope.
  synth.render(4100);
  EXPECT_EQ(first_voice(synth), nullptr) << "past the loop to the sample's end";
}

TEST(SoundFontSynth, HugeTuningsEndTheVoice) {
  // 32767 semitones are about 2730 octaves, and a ratio of 2^2730 does not fit in a double. The
  // voice has to end without putting anything into the output.
  MemoryFont font(build_sf2(single_sample_font(looped_sine(), {{kOpSampleModes, 1}, {kOpCoarseTune, 32767},
                                                              {kOpRootKey, 32767}})));
  SynthHandle synth(font.font());
  synth.send(0x90, 69, 127);
  const std::vector<std::int16_t> out = synth.render(256);
  EXPECT_EQ(first_voice(synth), nullptr);
  EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
}

}  // namespace
}  // namespace corvalen::test
